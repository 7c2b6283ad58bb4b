// The sound writers the demo collection and the tests take their sounds from: every file kind
// is what FFmpeg's own prober says it is (container, codec, rate, channels, length), the WAVE
// files holding MP3 data carry the header chunks players look for, the CUE/BIN images describe
// their tracks to the sector, and failed writes leave nothing behind.

#include "sound_file_checks.h"
#include "support/test_support.h"
#include "writers/sound_writers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace velmora
{
namespace
{

using test::parse_cue;
using test::probed;
using test::probed_duration;
using test::TempDir;
using writers::TCallKind;
using writers::TCdImageTrack;
using writers::TSamples;

// An MP3 frame holds 1152 samples for each channel, about 26 ms at this rate. Encoded sounds come
// in whole frames, so their length can be off by that much.
constexpr double mp3_frame_seconds = 1152.0 / 44100.0;

// Probes of one folder share a report file, so each result must be taken before the next probe;
// the map returned is a copy of its own.
std::map<std::string, std::string> probe(const TempDir& dir, const std::string& file)
{
    return test::probe_sound_file(file, dir.file("probe.txt"));
}

// Reads four bytes with the lowest first, as RIFF stores them: 44 AC 00 00 is 0xAC44, or 44100.
// The cast to an unsigned byte is needed because a negative char would fill the upper bits with
// ones. The caller makes sure that the bytes exist.
std::uint32_t u32_at(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t u16_at(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// One chunk of a WAVE file; the body leaves out the eight bytes of id and size, and a padding byte
// if there is one.
struct TChunk
{
    std::string id;
    std::string body;
};

// The chunks of a RIFF/WAVE file in file order; empty when the file is not one.
std::vector<TChunk> wave_chunks(const std::string& file)
{
    std::vector<TChunk> chunks;
    // The size in the RIFF header counts what follows its first eight bytes, so it must be eight
    // less than the file.
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0 ||
        u32_at(file, 4) != file.size() - 8)
        return chunks;
    std::size_t at = 12;
    while (at + 8 <= file.size())
    {
        const std::uint32_t size = u32_at(file, at + 4);
        // A chunk that claims more than the file holds makes the whole result empty, not just its
        // own entry.
        if (at + 8 + size > file.size())
            return {};
        chunks.push_back({file.substr(at, 4), file.substr(at + 8, size)});
        // Chunks start at even offsets, and the padding byte is not part of the stated size: a
        // body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + size % 2;
    }
    return chunks;
}

const TChunk* find_chunk(const std::vector<TChunk>& chunks, const std::string& id)
{
    const auto found =
        std::find_if(chunks.begin(), chunks.end(), [&](const TChunk& c) { return c.id == id; });
    // The pointer leads into the caller's vector and holds only as long as that vector is alive
    // and unchanged.
    return found == chunks.end() ? nullptr : &*found;
}

bool starts_with_mpeg_sync(const std::string& bytes)
{
    // An MPEG frame starts with eleven set bits: the whole first byte and the top three bits of
    // the second.
    return bytes.size() > 4 && static_cast<std::uint8_t>(bytes[0]) == 0xFF &&
           (static_cast<std::uint8_t>(bytes[1]) & 0xE0) == 0xE0;
}

TEST(SoundWritersTest, EveryFileKindIsWhatTheProberFinds)
{
    struct TKindCase
    {
        int kind;
        const char* suffix_and_extension;
        const char* format;
        const char* codec;
        int sample_rate;
        int channels;
        double tolerance; // seconds
    };
    // The allowed difference in length follows the codec: a millisecond for plain samples, one
    // frame for MP3 and 2048 samples, about 46 ms, for WMA.
    const TKindCase cases[] = {
        {0, ".WAV", "wav", "pcm_s16le", 44100, 2, 0.001},
        {1, "_R.WAV", "wav", "pcm_s16le", 22050, 1, 0.001},
        {2, "_MF.WAV", "wav", "mp3", 44100, 2, mp3_frame_seconds},
        {3, "_MC.WAV", "wav", "mp3", 44100, 2, mp3_frame_seconds},
        {4, "_MT.WAV", "wav", "mp3", 44100, 2, mp3_frame_seconds},
        {5, "_M4.WAV", "wav", "mp3", 44100, 2, mp3_frame_seconds},
        {6, "_M2.WAV", "wav", "mp3", 44100, 2, mp3_frame_seconds},
        {7, "_WM.WMA", "asf", "wmav2", 44100, 2, 2048.0 / 44100.0},
    };
    TempDir dir;
    // One call of 1.7 seconds serves all kinds. It is made at 44100 Hz in stereo, so the writer
    // has to convert it for kind 1, which is mono at half the rate.
    const TSamples call = writers::synthesise_call(TCallKind::trill, 1700, 7);
    for (const TKindCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::string file = dir.file(std::string("01") + c.suffix_and_extension);
        ASSERT_TRUE(writers::write_sound_file_of_kind(file, c.kind, call));
        const auto values = probe(dir, file);
        EXPECT_EQ(probed(values, "format_name"), c.format);
        EXPECT_EQ(probed(values, "codec_name"), c.codec);
        EXPECT_EQ(probed(values, "sample_rate"), std::to_string(c.sample_rate));
        EXPECT_EQ(probed(values, "channels"), std::to_string(c.channels));
        EXPECT_NEAR(probed_duration(values), 1.7, c.tolerance);
        // No temporary file may stay next to the finished one.
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    }
    // Kinds run from 0 to 7, so 8 is refused before any file appears.
    EXPECT_FALSE(writers::write_sound_file_of_kind(dir.file("x.WAV"), 8, call));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.WAV")));
}

TEST(SoundWritersTest, WaveFilesHoldingMp3DataCarryTheirHeaderChunks)
{
    TempDir dir;
    const TSamples call = writers::synthesise_call(TCallKind::sweep, 1000, 3);
    for (const bool with_list : {false, true})
    {
        for (const int bitrate : {128, 32})
        {
            SCOPED_TRACE(std::to_string(bitrate) + (with_list ? " with LIST" : ""));
            const std::string path = dir.file("mp3.wav");
            ASSERT_TRUE(writers::write_mp3_in_wave(path, call, bitrate, with_list));
            const std::vector<TChunk> chunks = wave_chunks(test::read_file(path));
            // The three are fmt, fact and data; LIST is the fourth when asked for.
            ASSERT_EQ(chunks.size(), with_list ? 4u : 3u);
            EXPECT_EQ(chunks.front().id, "fmt ");
            EXPECT_EQ(chunks.back().id, "data");
            const TChunk* format = find_chunk(chunks, "fmt ");
            // The usual 18 bytes and the 12 extra ones for MP3. This has to hold before the fixed
            // offsets below are read.
            ASSERT_EQ(format->body.size(), 30u);
            EXPECT_EQ(u16_at(format->body, 0), 85);                  // MPEG layer 3
            EXPECT_EQ(u16_at(format->body, 2), 2);                   // channels
            EXPECT_EQ(u32_at(format->body, 4), 44100u);              // rate
            // Bits become bytes: 128 kbit/s is 16000 bytes a second and 32 kbit/s is 4000.
            EXPECT_EQ(u32_at(format->body, 8), bitrate * 1000u / 8); // bytes a second
            EXPECT_EQ(u16_at(format->body, 12), 1);                  // block align
            EXPECT_EQ(u16_at(format->body, 16), 12);                 // extra bytes
            EXPECT_EQ(u16_at(format->body, 18), 1);                  // MPEG ID
            EXPECT_EQ(u32_at(format->body, 20), 2u);                 // flags
            // The length of a frame in bytes: 144 * 128000 / 44100 is about 417.96, so 417 and 418
            // both pass.
            EXPECT_NEAR(u16_at(format->body, 24), 144.0 * bitrate * 1000 / 44100, 1.0);
            EXPECT_EQ(u16_at(format->body, 26), 1); // frames a block
            const TChunk* fact = find_chunk(chunks, "fact");
            ASSERT_NE(fact, nullptr);
            ASSERT_EQ(fact->body.size(), 4u);
            // Samples for each channel, not for both together: one second is 44100.
            EXPECT_EQ(u32_at(fact->body, 0), 44100u);
            EXPECT_EQ(find_chunk(chunks, "LIST") != nullptr, with_list);
            if (with_list)
            {
                EXPECT_EQ(find_chunk(chunks, "LIST")->body.substr(0, 4), "INFO");
            }
            EXPECT_TRUE(starts_with_mpeg_sync(chunks.back().body));
            const std::vector<std::uint8_t> frames = writers::encode_mp3_frames(call, bitrate);
            // Encoding the same call again must give the same bytes, so the data chunk can be
            // compared whole.
            EXPECT_EQ(chunks.back().body, std::string(frames.begin(), frames.end()));
        }
    }
    for (int kind = 2; kind <= 6; ++kind)
    {
        SCOPED_TRACE(kind);
        const std::string path = dir.file("kind.WAV");
        ASSERT_TRUE(writers::write_sound_file_of_kind(path, kind, call));
        const std::vector<TChunk> chunks = wave_chunks(test::read_file(path));
        // Only a lower limit, as kinds may differ in carrying a LIST chunk.
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(u16_at(chunks.front().body, 0), 85);
        EXPECT_TRUE(starts_with_mpeg_sync(chunks.back().body)) << "no tag before the frames";
    }
}

TEST(SoundWritersTest, Mp3FilesAreTheFramesBetweenTheirTags)
{
    TempDir dir;
    const TSamples call = writers::synthesise_call(TCallKind::croak, 2000, 11);
    const std::vector<std::uint8_t> frames = writers::encode_mp3_frames(call, 128);
    const std::string frame_bytes(frames.begin(), frames.end());
    ASSERT_TRUE(starts_with_mpeg_sync(frame_bytes));

    ASSERT_TRUE(writers::write_mp3(dir.file("bare.mp3"), call));
    // Without the extra arguments, no tags are written and the file is nothing but frames.
    EXPECT_EQ(test::read_file(dir.file("bare.mp3")), frame_bytes);

    ASSERT_TRUE(writers::write_mp3(dir.file("tagged.mp3"), call, 128, true, true));
    const std::string tagged = test::read_file(dir.file("tagged.mp3"));
    // 128 bytes for the tag at the end and 10 for the header of the one in front, which must also
    // have some content. The check keeps the offsets below inside the file.
    ASSERT_GT(tagged.size(), frame_bytes.size() + 128 + 10);
    EXPECT_EQ(tagged.substr(0, 3), "ID3");
    EXPECT_EQ(tagged[3], 3) << "version 2.3";
    // The size in an ID3v2 header uses seven bits of each byte and leaves out the header's own 10
    // bytes: 0, 0, 1, 2 means 128 + 2, so the frames would start at 140.
    const std::size_t id3v2_size =
        10 + (static_cast<std::size_t>(tagged[6]) << 21 |
              static_cast<std::size_t>(tagged[7]) << 14 | static_cast<std::size_t>(tagged[8]) << 7 |
              static_cast<std::size_t>(tagged[9]));
    EXPECT_EQ(tagged.substr(id3v2_size, frame_bytes.size()), frame_bytes);
    // Front tag, frames and end tag account for the whole file, with nothing between them.
    EXPECT_EQ(tagged.size(), id3v2_size + frame_bytes.size() + 128);
    EXPECT_EQ(tagged.substr(tagged.size() - 128, 3), "TAG");

    for (const char* name : {"bare.mp3", "tagged.mp3"})
    {
        SCOPED_TRACE(name);
        const auto values = probe(dir, dir.file(name));
        EXPECT_EQ(probed(values, "codec_name"), "mp3");
        EXPECT_EQ(probed(values, "sample_rate"), "44100");
        // The encoder's delay and its last, partly filled frame come on top.
        EXPECT_NEAR(probed_duration(values), 2.0 + mp3_frame_seconds, 1.5 * mp3_frame_seconds);
    }
}

TEST(SoundWritersTest, SynthesisedCallsAreRepeatableCallsBetweenQuietStretches)
{
    for (const TCallKind kind : {TCallKind::sweep, TCallKind::trill, TCallKind::croak})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        const TSamples call = writers::synthesise_call(kind, 6000, 42);
        EXPECT_EQ(call.sample_rate, 44100);
        EXPECT_EQ(call.channels, 2);
        EXPECT_EQ(call.frame_count(), 6 * 44100);
        // The same kind, length and seed must give the same samples, and the next line shows that
        // another seed does not.
        EXPECT_EQ(call.data, writers::synthesise_call(kind, 6000, 42).data);
        EXPECT_NE(call.data, writers::synthesise_call(kind, 6000, 43).data);

        // Loud calls and stretches with nothing but the faint background, in 50 ms windows.
        int loud = 0;
        int quiet = 0;
        int silent = 0;
        // 2205 frames, so six seconds give 120 windows. The data holds left and right in turn,
        // hence the factor 2 in the loop and in the index.
        const int window = 44100 / 20;
        for (int start = 0; start + window <= call.frame_count(); start += window)
        {
            int peak = 0;
            for (int i = 0; i < window * 2; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(
                                          call.data[static_cast<std::size_t>(start * 2 + i)])));
            // Each comparison adds 0 or 1. Windows with a peak from 1500 to 4000 count as neither
            // loud nor quiet.
            loud += peak > 4000;
            quiet += peak < 1500;
            silent += peak == 0;
        }
        EXPECT_GT(loud, 0);
        EXPECT_GT(quiet, 10);
        EXPECT_EQ(silent, 0) << "the background never stops";
    }
    EXPECT_NE(writers::synthesise_call(TCallKind::sweep, 3000, 1).data,
              writers::synthesise_call(TCallKind::croak, 3000, 1).data);
    // A length of 0 is valid and gives a sound without frames.
    EXPECT_EQ(writers::synthesise_call(TCallKind::trill, 0, 1).frame_count(), 0);
}

TEST(SoundWritersTest, TonesHaveExactSamples)
{
    // 1000 Hz at 8000 samples a second makes a period of 8 samples, so the peaks fall exactly on
    // samples 2 and 6.
    const TSamples tone = writers::synthesise_tone(1000.0, 100, 8000, 1);
    EXPECT_EQ(tone.sample_rate, 8000);
    EXPECT_EQ(tone.channels, 1);
    ASSERT_EQ(tone.frame_count(), 800);
    EXPECT_EQ(tone.data[0], 0);
    EXPECT_EQ(tone.data[2], 16384); // a quarter of the 8-sample period
    EXPECT_EQ(tone.data[6], -16384);
    // An eighth of a period is 45 degrees: 16384 * 0.7071 rounds to 11585.
    EXPECT_EQ(tone.data[1], std::lround(16384 * std::sin(std::numbers::pi / 4)));

    const TSamples stereo = writers::synthesise_tone(441.0, 10, 44100, 2);
    ASSERT_EQ(stereo.frame_count(), 441);
    for (int i = 0; i < stereo.frame_count(); ++i)
        ASSERT_EQ(stereo.data[2 * static_cast<std::size_t>(i)],
                  stereo.data[2 * static_cast<std::size_t>(i) + 1]);
}

// A sector has 2352 bytes, or 588 stereo frames. The sample index counts single 16-bit values from
// 0 to 1175, so left and right count separately.
std::int16_t bin_sample(const std::string& bin, std::size_t sector, std::size_t sample)
{
    return static_cast<std::int16_t>(u16_at(bin, sector * 2352 + sample * 2));
}

TEST(SoundWritersTest, CdImagesHoldTheirTracksInWholeSectors)
{
    TempDir dir;
    std::vector<TCdImageTrack> tracks(3);
    tracks[0].samples = writers::synthesise_call(TCallKind::sweep, 2000, 1); // 150 sectors
    tracks[1].samples = writers::synthesise_tone(441.0, 1500);               // 112.5 sectors
    tracks[2] = writers::cd_track_of_length(3210, 880.0);                    // 240.75 sectors
    // cd_track_of_length itself rounds up to whole sectors: 3210 ms are 240.75 sectors, so 241 of
    // 588 frames each.
    EXPECT_EQ(tracks[2].samples.frame_count(), 241 * 588);
    // A tone starts with 0, which could not be told from silence; the mark shows exactly where the
    // track begins.
    tracks[1].samples.data[0] = 1234; // a mark at the start of track 2

    ASSERT_TRUE(writers::write_cd_image(dir.file("disc.cue"), dir.file("disc.bin"), tracks));
    const auto cue = parse_cue(test::read_file(dir.file("disc.cue")));
    ASSERT_TRUE(cue.has_value());
    EXPECT_EQ(cue->file, "disc.bin");
    EXPECT_EQ(cue->track_numbers, (std::vector<int>{1, 2, 3}));
    // Track 2 takes 113 sectors because its half sector is filled up, so track 3 starts at 150 +
    // 113 = 263.
    EXPECT_EQ(cue->starts, (std::vector<int>{0, 150, 263}));
    const std::string bin = test::read_file(dir.file("disc.bin"));
    ASSERT_EQ(bin.size(), (150u + 113u + 241u) * 2352u);
    EXPECT_EQ(bin_sample(bin, 150, 0), 1234);
    EXPECT_EQ(bin_sample(bin, 0, 5), tracks[0].samples.data[5]);
    // Sector 262 is the last of track 2, and only its first 588 values come from the tone. Value
    // 1000 lies in the filling.
    EXPECT_EQ(bin_sample(bin, 262, 1000), 0) << "the end of track 2 is filled with silence";
    // The number of tracks, then the length of each in whole seconds, cut off and not rounded:
    // 150, 113 and 241 sectors give 2, 1 and 3.
    EXPECT_EQ(writers::cd_image_signature(tracks), "3;2;1;3");
    EXPECT_FALSE(std::filesystem::exists(dir.file("disc.cue.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("disc.bin.tmp")));

    // The BIN in another folder is named relative to the sheet.
    std::filesystem::create_directories(dir.path() / "data");
    ASSERT_TRUE(
        writers::write_cd_image(dir.file("other.cue"), dir.file("data/other.bin"), {tracks[2]}));
    EXPECT_EQ(parse_cue(test::read_file(dir.file("other.cue")))->file, "data/other.bin");
}

TEST(SoundWritersTest, SignaturesNameTheFirstTwentyFiveTracks)
{
    TempDir dir;
    std::vector<TCdImageTrack> tracks;
    std::string expected = "30";
    for (int i = 0; i < 30; ++i)
    {
        const int seconds = 1 + i % 4;
        // The extra 600 ms tell cutting off from rounding: a track of 1600 ms must appear as 1,
        // not 2.
        tracks.push_back(writers::cd_track_of_length(seconds * 1000 + 600));
        // The signature stops after 25 lengths, but its first number still counts all 30 tracks.
        if (i < 25)
            expected += ";" + std::to_string(seconds);
    }
    EXPECT_EQ(writers::cd_image_signature(tracks), expected);
    ASSERT_TRUE(writers::write_cd_image(dir.file("long.cue"), dir.file("long.bin"), tracks));
    const auto cue = parse_cue(test::read_file(dir.file("long.cue")));
    ASSERT_TRUE(cue.has_value());
    ASSERT_EQ(cue->track_numbers.size(), 30u);
    EXPECT_EQ(cue->track_numbers.back(), 30);
    std::uintmax_t sectors = 0;
    // These tracks already fill whole sectors, so the division leaves no remainder and the sum is
    // the exact size of the image.
    for (const TCdImageTrack& track : tracks)
        sectors += static_cast<std::uintmax_t>(track.samples.frame_count()) / 588;
    EXPECT_EQ(std::filesystem::file_size(dir.file("long.bin")), sectors * 2352);
}

TEST(SoundWritersTest, FailedWritesLeaveNothing)
{
    TempDir dir;
    const TSamples call = writers::synthesise_call(TCallKind::sweep, 500, 1);
    // This folder is not created, so each write into it must fail, and none may make the folder
    // itself.
    const std::string missing = dir.file("missing/");
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_FALSE(writers::write_sound_file_of_kind(missing + "a.WAV", kind, call)) << kind;
    EXPECT_FALSE(writers::write_mp3(missing + "a.mp3", call, 128, true, true));
    EXPECT_FALSE(writers::write_cd_image(missing + "a.cue", missing + "a.bin",
                                         {writers::cd_track_of_length(1000)}));
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Images that no CD could hold or no sheet could name.
    TCdImageTrack mono;
    mono.samples = writers::synthesise_tone(440.0, 1000, 44100, 1);
    TCdImageTrack low_rate;
    low_rate.samples = writers::synthesise_tone(440.0, 1000, 22050, 2);
    // In order: no tracks, one channel, a rate other than 44100, a track without samples, and 100
    // tracks where a CD ends at 99. The 14 ms keep the hundred tracks small.
    const std::vector<std::vector<TCdImageTrack>> refused = {
        {},
        {mono},
        {low_rate},
        {TCdImageTrack{}},
        std::vector<TCdImageTrack>(100, writers::cd_track_of_length(14))};
    for (const auto& tracks : refused)
        EXPECT_FALSE(writers::write_cd_image(dir.file("bad.cue"), dir.file("bad.bin"), tracks))
            << tracks.size();
    // A quote in the name would end the quoted FILE entry of the sheet too early.
    EXPECT_FALSE(writers::write_cd_image(dir.file("quote.cue"), dir.file("a\"b.bin"),
                                         {writers::cd_track_of_length(1000)}));
    // The folder must be empty, so a leftover sheet, image or temporary file would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // A WAVE file written over an existing one replaces it whole.
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("a.WAV"), call));
    TSamples bad = call;
    bad.channels = 3;
    EXPECT_FALSE(writers::write_pcm_wave(dir.file("a.WAV"), bad));
    // Three channels are refused, and the file written before is still there in full, with its fmt
    // and data chunks.
    EXPECT_EQ(wave_chunks(test::read_file(dir.file("a.WAV"))).size(), 2u);
}

} // namespace
} // namespace velmora
