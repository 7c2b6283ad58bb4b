/*
 * Keeps a numbered log of shown pictures and played recordings, and a window whose lines lead back
 * to the main window's list. add() stores an entry with its finished text and refills the window
 * if it is visible. An entry's index in the vector is also its paragraph number in the memo and
 * the number in its link, so the memo has to be refilled when entries move. Clicks and menu
 * actions turn that position back into an index and hand it to go_to() or play_again(), which
 * check it and call the actions that SHOW_make_log() supplied.
 */
#include "shows/what_was_that.h"

#include "core/text_section.h"
#include "data/display_names.h"
#include "list/show_form.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace velmora
{

namespace
{

constexpr TTextSection window_texts{QLSL_text_section};
constexpr TTextSection entry_texts{QLL_text_section};

// A line's link: "go:" and the entry's index.
const QString go_scheme = QStringLiteral("go");

// Entry 3 gets the link go:3, which open_link() takes apart again. The text is escaped so that an
// ampersand or angle bracket in a name is not read as markup. The three values go into a single
// arg() call, so a "%1" inside a name is not taken for a place to fill.
QString entry_line_html(const Telem& entry, int index)
{
    return QStringLiteral("<a href=\"%1:%2\">%3</a>")
        .arg(go_scheme, QString::number(index), to_qstring(entry.text).toHtmlEscaped());
}

} // namespace

// --- The window.

TRecordingsAndOrPicturesListForm::TRecordingsAndOrPicturesListForm(
    const TRecordingsAndOrPicturesList& list, QWidget* owner)
    : QMainWindow(owner, Qt::Window), list_(list)
{
    setObjectName(QStringLiteral("TRecordingsAndOrPicturesListForm"));
    setWindowTitle(to_qstring(window_texts.line(1)));
    resize(RPL_window_width, RPL_window_height);

    Memo = new QTextBrowser(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // With this on, the browser would try to load go:3 as a document of its own; anchorClicked is
    // emitted either way.
    Memo->setOpenLinks(false);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QTextEdit::NoWrap);
    setCentralWidget(Memo);
    connect(Memo, &QTextBrowser::anchorClicked, this, &TRecordingsAndOrPicturesListForm::open_link);

    edit_menu = menuBar()->addMenu(to_qstring(window_texts.line(2)));
    edit_menu->setObjectName(QStringLiteral("edit_menu"));
    copy_to_clipboard_menu_item = edit_menu->addAction(to_qstring(window_texts.line(3)));
    copy_to_clipboard_menu_item->setObjectName(QStringLiteral("copy_to_clipboard_menu_item"));
    copy_to_clipboard_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy_to_clipboard_menu_item, &QAction::triggered, this,
            &TRecordingsAndOrPicturesListForm::copy_to_clipboard_menu_itemClick);
    edit_menu->addSeparator();
    go_to_menu_item = edit_menu->addAction(to_qstring(window_texts.line(4)));
    go_to_menu_item->setObjectName(QStringLiteral("go_to_menu_item"));
    go_to_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    play_again_menu_item = edit_menu->addAction(to_qstring(window_texts.line(5)));
    play_again_menu_item->setObjectName(QStringLiteral("play_again_menu_item"));
    play_again_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // A right click on a line offers both for that line.
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo, &QWidget::customContextMenuRequested, this,
            [this](QPoint at)
            {
                // Both actions work on the text cursor's line, so the cursor has to move to the
                // clicked line before the menu opens.
                Memo->setTextCursor(Memo->cursorForPosition(at));
                QMenu menu(this);
                menu.addAction(go_to_menu_item);
                menu.addAction(play_again_menu_item);
                // exec() returns only when the menu has closed, so a local menu is enough. The two
                // actions belong to the Edit menu and outlast it.
                menu.exec(Memo->viewport()->mapToGlobal(at));
            });
    connect(go_to_menu_item, &QAction::triggered, this, [this] { list_.go_to(entry_at_cursor()); });
    connect(play_again_menu_item, &QAction::triggered, this,
            [this] { list_.play_again(entry_at_cursor()); });
}

void TRecordingsAndOrPicturesListForm::open_link(const QUrl& link)
{
    bool number_read = false;
    const int index = link.path().toInt(&number_read);
    // A link whose path is no number is ignored without a beep. The index's range is left to
    // go_to(), which checks it.
    if (!number_read)
        return;
    if (link.scheme() == go_scheme)
        list_.go_to(index);
}

int TRecordingsAndOrPicturesListForm::entry_at_cursor() const
{
    // An empty memo still has one paragraph, so without entries this gives min(0, -1) = -1, which
    // go_to() and play_again() answer with a beep.
    const int line = Memo->textCursor().blockNumber();
    return std::min(line, list_.count() - 1);
}

void TRecordingsAndOrPicturesListForm::refill()
{
    // One paragraph a line, so that the caret's paragraph is the entry's index.
    QString html;
    for (int i = 0; i < list_.count(); ++i)
        html += QStringLiteral("<p style=\"margin:0; white-space:pre\">") +
                entry_line_html(list_.entry(i), i) + QStringLiteral("</p>");
    Memo->setHtml(html);
}

void TRecordingsAndOrPicturesListForm::copy_to_clipboard_menu_itemClick()
{
    // copy() takes only what is selected, hence the selection of the whole text. Moving the cursor
    // to the end afterwards drops the selection and leaves the last line as the one the two line
    // actions work on.
    Memo->selectAll();
    Memo->copy();
    QTextCursor end = Memo->textCursor();
    end.movePosition(QTextCursor::End);
    Memo->setTextCursor(end);
}

void TRecordingsAndOrPicturesListForm::showEvent(QShowEvent* event)
{
    // add() passes over a hidden window, so the entries logged in the meantime come in here,
    // before the window is painted.
    refill();
    QMainWindow::showEvent(event);
}

void TRecordingsAndOrPicturesListForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        // The window is not set to be deleted on close, so this only hides it and show() can bring
        // the same one back.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// --- The log.

TRecordingsAndOrPicturesList::TRecordingsAndOrPicturesList(QWidget* owner,
                                                           const TNameSettings& names,
                                                           TSpeciesNameCallback name_of,
                                                           TLogEntryActions actions)
    : names_(names), name_of_(std::move(name_of)), actions_(std::move(actions)),
      window_(new TRecordingsAndOrPicturesListForm(*this, owner))
{
}

// The window holds a reference to this log and must not outlive it. If the owner has already
// deleted the window as its child, the QPointer is null and the delete does nothing.
TRecordingsAndOrPicturesList::~TRecordingsAndOrPicturesList()
{
    delete window_.data();
}

void TRecordingsAndOrPicturesList::add_picture(const Tbig_picture& picture)
{
    add(picture.species, picture.picture_number, 0);
}

void TRecordingsAndOrPicturesList::add_recording(Tspecies& species, int recording_number)
{
    add(&species, 0, recording_number);
}

void TRecordingsAndOrPicturesList::show()
{
    // Null once the owner has destroyed the window; entries can still be added then.
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TRecordingsAndOrPicturesList::add(Tspecies* species, int picture_number, int recording_number)
{
    // Dropping the oldest entry lowers the index of those that remain by one. A visible window is
    // therefore refilled below, or its links would lead one entry too far.
    if (count() == RPL_most_entries)
        entries_.erase(entries_.begin());
    // Has to come before entry_text(), which reads the counter. It runs on when old entries go:
    // the 201st entry is numbered 201 but stands at index 199.
    ++running_number_;
    entries_.push_back({species, picture_number, recording_number,
                        entry_text(species, picture_number, recording_number)});
    if (window_ && window_->isVisible())
        window_->refill();
}

// "12: Recording: <name> (2)", "13: Picture & Recording: <name> (3,2)".
std::string TRecordingsAndOrPicturesList::entry_text(const Tspecies* species, int picture_number,
                                                     int recording_number) const
{
    const std::string picture_word = entry_texts.line(1);
    const std::string recording_word = entry_texts.line(2);
    std::string label;
    std::string numbers;
    if (recording_number == 0)
    {
        label = picture_word;
        numbers = std::to_string(picture_number);
    }
    else if (picture_number != 0)
    {
        label = picture_word + " & " + recording_word;
        numbers = std::to_string(picture_number) + "," + std::to_string(recording_number);
    }
    else
    {
        label = recording_word;
        numbers = std::to_string(recording_number);
    }
    // Without a species or a callback the name stays empty and the line is logged all the same.
    const std::string name = species && name_of_ ? name_of_(*species, names_) : std::string();
    return std::to_string(running_number_) + ": " + label + ": " + name + " (" + numbers + ")";
}

std::string TRecordingsAndOrPicturesList::text() const
{
    std::string all;
    for (const Telem& entry : entries_)
        all += entry.text + "\n";
    return all;
}

bool TRecordingsAndOrPicturesList::go_to(int index) const
{
    // The order matters: entry() throws for an index outside the log, and calling an empty
    // std::function throws too, so both are ruled out before the action runs.
    const bool gone =
        index >= 0 && index < count() && actions_.go_to && actions_.go_to(entry(index));
    if (!gone)
        QApplication::beep();
    return gone;
}

bool TRecordingsAndOrPicturesList::play_again(int index) const
{
    const bool played =
        index >= 0 && index < count() && actions_.play_again && actions_.play_again(entry(index));
    if (!played)
        QApplication::beep();
    return played;
}

// Number 3 takes two steps from the first item. A chain that is too short ends in null; a number
// of 0 or less takes no step and is turned into null by the return.
Tcupaitem* SHOW_recording_item(const Tspecies& species, int recording_number)
{
    Tcupaitem* item = species.first_item;
    for (int n = 1; item && n < recording_number; ++n)
        item = item->next_of_species;
    return recording_number > 0 ? item : nullptr;
}

namespace
{

// The window's list goes to the entry's recording, or to its species for a picture; the window
// comes to the front with its list focused.
bool go_to_in_list(TChildForm& window, const Telem& entry)
{
    TShowForm* view = window.list_view();
    if (!view || !view->is_filled() || !entry.species)
        return false;
    // A picture's entry has recording number 0, so the item is null and the list goes to the
    // species instead.
    const Tcupaitem* item = SHOW_recording_item(*entry.species, entry.recording_number);
    if (!(item ? view->go_to_item(*item) : view->go_to_species(*entry.species)))
        return false;
    window.raise();
    window.activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

// The bar of the recording's line is made when the line is painted, so the list paints first.
bool play_in_list(TChildForm& window, const Telem& entry)
{
    // Going there first makes the recording's line the current one, from which the bar is taken
    // below.
    if (entry.recording_number == 0 || !go_to_in_list(window, entry))
        return false;
    TShowForm& view = *window.list_view();
    // repaint() paints before it returns; update() would only queue the painting, and the bar
    // might not exist yet when it is looked up.
    view.viewport()->repaint();
    const TShowStrings& list = view.engine();
    const int line = list.current_line();
    const TSoundBarRecord* record = line >= 0 ? list.line(line).sound_bar.get() : nullptr;
    if (!record || !record->bar)
        return false;
    record->bar->Play();
    return true;
}

} // namespace

// The window must already have its list view, which is used here without a check. Both actions
// keep a reference to the window, so the log must not be used after the window is gone. The log
// stores its own copy of the names settings.
std::unique_ptr<TChildFormLog> SHOW_make_log(TChildForm& window)
{
    TLogEntryActions actions;
    actions.go_to = [&window](const Telem& entry) { return go_to_in_list(window, entry); };
    actions.play_again = [&window](const Telem& entry) { return play_in_list(window, entry); };
    return std::make_unique<TRecordingsAndOrPicturesList>(
        &window, window.list_view()->engine().settings().names(),
        [](const Tspecies& species, const TNameSettings& names)
        { return trimmed_species_display_name(species, names); },
        std::move(actions));
}

// Null when the window has no log and also when its log is of another class.
TRecordingsAndOrPicturesList* SHOW_log_of(const TChildForm& window)
{
    return dynamic_cast<TRecordingsAndOrPicturesList*>(window.recordings_list());
}

} // namespace velmora
