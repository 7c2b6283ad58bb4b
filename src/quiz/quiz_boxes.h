#pragma once
// The quiz's boxes: each species asked has a box from 1 to 5. A wrong answer puts it in box 1,
// a right one in the next box. The next species is drawn weighting the low boxes, and one in
// box 1 comes back as soon as a few other rounds have passed, so what the user gets wrong
// returns soon and what he knows rarely.

#include <array>
#include <map>
#include <string>
#include <vector>

namespace velmora
{

class TShowRandom;

inline constexpr int QUIZ_first_box = 1;
inline constexpr int QUIZ_last_box = 5;
// A species answered wrong comes again once this many other rounds have passed.
inline constexpr int QUIZ_rounds_before_box_one_returns = 2;

// One species' place in the boxes.
struct TQuizCard
{
    int box = QUIZ_first_box;
    int last_round = 0; // the round in which it was asked last, counted from 1

    bool operator==(const TQuizCard&) const = default;
};

// How many of some species stand in each box; [0]: never asked.
using TQuizBoxCounts = std::array<int, QUIZ_last_box + 1>;

class TQuizBoxes
{
  public:
    // The answer to the species asked in a new round.
    void answer(const std::string& species, bool right);

    // 0 for a species never asked.
    int box_of(const std::string& species) const;
    int rounds() const { return rounds_; }
    int right_answers() const { return right_; }
    TQuizBoxCounts counts(const std::vector<std::string>& species) const;

    // The index of the species to ask next among the given ones (none empty). The one asked
    // last comes again only when it is the only one. A species of box 1 comes once its rounds
    // have passed, before any other (the longest waiting first), and not before; the others are
    // drawn with the weight of their box, 8 for box 2 down to 1 for box 5, a species never asked
    // as one of box 2.
    int draw(const std::vector<std::string>& species, TShowRandom& random) const;

    // Kept and read back by the progress file.
    const std::map<std::string, TQuizCard>& cards() const { return cards_; }
    void restore(int rounds, int right, std::map<std::string, TQuizCard> cards);

  private:
    int weight_of(const std::string& species) const;
    std::string last_asked() const;

    int rounds_ = 0;
    int right_ = 0;
    std::map<std::string, TQuizCard> cards_;
};

} // namespace velmora
