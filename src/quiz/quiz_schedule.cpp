/*
 * Keeps one memory card per species key and decides from the cards which species a quiz asks next.
 * Each answer counts a round, runs the card through QUIZ_graded for its new interval, easiness and
 * due day, and stamps it with the round's number. The draw compares those stamps with the round
 * count to hold back what was just asked, and the due days with today. It changes nothing itself,
 * so an answer must be recorded before the next draw can move on.
 */
#include "quiz/quiz_schedule.h"

#include "shows/show_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <utility>

namespace velmora
{

namespace
{

// The species that comes before another of its kind: the one due earlier, then the one asked
// longer ago; among those that come back within the session, the one asked longer ago.
bool sooner(const TQuizCard& a, const TQuizCard& b, bool comes_back)
{
    // Cards that come back ignore the due day, since their waiting is counted in rounds.
    if (comes_back || a.due_day == b.due_day)
        return a.last_round < b.last_round;
    return a.due_day < b.due_day;
}

} // namespace

int QUIZ_machine_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day day{
        std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    // Built from the local calendar date rather than from seconds, so the number changes at the
    // user's midnight.
    return static_cast<int>(std::chrono::sys_days(day).time_since_epoch().count());
}

TQuizCard QUIZ_graded(TQuizCard card, int grade, int today)
{
    const int q = std::clamp(grade, QUIZ_lowest_grade, QUIZ_highest_grade);
    // The easiness only ever moves by hundredths; counted in them, the product of the interval
    // and the easiness is rounded up exactly.
    const long hundredths = std::lround(card.easiness * 100);
    // At an easiness of 2.5 the intervals run 1, 6, 15, 38: 15 * 250 + 99 is 3849, and whole
    // division by 100 gives 38 for 37.5.
    if (q >= QUIZ_remembered_grade)
    {
        // The interval grows by the easiness the species had before this answer.
        if (card.repetitions == 0)
            card.interval_days = 1;
        else if (card.repetitions == 1)
            card.interval_days = 6;
        else
            card.interval_days = static_cast<int>((card.interval_days * hundredths + 99) / 100);
        ++card.repetitions;
    }
    else
    {
        card.repetitions = 0;
        card.interval_days = 1;
    }
    // EF' = EF + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)), in hundredths.
    const int missed = QUIZ_highest_grade - q;
    // Grades 5 to 0 change the easiness by +10, 0, -14, -32, -54 and -80 hundredths.
    const long change = 10 - missed * (8 + missed * 2);
    card.easiness = std::max(QUIZ_lowest_easiness, static_cast<double>(hundredths + change) / 100);
    card.due_day = today + card.interval_days;
    card.last_grade = q;
    return card;
}

void TQuizSchedule::answer(const std::string& species, int grade, int today)
{
    ++rounds_;
    if (grade >= QUIZ_remembered_grade)
        ++right_;
    // A species met for the first time gets a default card here, with easiness 2.5 and no
    // repetitions.
    TQuizCard& card = cards_[species];
    card = QUIZ_graded(card, grade, today);
    card.last_round = rounds_;
}

const TQuizCard* TQuizSchedule::card_of(const std::string& species) const
{
    const auto found = cards_.find(species);
    return found == cards_.end() ? nullptr : &found->second;
}

bool TQuizSchedule::comes_back(const TQuizCard& card)
{
    // A grade of 3 raises the repetitions and still comes back.
    return card.last_grade < QUIZ_known_grade;
}

bool TQuizSchedule::is_due(const TQuizCard& card, int today)
{
    return comes_back(card) || card.due_day <= today;
}

int TQuizSchedule::draw(const std::vector<std::string>& species, int today,
                        TShowRandom& random) const
{
    const int count = static_cast<int>(species.size());
    if (count <= 1)
        return 0;
    std::optional<int> waited_out, due, ahead, waiting;
    std::vector<int> new_ones;
    auto keep_sooner = [&](std::optional<int>& kept, int i, const TQuizCard& card)
    {
        if (!kept ||
            sooner(card, *card_of(species[static_cast<std::size_t>(*kept)]), comes_back(card)))
            kept = i;
    };
    // A species graded 2 in round 5 is held back after round 6 (6 - 5 = 1) and may return after
    // round 7 (7 - 5 = 2).
    int last = -1;
    for (int i = 0; i < count; ++i)
    {
        const TQuizCard* card = card_of(species[static_cast<std::size_t>(i)]);
        if (!card)
            new_ones.push_back(i);
        else if (card->last_round == rounds_)
            last = i;
        else if (comes_back(*card))
            keep_sooner(rounds_ - card->last_round >= QUIZ_rounds_before_return ? waited_out
                                                                                : waiting,
                        i, *card);
        else
            keep_sooner(card->due_day <= today ? due : ahead, i, *card);
    }
    if (waited_out)
        return *waited_out;
    if (due)
        return *due;
    if (!new_ones.empty())
        return new_ones[static_cast<std::size_t>(random.below(static_cast<int>(new_ones.size())))];
    if (ahead)
        return *ahead;
    if (waiting)
        return *waiting;
    // Reached when all the given species carry the latest round, as when two share a key.
    return std::max(last, 0);
}

void TQuizSchedule::restore(int rounds, int right, std::map<std::string, TQuizCard> cards)
{
    // The cards' last_round values are measured against this count, so both must come from the
    // same saved state.
    rounds_ = rounds;
    right_ = right;
    cards_ = std::move(cards);
}

} // namespace velmora
