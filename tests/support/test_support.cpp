/*
 * Puts message boxes, fatal errors, temporary folders, file size limits and helper processes under
 * a test's control. The classes set something up in their constructor and undo it in their
 * destructor, so scope decides how long it lasts. Fatal errors turn into exceptions only while a
 * ScriptedMessages lives, and fatal_text relies on that.
 */
#include "support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test
{

ScriptedMessages::ScriptedMessages()
{
    GLB_set_messages(this);
    GLB_set_fatal_handler([](int code, const std::string& text) { throw TFatalExit{code, text}; });
}

ScriptedMessages::~ScriptedMessages()
{
    GLB_set_messages(nullptr);
    GLB_set_fatal_handler(nullptr);
}

TCheckedAnswer ScriptedMessages::next(int flags)
{
    // With no scripted answer left, a box gets the default button for its flags and an unticked
    // check box.
    if (answers_.empty())
        return {mb::default_answer(flags), false};
    const TCheckedAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

int ScriptedMessages::show(const std::string& caption, const std::string& text, int flags)
{
    const int answer = next(flags).button;
    shown_.push_back({caption, text, flags, answer});
    return answer;
}

TCheckedAnswer ScriptedMessages::show_with_check(const std::string& caption,
                                                 const std::string& text, int flags,
                                                 const std::string& check_text)
{
    const TCheckedAnswer answer = next(flags);
    shown_.push_back({caption, text, flags, answer.button, check_text, answer.checked});
    return answer;
}

TempDir::TempDir()
{
    std::random_device rd;
    std::ostringstream name;
    name << "velmora-test-" << std::hex << rd() << rd();
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The error_code forms keep the destructor from throwing. Owner rights come back first, since
    // a folder a test made read-only could not be emptied.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return (path_ / name).string();
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const auto full = path_ / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full.string();
}

std::string read_file(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string fatal_text(const std::function<void()>& step)
{
    try
    {
        step();
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.exit_code, 1);
        return exit.text;
    }
    return "(no fatal error)";
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit drops, because an unprivileged process could not raise a lowered hard
    // limit again.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
}

pid_t ended_process()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Once waited for, the child is not even a zombie, so its id stays free until the system
    // reuses it.
    return child;
}

bool kill_writer_during_writes(const std::function<void(int version)>& write_version,
                               unsigned delay_us)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const pid_t writer = ::fork();
    if (writer == 0)
    {
        ::close(ready[0]);
        for (int version = 1;; ++version)
        {
            write_version(version);
            if (version == 1)
                (void)!::write(ready[1], "w", 1);
        }
    }
    ::close(ready[1]);
    // The read blocks until version 1 is written. If the writer dies earlier, the last write end
    // closes and the read returns 0, which gives false; an end left open here would block it
    // forever.
    char byte = 0;
    const bool wrote = writer > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // A failed fork gives -1, and kill with -1 would signal every process it may reach.
    if (writer <= 0)
        return false;
    ::usleep(static_cast<useconds_t>(delay_us));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    return wrote;
}

RunningProcess::RunningProcess() : pid_(::fork())
{
    if (pid_ == 0)
        for (;;)
            ::pause();
}

RunningProcess::~RunningProcess()
{
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

std::filesystem::path source_dir()
{
    return VELMORA_SOURCE_DIR;
}
std::filesystem::path binary_dir()
{
    return VELMORA_BINARY_DIR;
}

// The final 0 leaves a variable that is already set as it is.
void set_test_environment()
{
    // Windows draw offscreen and sound goes to no device unless a test names its driver.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

} // namespace velmora::test
