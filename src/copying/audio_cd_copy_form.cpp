/*
 * Runs the copy of an audio CD from the first check of the disc to the last message. The tracks
 * are copied on a worker thread that touches no widget: it leaves its progress in atomics, and a
 * timer on the window's thread reads them ten times a second. Cancel travels the other way through
 * stop_, which the worker reads at each progress call. The result itself is not atomic, so it is
 * read only after the worker has been joined.
 */
#include "copying/audio_cd_copy_form.h"

#include "core/text_section.h"
#include "core/textfile.h"
#include "data/records.h"
#include "platform/folder_dialog.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "sound/players.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cstring>
#include <filesystem>

namespace velmora
{

namespace
{
constexpr TTextSection texts{COPY_audio_cd_section};
constexpr int client_width = 360;
constexpr int margin = 12;
constexpr int label_height = 20;
constexpr int progress_interval_ms = 100;

std::string track_text(int track)
{
    return texts.line(3) + " " + std::to_string(track);
}

} // namespace

TAudioCdCopyForm::TAudioCdCopyForm(std::string drive, std::string folder, QWidget* parent)
    : TProgressWindow(texts.line(2), client_width, GLB_textfile().get_line("QL_GLOBS", 6), parent),
      drive_(std::move(drive)), folder_(std::move(folder))
{
    setObjectName(QStringLiteral("audio_cd_copy_form"));
    track_label = new QLabel(this);
    track_label->setObjectName(QStringLiteral("track_label"));
    track_label->setGeometry(margin, margin, client_width - 2 * margin, label_height);
    // The bar counts thousandths of the whole copy, which keeps large sector totals out of its int
    // range.
    progress_bar->setRange(0, 1000);
    place_bar_and_button(margin, margin + label_height + margin / 2, label_height + margin);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TAudioCdCopyForm::show_progress);
}

TAudioCdCopyForm::~TAudioCdCopyForm()
{
    // Destroying a thread that is still joinable would end the program. Setting stop_ first keeps
    // the wait short; after a completed copy() there is nothing left to join.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

const TAudioCdCopyResult& TAudioCdCopyForm::copy()
{
    worker_ = std::thread(
        [this]
        {
            result_ = COPY_audio_cd_tracks(drive_, folder_,
                                           [this](std::int64_t done, std::int64_t total, int track)
                                           {
                                               done_ = done;
                                               total_ = total;
                                               track_ = track;
                                               return !stop_.load();
                                           });
            // Set last, once result_ is complete, since it lets the timer close the window.
            finished_ = true;
        });
    timer_->start(progress_interval_ms);
    // Returns when show_progress() accepts or the user cancels. In the second case the worker may
    // still be busy, so finish() waits for it before result_ is read. The outcome is the worker's
    // own: a copy that was complete just before Cancel still counts as copied.
    exec();
    finish();
    return result_;
}

void TAudioCdCopyForm::reject()
{
    stop_ = true;
    QDialog::reject();
}

void TAudioCdCopyForm::show_progress()
{
    // Track and total are 0 until the worker's first report, so the label is left alone and
    // nothing is divided by zero.
    if (const int track = track_.load(); track > 0)
        track_label->setText(to_qstring(track_text(track)));
    // Multiplied in 64 bits before dividing: 75000 of 300000 sectors gives 250.
    if (const std::int64_t total = total_.load(); total > 0)
        progress_bar->setValue(static_cast<int>(done_.load() * 1000 / total));
    if (finished_.load())
        accept();
}

void TAudioCdCopyForm::finish()
{
    timer_->stop();
    if (worker_.joinable())
        worker_.join();
}

std::string COPY_audio_cd_failure_text(const TAudioCdCopyResult& result, const TaudioCD& cd,
                                       const std::string& no_disc_message)
{
    using TOutcome = TAudioCdCopyResult::TOutcome;
    switch (result.outcome)
    {
    case TOutcome::no_disc:
        return no_disc_message;
    case TOutcome::unreadable:
        return track_text(result.track) + " " + texts.line(4) + " \"" + cd.title + "\" " +
               texts.line(5);
    case TOutcome::write_failed:
        return "\"" + result.path + "\" " + texts.line(6) + " " + std::strerror(result.error);
    // Copied and stopped both give an empty text, which the caller takes as nothing to tell.
    default:
        return {};
    }
}

bool COPY_audio_cd_to_hard_disk(TaudioCD& cd, const std::string& drive, TDiscCheck& disc_check,
                                const std::string& no_disc_message, QWidget* parent)
{
    const std::string signature = COPY_disc_signature(drive);
    if (signature.empty())
    {
        // An empty signature means there is no disc to compare, so this comes before the check
        // against the CD's recorded signature.
        GLB_message(no_disc_message, mb::icon_exclamation);
        return false;
    }
    if (!disc_check.confirm_disc(cd.title, cd.disc_signature, signature))
        return false;
    const std::optional<std::string> chosen = GLB_folder_dialog().choose_folder(
        texts.line(7) + " \"" + cd.title + "\"", COPY_audio_cd_folder_start(cd));
    if (!chosen)
        return false;
    const std::string folder = COPY_audio_cd_folder(*chosen, cd);
    std::error_code error;
    // The copy needs an existing folder. One that is already there is no error, so a CD can be
    // copied again into the same place.
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        GLB_message("\"" + folder + "\" " + texts.line(6) + " " + error.message(), mb::icon_stop);
        return false;
    }
    TAudioCdCopyForm form(drive, folder, parent);
    // Refers to the form's own member, so the form has to outlive its use.
    const TAudioCdCopyResult& result = form.copy();
    if (result.outcome != TAudioCdCopyResult::TOutcome::copied)
    {
        if (const std::string text = COPY_audio_cd_failure_text(result, cd, no_disc_message);
            !text.empty())
            GLB_message(text, mb::icon_stop);
        return false;
    }
    // Changed only after every audio track was copied; each earlier return leaves the CD's record
    // as it was.
    cd.hard_disk_directory = folder;
    return true;
}

} // namespace velmora
