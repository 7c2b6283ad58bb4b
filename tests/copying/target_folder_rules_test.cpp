// What OK does with the folder in the name box: confirming and creating a missing folder as the
// options say, refusing what cannot be a folder, and the form of the folder returned.

#include "copying/target_folder_rules.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// The three options in order: a missing folder is allowed, it is created on OK, and a question
// comes first. The names below cover the combinations that are used more than once.
constexpr TTargetFolderOptions ask_and_create{true, true, true};
constexpr TTargetFolderOptions create_without_asking{true, true, false};
constexpr TTargetFolderOptions allow_but_not_create{true, false, false};
constexpr TTargetFolderOptions existing_only{false, false, false};

// Messages are answered from a script instead of on screen, and each test has a temporary folder
// of its own to create things in.
class TargetFolderRulesTest : public testing::Test
{
  protected:
    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(TargetFolderRulesTest, TakesAnExistingFolderWithoutAskingAndDropsTheTrailingSeparator)
{
    std::string folder = dir.path().string() + "/";
    EXPECT_TRUE(CPY_accept_target_folder(folder, ask_and_create));
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_TRUE(messages.shown().empty());
}

// Dropping trailing separators must stop at the last one here; otherwise the root would turn into
// an empty path, which is refused as not being a full path.
TEST_F(TargetFolderRulesTest, TheRootKeepsItsSeparator)
{
    std::string folder = "//";
    EXPECT_TRUE(CPY_accept_target_folder(folder, existing_only));
    EXPECT_EQ(folder, "/");
}

TEST_F(TargetFolderRulesTest, NoToTheQuestionKeepsTheDialogOpenAndCreatesNothing)
{
    const std::string wanted = dir.file("Sounds/Audio CD");
    std::string folder = wanted;
    messages.answer_next(mb::id_no);
    EXPECT_FALSE(CPY_accept_target_folder(folder, ask_and_create));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "The specified directory does not exist. Create it?");
    EXPECT_EQ(messages.shown()[0].flags, mb::yes_no | mb::icon_question);
    // Looks at the parent Sounds, which is missing as well, so a half-made path would be noticed
    // too.
    EXPECT_FALSE(fs::exists(dir.file("Sounds")));
    // On a refusal the caller's string stays as it was typed.
    EXPECT_EQ(folder, wanted);
}

// One question covers the whole path, although three levels are missing: Sounds, Velmora and Audio
// CD.
TEST_F(TargetFolderRulesTest, YesCreatesTheFolderWithItsMissingParents)
{
    std::string folder = dir.file("Sounds/Velmora/Audio CD/");
    messages.answer_next(mb::id_yes);
    EXPECT_TRUE(CPY_accept_target_folder(folder, ask_and_create));
    EXPECT_EQ(folder, dir.file("Sounds/Velmora/Audio CD"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(TargetFolderRulesTest, CreatesWithoutAskingWhenTheOptionsDoNotAsk)
{
    // The bytes are the UTF-8 forms of two non-ASCII letters. A hex escape runs on for as long as
    // hex digits follow, so the character after each escape matters: the slash and the r end
    // theirs.
    std::string folder = dir.file("jos\xC3\xA9/\xC3\x98rnulf");
    EXPECT_TRUE(CPY_accept_target_folder(folder, create_without_asking));
    EXPECT_TRUE(fs::is_directory(dir.file("jos\xC3\xA9/\xC3\x98rnulf")));
    EXPECT_TRUE(messages.shown().empty());
}

// Success does not mean that the folder exists: with the second option off, the caller gets the
// tidied path, here Later without its separator, and has to create the folder itself.
TEST_F(TargetFolderRulesTest, WithoutCreateOnOkAMissingFolderIsReturnedButNotCreated)
{
    std::string folder = dir.file("Later/");
    EXPECT_TRUE(CPY_accept_target_folder(folder, allow_but_not_create));
    EXPECT_EQ(folder, dir.file("Later"));
    EXPECT_FALSE(fs::exists(folder));
}

// The yes lets the path through, but creating depends on the second option, which is off here.
TEST_F(TargetFolderRulesTest, YesWithoutCreateOnOkCreatesNothing)
{
    std::string folder = dir.file("Later");
    messages.answer_next(mb::id_yes);
    EXPECT_TRUE(CPY_accept_target_folder(folder, {true, false, true}));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(TargetFolderRulesTest, AMissingFolderIsRefusedWhenCreatingIsNotAllowed)
{
    std::string folder = dir.file("Missing");
    EXPECT_FALSE(CPY_accept_target_folder(folder, existing_only));
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message has to name the folder; the rest of its wording is left open.
    EXPECT_NE(messages.shown()[0].text.find(dir.file("Missing")), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("Missing")));
}

TEST_F(TargetFolderRulesTest, RefusesWhatCannotBeAFolderWithAMessage)
{
    const std::string file = dir.write("notes.txt", "x");
    struct Case
    {
        std::string folder;
        const char* shown_part;
    };
    for (const Case& c :
         {Case{"", "full path"}, Case{"Sounds/Audio CD", "full path"}, Case{file, "is a file"}})
    {
        // Cleared for each case, so that the count of one below belongs to this case alone.
        messages.clear();
        std::string folder = c.folder;
        EXPECT_FALSE(CPY_accept_target_folder(folder, create_without_asking)) << c.folder;
        ASSERT_EQ(messages.shown().size(), 1u) << c.folder;
        EXPECT_NE(messages.shown()[0].text.find(c.shown_part), std::string::npos)
            << messages.shown()[0].text;
    }
    // A relative path would have been created below the working directory, so that is where this
    // looks.
    EXPECT_FALSE(fs::exists("Sounds"));
}

// The path itself does not exist, so it passes as a missing folder, and the failure comes when it
// is to be created below a regular file. That file must survive.
TEST_F(TargetFolderRulesTest, AFileInTheWayOfAParentIsReportedAndNothingIsAccepted)
{
    dir.write("Sounds", "a file, not a folder");
    std::string folder = dir.file("Sounds/Audio CD");
    EXPECT_FALSE(CPY_accept_target_folder(folder, create_without_asking));
    ASSERT_EQ(messages.shown().size(), 1u);
    // The mask leaves just the icon bits, so the buttons of the message are not checked.
    EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_stop);
    EXPECT_TRUE(fs::is_regular_file(dir.file("Sounds")));
}

TEST_F(TargetFolderRulesTest, ResolvesDotsByName)
{
    fs::create_directories(dir.file("a/b"));
    // The two dots remove b from the path and the single dot disappears, which leaves a/c; that
    // folder is missing and gets created.
    std::string folder = dir.file("a/b/../c/./");
    EXPECT_TRUE(CPY_accept_target_folder(folder, create_without_asking));
    EXPECT_EQ(folder, dir.file("a/c"));
    EXPECT_TRUE(fs::is_directory(dir.file("a/c")));
}

// The separator goes in just where one is needed: none is added after the root, which already ends
// in one, and none when there is no rest to add.
TEST(TargetFolderProposalTest, JoinsTheExistingPartAndTheMissingRest)
{
    EXPECT_EQ(CPY_proposed_folder("/home/ann", "Velmora/Audio CD"), "/home/ann/Velmora/Audio CD");
    EXPECT_EQ(CPY_proposed_folder("/", "Velmora"), "/Velmora");
    EXPECT_EQ(CPY_proposed_folder("/home/ann", ""), "/home/ann");
}

} // namespace
} // namespace velmora
