/*
 * Checks that writing an ini file clears away the temporary copies left by writers that ended
 * before they were done, and nothing else in the folder. The tests plant files named like such
 * copies, or kill real writers in the middle of their work, then write once more and compare the
 * folder's entries with what should remain. A copy's name holds the target file's name, the
 * writer's process id and a count, so the next writer can tell whose it is and whether that
 * process still runs.
 */
#include "core/ini_file.h"
#include "core/settings.h"
#include "support/test_support.h"

#include <algorithm>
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
using test::ended_process;
using test::kill_writer_during_writes;
using test::read_file;
using test::RunningProcess;
using test::TempDir;

// A set, so that comparisons do not depend on the order in which the folder is listed.
std::set<std::string> folder_entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// For "Velmora.ini", process 1234 and count 0 this gives ".Velmora.ini.1234-0.tmp".
std::string temporary(const std::string& file_name, pid_t pid, int count)
{
    return "." + file_name + "." + std::to_string(pid) + "-" + std::to_string(count) + ".tmp";
}

TEST(IniTemporaries, AWriteRemovesOnlyTheCopiesItsFileLeftFromEndedWriters)
{
    const TempDir dir;
    const std::string ini = dir.write("Velmora.ini", "[GENERAL]\nWindows=1\n");
    const pid_t ended = ended_process();
    // Stays alive until the test ends, so that the copy bearing its process id counts as still in
    // use.
    const RunningProcess running;
    const std::string dead = std::to_string(ended);

    const std::set<std::string> stale = {
        temporary("Velmora.ini", ended, 0),
        temporary("Velmora.ini", ended, 41),
        temporary("Velmora.ini", ended_process(), 4294967),
    };
    // Names that must survive: copies of writers still running (this process among them), copies
    // of other files, including one that differs only in case, and names that break the form, as
    // by a missing leading dot, a longer ending, a signed process id or one too large for pid_t.
    const std::set<std::string> look_alikes = {
        temporary("Velmora.ini", running.pid(), 0),
        temporary("Velmora.ini", ::getpid(), 3),
        temporary("list.pl", ended, 0),
        temporary("velmora.ini", ended, 0),
        "Velmora.ini." + dead + "-0.tmp",
        ".Velmora.ini." + dead + "-0.tmp.bak",
        ".Velmora.ini." + dead + "-0.TMP",
        ".Velmora.ini." + dead + "-x.tmp",
        ".Velmora.ini." + dead + "-.tmp",
        ".Velmora.ini." + dead + ".tmp",
        ".Velmora.ini.-0.tmp",
        ".Velmora.ini." + dead + "-0-1.tmp",
        ".Velmora.ini.+" + dead + "-0.tmp",
        ".Velmora.ini.99999999999-0.tmp",
        ".Velmora.ini.0-0.tmp",
        "notes.txt",
    };
    for (const std::string& name : stale)
        dir.write(name, "[GENERAL]\nWindows=0\n");
    for (const std::string& name : look_alikes)
        dir.write(name, "someone else's\n");
    // A folder and a link of the stale form are not files this program made.
    const std::string folder = temporary("Velmora.ini", ended, 5);
    fs::create_directory(dir.path() / folder);
    const std::string link = temporary("Velmora.ini", ended, 6);
    fs::create_symlink("notes.txt", dir.path() / link);

    // This one write both changes the value and removes the stale copies.
    GLB_write_ini_integer(ini, "GENERAL", "Windows", 2);

    std::set<std::string> expected = look_alikes;
    expected.insert({"Velmora.ini", folder, link});
    EXPECT_EQ(folder_entries(dir.path()), expected);
    EXPECT_EQ(read_file(ini), "[GENERAL]\nWindows=2\n");
    for (const std::string& name : look_alikes)
        EXPECT_EQ(read_file(dir.path() / name), "someone else's\n") << name;

    // The play list's own copy goes when the play list is written.
    GLB_write_ini_bool(dir.file("list.pl"), "GENERAL", "Endless Loop", true);
    expected.erase(temporary("list.pl", ended, 0));
    expected.insert("list.pl");
    EXPECT_EQ(folder_entries(dir.path()), expected);
}

TEST(IniTemporaries, ALongFileNameFindsItsShortenedCopies)
{
    const TempDir dir;
    const std::string name = std::string(120, 'p') + ".pl";
    const std::string file = dir.write(name, "[GENERAL]\n");
    // The full name has 123 characters, but a copy carries only the first 100 of them. The
    // clean-up has to shorten the name in the same way to recognise it.
    const std::string copy = temporary(name.substr(0, 100), ended_process(), 0);
    dir.write(copy, "[GENERAL]\n");
    GLB_write_ini_integer(file, "GENERAL", "Version", 1);
    EXPECT_EQ(folder_entries(dir.path()), std::set<std::string>{name});
}

// Every line of a version names it, so a cut or mixed file shows.
std::string version_text(int version)
{
    const std::string v = std::to_string(version);
    std::string text = "[GENERAL]\nVersion=" + v + "\n\n[RECORDINGS]\n";
    for (int i = 1; i <= 3000; ++i)
        text += "R" + std::to_string(i) + "=" + v + ",A,1\n";
    return text;
}

TEST(IniTemporaries, AWriterKilledAtAnyMomentLeavesAWholeFileAndItsCopyGoesAtTheNextWrite)
{
    const TempDir dir;
    const std::string path = dir.file("Velmora.ini");
    // Puts a whole file in place first, so that a writer killed before its first rename still
    // leaves something to read.
    ASSERT_TRUE(GLB_write_file_atomically(path, version_text(0)));
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int kills_that_left_a_copy = 0;
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kill_writer_during_writes(
            [&](int version) { GLB_write_file_atomically(path, version_text(version)); },
            static_cast<unsigned>(delay_us(random))));

        const std::string text = read_file(path);
        const std::size_t at = text.find("Version=");
        ASSERT_NE(at, std::string::npos);
        // The 8 skips "Version=". The number found there is used to build the whole text again, so
        // a file cut short or mixed from two versions cannot match.
        const int version = std::stoi(text.substr(at + 8));
        EXPECT_EQ(text, version_text(version));
        // The ini file itself is one entry; a second one is the copy of the writer that was
        // killed.
        if (folder_entries(dir.path()).size() > 1)
            ++kills_that_left_a_copy;

        // Runs after the killed writer has ended, so its copy is now stale and this write must
        // leave the ini file alone in the folder.
        ASSERT_TRUE(GLB_write_file_atomically(path, version_text(0)));
        EXPECT_EQ(folder_entries(dir.path()), std::set<std::string>{"Velmora.ini"});
    }
    // The kills did land between a copy's making and its rename.
    EXPECT_GT(kills_that_left_a_copy, 0);
}

} // namespace
} // namespace velmora
