#pragma once
// A quiz: the species the user chose to learn, the round being played (the species whose
// recording plays, its recording, the four species offered, the hints given) and the boxes,
// written to the progress file after every answer. No windows: the quiz window shows it.

#include "data/records.h"
#include "quiz/quiz_boxes.h"
#include "shows/slide_show_random.h"

#include <string>
#include <vector>

namespace velmora
{

class Tdata;
class TShowRandom;
class TVisibleSpeciesAndRecordings;

inline constexpr int QUIZ_offered_species = 4;

// The user's answer to a round.
enum class TQuizHint
{
    none,
    family,
    first_letters,
};

struct TQuizRound
{
    Tspecies* species = nullptr;
    TDrawnRecording recording;
    // Picking among four: the right species and its look-alikes, in random order.
    std::vector<Tspecies*> offered;
    TQuizHint hint = TQuizHint::none;
    bool answered = false;
    bool right = false;
};

class TQuizSession
{
  public:
    // The arguments outlive the session; progress_file may be empty (nothing is kept).
    TQuizSession(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                 TShowRandom& random, std::string progress_file);

    // The species of the window's list that can be asked (a named one with a recording that
    // plays), all of them or those of one family of the collection's own order.
    std::vector<Tspecies*> species_to_learn(const Tfamily* family) const;
    // The families that hold species to learn, in list order.
    std::vector<Tfamily*> families_to_learn() const;
    // What to learn from now on (none: all the window's species).
    void choose(const Tfamily* family);
    const std::vector<Tspecies*>& chosen() const { return chosen_; }

    // A new round of the chosen species; false when there is none to ask.
    bool next_round();
    const TQuizRound& round() const { return round_; }
    // The next hint: the family, then the first letters.
    TQuizHint hint();
    // The user's answer; the first answer of a round counts, and the boxes are kept.
    bool answer(const Tspecies& species);
    bool answer_typed(const std::string& typed_cp1252);

    const TQuizBoxes& boxes() const { return boxes_; }
    TQuizBoxCounts chosen_counts() const;
    // The last write of the progress file succeeded (or nothing was to be written yet).
    bool saved() const { return saved_; }

  private:
    bool record_answer(bool right);
    static std::string key_of(const Tspecies& species);

    const Tdata& data_;
    const TVisibleSpeciesAndRecordings& visible_;
    TShowRandom& random_;
    TSlideShowRandom recordings_;
    std::string progress_file_;
    TQuizBoxes boxes_;
    std::vector<Tspecies*> chosen_;
    TQuizRound round_;
    bool saved_ = true;
};

} // namespace velmora
