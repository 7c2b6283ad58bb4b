#pragma once
// The window of "Make mp3s": it makes the MP3 file of every recording a list shows, as many files
// per timer tick as one frame of the screen has time for, so that it repaints and its cancel
// button works between them, and tells how far it got, where the files go and which recordings
// could not be made.

#include "export/frame_budget.h"
#include "export/mp3_recording_walk.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QScrollArea;
class QTimer;

namespace velmora
{

class Tdata;
class TChildForm;
class TFailureLines;
class TMP3FileMaker;
class TRecordingDescriptionService;
class TVisibleSpeciesAndRecordings;

inline constexpr const char* MP3_all_texts_section = "MAKE ALL MP3s";
inline constexpr int MP3_all_text_count = 10;

class TMakeAllMP3FilesForm final : public QDialog
{
    Q_OBJECT
  public:
    TMakeAllMP3FilesForm(const Tdata& collection, TMP3FileMaker& maker, QWidget* parent = nullptr);
    ~TMakeAllMP3FilesForm() override;

    // Counts the recordings of the list and starts making their files.
    void init_additional(int order, const TVisibleSpeciesAndRecordings& filter,
                         const TRecordingDescriptionService& texts);

    bool running() const { return running_; }
    int made() const { return made_; }
    int total() const { return total_; }
    const std::string& status_text() const { return status_text_; }
    const std::string& failure_list() const { return failure_list_; }
    // What the window writes, line by line as wrapped to its width: the progress and the folder
    // at the top, then the failure list, which scrolls once the window has reached the height of
    // the screen's work area.
    std::vector<QString> shown_lines() const;
    std::vector<QString> head_lines() const;
    std::vector<QString> failure_lines() const;
    // Whether a failure still asks the user to stop (until the user ticks "go on without
    // asking again").
    bool asks_after_failure() const { return ask_after_failure_; }
    // The clock that measures a tick's frame (the system's unless another is given).
    void set_clock(TFrameBudget::TClock clock) { clock_ = std::move(clock); }

    QPushButton* cancel_button = nullptr;
    QScrollArea* failure_area = nullptr;
    QTimer* timer = nullptr;

  public slots:
    // Closing while files are made asks first.
    void reject() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void timerTimer();
    void make_current();
    void show_progress();
    void finish();
    void place_button();
    TFailureLines* failure_lines_widget() const;
    void follow_failures(bool beside_bar) const;
    void ask_after_failure(const std::string& failure);
    // The tallest the window may be: its frame within the screen's work area.
    int height_limit() const;
    void keep_on_screen();
    int wrap_width() const;
    QString head_text() const;
    std::string text(int n) const;

    const Tdata& data_;
    TMP3FileMaker& maker_;
    std::vector<std::string> texts_;
    std::unique_ptr<TMP3RecordingWalk> walk_;
    const TRecordingDescriptionService* descriptions_ = nullptr;
    bool running_ = false;
    bool asking_ = false;
    bool stopped_ = false;
    bool ask_after_failure_ = true;
    int made_ = 0;
    int total_ = 0;
    std::string status_text_;
    std::string failure_list_;
    // The failure list's paragraphs: its heading, then one failure each.
    std::vector<std::string> failures_;
    TFrameBudget::TClock clock_;
};

// "Make mp3s" of a window: its list's recordings in its order, the window shown modally.
void MP3_make_all_files(TChildForm& owner, const Tdata& data, TMP3FileMaker& maker);

} // namespace velmora
