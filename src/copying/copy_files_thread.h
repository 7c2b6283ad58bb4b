#pragma once
// The worker that copies the collection's media folders from the disc (or the disc into a copy on
// the hard disk). It copies file by file through the common copy routine, so a file is either
// whole under its name or not there, and hands each step to the window on the main thread.

#include "copying/media_folders.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace velmora
{

// What the copying tells its window. The calls run on the thread of receiver (the main thread)
// while the worker waits for them.
struct TCopyReports
{
    QObject* receiver = nullptr;
    // A file of the target, just copied or already there.
    std::function<void(const std::string& target_file)> file_handled;
    // Every folder was copied (failed false) or a failure stopped the copy; not after an abort.
    std::function<void(bool failed)> copying_ended;
};

class TCopyFilesToHardDiskThread final : public QThread
{
    Q_OBJECT
  public:
    // Both roots end in a separator. The thread starts with start().
    TCopyFilesToHardDiskThread(std::string source_root, std::string target_root);
    // Aborts and waits for the end of the file being copied.
    ~TCopyFilesToHardDiskThread() override;
    TCopyFilesToHardDiskThread(const TCopyFilesToHardDiskThread&) = delete;
    TCopyFilesToHardDiskThread& operator=(const TCopyFilesToHardDiskThread&) = delete;

    void set_reports(TCopyReports reports) { reports_ = std::move(reports); }

    const std::string& source_root() const { return source_root_; }
    const std::string& target_root() const { return target_root_; }

    // From the main thread. The worker looks at these between files: an abort copies nothing
    // more; a pause holds the worker until resume (or an abort).
    void abort();
    bool aborted() const { return abort_; }
    void pause();
    void resume();

    // Waits for the worker to end while the main thread goes on handing out the worker's steps
    // and messages (the person's input waits).
    void wait_for_end();

  protected:
    void run() override;

  private:
    bool copy_folder(const TMediaFolder& folder);
    void file_handled(const std::string& target_file);
    void wait_while_paused();
    // Runs the call on the main thread and waits for it.
    void on_main_thread(const std::function<void()>& call);

    const std::string source_root_;
    const std::string target_root_;
    TCopyReports reports_;
    std::atomic<bool> abort_{false};
    bool error_ = false; // the worker's own

    std::mutex pause_mutex_;
    std::condition_variable pause_changed_;
    bool paused_ = false;
};

} // namespace velmora
