#pragma once
// What the shows started from a main window played and showed: the last 200 recordings and
// pictures, each a numbered line naming the species, so that the user can find out afterwards
// what that was. The log has a window of its own whose text can be copied; each line is a link
// to its species' entry in the main window's list, and a second action plays the recording
// again (the Edit menu's item and the line's menu of a right click).

#include "data/records.h"
#include "data/visibility.h"
#include "list/child_form.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTextBrowser;
class QUrl;

namespace velmora
{

// The window's texts: caption, the Edit menu, its copy item.
inline constexpr const char* QLSL_text_section = "QL_SHOW_LISTS";
// The entries' words: 1 a picture, 2 a recording.
inline constexpr const char* QLL_text_section = "QL_LISTS";
// How many entries the log keeps; older ones are dropped.
inline constexpr int RPL_most_entries = 200;
inline constexpr int RPL_window_width = 696;
inline constexpr int RPL_window_height = 506;

// One entry of the log.
struct Telem
{
    Tspecies* species = nullptr;
    int picture_number = 0;   // 0: none
    int recording_number = 0; // 0: none
    std::string text;         // the line shown
};

// A species' display name for the list's names settings.
using TSpeciesNameCallback =
    std::function<std::string(const Tspecies& species, const TNameSettings& names)>;

// What a line's links do in the main window: go to the entry's recording (its species for a
// picture) and play the recording again; each false when the list cannot show it.
struct TLogEntryActions
{
    std::function<bool(const Telem& entry)> go_to;
    std::function<bool(const Telem& entry)> play_again;
};

class TRecordingsAndOrPicturesList;

class TRecordingsAndOrPicturesListForm final : public QMainWindow
{
    Q_OBJECT
  public:
    TRecordingsAndOrPicturesListForm(const TRecordingsAndOrPicturesList& list, QWidget* owner);

    // The memo shows the texts of all entries, oldest first.
    void refill();
    void copy_to_clipboard_menu_itemClick();

    QTextBrowser* Memo = nullptr;
    QMenu* edit_menu = nullptr;
    QAction* copy_to_clipboard_menu_item = nullptr;
    // On the line of the text cursor (the last line when the cursor is on none).
    QAction* go_to_menu_item = nullptr;
    QAction* play_again_menu_item = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void open_link(const QUrl& link);
    // The entry of the line the text cursor stands on; -1 when none.
    int entry_at_cursor() const;

    const TRecordingsAndOrPicturesList& list_;
};

class TRecordingsAndOrPicturesList final : public TChildFormLog
{
  public:
    // The window is made at once, hidden; it belongs to the owner's windows.
    TRecordingsAndOrPicturesList(QWidget* owner, const TNameSettings& names,
                                 TSpeciesNameCallback name_of, TLogEntryActions actions = {});
    ~TRecordingsAndOrPicturesList() override;
    TRecordingsAndOrPicturesList(const TRecordingsAndOrPicturesList&) = delete;
    TRecordingsAndOrPicturesList& operator=(const TRecordingsAndOrPicturesList&) = delete;

    // The picture's species and its place among that species' pictures.
    void add_picture(const Tbig_picture& picture);
    // recording_number: 1-based among the species' items.
    void add_recording(Tspecies& species, int recording_number);
    void show() override;

    int count() const { return static_cast<int>(entries_.size()); }
    const Telem& entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    // Entries ever added; never goes down.
    int running_number() const { return running_number_; }
    // The entries' texts, one a line.
    std::string text() const;
    // The entry's links; false (with a beep) when the list cannot go to it.
    bool go_to(int index) const;
    bool play_again(int index) const;
    TRecordingsAndOrPicturesListForm* window() const { return window_; }

  private:
    void add(Tspecies* species, int picture_number, int recording_number);
    std::string entry_text(const Tspecies* species, int picture_number, int recording_number) const;

    std::vector<Telem> entries_;
    TNameSettings names_;
    TSpeciesNameCallback name_of_;
    TLogEntryActions actions_;
    int running_number_ = 0;
    QPointer<TRecordingsAndOrPicturesListForm> window_; // owned by the owner window (Qt parent)
};

// The item of a species' recording by its number among the species' items (1-based); null when
// there are fewer.
Tcupaitem* SHOW_recording_item(const Tspecies& species, int recording_number);

// The log of a main window, for its list's names (what its context makes); its links go to the
// window's list.
std::unique_ptr<TChildFormLog> SHOW_make_log(TChildForm& window);
// The window's log, or none.
TRecordingsAndOrPicturesList* SHOW_log_of(const TChildForm& window);

} // namespace velmora
