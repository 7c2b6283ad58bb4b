// The audio-CD player, the disc checker and the description of the disc in the drive, through
// the real media device service on CD images that the tests write.

#include "data/collection.h"
#include "platform/cd_drive.h"
#include "sound/players_fixture.h"
#include "writers/sound_writers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace velmora
{
namespace
{

using test::PlayersTest;

// Holds the title of the expected CD, so the tests that compare with it must give their CD exactly
// this title.
const char* const wrong_disc_question =
    "Please insert the CD \"Calls of the Hills, CD 1\". Play it anyway?";

// Writes a CD image of tracks of the given lengths, makes it the (last) CD drive and gives the
// drive's 1-based number.
class CdPlayersTest : public PlayersTest
{
  protected:
    void TearDown() override
    {
        // The image list outlives the fixture object, so it is emptied here to keep this test's
        // drive out of the next test.
        CD_set_image_list({});
        PlayersTest::TearDown();
    }

    int insert_disc(const std::vector<int>& track_lengths_ms, const std::string& name = "disc")
    {
        // Keeps the list in step with the latest image, because the tests work out the expected
        // signature from it.
        tracks.clear();
        for (const int length : track_lengths_ms)
            tracks.push_back(writers::cd_track_of_length(length));
        cue = dir.file(name + ".cue");
        bin = dir.file(name + ".bin");
        EXPECT_TRUE(writers::write_cd_image(cue, bin, tracks));
        return use_drive(cue);
    }
    // Replaces the image list and looks the image up among the audio drives instead of assuming a
    // number: index 0 in the list is drive 1. An image that does not exist on disk is listed as
    // well.
    int use_drive(const std::string& image)
    {
        CD_set_image_list({image});
        const auto drives = CD_audio_drives();
        const auto found = std::find(drives.begin(), drives.end(), image);
        EXPECT_NE(found, drives.end());
        return static_cast<int>(found - drives.begin()) + 1;
    }
    // Deletes the image files but leaves the image list alone, so the drive remains and is merely
    // empty.
    void take_disc_out()
    {
        std::filesystem::remove(cue);
        std::filesystem::remove(bin);
    }

    // The collection takes the CD over, and the reference leads to the CD held there. Numbers
    // follow the count so far: in an empty collection the first CD gets index 1 and disc number
    // 41, the second 2 and 42.
    TaudioCD& audio_cd(const std::string& title, const std::string& signature)
    {
        auto cd = std::make_unique<TaudioCD>();
        cd->disc_index = collection.audio_cd_count() + 1;
        cd->disc_number = 40 + cd->disc_index;
        cd->title = title;
        cd->disc_signature = signature;
        return collection.add_audio_cd(std::move(cd));
    }
    // A stretch of a CD track, with the offset counted from the start of the track. It keeps a
    // pointer to the CD, which therefore has to outlive it.
    Tcutpart recording(TaudioCD& cd, int track, int offset_ms, int length_ms)
    {
        Tcutpart r;
        r.is_file = false;
        r.audio_cd = &cd;
        r.tape_number = cd.disc_number;
        r.cd_track = track;
        r.cd_offset_ms = offset_ms;
        r.length_ms = length_ms;
        return r;
    }

    // The tracks of the last image written. An image put in through use_drive alone does not
    // change them.
    std::vector<writers::TCdImageTrack> tracks;
    std::string cue;
    std::string bin;
    Tdata collection;
};

TEST_F(CdPlayersTest, PlaysAStretchOfATrackOfTheExpectedDisc)
{
    const int drive = insert_disc({5000, 8000, 4000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    const Tcutpart r = recording(cd, 2, 1000, 3000);
    Taudio_CD_key_checker checker;

    TAudioCDTrackPlayer player(&devices);
    // The length goes in as the wish and comes back as what can be played. The stretch ends at
    // 1000 + 3000 = 4000 ms of an 8000 ms track, so it stays 3000.
    int length = r.length_ms;
    ASSERT_TRUE(player.OpenTrack(0, drive, length, &checker, r));
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(GLB_current_cd_track_player(), &player);
    EXPECT_TRUE(player.IsReady());

    ASSERT_TRUE(player.Play(true));
    EXPECT_TRUE(player.IsPlaying());
    const int position = position_past(player, 100);
    EXPECT_GT(position, 100);
    // Positions count from the start of the stretch. Counted from the start of the disc, this one
    // would lie beyond 2000 + 5000 + 1000 = 8000.
    EXPECT_LT(position, 1500);
    EXPECT_TRUE(player.Stop());
    EXPECT_FALSE(player.IsPlaying());

    EXPECT_TRUE(player.Close());
    // An open player is the current one for the whole program; closing has to withdraw it, or the
    // pointer would outlive the player.
    EXPECT_EQ(GLB_current_cd_track_player(), nullptr);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CdPlayersTest, AStretchPastTheTrackEndIsCutThere)
{
    const int drive = insert_disc({5000, 8000, 4000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    struct Case
    {
        int track;
        int offset;
        int requested;
        int length;
    };
    // Track 2 has 8000 ms, so from 6000 there are 2000 left: a wish for 5000 is cut and one for
    // 1999 is kept. Track 3 is asked for exactly whole, and track 1 has 500 ms left after 4500.
    const Case cases[] = {
        {2, 6000, 5000, 2000}, {2, 6000, 1999, 1999}, {3, 0, 4000, 4000}, {1, 4500, 60000, 500}};
    for (const auto& c : cases)
    {
        const Tcutpart r = recording(cd, c.track, c.offset, c.requested);
        TAudioCDTrackPlayer player(&devices);
        int length = c.requested;
        ASSERT_TRUE(player.OpenTrack(0, drive, length, nullptr, r));
        EXPECT_EQ(length, c.length) << c.track << " " << c.offset << " " << c.requested;
    }
}

TEST_F(CdPlayersTest, PlayingEndsAtTheStretchEnd)
{
    const int drive = insert_disc({5000, 8000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    // The stretch ends at 3400 ms of an 8000 ms track, so a stop near 400 comes from the end of
    // the stretch and not from that of the track.
    const Tcutpart r = recording(cd, 2, 3000, 400);
    TAudioCDTrackPlayer player(&devices);
    int length = 400;
    ASSERT_TRUE(player.OpenTrack(0, drive, length, nullptr, r));
    ASSERT_TRUE(player.Play(true));
    ASSERT_TRUE(eventually([&] { return !player.IsPlaying(); }));
    int position = 0;
    EXPECT_TRUE(player.GetPosition(position));
    // A CD frame lasts 1000 / 75 = 13.3 ms, so the tolerance is a little over two frames.
    EXPECT_NEAR(position, 400, 30);
}

TEST_F(CdPlayersTest, AStoppedPlayerToldToSeekPlaysFromThere)
{
    const int drive = insert_disc({5000, 8000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    const Tcutpart r = recording(cd, 2, 1000, 6000);
    TAudioCDTrackPlayer player(&devices);
    int length = 6000;
    ASSERT_TRUE(player.OpenTrack(0, drive, length, nullptr, r));
    ASSERT_TRUE(player.Play(true));
    // Lets the playing get under way first, so that Stop meets a device that has moved.
    position_past(player, 50);
    ASSERT_TRUE(player.Stop());

    ASSERT_TRUE(player.SeekTo(3000));
    int position = 0;
    EXPECT_TRUE(player.GetPosition(position));
    EXPECT_EQ(position, 3000); // kept by the player: the device was not moved

    // False means going on from the kept position; true would begin the stretch again and give a
    // position near 0.
    ASSERT_TRUE(player.Play(false));
    EXPECT_TRUE(player.GetPosition(position));
    EXPECT_GE(position, 3000);
    EXPECT_LT(position, 3500);
    // The bounds above would also hold for a device that stands still, so this waits for it to
    // move on.
    EXPECT_GT(position_past(player, 3000), 3000);
}

TEST_F(CdPlayersTest, APlayingPlayerToldToSeekMovesTheDevice)
{
    const int drive = insert_disc({8000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    const Tcutpart r = recording(cd, 1, 1000, 7000);
    TAudioCDTrackPlayer player(&devices);
    int length = 7000;
    ASSERT_TRUE(player.OpenTrack(0, drive, length, nullptr, r));
    ASSERT_TRUE(player.Play(true));
    ASSERT_TRUE(player.SeekTo(4000));
    // The device stands at the new place (a seek stops it): the track's start on the disc is
    // 2 s in, the stretch 1 s into the track.
    std::uint32_t msf = 0;
    // The format has to be set before the question, as the answer comes in the format in force.
    // The expected 7000 ms is 0 min, 7 s, 0 frames on the disc.
    ASSERT_TRUE(player.SetTimeFormat(mci::format_msf));
    ASSERT_TRUE(player.QueryStatus(0, mci::status_position, msf, false));
    EXPECT_EQ(TAudioCDTrackPlayer::MSFToMs(msf), 2000 + 1000 + 4000);
}

TEST_F(CdPlayersTest, AWrongDiscIsAskedAboutOnce_AfterOk)
{
    const int drive = insert_disc({5000, 8000, 4000});
    // A signature is the number of tracks and then their lengths in seconds. The disc in the drive
    // has "3;5;8;4", so only the first and last lengths differ.
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", "3;4;8;5");
    Taudio_CD_key_checker checker;

    // One answer for three rounds: a second question would fall to its default button, Cancel, and
    // the open would fail.
    messages.answer_next(mb::id_ok);
    // Another track and then the same track again: the acceptance belongs to the disc, not to the
    // track. Each round has a new player, so it is the shared checker that remembers.
    for (const int track : {1, 2, 2})
    {
        const Tcutpart r = recording(cd, track, 0, 2000);
        TAudioCDTrackPlayer player(&devices);
        int length = 2000;
        EXPECT_TRUE(player.OpenTrack(0, drive, length, &checker, r));
        EXPECT_TRUE(player.Play(true)); // checks the disc again
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, wrong_disc_question);
    EXPECT_EQ(messages.shown()[0].flags, mb::ok_cancel | mb::default_button_2);
}

TEST_F(CdPlayersTest, AWrongDiscIsAskedAboutAgainAfterCancel)
{
    const int drive = insert_disc({5000, 8000, 4000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", "3;4;8;5");
    Taudio_CD_key_checker checker;

    messages.answer_next(mb::id_cancel);
    // The second box gets no scripted answer: Cancel is its default button.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const Tcutpart r = recording(cd, 1, 0, 2000);
        TAudioCDTrackPlayer player(&devices);
        int length = 2000;
        // A refusal is not remembered, so the same pair of discs brings up the question in the
        // second round too.
        EXPECT_FALSE(player.OpenTrack(0, drive, length, &checker, r));
        // A refused open leaves nothing behind: no device is held, and the player is not the
        // current one.
        EXPECT_EQ(player.device_id(), 0u);
        EXPECT_EQ(GLB_current_cd_track_player(), nullptr);
    }
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, wrong_disc_question);
    EXPECT_EQ(messages.shown()[1].answer, mb::id_cancel);
}

TEST_F(CdPlayersTest, TheCheckerRemembersOnlyTheLastAcceptedPair)
{
    Taudio_CD_key_checker checker;
    struct Step
    {
        const char* expected;
        const char* actual;
        int answer; // 0: no question
        bool plays;
    };
    // The steps share one checker and build on each other, so their order matters. The Cancel in
    // the sixth step comes after the right disc has wiped the memory, and the seventh step shows
    // that a refusal is not kept as an answer.
    const Step steps[] = {
        {"1;60", "2;60;60", mb::id_ok, true},
        {"1;60", "2;60;60", 0, true},
        {"1;70", "2;60;60", mb::id_ok, true}, // another expected CD asks
        {"1;60", "2;60;60", mb::id_ok, true}, // the first pair is no longer remembered
        {"1;60", "1;60", 0, true},            // the right disc forgets the accepted pair
        {"1;60", "2;60;60", mb::id_cancel, false},
        {"1;60", "2;60;60", mb::id_ok, true},
    };
    for (const auto& step : steps)
    {
        // The count below is for one step, so the boxes of the step before have to go.
        messages.clear();
        if (step.answer != 0)
            messages.answer_next(step.answer);
        EXPECT_EQ(checker.ConfirmDisc("Calls", step.expected, step.actual), step.plays)
            << step.expected << " / " << step.actual;
        EXPECT_EQ(messages.shown().size(), step.answer != 0 ? 1u : 0u)
            << step.expected << " / " << step.actual;
    }
}

TEST_F(CdPlayersTest, TheCheckerReadsItsTextsAndGivesThePlayersTheirMediaMessages)
{
    // The texts are looked up by number. Number 2 is met again below, as the message of a player
    // that finds no disc.
    Taudio_CD_key_checker checker;
    EXPECT_EQ(checker.text(0), "Please insert the CD");
    EXPECT_EQ(checker.text(3), "This is not an audio CD.");
    EXPECT_EQ(checker.text(9), "Player text 9");
}

TEST_F(CdPlayersTest, MoreThan25TracksAreIdentifiedByTheCountAndTheFirst25Lengths)
{
    std::vector<int> lengths;
    // Lengths go round from 1 to 4 s. The last track gets 1000 + 2000 + 5000 = 8000 ms, a length
    // found nowhere else, so it would stand out if it got into the signature.
    for (int i = 0; i < 27; ++i)
        lengths.push_back(1000 + (i % 4) * 1000 + (i == 26 ? 5000 : 0));
    const int drive = insert_disc(lengths);

    TAudioCDTrackPlayer player(&devices);
    ASSERT_TRUE(player.OpenDrive(drive, false));
    std::string signature;
    ASSERT_TRUE(player.ReadDiscSignature(signature, false));
    // Put together by hand as "27;1;2;3;4;1" and so on, so that the player and the helper of the
    // image writer are both held against an independent value. Tracks 26 and 27 count in the
    // number but add no length.
    std::string expected = "27";
    for (int i = 0; i < 25; ++i)
        expected += ";" + std::to_string(lengths[static_cast<std::size_t>(i)] / 1000);
    EXPECT_EQ(signature, expected);
    EXPECT_EQ(signature, writers::cd_image_signature(tracks));
}

TEST_F(CdPlayersTest, TheDiscInTheDriveIsDescribed)
{
    const int drive = insert_disc({5000, 8000, 4000});
    const std::string signature = writers::cd_image_signature(tracks);
    // A text that no description gives, so that a call which writes nothing would be noticed.
    std::string text = "before";

    audio_cd("Other CD", "2;5;8");
    DescribeDiscInDrive(collection, drive, text, &devices);
    EXPECT_EQ(text, "In the drive: an unknown disc");

    audio_cd("Calls of the Hills, CD 1", signature);
    // Two CDs with the same signature: the one added first gives the description.
    audio_cd("Calls of the Hills, CD 1 again", signature);
    DescribeDiscInDrive(collection, drive, text, &devices);
    EXPECT_EQ(text, "In the drive: Calls of the Hills, CD 1");
    EXPECT_EQ(GLB_current_cd_track_player(), nullptr); // the borrowed drive was given back
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CdPlayersTest, AnEmptyDriveIsDescribedThroughThePlayerThatHoldsIt)
{
    const int drive = insert_disc({5000, 8000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    const Tcutpart r = recording(cd, 1, 0, 2000);
    TAudioCDTrackPlayer player(&devices);
    int length = 2000;
    // The player has to hold the drive before the disc goes, so that the description meets a drive
    // already in use.
    ASSERT_TRUE(player.OpenTrack(0, drive, length, nullptr, r));

    take_disc_out();
    std::string text = "before";
    DescribeDiscInDrive(collection, drive, text, &devices);
    EXPECT_EQ(text, "No disc in the drive");
    EXPECT_FALSE(player.IsReady());
    // Not 0 beforehand, to show that a failed question still sets the position to 0.
    int position = 5;
    EXPECT_FALSE(player.GetPosition(position));
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(player.Play(true));
    EXPECT_FALSE(player.SeekTo(1000));
    // An empty drive makes these calls fail without a message, unlike OpenTrack on such a drive in
    // the next test.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CdPlayersTest, AnImageThatIsNotThereIsADriveWithoutADisc)
{
    // The drive number is not needed: this call fills the track list for the signature, and
    // use_drive then puts the missing image in place of the disc.
    insert_disc({5000});
    TaudioCD& cd = audio_cd("Calls of the Hills, CD 1", writers::cd_image_signature(tracks));
    const int missing = use_drive(dir.file("missing.cue"));
    std::string text = "before";
    DescribeDiscInDrive(collection, missing, text, &devices);
    EXPECT_EQ(text, "No disc in the drive");

    const Taudio_CD_key_checker checker; // made at start, it gives the players their texts
    const Tcutpart r = recording(cd, 1, 0, 2000);
    TAudioCDTrackPlayer player(&devices);
    int length = 2000;
    EXPECT_FALSE(player.OpenTrack(0, missing, length, nullptr, r));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, checker.text(2));
    // Without this the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(checker.text(2).empty());
}

TEST_F(CdPlayersTest, ADriveThatCannotBeAskedLeavesTheTextAsItWas)
{
    const int drive = insert_disc({5000});
    std::string text = "before";
    // Drives count from 1, so 0 names none. The image is the last drive, so one more than its
    // number names none either.
    DescribeDiscInDrive(collection, 0, text, &devices);
    EXPECT_EQ(text, "before");
    DescribeDiscInDrive(collection, drive + 1, text, &devices); // no such drive
    EXPECT_EQ(text, "before");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CdPlayersTest, MsfAndTmsfConversions)
{
    EXPECT_EQ(TAudioCDTrackPlayer::MSFToMs(mci_make_msf(0, 2, 0)), 2000);
    // 2 min 3 s are 123000 ms, and 37 of the 75 frames in a second are 493 ms after the fraction
    // is dropped.
    EXPECT_EQ(TAudioCDTrackPlayer::MSFToMs(mci_make_msf(2, 3, 37)), 123000 + 37 * 1000 / 75);
    // The largest value of each part: 15359 s and 74 frames give 15359986 ms.
    EXPECT_EQ(TAudioCDTrackPlayer::MSFToMs(mci_make_msf(255, 59, 74)),
              (255 * 60 + 59) * 1000 + 74 * 1000 / 75);

    struct Case
    {
        int track;
        int ms;
        bool fits;
        std::uint32_t tmsf;
    };
    // Frames are cut, not rounded, so the 37 frames above, once turned into 493 ms, come back as
    // 36. Track and minutes have one byte each: 255 min 59.999 s still fits with frame 74, while
    // minute 256 or track 256 is refused.
    const Case cases[] = {
        {3, 123493, true, mci_make_tmsf(3, 2, 3, 36)}, // 493 ms is 36.975 frames
        {1, 0, true, mci_make_tmsf(1, 0, 0, 0)},
        {255, 256 * 60000 - 1, true, mci_make_tmsf(255, 255, 59, 74)},
        {1, 256 * 60000, false, 0},
        {256, 1000, false, 0},
    };
    for (const auto& c : cases)
    {
        std::uint32_t tmsf = 0;
        EXPECT_EQ(TAudioCDTrackPlayer::MsToTMSF(c.track, c.ms, tmsf), c.fits) << c.ms;
        // After a refusal the value is left unchecked, so callers have to go by the result.
        if (c.fits)
        {
            EXPECT_EQ(tmsf, c.tmsf) << c.ms;
        }
    }
}

TEST_F(CdPlayersTest, APlayerWithoutADeviceHasNoPosition)
{
    TAudioCDTrackPlayer player(&devices);
    // Starts at 7 so that the 0 below is known to have been written by the call.
    int position = 7;
    EXPECT_FALSE(player.GetPosition(position));
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(player.IsReady());
    EXPECT_FALSE(player.Close());
}

// Once a run: tried in a fresh copy of the test program, so that repeated runs each see it.
TEST_F(CdPlayersTest, TheHintAboutCopyingIsShownOnceARun)
{
    // This style starts the program anew for the child. A plain fork would inherit the memory of a
    // hint already shown in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto shown_once = [this]
    {
        TellAboutCopyingToHardDisk();
        TellAboutCopyingToHardDisk();
        // Two calls and one box: the second call has to stay silent.
        const bool once = messages.shown().size() == 1 &&
                          messages.shown()[0].text ==
                              "Playing from the CD-ROM and an audio CD at once needs two "
                              "drives. Copy the disc to the hard disk." &&
                          messages.shown()[0].flags == mb::ok;
        // The exit code is what carries the result to the parent process, since a failed
        // expectation in the child would not count there. _Exit leaves at once, without running
        // destructors or exit handlers.
        std::_Exit(once ? 0 : 1);
    };
    EXPECT_EXIT(shown_once(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace velmora
