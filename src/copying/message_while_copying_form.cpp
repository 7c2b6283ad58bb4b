/*
 * Shows the progress of a copy that a worker thread carries out. The constructor hooks the
 * worker's reports to this window, the first show event starts the worker, a reported file updates
 * the file line and the bar, and the end report closes the window. An earlier close goes through
 * reject() to may_close(), which holds the worker while the user decides. The destructor ends the
 * worker before the window is gone.
 */
#include "copying/message_while_copying_form.h"

#include "copying/copy_files_thread.h"
#include "copying/copy_to_hard_disk_texts.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace velmora
{

namespace
{
constexpr int client_width = 450;
constexpr int label_left = 20;
constexpr int upper_label_top = 20;
// Added to the upper label's height, not to its bottom edge: 20 of the 28 pixels cover the top
// margin, which leaves a gap of 8.
constexpr int lower_label_below_upper = 28;
} // namespace

TMessageWhileCopyingForm::TMessageWhileCopyingForm(TCopyFilesToHardDiskThread& thread,
                                                   int file_count, QWidget* parent)
    : TProgressWindow(GLB_message_caption(), client_width, CPY_hard_disk_line(13), parent),
      thread_(thread)
{
    setObjectName(QStringLiteral("MessageWhileCopyingForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    upper_label = new QLabel(to_qstring(CPY_hard_disk_line(11)), this);
    upper_label->setObjectName(QStringLiteral("upper_label"));
    upper_label->setWordWrap(true);
    lower_label = new QLabel(this);
    lower_label->setObjectName(QStringLiteral("lower_label"));
    progress_bar->setRange(0, file_count);
    progress_bar->setValue(0);
    // Comes after the upper label's text is set, since heightForWidth depends on it.
    lay_out();
    thread_.set_reports({this, [this](const std::string& file) { show_file(file); },
                         [this](bool with_failure) { copying_ended(with_failure); }});
}

TMessageWhileCopyingForm::~TMessageWhileCopyingForm()
{
    // The reports capture this, so the worker must have ended before the window goes.
    thread_.abort();
    thread_.wait_for_end();
    thread_.set_reports({});
}

void TMessageWhileCopyingForm::lay_out()
{
    const int label_width = client_width - 3 * label_left;
    upper_label->setGeometry(label_left, upper_label_top, label_width,
                             upper_label->heightForWidth(label_width));
    // The file line is one line high, whatever it shows.
    lower_label->setGeometry(label_left, upper_label->height() + lower_label_below_upper,
                             client_width - 2 * label_left, QFontMetrics(font()).height());
    place_bar_and_button(label_left, lower_label->geometry().bottom() + 1,
                         upper_label->height() + lower_label->height());
}

void TMessageWhileCopyingForm::showEvent(QShowEvent* event)
{
    TProgressWindow::showEvent(event);
    // A window hidden and shown again gets another show event, but the worker must start only
    // once.
    if (!started_)
    {
        started_ = true;
        thread_.start();
    }
}

void TMessageWhileCopyingForm::show_file(const std::string& target_file)
{
    // At the form's width of 450 and a left of 20, the line has 410 pixels; the predicate measures
    // a text against that.
    const int room = width() - 2 * lower_label->x();
    const QFontMetrics metrics(lower_label->font());
    lower_label->setText(
        to_qstring(CPY_file_line(CPY_hard_disk_line(12), target_file,
                                 [&](const std::string& text)
                                 { return metrics.horizontalAdvance(to_qstring(text)) <= room; })));
    progress_bar->setValue(progress_bar->value() + 1);
}

void TMessageWhileCopyingForm::copying_ended(bool with_failure)
{
    failed_ = with_failure;
    succeeded_ = !with_failure;
    done_ = true;
    accept();
}

void TMessageWhileCopyingForm::reject()
{
    if (may_close())
        TProgressWindow::reject();
}

bool TMessageWhileCopyingForm::may_close()
{
    if (done_)
        return true;
    thread_.pause();
    const bool abort =
        GLB_message(CPY_abort_question, mb::yes_no | mb::icon_question) == mb::id_yes;
    // The copy may have ended while the question was shown: then there is nothing to abort.
    if (abort && !done_)
        thread_.abort();
    // Comes after the abort request, and on No as well: a worker left paused would not end, and
    // the destructor waits for its end.
    thread_.resume();
    return abort || done_;
}

} // namespace velmora
