// Exported MP3 files read back by readers that share nothing with the writer: the test's own
// tag reader and frame splitter, and ffprobe. Every frame and text must come back, and the
// audio after the tag must be the input frames byte for byte.
#include "core/edition.h"
#include "sound/id3_test_support.h"
#include "sound/sound_streams.h"
#include "writers/sound_writers.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::Bytes;

// The left operand is taken by value and grown, so neither input changes and sums chain from left
// to right, as in old_tag + frames + old_v1.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lowest byte first, as RIFF chunk sizes are stored: 30 becomes 1E 00 00 00. The braces build a
// string of exactly four characters, so zero bytes count and do not end it.
std::string u32le(std::uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

TMP3TagTexts recording_texts()
{
    TMP3TagTexts texts;
    // The literal is split because a hex escape takes in every hex digit after it, and the "a"
    // that follows would otherwise join \xF1.
    texts.title_name = "Ni\xF1"
                       "a Wren (T. t. indigenus)";
    texts.title_note = "Song and \"alarm\"";
    texts.genre = "Troglodytidae";
    texts.artist = "Jos\xE9 Veld";
    texts.album = "Calls of the Korrin Valleys 1.24 (1994-2009)";
    texts.publisher = "Quenlow";
    texts.species_number = 41;
    texts.comment =
        "Song.\r\nAdult male.\r\nMill Creek (5\xBA 12' S), 06:40.\r\nAlso: three others.";
    // With both flags set the tag still names one language; expect_tag_reads_back wants Spanish,
    // "spa".
    texts.spanish = true;
    texts.dutch = true;
    return texts;
}

const std::string web_address = "https://publisher.example/sounds/";

class Mp3FileTest : public ::testing::Test
{
  protected:
    void SetUp() override { GLB_set_edition(fallback_edition()); }

    // The tag read back with the test's reader: every frame, in order, with its content.
    void expect_tag_reads_back(const Bytes& file, std::size_t padding)
    {
        const TMP3TagTexts t = recording_texts();
        const test::Id3Tag tag = test::read_id3_tag(file);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_EQ(tag.error, "");
        EXPECT_EQ(tag.version, 3);
        EXPECT_EQ(tag.revision, 0);
        EXPECT_EQ(tag.flags, 0);
        EXPECT_EQ(tag.padding, padding);
        // A literal "\0" would convert to an empty string, so the zero byte is made by count.
        const std::string nul(1, '\0');
        // In text frames the leading zero byte is the encoding and the closing one the terminator;
        // WPUB has neither. TXXX puts a terminator between description and value. COMM has a
        // three-letter language after the encoding, then an empty description, seen only as its
        // terminator, then the text.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"TCON", nul + "(12)" + t.genre + nul},
            {"TPE1", nul + t.artist + nul},
            {"TALB", nul + t.album + nul},
            {"TCOP", nul + " " + t.artist + nul},
            {"TIT1", nul + "00041" + nul},
            {"TIT2", nul + t.title_name + ". " + t.title_note + nul},
            {"TOWN", nul + t.artist + nul},
            {"TPUB", nul + t.publisher + nul},
            {"WPUB", web_address},
            {"TXXX", nul + "Species number in Calls of the Korrin Valleys" + nul + "00041" + nul},
            {"COMM", nul + "spa" + nul + t.comment + nul},
        };
        ASSERT_EQ(tag.frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(tag.frames[i].id, expected[i].first);
            EXPECT_EQ(tag.frames[i].flags, 0);
            EXPECT_EQ(test::text_of(tag.frames[i].content), expected[i].second)
                << expected[i].first;
        }
    }

    // The audio after the tag is exactly the given frames, and they split into whole frames up
    // to the end of the file.
    void expect_audio_is(const Bytes& file, const Bytes& frames, std::size_t frame_count)
    {
        const test::Id3Tag tag = test::read_id3_tag(file);
        ASSERT_EQ(tag.error, "");
        EXPECT_TRUE(test::text_of(file, tag.end()) == test::text_of(frames))
            << "the audio after the tag differs from the input frames";
        const test::FrameRun run = test::split_frames(file, tag.end());
        EXPECT_EQ(run.starts.size(), frame_count);
        // Bytes left behind the last frame, such as an old 128-byte "TAG" block, would stop the
        // run before the file's end.
        EXPECT_EQ(run.end, file.size());
    }

    void expect_ffprobe_reads(const std::string& path, std::size_t frame_count)
    {
        const std::optional<test::Json> report = test::ffprobe_report(path, dir);
        // GTEST_SKIP also returns from this helper only, so checks made before it still count and
        // the caller's remaining lines still run.
        if (!report)
            GTEST_SKIP() << "ffprobe is not installed";
        const TMP3TagTexts t = recording_texts();
        // A key that ffprobe does not report becomes "(missing)", which fails the comparison with
        // a readable value instead of reading an empty optional.
        auto tag = [&](const std::string& key) {
            return report->string_at({"format", "tags", key}).value_or("(missing)");
        };
        using test::latin1_to_utf8;
        EXPECT_EQ(report->string_at({"format", "format_name"}), "mp3");
        // Genre 12 of the ID3 version 1 list.
        EXPECT_EQ(tag("genre"), "Other");
        // The tag stores one byte per character, while the report is UTF-8: the E9 in this text
        // comes back as C3 A9. Pure ASCII texts need no conversion.
        EXPECT_EQ(tag("artist"), latin1_to_utf8(t.artist));
        EXPECT_EQ(tag("album"), t.album);
        EXPECT_EQ(tag("copyright"), latin1_to_utf8(" " + t.artist));
        EXPECT_EQ(tag("grouping"), "00041");
        EXPECT_EQ(tag("title"), latin1_to_utf8(t.title_name + ". " + t.title_note));
        EXPECT_EQ(tag("TOWN"), latin1_to_utf8(t.artist));
        EXPECT_EQ(tag("publisher"), t.publisher);
        EXPECT_EQ(tag("Species number in Calls of the Korrin Valleys"), "00041");
        EXPECT_EQ(tag("comment"), latin1_to_utf8(t.comment));

        const test::Json* streams = report->find("streams");
        ASSERT_TRUE(streams && streams->items.size() == 1);
        const test::Json& stream = streams->items[0];
        EXPECT_EQ(stream.string_at({"codec_name"}), "mp3");
        EXPECT_EQ(stream.string_at({"sample_rate"}), "44100");
        EXPECT_EQ(stream.string_at({"nb_read_frames"}), std::to_string(frame_count));
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(Mp3FileTest, TaggedMp3FromAnMp3FileWithTwoTags)
{
    const Bytes frames = test::mpeg_frames(40, false);
    // The length 10 is given because the literal contains zero bytes. Its last two bytes are the
    // low end of the synchsafe size: 1 * 128 + 16 = 144, which is why the tag is then extended to
    // 10 + 144 bytes.
    Bytes old_tag = test::bytes_of(std::string("ID3\x03\0\0\0\0\x01\x10", 10));
    old_tag.resize(10 + 144, 0);
    Bytes old_v1 = test::bytes_of("TAGOld title");
    old_v1.resize(128, ' ');
    const std::string source = dir.write("source.mp3", test::text_of(old_tag + frames + old_v1));

    TMP3MemoryStream stream;
    ASSERT_TRUE(stream.LoadFromFile(source));
    // The argument counts extra copies: 40 frames repeated once give the 80 expected below. An old
    // tag left in the stream would turn up between the copies.
    ASSERT_TRUE(stream.Repeat(1));
    ASSERT_TRUE(stream.WriteTag(recording_texts(), web_address));
    const std::string path = dir.file("Nina Wren #1.mp3");
    ASSERT_TRUE(stream.SaveToFile(path));

    const Bytes file = test::bytes_of(test::read_file(path));
    // Tags were removed, so the audio position was 0: 4096 bytes of padding.
    expect_tag_reads_back(file, 4096);
    expect_audio_is(file, frames + frames, 80);
    expect_ffprobe_reads(path, 80);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Mp3FileTest, TaggedMp3FromAnUnchangedMp3FileHasNoPadding)
{
    const Bytes frames = test::mpeg_frames(12, false);
    // Twelve frames of 417 bytes, four of them padded by one, make 5008 bytes. The position after
    // loading an untagged file is its end, and from 4096 on the writer adds no padding.
    ASSERT_GT(frames.size(), 4096u);
    const std::string source = dir.write("source.mp3", test::text_of(frames));
    TMP3MemoryStream stream;
    ASSERT_TRUE(stream.LoadFromFile(source));
    ASSERT_EQ(stream.Position(), frames.size());
    ASSERT_TRUE(stream.WriteTag(recording_texts(), web_address));
    const std::string path = dir.file("out.mp3");
    ASSERT_TRUE(stream.SaveToFile(path));

    const Bytes file = test::bytes_of(test::read_file(path));
    expect_tag_reads_back(file, 0);
    expect_audio_is(file, frames, 12);
    expect_ffprobe_reads(path, 12);
}

TEST_F(Mp3FileTest, TaggedMp3FromAWaveFileWithAListChunk)
{
    // 25 frames with nine padded make 25 * 417 + 9 = 10434 bytes. The length is even, so the data
    // chunk needs no padding byte and the audio must match exactly.
    const Bytes frames = test::mpeg_frames(25, false);
    // The pieces add up to the 30 bytes declared for "fmt ": 4 + 4 + 4 + 6 + 12. The byte rate
    // 16000 is 128 kbit/s divided by 8, and 0x0C announces the 12 bytes that follow.
    std::string format = std::string("\x55\0\x02\0", 4) + u32le(44100) + u32le(16000) +
                         std::string("\x01\0\0\0\x0C\0", 6) + std::string(12, '\x01');
    // The "LIST" chunk moves the audio from offset 70 to 92, so its start cannot be taken as
    // fixed. Its 14 bytes are "INFO", "ISFT", a size and the text "x" with a padding byte, which
    // the inner size of 1 leaves out. "fact" counts 1152 samples a frame.
    const std::string wave =
        "WAVE" + ("fmt " + u32le(30) + format) + ("fact" + u32le(4) + u32le(25 * 1152)) +
        ("LIST" + u32le(14) + "INFOISFT" + u32le(1) + std::string("x\0", 2)) +
        ("data" + u32le(static_cast<std::uint32_t>(frames.size()))) + test::text_of(frames);
    const std::string source =
        dir.write("source_MF.wav", "RIFF" + u32le(static_cast<std::uint32_t>(wave.size())) + wave);

    ASSERT_TRUE(IsMP3InWaveFile(source, true));
    TWaveMemoryStream wave_stream;
    ASSERT_TRUE(wave_stream.LoadFromFile(source));
    std::size_t start = 0, size = 0;
    ASSERT_TRUE(wave_stream.GetMP3Data(start, size));
    // start and size are an offset and a length within wave_stream's bytes. A stream built from
    // memory stands at position 0, hence the full 4096 bytes of padding below.
    TMP3MemoryStream stream(wave_stream.Bytes().data() + start, size);
    ASSERT_TRUE(stream.WriteTag(recording_texts(), web_address));
    const std::string path = dir.file("out.mp3");
    ASSERT_TRUE(stream.SaveToFile(path));

    const Bytes file = test::bytes_of(test::read_file(path));
    expect_tag_reads_back(file, 4096);
    expect_audio_is(file, frames, 25);
    expect_ffprobe_reads(path, 25);
    EXPECT_TRUE(messages.shown().empty());
}

// Frames from a real encoder, from an MP3 file with both tags and from a WAVE file with a
// "LIST" chunk, as the demo collection writes them.
class EncodedMp3FileTest : public Mp3FileTest
{
  protected:
    // The WAVE test encodes these samples twice, once bare and once into a file, and compares the
    // results, so both must get the same samples and bitrate.
    const writers::TSamples samples = writers::synthesise_call(writers::TCallKind::trill, 1500, 7);
};

TEST_F(EncodedMp3FileTest, EncodedMp3WithBothTagsKeepsItsFramesAndGetsTheNewTag)
{
    const std::string source = dir.file("source.mp3");
    ASSERT_TRUE(writers::write_mp3(source, samples, 128, true, true));
    const Bytes original = test::bytes_of(test::read_file(source));
    const test::Id3Tag old_tag = test::read_id3_tag(original);
    ASSERT_EQ(old_tag.error, "");
    ASSERT_EQ(test::text_of(original, original.size() - 128, original.size() - 125), "TAG");
    // The reference frames are cut out with the test's own reader, so they do not depend on how
    // LoadFromFile strips tags.
    const Bytes frames(original.begin() + static_cast<long>(old_tag.end()), original.end() - 128);
    const std::size_t frame_count = test::split_frames(frames).starts.size();
    ASSERT_EQ(test::split_frames(frames).end, frames.size());
    ASSERT_GT(frame_count, 50u);

    TMP3MemoryStream stream;
    ASSERT_TRUE(stream.LoadFromFile(source));
    EXPECT_TRUE(stream.Bytes() == frames) << "the frames between the tags are not kept exactly";
    EXPECT_EQ(stream.Position(), 0u);
    ASSERT_TRUE(stream.Repeat(2));
    ASSERT_TRUE(stream.WriteTag(recording_texts(), web_address));
    const std::string path = dir.file("out.mp3");
    ASSERT_TRUE(stream.SaveToFile(path));

    const Bytes file = test::bytes_of(test::read_file(path));
    expect_tag_reads_back(file, 4096);
    expect_audio_is(file, frames + frames + frames, 3 * frame_count);
    expect_ffprobe_reads(path, 3 * frame_count);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EncodedMp3FileTest, EncodedMp3InWaveWithAListChunkGivesItsFrames)
{
    const Bytes frames = writers::encode_mp3_frames(samples, 128);
    ASSERT_FALSE(frames.empty());
    const std::size_t frame_count = test::split_frames(frames).starts.size();
    const std::string source = dir.file("source_MF.wav");
    ASSERT_TRUE(writers::write_mp3_in_wave(source, samples, 128, true));
    ASSERT_TRUE(IsMP3InWaveFile(source, true));

    TWaveMemoryStream wave;
    ASSERT_TRUE(wave.LoadFromFile(source));
    std::size_t start = 0, size = 0;
    ASSERT_TRUE(wave.GetMP3Data(start, size));
    EXPECT_EQ(start + size, wave.Size());
    // The data runs to the end of the file, so the padding byte after an odd data chunk comes
    // with it.
    const Bytes data = frames.size() % 2 ? frames + Bytes{0} : frames;
    TMP3MemoryStream stream(wave.Bytes().data() + start, size);
    EXPECT_TRUE(stream.Bytes() == data) << "the WAVE file's data is not the encoder's frames";
    ASSERT_TRUE(stream.WriteTag(recording_texts(), web_address));
    const std::string path = dir.file("out.mp3");
    ASSERT_TRUE(stream.SaveToFile(path));

    const Bytes file = test::bytes_of(test::read_file(path));
    expect_tag_reads_back(file, 4096);
    const test::Id3Tag tag = test::read_id3_tag(file);
    EXPECT_TRUE(test::text_of(file, tag.end()) == test::text_of(data));
    const test::FrameRun run = test::split_frames(file, tag.end());
    EXPECT_EQ(run.starts.size(), frame_count);
    // expect_audio_is would demand that the run ends with the file. Here a padding byte may
    // follow, too short for a frame header, so the run must end where the encoder's frames do.
    EXPECT_EQ(run.end, tag.end() + frames.size());
    expect_ffprobe_reads(path, frame_count);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace velmora
