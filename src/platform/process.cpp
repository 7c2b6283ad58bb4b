// Starting other programs on POSIX systems: the arguments go to the program as they are, never
// through a shell, so no character in them can change what runs.

#include "platform/os.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace velmora::os
{

namespace
{
// The started program begins with default signal handling and nothing blocked, whatever this
// program has changed for itself.
class SpawnAttributes
{
  public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes_);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// Collects the ended program in the background so it leaves no zombie behind.
void reap_when_ended(pid_t pid)
{
    std::thread(
        [pid]
        {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}

void wait_for(pid_t pid, TStartResult& result)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
    {
        if (errno == EINTR)
            continue;
        result.wait_failed = true;
        result.error_code = errno;
        return;
    }
    // A program ended by a signal reports 128 + the signal, as shells do.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

TStartResult start_program(const std::string& program, const std::vector<std::string>& arguments,
                           bool wait)
{
    TStartResult result;
    if (program.empty())
    {
        result.error_code = ENOENT;
        return result;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    pid_t pid = 0;
    const int error =
        ::posix_spawnp(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0)
    {
        result.error_code = error;
        return result;
    }
    result.started = true;
    if (wait)
        wait_for(pid, result);
    else
        reap_when_ended(pid);
    return result;
}

bool open_document(const std::string& file_or_address)
{
    // A name starting with "-" would be read as an option by the opener.
    const std::string target = !file_or_address.empty() && file_or_address[0] == '-'
                                   ? "./" + file_or_address
                                   : file_or_address;
    return start_program("xdg-open", {target}, false).started;
}

} // namespace velmora::os
