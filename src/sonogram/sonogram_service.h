#pragma once
// The sonogram service of the list strip and the sonogram window: sonograms are computed on a
// pool of worker threads, never on the caller's thread, and kept in the caches (see
// sonogram_cache.h).
//
// Use, from the interface thread:
//   TSonogramService service;                      // one for the program
//   service.set_wake([this] { post a queued call of service.deliver_finished() });
//   ticket = service.request(source, params, [](std::shared_ptr<const TSonogram> s) { ... });
//   service.cancel(ticket);                        // the row scrolled away, the window closed
// A finished job's callback runs only inside deliver_finished(), on the thread that calls it, so
// the callbacks run on the interface thread and a job cancelled before that call never calls
// back. The wake function is called on a worker thread when a result is waiting (a Qt window
// posts QMetaObject::invokeMethod(this, ..., Qt::QueuedConnection) from it); a caller may also
// poll deliver_finished() from a timer.

#include "sonogram/sonogram.h"
#include "sonogram/sonogram_cache.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora
{

struct TSonogramServiceOptions
{
    int threads = 0; // 0: half the processor's threads, at least one
    std::size_t memory_cache_bytes = std::size_t{64} << 20;
    // The disk cache's folder; empty: none.
    std::string disk_cache_folder = TSonogramDiskCache::default_folder();
    // Called on the worker after every piece of samples of a computation (tests hold a job
    // there to cancel it while it runs).
    std::function<void(std::uint64_t ticket)> after_piece;
};

class TSonogramService
{
  public:
    using TTicket = std::uint64_t;
    // The sonogram; nullptr when the source cannot be read at all (a missing or undecodable file,
    // no disc or no such track) or the parameters are invalid.
    using TDone = std::function<void(std::shared_ptr<const TSonogram>)>;

    explicit TSonogramService(TSonogramServiceOptions options = {});
    // Stops the running jobs between two pieces and waits for the workers; no callback is made.
    ~TSonogramService();
    TSonogramService(const TSonogramService&) = delete;
    TSonogramService& operator=(const TSonogramService&) = delete;

    // Queues the job and returns at once; tickets are never 0.
    TTicket request(const TSonogramSource& source, const TSonogramParams& params, TDone done);
    // The job stops between two pieces of samples and never calls back. Unknown or delivered
    // tickets are ignored.
    void cancel(TTicket ticket);
    // Calls the callbacks of the jobs finished since the last call; returns how many.
    int deliver_finished();
    // Called on a worker thread whenever a finished job waits for deliver_finished().
    void set_wake(std::function<void()> wake);
    // The share of a job's samples computed so far (0..1); 1 for finished or unknown tickets.
    double progress(TTicket ticket) const;

    // Computations from the samples (decodes), those that ran to the end and those stopped by
    // cancel; requests served from a cache count in none.
    int computed_count() const { return computed_; }
    int stopped_count() const { return stopped_; }
    bool disk_cache_enabled() const { return disk_cache_.enabled(); }
    const TSonogramDiskCache& disk_cache() const { return disk_cache_; }

  private:
    struct TJob;
    void work();
    std::shared_ptr<const TSonogram> result_of(TJob& job);
    void finish(const std::shared_ptr<TJob>& job);

    TSonogramServiceOptions options_;
    TSonogramMemoryCache memory_cache_;
    TSonogramDiskCache disk_cache_;

    mutable std::mutex mutex_;
    std::condition_variable work_waiting_;
    std::deque<std::shared_ptr<TJob>> queued_;
    std::vector<std::shared_ptr<TJob>> running_;
    std::vector<std::shared_ptr<TJob>> finished_;
    std::function<void()> wake_;
    TTicket last_ticket_ = 0;
    bool ending_ = false;

    std::atomic<int> computed_{0};
    std::atomic<int> stopped_{0};
    std::vector<std::thread> workers_; // last: they use everything above
};

} // namespace velmora
