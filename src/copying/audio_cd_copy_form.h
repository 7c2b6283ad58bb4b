#pragma once
// "Copy to hard disk..." of an audio CD: the disc in the drive checked by its signature, the
// folder asked for, the tracks copied on a worker thread under a progress window with Cancel,
// and a message naming the track that could not be read or the file that could not be written.

#include "copying/audio_cd_copy.h"
#include "copying/progress_window.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class QLabel;
class QTimer;

namespace velmora
{

class TDiscCheck;
struct TaudioCD;

inline constexpr const char* COPY_audio_cd_section = "COPY AUDIO CD TO HARD DISK";

class TAudioCdCopyForm : public TProgressWindow
{
    Q_OBJECT
  public:
    TAudioCdCopyForm(std::string drive, std::string folder, QWidget* parent = nullptr);
    ~TAudioCdCopyForm() override;
    // Copies while the window shows; the outcome once it is closed.
    const TAudioCdCopyResult& copy();

    QLabel* track_label = nullptr;

  public slots:
    void reject() override; // Cancel: the copy stops, its track is not kept

  private:
    void show_progress();
    void finish();

    std::string drive_;
    std::string folder_;
    TAudioCdCopyResult result_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<int> track_{0};
    QTimer* timer_ = nullptr;
    std::thread worker_;
};

// What the person is told when a copy did not end well; empty when it was stopped.
std::string COPY_audio_cd_failure_text(const TAudioCdCopyResult& result, const TaudioCD& cd,
                                       const std::string& no_disc_message);

// Copies the CD in the drive to a folder the user chooses; true when it was copied, and then
// the CD's hard-disk folder is the copy's.
bool COPY_audio_cd_to_hard_disk(TaudioCD& cd, const std::string& drive, TDiscCheck& disc_check,
                                const std::string& no_disc_message, QWidget* parent);

} // namespace velmora
