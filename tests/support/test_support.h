#pragma once
// Helpers shared by every test program: a messages service with scripted answers that records
// every box, a fatal handler that throws, and temporary folders.

#include "platform/messages.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace velmora::test
{

struct ShownBox
{
    std::string caption;
    std::string text;
    int flags = 0;
    int answer = 0;
    // A box with a check box: its caption and whether the answer ticked it.
    std::string check_text{};
    bool checked = false;
};

// Installs itself for its lifetime; answers from the queue, then the default button.
// Also makes GLB_fatal_error throw TFatalExit instead of ending the test program.
class ScriptedMessages final : public TMessages
{
  public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    int show(const std::string& caption, const std::string& text, int flags) override;
    TCheckedAnswer show_with_check(const std::string& caption, const std::string& text, int flags,
                                   const std::string& check_text) override;

    void answer_next(int id) { answers_.push_back({id, false}); }
    // The next box's button, with its check box ticked (a box without one ignores the tick).
    void answer_next_checked(int id) { answers_.push_back({id, true}); }
    const std::vector<ShownBox>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

  private:
    TCheckedAnswer next(int flags);

    std::deque<TCheckedAnswer> answers_;
    std::vector<ShownBox> shown_;
};

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() + name as a string.
    std::string file(const std::string& name) const;
    // Writes bytes to path() / name (making folders) and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);

// The text of the fatal error that step ends with (ScriptedMessages makes it throw), or
// "(no fatal error)" when it ends normally.
std::string fatal_text(const std::function<void()>& step);

// While it lives, writing past the given size fails part-way, as on a full disk.
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

// The id of a process that has ended (and been reaped), as a writer killed long ago leaves it.
pid_t ended_process();

// A process that runs until the object goes, as another program writing at the same time.
class RunningProcess
{
  public:
    RunningProcess();
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_;
};

// Runs write_version(1), write_version(2) ... in a process of its own and kills it (SIGKILL)
// delay_us microseconds after its first write ended, as a person ends a writing program at any
// moment. False when the writer could not start or never finished a write.
bool kill_writer_during_writes(const std::function<void(int version)>& write_version,
                               unsigned delay_us);

// Where the source and build trees are, for resources and built programs.
std::filesystem::path source_dir();
std::filesystem::path binary_dir();

// Called first by the test mains.
void set_test_environment();

} // namespace velmora::test
