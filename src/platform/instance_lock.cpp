// The named lock as a locked file: the kernel drops the lock when its holder ends, however it
// ends, so a crashed run never blocks the next start.

#include "platform/instance_lock.h"

#include "platform/instance_lock_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora
{

namespace
{
constexpr std::size_t readable_part_limit = 40;

std::uint64_t fnv1a_hash(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = digits[value & 0x0F];
    return out;
}

// A folder only this user can use: the runtime folder is private already; in the shared
// temporary folder the user's id is part of the name and the folder must belong to the user.
std::string lock_folder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/velmora-locks";
    std::error_code ec;
    const std::string temp = std::filesystem::temp_directory_path(ec).string();
    return (ec ? std::string("/tmp") : temp) + "/velmora-locks-" + std::to_string(::getuid());
}

bool is_private_folder(const std::string& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat info
    {
    };
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 0022) == 0;
}
} // namespace

std::string instance_lock_file_name(const std::string& lock_name)
{
    std::string readable;
    for (const char c : lock_name)
    {
        if (readable.size() == readable_part_limit)
            break;
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '_';
        readable += plain ? c : '_';
    }
    return readable + "-" + hex(fnv1a_hash(lock_name)) + ".lock";
}

std::string instance_lock_path(const std::string& lock_name)
{
    const std::string folder = lock_folder();
    if (!is_private_folder(folder))
        return {};
    return folder + "/" + instance_lock_file_name(lock_name);
}

namespace
{
int flock_retrying(int fd, int operation)
{
    int result = 0;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR)
    {
    }
    return result;
}

int open_lock_file(const std::string& path)
{
    // Close-on-exec: programs started from here must not keep the lock after this run ends.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}
} // namespace

// Like a named mutex, the lock exists while any copy holds it, also one started after the
// user agreed to run a second copy: every copy holds it shared. A short exclusive guard makes
// "is anybody holding it" and "hold it" one step, so two copies starting together still see
// each other.
TInstanceLock::TInstanceLock(const std::string& name)
{
    const std::string path = instance_lock_path(name);
    if (path.empty())
        return;
    const int guard = open_lock_file(path + ".guard");
    fd_ = open_lock_file(path);
    if (guard < 0 || fd_ < 0 || flock_retrying(guard, LOCK_EX) != 0)
    {
        if (guard >= 0)
            ::close(guard);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return;
    }
    if (flock_retrying(fd_, LOCK_EX | LOCK_NB) != 0)
        already_existed_ = errno == EWOULDBLOCK;
    if (flock_retrying(fd_, LOCK_SH) != 0)
    {
        ::close(fd_);
        fd_ = -1;
    }
    ::close(guard);
}

TInstanceLock::~TInstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace velmora
