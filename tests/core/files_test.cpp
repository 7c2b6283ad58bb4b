/*
 * Runs the file functions against real files in a temporary folder and checks both what is left on
 * disk and which message boxes were shown. FilesTest supplies the folder and the recorded
 * messages, and the fixtures for copying and deleting trees add a prepared tree to it. Boxes are
 * answered from a script, so a test queues its answers before the call that asks. Several checks
 * rest on file times, because files with equal time and size are taken to be the same; those tests
 * set the times themselves.
 */
#include "core/files.h"
#include "support/test_support.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::read_file;
using test::ScriptedMessages;
using test::TempDir;

// The pattern repeats every 26 bytes, and a block of 1048576 bytes leaves a remainder of 22 when
// divided by 26. A block that is dropped, doubled or swapped therefore puts the letters out of
// step, which a constant filling would hide.
std::string bytes_of_size(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

// Lies 400 days back, so a copy that got the present time instead of the source's time cannot pass
// by chance.
fs::file_time_type an_old_time()
{
    return fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
}

// Base of the tests that need files. path only builds a name inside the temporary folder, while
// write and make_folder create something there and return its full path.
class FilesTest : public testing::Test
{
  protected:
    std::string path(const std::string& name) const { return dir.file(name); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        return dir.write(name, bytes);
    }
    std::string make_folder(const std::string& name) const
    {
        fs::create_directories(dir.path() / name);
        return path(name);
    }
    std::vector<std::string> shown_texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : messages.shown())
            texts.push_back(box.text);
        return texts;
    }

    ScriptedMessages messages;
    TempDir dir;
};

// ---- status, listing, measuring ---------------------------------------------------------

TEST_F(FilesTest, FileStatusTellsFileFolderMissing)
{
    write("file.txt", "x");
    make_folder("folder");
    struct Case
    {
        std::string path;
        TFileKind kind;
    };
    // A path that goes on below a plain file counts as missing, not as an error, and so does the
    // empty path. A trailing slash does not change what a folder is.
    const Case cases[] = {
        {path("file.txt"), TFileKind::file},          {path("folder"), TFileKind::folder},
        {path("folder") + "/", TFileKind::folder},    {"/", TFileKind::folder},
        {path("nothing"), TFileKind::missing},        {path("nothing/below"), TFileKind::missing},
        {path("file.txt/below"), TFileKind::missing}, {"", TFileKind::missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLB_file_status(c.path).kind, c.kind) << c.path;
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilesTest, FileStatusGivesTheSystemErrorWhenItCannotLook)
{
    // Two links that point at each other can never be resolved, which makes the system report
    // ELOOP instead of a missing file.
    fs::create_symlink(path("loop_b"), path("loop_a"));
    fs::create_symlink(path("loop_a"), path("loop_b"));
    struct Case
    {
        std::string path;
        int error_code;
    };
    // The second name has 300 characters, more than the 255 that Linux file systems usually allow
    // in one part of a path.
    const Case cases[] = {
        {path("loop_a"), ELOOP},
        {path(std::string(300, 'n')), ENAMETOOLONG},
    };
    for (const Case& c : cases)
    {
        const TFileStatus status = GLB_file_status(c.path);
        EXPECT_EQ(status.kind, TFileKind::error) << c.path;
        EXPECT_EQ(status.error_code, c.error_code) << c.path;
    }
}

TEST_F(FilesTest, ListFolderGivesFilesOrRealSubFolders)
{
    const std::string folder = make_folder("list");
    write("list/b.txt", "1");
    write("list/A.wav", "22");
    make_folder("list/sub");
    make_folder("list/Deep");
    // This link appears in neither list below: it is no real sub-folder, and it is no file either.
    // A link to a file does count as a file.
    fs::create_directory_symlink(dir.path() / "list" / "sub", dir.path() / "list" / "link_to_sub");
    fs::create_symlink(dir.path() / "list" / "b.txt", dir.path() / "list" / "link_to_b");

    struct Case
    {
        TListWhat what;
        bool full_paths;
        bool upper_case;
        std::vector<std::string> expected;
    };
    const std::string prefix = folder + "/";
    // The lists are compared in order, so sorted results are part of what is checked. Upper case
    // changes the names returned, not the files on disk.
    const Case cases[] = {
        {TListWhat::files, false, false, {"A.wav", "b.txt", "link_to_b"}},
        {TListWhat::files, false, true, {"A.WAV", "B.TXT", "LINK_TO_B"}},
        {TListWhat::files, true, false, {prefix + "A.wav", prefix + "b.txt", prefix + "link_to_b"}},
        {TListWhat::sub_folders, false, false, {"Deep", "sub"}},
        {TListWhat::sub_folders, false, true, {"DEEP", "SUB"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GLB_list_folder(folder, cases[i].what, cases[i].full_paths, cases[i].upper_case),
                  cases[i].expected)
            << "case " << i;

    // A trailing separator on the folder gives the same full paths.
    EXPECT_EQ(GLB_list_folder(prefix, TListWhat::sub_folders, true, false),
              (std::vector<std::string>{prefix + "Deep", prefix + "sub"}));
    // A folder that does not exist gives an empty list, the same result as a folder with nothing
    // in it.
    EXPECT_TRUE(GLB_list_folder(path("missing"), TListWhat::files, false, false).empty());
}

TEST_F(FilesTest, CountFilesWithAndWithoutSubFolders)
{
    const std::string root = make_folder("count");
    write("count/1", "");
    write("count/2", "");
    write("count/a/3", "");
    write("count/a/b/4", "");
    write("count/a/b/5", "");
    // Folders themselves are not counted, so this one must leave the total at five: two files at
    // the top, one in a and two in a/b.
    make_folder("count/empty");
    EXPECT_EQ(GLB_count_files(root, false), 2);
    EXPECT_EQ(GLB_count_files(root, true), 5);
    EXPECT_EQ(GLB_count_files(path("missing"), true), 0);
}

TEST_F(FilesTest, SizesAddUpExistingFilesOnlyIn64Bits)
{
    const std::string a = write("sizes/a", bytes_of_size(100));
    const std::string b = write("sizes/sub/b", bytes_of_size(23));
    // The missing file and the folder in the list add nothing, which leaves 100 + 23 = 123.
    EXPECT_EQ(GLB_size_of_files({a, path("sizes/missing"), b, path("sizes/sub")}), 123u);
    EXPECT_EQ(GLB_size_of_folder_tree(path("sizes")), 123u);

    // A sparse file beyond 4 GiB must not wrap around.
    const std::string big = write("sizes/sub/big", "");
    // 5 shifted left by 30 is 5368709120. A 32-bit sum would drop 4 GiB of it and report 1 GiB.
    const std::uint64_t five_gib = 5ull << 30;
    fs::resize_file(big, five_gib);
    EXPECT_EQ(GLB_size_of_folder_tree(path("sizes")), 123u + five_gib);
    // A path listed twice is counted twice.
    EXPECT_EQ(GLB_size_of_files({big, big}), 2 * five_gib);
}

TEST_F(FilesTest, SameFileNeedsSameTimeAndSize)
{
    // All three files get the same time, so that the first checks depend on size alone.
    const auto time = an_old_time();
    const std::string a = write("a", "same size");
    const std::string b = write("b", "SAME SIZE");
    const std::string longer = write("longer", "same size!");
    for (const auto& f : {a, b, longer})
        fs::last_write_time(f, time);
    EXPECT_TRUE(GLB_same_file(a, b)); // the contents are not compared
    EXPECT_FALSE(GLB_same_file(a, longer));
    EXPECT_FALSE(GLB_same_file(a, path("missing")));
    // A missing file is not even the same as itself.
    EXPECT_FALSE(GLB_same_file(path("missing"), path("missing")));
    fs::last_write_time(b, time + std::chrono::seconds(1));
    EXPECT_FALSE(GLB_same_file(a, b));
}

// The comparison runs one way: extra files in the destination are ignored, so src matches dst, but
// with the arguments exchanged the extra file becomes a missing one.
TEST_F(FilesTest, SameTreeNeedsEveryFileAndFolderOfTheSource)
{
    const auto time = an_old_time();
    for (const char* name : {"src/1", "src/x/2", "dst/1", "dst/x/2", "dst/only_in_destination"})
        fs::last_write_time(write(name, "data"), time);
    make_folder("src/x/empty");
    make_folder("dst/x/empty");
    EXPECT_TRUE(GLB_same_tree(path("src"), path("dst")));
    EXPECT_FALSE(GLB_same_tree(path("dst"), path("src")));

    // An empty folder has no files to compare, so the check must look at the folders themselves to
    // notice this.
    fs::remove(path("dst/x/empty"));
    EXPECT_FALSE(GLB_same_tree(path("src"), path("dst"))) << "a missing sub-folder";
    make_folder("dst/x/empty");
    fs::last_write_time(path("dst/x/2"), time + std::chrono::seconds(2));
    EXPECT_FALSE(GLB_same_tree(path("src"), path("dst"))) << "a file of another time";
}

// ---- copying a file ---------------------------------------------------------------------

class CopyFileSizes : public FilesTest, public testing::WithParamInterface<std::size_t>
{
};

// Each size is copied into a folder that holds only the source, so afterwards exactly two files
// may be there.
TEST_P(CopyFileSizes, CopiesEveryByteAndKeepsTheTimeStamp)
{
    const std::string content = bytes_of_size(GetParam());
    const std::string source = write("source.bin", content);
    // Without this the source would be about as new as its copy, and a lost time stamp could go
    // unnoticed.
    fs::last_write_time(source, an_old_time());
    const std::string destination = path("destination.bin");

    ASSERT_TRUE(GLB_copy_file(source, destination));
    EXPECT_EQ(read_file(destination), content);
    EXPECT_EQ(fs::last_write_time(destination), fs::last_write_time(source));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(GLB_count_files(dir.path().string(), false), 2) << "no temporary file is left";
}

// Around the block size: empty, partial, exact and several blocks (two and a half blocks end in
// half a block).
constexpr std::size_t block = GLB_copy_block_size;
// The odd sizes next to a full block catch errors of one byte at the boundary, and size 0 demands
// that an empty destination is created. The names come from the printed sizes, so no size may
// appear twice.
INSTANTIATE_TEST_SUITE_P(AroundTheBlockSize, CopyFileSizes,
                         testing::Values(0, 1, 2500, block - 1, block, block + 1, 2 * block,
                                         2 * block + block / 2, 3 * block + 123457),
                         testing::PrintToStringParamName());

// The sizes above are computed from the constant and would follow any change to it, so its value
// is pinned here.
TEST(CopyBlockSize, IsAMegabyte)
{
    EXPECT_EQ(GLB_copy_block_size, 1048576u);
}

// From one file system to another the system cannot copy inside itself, and the blocks go through
// the program's memory.
TEST_F(FilesTest, CopyFileAcrossFileSystemsCopiesEveryByte)
{
    // Shared memory is normally mounted as a file system of its own, apart from the one with the
    // temporary folder.
    const fs::path memory_folder = "/dev/shm";
    if (!fs::is_directory(memory_folder))
        GTEST_SKIP() << "no memory file system at /dev/shm";
    const std::string content = bytes_of_size(2 * GLB_copy_block_size + 1234);
    // The source lies outside the temporary folder, so the process id keeps test runs at the same
    // time from sharing a name.
    const fs::path source = memory_folder / ("velmora-copy-test-" + std::to_string(::getpid()));
    // The unnamed stream is closed at the end of this statement, so no later write can change the
    // time set on the next line.
    std::ofstream(source, std::ios::binary) << content;
    fs::last_write_time(source, an_old_time());
    const std::string destination = path("destination.bin");
    // EXPECT and not ASSERT, so that a failure still reaches the line that removes the source;
    // nothing else would delete it.
    EXPECT_TRUE(GLB_copy_file(source.string(), destination));
    EXPECT_EQ(read_file(destination), content);
    EXPECT_EQ(fs::last_write_time(destination), fs::last_write_time(source));
    fs::remove(source);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilesTest, CopyFileReplacesAnOlderDestination)
{
    const std::string source = write("new", "the new contents");
    const std::string destination = write("old", "old");
    ASSERT_TRUE(GLB_copy_file(source, destination));
    EXPECT_EQ(read_file(destination), "the new contents");
}

TEST_F(FilesTest, CopyFileLeavesOtherFilesOfTheFolderAlone)
{
    // Whatever the copy writes to first, a file already in the folder is never taken or removed.
    const std::string source = write("source", "new");
    std::vector<std::string> others;
    // Occupies a few names of the kind a temporary copy might use, to show that the copy neither
    // overwrites nor cleans up files it did not make.
    for (int n = 0; n < 3; ++n)
        others.push_back(write(".velmora-copy-" + std::to_string(n) + ".tmp", "other"));
    ASSERT_TRUE(GLB_copy_file(source, path("destination")));
    EXPECT_EQ(read_file(path("destination")), "new");
    for (const std::string& other : others)
        EXPECT_EQ(read_file(other), "other") << other;
}

TEST_F(FilesTest, CopyFileOntoItselfKeepsTheContents)
{
    const std::string file = write("self", bytes_of_size(2500));
    // Opening the destination for writing in the usual way would empty the source before it was
    // read.
    EXPECT_TRUE(GLB_copy_file(file, file));
    EXPECT_EQ(read_file(file), bytes_of_size(2500));
}

TEST_F(FilesTest, CopyFileReportsWhatItCouldNotOpen)
{
    const std::string source = write("source", "data");
    const std::string folder = make_folder("a_folder");
    struct Case
    {
        std::string source;
        std::string destination;
        std::string message;
    };
    // The message names the side that failed. A folder as the destination is an error; the file is
    // not copied into it.
    const Case cases[] = {
        {path("missing"), path("d1"), "Could not open \"" + path("missing") + "\" for reading."},
        {folder, path("d2"), "Could not open \"" + folder + "\" for reading."},
        {source, path("no_folder/d3"),
         "Could not open \"" + path("no_folder/d3") + "\" for writing."},
        {source, folder, "Could not open \"" + folder + "\" for writing."},
    };
    for (const Case& c : cases)
    {
        // Each case must show exactly one box, so those of the case before have to go first.
        messages.clear();
        EXPECT_FALSE(GLB_copy_file(c.source, c.destination));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    }
    // A source that cannot be opened must not leave an empty destination behind.
    EXPECT_FALSE(fs::exists(path("d1")));
    EXPECT_FALSE(fs::exists(path("d2")));
}

TEST_F(FilesTest, AFailedWriteLeavesTheDestinationAsItWas)
{
    const std::string source = write("big", bytes_of_size(2500));
    const std::string destination = write("kept", "the old destination");
    {
        // The limit of 1500 bytes lies below the 2500 of the source, so the copy opens its files
        // and fails only while writing. The inner block lifts the limit before the checks.
        const FileSizeLimit limit(1500);
        EXPECT_FALSE(GLB_copy_file(source, destination));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "Something went wrong when writing to \"" + destination + "\"");
    // The old contents can only survive if the new bytes do not go straight into the destination.
    EXPECT_EQ(read_file(destination), "the old destination");
    EXPECT_EQ(GLB_count_files(dir.path().string(), false), 2) << "no temporary file is left";
}

// ---- copying a tree ---------------------------------------------------------------------

class CopyTreeTest : public FilesTest
{
  protected:
    // Four files on three levels and one empty folder; the empty one shows whether folders are
    // copied for their own sake. dst exists but is empty.
    void SetUp() override
    {
        write("src/one.txt", "one");
        write("src/two.txt", "two");
        write("src/sub/three.txt", "three");
        write("src/sub/deep/four.txt", "four");
        make_folder("src/sub/empty");
        make_folder("dst");
    }

    // Copies src to dst and notes each path reported, so a test can compare the reports with the
    // files on disk.
    bool copy(const TCopyTreeOptions& options)
    {
        return GLB_copy_tree(path("src"), path("dst"), options, stop,
                             [this](const std::string& file) { reported.push_back(file); });
    }

    // Atomic because one thread may set it while another is copying.
    std::atomic<bool> stop{false};
    std::vector<std::string> reported;
};

TEST_F(CopyTreeTest, CopiesEveryFileAndFolderAndReportsEachFile)
{
    ASSERT_TRUE(copy({}));
    EXPECT_TRUE(GLB_same_tree(path("src"), path("dst")));
    EXPECT_EQ(read_file(path("dst/sub/deep/four.txt")), "four");
    EXPECT_TRUE(fs::is_directory(path("dst/sub/empty")));
    const std::set<std::string> expected = {path("dst/one.txt"), path("dst/two.txt"),
                                            path("dst/sub/three.txt"),
                                            path("dst/sub/deep/four.txt")};
    // The set leaves the order of the reports open but also swallows duplicates, so the next line
    // compares the counts to catch a file reported twice.
    EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()), expected);
    EXPECT_EQ(reported.size(), expected.size());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CopyTreeTest, TrailingSeparatorsMakeNoDifference)
{
    // Also shows that the callback may be null.
    ASSERT_TRUE(GLB_copy_tree(path("src") + "/", path("dst") + "//", {}, stop, nullptr));
    EXPECT_TRUE(GLB_same_tree(path("src"), path("dst")));
    EXPECT_TRUE(fs::exists(path("dst/sub/deep/four.txt")));
}

TEST_F(CopyTreeTest, WithoutSubFoldersCopiesTheTopFilesOnly)
{
    // Both options are spelled out, since the defaults used by the other tests include the
    // sub-folders.
    ASSERT_TRUE(copy({.with_sub_folders = false, .mirror = false}));
    EXPECT_TRUE(fs::exists(path("dst/one.txt")));
    EXPECT_FALSE(fs::exists(path("dst/sub")));
}

TEST_F(CopyTreeTest, MirrorDeletesWhatTheSourceLacksOtherwiseItStays)
{
    // The second round starts from what the first one left in dst, so the extra files are written
    // again and the source's files are already there.
    for (bool mirror : {false, true})
    {
        write("dst/extra.txt", "extra");
        write("dst/sub/extra.txt", "extra");
        // On a file system that tells letter case apart this is another file than one.txt.
        // Mirroring must compare names exactly, or it would keep this one or delete the copy.
        write("dst/ONE.TXT", "a name differing in case only");
        make_folder("dst/folder_only_here");
        messages.clear();

        ASSERT_TRUE(copy({.with_sub_folders = true, .mirror = mirror}));
        EXPECT_EQ(fs::exists(path("dst/extra.txt")), !mirror) << "mirror " << mirror;
        EXPECT_EQ(fs::exists(path("dst/sub/extra.txt")), !mirror) << "mirror " << mirror;
        EXPECT_EQ(fs::exists(path("dst/ONE.TXT")), !mirror) << "mirror " << mirror;
        EXPECT_EQ(read_file(path("dst/one.txt")), "one") << "the copy itself is never deleted";
        EXPECT_TRUE(fs::exists(path("dst/folder_only_here"))) << "only files are mirrored";
        EXPECT_TRUE(GLB_same_tree(path("src"), path("dst")));
        EXPECT_TRUE(messages.shown().empty()) << "deleting files asks nothing";
    }
}

TEST_F(CopyTreeTest, SkipsFilesThatAreAlreadyThereWithSameTimeAndSize)
{
    const auto time = an_old_time();
    fs::last_write_time(path("src/one.txt"), time);
    fs::last_write_time(path("src/two.txt"), time);
    // Same time and size, other bytes: taken to be the same file, so it must stay.
    fs::last_write_time(write("dst/one.txt", "ONE"), time);
    // Same time, other size: copied again.
    fs::last_write_time(write("dst/two.txt", "TWO!"), time);

    ASSERT_TRUE(copy({}));
    // The capitals show that the file was skipped, since a copy would have brought the source's
    // small letters.
    EXPECT_EQ(read_file(path("dst/one.txt")), "ONE");
    EXPECT_EQ(read_file(path("dst/two.txt")), "two");
    EXPECT_NE(std::find(reported.begin(), reported.end(), path("dst/one.txt")), reported.end())
        << "a skipped file is reported too";
}

TEST_F(CopyTreeTest, StopsBetweenFilesWhenAskedFromAnotherThread)
{
    // result and reported are filled by the worker and read only after join, so they need no lock
    // of their own.
    bool result = false;
    std::thread worker(
        [&]
        {
            result =
                GLB_copy_tree(path("src"), path("dst"), {}, stop,
                              [&](const std::string& file)
                              {
                                  reported.push_back(file);
                                  stop = true; // as the window's abort would, after the first file
                              });
        });
    worker.join();
    EXPECT_TRUE(result) << "stopping is not a failure";
    // Exactly one report pins two things: files at the top are copied in name order and before any
    // sub-folder, and stop is looked at before each further file.
    EXPECT_EQ(reported, std::vector<std::string>{path("dst/one.txt")});
    EXPECT_TRUE(fs::exists(path("dst/one.txt")));
    EXPECT_FALSE(fs::exists(path("dst/two.txt")));
    EXPECT_FALSE(fs::exists(path("dst/sub")));
}

TEST_F(CopyTreeTest, StopsAtTheFirstFailure)
{
    // The copy cannot make the folder sub while a file has that name. The single box shows that it
    // gives up there instead of going on to what lies below.
    write("dst/sub", "a file where the folder must go");
    EXPECT_FALSE(copy({}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("a file with the same name already exists"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(path("dst/sub/deep")));
}

// ---- folders ----------------------------------------------------------------------------

TEST_F(FilesTest, CreateDirectoryMakesOneFolderOrSaysWhy)
{
    const std::string made = path("new");
    EXPECT_TRUE(GLB_create_directory(made));
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(GLB_create_directory(made)) << "an existing folder is fine";
    EXPECT_TRUE(messages.shown().empty());

    const std::string file = write("taken", "x");
    EXPECT_FALSE(GLB_create_directory(file));
    // Only the last part of a path is created, so a missing parent is a failure.
    const std::string missing_parent = path("no/such/parent");
    EXPECT_FALSE(GLB_create_directory(missing_parent));
    EXPECT_EQ(read_file(file), "x");
    // Both failures must appear in the order of the calls, each with its own wording; the existing
    // folder above added no box.
    EXPECT_EQ(shown_texts(),
              (std::vector<std::string>{
                  "Procedure \"GLB_create_directory()\" wanted to create subdirectory \"" + file +
                      "\", but a file with the same name already exists.",
                  "Something went wrong in procedure \"GLB_create_directory()\" when creating "
                  "subdirectory \"" +
                      missing_parent + "\"."}));
    for (const auto& box : messages.shown())
        EXPECT_EQ(box.flags, mb::icon_stop);
}

// The tree has three folders, one inside the other, so a full deletion asks three questions.
class DeleteTreeTest : public FilesTest
{
  protected:
    void SetUp() override
    {
        write("tree/top.txt", "top");
        write("tree/sub/inner.txt", "inner");
        make_folder("tree/sub/empty");
    }
    static std::string question(const std::string& folder)
    {
        return "Is it OK to delete the subdirectory \"" + folder + "\"?";
    }
};

TEST_F(DeleteTreeTest, AsksForEachFolderWithoutCaptionAndDeletesAll)
{
    const std::string loose = write("loose.txt", "x");
    // No answer is queued, so the test relies on the scripted boxes saying yes by themselves. The
    // loose file goes without a question.
    EXPECT_TRUE(GLB_delete_folder_tree({loose, path("tree")}));
    EXPECT_FALSE(fs::exists(loose));
    EXPECT_FALSE(fs::exists(path("tree")));
    const std::vector<std::string> texts = shown_texts();
    const std::set<std::string> asked(texts.begin(), texts.end());
    EXPECT_EQ(texts.size(), asked.size()) << "each folder is asked about once";
    // Compared as a set, which leaves the order of the questions open; the size check above has
    // already ruled out repeats.
    EXPECT_EQ(asked, (std::set<std::string>{question(path("tree")), question(path("tree/sub")),
                                            question(path("tree/sub/empty"))}));
    for (const auto& box : messages.shown())
    {
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.flags, mb::yes_no | mb::icon_question);
    }
}

TEST_F(DeleteTreeTest, NoDeletesNothingOfThatFolderAndFails)
{
    messages.answer_next(mb::id_no);
    EXPECT_FALSE(GLB_delete_folder_tree({path("tree")}));
    // One question only: after no for the outer folder the inner ones are not asked about.
    EXPECT_EQ(shown_texts(), std::vector<std::string>{question(path("tree"))});
    EXPECT_EQ(read_file(path("tree/top.txt")), "top");
    EXPECT_EQ(read_file(path("tree/sub/inner.txt")), "inner");
    EXPECT_TRUE(fs::exists(path("tree/sub/empty")));
}

TEST_F(DeleteTreeTest, NoForAnInnerFolderKeepsItAndStops)
{
    const std::string later = write("later.txt", "later");
    // The answers are used in order: yes for tree, then no for tree/sub, the only folder directly
    // inside it.
    messages.answer_next(mb::id_yes);
    messages.answer_next(mb::id_no);
    EXPECT_FALSE(GLB_delete_folder_tree({path("tree"), later}));
    // tree/top.txt is not checked, because yes had already been given for its folder.
    EXPECT_EQ(read_file(path("tree/sub/inner.txt")), "inner");
    EXPECT_TRUE(fs::exists(path("tree/sub/empty")));
    EXPECT_TRUE(fs::exists(later)) << "nothing after the failure is deleted";
}

TEST_F(DeleteTreeTest, DeletesLinksButNeverWhatTheyPointTo)
{
    write("outside/precious.txt", "keep me");
    fs::create_directory_symlink(path("outside"), path("tree/sub/link_to_outside"));
    fs::create_symlink(path("outside/precious.txt"), path("tree/link_to_file"));
    fs::create_directory_symlink(path("outside"), path("top_link"));

    // With a trailing slash the system would follow the link to its target, so the slash has to be
    // dropped before the path is examined.
    EXPECT_TRUE(GLB_delete_folder_tree({path("tree"), path("top_link") + "/"}));
    // symlink_status looks at the link itself, where a plain exists would follow it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("tree"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("top_link"))));
    EXPECT_EQ(read_file(path("outside/precious.txt")), "keep me");
    // The name link_to_outside contains this word too, so the check covers both the link and its
    // target: neither may be asked about.
    for (const auto& text : shown_texts())
        EXPECT_EQ(text.find("outside"), std::string::npos) << text;
}

TEST_F(DeleteTreeTest, AMissingPathIsAFailure)
{
    EXPECT_FALSE(GLB_delete_folder_tree({path("missing")}));
}

TEST_F(FilesTest, RemoveEmptyFolderOnlyRemovesEmptyFolders)
{
    const std::string empty = make_folder("empty");
    EXPECT_TRUE(GLB_remove_empty_folder(empty));
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_TRUE(messages.shown().empty());

    const std::string full = make_folder("full");
    write("full/file", "x");
    const std::string file = write("file", "x");
    // A folder that is not empty, a plain file and a missing path all fail with the same message.
    for (const std::string& target : {full, file, path("missing")})
    {
        messages.clear();
        EXPECT_FALSE(GLB_remove_empty_folder(target)) << target;
        ASSERT_EQ(messages.shown().size(), 1u);
        // The parts are used the other way round from the other errors: the caption holds the
        // sentence and the text is just the path.
        EXPECT_EQ(messages.shown()[0].caption, "Something went wrong when deleting directory:");
        EXPECT_EQ(messages.shown()[0].text, target);
        EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    }
    // The failed calls must not have removed anything.
    EXPECT_TRUE(fs::exists(path("full/file")));
    EXPECT_TRUE(fs::exists(file));
}

// Points the desktop's trash into the test's folder while it lives.
class TrashInside
{
  public:
    // On a Linux desktop the user's trash lies in the Trash folder under XDG_DATA_HOME, so
    // changing that variable moves it. The old value is copied before setenv, which may make the
    // pointer from getenv invalid.
    explicit TrashInside(const std::string& data_home)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            previous_ = old;
        had_previous_ = std::getenv("XDG_DATA_HOME") != nullptr;
        ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    }
    ~TrashInside()
    {
        // A variable that was not set is removed again, as setting it to an empty string would be
        // a different state.
        if (had_previous_)
            ::setenv("XDG_DATA_HOME", previous_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

  private:
    std::string previous_;
    // Kept apart from previous_, because an empty previous_ can mean either unset or set to
    // nothing.
    bool had_previous_ = false;
};

TEST_F(FilesTest, EmptyFolderToRecycleBinMovesTheFilesOnly)
{
    // The object needs a name: an unnamed one would be destroyed at once and restore the variable
    // before the call below.
    const TrashInside trash(make_folder("data_home"));
    const std::string folder = make_folder("to_empty");
    write("to_empty/a.mp3", "a");
    write("to_empty/b.mp3", "b");
    write("to_empty/sub/c.mp3", "c");

    EXPECT_TRUE(GLB_empty_folder_to_recycle_bin(folder));
    EXPECT_EQ(GLB_count_files(folder, false), 0);
    // Only files directly in the folder are moved; sub-folders and their contents stay.
    EXPECT_TRUE(fs::exists(path("to_empty/sub/c.mp3")));
    EXPECT_EQ(read_file(path("data_home/Trash/files/a.mp3")), "a");
    EXPECT_EQ(read_file(path("data_home/Trash/files/b.mp3")), "b");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilesTest, SplitExistingPartFindsTheDeepestExistingFolder)
{
    make_folder("a/b");
    write("a/file", "x");
    const std::string base = dir.path().string();
    struct Case
    {
        std::string path;
        std::string existing;
        std::string rest;
    };
    // The rest comes back without slashes at either end. A plain file cannot be the existing
    // folder, so a/file/c is split after a. If nothing of the path exists, the root is what
    // remains.
    const Case cases[] = {
        {base + "/a/b", base + "/a/b", ""},
        {base + "/a/b/", base + "/a/b", ""},
        {base + "/a/b/c", base + "/a/b", "c"},
        {base + "/a/x/y/z/", base + "/a", "x/y/z"},
        {base + "/a/file/c", base + "/a", "file/c"},
        {"/velmora-no-such-folder/x", "/", "velmora-no-such-folder/x"},
        {"/", "/", ""},
    };
    for (const Case& c : cases)
    {
        const TSplitPath split = GLB_split_existing_part(c.path);
        EXPECT_EQ(split.existing_folder, c.existing) << c.path;
        EXPECT_EQ(split.rest, c.rest) << c.path;
    }
}

TEST(RemoveFromList, RemovesTheFirstExactlyEqualEntryOnly)
{
    struct Case
    {
        std::string name;
        std::vector<std::string> list;
        std::vector<std::string> expected;
    };
    // The match is exact in letter case, and an empty name removes an empty entry like any other.
    // Only the first b goes, and the order of the remaining entries is kept.
    const Case cases[] = {
        {"b", {"a", "b", "c", "b"}, {"a", "c", "b"}},
        {"B", {"a", "b"}, {"a", "b"}},
        {"x", {}, {}},
        {"", {"", "a"}, {"a"}},
    };
    // Taken by value because the call changes the list in place, while the table is const.
    for (Case c : cases)
    {
        GLB_remove_from_list(c.name, c.list);
        EXPECT_EQ(c.list, c.expected) << c.name;
    }
}

} // namespace
} // namespace velmora
