#include "export/make_all_mp3_files_form.h"

#include "core/edition.h"
#include "core/textfile.h"
#include "export/frame_budget.h"
#include "export/mp3_files.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace velmora
{

namespace
{

constexpr int design_client_width = 477;
constexpr int design_client_height = 110;
constexpr int text_left = 25;
constexpr int first_line_top = 12;
constexpr int line_height = 15;
constexpr int button_gap = 30;
constexpr int bottom_margin = 10;

// Words moved to a new line when the next would pass the width; a word wider than the width
// stands alone on its line.
std::vector<QString> wrapped(const QString& text, const QFontMetrics& metrics, int width)
{
    std::vector<QString> lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
    {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' ')))
        {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The test for an empty line keeps a first word that is too wide from leaving an empty
            // line above it.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = longer;
        }
        // Each paragraph gives at least one line, even an empty one, so the result is never empty
        // and place_button can subtract 1 from its size.
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// The failure list, written line under line as the window writes its text; it scrolls inside
// the window. Each failure is wrapped once, when it comes, and only the lines in sight are
// painted, so a long run stays as quick at its end as at its start.
class TFailureLines final : public QWidget
{
  public:
    explicit TFailureLines(QWidget* parent) : QWidget(parent) {}

    const std::vector<QString>& lines() const { return lines_; }

    // The list's lines for this width: the new paragraphs are wrapped and added, all of them
    // again only when the width changed.
    void follow(const std::vector<std::string>& paragraphs, int width)
    {
        if (width != width_)
        {
            width_ = width;
            lines_.clear();
            wrapped_paragraphs_ = 0;
        }
        const QFontMetrics metrics(font());
        for (; wrapped_paragraphs_ < paragraphs.size(); ++wrapped_paragraphs_)
        {
            const std::vector<QString> more =
                wrapped(to_qstring(paragraphs[wrapped_paragraphs_]), metrics, width_);
            lines_.insert(lines_.end(), more.begin(), more.end());
        }
    }
    void clear()
    {
        lines_.clear();
        wrapped_paragraphs_ = 0;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QRect shown = event->rect();
        const int first = std::max(0, shown.top() / line_height);
        const int last =
            std::min(static_cast<int>(lines_.size()) - 1, shown.bottom() / line_height);
        for (int i = first; i <= last; ++i)
            painter.drawText(text_left, i * line_height + metrics.ascent(),
                             lines_[static_cast<std::size_t>(i)]);
    }

  private:
    std::vector<QString> lines_;
    std::size_t wrapped_paragraphs_ = 0;
    int width_ = -1;
};

namespace
{

// A frame of this height is assumed before the window manager has framed the window.
constexpr int assumed_frame_height = 30;

} // namespace

TMakeAllMP3FilesForm::TMakeAllMP3FilesForm(const Tdata& collection, TMP3FileMaker& maker,
                                           QWidget* parent)
    : QDialog(parent), data_(collection), maker_(maker)
{
    texts_.resize(MP3_all_text_count);
    GLB_textfile().get_lines(MP3_all_texts_section, texts_);
    setObjectName(QStringLiteral("MakeAllMP3FilesForm"));
    setWindowTitle(to_qstring(text(1)));
    // A fixed frame with no buttons of its own: the cancel button is the way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(design_client_width, design_client_height);

    cancel_button = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    connect(cancel_button, &QPushButton::clicked, this, &TMakeAllMP3FilesForm::reject);
    failure_area = new QScrollArea(this);
    failure_area->setObjectName(QStringLiteral("failure_area"));
    failure_area->setFrameShape(QFrame::NoFrame);
    failure_area->setBackgroundRole(QPalette::Window);
    failure_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    failure_area->setWidget(new TFailureLines(failure_area));
    failure_area->setWidgetResizable(false);
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &TMakeAllMP3FilesForm::timerTimer);
    place_button();
}

TMakeAllMP3FilesForm::~TMakeAllMP3FilesForm() = default;

// Numbers count from 1, so text(1) is texts_[0]; n must lie between 1 and MP3_all_text_count.
std::string TMakeAllMP3FilesForm::text(int n) const
{
    return texts_[static_cast<std::size_t>(n - 1)];
}

void TMakeAllMP3FilesForm::init_additional(int order, const TVisibleSpeciesAndRecordings& filter,
                                           const TRecordingDescriptionService& texts)
{
    descriptions_ = &texts;
    walk_ = std::make_unique<TMP3RecordingWalk>(data_, order, filter);
    total_ = walk_->count();
    walk_->start();
    made_ = 0;
    running_ = true;
    stopped_ = false;
    status_text_.clear();
    failure_list_.clear();
    failures_.clear();
    failure_lines_widget()->clear();
    failure_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each tick has a frame of work to do: the next comes as soon as the window's events
    // have been seen.
    timer->start(0);
}

void TMakeAllMP3FilesForm::timerTimer()
{
    // The cancel question is open: the run waits for its answer.
    if (asking_)
        return;
    timer->stop();
    // As many files as one frame has time for; then the window repaints and takes its events.
    TFrameBudget frame(clock_);
    do
    {
        make_current();
        walk_->step();
    } while (running_ && !stopped_ && !walk_->done() && !frame.used_up());
    show_progress();
    if (!running_)
        return; // closed while a failure was asked about
    if (stopped_ || walk_->done())
        finish();
    else
        timer->start();
}

void TMakeAllMP3FilesForm::make_current()
{
    std::string failure;
    const TMP3FileMaker::TResult result =
        maker_.MakeOne(*walk_->current(), false, failure, *descriptions_);
    if (result == TMP3FileMaker::TResult::made)
        ++made_;
    if (result != TMP3FileMaker::TResult::failed)
        return;
    if (failure_list_.empty())
    {
        failure_list_ = text(8);
        failures_.push_back(text(8));
    }
    failure_list_ += "\n" + failure;
    failures_.push_back(failure);
    if (!ask_after_failure_)
        return;
    // The person sees the failure in the list before the question about it.
    show_progress();
    repaint();
    ask_after_failure(failure);
}

void TMakeAllMP3FilesForm::show_progress()
{
    status_text_ = text(6) + " " + std::to_string(made_) + " (" + text(7) + " " +
                   std::to_string(total_) + ").";
    place_button();
    update();
}

void TMakeAllMP3FilesForm::ask_after_failure(const std::string& failure)
{
    // The question names the recording and why it failed, and lets the user go on without
    // answering it for every further failure of the run.
    const std::string question = GLB_edition().english ? "Do you want to stop making MP3 files?"
                                                       : "Quiere parar hacer archivos MP3?";
    std::string shown = failure;
    if (!maker_.failure_reason().empty())
        shown += "\n" + maker_.failure_reason();
    const TCheckedAnswer answer =
        GLB_message_with_check(shown + "\n\n" + question, mb::yes_no | mb::icon_question, text(9));
    if (answer.button == mb::id_yes)
        stopped_ = true;
    else if (answer.checked)
        ask_after_failure_ = false;
}

void TMakeAllMP3FilesForm::finish()
{
    // From here on Cancel closes the dialog without a question.
    running_ = false;
    status_text_ = text(2) + " " + std::to_string(made_) + " " + text(3) + " (" + text(7) + " " +
                   std::to_string(total_) + ").";
    place_button();
    repaint();
}

void TMakeAllMP3FilesForm::reject()
{
    if (running_)
    {
        // The timer keeps ticking during the question, but timerTimer returns at once while this
        // is set. After a No the next tick carries on.
        asking_ = true;
        const bool stop = GLB_message(text(4), mb::yes_no | mb::icon_question) == mb::id_yes;
        asking_ = false;
        if (!stop)
            return;
        running_ = false;
        timer->stop();
    }
    QDialog::reject();
}

QString TMakeAllMP3FilesForm::head_text() const
{
    std::string folder = maker_.output_folder();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return to_qstring(status_text_ + "\n" + text(5) + " \"" + path_as_text(folder) + "\".");
}

int TMakeAllMP3FilesForm::wrap_width() const
{
    return width() - 40;
}

std::vector<QString> TMakeAllMP3FilesForm::head_lines() const
{
    return wrapped(head_text(), QFontMetrics(font()), wrap_width());
}

std::vector<QString> TMakeAllMP3FilesForm::failure_lines() const
{
    return failure_lines_widget()->lines();
}

TFailureLines* TMakeAllMP3FilesForm::failure_lines_widget() const
{
    return static_cast<TFailureLines*>(failure_area->widget());
}

void TMakeAllMP3FilesForm::follow_failures(bool beside_bar) const
{
    // Beside a scroll bar the lines are wrapped that much narrower.
    const int bar = beside_bar ? failure_area->verticalScrollBar()->sizeHint().width() : 0;
    failure_lines_widget()->follow(failures_, wrap_width() - bar);
}

std::vector<QString> TMakeAllMP3FilesForm::shown_lines() const
{
    std::vector<QString> lines = head_lines();
    const std::vector<QString> failures = failure_lines();
    lines.insert(lines.end(), failures.begin(), failures.end());
    return lines;
}

int TMakeAllMP3FilesForm::height_limit() const
{
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown_on)
        return QWIDGETSIZE_MAX;
    const int frame = isVisible() && frameGeometry().height() > height()
                          ? frameGeometry().height() - height()
                          : assumed_frame_height;
    return shown_on->availableGeometry().height() - frame;
}

void TMakeAllMP3FilesForm::place_button()
{
    // The failure list begins on the line after the folder's; its last line is followed by the
    // room above the button.
    const int list_top = first_line_top + line_height * static_cast<int>(head_lines().size());
    const int room_below = cancel_button->height() + bottom_margin;
    const int area_room = std::max(height_limit() - list_top - room_below, 2 * line_height);
    const auto list_height = [this]
    {
        return line_height * static_cast<int>(failure_lines_widget()->lines().size()) + button_gap -
               line_height;
    };
    // Wrapped at the full width until they no longer fit, then beside a scroll bar: the list
    // only grows, so once it scrolls it goes on scrolling.
    bool scrolls = failure_area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    follow_failures(scrolls);
    if (!scrolls && list_height() > area_room)
    {
        scrolls = true;
        follow_failures(true);
    }
    failure_area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    const int content = list_height();
    const int area_height = std::min(content, area_room);
    failure_area->setGeometry(0, list_top, width(), area_height);
    TFailureLines* lines = failure_lines_widget();
    lines->resize(failure_area->viewport()->width(), content);
    lines->update();
    if (scrolls)
        failure_area->verticalScrollBar()->setValue(failure_area->verticalScrollBar()->maximum());
    const int button_top = list_top + area_height;
    cancel_button->move((width() - cancel_button->width()) / 2, button_top);
    const int needed = button_top + room_below;
    // The window grows with its text, never past the work area, and never shrinks.
    if (needed > height())
    {
        setFixedSize(width(), needed);
        keep_on_screen();
    }
}

void TMakeAllMP3FilesForm::keep_on_screen()
{
    const QScreen* shown_on = screen();
    if (!shown_on || !isVisible())
        return;
    const QRect work_area = shown_on->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.bottom() > work_area.bottom())
        move(x(), std::max(work_area.top(), frame.top() - (frame.bottom() - work_area.bottom())));
}

void TMakeAllMP3FilesForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int y = first_line_top;
    for (const QString& line : head_lines())
    {
        painter.drawText(text_left, y + metrics.ascent(), line);
        y += line_height;
    }
}

void MP3_make_all_files(TChildForm& owner, const Tdata& data, TMP3FileMaker& maker)
{
    TShowForm* view = owner.list_view();
    if (!view)
        return;
    TShowStrings& list = view->engine();
    TMakeAllMP3FilesForm form(data, maker, &owner);
    // The list serves as the description service, whose address the form keeps; exec returns only
    // when the dialog closes, while the list is still in use here.
    form.init_additional(list.settings().systematic_order, *list.settings().visible, list);
    form.exec();
}

} // namespace velmora
