// "Copy to HD" as the person meets it: from the disc into a folder that then becomes the base
// directory, bringing that copy up to date from a disc in a drive, the copying window's progress,
// the abort question, and the copy that fails part-way. The folder the program runs from counts
// as a disc when it lies below the test's disc folder.

#include "copying/copy_to_hard_disk.h"
#include "copying/copy_to_hard_disk_texts.h"
#include "copying/message_while_copying_form.h"
#include "copying/target_folder_rules.h"
#include "core/base_directory.h"
#include "core/edition.h"
#include "core/textfile.h"
#include "platform/gui/qt_text.h"
#include "support/as_ordinary_user.h"
#include "support/english_texts.h"
#include "support/scripted_folder_dialog.h"
#include "support/temporary_home.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// Serves as the edition's title, the caption of the message boxes and the first part of the
// proposed folder's name.
constexpr const char* edition_title = "Calls of the Veradine Hills";

// The files of a folder and its sub-folders (hidden ones too), relative to it, sorted.
std::vector<std::string> files_below(const fs::path& folder)
{
    std::vector<std::string> files;
    // With an error code the walk does not throw: a folder that is missing gives an empty list,
    // and an error on the way ends the list there.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs step at every step of the copying window's bar, on the main thread while the worker
// waits for it.
void on_each_step(std::function<void(TMessageWhileCopyingForm& form, int value)> step)
{
    // The window does not exist yet when a test calls this. The queued call waits until events are
    // processed during the copy, and by then the window can be found. The step is captured by
    // value because this function has long returned when it runs.
    QMetaObject::invokeMethod(
        qApp,
        [step]
        {
            // The form is also the context of the connection, so the connection ends with the
            // window and a later copy needs a new call of on_each_step.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TMessageWhileCopyingForm*>(widget))
                    QObject::connect(form->progress_bar, &QProgressBar::valueChanged, form,
                                     [form, step](int value) { step(*form, value); });
        },
        Qt::QueuedConnection);
}

// Holds a small disc folder, the answers the person will give and the place of the copy. The base
// directory decides what copy_to_hard_disk does: on the disc it copies from there, elsewhere it
// brings the copy up to date.
class CopyToHardDiskTest : public testing::Test
{
  protected:
    CopyToHardDiskTest()
    {
        GLB_set_textfile(&texts_);
        TEdition edition = fallback_edition();
        edition.title = edition_title;
        // Makes "Calls of the Veradine Hills 1.0", the folder name that the proposed place for the
        // copy must end with.
        edition.folder_name = std::string(edition_title) + " 1.0";
        GLB_set_edition(edition);
        GLB_set_message_caption(edition_title);
        write_disc();
        GLB_set_base_directory(disc_);
    }
    ~CopyToHardDiskTest() override
    {
        // The edition, caption, text file and base directory are all global, so each is put back
        // for the tests that follow.
        GLB_set_base_directory(saved_base_directory_);
        GLB_set_edition(fallback_edition());
        GLB_set_message_caption("");
        GLB_set_textfile(nullptr);
    }

    // Media in four of the six folders (localities and smalpict are missing), one of them with a
    // long path, and two files beside them.
    void write_disc()
    {
        // A folder name of 120 letters makes a path too long for the line in the copying window,
        // which then has to shorten it.
        const std::string long_folder = "tapes/" + std::string(120, 'f');
        for (const auto& [name, size] :
             std::vector<std::pair<std::string, std::size_t>>{{"big_pict/a_first.jpg", 1000},
                                                              {"big_pict/b_second.jpg", 12000},
                                                              {"distmaps/WREN/17-1.bmp", 300},
                                                              {"tapes/07/03b_MF.WAV", 400},
                                                              {long_folder + "/08a_MF.WAV", 10},
                                                              {"Voices/lang1/WREN/17.wav", 200},
                                                              {"PROGR_NM.TXT", 6},
                                                              {"data/table.dat", 50}})
        {
            const std::string path = dir_.write("disc/" + name, std::string(size, 'x'));
            // The files are dated 500 hours back, so a copy that merely got the present time would
            // not pass the comparison in expect_same_file.
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(500));
        }
    }

    // The disc's folder and what lies below it are on a CD-ROM; it is the one mounted disc.
    TCopyToHardDiskSystem system() const
    {
        // The functions capture their own copy of the path, so they do not depend on this call.
        // Being on the disc is a matter of the beginning of the path: "disc/empty" counts,
        // "copies" does not.
        const std::string disc_folder = dir_.file("disc");
        return {[disc_folder](const std::string& folder)
                { return folder.starts_with(disc_folder); },
                [disc_folder] { return std::vector<std::string>{disc_folder}; }};
    }

    // The person chooses the folder for the copy (and answers a question to create it).
    void copy_from_disc_into(const std::string& folder)
    {
        // The answer is put in the queue before the call, because copy_to_hard_disk asks for the
        // folder and finishes the copy before it returns.
        folders_.answers.push_back(folder);
        copy_to_hard_disk(system());
    }

    std::vector<std::string> texts_shown() const
    {
        std::vector<std::string> texts;
        for (const test::ShownBox& box : messages_.shown())
            texts.push_back(box.text);
        return texts;
    }

    // The media files of the disc that the copy gets.
    static std::vector<std::string> media_files(const std::vector<std::string>& all)
    {
        // Leaves out the two files beside the media folders; all others on the disc are expected
        // in the copy.
        std::vector<std::string> media;
        for (const std::string& file : all)
            if (file != "PROGR_NM.TXT" && !file.starts_with("data/"))
                media.push_back(file);
        return media;
    }

    void expect_same_file(const std::string& name) const
    {
        const fs::path source = fs::path(disc_) / name;
        const fs::path copied = fs::path(copy_) / name;
        EXPECT_EQ(test::read_file(copied), test::read_file(source)) << name;
        // The time has to match as well, since size and time are what a later copy goes by when it
        // decides whether a file is already there.
        EXPECT_EQ(fs::last_write_time(copied), fs::last_write_time(source)) << name;
    }

    const Ttextfile_handler texts_ = test::english_texts();
    // Read while the members are being set up, before the constructor's body changes the base
    // directory.
    const std::string saved_base_directory_ = GLB_base_directory();
    test::ScriptedMessages messages_;
    test::ScriptedFolderDialog folders_;
    test::TemporaryHome home_;
    test::TempDir dir_;
    // Both paths come from dir_, so they have to stay below it. This one ends with a slash, so
    // file names can be added directly; copy_ has none, and the tests add it.
    const std::string disc_ = dir_.file("disc/");
    const std::string copy_ = dir_.file("copies/Veradine");
};

TEST_F(CopyToHardDiskTest, FromTheDiscCopiesTheMediaFoldersAndTheCopyBecomesTheBaseDirectory)
{
    messages_.answer_next(mb::id_yes); // create the folder
    copy_from_disc_into(copy_);

    const std::string proposed = (home_.documents() / "My Quenlow Files" /
                                  "Copies of CD- and DVD-ROMs" / "Calls of the Veradine Hills 1.0")
                                     .string();
    EXPECT_EQ(CPY_proposed_copy_folder(), proposed);
    EXPECT_EQ(folders_.start_folders, std::vector<std::string>{proposed});
    EXPECT_EQ(folders_.titles, std::vector<std::string>{"Copy the Collection to the Hard Disk"});
    // Two boxes in all: the question about creating the folder, and the report at the end.
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown()[0].text, CPY_create_folder_question);
    EXPECT_EQ(messages_.shown()[1].text, CPY_succeeded_message(copy_ + "/"));
    EXPECT_EQ(messages_.shown()[1].flags, mb::icon_information);
    EXPECT_EQ(messages_.shown()[1].caption, edition_title);

    // The folder was given without a slash at its end; the base directory gets one.
    EXPECT_EQ(GLB_base_directory(), copy_ + "/");
    const std::vector<std::string> media = media_files(files_below(disc_));
    EXPECT_EQ(files_below(copy_), media) << "the media and nothing else, no temporary file";
    for (const std::string& name : media)
        expect_same_file(name);
    // A media folder that the disc lacks is not created empty in the copy.
    EXPECT_FALSE(fs::exists(fs::path(copy_) / "localities"));
    EXPECT_FALSE(fs::exists(fs::path(copy_) / "smalpict"));
}

TEST_F(CopyToHardDiskTest, RunAgainOnACompleteCopyItCopiesNothing)
{
    copy_from_disc_into(copy_ + "/"); // the folder is made without asking as it is answered Yes
    // The folder was given with a slash this time, and the base directory must not end with two.
    ASSERT_EQ(GLB_base_directory(), copy_ + "/");
    messages_.clear();

    // Running from the copy: it is brought up to date from the disc in the drive, which is
    // proposed; it is complete although the disc also holds files beside the media.
    messages_.answer_next(mb::id_yes);
    folders_.answers.push_back(dir_.file("disc"));
    // The base directory is now the copy, which system() does not count as a disc, so this run
    // takes the way of updating.
    copy_to_hard_disk(system());
    EXPECT_EQ(folders_.start_folders.back(), dir_.file("disc"));
    EXPECT_EQ(folders_.titles.back(),
              "Update the Copy: Choose the folder of the disc in the CD-ROM drive");
    EXPECT_EQ(texts_shown(), (std::vector<std::string>{CPY_update_question(copy_ + "/"),
                                                       CPY_already_complete_message(copy_ + "/")}));
    EXPECT_EQ(messages_.shown()[0].flags, mb::yes_no | mb::icon_question);
    EXPECT_EQ(messages_.shown()[1].flags, mb::ok);

    // From the disc again into the same folder: a file already there in the same version is not
    // copied again, so a changed content under the same size and time stays.
    const fs::path copied = fs::path(copy_) / "tapes/07/03b_MF.WAV";
    // Noted before the file is overwritten and set again afterwards, as writing changes it. With
    // 400 bytes as before, size and time both match the disc's file although the content differs.
    const auto time = fs::last_write_time(copied);
    std::ofstream(copied, std::ios::binary) << std::string(400, 'y');
    fs::last_write_time(copied, time);
    GLB_set_base_directory(disc_);
    messages_.clear();
    copy_from_disc_into(copy_);
    EXPECT_EQ(texts_shown(), std::vector<std::string>{CPY_succeeded_message(copy_ + "/")});
    // Had the file been copied again, it would hold the disc's letters x.
    EXPECT_EQ(test::read_file(copied), std::string(400, 'y'));
}

TEST_F(CopyToHardDiskTest, CopyingAgainRemovesWhatAKilledCopyLeftButNotWhatARunningCopyWrites)
{
    copy_from_disc_into(copy_);
    // The name of a temporary file holds the process id of its writer and a count, for example
    // ".velmora-copy-123-0.tmp" for process 123. That shows whether the writer is still running.
    const auto temporary = [](pid_t writer, int count)
    { return ".velmora-copy-" + std::to_string(writer) + "-" + std::to_string(count) + ".tmp"; };
    // The id of a process that has ended, so files with this number have no writer any more.
    const pid_t killed = test::ended_process();
    // Lives until the end of the test, so its id belongs to a running process during the copy.
    const test::RunningProcess running;
    // Left-overs of two ended processes in three folders, one of them a sub-folder, so the
    // clearing has to reach below the top of the media folders.
    for (const std::string& left :
         {"tapes/" + temporary(killed, 0), "tapes/07/" + temporary(killed, 1),
          "big_pict/" + temporary(test::ended_process(), 0)})
        dir_.write("copies/Veradine/" + left, std::string(5000, 'x'));
    const std::string being_written = "tapes/" + temporary(running.pid(), 0);
    dir_.write("copies/Veradine/" + being_written, "a copy in another program");

    GLB_set_base_directory(disc_);
    messages_.clear();
    copy_from_disc_into(copy_);
    EXPECT_EQ(texts_shown(), std::vector<std::string>{CPY_succeeded_message(copy_ + "/")});
    std::vector<std::string> expected = media_files(files_below(disc_));
    // The file of the running process is the one addition to the disc's media; the three
    // left-overs must be gone.
    expected.push_back(being_written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_below(copy_), expected);
}

TEST_F(CopyToHardDiskTest, UpdatingACopyCopiesWhatIsMissingOrChangedAndKeepsTheBaseDirectory)
{
    copy_from_disc_into(copy_);
    fs::remove(fs::path(copy_) / "big_pict/a_first.jpg");
    // Differs from the disc's file in size and in time, so it has to be copied again.
    std::ofstream(fs::path(copy_) / "tapes/07/03b_MF.WAV") << "an older version";
    const std::string extra = dir_.write("copies/Veradine/tapes/07/own.WAV", "kept");
    messages_.clear();

    messages_.answer_next(mb::id_yes);
    folders_.answers.push_back(dir_.file("disc"));
    copy_to_hard_disk(system());
    EXPECT_EQ(texts_shown(), (std::vector<std::string>{CPY_update_question(copy_ + "/"),
                                                       CPY_succeeded_message(copy_ + "/")}));
    // An update leaves the base directory alone, as it already is the copy.
    EXPECT_EQ(GLB_base_directory(), copy_ + "/");
    expect_same_file("big_pict/a_first.jpg");
    expect_same_file("tapes/07/03b_MF.WAV");
    EXPECT_EQ(test::read_file(extra), "kept") << "a file only the copy has stays";
}

TEST_F(CopyToHardDiskTest, UpdatingStopsAtAnAnswerThatLeadsNowhere)
{
    copy_from_disc_into(copy_);
    const std::string empty_disc = dir_.file("disc/empty");
    fs::create_directories(empty_disc);
    struct Case
    {
        int answer;
        // No value means that the person cancelled the folder dialog; an empty string is an answer
        // without a folder. Both end the update without a message.
        std::optional<std::string> folder;
        std::string message; // after the question; "" for none
    };
    // The cases go one step further each time: no to the question, no folder chosen, a folder that
    // is not on a disc, and a disc folder that holds no files.
    const Case cases[] = {
        {mb::id_no, std::nullopt, ""},
        {mb::id_yes, std::nullopt, ""},
        {mb::id_yes, "", ""},
        {mb::id_yes, dir_.file("copies"), CPY_not_a_disc_message(dir_.file("copies"))},
        {mb::id_yes, empty_disc, CPY_no_files_message(empty_disc)},
    };
    for (const Case& c : cases)
    {
        messages_.clear();
        messages_.answer_next(c.answer);
        folders_.answers.clear();
        folders_.answers.push_back(c.folder);
        const int questions = folders_.questions;
        copy_to_hard_disk(system());

        // The folder dialog may come up only after a yes. The count goes on over the cases, so it
        // is compared with its value before the call.
        EXPECT_EQ(folders_.questions, questions + (c.answer == mb::id_yes ? 1 : 0));
        std::vector<std::string> expected{CPY_update_question(copy_ + "/")};
        if (!c.message.empty())
            expected.push_back(c.message);
        EXPECT_EQ(texts_shown(), expected) << c.folder.value_or("(cancel)");
        if (!c.message.empty())
        {
            EXPECT_EQ(messages_.shown().back().flags, mb::icon_stop);
        }
        EXPECT_EQ(GLB_base_directory(), copy_ + "/");
    }
}

TEST_F(CopyToHardDiskTest, FromAMissingFolderOnTheDiscNothingIsCopied)
{
    GLB_set_base_directory(dir_.file("disc/not there/"));
    // The message names the root of the mounted disc and not the missing folder. As there is
    // nothing to copy, the person is not asked for a target.
    copy_to_hard_disk(system());
    EXPECT_EQ(texts_shown(), std::vector<std::string>{CPY_no_files_message(
                                 os::mount_root(dir_.file("disc/not there/")))});
    EXPECT_EQ(folders_.questions, 0);
}

TEST_F(CopyToHardDiskTest, TheBarCountsEveryFileOfTheDiscAndTheLineShowsEachFileInItsRoom)
{
    int maximum = 0;
    std::vector<int> values;
    std::vector<QString> lines;
    bool every_line_fits = true;
    // The step refers to variables of this test, which works because the copy runs to its end
    // inside copy_from_disc_into.
    on_each_step(
        [&](TMessageWhileCopyingForm& form, int value)
        {
            maximum = form.progress_bar->maximum();
            values.push_back(value);
            const QLabel& line = *form.lower_label;
            lines.push_back(line.text());
            // The room is the window's width less the label's left margin on both sides: with a
            // width of 400 and a margin of 10 it is 380. Once one line is too long, the result
            // stays false.
            every_line_fits =
                every_line_fits && QFontMetrics(line.font()).horizontalAdvance(line.text()) <=
                                       form.width() - 2 * line.x();
        });
    copy_from_disc_into(copy_);

    const std::size_t media = media_files(files_below(disc_)).size();
    // The disc has 8 files, 6 of them media. The bar therefore runs to 8 but takes 6 steps and
    // ends at 6.
    EXPECT_EQ(maximum, static_cast<int>(files_below(disc_).size()));
    ASSERT_EQ(values.size(), media);
    EXPECT_EQ(values.back(), static_cast<int>(media));
    EXPECT_LT(values.back(), maximum) << "the files beside the media are counted, not copied";
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Copying: ")));
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("/big_pict/a_first.jpg")));
    EXPECT_TRUE(every_line_fits);
    // Looks for a line whose path begins with dots, the sign that its front part was cut off to
    // make it fit.
    const auto shortened = std::find_if(
        lines.begin(), lines.end(),
        [](const QString& line) { return line.startsWith(QStringLiteral("Copying: ....")); });
    ASSERT_NE(shortened, lines.end()) << "the file with the long path";
    const auto long_line = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& line)
                                        { return line.endsWith(QStringLiteral("f/08a_MF.WAV")); });
    ASSERT_NE(long_line, lines.end());
    // The long path loses its beginning, while its end with the file name stays readable.
    EXPECT_TRUE(long_line->startsWith(QStringLiteral("Copying: ....")));
}

TEST_F(CopyToHardDiskTest, AnsweringNoToTheAbortQuestionLetsTheCopyGoOn)
{
    // The folder is there already, so no question about creating it comes first and the scripted
    // answer goes to the abort question.
    fs::create_directories(copy_);
    on_each_step(
        [](TMessageWhileCopyingForm& form, int value)
        {
            // The button is pressed at the first step of the bar, when one file is done and five
            // are still to come.
            if (value == 1)
                form.cancel_button->click();
        });
    messages_.answer_next(mb::id_no);
    copy_from_disc_into(copy_);
    EXPECT_EQ(texts_shown(),
              (std::vector<std::string>{CPY_abort_question, CPY_succeeded_message(copy_ + "/")}));
    EXPECT_EQ(messages_.shown()[0].caption, edition_title);
    // After a no the copy must be complete, just as if nobody had pressed the button.
    EXPECT_EQ(files_below(copy_), media_files(files_below(disc_)));
}

TEST_F(CopyToHardDiskTest, ClosingTheWindowWithYesStopsAfterTheFileBeingCopied)
{
    fs::create_directories(copy_);
    on_each_step(
        [](TMessageWhileCopyingForm& form, int value)
        {
            if (value == 1)
                form.close();
        });
    messages_.answer_next(mb::id_yes);
    copy_from_disc_into(copy_);
    EXPECT_EQ(texts_shown(), (std::vector<std::string>{CPY_abort_question, CPY_aborted_message()}));
    EXPECT_EQ(messages_.shown()[1].flags, mb::icon_stop);
    EXPECT_EQ(files_below(copy_), std::vector<std::string>{"big_pict/a_first.jpg"})
        << "nothing more, and no file half-written";
    expect_same_file("big_pict/a_first.jpg");
    // A stopped copy is not complete, so the program keeps running from the disc.
    EXPECT_EQ(GLB_base_directory(), disc_);
}

// A copy that cannot go on: the copy routine's message, then the failure; the base directory
// stays, whole files stay, and there is no half-written file.
TEST_F(CopyToHardDiskTest, ACopyThatFailsPartWayTellsWhyAndKeepsWhatIsWhole)
{
    const std::string first = "big_pict/a_first.jpg";
    const std::string second = "big_pict/b_second.jpg";
    struct Case
    {
        const char* name;
        // The superuser may read and write whatever the permissions say, so the cases that rest on
        // permissions need an ordinary user.
        bool as_ordinary_user;
        // Writing past this many bytes fails as on a full disk.
        std::optional<rlim_t> size_limit;
        // Run after the disc and the empty target are in place and before rights are given up, so
        // it may set permissions or queue a step for the copying window.
        std::function<void()> prepare;
        std::string message;
        std::vector<std::string> kept;
    };
    const std::string copied_second = copy_ + "/" + second;
    const std::string source_second = disc_ + second;
    // The limit of 8192 bytes lies between the two pictures: the first, with 1000 bytes, is
    // written whole and the second, with 12000, breaks off. That is why the first is kept there.
    const Case cases[] = {
        // The second picture (12000 bytes) does not fit.
        {"a full disk",
         false,
         8192,
         [] {},
         "Something went wrong when writing to \"" + copied_second + "\"",
         {first}},
        {"a read-only folder",
         true,
         std::nullopt,
         [this] { fs::create_directories(fs::path(copy_) / "big_pict"); },
         "Could not open \"" + copy_ + "/" + first + "\" for writing.",
         {}},
        {"a source file that cannot be read",
         true,
         std::nullopt,
         [this, source_second]
         {
             // Opens the target to everyone, so the ordinary user can write the first picture and
             // the copy fails at the unreadable second one and not before.
             fs::permissions(copy_, fs::perms::all);
             fs::permissions(source_second, fs::perms::none);
         },
         "Could not open \"" + source_second + "\" for reading.",
         {first}},
        {"a source file that vanishes",
         false,
         std::nullopt,
         [source_second]
         {
             // The file is removed at the first step, after the copy has begun but before the
             // second picture's turn, so it is missing only when it is to be opened.
             on_each_step(
                 [source_second](TMessageWhileCopyingForm&, int value)
                 {
                     if (value == 1)
                         fs::remove(source_second);
                 });
         },
         "Could not open \"" + source_second + "\" for reading.",
         {first}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cases change permissions and delete files, so the disc is built anew as well as the
        // copy.
        fs::remove_all(dir_.file("copies"));
        fs::remove_all(disc_);
        write_disc();
        fs::create_directories(copy_);
        messages_.clear();
        c.prepare();
        {
            // The rights and the size limit belong to this block. Both are back to normal when it
            // ends, before the checks below read the files and the next case clears the folders.
            std::optional<test::AsOrdinaryUser> user;
            // The user is changed only for the cases that ask for it. If that does not succeed the
            // case is skipped with a note, because the permissions would then prove nothing.
            if (c.as_ordinary_user && !user.emplace().unprivileged())
            {
                std::cerr << "skipped: cannot drop to an ordinary user\n";
                continue;
            }
            std::optional<test::FileSizeLimit> full_disk;
            if (c.size_limit)
                full_disk.emplace(*c.size_limit);
            copy_from_disc_into(copy_);
        }
        // First the reason, which names the file, then the general message that the copy from the
        // disc failed.
        EXPECT_EQ(texts_shown(), (std::vector<std::string>{c.message, CPY_failed_message(disc_)}));
        EXPECT_EQ(messages_.shown()[0].flags, mb::icon_stop);
        EXPECT_EQ(messages_.shown()[1].flags, mb::icon_stop);
        EXPECT_EQ(GLB_base_directory(), disc_);
        EXPECT_EQ(files_below(copy_), c.kept) << "whole files only, no temporary file";
        for (const std::string& name : c.kept)
            expect_same_file(name);
    }
}

} // namespace
} // namespace velmora
