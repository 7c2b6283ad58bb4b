/*
 * Checks how TCdDisc presents disc images and how the list of audio drives is put together. Most
 * tests write a CUE sheet and its BIN file into a temporary folder, open the sheet with TCdDisc,
 * and compare the tracks and sectors it gives with the lengths asked for and the bytes of the BIN
 * itself. Several then cut, remove or replace a file, before or after opening, to see what the
 * disc reports. The image list lives outside the fixture, so the fixture saves it before a test
 * and puts it back afterwards.
 */
#include "platform/cd_drive.h"
#include "support/test_support.h"
#include "writers/sound_writers.h"

#include <cdio/cdio.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using writers::TCdImageTrack;

// Calls over a hiss: no stretch of the image looks like another, so a byte comparison tells
// exactly which sectors were read.
std::vector<TCdImageTrack> calls_of_lengths(const std::vector<int>& lengths_ms)
{
    std::vector<TCdImageTrack> tracks;
    // The last argument differs from track to track, so that tracks of equal length, such as the
    // three of 1000 ms in the refresh test, do not share it.
    for (std::size_t i = 0; i < lengths_ms.size(); ++i)
        tracks.push_back({writers::synthesise_call(writers::TCallKind::trill, lengths_ms[i],
                                                   static_cast<std::uint32_t>(i + 1))});
    return tracks;
}

// Rounds up, since a sector that is only begun still takes a whole one in the image. With 44100
// frames and 75 sectors a second a sector is 588 frames: 1010 ms is 44541 frames, and (44541 +
// 587) / 588 gives 76.
int sectors_of(const TCdImageTrack& track)
{
    return (track.samples.frame_count() + CD_frames_per_sector - 1) / CD_frames_per_sector;
}

class CdDriveTest : public testing::Test
{
  protected:
    void SetUp() override { saved_images_ = CD_image_list(); }
    // Runs even when a fatal assertion ended the test early, so one test's images do not leak into
    // the next.
    void TearDown() override { CD_set_image_list(saved_images_); }

    // Writes "<name>.cue" and "<name>.bin"; returns the CUE's path.
    std::string write_image(const std::string& name, const std::vector<TCdImageTrack>& tracks)
    {
        const std::string cue = dir_.file(name + ".cue");
        // ASSERT_TRUE returns without a value, which does not compile in a function returning a
        // string. A failed write is therefore recorded here and the test goes on.
        EXPECT_TRUE(writers::write_cd_image(cue, dir_.file(name + ".bin"), tracks));
        return cue;
    }
    std::string bin_bytes(const std::string& name) const
    {
        return test::read_file(dir_.file(name + ".bin"));
    }
    // Returns only the sectors that read_audio reports: the buffer is made for count sectors and
    // then cut to read_count. A negative read_count reaches the caller unchanged but is taken as
    // zero for the size, because cast to size_t it would ask for a huge string.
    static std::string read(TCdDisc& disc, std::int32_t lba, int count, int& read_count)
    {
        std::string bytes(static_cast<std::size_t>(count) * CD_bytes_per_sector, '\0');
        read_count = disc.read_audio(lba, count, reinterpret_cast<std::uint8_t*>(bytes.data()));
        bytes.resize(static_cast<std::size_t>(std::max(read_count, 0)) * CD_bytes_per_sector);
        return bytes;
    }
    // The BIN is compared as bare sectors from LBA 0 on, so a sector's offset is its LBA times the
    // sector size. The LBA must lie within bin, as substr throws for an offset past the end.
    static std::string sectors(const std::string& bin, std::int32_t lba, int count)
    {
        return bin.substr(static_cast<std::size_t>(lba) * CD_bytes_per_sector,
                          static_cast<std::size_t>(count) * CD_bytes_per_sector);
    }

    test::TempDir dir_;

  private:
    std::vector<std::string> saved_images_;
};

TEST(CdImageListTest, SplitsTheSettingAtSemicolons)
{
    struct Case
    {
        const char* value;
        std::vector<std::string> images;
    };
    // Blanks and tabs around an entry go, those inside it stay, and an entry left empty gives no
    // image. So ";;" puts no empty path between its neighbours.
    const Case cases[] = {
        {"", {}},
        {" ; ;", {}},
        {"/discs/one.cue", {"/discs/one.cue"}},
        {" /discs/one.cue ;/discs/two.nrg;", {"/discs/one.cue", "/discs/two.nrg"}},
        {"/my discs/a b.cue;;\t/x.toc\t", {"/my discs/a b.cue", "/x.toc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CD_parse_image_list(c.value), c.images) << '"' << c.value << '"';
}

TEST_F(CdDriveTest, DrivesAreTheOpticalDrivesFollowedByTheImages)
{
    std::vector<std::string> expected;
    // The array ends in a null pointer and belongs to the caller, so the names are copied into
    // expected before it is freed. On a machine without a drive expected may stay empty and the
    // test still holds.
    if (char** devices = cdio_get_devices(DRIVER_DEVICE))
    {
        for (char** device = devices; *device; ++device)
            expected.emplace_back(*device);
        cdio_free_device_list(devices);
    }
    CD_set_image_list({"/discs/one.cue", "/discs/two.cue"});
    expected.insert(expected.end(), {"/discs/one.cue", "/discs/two.cue"});
    EXPECT_EQ(CD_audio_drives(), expected);

    CD_set_image_list({});
    // An empty list takes away just the two images; the machine's own drives stay, in the same
    // order.
    expected.resize(expected.size() - 2);
    EXPECT_EQ(CD_audio_drives(), expected);
}

TEST_F(CdDriveTest, ImageGivesItsTracksAndTheirSectors)
{
    // 2 s and 3 s are whole sectors; 1010 ms is padded to 76 sectors.
    const auto tracks = calls_of_lengths({2000, 3000, 1010});
    auto disc = TCdDisc::open(write_image("disc", tracks));
    ASSERT_NE(disc, nullptr);
    ASSERT_TRUE(disc->media_present());
    // Fatal, because the loop below indexes three entries without a check.
    ASSERT_EQ(disc->tracks().size(), 3u);
    // Adds up the lengths, as each track starts where the one before it ends: 150, 225 and 76
    // sectors give starts of 0, 150 and 375, and an end of 451.
    std::int32_t start = 0;
    for (int i = 0; i < 3; ++i)
    {
        const TCdTrack& t = disc->tracks()[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.number, i + 1);
        EXPECT_EQ(t.start, start);
        EXPECT_EQ(t.length, sectors_of(tracks[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(t.is_audio);
        // track() takes the number, counted from 1, and returns the very entry in tracks(), not a
        // copy.
        EXPECT_EQ(disc->track(i + 1), &t);
        start += t.length;
    }
    EXPECT_EQ(disc->tracks()[2].length, 76);
    EXPECT_EQ(disc->end(), start);
    EXPECT_EQ(disc->track(0), nullptr);
    EXPECT_EQ(disc->track(4), nullptr);
}

TEST_F(CdDriveTest, ThirtyTracksAreAllThere)
{
    std::vector<TCdImageTrack> tracks;
    // 40 ms is exactly 3 sectors, so no length needs padding: track 1 has 75 sectors and track 30,
    // at 2160 ms, has 162. As the lengths all differ, a swapped or repeated track would show.
    for (int i = 0; i < 30; ++i)
        tracks.push_back(writers::cd_track_of_length(1000 + 40 * i));
    auto disc = TCdDisc::open(write_image("thirty", tracks));
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(disc->tracks().size(), 30u);
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_EQ(disc->tracks()[static_cast<std::size_t>(i)].number, i + 1);
        EXPECT_EQ(disc->tracks()[static_cast<std::size_t>(i)].length, 75 + 3 * i);
    }
}

TEST_F(CdDriveTest, ReadsTheImageSectorsUpToItsEnd)
{
    auto disc = TCdDisc::open(write_image("disc", calls_of_lengths({2000, 1000})));
    ASSERT_NE(disc, nullptr);
    const std::string bin = bin_bytes("disc");
    // 150 sectors and 75 sectors, so 224 is the last LBA that can be read.
    ASSERT_EQ(disc->end(), 225);

    int count = 0;
    EXPECT_EQ(read(*disc, 140, 20, count), sectors(bin, 140, 20)); // across the tracks' border
    EXPECT_EQ(count, 20);
    // A read running over the end is shortened, not refused: 220 to 224 are left, 5 of the 8 asked
    // for.
    EXPECT_EQ(read(*disc, 220, 8, count), sectors(bin, 220, 5));
    EXPECT_EQ(count, 5);
    // 225 is the first sector past the end. Both beyond the end and before the start the count
    // must be 0, not a negative error value.
    for (const std::int32_t outside : {225, 1000, -1})
    {
        read(*disc, outside, 4, count);
        EXPECT_EQ(count, 0) << outside;
    }
}

TEST_F(CdDriveTest, BinShorterThanItsCueEndsTheTracksWhereItsDataEnds)
{
    const std::string cue = write_image("short", calls_of_lengths({2000, 2000, 1000}));
    // Cut in the middle of track 2, with half a sector left over.
    std::filesystem::resize_file(dir_.file("short.bin"), 200 * CD_bytes_per_sector + 1000);
    auto disc = TCdDisc::open(cue);
    ASSERT_NE(disc, nullptr);
    // The sheet still decides how many tracks there are and where they start. Track 2 keeps the 50
    // sectors from 150 to 199, and the odd 1000 bytes do not count as one. Track 3 stays at 300
    // with length 0, so end() is 200, where the data ends, and not the start of the last track.
    ASSERT_EQ(disc->tracks().size(), 3u);
    EXPECT_EQ(disc->tracks()[0].length, 150);
    EXPECT_EQ(disc->tracks()[1].start, 150);
    EXPECT_EQ(disc->tracks()[1].length, 50);
    EXPECT_EQ(disc->tracks()[2].start, 300);
    EXPECT_EQ(disc->tracks()[2].length, 0);
    EXPECT_EQ(disc->end(), 200);

    int count = 0;
    const std::string bytes = read(*disc, 190, 16, count);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(bytes, sectors(bin_bytes("short"), 190, 10));
    read(*disc, 300, 1, count);
    EXPECT_EQ(count, 0);
}

TEST_F(CdDriveTest, BinCutAfterOpeningReadsUpToTheCut)
{
    auto disc = TCdDisc::open(write_image("disc", calls_of_lengths({2000, 1000})));
    ASSERT_NE(disc, nullptr);
    // Taken before the cut, so that the reads can be compared with the full image.
    const std::string bin = bin_bytes("disc");
    // Whole sectors up to 180, then half a sector.
    std::filesystem::resize_file(dir_.file("disc.bin"), 180 * CD_bytes_per_sector + 1176);
    int count = 0;
    const std::string bytes = read(*disc, 170, 16, count);
    // Sectors 170 to 179 are whole and 180 is half there, which makes 11 of the 16. Here the
    // partial sector counts, unlike in a BIN that was already short when opened.
    ASSERT_EQ(count, 11);
    EXPECT_EQ(bytes.substr(0, 10 * CD_bytes_per_sector), sectors(bin, 170, 10));
    // The half sector that is there, then silence instead of whatever the buffer held.
    EXPECT_EQ(bytes.substr(10 * CD_bytes_per_sector, 1176),
              bin.substr(180 * CD_bytes_per_sector, 1176));
    EXPECT_EQ(bytes.substr(10 * CD_bytes_per_sector + 1176), std::string(1176, '\0'));
    read(*disc, 181, 4, count);
    EXPECT_EQ(count, 0);
}

TEST_F(CdDriveTest, ImagesThatCannotBeReadDoNotOpen)
{
    write_image("nobin", calls_of_lengths({1000}));
    // The sheet itself stays good; only the data it refers to is gone.
    std::filesystem::remove(dir_.file("nobin.bin"));
    const std::string garbage = dir_.write("garbage.cue", std::string(3000, '\x9c'));
    // Has a TRACK line but no FILE line. The text.bin beside it holds ten whole sectors, so
    // missing data cannot be the reason for the refusal.
    const std::string not_a_sheet = dir_.write("text.cue", "TRACK 1 AUDIO\nHello\n");
    dir_.write("text.bin", std::string(10 * CD_bytes_per_sector, '\0'));
    for (const std::string& path : {dir_.file("missing.cue"), dir_.file("nobin.cue"), garbage,
                                    not_a_sheet, dir_.path().string(), std::string()})
        EXPECT_EQ(TCdDisc::open(path), nullptr) << path;
}

TEST_F(CdDriveTest, RefreshSeesAnImageRemovedAndReplaced)
{
    const std::string cue = write_image("disc", calls_of_lengths({1000, 1000, 1000}));
    auto disc = TCdDisc::open(cue);
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(disc->tracks().size(), 3u);

    // Only the sheet goes, the BIN stays. The same object must now report no medium and drop the
    // tracks it had listed.
    std::filesystem::remove(cue);
    EXPECT_FALSE(disc->refresh());
    EXPECT_FALSE(disc->media_present());
    EXPECT_TRUE(disc->tracks().empty());
    int count = -1;
    read(*disc, 0, 1, count);
    EXPECT_EQ(count, 0);

    // Same paths, but two tracks instead of three, so a refresh that kept the old list would fail
    // the count.
    write_image("disc", calls_of_lengths({2000, 1000}));
    EXPECT_TRUE(disc->refresh());
    ASSERT_EQ(disc->tracks().size(), 2u);
    EXPECT_EQ(disc->tracks()[0].length, 150);
}

} // namespace
} // namespace velmora
