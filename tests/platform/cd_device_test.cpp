// The audio-CD device on CD images: the table of contents in MSF, TMSF and milliseconds as the
// players ask for it, the disc signature, playing ranges sample for sample, seeking, stopping,
// and images that are damaged, cut short or taken away.

#include "media_test_support.h"
#include "platform/cd_device.h"
#include "platform/cd_drive.h"
#include "writers/sound_writers.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::wait_until;
using writers::TCdImageTrack;

// Calls over a hiss: no stretch of the image looks like another, so a capture tells exactly
// which sectors were played.
std::vector<TCdImageTrack> calls_of_lengths(const std::vector<int>& lengths_ms)
{
    // The number i + 11 differs from track to track, so tracks of equal length, such as the two of
    // 2000 ms in the test of the short BIN, are not made from the same arguments.
    std::vector<TCdImageTrack> tracks;
    for (std::size_t i = 0; i < lengths_ms.size(); ++i)
        tracks.push_back({writers::synthesise_call(writers::TCallKind::sweep, lengths_ms[i],
                                                   static_cast<std::uint32_t>(i + 11))});
    return tracks;
}

// 150, 225 and 76 sectors (the last one padded): tracks 1 to 3 start at sectors 0, 150, 375.
const std::vector<int> three_tracks_ms = {2000, 3000, 1010};
// These count sectors from the start of the BIN. The device's MSF positions lie 150 sectors, or
// two seconds, higher, so the tests add 150 before calling msf_of.
constexpr std::int32_t track2 = 150;
constexpr std::int32_t track3 = 375;
constexpr std::int32_t disc_end = 451;

// Splits a sector count at 75 frames a second and 4500 a minute, adding no offset. For 451 sectors
// that is 0 minutes, 451 / 75 = 6 seconds and 1 frame, 00:06:01.
std::uint32_t msf_of(std::int32_t sectors)
{
    return mci_make_msf(sectors / 4500, sectors / 75 % 60, sectors % 75);
}

// The inverse of msf_of: 00:06:01 gives (0 * 60 + 6) * 75 + 1 = 451.
std::int32_t sectors_of_msf(std::uint32_t msf)
{
    return (mci_msf_minute(msf) * 60 + mci_msf_second(msf)) * 75 + mci_msf_frame(msf);
}

// Gives each test a temporary folder and a device on an image in it. The list of images is global
// to the process, so it is saved before a test and put back afterwards; otherwise the drives of
// one test would show up in the next.
class CdDeviceTest : public testing::Test
{
  protected:
    void SetUp() override { saved_images_ = CD_image_list(); }
    void TearDown() override
    {
        // The device goes first, while the image list it was opened from is still in place.
        device_.reset();
        CD_set_image_list(saved_images_);
    }

    // Writes "<name>.cue" and "<name>.bin"; returns the CUE's path.
    std::string write_image(const std::string& name, const std::vector<TCdImageTrack>& tracks)
    {
        const std::string cue = dir_.file(name + ".cue");
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(writers::write_cd_image(cue, dir_.file(name + ".bin"), tracks));
        return cue;
    }
    // The image becomes the last drive, and its device is opened.
    int open_image(const std::string& cue)
    {
        // The ordinal is counted from the end of the drive list, so it does not matter how many
        // drives stand before the image. The error starts at -1 so that a call which leaves it
        // unset does not pass for success. A device must come back exactly when the error is none,
        // which also holds for an image that cannot be read.
        CD_set_image_list({cue});
        int error = -1;
        device_ = make_cd_device(static_cast<int>(CD_audio_drives().size()) - 1, error);
        EXPECT_EQ(device_ != nullptr, error == mci::error::none);
        return error;
    }
    void open_three_tracks()
    {
        ASSERT_EQ(open_image(write_image("disc", calls_of_lengths(three_tracks_ms))),
                  mci::error::none);
    }

    std::uint32_t status(int track, int item)
    {
        // Filled with an unlikely value first, so a status call that reports success without
        // writing an answer fails the caller's comparison.
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(device_->status(track, item, value), mci::error::none)
            << "track " << track << " item " << item;
        return value;
    }
    // For questions that should fail: hands back the error and drops the value, where status()
    // would count the error as a test failure.
    int status_error(int track, int item)
    {
        std::uint32_t value = 0;
        return device_->status(track, item, value);
    }
    // Track 0 asks about the device as a whole, so this is where it stands now; with a track
    // number the same item gives that track's start.
    std::uint32_t position() { return status(0, mci::status_position); }
    std::uint32_t mode() { return status(0, mci::status_mode); }
    bool wait_until_stopped()
    {
        // The device plays on its own after play() returns, so the end is found by polling the
        // mode, for 15 seconds at the longest.
        return wait_until([&] { return mode() == mci::mode_stop; }, std::chrono::seconds(15));
    }

    // The samples of sectors [first, end) of the image's BIN.
    std::vector<std::int16_t> bin_samples(const std::string& name, std::int32_t first,
                                          std::int32_t end) const
    {
        // The range must lie inside the file as it is now, since the copy below does not check it.
        // Tests that cut the BIN therefore ask for nothing past the cut.
        const std::string bin = test::read_file(dir_.file(name + ".bin"));
        std::vector<std::int16_t> samples(static_cast<std::size_t>(end - first) *
                                          CD_bytes_per_sector / 2);
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (samples.empty())
            return samples;
        std::memcpy(samples.data(),
                    bin.data() + static_cast<std::size_t>(first) * CD_bytes_per_sector,
                    samples.size() * 2);
        return samples;
    }

    // Declared before device_ so that it is destroyed after it, and the files outlast the device
    // that reads them.
    test::TempDir dir_;
    std::unique_ptr<TMediaDevice> device_;

  private:
    std::vector<std::string> saved_images_;
};

TEST_F(CdDeviceTest, TableOfContentsInEachTimeFormat)
{
    open_three_tracks();
    EXPECT_EQ(status(0, mci::status_media_present), 1u);
    EXPECT_EQ(status(0, mci::status_number_of_tracks), 3u);
    EXPECT_EQ(mode(), mci::mode_stop);

    struct Track
    {
        std::int32_t start;
        std::int32_t length;
    };
    // Track 2 traced: its start is 150 + 150 = 300 sectors, so 00:04:00 in MSF, 02:00:00:00 in
    // TMSF and 4000 milliseconds; its 225 sectors are 00:03:00 or 3000 milliseconds. Milliseconds
    // round down: the 76 sectors of track 3 give 1013.
    const Track tracks[] = {{0, 150}, {track2, 225}, {track3, 76}};
    for (int n = 1; n <= 3; ++n)
    {
        const Track& t = tracks[n - 1];
        EXPECT_EQ(status(n, mci::status_track_type), mci::track_audio) << n;

        ASSERT_EQ(device_->set_time_format(mci::format_msf), mci::error::none);
        EXPECT_EQ(status(n, mci::status_position), msf_of(t.start + 150)) << n;
        EXPECT_EQ(status(n, mci::status_length), msf_of(t.length)) << n;

        // A TMSF position counts from the start of its track, so a track begins at zero, without
        // the 150 sectors that MSF adds.
        ASSERT_EQ(device_->set_time_format(mci::format_tmsf), mci::error::none);
        EXPECT_EQ(status(n, mci::status_position), mci_make_tmsf(n, 0, 0, 0)) << n;
        EXPECT_EQ(status(n, mci::status_length), msf_of(t.length)) << n; // lengths stay MSF

        ASSERT_EQ(device_->set_time_format(mci::format_milliseconds), mci::error::none);
        EXPECT_EQ(status(n, mci::status_position),
                  static_cast<std::uint32_t>((t.start + 150) * 1000 / 75));
        EXPECT_EQ(status(n, mci::status_length), static_cast<std::uint32_t>(t.length * 1000 / 75));
    }
    // The first track's lengths in MSF: 00:02:00, 00:03:00, 00:01:01.
    ASSERT_EQ(device_->set_time_format(mci::format_msf), mci::error::none);
    EXPECT_EQ(status(3, mci::status_length), mci_make_msf(0, 1, 1));
    // A length carries no 150-sector offset: the disc's 451 sectors read 00:06:01.
    EXPECT_EQ(status(0, mci::status_length), msf_of(disc_end));
    EXPECT_EQ(position(), mci_make_msf(0, 2, 0)); // a new device stands at the first track
}

TEST_F(CdDeviceTest, WrongQuestionsGiveTheirErrors)
{
    open_three_tracks();
    // The type belongs to a single track, so track 0, which stands for the whole disc in other
    // questions, is out of range here.
    for (const int track : {0, 4, 99})
        EXPECT_EQ(status_error(track, mci::status_track_type), mci::error::outofrange) << track;
    EXPECT_EQ(status_error(4, mci::status_length), mci::error::outofrange);
    EXPECT_EQ(status_error(4, mci::status_position), mci::error::outofrange);
    EXPECT_EQ(status_error(0, 77), mci::error::unsupported_function);

    // A refused format must leave the old one in force. No format was set before this, so the
    // answer below also shows that a new device starts in MSF.
    EXPECT_EQ(device_->set_time_format(5), mci::error::bad_time_format);
    EXPECT_EQ(status(1, mci::status_position), mci_make_msf(0, 2, 0)); // still MSF

    EXPECT_EQ(device_->play(true, mci_make_msf(0, 60, 0), false, 0), mci::error::outofrange);
    // 75 is one past the highest frame. Taken as plain arithmetic, 00:03:75 would be 00:04:00 and
    // lie on the disc, so it is the field itself that is refused.
    EXPECT_EQ(device_->play(true, mci_make_msf(0, 3, 75), false, 0), mci::error::outofrange);
    EXPECT_EQ(device_->play(true, mci_make_msf(0, 5, 0), true, mci_make_msf(0, 4, 0)),
              mci::error::outofrange);
    ASSERT_EQ(device_->set_time_format(mci::format_tmsf), mci::error::none);
    EXPECT_EQ(device_->play(true, mci_make_tmsf(4, 0, 0, 0), false, 0), mci::error::outofrange);
    // Tracks count from 1, so a TMSF position in track 0 does not exist.
    EXPECT_EQ(device_->seek(mci_make_tmsf(0, 0, 1, 0)), mci::error::outofrange);
    // None of the refused calls may have started the device.
    EXPECT_EQ(mode(), mci::mode_stop);
}

TEST_F(CdDeviceTest, ThirtyTracksGiveTheSignatureOfTheImage)
{
    std::vector<TCdImageTrack> tracks;
    // 120 ms are 9 sectors, so track i + 1 has exactly 75 + 9 * i sectors and nothing is padded.
    // Thirty tracks are more than the 25 that enter the signature, so the cut is tested as well.
    for (int i = 0; i < 30; ++i)
        tracks.push_back(writers::cd_track_of_length(1000 + 120 * i));
    ASSERT_EQ(open_image(write_image("thirty", tracks)), mci::error::none);
    ASSERT_EQ(device_->set_time_format(mci::format_msf), mci::error::none);

    // The signature as the players build it: the count, then each of the first 25 lengths in
    // whole seconds.
    const std::uint32_t count = status(0, mci::status_number_of_tracks);
    ASSERT_EQ(count, 30u);
    std::string signature = std::to_string(count);
    for (int n = 1; n <= 25; ++n)
    {
        const std::uint32_t length = status(n, mci::status_length);
        // The frames are dropped, not rounded: track 10 has 156 sectors, or 00:02:06, and adds
        // ";2".
        signature += ";" + std::to_string(mci_msf_minute(length) * 60 + mci_msf_second(length));
    }
    EXPECT_EQ(signature, writers::cd_image_signature(tracks));

    EXPECT_EQ(status(30, mci::status_track_type), mci::track_audio);
    EXPECT_EQ(status(30, mci::status_length), msf_of(75 + 9 * 29));
    EXPECT_EQ(status_error(31, mci::status_length), mci::error::outofrange);
}

// A range played into the disk driver's file: exactly its sectors, silence around them, and the
// device stands at the range's end afterwards.
struct PlayCase
{
    const char* name;
    // Applies to seek_to, from, to and position_after alike. Those values mean something only
    // where their flag is set; elsewhere the table holds 0.
    int format;
    bool seek_first;
    std::uint32_t seek_to;
    bool use_from;
    std::uint32_t from;
    bool use_to;
    std::uint32_t to;
    std::int32_t first_sector; // what must be played
    // Exclusive, and counted from the start of the BIN like first_sector. Both are equal where
    // nothing may be heard.
    std::int32_t end_sector;
    std::uint32_t position_after;
};

// In the second case 00:01:40 of track 1 is sector 75 + 40 = 115. The end, nine minutes into a
// track of two seconds, is cut to sector 150, which then reads as the start of track 2. After the
// last track there is no such next one: the fifth case ends 76 sectors into track 3, written
// 00:01:01 of that track.
const PlayCase play_cases[] = {
    {"TmsfRangeInATrack", mci::format_tmsf, false, 0, true, mci_make_tmsf(2, 0, 0, 30), true,
     mci_make_tmsf(2, 0, 1, 0), track2 + 30, track2 + 75, mci_make_tmsf(2, 0, 1, 0)},
    {"RangePastTheTrackEndIsCutThere", mci::format_tmsf, false, 0, true, mci_make_tmsf(1, 0, 1, 40),
     true, mci_make_tmsf(1, 9, 0, 0), 115, track2, mci_make_tmsf(2, 0, 0, 0)},
    {"MsfRangeAcrossTwoTracks", mci::format_msf, false, 0, true, msf_of(150 + 140), true,
     msf_of(150 + 160), 140, 160, msf_of(150 + 160)},
    {"SeekWhileStoppedThenPlayFromThere", mci::format_tmsf, true, mci_make_tmsf(2, 0, 2, 0), false,
     0, true, mci_make_tmsf(2, 0, 2, 30), track2 + 150, track2 + 180, mci_make_tmsf(2, 0, 2, 30)},
    {"WithoutAnEndToTheDiscEnd", mci::format_tmsf, false, 0, true, mci_make_tmsf(3, 0, 0, 40),
     false, 0, track3 + 40, disc_end, mci_make_tmsf(3, 0, 1, 1)},
    {"EmptyRangePlaysNothing", mci::format_msf, false, 0, true, msf_of(150 + 20), true,
     msf_of(150 + 20), 20, 20, msf_of(150 + 20)},
};

TEST_F(CdDeviceTest, PlaysExactlyTheSectorsOfTheRange)
{
    open_three_tracks();
    for (const PlayCase& c : play_cases)
    {
        SCOPED_TRACE(c.name);
        test::DiskCapture capture(dir_.file(std::string(c.name) + ".raw"));
        // One device serves all cases and keeps its format from the case before, so each sets its
        // own before passing a position.
        ASSERT_EQ(device_->set_time_format(c.format), mci::error::none);
        if (c.seek_first)
        {
            ASSERT_EQ(device_->seek(c.seek_to), mci::error::none);
            EXPECT_EQ(position(), c.seek_to);
        }
        ASSERT_EQ(device_->play(c.use_from, c.from, c.use_to, c.to), mci::error::none);
        ASSERT_TRUE(wait_until_stopped());
        EXPECT_EQ(position(), c.position_after);

        const auto played = capture.samples();
        const auto expected = bin_samples("disc", c.first_sector, c.end_sector);
        // An empty range leaves no samples to search for, so the whole capture has to be silent
        // instead.
        if (expected.empty())
        {
            EXPECT_TRUE(test::silent_outside(played, 0, 0));
            continue;
        }
        // Silence of unknown length may come before the range, so its place is searched for. The
        // ASSERT must come before the casts below, which would turn a negative result into a huge
        // index.
        const auto at = test::find_run(played, expected);
        ASSERT_GE(at, 0) << "the range is not in what was played";
        EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                         static_cast<std::size_t>(at) + expected.size()));
    }
}

TEST_F(CdDeviceTest, StopKeepsThePositionAndPlayGoesOnFromThere)
{
    open_three_tracks();
    ASSERT_EQ(device_->set_time_format(mci::format_msf), mci::error::none);
    // Sectors 10 to 250 are 240 sectors, or 3.2 seconds in real time, which leaves room to stop in
    // the middle.
    const std::int32_t first = 10;
    const std::int32_t end = track2 + 100;
    // Real time: the dummy driver plays as fast as a sound card.
    ASSERT_EQ(device_->play(true, msf_of(150 + first), true, msf_of(150 + end)), mci::error::none);
    EXPECT_EQ(mode(), mci::mode_play);
    ASSERT_TRUE(wait_until([&] { return position() != msf_of(150 + first); }));
    const std::int32_t moving = sectors_of_msf(position()) - 150;
    EXPECT_GT(moving, first);
    EXPECT_LT(moving, end);

    ASSERT_EQ(device_->stop(), mci::error::none);
    EXPECT_EQ(mode(), mci::mode_stop);
    const std::int32_t stopped = sectors_of_msf(position()) - 150;
    // Not an equality: the device goes on playing between the reading of moving and the stop.
    EXPECT_GE(stopped, moving);
    EXPECT_LT(stopped, end);
    EXPECT_EQ(device_->stop(), mci::error::none); // stopping a stopped device is no error

    // Going on, into the disk driver's file: from the stopped position to the range's end.
    test::DiskCapture capture(dir_.file("rest.raw"));
    // The end is given again, while the start is left to the device. The samples expected below
    // begin at the stopped sector, so a sector skipped or repeated on going on would show.
    ASSERT_EQ(device_->play(false, 0, true, msf_of(150 + end)), mci::error::none);
    ASSERT_TRUE(wait_until_stopped());
    EXPECT_EQ(position(), msf_of(150 + end));
    const auto expected = bin_samples("disc", stopped, end);
    const auto played = capture.samples();
    const auto at = test::find_run(played, expected);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                     static_cast<std::size_t>(at) + expected.size()));
}

TEST_F(CdDeviceTest, BinShorterThanItsCueAnswersAndPlaysToWhereItsDataEnds)
{
    const std::string cue = write_image("short", calls_of_lengths({2000, 2000, 1000}));
    // Cut before the image is opened. The tracks start at sectors 0, 150 and 300, so 200 whole
    // sectors leave 50 to track 2 and none to track 3, which still counts as a track. The extra
    // 1000 bytes are less than a sector and are not played.
    std::filesystem::resize_file(dir_.file("short.bin"), 200 * CD_bytes_per_sector + 1000);
    ASSERT_EQ(open_image(cue), mci::error::none);
    ASSERT_EQ(device_->set_time_format(mci::format_tmsf), mci::error::none);
    EXPECT_EQ(status(0, mci::status_media_present), 1u);
    EXPECT_EQ(status(0, mci::status_number_of_tracks), 3u);
    EXPECT_EQ(status(2, mci::status_length), msf_of(50));
    EXPECT_EQ(status(3, mci::status_length), msf_of(0));

    test::DiskCapture capture(dir_.file("short.raw"));
    // Asks for sectors 170 to 350, of which the 30 up to sector 200 exist.
    ASSERT_EQ(device_->play(true, mci_make_tmsf(2, 0, 0, 20), true, mci_make_tmsf(3, 0, 0, 50)),
              mci::error::none);
    ASSERT_TRUE(wait_until_stopped());
    EXPECT_EQ(status(0, mci::status_media_present), 1u);
    ASSERT_EQ(device_->set_time_format(mci::format_msf), mci::error::none);
    EXPECT_EQ(position(), msf_of(150 + 200));
    const auto expected = bin_samples("short", track2 + 20, 200);
    const auto played = capture.samples();
    const auto at = test::find_run(played, expected);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                     static_cast<std::size_t>(at) + expected.size()));
}

TEST_F(CdDeviceTest, BinCutWhileOpenEndsThePlayWhereTheDataEnds)
{
    open_three_tracks();
    // The table of contents was read with the whole BIN; the reads past the cut fail.
    std::filesystem::resize_file(dir_.file("disc.bin"), 180 * CD_bytes_per_sector);
    test::DiskCapture capture(dir_.file("cut.raw"));
    // The range lies inside the disc as the device knows it, but its data stops after 20 of the 50
    // sectors. The play then ends as a normal stop at sector 180.
    ASSERT_EQ(device_->play(true, msf_of(150 + 160), true, msf_of(150 + 210)), mci::error::none);
    ASSERT_TRUE(wait_until_stopped());
    EXPECT_EQ(position(), msf_of(150 + 180));
    const auto played = capture.samples();
    const auto expected = bin_samples("disc", 160, 180);
    const auto at = test::find_run(played, expected);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                     static_cast<std::size_t>(at) + expected.size()));
}

TEST_F(CdDeviceTest, DataTrackIsNotAudioAndIsNotPlayed)
{
    // A mixed-mode disc: a data track, then an audio track (written by hand: the sound writers
    // make audio tracks only).
    dir_.write("mixed.bin", std::string(100 * CD_bytes_per_sector, '\x55') +
                                std::string(80 * CD_bytes_per_sector, '\x07'));
    // The second track's index, 00:01:25, is 75 + 25 = 100 sectors, the size of the data track
    // written above.
    const std::string cue = dir_.write("mixed.cue", "FILE \"mixed.bin\" BINARY\r\n"
                                                    "  TRACK 01 MODE1/2352\r\n"
                                                    "    INDEX 01 00:00:00\r\n"
                                                    "  TRACK 02 AUDIO\r\n"
                                                    "    INDEX 01 00:01:25\r\n");
    ASSERT_EQ(open_image(cue), mci::error::none);
    EXPECT_EQ(status(1, mci::status_track_type), mci::track_other);
    EXPECT_EQ(status(2, mci::status_track_type), mci::track_audio);

    test::DiskCapture capture(dir_.file("mixed.raw"));
    ASSERT_EQ(device_->set_time_format(mci::format_tmsf), mci::error::none);
    ASSERT_EQ(device_->play(true, mci_make_tmsf(1, 0, 0, 10), true, mci_make_tmsf(2, 0, 0, 40)),
              mci::error::none);
    ASSERT_TRUE(wait_until_stopped());
    // The range reaches into the audio track, yet the device does not skip ahead to it: it stops
    // where it was told to begin. Both tracks are filled with non-zero bytes, so a sector played
    // from either would break the silence checked next.
    EXPECT_EQ(position(), mci_make_tmsf(1, 0, 0, 10));
    EXPECT_TRUE(test::silent_outside(capture.samples(), 0, 0));
}

TEST_F(CdDeviceTest, ImageTakenAwayIsAnEmptyDrive)
{
    open_three_tracks();
    const std::string cue = dir_.file("disc.cue");
    const std::string kept = dir_.file("kept.cue");
    // Only the CUE is moved and the device stays open. Its answers change at once and change back
    // with the file, so whether a disc is there is looked up when asked, not fixed on opening.
    std::filesystem::rename(cue, kept);

    EXPECT_EQ(status(0, mci::status_media_present), 0u);
    EXPECT_EQ(mode(), mci::mode_not_ready);
    for (const int item : {mci::status_number_of_tracks, mci::status_length, mci::status_position,
                           mci::status_track_type})
        EXPECT_EQ(status_error(1, item), mci::error::device_not_ready) << item;
    EXPECT_EQ(status_error(0, mci::status_number_of_tracks), mci::error::device_not_ready);
    EXPECT_EQ(device_->play(true, mci_make_msf(0, 2, 0), false, 0), mci::error::device_not_ready);
    EXPECT_EQ(device_->seek(mci_make_msf(0, 2, 0)), mci::error::device_not_ready);
    // Stopping succeeds even without a disc, unlike play and seek.
    EXPECT_EQ(device_->stop(), mci::error::none);

    std::filesystem::rename(kept, cue);
    EXPECT_EQ(status(0, mci::status_media_present), 1u);
    EXPECT_EQ(status(0, mci::status_number_of_tracks), 3u);
}

TEST_F(CdDeviceTest, ImagesThatCannotBeReadAreDrivesWithoutADisc)
{
    write_image("nobin", calls_of_lengths({1000}));
    std::filesystem::remove(dir_.file("nobin.bin"));
    // A path that does not exist, a CUE whose BIN is gone, two files of meaningless bytes and,
    // last, a folder. Opening succeeds for each of them; the trouble shows as a drive without a
    // disc.
    const std::string images[] = {
        dir_.file("missing.cue"),
        dir_.file("nobin.cue"),
        dir_.write("garbage.cue", std::string(3000, '\x9c')),
        dir_.write("garbage.nrg", std::string(3000, '\x01')),
        dir_.path().string(),
    };
    for (const std::string& image : images)
    {
        ASSERT_EQ(open_image(image), mci::error::none) << image;
        EXPECT_EQ(status(0, mci::status_media_present), 0u) << image;
        EXPECT_EQ(status_error(1, mci::status_length), mci::error::device_not_ready) << image;
    }
    // The image appears later, as a disc put into the drive.
    const std::string late = dir_.file("late.cue");
    // Opened while neither file exists. Writing them afterwards is enough for the same device to
    // report the disc.
    ASSERT_EQ(open_image(late), mci::error::none);
    EXPECT_EQ(status(0, mci::status_media_present), 0u);
    write_image("late", calls_of_lengths(three_tracks_ms));
    EXPECT_EQ(status(0, mci::status_media_present), 1u);
    EXPECT_EQ(status(0, mci::status_number_of_tracks), 3u);

    int error = 0;
    // Valid ordinals run from 0 to the number of drives less one; the two calls try the values
    // just outside both ends.
    EXPECT_EQ(make_cd_device(-1, error), nullptr);
    EXPECT_EQ(error, mci::error::invalid_device_id);
    EXPECT_EQ(make_cd_device(static_cast<int>(CD_audio_drives().size()), error), nullptr);
    EXPECT_EQ(error, mci::error::invalid_device_id);
}

TEST_F(CdDeviceTest, ServiceOpensTheImageByItsDeviceType)
{
    const std::string cue = write_image("disc", calls_of_lengths(three_tracks_ms));
    CD_set_image_list({cue});
    const auto ordinal = static_cast<std::uint32_t>(CD_audio_drives().size() - 1);
    TMediaDevices devices;
    std::uint32_t id = 0;
    // The low word holds the device type and the high word the drive's ordinal, so ordinal 2 adds
    // 131072 to the type. This test goes through TMediaDevices with an id and leaves the fixture's
    // device_ empty.
    ASSERT_EQ(devices.open(mci::devtype_cd_audio + (ordinal << 16), "", true, id),
              mci::error::none);
    std::uint32_t value = 0;
    EXPECT_EQ(devices.status(id, 0, mci::status_number_of_tracks, value), mci::error::none);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(devices.status(id, 1, mci::status_track_type, value), mci::error::none);
    EXPECT_EQ(value, mci::track_audio);
    EXPECT_EQ(devices.close(id), mci::error::none);
}

} // namespace
} // namespace velmora
