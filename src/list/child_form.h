#pragma once
// The program's main window: a menu bar, the species list view and a status bar. The first one
// is the primary window, whose closing ends the program; "New Window" opens secondary windows,
// each with its own list; a show window (no menu, its list disabled) carries a show of sounds.
// Primary and secondary windows restore their place, size, list settings and unfolded entries
// from their settings section "WINDOW " + n, and the primary writes them all when it closes.

#include "list/list_place.h"
#include "list/show_form_actions.h"
#include "list/show_renderer.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace velmora
{

class SHST_TShowStringsData;
class Tdata;
class TFindInShowStringsDialog;
class TShowForm;
class TShowStrings;
class TStatusPanel;
class Ttop_forms;

// The window's texts: 1 and 2 stand before and after the text that was not found.
inline constexpr const char* CHILD_text_section = "QL_CHILD";
// The menu captions.
inline constexpr const char* CHILD_menus_section = "MENUS";

// Keys of a window's section.
inline constexpr const char* CHILD_coord_key = "Coord";
inline constexpr const char* CHILD_maximized_key = "Maximized";

// The show settings the window starts with.
inline constexpr const char* CHILD_show_section = "SLIDES AND SOUNDS SHOW";
inline constexpr const char* CHILD_show_type_key = "Show Type";
inline constexpr const char* CHILD_slide_show_speed_key = "Slide Show Speed";
inline constexpr const char* CHILD_show_type_slides_and_sounds = "Slides and Sounds";
inline constexpr const char* CHILD_show_type_slides_only = "Slides Only";
inline constexpr const char* CHILD_show_type_sounds_only = "Sounds Only";
inline constexpr int CHILD_default_slide_show_speed = 10;

// Widths of the two status panels a window starts with.
inline constexpr int CHILD_first_panel_width = 250;
inline constexpr int CHILD_second_panel_width = 50;
// How often the last status panel describes the disc in the drive, in milliseconds.
inline constexpr int CHILD_disc_check_interval = 2000;
// How soon after the primary window opens the introduction shows, in milliseconds.
inline constexpr int CHILD_introduction_delay = 100;

class TChildForm;
struct TShowSettings;

// The show a show window carries, driven by the window's timer. The window owns it.
class TChildFormShow
{
  public:
    virtual ~TChildFormShow() = default;
    // The window shows for the first time.
    virtual void start(TChildForm& window, QTimer& timer) = 0;
    virtual void tick(TChildForm& window, QTimer& timer) = 0;
    // The user or the show closed the window.
    virtual void window_closed() = 0;
};

// What the shows started from a window played and showed ("What was that?"). The window owns
// it and makes it anew with its list, whose names it uses.
class TChildFormLog
{
  public:
    virtual ~TChildFormLog() = default;
    // Shows the log's window.
    virtual void show() = 0;
};

// What the main windows ask of the play list window.
struct TPlayListWindowHooks
{
    // The "Play lists" command: show the window beside this one, or focus it.
    std::function<void(TChildForm& opener)> show;
    // The primary window shows: the play list window shows too when it did at the last close.
    std::function<void()> show_at_start;
    // The primary window is to close: false when a changed list's question was cancelled.
    std::function<bool()> may_close;
    // The primary window closed: remember whether the play list window was showing.
    std::function<void()> main_window_closed;
};

// What every main window of the program shares. Start-up owns it; it outlives the windows.
struct TChildFormContext
{
    TChildFormContext(const Tdata& collection, Ttop_forms& open_windows)
        : data(collection), top_forms(open_windows)
    {
    }

    const Tdata& data;
    Ttop_forms& top_forms;
    // The find dialog, made after the primary window.
    TFindInShowStringsDialog* find_dialog = nullptr;
    // What the windows' lists open in other windows.
    TShowFormActions list_actions;
    // Shows the introduction window modally over the primary window; none: no introduction.
    std::function<void(TChildForm& owner)> show_introduction;
    // Shows the About window modally over the window; none: the command stays disabled.
    std::function<void(TChildForm& owner)> show_about;
    // Shows the map of the localities with site descriptions modally; none: nothing happens.
    std::function<void(TChildForm& owner)> show_site_descriptions;
    // The text of the last status panel about the disc in the drive chosen for audio CDs; none
    // until the options that choose the drive exist.
    std::function<std::string()> audio_cd_status;
    // Gives a new list view its sound bars; none: the view shows placeholders.
    std::function<void(TShowForm& view)> attach_sound_bars;
    // Gives a new list view its sonogram strips, and a View menu their item; none: no strips.
    std::function<void(TShowForm& view)> attach_sonogram_strips;
    std::function<void(QMenu& view_menu)> add_sonogram_menu_item;
    // The species' thumbnails, shared by every list; none: the lists show none.
    TSmallPictures* small_pictures = nullptr;
    TSmallPictureDrawing small_picture_drawing;
    // The play list window, made after the find dialog; none: no play lists.
    TPlayListWindowHooks play_list;
    // "Show!": asks for the window's show settings (and the options between sounds, which it
    // keeps itself); true on OK. None: the show starts on the settings as they are.
    std::function<bool(TChildForm& owner, TShowSettings& settings)> edit_show_settings;
    // "Show!" with sounds only: opens a show window owned by the given window and returns it.
    std::function<TChildForm*(TChildForm& owner)> start_sound_show;
    // "Show!" with slides: the slide show of the window's list on its show settings. Without
    // either show the command stays disabled.
    std::function<void(TChildForm& owner)> start_slide_show;
    // Adds "Quiz" to the File menu beside "Show!"; none: the menu has no quiz.
    std::function<void(QMenu& file_menu, TChildForm& owner)> add_quiz_menu_item;
    // Makes the log of what the window's shows played and showed, for the window's list; none:
    // "What was that?" shows nothing.
    std::function<std::unique_ptr<TChildFormLog>(TChildForm& owner)> make_log;
    // "Make mp3s": makes the MP3 files of every recording the window's list shows, with its
    // window shown modally; none: the command stays disabled.
    std::function<void(TChildForm& owner)> make_all_mp3s;
    // "Copy to HD": copies the collection to the hard disk or updates the copy; none: the
    // command stays disabled.
    std::function<void()> copy_to_hard_disk;
    // "Options": the options dialog for the window; none: the command stays disabled.
    std::function<void(TChildForm& owner)> options;
    // "Search everything": shows the window's search panel; none: the command stays disabled.
    std::function<void(TChildForm& owner)> search_everything;
};

enum class TChildFormKind
{
    primary,
    secondary,
    show_window,
};

// How a window is set up once it has been created.
struct TChildFormSetup
{
    TChildFormKind kind = TChildFormKind::primary;
    int sound_quality_choice = 1;
    // The list to copy (New Window, a show), or none.
    const TShowStrings* list_to_copy = nullptr;
    // The list settings to copy, or none.
    const SHST_TShowStringsData* settings_to_copy = nullptr;
    // Read the place, size, list settings and view state from the window's section.
    bool restore_from_settings = false;
};

// The settings of the slide and sound shows started from this window.
struct TShowSettings
{
    bool slides = true;
    bool sounds = true;
    int seconds_per_slide = CHILD_default_slide_show_speed;
    bool show_species_names = true;
    int sound_quality_choice = 1; // 1..3
};

// A window's place and state as they are written to its section, key and value.
struct TWindowSettingValue
{
    std::string key;
    std::string value;
};

class TChildForm : public QMainWindow
{
    Q_OBJECT
  public:
    // Creation: the menu and its captions, the list view, the status bar and its two panels,
    // the timers, the show settings.
    explicit TChildForm(TChildFormContext& context, QWidget* parent = nullptr);
    ~TChildForm() override;

    void initialize(const TChildFormSetup& setup);

    bool is_secondary() const { return kind_ != TChildFormKind::primary; }
    bool is_show_window() const { return kind_ == TChildFormKind::show_window; }
    TChildFormKind kind() const { return kind_; }
    TShowForm* list_view() const { return list_view_; }
    // The window's screen rectangle while it is neither minimized nor maximized.
    QRect normal_rectangle() const { return normal_rectangle_; }
    const TShowSettings& show_settings() const { return show_settings_; }
    // What the shows started from this window played and showed.
    TChildFormLog* recordings_list() const { return recordings_list_.get(); }
    // A show window's show; set before the window shows.
    void set_show_runner(std::unique_ptr<TChildFormShow> show);
    TChildFormShow* show_runner() const { return show_.get(); }
    // The show window opened from this window, or none.
    TChildForm* show_window() const { return show_window_; }

    // --- Status bar.
    int panel_count() const { return static_cast<int>(panels_.size()); }
    QString panel_text(int panel) const;
    // What the panel shows: its text, shortened with "…" where its panel is too narrow.
    QString panel_shown_text(int panel) const;
    int panel_width(int panel) const;
    // When the list shows a named area: its name goes into the second-to-last panel (a panel is
    // added first when asked, or when there is no room for it), then the widths are worked out.
    void update_area_panel(bool add_panel);
    // Copy to HD is offered in the primary window only, never in edition 109.
    void update_copy_to_HD_menu_item();

    // --- Commands.
    void new_window();
    void fold_all();
    // "Show!": brings this window's show window to the front; otherwise asks for the show
    // settings, keeps them and starts the slide show or a show window of sounds.
    void show_sounds();
    // "What was that?": the window of the recordings list.
    void what_was_that();
    void find();
    // Runs the last search again; shows the message when nothing is found.
    void find_again(bool from_top);
    // Focuses the list of the next (or previous) open window.
    void focus_next_window(bool backwards);
    const std::string& search_text() const { return search_text_; }
    bool search_from_top() const { return search_from_top_; }

    // --- Rebuilding the list for new settings (the options dialog).
    // Keeps a copy of the list settings and where the list stands, and frees the list view.
    void prepare_rebuild();
    // The kept settings, to be changed between the two steps.
    SHST_TShowStringsData& saved_settings() { return *saved_settings_; }
    // A new list view from the kept settings, with what was unfolded and the current line where
    // the new settings still show them; the area's panel names the new selection.
    void finish_rebuild();

    // --- Settings of window n (Ttop_forms writes them all at once).
    // Coord, Maximized and Visible.
    std::vector<TWindowSettingValue> window_setting_values() const;
    // The list's display settings.
    void write_list_settings(const std::string& section) const;

    // --- Timers.
    void Timer_intro_formTimer();
    void Timer_check_CD_ROMTimer();
    void Timer_play_soundsTimer();

    // The menu items, by their names.
    QMenu* file_menu = nullptr;
    QAction* new_window_menu_item = nullptr;
    QAction* fold_all_menu_item = nullptr;
    QAction* show_menu_item = nullptr;
    QAction* what_was_that_menu_item = nullptr;
    QAction* play_lists_menu_item = nullptr;
    QAction* make_all_mp3s_menu_item = nullptr;
    QAction* exit_menu_item = nullptr;
    QMenu* search_menu = nullptr;
    QAction* find_menu_item = nullptr;
    QAction* find_again_menu_item = nullptr;
    QAction* search_everything_menu_item = nullptr;
    QAction* back_menu_item = nullptr;
    QAction* forward_menu_item = nullptr;
    QMenu* view_menu = nullptr;
    QAction* site_descriptions_menu_item = nullptr;
    QMenu* options_menu = nullptr;
    QAction* options_menu_item = nullptr;
    QAction* copy_to_HD_menu_item = nullptr;
    QMenu* help_menu = nullptr;
    QAction* help_menu_item = nullptr;
    QAction* readme_menu_item = nullptr;
    QAction* recent_info_on_the_web_menu_item = nullptr;
    QAction* about_menu_item = nullptr;

    QTimer* Timer_intro_form = nullptr;
    QTimer* Timer_check_CD_ROM = nullptr;
    QTimer* Timer_play_sounds = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void create_menus();
    void create_file_menu();
    void create_search_menu();
    // Back and Forward can be used when the list has places to go to.
    void update_back_and_forward();
    void create_view_menu();
    void create_options_menu();
    void create_help_menu();
    // A menu of the bar and an item of a menu, with their captions from the menu texts.
    QMenu* add_menu(int line, const char* name);
    QAction* add_item(QMenu* menu, int line, const char* name, const QString& suffix = {});
    void disable_later_features();
    void create_status_bar();
    void create_timers();
    void read_show_settings();
    void write_show_settings() const;

    TShowForm* create_list_view();
    void fill_list(const TChildFormSetup& setup);
    void restore_place(const std::string& section);
    void give_list_view_its_size();
    void place_by_default();
    void remember_normal_rectangle();
    void write_closing_settings();
    void set_panel_widths();
    void open_saved_windows();
    void open_readme();
    void create_recordings_list();

    TChildFormContext& context_;
    TChildFormKind kind_ = TChildFormKind::primary;
    TShowForm* list_view_ = nullptr; // owned as the central widget
    std::unique_ptr<SHST_TShowStringsData> saved_settings_;
    TListPlace saved_place_;
    std::vector<TStatusPanel*> panels_; // owned by the status bar
    QRect normal_rectangle_;
    bool maximize_ = false;
    bool shown_before_ = false;
    bool closed_ = false;
    TShowSettings show_settings_;
    std::string search_text_;
    bool search_from_top_ = true;
    std::unique_ptr<TChildFormLog> recordings_list_;
    std::unique_ptr<TChildFormShow> show_;
    QPointer<TChildForm> show_window_;
};

} // namespace velmora
