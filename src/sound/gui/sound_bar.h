#pragma once
// A sound bar: the playable control of one recording. A square button plays and pauses; a
// horizontal scroll bar beside it shows the playing position with its thumb; small texts above
// the scroll bar give 0.0, the position and the length in seconds. The bar owns the player its
// recording needs (a sound file of its own, an audio-CD track stored as a file, or a stretch of
// a track on the audio CD in the drive), opens it at the first click, follows its position with
// a 200 ms timer and offers a context menu. Only one bar of the whole program is open at a time:
// the current bar.
//
// The bar is a plain object that owns its controls; they live on the parent window (a list
// view's viewport, or a show window), so they move with it.

#include "data/records.h"
#include "platform/speed_stage.h"
#include "sound/gui/sound_bar_id.h"
#include "sound/gui/sound_bar_time_line.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QMimeData;
class QScrollBar;
class QTimer;
class QAction;

namespace velmora
{

class TMediaDevices;
class TDiscCheck;
class TMCIDevicePlayer;
class TProgramChooser;
class TRecordingDescriptionService;
class Tsound_bar;
class TSoundBarCanvas;
class TSoundBarScrollBar;

// The bars' texts: 0 no sound output, 1 to 4 the menu, 5 to 7 a missing track file, 8 to 14 the
// recording's information, 15 and 16 a sound file that cannot be opened.
inline constexpr const char* SB_text_section = "SOUNDBARS";
inline constexpr int SB_text_count = 23;

// How often a playing bar follows its player, in milliseconds.
inline constexpr int SB_timer_interval = 200;
// What Left and Right (and with Shift) move the thumb by, in tenths of seconds.
inline constexpr int SB_seek_tenths = 10;
inline constexpr int SB_long_seek_tenths = 50;

// The drive audio CDs are played from (1-based among the CD-audio devices; section GENERAL).
inline constexpr const char* SB_audio_cd_drive_key = "CD-ROM drive used for audio CDs";
inline constexpr int SB_default_audio_cd_drive = 1;
// Where the message about a sound editor that cannot be started sends the user (GENERAL).
inline constexpr const char* SB_sound_editor_web_address_key = "Sound Editor Web Address";
inline constexpr const char* SB_default_sound_editor_web_address = "https://www.audacityteam.org";

// The caption and lines of the warning when the sound editor cannot be started.
inline constexpr const char* SB_editor_error_caption = "Error when executing program";

// Layout: the scroll bar grows with the logarithm of the recording's length, at least 50 pixels;
// lengths of 1 s or less (and none) get 50.
inline constexpr int SB_smallest_scroll_bar_width = 50;
int SB_scroll_bar_width(int length_ms);
// The scroll bar's height (and the button's side): the style's, at least 14.
int SB_scroll_bar_height(const QWidget* on);
// The room between the button and the scroll bar.
inline constexpr int SB_button_gap = 2;

// The time line of a bar of the recording's length, before the bar exists.
TSoundBarTimeLine SB_time_line(const QWidget* on, int length_ms);
// A length or position in milliseconds as tenths of a second, rounded.
int SB_tenths(int ms);
// Tenths of a second as seconds with 0 or 1 decimals ("12.3", "12").
std::string SB_seconds_text(int tenths, int decimals);

// The bar's texts, as drawn.
std::string SB_text(int number);

// What every bar of the program shares; the program makes it once and it outlives the bars.
struct TSoundBarServices
{
    // The program's check of the disc in the drive.
    TDiscCheck* disc_check = nullptr;
    // Asks for the sound-editing program when its file is missing; none: the file dialog.
    TProgramChooser* program_chooser = nullptr;
    // The media service the players talk to; none: the program's own.
    TMediaDevices* devices = nullptr;
    // The play list window: whether it shows, and adding a recording to it. None until it
    // exists (the menu item stays disabled).
    std::function<bool()> play_list_visible;
    // Opens the play list window beside the bar's window when it is not showing, and appends.
    std::function<void(QWidget& bar_window, Tcupaitem& item, int recording_number)>
        add_to_play_list;
    // Making one MP3 file of the recording; none until it exists (the menu item stays
    // disabled).
    std::function<void(Tcupaitem& item, const TRecordingDescriptionService* description)> make_mp3;
    // Opens the sonogram window of the bar's recording; none: the menu item stays disabled.
    std::function<void(Tsound_bar& bar)> show_sonogram;
    // The caption of its menu item.
    std::string show_sonogram_caption;
};

// How one bar is made.
struct TSoundBarSetup
{
    QWidget* parent = nullptr;     // where the controls live and the texts are drawn
    QWidget* key_target = nullptr; // the keys the bar does not use go here; none: the parent
    int left = 0;
    int top = 0; // the top of the button and scroll bar; the texts stand above it
    Tcupaitem* item = nullptr;
    bool show_texts = true;
    bool rewind_at_end = false;
    int* saved_position = nullptr; // tenths of a second; read now, written when the bar goes
    TSoundBarId id = 0;
    Tsound_bar** owner_slot = nullptr; // cleared when the bar goes
    // Makes the bar's list line current (a click on the bar, a scroll); none: no list.
    std::function<void()> select_list_item;
    bool draggable = false;
    int recording_number = 0;
    const TRecordingDescriptionService* description = nullptr;
};

// A loop of a bar: milliseconds of its recording.
struct TSoundBarLoop
{
    int from_ms = 0;
    int to_ms = 0;

    friend bool operator==(const TSoundBarLoop&, const TSoundBarLoop&) = default;
};

// What a drag that starts on a bar carries: the recording and its number.
struct TSoundBarDragObject
{
    Tcupaitem* item = nullptr;
    int recording_number = 0;

    std::unique_ptr<QMimeData> to_mime_data() const;
    // Empty when the data did not come from a sound bar.
    static std::optional<TSoundBarDragObject> from_mime_data(const QMimeData& data);
};

// The bar's play button: draws its bitmap itself and takes the keys of the bar.
class TBitBtn_sound_bar : public QPushButton
{
    Q_OBJECT
  public:
    TBitBtn_sound_bar(Tsound_bar& bar, QWidget* parent);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    Tsound_bar& bar_;
};

class Tsound_bar
{
  public:
    enum class TPlayerKind
    {
        cut_part_file,  // the recording's own sound file
        sound_file,     // a track of an audio CD, stored as a file
        audio_cd_track, // a stretch of a track of the audio CD in the drive
    };

    Tsound_bar(const TSoundBarSetup& setup, const TSoundBarServices& services);
    ~Tsound_bar();
    Tsound_bar(const Tsound_bar&) = delete;
    Tsound_bar& operator=(const Tsound_bar&) = delete;

    // The bar that is playing or paused with its player open; none.
    static Tsound_bar* current();

    // --- Operations.
    // Draws the texts (and an audio-CD bar's frame) again.
    void Paint();
    // The button's click: opens the player when needed, then plays or pauses.
    void Toggle();
    void Play();
    void Pause();
    // Closes the player (the thumb stays).
    void Stop_and_close();
    // The button takes the keyboard focus.
    void Focus();
    // The bar's line stopped being current.
    void Unfocus();
    // Toggles and repaints the button (the shows start a recording so): a play starts at the
    // show's speed, without the bar's loop.
    void RepaintRequest(const TPlaybackSpeed& speed = TPlaybackSpeed{});
    void MoveTo(int left, int top);
    void MoveBy(int dx, int dy);
    void show();
    void set_draggable(bool draggable);
    // The colour of the texts and of an audio-CD bar's frame: the one the owner chose for the
    // background it paints itself, else the text colour of the owner's palette, kept readable
    // on the owner's background.
    void set_text_colour(const QColor& colour);
    QColor text_colour() const;

    bool IsOpened() const { return opened_; }
    bool IsPlaying() const { return playing_; }
    bool IsAtEnd();
    // Tenths of a second: the player's position when it answers, else the thumb.
    int Position();
    // What is audible now, in milliseconds (the player's position leaves out what the sound
    // output still holds); the thumb's when the player is not open.
    int audible_ms();
    // Plays from the position, as moving the thumb there and playing does.
    void seek_to_ms(int ms);
    // Plays only the stretch from..to (milliseconds), at normal speed and without the loop: the
    // player opens, the stretch is moved inside the length the player measures (keeping its
    // length where the recording allows), the bar plays from its start and pauses at its end.
    // The button plays it again from its start. False when the player cannot be opened.
    bool play_stretch(int from_ms, int to_ms);
    // The stretch the bar keeps to, as kept inside the recording; none: the whole recording.
    std::optional<TSoundBarLoop> stretch() const { return stretch_; }
    void show_sonogram();

    // --- Slower playing and the loop (sound_bar_speed.cpp). A bar plays at the chosen speed,
    // but at normal speed and without its loop when a show or a play list starts it.
    // Loops from..to (milliseconds of the recording, kept within it) at once while it plays and
    // whenever it plays; false (and no loop) when it is empty or reversed, or the player cannot
    // loop (an audio CD in its drive).
    bool set_loop(int from_ms, int to_ms);
    void clear_loop();
    std::optional<TSoundBarLoop> loop() const { return loop_; }
    // The speed the bar plays at now (normal while a show or a play list started it).
    TPlaybackSpeed speed() const { return playing_speed(); }
    // The loop's keys and menu items: its start at the position, its end at the position (the
    // loop then plays; again, it ends).
    void mark_loop_start();
    void mark_loop_end();
    // Makes the speed the chosen one (kept in the settings) and plays on at it.
    void choose_speed(const TPlaybackSpeed& speed);
    // What the bar shows beside its times: the speed when it is not 1, the loop while it loops
    // (unless left out where room is short).
    std::string speed_label(bool with_loop = true) const;

    // The 200 ms step: follows the player and closes the bar at the end of its stretch.
    void TimerTimer();
    bool timer_active() const;

    // The keys of the focused button; false for keys the bar leaves to its key target.
    bool handle_key(int key, Qt::KeyboardModifiers modifiers);
    // Where the keys the bar leaves go (the list view); none when it is gone.
    QWidget* key_target() const;

    // --- The context menu.
    // Enables its items for the moment it opens (reads the sound file for the MP3 item).
    void prepare_menu();
    // Whether one MP3 file can be made of the recording: its own file is an MP3 file, or a
    // WAVE file with MP3 data (reported when it cannot be read).
    bool can_make_mp3();
    std::string info_text() const;
    void show_info();
    void open_in_sound_editor();
    void add_to_play_list();
    void make_mp3();

    // --- What the bar shows.
    // Where the bar stands on its parent now (the parent's scrolling moves the controls too).
    int left() const;
    int top() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int text_height() const { return text_height_; }
    int scroll_bar_left() const { return left() + scroll_bar_offset(); }
    int scroll_bar_width() const { return scroll_bar_width_; }
    TSoundBarTimeLine time_line() const;
    int thumb() const;
    int thumb_maximum() const;
    int small_step() const { return small_step_; }
    int large_step() const { return large_step_; }
    const std::string& position_text() const { return last_position_text_; }
    const std::string& length_text() const { return last_length_text_; }
    bool shows_texts() const { return show_texts_; }
    void draw_frame(QPainter& painter) const;
    bool has_frame() const;
    TPlayerKind player_kind() const { return player_kind_; }
    TSoundBarId id() const { return id_; }
    Tcupaitem& item() const { return *item_; }
    int recording_number() const { return recording_number_; }
    bool is_draggable() const;
    TBitBtn_sound_bar* button() const { return button_; }
    QScrollBar* scroll_bar() const;
    QMenu* menu() const { return menu_.get(); }
    QAction* menu_item(int number) const; // 1 info, 2 sound editor, 3 play list, 4 MP3, 5 sonogram

    // Drawing, for the button and the canvas of the texts; the texts with the bar's top-left
    // corner at the painter's origin.
    void draw_button(QPainter& painter, const QRect& rect, bool pressed) const;
    void draw_texts(QPainter& painter) const;

  private:
    void load_texts();
    void measure_text_height();
    void create_controls(const TSoundBarSetup& setup);
    void lay_out();
    // The scroll bar's left edge from the bar's.
    int scroll_bar_offset() const { return scroll_bar_height_ + SB_button_gap; }
    void create_player();
    void build_menu();
    void add_speed_menu();
    void prepare_speed_menu();
    bool handle_speed_key(int key, Qt::KeyboardModifiers modifiers);
    TPlaybackSpeed playing_speed() const;
    void apply_playing_speed();
    int position_ms();
    void toggle_playing(const std::optional<TPlaybackSpeed>& show_speed);

    Tcutpart& recording() const { return *item_->recording; }
    bool has_own_file() const;
    bool open_player();
    bool open_own_file();
    bool open_track_file();
    bool open_audio_cd_track();
    std::string track_file_folder() const;

    void set_thumb(int position);
    void set_thumb_maximum(int maximum);
    void take_player_position();
    void draw_position();
    void draw_length();
    bool reached_end();
    bool reached_stretch_end();
    // Plays on from the thumb after it was moved while playing; no rewinding at the end.
    void resume_at_thumb();
    bool play_from_thumb();
    void enter_playing(bool started);
    std::optional<int> thumb_for_key(int key, Qt::KeyboardModifiers modifiers) const;
    void move_thumb_to(int position);
    void set_quality_tip();
    void on_user_scroll(bool finished);
    void select_list_item();
    void repaint_button();
    void start_timer();
    void stop_timer();

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::array<std::string, SB_text_count> texts_;
    QPointer<QWidget> parent_;
    QPointer<QWidget> key_target_;
    QPointer<TBitBtn_sound_bar> button_;
    QPointer<TSoundBarScrollBar> scroll_bar_;
    QPointer<TSoundBarCanvas> canvas_;
    std::unique_ptr<QTimer> timer_;
    bool timer_busy_ = false;
    bool opened_ = false;
    std::unique_ptr<TMCIDevicePlayer> player_;
    TPlayerKind player_kind_ = TPlayerKind::cut_part_file;
    bool playing_ = false;
    std::string last_position_text_;
    std::string last_length_text_;
    int scroll_bar_width_ = 0;
    int scroll_bar_height_ = 0;
    int text_height_ = 0;
    int ascent_ = 0;
    Tcupaitem* item_ = nullptr;
    bool show_texts_ = true;
    bool rewind_at_end_ = false;
    TSoundBarId id_ = 0;
    Tsound_bar** owner_slot_ = nullptr;
    int* saved_position_ = nullptr;
    std::function<void()> select_list_item_;
    int recording_number_ = 0;
    const TRecordingDescriptionService* description_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    const TSoundBarServices& services_;
    std::optional<QColor> chosen_text_colour_;
    int small_step_ = 5;
    int large_step_ = 20;
    // Set while the program moves the thumb, so only the user's moves count as scrolling.
    bool setting_thumb_ = false;
    // The speed a show or play list plays the bar at, without the loop; none: the chosen speed
    // and the loop.
    std::optional<TPlaybackSpeed> show_speed_;
    std::optional<TSoundBarLoop> loop_;
    std::optional<int> loop_start_ms_;
    std::optional<TSoundBarLoop> stretch_;
    std::array<std::string, 13> speed_texts_;
    QMenu* speed_menu_ = nullptr; // children of menu_
    QAction* keep_pitch_item_ = nullptr;
    QAction* loop_start_item_ = nullptr;
    QAction* loop_end_item_ = nullptr;
    QAction* end_loop_item_ = nullptr;
};

// At program start: says so once when the system has no sound output (the sounds stay on).
void SB_tell_if_no_sound_output();

} // namespace velmora
