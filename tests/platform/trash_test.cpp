/*
 * Checks moving files and folders to a desktop trash, where the item goes under files and a
 * .trashinfo text with its old path and date goes under info. Plain tests cover the path encoding
 * and the info text. The fixture points XDG_DATA_HOME at a temporary folder, so the other tests
 * work on a trash of their own. The failure tests check that the source stays in place and no
 * entry is left behind.
 */
#include "platform/os.h"
#include "platform/trash.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

TEST(TrashTest, PercentEncodesPaths)
{
    struct Case
    {
        std::string path;
        std::string encoded;
    };
    // Slashes stay, since they separate the parts of the path. Encoding works on bytes, not
    // characters, so the two UTF-8 bytes C3 A9 become %C3%A9.
    const Case cases[] = {
        {"/home/ann/a-b_c.d~e", "/home/ann/a-b_c.d~e"},
        {"/home/ann/My Sounds/100%.wav", "/home/ann/My%20Sounds/100%25.wav"},
        {"/x/caf\xC3\xA9", "/x/caf%C3%A9"},
        {"/x/a\nb#?&=+", "/x/a%0Ab%23%3F%26%3D%2B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::percent_encoded_path(c.path), c.encoded) << c.path;
}

TEST(TrashTest, InfoTextHoldsPathAndLocalDate)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2; // March
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    // Lets mktime decide whether daylight saving time applies; a fixed value could move the hour
    // in some time zones.
    when.tm_isdst = -1;
    EXPECT_EQ(os::trash_info_text("/a b/c.wav", std::mktime(&when)),
              "[Trash Info]\nPath=/a%20b/c.wav\nDeletionDate=2024-03-07T09:05:03\n");
}

// Points XDG_DATA_HOME at a temporary folder for one test.
class TrashFolderTest : public testing::Test
{
  protected:
    TrashFolderTest()
    {
        // An unset variable is kept apart from an empty one, so that the destructor can unset it
        // again.
        if (const char* value = std::getenv("XDG_DATA_HOME"))
            saved_ = value;
        setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
    }
    ~TrashFolderTest() override
    {
        if (saved_)
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    fs::path trash() const { return data_home.path() / "Trash"; }

    test::TempDir data_home;
    test::TempDir files;

  private:
    std::optional<std::string> saved_;
};

TEST_F(TrashFolderTest, MovesTheFileAndWritesItsInfo)
{
    const std::string file = files.write("My Sounds/call 1.wav", "RIFF");
    ASSERT_TRUE(os::move_to_trash(file));

    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::read_file(trash() / "files" / "call 1.wav"), "RIFF");
    const std::string info = test::read_file(trash() / "info" / "call 1.wav.trashinfo");
    // The date is that of the run, so only its form is checked; the path is captured and compared
    // below.
    const std::regex form("\\[Trash Info\\]\nPath=(.*)\nDeletionDate="
                          "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(info, match, form)) << info;
    EXPECT_EQ(match[1].str(), os::percent_encoded_path(file));
    // The folder must be open to its owner alone, which is mode 0700.
    EXPECT_EQ(fs::status(trash() / "files").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TrashFolderTest, GivesEachTrashedFileItsOwnName)
{
    // Each name is also the content of the file trashed in that round, so the second loop can tell
    // which file got which name. Numbering starts at 2 and follows the extension.
    const char* expected[] = {"a.wav", "a.wav.2", "a.wav.3"};
    for (const char* name : expected)
    {
        const std::string file = files.write("a.wav", name);
        ASSERT_TRUE(os::move_to_trash(file)) << name;
    }
    for (const char* name : expected)
    {
        EXPECT_EQ(test::read_file(trash() / "files" / name), name);
        EXPECT_TRUE(fs::exists(trash() / "info" / (std::string(name) + ".trashinfo"))) << name;
    }
}

TEST_F(TrashFolderTest, AnInfoFileLeftBehindReservesItsName)
{
    files.write("b.wav", "new");
    // No item of this name lies under files, yet the info file alone makes the name taken, so the
    // new file becomes b.wav.2.
    data_home.write("Trash/info/b.wav.trashinfo", "[Trash Info]\n");
    ASSERT_TRUE(os::move_to_trash(files.file("b.wav")));
    EXPECT_EQ(test::read_file(trash() / "files" / "b.wav.2"), "new");
    EXPECT_FALSE(fs::exists(trash() / "files" / "b.wav"));
}

TEST_F(TrashFolderTest, MovesAFolderWithItsContents)
{
    files.write("show/one.wav", "1");
    // The trailing slash must not leave the trashed folder without a name: it still arrives as
    // show.
    ASSERT_TRUE(os::move_to_trash(files.file("show") + "/"));
    EXPECT_FALSE(fs::exists(files.file("show")));
    EXPECT_EQ(test::read_file(trash() / "files" / "show" / "one.wav"), "1");
}

TEST_F(TrashFolderTest, FailuresChangeNothing)
{
    EXPECT_FALSE(os::move_to_trash(files.file("missing.wav")));
    EXPECT_FALSE(os::move_to_trash(""));
    EXPECT_FALSE(fs::exists(trash() / "files" / "missing.wav"));

    // A trash folder that cannot be made.
    const std::string file = files.write("c.wav", "c");
    // With a plain file in its place, no trash folder can be made. Writing that file also needs
    // the failed calls above to have created no Trash folder.
    data_home.write("Trash", "a file, not a folder");
    EXPECT_FALSE(os::move_to_trash(file));
    EXPECT_EQ(test::read_file(file), "c");
}

TEST(TrashMoveTest, AFolderThatCannotBeMovedLeavesNoInfo)
{
    // A folder cannot be moved into its own trash, which lies inside it.
    test::TempDir dir;
    dir.write("box/d.wav", "d");
    const fs::path trash = dir.path() / "box" / "data" / "Trash";
    // The target lies at box/data/Trash, below the folder being moved, so the move has to fail and
    // its info file has to be taken back. The checks below need both subfolders to exist, since
    // is_empty throws for a missing path.
    EXPECT_FALSE(os::move_to_trash_folder(dir.file("box"), trash.string()));
    EXPECT_EQ(test::read_file(dir.path() / "box" / "d.wav"), "d");
    EXPECT_TRUE(fs::is_empty(trash / "info"));
    EXPECT_TRUE(fs::is_empty(trash / "files"));
}

} // namespace
} // namespace velmora
