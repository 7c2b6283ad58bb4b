#pragma once
// The play list window: one for the whole program. It holds an ordered list of recordings, each
// with the number of times it plays in a row; the user fills it by dragging sound bars onto its
// grid or from a sound bar's menu, reorders rows by their headers, edits counts, deletes rows,
// saves and opens play-list files, copies the list as text and plays it in a show window.
//
// It is a tool window of the primary main window rather than a dock inside it: it serves every
// main window (a bar of any of them can be dragged onto it), it has a menu bar of its own, and
// the desktop keeps it above the program's windows without putting it above other programs.

#include "playlists/play_list_dialogs.h"
#include "playlists/play_list_file.h"
#include "playlists/play_list_formats.h"

#include <QMainWindow>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace velmora
{

class Tdata;
class TChildForm;
class TRecordingDescriptionService;
class TPlayListModel;
class TPlaySoundOptionsFrame;
class Ttop_forms;

// The window's settings section and keys; the four between-sounds options are kept there too.
inline constexpr const char* PL_settings_section = "PLAYLISTS";
inline constexpr const char* PL_open_at_startup_key = "Open at Startup";
inline constexpr const char* PL_current_key = "Current";
inline constexpr const char* PL_coord_key = "Coord";
// The help page of the window.
inline constexpr int PL_help_context = 104;
// Where the lists are saved unless the user chose another folder (under the user's documents).
std::string PL_default_folder();

// What the show asks for next: the recording (none at the end of the list), its number, whether
// it is the last one to play and whether it plays again right after itself.
struct TNextRecording
{
    Tcupaitem* item = nullptr;
    int recording_number = 0;
    bool is_last = false;
    bool is_repeat = false;
};

class TPlayListForm;

// What the window is given. Start-up owns it; it outlives the window.
struct TPlayListFormContext
{
    TPlayListFormContext(const Tdata& collection, Ttop_forms& open_windows)
        : data(collection), top_forms(open_windows)
    {
    }

    const Tdata& data;
    Ttop_forms& top_forms;
    // The open and save dialogs; none: the desktop's.
    TPlayListDialogs* dialogs = nullptr;
    // Opens the show window that plays the list, starting after the given row (0: before the
    // first), owned by the list window; the show asks NextRecording for each recording and calls
    // set_playing(false) when it ends. None until the show exists: the button stays disabled.
    std::function<QWidget*(TPlayListForm& list, int play_row)> start_show;
    // Makes numbered MP3 files of the rows for an audio CD (recording, row text, count), with the
    // pause between sounds. None until it exists: the menu item stays disabled.
    std::function<void(const std::vector<TPlayListInfo>& rows,
                       const std::vector<std::string>& row_texts, int seconds_between_sounds)>
        prepare_for_audio_cd;
    // The texts of the recordings in the lists other players read (those of the first main
    // window's list). None until it exists: the export items stay disabled.
    std::function<const TRecordingDescriptionService*()> recording_texts;
    // Makes the row's MP3 file, playing as many times as the row says, in the folder, named by
    // the row's number and text as an audio CD's files are; its path, empty when it could not be
    // made (that has been explained). None until it exists: the menu item stays disabled.
    std::function<std::string(const TPlayListInfo& row, int row_number, const std::string& row_text,
                              const std::string& folder)>
        make_mp3_file;
};

// The grid: rows chosen by their count cells, moved by their headers, deleted with Delete;
// recordings dragged from sound bars are dropped on it.
class TPlayListGrid final : public QTableView
{
    Q_OBJECT
  public:
    explicit TPlayListGrid(QWidget* parent);
    bool is_editing() const { return state() == QAbstractItemView::EditingState; }

  signals:
    void recording_dropped(const velmora::TPlayListInfo& info);
    void delete_pressed();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TPlayListForm : public QMainWindow
{
    Q_OBJECT
  public:
    // Creation: texts, menu, controls, the options of the settings, and the list named by
    // Current when that file is there.
    explicit TPlayListForm(TPlayListFormContext& context, QWidget* parent = nullptr);
    // Writes Coord and the four options.
    ~TPlayListForm() override;

    // --- For the main windows.
    // At program start: shows the window at Coord when it was showing when the program closed.
    void show_at_start();
    // The main window's command: focuses the window when it shows, otherwise shows it beside
    // the main window.
    void show_from(TChildForm& opener);
    // Only for a changed list: asks whether to save it. True when the user cancelled.
    bool ask_to_save_changes();
    // The primary main window closed: remember whether this window was showing.
    void main_window_closed();

    // --- For the sound bars and the show.
    void Append(const TPlayListInfo& info);
    // A sound bar's menu item: shows the window beside the bar's window when it is not
    // showing, then appends the recording.
    void add_from_sound_bar(const QWidget& bar_window, const TPlayListInfo& info);
    TNextRecording NextRecording();
    void set_playing(bool playing);
    bool playing() const { return playing_; }

    // --- For the desktop's media controls while the list plays.
    // Whether a row comes after the playing one (in an endless loop the first row comes after
    // the last).
    bool has_row_after_playing() const;
    // The show's next recording becomes the first time of the row before the playing one (of
    // the playing row itself when it is the first), or of the row after it (nothing changes
    // when there is none).
    void go_to_row_before_playing();
    void go_to_row_after_playing();

    // --- Commands.
    void new_list();
    void open_list();
    bool save();
    bool save_as();
    void copy_to_clipboard();
    void prepare_for_audio_cd();
    // The list for other players (XSPF or M3U8, as the file's name says): pointing at the
    // recordings' files, or at MP3 files of the rows made in a folder beside the list and named
    // after it; Import makes the rows of such a file an untitled list.
    void export_list();
    void export_with_mp3_files();
    void import_list();
    void Button_play_or_stop_playing_Click();
    // The clipboard's text: one line per row.
    std::string clipboard_text() const;

    // --- State.
    const std::string& file_path() const { return file_path_; }
    const QString& display_name() const { return display_name_; }
    bool untitled() const { return untitled_; }
    bool modified() const { return modified_; }
    int play_row() const { return play_row_; }
    TPlayListModel& model() const { return *model_; }
    TPlayListContents contents() const;

    TPlayListGrid* grid = nullptr;
    QPushButton* Button_play_or_stop = nullptr;
    TPlaySoundOptionsFrame* BetweenSoundsOptionsFrame = nullptr;
    QCheckBox* CheckBox_endless_loop = nullptr;
    QCheckBox* CheckBox_start_playing_at_selected_recording = nullptr;
    QMenu* file_menu = nullptr;
    QAction* new_list_menu_item = nullptr;
    QAction* open_list_menu_item = nullptr;
    QAction* save_menu_item = nullptr;
    QAction* save_as_menu_item = nullptr;
    QAction* export_menu_item = nullptr;
    QAction* export_with_mp3_files_menu_item = nullptr;
    QAction* import_menu_item = nullptr;
    QMenu* extra_submenu_item = nullptr;
    QAction* copy_to_clipboard_menu_item = nullptr;
    QAction* prepare_for_audio_CD_menu_item = nullptr;
    QAction* help_menu_item = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window's place and between-sounds options; once the main window has closed they
    // are not written again when the window goes.
    void write_place_and_options();
    void create_menus();
    void create_controls();
    void create_grid();
    void lay_out();
    void set_column_widths();
    void read_current_list();
    bool read_file(const std::string& path);
    bool write_file(const std::string& path);
    void take_file(const std::string& path);
    void become_untitled(std::vector<TPlayListInfo> rows);
    bool write_export(const std::string& path, const std::vector<TExportTrack>& tracks);
    void set_modified();
    void update_caption();
    void place_beside(const QWidget& opener);
    void place_at_coord();
    void set_sound_bar_dragging(bool draggable);
    void delete_current_row();
    void stop_playing();
    // The row (1-based) that NextRecording gives next, from its first time.
    void play_next_from_row(int row);
    TPlayListDialogs& dialogs();

    TPlayListFormContext& context_;
    std::unique_ptr<TQtPlayListDialogs> own_dialogs_;
    TPlayListModel* model_ = nullptr; // owned by this window
    std::string file_path_;
    QString display_name_;
    bool untitled_ = true;
    bool modified_ = false;
    bool playing_ = false;
    QPointer<QWidget> show_window_;
    int play_row_ = 0;
    int repeat_counter_ = 0;
    std::string dialog_folder_;
    bool column_widths_set_ = false;
    bool settings_written_ = false;
};

} // namespace velmora
