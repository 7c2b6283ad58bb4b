#pragma once
// Counts how often a file is replaced by a rename onto its name (the settings store's only way
// of writing a file), as the kernel reports it: every replacement is counted, however fast.
// The renames away from the temporary names are watched too: the kernel merges two identical
// events in a row, and one of those between keeps every rename onto the file apart.

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace velmora::test
{

class FileReplacements
{
  public:
    explicit FileReplacements(const std::filesystem::path& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(file.filename().string())
    {
        if (fd_ >= 0)
            watching_ = ::inotify_add_watch(fd_, file.parent_path().c_str(),
                                            IN_MOVED_FROM | IN_MOVED_TO) >= 0;
    }
    ~FileReplacements()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool watching() const { return watching_; }

    // Replacements since the last call (or since the watch began).
    int count()
    {
        int replacements = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;)
        {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return replacements;
            for (ssize_t at = 0; at < n;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name)
                    ++replacements;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_;
    std::string name_;
    bool watching_ = false;
};

} // namespace velmora::test
