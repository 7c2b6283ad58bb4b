// The temporary files of a tree copy: a copy killed during a file leaves its temporary file
// beside the copy, and the next copy into that folder removes it unless its writer still runs.

#include "core/files.h"
#include "support/test_support.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::ended_process;
using test::read_file;
using test::RunningProcess;
using test::ScriptedMessages;
using test::TempDir;

std::string copy_temporary(pid_t writer, int count)
{
    return ".velmora-copy-" + std::to_string(writer) + "-" + std::to_string(count) + ".tmp";
}

// A file's bytes, short enough for a test's message.
std::string contents_of(const fs::path& file)
{
    const std::string bytes = read_file(file);
    if (bytes.size() <= 100)
        return bytes;
    return std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry below the folder, hidden ones too, by its path relative to the folder: a file with
// its contents, a folder as "folder", a link as where it points, as a recursive diff compares
// them.
std::map<std::string, std::string> tree_of(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = contents_of(entry.path());
    }
    return entries;
}

class CopyTemporariesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        dir.write("src/01a_MF.WAV", "first");
        dir.write("src/07/03b_MF.WAV", "second");
        fs::create_directories(dir.path() / "dst/07");
    }

    std::string source() const { return dir.file("src"); }
    std::string target() const { return dir.file("dst"); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        return dir.write(name, bytes);
    }
    bool copy() const { return GLB_copy_tree(source(), target(), {}, stop_, nullptr); }

    ScriptedMessages messages;
    TempDir dir;

  private:
    std::atomic<bool> stop_{false};
};

TEST_F(CopyTemporariesTest, TheNextCopyRemovesTheLeftoversOfEndedCopiesAndNothingElse)
{
    // More leftovers of ended copies in one folder than a copy ever tries names.
    const pid_t ended = ended_process();
    for (int count = 0; count < 150; ++count)
        write("dst/" + copy_temporary(ended, count), "part of a killed copy");
    write("dst/07/" + copy_temporary(ended_process(), 0), "part of another killed copy");

    const RunningProcess running;
    const std::string dead = std::to_string(ended);
    const std::vector<std::string> others = {
        copy_temporary(running.pid(), 0), // a copy into this folder by a program still running
        copy_temporary(::getpid(), 7),    // one of this program's own copies
        "07/" + copy_temporary(running.pid(), 3),
        ".velmora-copy-" + dead + "-0.tmp.bak",
        ".velmora-copy-" + dead + "-x.tmp",
        ".velmora-copy-" + dead + ".tmp",
        ".Velmora-Copy-" + dead + "-0.tmp",
        "velmora-copy-" + dead + "-0.tmp",
        ".velmora-copy-0-0.tmp",
        ".01a_MF.WAV." + dead + "-0.tmp", // a settings file's, not a copy's
        "notes.txt",
    };
    for (const std::string& name : others)
        write("dst/" + name, "someone else's");
    // A folder and a link of a leftover's name are not files a copy made.
    fs::create_directory(dir.path() / "dst" / copy_temporary(ended, 500));
    fs::create_symlink("notes.txt", dir.path() / "dst" / copy_temporary(ended, 501));

    ASSERT_TRUE(copy());
    EXPECT_TRUE(messages.shown().empty());

    std::map<std::string, std::string> expected = tree_of(source());
    for (const std::string& name : others)
        expected[name] = "someone else's";
    expected[copy_temporary(ended, 500)] = "folder";
    expected[copy_temporary(ended, 501)] = "link to notes.txt";
    EXPECT_EQ(tree_of(target()), expected);
}

TEST_F(CopyTemporariesTest, OldNamesOfTemporaryFilesNeitherStopACopyNorAreTaken)
{
    // Names of the form ".velmora-copy-<n>.tmp" tell no writer, so none of them is removed; a
    // hundred of them once made every copy into the folder fail.
    for (int count = 0; count < 100; ++count)
        write("dst/.velmora-copy-" + std::to_string(count) + ".tmp", "someone else's");
    ASSERT_TRUE(copy());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(read_file(dir.file("dst/01a_MF.WAV")), "first");
    EXPECT_EQ(GLB_count_files(target(), false), 101);
}

// A file large enough that a copy of it takes many blocks.
std::string large_contents()
{
    std::string bytes(64 * GLB_copy_block_size, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 4096)
        bytes[i] = static_cast<char>('a' + i / 4096 % 26);
    return bytes;
}

// The bytes of the largest file below the target that the source lacks (what a killed copy
// left); -1 when there is none.
std::intmax_t largest_leftover(const fs::path& target, const fs::path& source)
{
    std::intmax_t largest = -1;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code gone;
        if (fs::exists(source / it->path().lexically_relative(target), gone))
            continue;
        const std::uintmax_t size = fs::file_size(it->path(), gone);
        if (!gone)
            largest = std::max(largest, static_cast<std::intmax_t>(size));
    }
    return largest;
}

// Starts a copy in a child process and kills it while it writes the large file, part-way. False
// when the copy had ended first.
bool kill_a_copy_during_a_file(const std::string& source, const std::string& target)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const std::atomic<bool> never{false};
        ::_exit(GLB_copy_tree(source, target, {}, never, nullptr) ? 0 : 1);
    }
    const auto part_way = static_cast<std::intmax_t>(GLB_copy_block_size);
    bool seen = false;
    while (!seen && ::waitpid(child, nullptr, WNOHANG) == 0)
        seen = largest_leftover(target, source) >= part_way;
    if (seen)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return seen && largest_leftover(target, source) >= part_way;
}

TEST_F(CopyTemporariesTest, AfterACopyKilledDuringAFileTheNextCopyMakesTheTreeEqualToTheSource)
{
    write("src/07/large.WAV", large_contents());
    bool killed_during_a_file = false;
    for (int attempt = 0; attempt < 20 && !killed_during_a_file; ++attempt)
    {
        fs::remove_all(target());
        fs::create_directory(target());
        killed_during_a_file = kill_a_copy_during_a_file(source(), target());
    }
    ASSERT_TRUE(killed_during_a_file);

    ASSERT_TRUE(copy());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(tree_of(target()), tree_of(source()));
}

} // namespace
} // namespace velmora
