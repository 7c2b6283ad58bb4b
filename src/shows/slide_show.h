#pragma once
// The slide show: a big picture window that a timer steps through a small state machine. It
// draws a random species of the window's list, shows one of its pictures and, in a show with
// sounds, plays one of its recordings through a sound bar at the bottom of the window, with the
// species' name spoken before or after it when asked to. Everything shown and played goes to the
// "What was that?" list of the window the show was started from.
//
// The show's clock decides when a step is due, so a timer that fires early changes nothing and
// tests step the show without waiting for its pauses.

#include "big_picture/big_picture_form.h"
#include "big_picture/big_picture_panels.h"
#include "data/visibility.h"
#include "playlists/between_sounds_options.h"
#include "shows/show_runner.h"
#include "shows/slide_show_random.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace velmora
{

class TChildForm;
class TRecordingsAndOrPicturesList;
class TShowClock;
class TShowRandom;
class Tsound_bar;
struct TSoundBarServices;

// The states of a slide show, as the timer's tag holds them.
namespace slide_tag
{
inline constexpr int slide_on_screen = 1;
inline constexpr int next_slide = 2;
inline constexpr int next_recording = 3;
inline constexpr int spoken_name = 4;
inline constexpr int play = 5;
} // namespace slide_tag

// Pauses of the slide show, in milliseconds.
namespace slide_pause
{
inline constexpr int shortest = 10;
inline constexpr int before_sound = 250; // a recording or a name after its slide
inline constexpr int panels_open = 500;  // looking again whether the panels have closed
inline constexpr int slide_with_sound = 2000;
} // namespace slide_pause

// What the slide shows of the program share. Start-up owns it; it outlives the windows.
struct TSlideShowContext
{
    const Tdata& data;
    TBigPictureShared& pictures;
    TShowClock& clock;
    TShowRandom& random;
    const TSoundBarServices& sound_bars;
    // Each step of every show (for those who watch); none: nobody.
    std::function<void(const TShowStep&)> on_step;
    // The map of a shown picture's locality, from its information panel; none: no map.
    TLocalityMapOpener map_opener;
};

// How a show is started.
struct TSlideShowSetup
{
    bool with_sounds = false;
    int seconds_per_slide = 10;
    // The "What was that?" list of the window the show was started from; none when it is gone.
    std::function<TRecordingsAndOrPicturesList*()> what_was_that;
    std::uint32_t name_settings = 0;
    // The species' display name for the caption; left out unless the names are shown.
    TPictureNameCallback name_callback;
    bool show_species_names = true;
    // The species the window lists; the show keeps a copy.
    const TVisibleSpeciesAndRecordings* visible = nullptr;
    TBetweenSoundsOptions options;
    int sound_quality = 1; // 1 class A only, 2 A and B, 3 all
};

class TBigPictureDemoForm final : public TBigPictureForm
{
  public:
    TBigPictureDemoForm(TSlideShowContext& context, const TSlideShowSetup& setup,
                        QWidget* parent = nullptr);
    ~TBigPictureDemoForm() override;

    // The first slide: the window shows the picture; the timer starts in the first state.
    void start();
    // The timer's step when it is due by the clock; nothing otherwise.
    void TimerTimer();

    const TSlideShowRandom& choices() const { return random_; }
    const TShowTimer& timer() const { return timer_; }
    std::int64_t due_ms() const { return due_ms_; }
    // Milliseconds until the next step (0 when it is due).
    int remaining_ms() const;
    bool with_sounds() const { return setup_.with_sounds; }
    bool first() const { return first_; }
    // Milliseconds a picture stays.
    int slide_time() const { return slide_time_; }
    // The bar of the recording of the slide shown, or none.
    Tsound_bar* sound_bar() const { return sound_bar_.get(); }
    // Where the bar goes: centred, its top one and a half of its heights above the bottom.
    QPoint sound_bar_place() const;

    QTimer* Timer_demo = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void set_timer(int tag, int interval);
    void follow_timer();
    int pause_between_sounds() const;
    TRecordingsAndOrPicturesList* what_was_that() const;
    Tspecies* species_shown() const;
    void place_sound_bar();
    void keep_bar_texts_readable();

    // The steps, by state.
    void slide_on_screen_step();
    void next_slide_step();
    void next_recording_step();
    bool spoken_name_step();
    void play_step();

    TSlideShowContext& context_;
    TSlideShowSetup setup_;
    TVisibleSpeciesAndRecordings visible_;
    TSlideShowRandom random_;
    int slide_time_ = 0;
    bool first_ = true;
    bool ended_ = false;
    TShowTimer timer_;
    std::int64_t due_ms_ = 0;
    std::unique_ptr<Tsound_bar> sound_bar_;
};

// Draws the first species and picture, and makes, opens and shows the show's window owned by the
// given window. None when no species qualifies or the user gave up the search for the
// collection's folder; the window deletes itself when closed.
TBigPictureDemoForm* start_slide_show(TSlideShowContext& context, QWidget& owner,
                                      const TSlideShowSetup& setup);

// The main window's setup: its show settings and list, the given options and names.
TSlideShowSetup slide_show_setup_of(TChildForm& window, const TBetweenSoundsOptions& options,
                                    std::uint32_t name_settings,
                                    TPictureNameCallback name_callback);

} // namespace velmora
