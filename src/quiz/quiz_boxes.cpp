/*
 * Keeps a card for each species answered, with its box and the round of its last answer, and picks
 * the next species from these cards. answer counts the round and stamps it on the card; draw reads
 * the stamps to find the species just asked and those in box 1 that have waited long enough. draw
 * changes nothing itself, so only a following answer moves the quiz on.
 */
#include "quiz/quiz_boxes.h"

#include "shows/show_runner.h"

#include <algorithm>
#include <utility>

namespace velmora
{

namespace
{

// A species without a card weighs as much as one in box 2.
constexpr int never_asked_box = 2;

} // namespace

void TQuizBoxes::answer(const std::string& species, bool right)
{
    ++rounds_;
    if (right)
        ++right_;
    TQuizCard& card = cards_[species];
    // A card just made has last_round 0, a number no answered round has, so zero marks the first
    // answer. If that is right the species starts in box 2.
    const bool new_card = card.last_round == 0;
    if (!right)
        card.box = QUIZ_first_box;
    else if (!new_card)
        card.box = std::min(card.box + 1, QUIZ_last_box);
    else
        card.box = QUIZ_first_box + 1;
    card.last_round = rounds_;
}

int TQuizBoxes::box_of(const std::string& species) const
{
    const auto found = cards_.find(species);
    return found == cards_.end() ? 0 : found->second.box;
}

TQuizBoxCounts TQuizBoxes::counts(const std::vector<std::string>& species) const
{
    TQuizBoxCounts result{};
    for (const std::string& one : species)
        ++result[static_cast<std::size_t>(box_of(one))];
    return result;
}

std::string TQuizBoxes::last_asked() const
{
    // The test for rounds above 0 keeps a card with last_round 0 from matching before anything was
    // answered.
    for (const auto& [species, card] : cards_)
        if (card.last_round == rounds_ && rounds_ > 0)
            return species;
    return {};
}

int TQuizBoxes::weight_of(const std::string& species) const
{
    const auto found = cards_.find(species);
    // A species answered wrong waits for its rounds, so that it is not asked again at once.
    if (found != cards_.end() && found->second.box == QUIZ_first_box)
        return 0;
    const int box = found == cards_.end() ? 0 : found->second.box;
    // Each box up halves the weight: box 2 gives 1 << 3 = 8, box 5 gives 1 << 0 = 1.
    return 1 << (QUIZ_last_box - (box == 0 ? never_asked_box : box));
}

int TQuizBoxes::draw(const std::vector<std::string>& species, TShowRandom& random) const
{
    const int count = static_cast<int>(species.size());
    if (count <= 1)
        return 0;
    const std::string last = last_asked();
    // Box 1 species whose rounds have passed, the longest waiting first.
    int waiting_longest = -1;
    // A species answered wrong in round 5 is held back after round 6 (5 < 5 fails) and returns
    // after round 7 (5 < 6). Each hit lowers the limit, so the longest waiting wins.
    int oldest_round = rounds_ - QUIZ_rounds_before_box_one_returns + 1;
    for (int i = 0; i < count; ++i)
    {
        const auto found = cards_.find(species[static_cast<std::size_t>(i)]);
        if (found != cards_.end() && found->second.box == QUIZ_first_box &&
            found->second.last_round < oldest_round)
        {
            oldest_round = found->second.last_round;
            waiting_longest = i;
        }
    }
    if (waiting_longest >= 0)
        return waiting_longest;
    std::vector<int> weights(species.size(), 0);
    int total = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::string& one = species[static_cast<std::size_t>(i)];
        weights[static_cast<std::size_t>(i)] = one == last ? 0 : weight_of(one);
        total += weights[static_cast<std::size_t>(i)];
    }
    // Only species answered wrong that still wait: the first of them that was not just asked.
    if (total == 0)
        return species[0] == last ? 1 : 0;
    // With weights 8, 0 and 1, numbers 0 to 7 pick the first species and 8 the third; a weight of
    // 0 is never hit.
    int drawn = random.below(total);
    for (int i = 0; i < count; ++i)
    {
        drawn -= weights[static_cast<std::size_t>(i)];
        if (drawn < 0)
            return i;
    }
    return count - 1;
}

// The values are taken as they are. Boxes must lie between 1 and 5, because counts uses them as an
// index and weight_of as a shift.
void TQuizBoxes::restore(int rounds, int right, std::map<std::string, TQuizCard> cards)
{
    rounds_ = rounds;
    right_ = right;
    cards_ = std::move(cards);
}

} // namespace velmora
