// The search for the program's own files: the current folder, the folder at start, the
// program's folder, in that order, with names in any letter case.
#include "core/file_search.h"
#include "core/globals.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// Gives the current, start and program folders separate places, so the path of a result shows
// which of them answered. The process's current folder and the two globals outlive a test, so the
// destructor puts them back.
class FileSearch : public testing::Test
{
  protected:
    // The old values are taken in the initialiser list, before the body replaces them.
    FileSearch()
        : saved_working_(GLB_working_directory_at_start()), saved_program_(GLB_program_directory()),
          saved_current_(fs::current_path())
    {
        fs::create_directories(current());
        fs::create_directories(start());
        fs::create_directories(program());
        fs::current_path(current());
        GLB_set_start_directories(start(), program());
    }
    ~FileSearch() override
    {
        // Runs before the members are destroyed, so the process has left the temporary folder when
        // dir_ goes.
        fs::current_path(saved_current_);
        GLB_set_start_directories(saved_working_, saved_program_);
    }
    // All three helpers end in a slash, the form in which the start folders are set, so a result
    // is compared with folder plus name.
    std::string current() const { return dir_.file("current") + "/"; }
    std::string start() const { return dir_.file("start") + "/"; }
    std::string program() const { return dir_.file("program") + "/"; }

    test::TempDir dir_;
    std::string saved_working_;
    std::string saved_program_;
    fs::path saved_current_;
};

TEST_F(FileSearch, TakesTheFirstFolderThatHoldsTheName)
{
    dir_.write("program/PROGR_NM.TXT", "1");
    dir_.write("start/PROGR_NM.TXT", "2");
    std::string path;
    ASSERT_TRUE(GLB_find_file("PROGR_NM.TXT", path));
    EXPECT_EQ(path, start() + "PROGR_NM.TXT");

    // Folder order outranks spelling: this file wins over the exact PROGR_NM.TXT in the start
    // folder, and the result carries the spelling on disk.
    dir_.write("current/progr_nm.txt", "3");
    ASSERT_TRUE(GLB_find_file("PROGR_NM.TXT", path));
    EXPECT_EQ(path, current() + "progr_nm.txt");
}

TEST_F(FileSearch, FindsNamesInAnyLetterCaseAlsoInSubFolders)
{
    const std::string file = dir_.write("program/Help/Index.HTML", "x");
    std::string path;
    ASSERT_TRUE(GLB_find_file("help/index.html", path));
    EXPECT_EQ(path, file);
}

TEST_F(FileSearch, ANameMissingEverywhereGivesTheLastCandidate)
{
    std::string path;
    EXPECT_FALSE(GLB_find_file("names_sc.txt", path));
    // Even on failure the path is set, here to the place tried last.
    EXPECT_EQ(path, program() + "names_sc.txt");
}

TEST_F(FileSearch, AnAbsoluteNameIsLookedForOnlyThereInAnyLetterCase)
{
    // A decoy: an absolute name must not fall back to its last part in the start folder.
    dir_.write("start/Velmora.txt", "x");
    const std::string file = dir_.write("elsewhere/VELMORA.TXT", "x");
    std::string path;
    ASSERT_TRUE(GLB_find_file(dir_.file("elsewhere/Velmora.txt"), path));
    EXPECT_EQ(path, file);
    EXPECT_FALSE(GLB_find_file(dir_.file("nowhere/Velmora.txt"), path));
    EXPECT_EQ(path, dir_.file("nowhere/Velmora.txt"));
}

TEST_F(FileSearch, NamesThatClashInLetterCaseGiveTheSameFileEveryTime)
{
    // Neither folder is spelled Tapes, so either may be chosen, but repeated searches must agree.
    dir_.write("current/TAPES/a.wav", "1");
    dir_.write("current/tapes/a.wav", "2");
    std::string first;
    ASSERT_TRUE(GLB_find_file("Tapes/A.WAV", first));
    for (int i = 0; i < 3; ++i)
    {
        std::string again;
        ASSERT_TRUE(GLB_find_file("Tapes/A.WAV", again));
        EXPECT_EQ(again, first);
    }
}

TEST_F(FileSearch, AClimbingNameIsOnlyTakenAsItStands)
{
    // The current folder lies directly in dir_, so the climbing name leads here; with other letter
    // case it finds nothing.
    dir_.write("outside.txt", "x");
    std::string path;
    EXPECT_TRUE(GLB_find_file("../outside.txt", path));
    EXPECT_FALSE(GLB_find_file("../OUTSIDE.TXT", path));
}

// An installation keeps the program in <prefix>/bin and its data in <prefix>/share/velmora;
// the data is found from wherever the program lies, not only where it was built for.
TEST_F(FileSearch, FindsInstalledDataBesideTheProgramsFolder)
{
    const std::string text = dir_.write("share/velmora/Velmora_test_only.txt", "x");
    const std::string page = dir_.write("share/velmora/help/test_only.html", "x");
    EXPECT_EQ(fs::path(GLB_installed_data_file("Velmora_test_only.txt")), fs::path(text));
    EXPECT_EQ(fs::path(GLB_installed_data_file("help/test_only.html")), fs::path(page));
    // Unlike GLB_find_file, a miss gives an empty string and no candidate.
    EXPECT_EQ(GLB_installed_data_file("Velmora_not_there.txt"), "");

    // The program moved elsewhere takes the data folder beside its new place.
    GLB_set_start_directories(start(), dir_.file("elsewhere/bin") + "/");
    // The share folder beside the old place no longer counts. The same call succeeds once the next
    // line has written the file, so a miss must not be remembered.
    EXPECT_EQ(GLB_installed_data_file("Velmora_test_only.txt"), "");
    const std::string moved = dir_.write("elsewhere/share/velmora/Velmora_test_only.txt", "y");
    EXPECT_EQ(fs::path(GLB_installed_data_file("Velmora_test_only.txt")), fs::path(moved));
}

} // namespace
} // namespace velmora
