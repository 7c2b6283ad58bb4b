#pragma once
// The desktop's opener replaced, for one test, by a program first on PATH that writes each
// address it is given on a line of its own, so that what a click opens can be read back.

#include "support/test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace velmora::test
{

class RecordedOpener
{
  public:
    RecordedOpener()
    {
        const std::string opener = bin_.write(
            "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/opened\"\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin_.path().string() + ":" + saved_path_).c_str(), 1);
    }
    ~RecordedOpener() { setenv("PATH", saved_path_.c_str(), 1); }
    RecordedOpener(const RecordedOpener&) = delete;
    RecordedOpener& operator=(const RecordedOpener&) = delete;

    // The addresses opened so far, one a line, once at least lines of them are there (the
    // opener runs on its own; up to ten seconds).
    std::string opened(int lines = 1) const
    {
        for (int i = 0; i < 1000 && line_count() < lines; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return read();
    }
    // What was opened after a moment in which an opener that was started would have written.
    std::string opened_after_a_while() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return read();
    }

  private:
    std::string read() const
    {
        const auto file = bin_.path() / "opened";
        return std::filesystem::exists(file) ? read_file(file) : std::string();
    }
    long line_count() const
    {
        const std::string text = read();
        return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    }

    TempDir bin_;
    std::string saved_path_;
};

} // namespace velmora::test
