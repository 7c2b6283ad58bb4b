/*
 * Checks that TCdTrackReader hands the sectors of one track to a receiver and reports whether the
 * track came whole, was stopped by the receiver or could not be read. The tests open the same CUE
 * image twice: as a TCdDisc, to learn where the tracks lie, and as a reader, to fetch their bytes.
 * What arrives is compared with the BIN file.
 */
#include "platform/cd_track_reader.h"
#include "support/test_support.h"
#include "writers/sound_writers.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using writers::TCdImageTrack;

class CdTrackReaderTest : public testing::Test
{
  protected:
    // Calls over a hiss, so that no stretch of a track looks like another.
    std::string write_image(const std::vector<int>& lengths_ms)
    {
        std::vector<TCdImageTrack> tracks;
        for (std::size_t i = 0; i < lengths_ms.size(); ++i)
            tracks.push_back({writers::synthesise_call(writers::TCallKind::trill, lengths_ms[i],
                                                       static_cast<std::uint32_t>(i + 7))});
        const std::string cue = dir_.file("disc.cue");
        EXPECT_TRUE(writers::write_cd_image(cue, bin(), tracks));
        return cue;
    }
    std::string bin() const { return dir_.file("disc.bin"); }

    // Collects a track through the receiver, which returns true to ask for the next sector. The
    // result holds whatever arrived, even when outcome is not whole, so callers must look at
    // outcome as well.
    static std::string read_track(TCdTrackReader& reader, const TCdTrack& track,
                                  TCdTrackRead& outcome)
    {
        std::string bytes;
        outcome = reader.read(track,
                              [&](const std::uint8_t* sector)
                              {
                                  // Each call brings one sector, copied at once so that the
                                  // pointer is not needed after the call.
                                  bytes.append(reinterpret_cast<const char*>(sector),
                                               CD_bytes_per_sector);
                                  return true;
                              });
        return bytes;
    }

    test::TempDir dir_;
};

TEST_F(CdTrackReaderTest, EachTrackReadsAsTheImageHoldsIt)
{
    const std::string cue = write_image({1500, 700, 2300});
    const auto disc = TCdDisc::open(cue);
    ASSERT_TRUE(disc && disc->media_present());
    const auto reader = TCdTrackReader::open(cue);
    ASSERT_TRUE(reader);
    const std::string image = test::read_file(bin());
    // Backwards too: each read stands on its own.
    for (auto it = disc->tracks().rbegin(); it != disc->tracks().rend(); ++it)
    {
        TCdTrackRead outcome{};
        const std::string bytes = read_track(*reader, *it, outcome);
        EXPECT_EQ(outcome, TCdTrackRead::whole) << "track " << it->number;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a failure,
        // some 400 KB each for the longest track.
        EXPECT_TRUE(bytes ==
                    image.substr(static_cast<std::size_t>(it->start) * CD_bytes_per_sector,
                                 static_cast<std::size_t>(it->length) * CD_bytes_per_sector))
            << "track " << it->number;
    }
}

TEST_F(CdTrackReaderTest, TheReceiverStopsTheRead)
{
    const std::string cue = write_image({2000});
    const auto disc = TCdDisc::open(cue);
    const auto reader = TCdTrackReader::open(cue);
    ASSERT_TRUE(disc && reader);
    // The receiver returns true for sectors 1 to 4 and false for the fifth. The count of 5 shows
    // that it is not called again after refusing, though the track has 150 sectors.
    int sectors = 0;
    EXPECT_EQ(
        reader->read(disc->tracks().front(), [&](const std::uint8_t*) { return ++sectors < 5; }),
        TCdTrackRead::stopped);
    EXPECT_EQ(sectors, 5);
}

// A disc taken out while it is read: the image's data is gone after it was opened.
TEST_F(CdTrackReaderTest, ADiscThatNoLongerReadsIsUnreadable)
{
    const std::string cue = write_image({1000, 1000});
    const auto disc = TCdDisc::open(cue);
    const auto reader = TCdTrackReader::open(cue);
    ASSERT_TRUE(disc && reader);
    // The track list was read before the data went, so the reader is asked for 75 sectors that it
    // can no longer get.
    std::filesystem::resize_file(bin(), 0);
    TCdTrackRead outcome{};
    read_track(*reader, disc->tracks().back(), outcome);
    EXPECT_EQ(outcome, TCdTrackRead::unreadable);
}

// An empty name and a missing sheet both give an empty result, so callers must test it before
// reading.
TEST_F(CdTrackReaderTest, NoReaderWithoutADisc)
{
    EXPECT_FALSE(TCdTrackReader::open(""));
    EXPECT_FALSE(TCdTrackReader::open(dir_.file("missing.cue")));
}

} // namespace
} // namespace velmora
