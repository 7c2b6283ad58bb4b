#include "export/make_all_mp3_files_form.h"

#include "core/edition.h"
#include "core/textfile.h"
#include "export/mp3_files.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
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
constexpr int tick_ms = 10;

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
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = longer;
        }
        lines.push_back(line);
    }
    return lines;
}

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
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &TMakeAllMP3FilesForm::timerTimer);
    place_button();
}

TMakeAllMP3FilesForm::~TMakeAllMP3FilesForm() = default;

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
    timer->start(tick_ms);
}

void TMakeAllMP3FilesForm::timerTimer()
{
    // The cancel question is open: the run waits for its answer.
    if (asking_)
        return;
    timer->stop();
    if (!walk_->done())
    {
        make_current();
        walk_->step();
    }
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
    status_text_ = text(6) + " " + std::to_string(made_) + " (" + text(7) + " " +
                   std::to_string(total_) + ").";
    if (result == TMP3FileMaker::TResult::failed)
    {
        if (failure_list_.empty())
            failure_list_ = text(8);
        failure_list_ += "\n" + failure;
        place_button();
        repaint();
        const std::string question = GLB_edition().english ? "Do you want to stop making MP3 files?"
                                                           : "Quiere parar hacer archivos MP3?";
        if (GLB_message(question, mb::yes_no | mb::icon_question) == mb::id_yes)
            stopped_ = true;
    }
    place_button();
    repaint();
}

void TMakeAllMP3FilesForm::finish()
{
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

QString TMakeAllMP3FilesForm::shown_text() const
{
    std::string folder = maker_.output_folder();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string shown = status_text_ + "\n" + text(5) + " \"" + path_as_text(folder) + "\".";
    if (!failure_list_.empty())
        shown += "\n" + failure_list_;
    return to_qstring(shown);
}

std::vector<QString> TMakeAllMP3FilesForm::shown_lines() const
{
    return wrapped(shown_text(), QFontMetrics(font()), width() - 40);
}

void TMakeAllMP3FilesForm::place_button()
{
    const int lines = static_cast<int>(shown_lines().size());
    const int button_top = first_line_top + line_height * (lines - 1) + button_gap;
    cancel_button->move((width() - cancel_button->width()) / 2, button_top);
    const int needed = button_top + cancel_button->height() + bottom_margin;
    // The window grows with its text and never shrinks.
    if (needed > height())
        setFixedSize(width(), needed);
}

void TMakeAllMP3FilesForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int y = first_line_top;
    for (const QString& line : shown_lines())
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
    form.init_additional(list.settings().systematic_order, *list.settings().visible, list);
    form.exec();
}

} // namespace velmora
