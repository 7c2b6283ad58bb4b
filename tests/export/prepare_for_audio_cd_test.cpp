// A play list as numbered MP3 files for an audio CD: the files and their numbers, the repeated
// rows, the folder that already holds files, a missing sound file, and cancelling.

#include "core/files.h"
#include "export/export_fixture.h"
#include "export/prepare_for_audio_cd.h"
#include "platform/gui/qt_text.h"
#include "support/scripted_folder_dialog.h"

#include <QApplication>
#include <QTimer>

namespace velmora::test
{
namespace
{

// The fixture turns the first MP3 items of the collection into play list rows and runs the command
// on them with the folder chooser replaced by a callback. The sounds are not written by the
// constructor: a test calls write_sounds() first, and may then remove one again.
class PrepareForAudioCDTest : public MP3ExportTest
{
  protected:
    PrepareForAudioCDTest()
    {
        const auto items = own_items_where(mp3_file);
        // With fewer than three items the loop just ends early, so the first test asserts the
        // count before it relies on three rows.
        for (std::size_t i = 0; i < 3 && i < items.size(); ++i)
        {
            Tcupaitem* item = const_cast<Tcupaitem*>(items[i]);
            // The last value is the recording count. The rows get 1, 2 and 1, so one run covers
            // single recordings and a repeated one.
            rows_.push_back({item, MP3_position_in_species(*item), i == 1 ? 2 : 1});
            row_texts_.push_back(list().describe_recording(*item).species_name + " # " +
                                 std::to_string(MP3_position_in_species(*item)));
        }
        target_ = home_.documents().string() + "/CD one";
        std::filesystem::create_directories(target_);
        // With the default folder in place the command shows no box about it, which the tests that
        // count boxes rely on. The first test removes the folder to get that box.
        std::filesystem::create_directories(GLB_default_folder(PREP_default_folder));
    }
    void write_sounds()
    {
        // sources_ runs parallel to rows_: sources_[1] is the sound of row 2. A second call in the
        // same test would append and not replace.
        for (const TPlayListInfo& row : rows_)
            sources_.push_back(write_sound(*row.item->recording, 300));
    }
    // The person at the folder chooser: takes the target folder, or cancels.
    TPrepareForAudioCDContext context(bool choose = true)
    {
        // folder carries the proposal in and the choice out. It is overwritten even when the
        // answer is false, so the return value alone tells the command that the person cancelled.
        // The callback holds this, so the context must not outlive the fixture.
        return {list(), [this, choose](std::string& folder, int megabytes)
                {
                    proposed_ = folder;
                    megabytes_ = megabytes;
                    folder = target_;
                    return choose;
                }};
    }
    void prepare(bool choose = true)
    {
        PREP_prepare_for_audio_cd(rows_, row_texts_, context(choose));
    }
    std::string output(int row) const
    {
        // Rows count from 1 as in the file names, the texts from 0: output(2) takes row_texts_[1]
        // and the number 002.
        return target_ + "/" + PREP_file_name(row, row_texts_[static_cast<std::size_t>(row - 1)]);
    }
    std::vector<std::string> files_in_target() const
    {
        return GLB_list_folder(target_, TListWhat::files, false, false);
    }

    std::vector<TPlayListInfo> rows_;
    std::vector<std::string> row_texts_;
    std::vector<std::string> sources_;
    std::string target_;
    std::string proposed_;
    // A size estimate is never negative, so -1 left here means that the chooser was not asked.
    int megabytes_ = -1;
};

TEST(PrepareFileName, IsTheRowNumberInThreeDigitsAndTheRowText)
{
    EXPECT_EQ(PREP_file_name(3, "Wren # 2"), "003Wren # 2.mp3");
    EXPECT_EQ(PREP_file_name(120, "Wren # 2"), "120Wren # 2.mp3");
}

TEST_F(PrepareForAudioCDTest, EachRowBecomesANumberedFileWithItsRecordingCountTimes)
{
    ASSERT_EQ(rows_.size(), 3u);
    write_sounds();
    // This brings up the question about the default folder. Its answer has to be queued before
    // prepare(), which returns only when the run is over.
    std::filesystem::remove(GLB_default_folder(PREP_default_folder));
    messages().answer_next(mb::id_yes);
    prepare();

    EXPECT_EQ(proposed_, GLB_default_folder(PREP_default_folder));
    EXPECT_TRUE(std::filesystem::is_directory(proposed_)) << "the default folder was made";
    // One box is about the default folder, the other is the closing report.
    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_NE(messages().shown()[0].text.find("the MP3 files for your audio CDs are prepared"),
              std::string::npos);
    EXPECT_EQ(megabytes_, 1) << "three small files round to 0 MB, plus one";
    ASSERT_EQ(files_in_target().size(), 3u);
    for (int row = 1; row <= 3; ++row)
    {
        ASSERT_TRUE(std::filesystem::exists(output(row))) << output(row);
        // The listing has to come in the order of the numbers: the name at index 0 starts with
        // 001, the one at index 2 with 003.
        EXPECT_EQ(files_in_target()[static_cast<std::size_t>(row - 1)].substr(0, 3),
                  "00" + std::to_string(row));
        const std::string once = mp3_data_of_wave(sources_[static_cast<std::size_t>(row - 1)]);
        const std::string audio = audio_after_tag(read_file(output(row)));
        // Row 2 has the count 2, so its file must start with the same MP3 data twice in a row. The
        // comparison covers the length of the expected data, and a shorter file fails it.
        const std::string expected = row == 2 ? once + once : once;
        EXPECT_EQ(audio.substr(0, expected.size()), expected) << "row " << row;
    }
    ASSERT_FALSE(messages().shown().empty());
    const ShownBox& last = messages().shown().back();
    EXPECT_EQ(last.text,
              "The MP3 files for the audio CD are ready.\nYou find them in the folder \"" +
                  target_ + "\" and can burn them to an audio CD with a CD-writing program.");
}

TEST_F(PrepareForAudioCDTest, AFolderThatHoldsFilesIsUsedOnlyWhenTheUserAgrees)
{
    write_sounds();
    const std::string old_file = target_ + "/old.mp3";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the command looks into the folder.
    std::ofstream(old_file) << "old";

    messages().answer_next(mb::id_no);
    prepare();
    EXPECT_EQ(files_in_target(), std::vector<std::string>{"old.mp3"});
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
              "Files are already present in the folder \"" + target_ +
                  "\".\nDo you want to delete them and put the new MP3 files there?");

    messages().clear();
    messages().answer_next(mb::id_yes);
    prepare();
    EXPECT_FALSE(std::filesystem::exists(old_file));
    EXPECT_EQ(files_in_target().size(), 3u);
    // The parent of the documents folder serves as the home folder, and the desktop's trash keeps
    // deleted files below it in Trash/files.
    EXPECT_TRUE(std::filesystem::exists(home_.documents().parent_path() /
                                        ".local/share/Trash/files/old.mp3"))
        << "the old file went to the trash";
}

TEST_F(PrepareForAudioCDTest, AMissingSoundFileStopsAtItsRowAndKeepsTheFilesBefore)
{
    write_sounds();
    std::filesystem::remove(sources_[1]);
    // Done after the removal, so that nothing the resolver may have kept about the file can stand
    // in for it.
    GLB_media_resolver().forget();
    prepare();

    EXPECT_TRUE(std::filesystem::exists(output(1)));
    EXPECT_FALSE(std::filesystem::exists(output(2)));
    // Row 3 still has its sound file. That it gets no output shows that the command stops at the
    // failing row and does not skip it.
    EXPECT_FALSE(std::filesystem::exists(output(3)));
    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_EQ(messages().shown()[0].text, "File #2 not found. Name is: \"" + sources_[1] + "\".");
    EXPECT_EQ(messages().shown()[1].text,
              "The preparation of the audio CD was cancelled or did not succeed. The folder may "
              "hold only some of the files.");
}

TEST_F(PrepareForAudioCDTest, CancellingTheChooserOrTheProgressWritesNothingMore)
{
    write_sounds();
    prepare(false);
    EXPECT_TRUE(files_in_target().empty());
    // Cancelling in the chooser ends without a box, while cancelling the progress below is
    // reported in one.
    EXPECT_TRUE(messages().shown().empty());

    // The person presses Cancel as soon as the progress window shows.
    QTimer::singleShot(0,
                       []
                       {
                           // Nothing handles events between setting the timer and prepare(), so
                           // this runs inside the command, while its progress window is up. The
                           // cast picks that window out of all top-level widgets.
                           for (QWidget* widget : QApplication::topLevelWidgets())
                               if (auto* progress = qobject_cast<TPrepareProgressForm*>(widget))
                                   progress->cancel_button->click();
                       });
    prepare();
    EXPECT_TRUE(files_in_target().empty());
    ASSERT_EQ(messages().shown().size(), 1u);
    // rfind() with position 0 can match at the very start only, so this checks how the text
    // begins.
    EXPECT_EQ(messages().shown()[0].text.rfind("The preparation of the audio CD was cancelled", 0),
              0u);
}

TEST_F(PrepareForAudioCDTest, TheChooserTakesTheCommandsTextsAndCreatesTheChosenFolder)
{
    write_sounds();
    ScriptedFolderDialog chooser_answers;
    const std::string new_folder = target_ + "/new CD";
    chooser_answers.answers.push_back(new_folder);
    messages().answer_next(mb::id_yes);
    // Here the program's own chooser function runs in place of the fixture's callback, with the
    // folder dialog answered from the script. The chosen folder does not exist yet, hence the
    // queued yes.
    PREP_prepare_for_audio_cd(rows_, row_texts_, {list(), PREP_choose_target_folder});

    EXPECT_EQ(chooser_answers.questions, 1);
    ASSERT_FALSE(messages().shown().empty());
    EXPECT_EQ(messages().shown()[0].text, "The specified directory does not exist. Create it?");
    EXPECT_EQ(GLB_list_folder(new_folder, TListWhat::files, false, false).size(), 3u);
}

} // namespace
} // namespace velmora::test
