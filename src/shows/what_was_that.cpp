#include "shows/what_was_that.h"

#include "core/text_section.h"
#include "data/display_names.h"
#include "list/show_form.h"
#include "platform/gui/qt_text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace velmora
{

namespace
{

constexpr TTextSection window_texts{QLSL_text_section};
constexpr TTextSection entry_texts{QLL_text_section};

} // namespace

// --- The window.

TRecordingsAndOrPicturesListForm::TRecordingsAndOrPicturesListForm(
    const TRecordingsAndOrPicturesList& list, QWidget* owner)
    : QMainWindow(owner, Qt::Window), list_(list)
{
    setObjectName(QStringLiteral("TRecordingsAndOrPicturesListForm"));
    setWindowTitle(to_qstring(window_texts.line(1)));
    resize(RPL_window_width, RPL_window_height);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(Memo);

    edit_menu = menuBar()->addMenu(to_qstring(window_texts.line(2)));
    edit_menu->setObjectName(QStringLiteral("edit_menu"));
    copy_to_clipboard_menu_item = edit_menu->addAction(to_qstring(window_texts.line(3)));
    copy_to_clipboard_menu_item->setObjectName(QStringLiteral("copy_to_clipboard_menu_item"));
    copy_to_clipboard_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy_to_clipboard_menu_item, &QAction::triggered, this,
            &TRecordingsAndOrPicturesListForm::copy_to_clipboard_menu_itemClick);
}

void TRecordingsAndOrPicturesListForm::refill()
{
    Memo->clear();
    for (int i = 0; i < list_.count(); ++i)
        Memo->appendPlainText(to_qstring(list_.entry(i).text));
}

void TRecordingsAndOrPicturesListForm::copy_to_clipboard_menu_itemClick()
{
    Memo->selectAll();
    Memo->copy();
    QTextCursor end = Memo->textCursor();
    end.movePosition(QTextCursor::End);
    Memo->setTextCursor(end);
}

void TRecordingsAndOrPicturesListForm::showEvent(QShowEvent* event)
{
    refill();
    QMainWindow::showEvent(event);
}

void TRecordingsAndOrPicturesListForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// --- The log.

TRecordingsAndOrPicturesList::TRecordingsAndOrPicturesList(QWidget* owner,
                                                           const TNameSettings& names,
                                                           TSpeciesNameCallback name_of)
    : names_(names), name_of_(std::move(name_of)),
      window_(new TRecordingsAndOrPicturesListForm(*this, owner))
{
}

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
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TRecordingsAndOrPicturesList::add(Tspecies* species, int picture_number, int recording_number)
{
    if (count() == RPL_most_entries)
        entries_.erase(entries_.begin());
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

std::unique_ptr<TChildFormLog> SHOW_make_log(TChildForm& window)
{
    return std::make_unique<TRecordingsAndOrPicturesList>(
        &window, window.list_view()->engine().settings().names(),
        [](const Tspecies& species, const TNameSettings& names)
        { return trimmed_species_display_name(species, names); });
}

TRecordingsAndOrPicturesList* SHOW_log_of(const TChildForm& window)
{
    return dynamic_cast<TRecordingsAndOrPicturesList*>(window.recordings_list());
}

} // namespace velmora
