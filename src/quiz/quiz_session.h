#pragma once
// A quiz: what the user chose to learn (the species the window shows, one family, a play list or
// one locality) and the recordings of which quality classes play, the round being played (the
// species whose recording plays, its recording and the stretch of it that plays, the four
// species offered, the hints given, the species answered) and the progress (each species'
// memory and confusions), written to the progress file after every answer, and the session's
// score. No windows: the quiz window shows it.

#include "data/records.h"
#include "quiz/quiz_progress.h"
#include "shows/slide_show_random.h"

#include <string>
#include <vector>

namespace velmora
{

class Tdata;
class TShowRandom;
class TVisibleSpeciesAndRecordings;

inline constexpr int QUIZ_offered_species = 4;

// The quiz's own settings: which recordings play (a quality level: 1 class A, 2 A and B, 3 all).
inline constexpr const char* QUIZ_settings_section = "QUIZ";
inline constexpr const char* QUIZ_sound_quality_key = "Sound Quality";
int QUIZ_read_sound_quality();
void QUIZ_write_sound_quality(int level);

// A recording longer than this plays a stretch of this length, from a random place in it; a
// stretch is long enough for a song or a few calls and short enough to keep the rounds going.
inline constexpr int QUIZ_stretch_ms = 15000;

// The part of a recording a round plays, in milliseconds.
struct TQuizStretch
{
    int from_ms = 0;
    int to_ms = 0;

    bool operator==(const TQuizStretch&) const = default;
};

// The whole of a recording no longer than QUIZ_stretch_ms; else QUIZ_stretch_ms of it from a
// random tenth of a second, ending at its end at the latest.
TQuizStretch QUIZ_stretch_of(int length_ms, TShowRandom& random);

// The hints given in a round.
enum class TQuizHint
{
    none,
    family,
    first_letters,
};

// What the quiz learns from: always among the species the window shows (its areas and audio
// CDs), all of them, those of one family, those of a play list (only its recordings play) or
// those heard at one locality (only the recordings made there play).
enum class TQuizChoiceKind
{
    window,
    family,
    play_list,
    locality,
};

struct TQuizChoice
{
    TQuizChoiceKind kind = TQuizChoiceKind::window;
    const Tfamily* family = nullptr;
    const Tlocality* locality = nullptr;
    std::string play_list; // the play list's file
    std::vector<const Tcupaitem*> play_list_items;

    // The recording may play in a round of this choice.
    bool takes(const Tcupaitem& item) const;
};

// The grade of an answer on SM-2's scale.
int QUIZ_grade_of(bool right, TQuizHint hint);

struct TQuizRound
{
    Tspecies* species = nullptr;
    TDrawnRecording recording;
    TQuizStretch stretch;
    // Picking among four: the right species and its look-alikes, in random order.
    std::vector<Tspecies*> offered;
    TQuizHint hint = TQuizHint::none;
    bool answered = false;
    bool right = false;
    // The species the user answered: the one picked, or the one whose name he typed (none when
    // the typed text names none of the window's species).
    Tspecies* answered_as = nullptr;
};

// The session's score: the rounds answered since the window opened and the right ones.
struct TQuizScore
{
    int asked = 0;
    int right = 0;
};

class TQuizSession
{
  public:
    // The arguments outlive the session; progress_file may be empty (nothing is kept); today
    // empty: the machine's day. The quality level comes from the quiz's settings.
    TQuizSession(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                 TShowRandom& random, std::string progress_file, TQuizToday today = {});

    // The species of the window's list that the choice can ask (a named one with a recording
    // of the quality that plays and that the choice takes), in list order.
    std::vector<Tspecies*> species_of(const TQuizChoice& choice) const;
    // Every choice that has species to ask: the window's species, then its families in list
    // order, the given play-list files (those of this collection), and the localities of the
    // recordings in name order.
    std::vector<TQuizChoice> choices(const std::vector<std::string>& play_list_files) const;
    // What to learn from now on.
    void choose(TQuizChoice choice);
    const TQuizChoice& choice() const { return choice_; }
    const std::vector<Tspecies*>& chosen() const { return chosen_; }

    // The quality level of the recordings that play (kept in the settings); the choice's
    // species are taken again.
    void set_quality(int level);
    int quality() const { return recordings_.quality(); }

    // A new round of the chosen species; false when there is none to ask.
    bool next_round();
    const TQuizRound& round() const { return round_; }
    // The next hint: the family, then the first letters.
    TQuizHint hint();
    // The user's answer; the first answer of a round counts, graded by QUIZ_grade_of, and the
    // progress is kept.
    bool answer(const Tspecies& species);
    bool answer_typed(const std::string& typed_cp1252);

    const TQuizProgress& progress() const { return progress_; }
    const TQuizSchedule& schedule() const { return progress_.schedule; }
    const TQuizScore& score() const { return score_; }
    int today() const { return today_(); }
    // The first recording of the species that can play (the quality allowed), as the quiz's
    // Compare plays it; none when it has none.
    TDrawnRecording first_recording(const Tspecies& species) const;
    // The species' key in the progress.
    static std::string key_of(const Tspecies& species);
    // The last write of the progress file succeeded (or nothing was to be written yet).
    bool saved() const { return saved_; }

  private:
    std::vector<TDrawnRecording> recordings_of(const Tspecies& species,
                                               const TQuizChoice& choice) const;
    bool record_answer(bool right, Tspecies* answered_as);
    std::vector<Tspecies*> confused_with(const Tspecies& species,
                                         const std::vector<Tspecies*>& pool) const;

    const Tdata& data_;
    const TVisibleSpeciesAndRecordings& visible_;
    TShowRandom& random_;
    TSlideShowRandom recordings_;
    std::string progress_file_;
    TQuizToday today_;
    TQuizProgress progress_;
    TQuizScore score_;
    TQuizChoice choice_;
    std::vector<Tspecies*> chosen_;
    TQuizRound round_;
    bool saved_ = true;
};

} // namespace velmora
