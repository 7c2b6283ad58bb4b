// The messages of the copy to the hard disk, made from the program's text file, and the file
// line of the copying window shortened to fit.

#include "copying/copy_to_hard_disk_texts.h"
#include "core/textfile.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class CopyTextsTest : public testing::Test
{
  protected:
    CopyTextsTest() { GLB_set_textfile(&texts_); }
    ~CopyTextsTest() override { GLB_set_textfile(nullptr); }

    const Ttextfile_handler texts_ = test::english_texts();
};

TEST_F(CopyTextsTest, JoinTheLinesAroundTheRealPaths)
{
    // A folder with a space and a letter outside plain ASCII stays as it is.
    const std::string folder = "/home/ann/My Copies/Vögel 1.0/";
    struct Case
    {
        std::string made;
        std::string expected;
    };
    const Case cases[] = {
        {CPY_update_question(folder),
         "The program now uses the copy of the collection in the folder \"/home/ann/My "
         "Copies/V\xF6gel 1.0/\" on the hard disk.\nDo you want to bring this copy up to date "
         "from the disc in a CD-ROM drive?"},
        {CPY_disc_folder_title(), "Update the Copy: Choose the folder of the disc in the CD-ROM "
                                  "drive"},
        {CPY_not_a_disc_message("/home/ann"), "The folder /home/ann is not on a CD-ROM drive."},
        {CPY_no_files_message("/media/ann/BIRDS"),
         "The disc could not be read: no files were found in /media/ann/BIRDS"},
        {CPY_already_complete_message(folder),
         "The copy in the folder /home/ann/My Copies/V\xF6gel 1.0/ is already complete and up to "
         "date. Nothing needs to be copied."},
        {CPY_succeeded_message(folder),
         "The collection has been copied to the folder \"/home/ann/My Copies/V\xF6gel 1.0/\" "
         "without problems.\nFrom now on the program uses the files in this folder."},
        {CPY_failed_message(folder),
         "Not all files could be copied. The program goes on using the files in the folder "
         "\"/home/ann/My Copies/V\xF6gel 1.0/\" as before.\nThe files copied so far have been "
         "kept; run the command again to complete the copy."},
        {CPY_aborted_message(), "Copying was cancelled.\nThe files copied so far have been kept; "
                                "run the command again to complete the copy."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

// The line fits when it has at most this many characters.
std::string line_within(std::size_t characters, const std::string& path)
{
    return CPY_file_line("Copying:", path,
                         [&](const std::string& text) { return text.size() <= characters; });
}

TEST(CopyFileLineTest, ShortensTheLeadingPartOfAPathThatDoesNotFit)
{
    struct Case
    {
        std::size_t room;
        std::string path;
        std::string expected;
    };
    const std::string path = "/home/ann/Copies/tapes/12/A15_WM.WMA"; // 36 characters
    const std::string drive_path = "D:\\tapes\\12\\A15_WM.WMA";      // 22 characters
    const Case cases[] = {
        // Fits: shown whole.
        {100, path, "Copying: " + path},
        {45, path, "Copying: " + path},
        // The first step swaps four characters for the dots, so the first shorter text drops
        // five: "...." and the path from its sixth character.
        {44, path, "Copying: ..../ann/Copies/tapes/12/A15_WM.WMA"},
        {40, path, "Copying: ..../Copies/tapes/12/A15_WM.WMA"},
        {20, path, "Copying: ...._WM.WMA"},
        // A path with a drive keeps the drive and its separator.
        {31, drive_path, "Copying: " + drive_path},
        {30, drive_path, "Copying: D:\\....\\12\\A15_WM.WMA"},
        {22, drive_path, "Copying: D:\\....WM.WMA"},
        // Nothing fits: only the dots are left of the path.
        {5, path, "Copying: ...."},
        {5, drive_path, "Copying: D:\\...."},
    };
    for (const Case& c : cases)
    {
        const std::string made = line_within(c.room, c.path);
        EXPECT_EQ(made, c.expected) << c.room << " " << c.path;
        EXPECT_TRUE(made.size() <= c.room || made.ends_with("....")) << made;
    }
}

} // namespace
} // namespace velmora
