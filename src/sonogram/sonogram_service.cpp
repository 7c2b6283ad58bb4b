/*
 * Computes sonograms on a fixed set of worker threads and hands the results back on the thread
 * that asks for them. A job goes from queued_ to running_ to finished_, found by its ticket and
 * moved under one mutex, until deliver_finished() takes it out. Looking in the caches, computing,
 * the callbacks and the wake function all run without that mutex, so callbacks can call the
 * service again. A cancelled job is dropped at once while it waits; a running one only gets a
 * flag, which its computation reads after each piece.
 */
#include "sonogram/sonogram_service.h"

#include <algorithm>

namespace velmora
{

struct TSonogramService::TJob
{
    TTicket ticket = 0;
    TSonogramSource source;
    TSonogramParams params;
    TDone done;
    // Atomic because cancel() and the destructor set it while the worker reads it in the
    // computation without the mutex.
    std::atomic<bool> cancelled{false};
    std::atomic<double> progress{0.0};
    // Written by the worker before finish() locks the mutex to publish the job, so the delivering
    // thread sees it complete.
    std::shared_ptr<const TSonogram> result;
};

namespace
{
int thread_count(int asked)
{
    if (asked > 0)
        return asked;
    // hardware_concurrency() may return 0 when the number is unknown; 0 and 1 both give one
    // worker, 8 gives four.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
}

template <class T> void remove_ticket(std::vector<T>& jobs, std::uint64_t ticket)
{
    std::erase_if(jobs, [ticket](const T& job) { return job->ticket == ticket; });
}
} // namespace

TSonogramService::TSonogramService(TSonogramServiceOptions options)
    : options_(std::move(options)), memory_cache_(options_.memory_cache_bytes),
      disk_cache_(options_.disk_cache_folder)
{
    const int threads = thread_count(options_.threads);
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

TSonogramService::~TSonogramService()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex: otherwise a worker that has just found nothing to do could miss the
        // notification, sleep on, and the join would never return.
        ending_ = true;
        queued_.clear();
        for (const auto& job : running_)
            job->cancelled = true;
    }
    work_waiting_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

TSonogramService::TTicket TSonogramService::request(const TSonogramSource& source,
                                                    const TSonogramParams& params, TDone done)
{
    auto job = std::make_shared<TJob>();
    job->source = source;
    job->params = params;
    job->done = std::move(done);
    {
        const std::lock_guard lock(mutex_);
        job->ticket = ++last_ticket_;
        queued_.push_back(job);
    }
    work_waiting_.notify_one();
    return job->ticket;
}

void TSonogramService::cancel(TTicket ticket)
{
    const std::lock_guard lock(mutex_);
    std::erase_if(queued_, [ticket](const auto& job) { return job->ticket == ticket; });
    for (const auto& job : running_)
        if (job->ticket == ticket)
            job->cancelled = true;
    remove_ticket(finished_, ticket);
}

int TSonogramService::deliver_finished()
{
    std::vector<std::shared_ptr<TJob>> finished;
    {
        const std::lock_guard lock(mutex_);
        // Taken out in one step so that the callbacks run unlocked; request() or cancel() called
        // from a callback would otherwise lock the mutex twice.
        finished.swap(finished_);
    }
    for (const auto& job : finished)
        if (job->done)
            job->done(job->result);
    return static_cast<int>(finished.size());
}

void TSonogramService::set_wake(std::function<void()> wake)
{
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

double TSonogramService::progress(TTicket ticket) const
{
    const std::lock_guard lock(mutex_);
    for (const auto& job : running_)
        if (job->ticket == ticket)
            return job->progress;
    for (const auto& job : queued_)
        if (job->ticket == ticket)
            return 0.0;
    return 1.0;
}

void TSonogramService::work()
{
    for (;;)
    {
        std::shared_ptr<TJob> job;
        {
            std::unique_lock lock(mutex_);
            work_waiting_.wait(lock, [this] { return ending_ || !queued_.empty(); });
            if (ending_)
                return;
            job = queued_.front();
            queued_.pop_front();
            running_.push_back(job);
        }
        job->result = result_of(*job);
        finish(job);
    }
}

std::shared_ptr<const TSonogram> TSonogramService::result_of(TJob& job)
{
    const std::string key = sonogram_cache_key(job.source, job.params);
    if (key.empty() || !job.params.valid())
        return nullptr;
    if (auto cached = memory_cache_.find(key))
        return cached;
    if (auto stored = disk_cache_.load(key))
    {
        auto sonogram = std::make_shared<const TSonogram>(std::move(*stored));
        memory_cache_.add(key, sonogram);
        return sonogram;
    }
    auto sonogram = std::make_shared<TSonogram>();
    const TSonogramOutcome outcome = compute_sonogram(
        job.source, job.params,
        [this, &job](double done)
        {
            job.progress = done;
            if (options_.after_piece)
                options_.after_piece(job.ticket);
            return !job.cancelled;
        },
        *sonogram);
    if (outcome == TSonogramOutcome::stopped)
    {
        ++stopped_;
        return nullptr;
    }
    if (outcome == TSonogramOutcome::no_samples)
        return nullptr;
    ++computed_;
    disk_cache_.store(key, *sonogram);
    memory_cache_.add(key, sonogram);
    return sonogram;
}

void TSonogramService::finish(const std::shared_ptr<TJob>& job)
{
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        // Leaving running_ and entering finished_ happen under one lock, so cancel() finds the job
        // in one of the two.
        remove_ticket(running_, job->ticket);
        if (job->cancelled)
            return;
        finished_.push_back(job);
        // Copied here and called after the lock is gone, so the wake function may use the service
        // itself.
        wake = wake_;
    }
    if (wake)
        wake();
}

} // namespace velmora
