#pragma once
// The runner of the two automatic ways of playing sounds in a show window: the show of random
// species and recordings of the visible list ("Show!"), and the playing of a play list. It drives
// the show window's list as a user would (find the species, move to the recording, start its
// sound bar), waits for the sound to end, and speaks the species' name before or after each
// sound when asked to.
//
// The runner is a state machine stepped by the show window's timer: each step says which state
// comes next and after how many milliseconds. Its clock decides when a step is due, so a timer
// that fires early changes nothing.

#include "data/records.h"
#include "list/show_strings.h"
#include "playlists/between_sounds_options.h"
#include "playlists/play_list_form.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace velmora
{

class TRecordingsAndOrPicturesList;
class TShowClock;
class TShowForm;
class Tsound_bar;
class TVisibleSpeciesAndRecordings;

// The caption of a show window: line 1.
inline constexpr const char* SHOW_text_section = "SOUND_DEMO";
// What the show says when a sound bar does not start.
inline constexpr const char* SHOW_start_failed_text =
    "er ging iets fout met \"start_playing_...()\"";

// The states of a show, as the timer's tag holds them.
namespace show_tag
{
inline constexpr int sound_playing = 1;
inline constexpr int next_sound = 2;
inline constexpr int spoken_name = 3;
inline constexpr int play = 4;
} // namespace show_tag

// How often the runner looks whether a sound has ended, and the shortest pause.
inline constexpr int SHOW_poll_interval = 200;
inline constexpr int SHOW_short_pause = 10;

// The draws of the random show. Seeded by the caller: the program with a random seed, tests
// with a fixed one.
class TShowRandom
{
  public:
    explicit TShowRandom(std::uint32_t seed) : engine_(seed) {}
    // 0 .. n - 1, uniformly.
    int below(int n);

  private:
    std::mt19937 engine_;
};

// The show window's timer as the runner sets it.
struct TShowTimer
{
    bool enabled = false;
    int tag = 0;
    int interval = 0; // milliseconds
};

// What one step did, for those who watch the show.
struct TShowStep
{
    int tag = 0;              // the state the step ran in
    TShowTimer next;          // the timer after it
    std::int64_t at_ms = 0;   // when it ran, by the runner's clock
    bool spoken_name = false; // a spoken name was played to its end
};

class Tsounds_demo_and_play_lists_handler
{
  public:
    // What the runner works with, besides its show window's list. The play-list source is
    // needed in play-list mode, the random source and the recordings list in the random show.
    struct TCollaborators
    {
        TShowClock* clock = nullptr;
        TShowRandom* random = nullptr;
        std::function<TNextRecording()> next_recording;
        // The list of the window that started the random show.
        TRecordingsAndOrPicturesList* heard = nullptr;
        // Closes the show window (after the step).
        std::function<void()> close_window;
        // Each step, as it happened.
        std::function<void(const TShowStep&)> on_step;
    };

    Tsounds_demo_and_play_lists_handler(TShowForm& list, TCollaborators collaborators);

    // quality: 1 class A only, 2 A and B, 3 all (X always passes). visible: the show window's
    // filter, which outlives the runner.
    void Init(bool play_list_mode, int quality, const TVisibleSpeciesAndRecordings& visible,
              const TBetweenSoundsOptions& options);
    // Tag 1, every 200 ms.
    void Start();
    // One step when it is due by the clock; nothing otherwise.
    void Tick();
    // The window closed: no more steps.
    void Stop();

    const TShowTimer& timer() const { return timer_; }
    // When the next step is due, by the clock.
    std::int64_t due_ms() const { return due_ms_; }
    // Milliseconds until then (0 when it is due).
    int remaining_ms() const;
    bool ended() const { return ended_; }
    bool play_list_mode() const { return play_list_mode_; }
    Tspecies* species() const { return species_; }
    int recording_number() const { return recording_number_; }
    // The play list's last answer.
    const TNextRecording& play_list_answer() const { return play_list_answer_; }
    // The bar of the recording being played, or none.
    Tsound_bar* sound_bar() const;

  private:
    void set_timer(int tag, int interval);
    void end_show();
    int pause_between_sounds() const;
    int pause_after_spoken_name() const;

    // The steps, by state.
    void sound_playing_step();
    void next_sound_step();
    bool spoken_name_step();
    void play_step();

    // The next species and its recording; false at the end of the show.
    bool next_species();
    bool next_from_play_list();
    bool next_random_species();
    void draw_recording();
    // The show window's list, moved to the recording as the keys move it.
    bool find_species_in_list();
    void select_recording();
    void press(int key);
    void center_current_line();
    void take_sound_bar();

    TShowForm& list_;
    TCollaborators with_;
    TShowTimer timer_;
    std::int64_t due_ms_ = 0;
    bool ended_ = false;

    bool play_list_mode_ = false;
    int quality_ = 3;
    TBetweenSoundsOptions options_;
    const TVisibleSpeciesAndRecordings* visible_ = nullptr;
    bool first_ = true;
    Tspecies* species_ = nullptr;
    Tcupaitem* item_ = nullptr;
    int recording_number_ = 0;
    TSoundBarId sound_bar_id_ = 0;
    bool has_sound_bar_ = false;
    TNextRecording play_list_answer_;
};

} // namespace velmora
