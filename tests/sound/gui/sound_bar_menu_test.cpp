// What a sound bar says and asks: the base-directory question for a missing or short sound file,
// the messages for a missing track file, the recording's information, the sound editor started
// with the file as one argument, the menu items that depend on the recording and on features of
// other windows, and the message at start when there is no sound output.

#include "core/gui/sound_editor.h"
#include "platform/audio_output.h"
#include "platform/media_devices.h"
#include "sound/gui/sound_bar_speed.h"
#include "support/sound_bar_fixture.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace velmora
{
namespace
{

using test::ScriptedFolderDialog;
using test::SoundBarWindowTest;

// The person at the program-file dialog.
class ScriptedProgramChooser final : public TProgramChooser
{
  public:
    // Counts the question before running on_ask, so a hook already finds itself counted. The two
    // strings are ignored; the result is whatever the test left in answer, and an answer left
    // empty plays the part of a cancelled dialog.
    std::optional<std::string> choose_program(const std::string&, const std::string&) override
    {
        ++asked;
        if (on_ask)
            on_ask();
        return answer;
    }
    std::optional<std::string> answer;
    int asked = 0;
    std::function<void()> on_ask;
};

class SoundBarMenuTest : public SoundBarWindowTest
{
  protected:
    // Unfolds the species before looking up its bars, so a recording's file fields that should
    // shape the bar are set before this call, through own_items. Tests that only need the file can
    // write it afterwards through bar.item().
    Tsound_bar& first_bar_of(Tspecies& species)
    {
        unfold(species);
        std::vector<Tsound_bar*> bars = bars_of(species);
        EXPECT_FALSE(bars.empty());
        return *bars.front();
    }
    // Expected messages are put together from the same numbered texts as the bar's own, so the
    // tests pin which texts appear and in what order, not their wording.
    static std::string text(int number) { return SB_text(number); }
};

// --- Opening.

TEST_F(SoundBarMenuTest, AMissingFileAsksForTheBaseDirectoryAndCancelLeavesTheBarClosedQuietly)
{
    // No answer is queued, so the dialog's one question ends as a cancel. No sound file is written
    // in this test, which is what brings the question up.
    ScriptedFolderDialog dialog;
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    click(bar);
    EXPECT_EQ(dialog.questions, 1);
    EXPECT_FALSE(bar.IsOpened());
    EXPECT_FALSE(bar.IsPlaying());
    // A failed opening must not leave the bar registered as the program's current one.
    EXPECT_EQ(Tsound_bar::current(), nullptr);
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(GLB_base_directory(), base_);
}

TEST_F(SoundBarMenuTest, TheFolderTheUserNamesIsWhereTheFileIsFound)
{
    ScriptedFolderDialog dialog;
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    test::TempDir copy;
    // Kind 0 is plain WAVE; it is set before write_sound makes the file.
    bar.item().recording->sound_file_kind = 0;
    // The file goes only into the copy's folder, so the bar cannot find it under the base
    // directory the fixture set up. write_sound is given the folder with its closing slash, while
    // the dialog below answers without one.
    write_sound(*bar.item().recording, 2000, copy.path().string() + "/");
    dialog.answers.push_back(copy.path().string());
    click(bar);
    // One question is enough: the named folder holds the file and its 2000 ms are above the
    // one-second limit.
    EXPECT_EQ(dialog.questions, 1);
    EXPECT_TRUE(bar.IsPlaying());
    // The slash missing from the answer is added before the folder becomes the base directory. The
    // settings must hold the same form, or the next start would look in a different place.
    EXPECT_EQ(GLB_base_directory(), copy.path().string() + "/");
    EXPECT_EQ(GLB_read_ini_string(GLB_general_section, GLB_base_directory_key, ""),
              copy.path().string() + "/");
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(SoundBarMenuTest, AFileShorterThanASecondAsksAgainAndCancelSaysNothing)
{
    ScriptedFolderDialog dialog;
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    bar.item().recording->sound_file_kind = 0;
    // The file is where it belongs but lasts 500 ms, so it is its length that brings the question.
    // Files of 1500 ms in the other tests play without one.
    write_sound(*bar.item().recording, 500);
    click(bar);
    EXPECT_EQ(dialog.questions, 1);
    EXPECT_FALSE(bar.IsOpened());
    EXPECT_TRUE(messages().shown().empty());
}

// A recording of an audio CD whose tracks lie on the disc, or were copied to the hard disk, and
// whose track file is not there.
TEST_F(SoundBarMenuTest, AMissingTrackFileIsNamedWithItsFolder)
{
    for (const bool copied : {false, true})
    {
        SCOPED_TRACE(copied ? "copied to the hard disk" : "on the disc");
        ScriptedFolderDialog dialog;
        Tspecies& species = species_with_recordings(true);
        Tcutpart& recording = *own_items(species).front()->recording;
        TaudioCD& cd = *recording.audio_cd;
        // Takes away the folder of CD tracks under the base directory, so the track file is
        // missing in the first pass. In the second pass the empty folder elsewhere has the same
        // effect.
        std::filesystem::remove_all(base_ + GLB_audio_cds_folder);
        test::TempDir elsewhere;
        // The folder expected in the message when the tracks lie on the disc; the copied case
        // replaces it below with the hard disk directory.
        std::string folder =
            GLB_media_path(std::string(GLB_audio_cds_folder) + "/" + cd.folder_name);
        if (copied)
        {
            cd.on_disc = false;
            cd.copied_to_hard_disk = true;
            cd.hard_disk_directory = elsewhere.path().string() + "/";
            folder = cd.hard_disk_directory;
        }
        Tsound_bar& bar = first_bar_of(species);
        // Even a recording of an audio CD is played from a sound file here, which is why a missing
        // track file can be reported. The frame is what marks the bar as one of a CD.
        ASSERT_EQ(bar.player_kind(), Tsound_bar::TPlayerKind::sound_file);
        EXPECT_TRUE(bar.has_frame());
        // Messages gather over both passes, so they are emptied here to let the count below cover
        // this click alone.
        messages().clear();
        click(bar);
        EXPECT_FALSE(bar.IsOpened());
        ASSERT_EQ(messages().shown().size(), 1u);
        // The folder follows text 6 and precedes text 7 without any space added, so those two
        // texts must bring their own separators; the track number gets its spaces here.
        EXPECT_EQ(messages().shown()[0].text, text(5) + " " + std::to_string(recording.cd_track) +
                                                  " " + text(6) + folder + text(7));
        // The mask takes the icon out of the flags, so the check does not depend on which buttons
        // the box has.
        EXPECT_EQ(messages().shown()[0].flags & mb::icon_mask, mb::icon_stop);
        // Only the folder of the disc's tracks is asked for.
        EXPECT_EQ(dialog.questions, copied ? 0 : 1);
        // Goes back to the species' header and folds it, so that first_bar_of unfolds it anew in
        // the next pass with the changed CD fields.
        view().set_current_line(list().selectable_line(header_of(species)));
        press(Qt::Key_Minus, Qt::KeypadModifier);
    }
}

TEST_F(SoundBarMenuTest, AnAudioCdBarMovesInWholeSecondsAndHasNoSoundEditor)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings(true));
    // The thumb counts tenths of a second, so a step of 10 is one second. A bar of an ordinary
    // file steps by 5.
    EXPECT_EQ(bar.small_step(), 10);
    QTest::keyClick(bar.button(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(bar.thumb(), 10);
    // The enabled state of the items is settled by prepare_menu, so it has to run before isEnabled
    // is asked.
    bar.prepare_menu();
    EXPECT_FALSE(bar.menu_item(2)->isEnabled());
    // Its texts stand one pixel higher for the frame around its controls.
    Tsound_bar& file_bar = first_bar_of(species_with_recordings());
    EXPECT_EQ(bar.text_height(), file_bar.text_height() + 1);
    EXPECT_FALSE(file_bar.has_frame());
}

// --- Information.

TEST_F(SoundBarMenuTest, TheInformationOfARecordingWithItsOwnFileIsItsPathAsItIs)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    // write_sound returns the path it wrote, which serves as the expected information.
    const std::string path = write_sound(*bar.item().recording, 1500);
    // The path names the file that exists: its letter case is the disc's own.
    EXPECT_EQ(bar.info_text(), text(8) + ": " + path);
    // Cuts off text 8 and the two characters of the colon and space, which leaves the bare path to
    // look up on the disk.
    EXPECT_TRUE(std::filesystem::exists(bar.info_text().substr(text(8).size() + 2)));
    bar.menu_item(1)->trigger();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, bar.info_text());
    // The flags are compared whole: an OK button and no icon, unlike the messages about missing
    // files, whose icon is checked through the mask.
    EXPECT_EQ(messages().shown()[0].flags, mb::ok);
}

TEST_F(SoundBarMenuTest, TheInformationOfAnAudioCdRecordingNamesCdTrackStartAndLength)
{
    Tspecies& species = species_with_recordings(true);
    Tcutpart& recording = *own_items(species).front()->recording;
    TaudioCD& cd = *recording.audio_cd;
    recording.cd_track = 3;
    // Times are shown in tenths: 12340 ms is 123 tenths and reads 12.3, and 8000 ms is 80 tenths
    // and reads 8.0.
    recording.cd_offset_ms = 12340;
    recording.length_ms = 8000;
    test::TempDir copy;
    cd.on_disc = false;
    cd.copied_to_hard_disk = true;
    cd.hard_disk_directory = copy.path().string() + "/";
    // The track number has two digits in the file name, so track 3 is looked for as Track 03.wav.
    // The content does not matter, because this test asks for the information and never plays.
    copy.write("Track 03.wav", "not played here");
    Tsound_bar& bar = first_bar_of(species);
    // The first line names the CD, the second its track, start and length, and the third the
    // copied file. The path is written with a single slash although hard_disk_directory already
    // ends in one.
    EXPECT_EQ(bar.info_text(), text(9) + " \"" + cd.label + "\"\n" + text(10) + " 3, " + text(11) +
                                   " 12.3 " + text(12) + ", " + text(13) + " 8.0 " + text(12) +
                                   ".\n" + text(14) + " '" + copy.path().string() +
                                   "/Track 03.wav'.");
    // Without a start within the track and without a copy, two parts fewer.
    recording.cd_offset_ms = 0;
    cd.copied_to_hard_disk = false;
    // The same bar answers differently without being reopened, so the information is put together
    // from the recording and its CD at each call. An offset of 0 drops the start, and clearing the
    // copied flag drops the line with the path.
    EXPECT_EQ(bar.info_text(), text(9) + " \"" + cd.label + "\"\n" + text(10) + " 3, " + text(13) +
                                   " 8.0 " + text(12) + ".");
}

// --- The sound editor.

class SoundEditorTest : public SoundBarMenuTest
{
  protected:
    SoundEditorTest()
    {
        // The editor: a script that writes each argument it gets on a line of its own.
        editor_ = scripts_.write("editor.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' "
                                              "\"$a\"; done > \"$0.out\"\n");
        // The script needs the execute permission to be started as a program. The notes file in a
        // later test goes without this step.
        std::filesystem::permissions(editor_, std::filesystem::perms::owner_all);
        // From here on the question for an editor goes to chooser_, which counts it and answers at
        // once, so no real dialog waits for a person.
        services_.program_chooser = &chooser_;
    }
    // The editor runs as a process of its own, so its output is polled every 20 ms for up to five
    // seconds. Waiting for a closing newline keeps a half-written line from being returned; an
    // empty result means nothing complete arrived in time. The output of an earlier start stays in
    // the file until the next start overwrites it.
    std::string editor_output()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < give_up)
        {
            const std::string text = test::read_file(editor_ + ".out");
            if (!text.empty() && text.back() == '\n')
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    // Holds the editor, the output it writes beside itself, and the paths that tests name without
    // creating a file there.
    test::TempDir scripts_;
    std::string editor_;
    ScriptedProgramChooser chooser_;
};

TEST_F(SoundEditorTest, TheEditorGetsTheRecordingsFileAsOneArgumentWithoutAShell)
{
    // A collection folder whose name a shell would split and run the rest of.
    test::TempDir parent;
    // A shell would end the command at the semicolon and run touch, and the space would cut the
    // path in two. Passed as one argument, the name arrives whole.
    const std::string base = parent.path().string() + "/disc copy; touch pwned/";
    std::filesystem::create_directories(base);
    // The bar looks for the recording under the base directory, so this must be the same folder
    // that write_sound is given below.
    GLB_set_base_directory(base);
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    const std::string file = write_sound(*bar.item().recording, 1500, base);
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, editor_);
    bar.prepare_menu();
    ASSERT_TRUE(bar.menu_item(2)->isEnabled());
    bar.menu_item(2)->trigger();
    // The script prints one line for each argument, so the path followed by a single newline shows
    // that it came as one argument with its space and semicolon intact.
    EXPECT_EQ(editor_output(), file + "\n");
    EXPECT_EQ(chooser_.asked, 0);
    // The relative name is looked up in the test's working directory, where a touch run by a shell
    // started from here would have left it.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(messages().shown().empty());
    // The button gets the focus back after the start. On a desktop that leaves the window inactive
    // no widget in it can have the focus, so that case is let through.
    EXPECT_TRUE(bar.button()->hasFocus() || !window_->isActiveWindow());
}

TEST_F(SoundEditorTest, AMissingEditorIsChosenFirstAndCancelStartsNothing)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    const std::string file = write_sound(*bar.item().recording, 1500);
    // A path inside the temporary folder at which nothing is created, so the configured editor is
    // certain to be missing.
    const std::string missing = scripts_.file("no-editor-here");
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, missing);

    // The chooser's answer is still empty, so this first attempt is cancelled: nothing starts and
    // the setting keeps the missing path.
    bar.open_in_sound_editor();
    EXPECT_EQ(chooser_.asked, 1);
    EXPECT_FALSE(std::filesystem::exists(editor_ + ".out"));
    EXPECT_EQ(GLB_sound_editing_program(), missing);

    // The second attempt finds the same missing path, asks again, and now both stores the chosen
    // editor and starts it with the recording in the same call.
    chooser_.answer = editor_;
    bar.open_in_sound_editor();
    EXPECT_EQ(chooser_.asked, 2);
    EXPECT_EQ(editor_output(), file + "\n");
    EXPECT_EQ(GLB_sound_editing_program(), editor_);
}

TEST_F(SoundEditorTest, AMissingEditorIsNamedBeforeTheDialogOpens)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    write_sound(*bar.item().recording, 1500);
    const std::string missing = scripts_.file("no-editor-here");
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, missing);
    std::size_t said_before_dialog = 0;
    // Notes how many messages had been shown at the moment the question came. The total afterwards
    // could not tell whether the message came before the dialog or after it.
    chooser_.on_ask = [&] { said_before_dialog = messages().shown().size(); };

    bar.open_in_sound_editor();
    EXPECT_EQ(chooser_.asked, 1);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(said_before_dialog, 1u);
    // The message gives the configured path, so the user sees which program is missing before
    // choosing another.
    EXPECT_EQ(messages().shown()[0].text, text(21) + " " + missing + "\n" + text(22));
    EXPECT_EQ(messages().shown()[0].flags & mb::icon_mask, mb::icon_exclamation);

    // A program that is there opens without a word.
    chooser_.answer = editor_;
    // The setting still holds the missing path after the cancelled attempt, so this call gives the
    // second message and the second question before the editor starts.
    bar.open_in_sound_editor();
    EXPECT_FALSE(editor_output().empty());
    EXPECT_EQ(chooser_.asked, 2);
    // With an existing program configured, the third call adds neither a question nor a message:
    // both counts stay at the 2 reached by the two attempts with the missing path.
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, editor_);
    bar.open_in_sound_editor();
    EXPECT_EQ(chooser_.asked, 2);
    EXPECT_EQ(messages().shown().size(), 2u);
}

TEST_F(SoundEditorTest, AnEditorThatCannotStartIsExplained)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    write_sound(*bar.item().recording, 1500);
    // A file that exists but is no program.
    const std::string not_a_program = scripts_.write("notes.txt", "just text");
    // The path exists, so the missing-editor question is not what is tested here; the failure
    // comes from trying to start the file.
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, not_a_program);
    bar.open_in_sound_editor();
    ASSERT_FALSE(messages().shown().empty());
    // The explanation is looked for in the last box, so a message shown before it would not
    // disturb the test.
    const test::ShownBox& last = messages().shown().back();
    EXPECT_EQ(last.caption, SB_editor_error_caption);
    EXPECT_EQ(last.flags & mb::icon_mask, mb::icon_exclamation);
    // Fragments are searched instead of comparing the whole text, because other sentences stand
    // around them.
    EXPECT_NE(last.text.find("Either the sound editing program is not present, or its file name "
                             "is incorrect.\n"),
              std::string::npos);
    EXPECT_NE(last.text.find("<" + std::string(SB_default_sound_editor_web_address) + ">.\n"),
              std::string::npos);
    EXPECT_NE(last.text.find("please correct it in the Options dialog."), std::string::npos);
}

// --- Menu items that depend on other windows.

TEST_F(SoundBarMenuTest, PlayListAndMp3ItemsWaitForTheirFeaturesAndFollowTheirRules)
{
    Tspecies& species = species_with_recordings();
    std::vector<Tcupaitem*> items = own_items(species);
    items[0]->recording->sound_file_kind = 2; // a WAVE file with MP3 data
    items[1]->recording->sound_file_kind = 0; // plain WAVE
    unfold(species);
    write_sound(*items[0]->recording, 1500);
    write_sound(*items[1]->recording, 1500);
    // The bars are matched to their recordings by the address of the item, so the test does not
    // rely on the order in which bars_of returns them.
    Tsound_bar* mp3_bar = nullptr;
    Tsound_bar* pcm_bar = nullptr;
    for (Tsound_bar* bar : bars_of(species))
    {
        if (&bar->item() == items[0])
            mp3_bar = bar;
        if (&bar->item() == items[1])
            pcm_bar = bar;
    }
    ASSERT_TRUE(mp3_bar && pcm_bar);

    // Without the play list and the MP3 export both stay off.
    mp3_bar->prepare_menu();
    // Both sound files exist by now, so what keeps items 3 and 4 off is that no service for them
    // has been set.
    EXPECT_FALSE(mp3_bar->menu_item(3)->isEnabled());
    EXPECT_FALSE(mp3_bar->menu_item(4)->isEnabled());

    std::vector<std::pair<Tcupaitem*, int>> added;
    std::vector<QWidget*> bar_windows;
    std::vector<Tcupaitem*> exported;
    // The play list window is not showing: the item opens it.
    services_.play_list_visible = [] { return false; };
    // The services are filled in after the bars were made. The items come on at the next
    // prepare_menu, so that call looks at the services afresh.
    services_.add_to_play_list = [&](QWidget& bar_window, Tcupaitem& item, int number)
    {
        bar_windows.push_back(&bar_window);
        added.emplace_back(&item, number);
    };
    services_.make_mp3 = [&](Tcupaitem& item, const TRecordingDescriptionService* description)
    {
        exported.push_back(&item);
        // The export receives the list itself as the source of descriptions for the recording.
        EXPECT_EQ(description, &list());
    };
    mp3_bar->prepare_menu();
    EXPECT_TRUE(mp3_bar->menu_item(3)->isEnabled());
    EXPECT_TRUE(mp3_bar->menu_item(4)->isEnabled());
    pcm_bar->prepare_menu();
    // The export service is set by now, yet the item stays off, because this recording is plain
    // WAVE and holds no MP3 data to export.
    EXPECT_FALSE(pcm_bar->menu_item(4)->isEnabled());

    // A QAction that is disabled ignores trigger, so the items had to be enabled above. The slots
    // run within the call, so the results can be checked straight away.
    mp3_bar->menu_item(3)->trigger();
    mp3_bar->menu_item(4)->trigger();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, items[0]);
    // The play list is also told the recording's number, the one its bar shows in this list.
    EXPECT_EQ(added[0].second, mp3_bar->recording_number());
    EXPECT_EQ(bar_windows[0], window_.get()) << "the play list docks to the bar's main window";
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0], items[0]);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(SoundBarMenuTest, TheMenuCaptionsComeFromTheTexts)
{
    Tsound_bar& bar = first_bar_of(species_with_recordings());
    const QList<QAction*> items = bar.menu()->actions();
    // The recording's four items come first; after a separator, the speed and the loop.
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[0]->text().toStdString(), text(1) + "...");
    EXPECT_EQ(items[1]->text().toStdString(), text(2));
    EXPECT_EQ(items[2]->text().toStdString(), text(3));
    EXPECT_EQ(items[3]->text().toStdString(), text(4) + "...");
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text().toStdString(), SB_speed_text(1));
    EXPECT_NE(items[5]->menu(), nullptr);
    // The position and the text number differ by one: items 6, 7 and 8 carry texts 7, 8 and 9.
    // Texts 3, 5 and 6 belong to entries inside the submenu, where the speed tests find them.
    for (int i = 6; i < 9; ++i)
        EXPECT_EQ(items[i]->text().toStdString(), SB_speed_text(i + 1)) << "item " << i;
}

// --- At start.

TEST(SoundOutputAtStart, NoOutputDeviceIsSaidOnceWithTextZero)
{
    // The first line after the section's name is text 0, the one the message must show; the line
    // below it must not appear.
    const Ttextfile_handler texts =
        Ttextfile_handler::from_text("$[SOUNDBARS]\nNo sound output.\nline 2\n");
    GLB_set_textfile(&texts);
    test::ScriptedMessages messages;
    // With the tests' usual driver an output can be opened, so the first call stays silent.
    SB_tell_if_no_sound_output();
    EXPECT_TRUE(messages.shown().empty());

    // The driver is remembered before it is changed, as an empty string if the variable was not
    // set.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // Closes the output opened by the first call. While it is open the changed driver name would
    // have no effect, since SDL reads the variable when its audio starts.
    TAudioOutput::instance().close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SB_tell_if_no_sound_output();
    TAudioOutput::instance().close();
    // The driver is put back before the checks, so a failing one cannot leave the unusable name
    // for tests that follow.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "No sound output.");
    EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_stop);
    // The program keeps a pointer to texts, which ends with this test, so the pointer is cleared
    // first.
    GLB_set_textfile(nullptr);
}

} // namespace
} // namespace velmora
