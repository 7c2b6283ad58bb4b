// The lighter write of files the user can make again (exported MP3 files): a writer killed at
// any moment leaves a whole file or the old one under the name, never part of one, and its
// temporary file goes at the next run's first write into the folder.

#include "core/files.h"
#include "support/test_support.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::kill_writer_during_writes;
using test::read_file;
using test::TempDir;

std::set<std::string> folder_entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Large enough that a kill lands inside a write; every byte names its version, so a cut or
// mixed file shows.
std::string version_bytes(int version)
{
    return std::string(4 * 1024 * 1024 - 1, static_cast<char>('a' + version % 26)) + "\n";
}

// A later run of the program: a process of its own whose first write into the folder is this.
bool write_in_new_process(const std::string& path, const std::string& bytes)
{
    const pid_t writer = ::fork();
    if (writer == 0)
        ::_exit(GLB_write_remakeable_file(path, bytes) ? 0 : 1);
    int status = 0;
    return writer > 0 && ::waitpid(writer, &status, 0) == writer && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(RemakeableFiles, AWriterKilledAtAnyMomentLeavesAWholeFileAndItsCopyGoesInTheNextRun)
{
    const TempDir dir;
    const std::string path = dir.file("Bird #1.mp3");
    // This process never writes into the folder itself: each writer is a run of its own.
    ASSERT_TRUE(write_in_new_process(path, version_bytes(0)));
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    int kills_that_left_a_copy = 0;
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kill_writer_during_writes(
            [&](int version) { GLB_write_remakeable_file(path, version_bytes(version)); },
            static_cast<unsigned>(delay_us(random))));

        const std::string bytes = read_file(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, version_bytes(bytes.front() - 'a')) << "a cut or mixed file";
        if (folder_entries(dir.path()).size() > 1)
            ++kills_that_left_a_copy;

        ASSERT_TRUE(write_in_new_process(path, version_bytes(0)));
        EXPECT_EQ(folder_entries(dir.path()), std::set<std::string>{"Bird #1.mp3"});
    }
    // The kills did land between a copy's making and its rename.
    EXPECT_GT(kills_that_left_a_copy, 0);
}

TEST(RemakeableFiles, AFailedWriteLeavesTheOldFileAndNoCopy)
{
    const TempDir dir;
    const std::string path = dir.write("Bird #1.mp3", "old");
    // A folder in the file's place, and a folder that is not there.
    fs::create_directory(dir.path() / "Bird #2.mp3");
    EXPECT_FALSE(GLB_write_remakeable_file(dir.file("Bird #2.mp3"), "new"));
    EXPECT_FALSE(GLB_write_remakeable_file(dir.file("missing/Bird #3.mp3"), "new"));
    EXPECT_EQ(folder_entries(dir.path()), (std::set<std::string>{"Bird #1.mp3", "Bird #2.mp3"}));
    EXPECT_EQ(read_file(path), "old");
    EXPECT_TRUE(GLB_write_remakeable_file(path, "new"));
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(folder_entries(dir.path()), (std::set<std::string>{"Bird #1.mp3", "Bird #2.mp3"}));
}

} // namespace
} // namespace velmora
