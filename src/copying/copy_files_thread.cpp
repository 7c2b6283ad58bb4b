/*
 * Copies the listed media folders one after another on a worker thread and reports each file, then
 * the outcome, through callbacks that run on the receiver's thread while the worker blocks. The
 * main thread steers it with two flags: a pause holds the worker at its next check between files,
 * and an abort overrides the pause. The reports must be set before the thread starts, as the
 * worker reads them without a lock.
 */
#include "copying/copy_files_thread.h"

#include "core/files.h"

#include <QApplication>
#include <QEventLoop>
#include <utility>

namespace velmora
{

TCopyFilesToHardDiskThread::TCopyFilesToHardDiskThread(std::string source_root,
                                                       std::string target_root)
    : source_root_(std::move(source_root)), target_root_(std::move(target_root))
{
}

TCopyFilesToHardDiskThread::~TCopyFilesToHardDiskThread()
{
    abort();
    wait_for_end();
}

void TCopyFilesToHardDiskThread::abort()
{
    {
        // The flag changes under the lock so that a worker that has just tested it but not yet
        // gone to sleep cannot miss the notification.
        const std::lock_guard lock(pause_mutex_);
        abort_ = true;
    }
    pause_changed_.notify_all();
}

void TCopyFilesToHardDiskThread::pause()
{
    const std::lock_guard lock(pause_mutex_);
    paused_ = true;
}

void TCopyFilesToHardDiskThread::resume()
{
    {
        const std::lock_guard lock(pause_mutex_);
        paused_ = false;
    }
    pause_changed_.notify_all();
}

void TCopyFilesToHardDiskThread::wait_for_end()
{
    QEventLoop loop;
    // A bare wait() would deadlock while the worker is blocked in on_main_thread, because its call
    // needs this thread's event loop; hence the loop first and wait() after it.
    connect(this, &QThread::finished, &loop, &QEventLoop::quit);
    // A worker that ends now still has its finished signal queued for the loop.
    if (isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    wait();
}

void TCopyFilesToHardDiskThread::run()
{
    for (const TMediaFolder& folder : CPY_media_folders_to_copy(source_root_, target_root_))
    {
        wait_while_paused();
        if (error_ || abort_)
            break;
        error_ = !copy_folder(folder);
    }
    // An abort ends without a report, whatever error_ holds.
    if (abort_)
        return;
    const bool failed = error_;
    on_main_thread(
        [this, failed]
        {
            if (reports_.copying_ended)
                reports_.copying_ended(failed);
        });
}

bool TCopyFilesToHardDiskThread::copy_folder(const TMediaFolder& folder)
{
    // The folder may have gone since it was listed.
    if (!GLB_is_folder(folder.source))
        return true;
    if (!GLB_create_directory(folder.target))
        return false;
    return GLB_copy_tree(folder.source, folder.target, {.with_sub_folders = true, .mirror = false},
                         abort_, [this](const std::string& file) { file_handled(file); });
}

void TCopyFilesToHardDiskThread::file_handled(const std::string& target_file)
{
    wait_while_paused();
    if (abort_)
        return;
    on_main_thread(
        [this, &target_file]
        {
            // The person may have aborted while the step waited.
            if (!abort_ && reports_.file_handled)
                reports_.file_handled(target_file);
        });
}

void TCopyFilesToHardDiskThread::wait_while_paused()
{
    std::unique_lock lock(pause_mutex_);
    pause_changed_.wait(lock, [this] { return !paused_ || abort_; });
}

void TCopyFilesToHardDiskThread::on_main_thread(const std::function<void()>& call)
{
    // Without a receiver the call is dropped. From the receiver's own thread a blocking call would
    // never return.
    if (reports_.receiver)
        QMetaObject::invokeMethod(reports_.receiver, call, Qt::BlockingQueuedConnection);
}

} // namespace velmora
