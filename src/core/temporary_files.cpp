#include "core/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora
{

namespace
{

constexpr std::string_view temporary_suffix = ".tmp";

// A name that no other writer picks at the same time: other programs have other process ids,
// other threads of this one other counts.
std::string temporary_name(const std::string& folder_prefix, const std::string& name_prefix)
{
    static std::atomic<unsigned> counter{0};
    return folder_prefix + name_prefix + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + std::string(temporary_suffix);
}

// 1 to 10 decimal digits and nothing else.
bool is_count(std::string_view text)
{
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when the name is exactly a temporary name of that prefix.
std::optional<pid_t> temporary_writer(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() + temporary_suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(temporary_suffix))
        return std::nullopt;
    name = name.substr(prefix.size(), name.size() - prefix.size() - temporary_suffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !is_count(name.substr(0, dash)) ||
        !is_count(name.substr(dash + 1)))
        return std::nullopt;
    const long long pid = std::stoll(std::string(name.substr(0, dash)));
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// A process we may not signal still runs.
bool process_is_running(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

struct TDirectoryCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

int GLB_create_temporary_file(const std::string& folder_prefix, const std::string& name_prefix,
                              std::string& path)
{
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        path = temporary_name(folder_prefix, name_prefix);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void GLB_remove_stale_temporaries(const std::string& folder_prefix, const std::string& name_prefix)
{
    const std::unique_ptr<DIR, TDirectoryCloser> folder(
        ::opendir(folder_prefix.empty() ? "." : folder_prefix.c_str()));
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder.get()))
    {
        const std::optional<pid_t> writer = temporary_writer(entry->d_name, name_prefix);
        if (!writer || *writer == ::getpid() || process_is_running(*writer))
            continue;
        const std::string path = folder_prefix + entry->d_name;
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
}

} // namespace velmora
