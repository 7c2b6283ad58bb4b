// The texts of the folder chooser, and the chooser that the program's automation answers.

#include "copying/target_folder_chooser.h"
#include "copying/target_folder_texts.h"
#include "core/textfile.h"
#include "support/english_texts.h"
#include "support/scripted_folder_dialog.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// The 64-bit type matters: 5000 megabytes, used below, are 5,242,880,000 bytes, more than 32 bits
// can hold.
constexpr std::uint64_t megabyte = 1024 * 1024;

Ttextfile_handler program_texts()
{
    return test::english_texts();
}

TEST(TargetFolderTextsTest, JoinsTheSectionsLinesAroundTheMegabytesNeeded)
{
    const Ttextfile_handler texts = program_texts();
    GLB_set_textfile(&texts);
    const auto lines = CPY_target_folder_lines(CPY_audio_cd_folder_section);
    // The lines have been read by now; joining them with the number needs no installed text file.
    GLB_set_textfile(nullptr);
    const TTargetFolderTexts made = CPY_target_folder_texts(lines, 650);
    EXPECT_EQ(made.caption, "Choose a Folder for the Audio CD");
    EXPECT_EQ(made.first_label,
              "Choose the folder in which the MP3 files for the audio CD are to be made. If it "
              "already holds files, you will be asked whether they may be deleted.");
    EXPECT_EQ(made.second_label, "Only drives with enough free space are listed. A folder that "
                                 "does not exist yet will be created when you press OK.");
    EXPECT_EQ(made.space_needed_label, "The MP3 files need about 650 MB of free disk space.");
    EXPECT_EQ(made.no_drive_message,
              "No drive has enough free space for the MP3 files: about 650 MB are needed.");
}

TEST(TargetFolderTextsTest, MissingLinesCountAsEmpty)
{
    // Only the caption and the two lines of the first label are given, and those two are joined
    // with nothing between them. The number brings its own spaces, so they remain when the text
    // around it is empty.
    const TTargetFolderTexts made = CPY_target_folder_texts({"Caption", "A", "B"}, 7);
    EXPECT_EQ(made.caption, "Caption");
    EXPECT_EQ(made.first_label, "AB");
    EXPECT_EQ(made.second_label, "");
    EXPECT_EQ(made.space_needed_label, " 7 ");
    // No space follows the number here, because the line after it is expected to start with its
    // own, as " MB are needed." does in the fixture below.
    EXPECT_EQ(made.no_drive_message, " 7");
}

// Runs the automated chooser with a fixed need of 100 megabytes. The free space, the folder answer
// and the message answers are all scripted, so the real disk's free space plays no part.
class AutomatedChooserTest : public testing::Test
{
  protected:
    // Every drive has the given free space.
    bool choose(std::uint64_t free_megabytes, std::string& folder,
                const TTargetFolderOptions& options, const std::string& missing_part = {})
    {
        TAutomatedTargetFolderChooser chooser(
            [&](const std::string& path) -> std::optional<std::uint64_t>
            {
                asked_free_space_of.push_back(path);
                return free_megabytes * megabyte;
            });
        // folder goes in as the proposal and comes back as the chosen folder; the tests expect it
        // untouched when the result is false.
        return chooser.choose({texts, 0, options, 100, missing_part}, folder);
    }

    // The position of a line decides its use. The first is the dialog's title; the ninth and tenth
    // enclose the number in the message about missing room.
    const std::vector<std::string> texts = {"Copy the Collection",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "The copy needs about",
                                            "MB",
                                            "",
                                            "No drive has room: about",
                                            " MB are needed.",
                                            ""};
    std::vector<std::string> asked_free_space_of;
    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(AutomatedChooserTest, TakesTheAnsweredFolderAndCreatesItAsTheOptionsSay)
{
    // The answer ends in a separator and the resulting folder does not. Neither Copy nor Velmora
    // exists yet, so two levels have to be created.
    const std::string answer = dir.file("Copy/Velmora/");
    test::ScriptedFolderDialog person;
    person.answers = {answer};
    std::string folder = dir.file("Sounds");
    // 101 megabytes is the smallest whole number that passes when 100 are needed. With the third
    // option off, the missing folder is created without a question.
    EXPECT_TRUE(choose(101, folder, {true, true, false}, "Velmora Copy"));
    EXPECT_EQ(folder, dir.file("Copy/Velmora"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(person.titles, std::vector<std::string>{"Copy the Collection"});
    // The proposal: the proposed folder's existing part with the missing rest below it.
    EXPECT_EQ(person.start_folders, std::vector<std::string>{dir.file("Sounds/Velmora Copy")});
    // The free space of a folder not made yet is that of the folder it will be made in.
    EXPECT_EQ(asked_free_space_of, std::vector<std::string>{dir.path().string()});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AutomatedChooserTest, CancelKeepsTheFolder)
{
    test::ScriptedFolderDialog person; // no answer: the person cancels
    std::string folder = dir.file("Sounds");
    // With 5000 megabytes free, lack of room cannot be the reason for the false result.
    EXPECT_FALSE(choose(5000, folder, {true, true, false}));
    EXPECT_EQ(folder, dir.file("Sounds"));
    EXPECT_EQ(person.titles.size(), 1u);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AutomatedChooserTest, ADriveWithoutMoreRoomThanNeededGivesTheMessageAndCancels)
{
    test::ScriptedFolderDialog person;
    person.answers = {dir.file("Copy")};
    std::string folder = dir.path().string();
    // Free space equal to the need is refused: 100 against 100 fails here, while 101 passes above.
    EXPECT_FALSE(choose(100, folder, {true, true, false}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "No drive has room: about 100 MB are needed.");
    EXPECT_EQ(messages.shown()[0].flags, mb::ok | mb::icon_stop);
    EXPECT_EQ(folder, dir.path().string());
    // The room is checked before anything is created, so a refusal leaves no empty folder behind.
    EXPECT_FALSE(fs::exists(dir.file("Copy")));
}

TEST_F(AutomatedChooserTest, AnAnswerRefusedOnOkCountsAsACancel)
{
    test::ScriptedFolderDialog person;
    person.answers = {dir.file("Copy")};
    std::string folder = dir.path().string();
    messages.answer_next(mb::id_no);
    // Turning on the third option brings up the question before a missing folder is created. After
    // the No there is no second round: the chooser returns false, and neither the folder variable
    // nor the disk changes.
    EXPECT_FALSE(choose(5000, folder, {true, true, true}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, CPY_create_folder_question);
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_FALSE(fs::exists(dir.file("Copy")));
}

// The split falls after the deepest folder that exists. Nothing is created inside dir, so Not/Yet
// belongs to the missing rest in the first two cases.
TEST(TargetFolderProposalTest, SplitsTheFolderAndPutsTheMissingPartBelowIt)
{
    test::TempDir dir;
    struct Case
    {
        std::string folder;
        std::string missing_part;
        std::string existing_part;
        std::string missing_rest;
    };
    for (const Case& c :
         {Case{dir.file("Not/Yet/"), "/Velmora", dir.path().string(), "Not/Yet/Velmora"},
          Case{dir.file("Not/Yet"), "", dir.path().string(), "Not/Yet"},
          Case{dir.path().string(), "Velmora/Audio CD", dir.path().string(), "Velmora/Audio CD"},
          Case{dir.path().string(), "", dir.path().string(), ""},
          Case{"", "Velmora", "/", "Velmora"}})
    {
        // Separators at the joint collapse into one: "Not/Yet/" with "/Velmora" gives
        // "Not/Yet/Velmora". An empty folder counts as the root, and an existing folder with no
        // missing part leaves an empty rest.
        const TProposedFolder proposed = CPY_split_proposed_folder(c.folder, c.missing_part);
        EXPECT_EQ(proposed.existing_part, c.existing_part) << c.folder << " + " << c.missing_part;
        EXPECT_EQ(proposed.missing_rest, c.missing_rest) << c.folder << " + " << c.missing_part;
    }
}

// Without an installed chooser the program's folder dialog answers, on the system's free space.
TEST(TargetFolderChooserTest, TheDefaultChooserAsksTheProgramsFolderDialog)
{
    test::ScriptedMessages messages;
    test::TempDir dir;
    test::ScriptedFolderDialog person;
    person.answers.push_back(dir.file("Audio CD"));
    std::string folder = dir.path().string();
    // The need is 0 megabytes because the free space is the machine's real one here; a larger
    // figure would make the test depend on how full the disk is.
    EXPECT_TRUE(choose_target_folder({"Caption"}, folder, 0, {true, true, false}, 0, "Audio CD"));
    // One question counted by the scripted dialog shows that the default chooser really went
    // through the program's folder dialog.
    EXPECT_EQ(person.questions, 1);
    EXPECT_EQ(folder, dir.file("Audio CD"));
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace velmora
