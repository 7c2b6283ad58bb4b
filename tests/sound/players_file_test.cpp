// The players of sound files through the real media device service: every kind of file the
// collections hold, the stretch rules, the base operations, the error texts and the codec prompt.

#include "core/edition.h"
#include "core/globals.h"
#include "sound/players_fixture.h"
#include "writers/sound_writers.h"

#include <filesystem>
#include <fstream>

namespace velmora
{
namespace
{

using test::PlayersTest;

// The file name of a recording of the kind, as the collection names it.
std::string name_of_kind(int kind)
{
    // Indexed by the kind, which must be 0 to 7: kind 2 gives "call_MF.WAV", kind 7 "call_WM.WMA".
    static const char* const suffixes[] = {"", "_R", "_MF", "_MC", "_MT", "_M4", "_M2", "_WM"};
    return std::string("call") + suffixes[kind] + (kind == 7 ? ".WMA" : ".WAV");
}

// The answer goes to OpenCutPartFile as its second argument; kinds 0, 1 and 7 pass false.
bool is_mp3_in_wave_kind(int kind)
{
    return kind >= 2 && kind <= 6;
}

// Builds the expected message as context, blank, code, colon and text. The text comes from the
// device service itself, so the tests check how a message is put together and not the wording of
// the service.
std::string error_message(const std::string& context, int code)
{
    std::string text;
    EXPECT_TRUE(TMediaDevices::error_text(code, text)) << code;
    return context + " " + std::to_string(code) + ": " + text;
}

// Players made in the test bodies are destroyed before the fixture's device service, which they
// point to.
class FilePlayersTest : public PlayersTest
{
  protected:
    std::string tone_file(const std::string& name, int length_ms, int kind = 0)
    {
        const std::string path = dir.file(name);
        // EXPECT and not ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(writers::write_sound_file_of_kind(path, kind,
                                                      writers::synthesise_tone(880, length_ms)));
        return path;
    }
};

TEST_F(FilePlayersTest, EveryKindOfRecordingFileOpensWhole_AndPlays)
{
    for (int kind = 0; kind <= 7; ++kind)
    {
        SCOPED_TRACE(name_of_kind(kind));
        const std::string path = dir.file(name_of_kind(kind));
        ASSERT_TRUE(writers::write_sound_file_of_kind(
            path, kind, writers::synthesise_call(writers::TCallKind::trill, 3000, 7)));

        // A new player for each kind, so no state carries over from the file before.
        TCutPartFilePlayer player(&devices);
        int length = 0;
        // Starts as true, so the check below proves that a successful open clears it.
        bool file_problem = true;
        ASSERT_TRUE(player.OpenCutPartFile(path, is_mp3_in_wave_kind(kind), length, file_problem));
        EXPECT_FALSE(file_problem);
        EXPECT_NEAR(length, 3000, 100); // MPEG frames and WMA blocks round the length
        EXPECT_NE(player.device_id(), 0u);

        ASSERT_TRUE(player.Play(true));
        EXPECT_TRUE(player.playing_flag());
        EXPECT_TRUE(player.IsPlaying());
        // Waits up to two seconds for the position to pass 100 ms, which shows that playing really
        // advances and is not merely flagged.
        EXPECT_GT(position_past(player, 100), 100);
        EXPECT_TRUE(player.Stop());
        EXPECT_FALSE(player.playing_flag());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(player.Close());
        EXPECT_EQ(player.device_id(), 0u);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilePlayersTest, AFileMustGoOnOneSecondPastTheStretchStart)
{
    // With 1500 ms of sound, a start at 500 leaves exactly 1000 ms and opens; 501 leaves 999 and
    // is refused. A start at 2000 lies past the end altogether.
    const std::string path = tone_file("short.WAV", 1500);
    struct Case
    {
        int start;
        bool opens;
    };
    const Case cases[] = {{0, true}, {500, true}, {501, false}, {1000, false}, {2000, false}};
    for (const auto& c : cases)
    {
        TSoundFilePlayer player(&devices);
        // Far longer than the file, so a stretch that runs over the end is not what gets an open
        // refused; the start alone decides.
        int length = 60000;
        bool file_problem = false;
        EXPECT_EQ(player.OpenFile(path, c.start, length, file_problem), c.opens) << c.start;
        EXPECT_EQ(file_problem, !c.opens) << c.start;
        EXPECT_EQ(player.device_id() != 0, c.opens) << c.start;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilePlayersTest, MissingAndUnreadableFilesAreFileProblemsWithoutAMessage)
{
    // Three ways to fail: no file at all, a file that begins with RIFF but holds no wave data, and
    // a folder in place of a file.
    const std::string not_sound = dir.write("not_sound.WAV", "RIFF this is no sound at all");
    for (const std::string& path : {dir.file("missing.WAV"), not_sound, dir.path().string()})
    {
        TCutPartFilePlayer player(&devices);
        int length = 0;
        // Starts as false, so the open itself has to report the problem.
        bool file_problem = false;
        EXPECT_FALSE(player.OpenCutPartFile(path, false, length, file_problem)) << path;
        EXPECT_TRUE(file_problem) << path;
        EXPECT_EQ(player.device_id(), 0u);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FilePlayersTest, TheStretchIsCutAtTheEndOfTheFile)
{
    const std::string path = tone_file("long.WAV", 3000);
    struct Case
    {
        int start;
        int requested;
        int length;
    };
    // The length comes back as the smaller of the request and what is left after the start: from
    // 1000 in a 3000 ms file, 2000 just fits and 5000 becomes 2000. From 0, one millisecond too
    // many is cut to 3000.
    const Case cases[] = {
        {1000, 1500, 1500}, {1000, 2000, 2000}, {1000, 5000, 2000}, {0, 3001, 3000}};
    for (const auto& c : cases)
    {
        TSoundFilePlayer player(&devices);
        // Goes in as the requested length and comes out as the length granted.
        int length = c.requested;
        bool file_problem = false;
        ASSERT_TRUE(player.OpenFile(path, c.start, length, file_problem));
        EXPECT_EQ(length, c.length) << c.start << " " << c.requested;
    }
}

TEST_F(FilePlayersTest, PlayingEndsAtTheStretchEnd)
{
    TSoundFilePlayer player(&devices);
    // The stretch covers 1000 to 1400 ms of the file. Without a stop at its end, playing would run
    // on to 3000 and the position would be near 2000.
    int length = 400;
    bool file_problem = false;
    ASSERT_TRUE(player.OpenFile(tone_file("tone.WAV", 3000), 1000, length, file_problem));
    ASSERT_TRUE(player.Play(true));
    // Nobody calls Stop here: the player has to come to rest by itself within the two seconds that
    // the wait allows.
    ASSERT_TRUE(eventually([&] { return !player.IsPlaying(); }));
    int position = 0;
    EXPECT_TRUE(player.GetPosition(position));
    EXPECT_NEAR(position, 400, 30); // relative to the stretch start, stopped at its end
}

TEST_F(FilePlayersTest, PositionsAreRelativeToTheStretchStart_AndSeekMovesThem)
{
    TSoundFilePlayer player(&devices);
    // More than the file has left: 5000 less the start of 1000 gives the 4000 expected below.
    int length = 10000;
    bool file_problem = false;
    ASSERT_TRUE(player.OpenFile(tone_file("tone.WAV", 5000), 1000, length, file_problem));
    EXPECT_EQ(length, 4000);

    ASSERT_TRUE(player.SeekTo(2000));
    int position = -1;
    EXPECT_TRUE(player.GetPosition(position));
    EXPECT_EQ(position, 2000);
    ASSERT_TRUE(player.Play(false)); // from where it was moved to
    // Position 2000 of the stretch is 3000 in the file. The upper bound of 3000 below leaves a
    // second of slack for a slow machine, yet would catch a position counted from the start of the
    // file.
    const int moved_on = position_past(player, 2000);
    EXPECT_GT(moved_on, 2000);
    EXPECT_LT(moved_on, 3000);

    ASSERT_TRUE(player.Stop());
    // The position was past 2000 when stopped, so a value below 1000 shows that playing went back
    // to the start and did not resume.
    ASSERT_TRUE(player.Play(true)); // from the stretch start again
    EXPECT_TRUE(player.GetPosition(position));
    EXPECT_LT(position, 1000);
}

TEST_F(FilePlayersTest, BaseOperationsWithoutADevice)
{
    // With no device held, Stop and Close return false and SeekTo returns true, all without a
    // message box. IsPlaying differs: it asks the device service, and the failed query is shown to
    // the user.
    TSoundFilePlayer player(&devices);
    EXPECT_FALSE(player.Stop());   // nothing open
    EXPECT_FALSE(player.Close());  // nothing open
    EXPECT_TRUE(player.SeekTo(5)); // nothing to move
    EXPECT_TRUE(messages.shown().empty());

    EXPECT_FALSE(player.IsPlaying()); // the question itself fails, and says so
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, error_message("mci_Status", mci::error::invalid_device_id));

    // A paused player stops at once; a closed one is closed once.
    int length = 1000;
    bool file_problem = false;
    ASSERT_TRUE(player.OpenFile(tone_file("tone.WAV", 2000), 0, length, file_problem));
    EXPECT_TRUE(player.Stop());
    EXPECT_TRUE(player.Close());
    // The first Close gave up the device, so the player is back in the state of one that never
    // opened anything.
    EXPECT_FALSE(player.Close());
}

TEST_F(FilePlayersTest, OpeningAgainReleasesTheDeviceHeldBefore)
{
    const std::string path = tone_file("tone.WAV", 2000);
    TSoundFilePlayer player(&devices);
    int length = 1000;
    bool file_problem = false;
    ASSERT_TRUE(player.OpenFile(path, 0, length, file_problem));
    // Kept from before the second open, because the player forgets this number when it takes a new
    // device.
    const std::uint32_t first = player.device_id();
    ASSERT_TRUE(player.Play(true));
    ASSERT_TRUE(player.OpenFile(path, 0, length, file_problem));
    // Playing belonged to the released device; the new one has been opened but not started.
    EXPECT_FALSE(player.playing_flag());
    std::uint32_t mode = 0;
    // Asks the service directly, past the player: an invalid number proves that the old device was
    // closed and not just forgotten.
    EXPECT_EQ(devices.status(first, 0, mci::status_mode, mode), mci::error::invalid_device_id);
}

TEST_F(FilePlayersTest, OpenErrorsNameTheCommandTheDeviceTypeAndTheElement)
{
    const std::string path = tone_file("tone.WAV", 2000);
    struct Case
    {
        std::uint32_t device_type;
        std::string element;
        std::string message;
    };
    // The context ends in ", " and the code follows after a blank of its own.
    const Case cases[] = {
        {mci::devtype_cd_audio, path,
         error_message("mci_Open, Device type = CD Audio, Element name = \"" + path + "\", ",
                       mci::error::no_element_allowed)},
        {600, path,
         error_message("mci_Open, Element name = \"" + path + "\", ",
                       mci::error::invalid_device_name)},
    };
    for (const auto& c : cases)
    {
        TSoundFilePlayer player(&devices);
        bool file_problem = false;
        // The fixture's message list outlives a turn of the loop, so it is emptied to keep the
        // count below at one.
        messages.clear();
        // The same failing open runs twice: with the fourth argument true it shows nothing, with
        // false it shows one box.
        EXPECT_FALSE(player.OpenDevice(c.device_type, c.element, file_problem, true, false));
        EXPECT_TRUE(messages.shown().empty()); // silent
        EXPECT_FALSE(player.OpenDevice(c.device_type, c.element, file_problem, false, false));
        // A refusal because of the device type is not blamed on the file.
        EXPECT_FALSE(file_problem);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
    }
}

TEST_F(FilePlayersTest, ErrorsAreShownWithTheirTextOrAsUnknown)
{
    // No device is opened: ReportError needs just the context and the code.
    TSoundFilePlayer player(&devices);
    player.ReportError("mci_Play", mci::error::hardware);
    // The service has no text for 999, so the message takes the "Unknown Error" form, without the
    // colon.
    player.ReportError("mci_Seek to", 999);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, error_message("mci_Play", mci::error::hardware));
    EXPECT_EQ(messages.shown()[1].text, "mci_Seek to Unknown Error 999");
    for (const auto& box : messages.shown())
    {
        EXPECT_EQ(box.caption, test::players_caption);
        EXPECT_EQ(box.flags, mb::ok | mb::icon_stop);
    }
}

// The codec prompt: a WAVE file of MPEG layer-3 data that the sound output cannot take.
class CodecPromptTest : public FilePlayersTest
{
  protected:
    void SetUp() override
    {
        // The base comes first, as it sets the texts and the caption for message boxes.
        FilePlayersTest::SetUp();
        // Both folders are global state, so they are saved before being replaced and put back in
        // TearDown. The program folder then points to the temporary one, where the tests place
        // their installer.
        working_ = GLB_working_directory_at_start();
        program_ = GLB_program_directory();
        GLB_set_start_directories(working_, dir.path().string() + "/");
        GLB_set_edition(fallback_edition());
        int length = 0;
        bool file_problem = false;
        // Kind 2 with the flag true is what makes this player a candidate for the prompt. If the
        // open fails, gtest does not run the test body.
        ASSERT_TRUE(
            player.OpenCutPartFile(tone_file("call_MF.WAV", 2000, 2), true, length, file_problem));
    }
    void TearDown() override
    {
        GLB_set_start_directories(working_, program_);
        // Undoes the Spanish edition that one test sets, so later tests in the same process start
        // from the fallback.
        GLB_set_edition(fallback_edition());
        FilePlayersTest::TearDown();
    }

    // An installer that leaves a mark when it runs.
    void make_installer()
    {
        // In the shell $0 is the script's own path, so running it creates a file of the same name
        // with ".ran" added, right beside it.
        const std::string path = dir.write(PLY_codec_installer, "#!/bin/sh\n"
                                                                "touch \"$0.ran\"\n");
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    bool installer_ran() const
    {
        // The installer is a process of its own and may leave its mark after ReportError has
        // ended, hence the wait.
        return eventually([&] { return std::filesystem::exists(dir.file("l3codecx.exe.ran")); });
    }

    // The exit code the program ended with, or -1 when it went on.
    int exit_code_of_report(TMCIDevicePlayer& reporting)
    {
        // The end of the program arrives as a TFatalExit exception, so the test can catch it and
        // read the code. Since 0 is a real exit code, -1 stands for a normal return.
        try
        {
            reporting.ReportError("mci_Play", mci::error::wave_outputs_unsuitable);
        }
        catch (const TFatalExit& exit)
        {
            return exit.exit_code;
        }
        return -1;
    }

    // A member of the derived class, so it is destroyed before the device service in the base,
    // which it uses.
    TCutPartFilePlayer player{&devices};
    std::string working_;
    std::string program_;
};

const char* const english_question = "Apparently, no MPEG layer 3 audio decompression codec is "
                                     "installed on your system. Do you want to install it now?";
const char* const english_notice = "This program will terminate after loading the codec "
                                   "installation program. Please reload it when the codec is "
                                   "installed.";

TEST_F(CodecPromptTest, NoLeavesTheCommandFailed)
{
    // Queues the answer that the next message box will give; it has to be set before the call that
    // shows the box.
    messages.answer_next(mb::id_no);
    EXPECT_EQ(exit_code_of_report(player), -1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, english_question);
    // The mask leaves just the button bits, so the icon does not matter to the comparison.
    EXPECT_EQ(messages.shown()[0].flags & mb::buttons_mask, mb::yes_no);
}

TEST_F(CodecPromptTest, YesThenCancelLeavesTheCommandFailed)
{
    // An installer that works is in place, so a missing mark at the end means it was not started,
    // and not that there was nothing to start.
    make_installer();
    // Answers are used in the order queued: Yes for the question, then Cancel for the notice.
    messages.answer_next(mb::id_yes);
    messages.answer_next(mb::id_cancel);
    EXPECT_EQ(exit_code_of_report(player), -1);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, english_notice);
    EXPECT_EQ(messages.shown()[1].flags & mb::buttons_mask, mb::ok_cancel);
    EXPECT_FALSE(std::filesystem::exists(dir.file("l3codecx.exe.ran")));
}

TEST_F(CodecPromptTest, YesThenOkStartsTheInstallerBesideTheProgramAndEndsTheProgram)
{
    make_installer();
    messages.answer_next(mb::id_yes);
    messages.answer_next(mb::id_ok);
    EXPECT_EQ(exit_code_of_report(player), 0);
    EXPECT_TRUE(installer_ran());
    EXPECT_EQ(messages.shown().size(), 2u);
    // The device was released on the way out, before the exception reached the test.
    EXPECT_EQ(player.device_id(), 0u);
}

TEST_F(CodecPromptTest, AnInstallerThatCannotBeStartedIsReportedAndTheProgramGoesOn)
{
    // No installer is written here, so both boxes are agreed to and starting it then fails. The
    // third box reports that, and -1 shows the program was not ended.
    messages.answer_next(mb::id_yes);
    messages.answer_next(mb::id_ok);
    EXPECT_EQ(exit_code_of_report(player), -1);
    ASSERT_EQ(messages.shown().size(), 3u);
    // rfind with position 0 can match just at the beginning, so this is a prefix test; the rest of
    // the message is left open and printed on failure.
    EXPECT_EQ(messages.shown()[2].text.rfind("Could not execute \"" + dir.file("l3codecx.exe"), 0),
              0u)
        << messages.shown()[2].text;
}

TEST_F(CodecPromptTest, SpanishEditionsAskInSpanish)
{
    // A copy of the fallback edition with one field changed, so any difference in the texts comes
    // from that flag.
    TEdition edition = fallback_edition();
    edition.spanish = true;
    GLB_set_edition(edition);
    messages.answer_next(mb::id_yes);
    messages.answer_next(mb::id_cancel);
    EXPECT_EQ(exit_code_of_report(player), -1);
    ASSERT_EQ(messages.shown().size(), 2u);
    // The accented characters are single Windows-1252 bytes. The literal is split after \xBF
    // because D and e are hex digits too and would be read as part of the escape.
    EXPECT_EQ(messages.shown()[0].text,
              "Aparentemente, su computadora no cuenta con un descompresor de sonidos comprimidos "
              "con \"MPEG layer 3\". \xBF"
              "Desea instalarlo ahora?");
    EXPECT_EQ(messages.shown()[1].text,
              "Este programa terminar\xE1 despu\xE9s de cargar el programa instalador del "
              "descompresor. Por favor, c\xE1rguelo, nuevamente, cuando el descompresor est\xE9 "
              "instalado.");
}

TEST_F(CodecPromptTest, OtherErrorsAndOtherFilesGetTheErrorMessage)
{
    // The right file with another error: no question is asked, and the plain message is shown.
    player.ReportError("mci_Play", mci::error::hardware);

    TCutPartFilePlayer pcm_player(&devices);
    int length = 0;
    bool file_problem = false;
    ASSERT_TRUE(
        pcm_player.OpenCutPartFile(tone_file("call.WAV", 2000), false, length, file_problem));
    // The right error with a plain WAVE file, opened with the flag false: again no prompt, and the
    // program goes on.
    EXPECT_EQ(exit_code_of_report(pcm_player), -1);

    // Two reports gave two boxes, one each, so neither of them led to the codec question.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, error_message("mci_Play", mci::error::hardware));
    EXPECT_EQ(messages.shown()[1].text,
              error_message("mci_Play", mci::error::wave_outputs_unsuitable));
}

} // namespace
} // namespace velmora
