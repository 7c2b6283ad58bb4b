#pragma once
// When the quiz asks a species again: SuperMemo's SM-2 rule, as P. Wozniak published it. Each
// species met has an easiness factor (EF, 2.5 at first, never below 1.3), a count of right
// answers in a row and an interval in days. An answer is graded 0 to 5; a grade of 3 or more
// gives the intervals 1 day, 6 days, then the last interval times EF (a fraction rounded up);
// a grade below 3 starts the count again at the 1-day interval. After every answer
// EF' = EF + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)). SM-2 was chosen because it needs only
// the last answer's grade, which a quiz round gives at once, and a few numbers per species;
// FSRS needs a trained model of the learner.
//
// Within a session, SM-2 repeats every item graded below 4 until it is graded 4 or more: such
// a species comes back once a few other rounds have passed. Otherwise the species due the
// longest comes first, then one never asked, then (the user being ahead of his days) the one
// due soonest.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora
{

class TShowRandom;

// The grades of SM-2: 5 perfect, 4 right after a hesitation, 3 right with serious difficulty,
// 2 wrong though the right one seemed easy once seen, 1 wrong, 0 complete blackout.
inline constexpr int QUIZ_lowest_grade = 0;
inline constexpr int QUIZ_highest_grade = 5;
// Grades from this up count as remembered; below it the repetitions start again.
inline constexpr int QUIZ_remembered_grade = 3;
// Grades below this come back within the session.
inline constexpr int QUIZ_known_grade = 4;
inline constexpr double QUIZ_first_easiness = 2.5;
inline constexpr double QUIZ_lowest_easiness = 1.3;
// A species graded below QUIZ_known_grade comes again once this many other rounds have passed.
inline constexpr int QUIZ_rounds_before_return = 2;

// The day, counted from 1970-01-01, in the user's time zone.
using TQuizToday = std::function<int()>;
int QUIZ_machine_today();

// One species' memory.
struct TQuizCard
{
    int repetitions = 0; // right answers in a row
    double easiness = QUIZ_first_easiness;
    int interval_days = 0;
    int due_day = 0;
    int last_round = 0; // the round in which it was asked last, counted from 1
    int last_grade = QUIZ_highest_grade;

    bool operator==(const TQuizCard&) const = default;
};

// The card after an answer of the grade (clamped to 0 to 5) given on the day.
TQuizCard QUIZ_graded(TQuizCard card, int grade, int today);

class TQuizSchedule
{
  public:
    // The answer to the species asked in a new round, on the day.
    void answer(const std::string& species, int grade, int today);

    // None for a species never asked.
    const TQuizCard* card_of(const std::string& species) const;
    int rounds() const { return rounds_; }
    int right_answers() const { return right_; }

    // The index of the species to ask next among the given ones (none empty), on the day. The
    // one asked last comes again only when it is the only one; new species are drawn at random.
    int draw(const std::vector<std::string>& species, int today, TShowRandom& random) const;

    // The card is asked again in the session (its last grade below QUIZ_known_grade) or its
    // day has come.
    static bool is_due(const TQuizCard& card, int today);

    // Kept and read back by the progress file.
    const std::map<std::string, TQuizCard>& cards() const { return cards_; }
    void restore(int rounds, int right, std::map<std::string, TQuizCard> cards);

  private:
    static bool comes_back(const TQuizCard& card);

    int rounds_ = 0;
    int right_ = 0;
    std::map<std::string, TQuizCard> cards_;
};

} // namespace velmora
