// Where the program finds its collection: the folder it was started in, whatever letters that
// folder's path holds and whatever letter case the collection's names have.
#include "app/program_runner.h"
#include "core/settings.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// The "?" is the fallback for a missing entry, so a program that wrote no base directory gives "?"
// and cannot match an expected path.
std::string base_directory_setting(const ProgramFolder& folder)
{
    return GLB_read_ini_string(folder.settings_file(), "GENERAL", "Base Directory", "?");
}

TEST(CollectionFolder, AnEmptyBaseDirectoryIsTheFolderOfTheEditionFile)
{
    ProgramFolder folder("1659");
    // The edition file moves to "disc" with the collection while the program stays above it, so
    // the expected value can only come from the folder the program was started in.
    folder.move_collection_to("disc");
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
    EXPECT_EQ(base_directory_setting(folder), folder.collection_folder() + "/");
}

TEST(CollectionFolder, APathWithLettersBeyondAsciiLoadsAndIsRememberedAcrossARestart)
{
    ProgramFolder folder("1659");
    // The escapes are UTF-8 bytes, and each ends at the first character that is no hex digit, here
    // "/" and "r". The path is two folders deep and also holds a space, an apostrophe and double
    // quotes.
    folder.move_collection_to("jos\xC3\xA9/\xC3\x98rnulf's \"disc\"");
    const std::string expected = folder.collection_folder() + "/";
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
    EXPECT_EQ(base_directory_setting(folder), expected);
    // The settings file holds the path as the file system spells it, in UTF-8.
    EXPECT_NE(read_file(folder.settings_file()).find("Base Directory=" + expected),
              std::string::npos);

    // The second run starts from the settings file the first one wrote, so the stored path must
    // read back to the same folder.
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
    EXPECT_EQ(base_directory_setting(folder), expected);
}

TEST(CollectionFolder, AMessageNamesSuchAPathReadably)
{
    ProgramFolder folder("1659");
    folder.move_collection_to("jos\xC3\xA9");
    const std::string missing = folder.collection_folder() + "/\xC3\x98rnulf.txt";
    GLB_write_ini_string(folder.settings_file(), "GENERAL", "Text File", missing);
    EXPECT_EQ(folder.run(), 1);
    const auto boxes = folder.boxes();
    // An assertion, because the next line indexes boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The text file \"" + missing + "\" was not found!");
}

class CollectionInOneLetterCase : public testing::TestWithParam<bool>
{
};

TEST_P(CollectionInOneLetterCase, StartsWithNoMessage)
{
    ProgramFolder folder("1659");
    folder.change_letter_case_of_collection(GetParam());
    const bool upper = GetParam();
    // Shows that the names on disk have the wanted case before the program runs. This matters for
    // "lower", since the edition file is written in upper case to begin with.
    EXPECT_TRUE(
        std::filesystem::exists(folder.dir().path() / (upper ? "PROGR_NM.TXT" : "progr_nm.txt")));
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, CollectionInOneLetterCase, testing::Bool(),
                         [](const auto& param_info)
                         { return param_info.param ? "upper" : "lower"; });

} // namespace
} // namespace velmora::test
