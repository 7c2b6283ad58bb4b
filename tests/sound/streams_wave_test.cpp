// The WAVE chunk reader: format records, the chunk walk up to "data", the MP3 data after it,
// and the messages for files that cannot be read or are not WAVE files.
#include "core/edition.h"
#include "sound/id3_test_support.h"
#include "sound/sound_streams.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::Bytes;

// Assembles WAVE files byte by byte from little-endian numbers, chunks and a RIFF header, then
// checks how the wave stream reads them. A stream is filled by LoadFromFile or Write. ParseHeader
// then takes the format record, steps over chunks until "data" and leaves the position on the
// first data byte. GetMP3Data and IsMP3InWave go through the header themselves, so they can report
// a bad file too. IsMP3InWaveFile does the same from a path. Scripted message boxes record what
// was reported, and the global edition decides its language.
std::string u16le(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The low half comes first, so 30 is written as 1E 00 00 00.
std::string u32le(std::uint32_t value)
{
    return u16le(static_cast<std::uint16_t>(value & 0xFFFF)) +
           u16le(static_cast<std::uint16_t>(value >> 16));
}

// The size counts the body alone. No padding byte follows an odd body; a test that wants one adds
// it itself.
std::string chunk(const std::string& id, const std::string& body)
{
    return id + u32le(static_cast<std::uint32_t>(body.size())) + body;
}

// A format chunk's body: the six fields, then extra bytes counting up from 1.
std::string format_body(std::uint16_t tag, std::size_t size = 30)
{
    // The six fields take 16 bytes. The byte at index 16 is therefore the first extra one, with
    // the value 16 - 15 = 1.
    std::string body = u16le(tag) + u16le(2) + u32le(44100) + u32le(16000) + u16le(1) + u16le(0);
    for (std::size_t i = body.size(); i < size; ++i)
        body += static_cast<char>(i - 15);
    // Sizes below 16 cut into the fields: 14 loses the bits per sample, and 0 leaves an empty
    // body.
    body.resize(size);
    return body;
}

// "RIFF", its size, "WAVE", then the chunks as given.
std::string riff(const std::string& chunks)
{
    // The 4 is for "WAVE", which the RIFF size includes. The chunks begin at offset 12.
    return "RIFF" + u32le(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

const std::string mp3_data = test::text_of(test::mpeg_frames(5));

class WaveStreamTest : public ::testing::Test
{
  protected:
    void SetUp() override { GLB_set_edition(fallback_edition()); }
    // One test switches to Spanish. Resetting here also works when an ASSERT ends that test early,
    // so the next test finds the fallback edition.
    void TearDown() override { GLB_set_edition(fallback_edition()); }

    std::string not_a_wave_file(const std::string& path) const
    {
        return "File \"" + path + "\" is not a wave file!";
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(WaveStreamTest, MP3InWaveWithFactAndListChunksGivesEverythingAfterTheDataSize)
{
    // The "data" chunk is added outside riff(), so the RIFF size covers just these chunks. The
    // header is still accepted, so that size need not match the file.
    const std::string head = riff(
        chunk("fmt ", format_body(SND_wave_format_mpeg_layer_3)) + chunk("fact", u32le(5 * 1152)) +
        chunk("LIST", "INFOISFT" + u32le(6) + std::string("Lavf\0\0", 6)));
    // A chunk after the data counts as data: the MP3 data runs to the end of the file.
    const std::string tail = chunk("id3 ", "xyz!");
    // The data size names the MP3 bytes alone, although the tail is expected to be part of the
    // data.
    const std::string file =
        head + "data" + u32le(static_cast<std::uint32_t>(mp3_data.size())) + mp3_data + tail;
    const std::string path = dir.write("call.wav", file);

    TWaveMemoryStream stream;
    ASSERT_TRUE(stream.LoadFromFile(path));
    // Loading doesn't parse: the fact position stays unset until ParseHeader has walked the
    // chunks.
    EXPECT_EQ(stream.FactPosition(), TWaveMemoryStream::no_fact);
    TWaveFormat format;
    ASSERT_TRUE(stream.ParseHeader(true, format));
    // The id and the size of "data" take 8 bytes. The data starts after them, and the size field
    // lies 4 bytes earlier.
    EXPECT_EQ(stream.Position(), head.size() + 8);
    EXPECT_EQ(stream.DataSizePosition(), static_cast<std::int32_t>(head.size() + 4));
    // This is the offset of the sample count itself: 12 for the RIFF header, 8 + 30 for the format
    // chunk and 8 for the id and size of "fact", so 58.
    EXPECT_EQ(stream.FactPosition(), 12 + 8 + 30 + 8);
    EXPECT_EQ(format.format_tag(), SND_wave_format_mpeg_layer_3);
    EXPECT_EQ(format.channels(), 2);
    EXPECT_EQ(format.samples_per_second(), 44100u);
    EXPECT_EQ(format.average_bytes_per_second(), 16000u);
    EXPECT_EQ(format.block_align(), 1);
    EXPECT_EQ(format.bits_per_sample(), 0);
    EXPECT_EQ(format.bytes[TWaveFormat::extra_offset], 1);

    std::size_t start = 0, size = 0;
    ASSERT_TRUE(stream.GetMP3Data(start, size));
    EXPECT_EQ(start, head.size() + 8);
    EXPECT_EQ(size, mp3_data.size() + tail.size());
    EXPECT_EQ(test::text_of(stream.Bytes(), start, start + size), mp3_data + tail);
    // The position now stands at the data, yet the answer is right, so no rewinding is needed
    // between these calls.
    EXPECT_TRUE(stream.IsMP3InWave());
    EXPECT_TRUE(IsMP3InWaveFile(path, true));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WaveStreamTest, PcmWaveIsAWaveFileButNotMP3)
{
    const std::string path =
        dir.write("pcm.wav", riff(chunk("fmt ", format_body(SND_wave_format_pcm, 16)) +
                                  chunk("data", std::string(400, '\x10'))));
    TWaveMemoryStream stream;
    ASSERT_TRUE(stream.LoadFromFile(path));
    TWaveFormat format;
    // Reporting is on, so the empty message list at the end shows that PCM passes as a proper WAVE
    // file. Not being MP3 is a plain false without a box.
    EXPECT_TRUE(stream.ParseHeader(true, format));
    EXPECT_EQ(format.format_tag(), SND_wave_format_pcm);
    EXPECT_EQ(stream.Size() - stream.Position(), 400u);
    EXPECT_FALSE(stream.IsMP3InWave());
    EXPECT_FALSE(IsMP3InWaveFile(path, true));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WaveStreamTest, FormatRecordKeepsAtMostItsSizeAndSkipsTheRest)
{
    // The sizes run from an empty record through one that ends inside the fields to chunks far
    // larger than the record.
    for (const std::size_t size : {0u, 14u, 16u, 17u, 146u, 147u, 148u, 300u})
    {
        const std::string body = format_body(SND_wave_format_mpeg_layer_3, size);
        TWaveMemoryStream stream;
        const std::string file = riff(chunk("fmt ", body) + chunk("data", mp3_data));
        stream.Write(file.data(), file.size());
        TWaveFormat format;
        // The header is parsed right after writing, without setting the position back first.
        ASSERT_TRUE(stream.ParseHeader(true, format)) << size;
        const std::size_t kept = std::min<std::size_t>(size, TWaveFormat::max_size);
        EXPECT_EQ(test::text_of(Bytes(format.bytes.begin(), format.bytes.end()), 0, kept),
                  body.substr(0, kept))
            << size;
        // Bytes the chunk didn't supply must be zero, so a short record reads as zeros in its
        // missing fields.
        for (std::size_t i = kept; i < TWaveFormat::max_size; ++i)
            ASSERT_EQ(format.bytes[i], 0) << size << " " << i;
        std::size_t start = 0, length = 0;
        // With size 0 the format tag is 0, not the MP3 one, and this still succeeds: GetMP3Data
        // finds the data without insisting on the tag. The length also shows that the oversized
        // part of a format chunk was skipped in full.
        ASSERT_TRUE(stream.GetMP3Data(start, length)) << size;
        EXPECT_EQ(length, mp3_data.size()) << size;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WaveStreamTest, ChunkWalkReachesTheData)
{
    const std::string format = chunk("fmt ", format_body(SND_wave_format_mpeg_layer_3));
    struct Case
    {
        const char* what;
        std::string between;
        std::int32_t fact_position;
    };
    // The offset of the first byte after the format chunk, 50.
    const std::int32_t after_format = 12 + 8 + 30;
    // The "JUNK" chunk with two bytes takes 10, which puts the count of the following "fact" at 50
    // + 10 + 8 = 68. The "LIST" chunk with three bytes takes 11, and the next id is expected
    // directly behind it, at the odd offset 61.
    const std::vector<Case> cases = {
        {"data right after the format", "", TWaveMemoryStream::no_fact},
        {"empty chunk", chunk("JUNK", ""), TWaveMemoryStream::no_fact},
        {"odd chunk without a padding byte", chunk("LIST", "abc"), TWaveMemoryStream::no_fact},
        {"fact after other chunks", chunk("JUNK", "12") + chunk("fact", u32le(9)),
         after_format + 10 + 8},
        {"fact read as its id, size and count", chunk("fact", u32le(7)), after_format + 8},
        {"unknown chunks", chunk("bext", std::string(602, 'b')) + chunk("cue ", u32le(0)),
         TWaveMemoryStream::no_fact},
    };
    for (const Case& c : cases)
    {
        const std::string file = riff(format + c.between + chunk("data", mp3_data));
        TWaveMemoryStream stream;
        stream.Write(file.data(), file.size());
        TWaveFormat record;
        ASSERT_TRUE(stream.ParseHeader(true, record)) << c.what;
        EXPECT_EQ(stream.FactPosition(), c.fact_position) << c.what;
        // The text from the position to the end must equal the MP3 data, which fails if the walk
        // stops even one byte off.
        EXPECT_EQ(test::text_of(stream.Bytes(), stream.Position()), mp3_data) << c.what;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WaveStreamTest, FilesThatAreNotWaveFilesAreReportedOnlyWhenAsked)
{
    const std::string format = chunk("fmt ", format_body(SND_wave_format_mpeg_layer_3));
    const std::string data = chunk("data", mp3_data);
    struct Case
    {
        const char* what;
        std::string file;
    };
    // Most cases leave the walk without a complete "data" header. A size of 0xFFFFFFFF would wrap
    // a 32-bit sum to just before the current place, so it has to be refused, not added. In the
    // long "fact" case the reader takes four bytes of count, then reads the second number as an id
    // and the letters "data" as a size far past the end. The padding byte shifts the next id to a
    // zero and "dat" in the same way.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"RIFF alone", "RIFF"},
        {"header cut in the format size", riff("fmt " + u16le(30))},
        {"big-endian RIFF", "RIFX" + riff(format + data).substr(4)},
        {"not WAVE", "RIFF" + u32le(100) + "AVI " + format + data},
        {"chunk before the format", riff(chunk("JUNK", "") + format + data)},
        {"format chunk past the end", riff("fmt " + u32le(1000) + format_body(85))},
        {"format chunk size 0xFFFFFFFF", riff("fmt " + u32le(0xFFFFFFFF) + format_body(85))},
        {"nothing after the format", riff(format)},
        {"chunk running to the end exactly", riff(format + "LIST" + u32le(4) + "abcd")},
        {"chunk size past the end", riff(format + "LIST" + u32le(0x7FFFFFFF) + data)},
        {"chunk size 0xFFFFFFFF", riff(format + "LIST" + u32le(0xFFFFFFFF) + data)},
        {"chunk id cut short", riff(format + "LI")},
        {"chunk size cut short", riff(format + "LIST" + u16le(4))},
        {"fact count cut short", riff(format + "fact" + u32le(4) + u16le(1))},
        {"data size cut short", riff(format + "data" + u16le(4))},
        {"fact chunk longer than its count misaligns the walk",
         riff(format + chunk("fact", u32le(1) + u32le(2)) + data)},
        {"padding byte after an odd chunk misaligns the walk",
         riff(format + chunk("LIST", "abc") + std::string(1, '\0') + data)},
    };
    for (const Case& c : cases)
    {
        // The list is emptied for each case so that the count of boxes below belongs to this case
        // alone.
        messages.clear();
        const std::string path = dir.write("bad.wav", c.file);
        TWaveMemoryStream stream;
        // Loading accepts even an empty file. The content is judged when the header is parsed.
        ASSERT_TRUE(stream.LoadFromFile(path)) << c.what;
        TWaveFormat format_record;
        EXPECT_FALSE(stream.ParseHeader(false, format_record)) << c.what;
        // Checked after each silent call, so a failure tells which of the two showed a box.
        EXPECT_TRUE(messages.shown().empty()) << c.what;
        EXPECT_FALSE(IsMP3InWaveFile(path, false)) << c.what;
        EXPECT_TRUE(messages.shown().empty()) << c.what;

        EXPECT_FALSE(stream.ParseHeader(true, format_record)) << c.what;
        EXPECT_FALSE(stream.IsMP3InWave()) << c.what;
        std::size_t start = 0, size = 0;
        EXPECT_FALSE(stream.GetMP3Data(start, size)) << c.what;
        EXPECT_FALSE(IsMP3InWaveFile(path, true)) << c.what;
        // One box for each of the four calls above: ParseHeader, IsMP3InWave, GetMP3Data and
        // IsMP3InWaveFile. The two without a parameter for it report on their own.
        ASSERT_EQ(messages.shown().size(), 4u) << c.what;
        for (const auto& box : messages.shown())
        {
            EXPECT_EQ(box.text, not_a_wave_file(path)) << c.what;
            EXPECT_EQ(box.caption, "") << c.what;
            EXPECT_EQ(box.flags, mb::icon_stop) << c.what;
        }
    }
}

TEST_F(WaveStreamTest, StreamWithoutAFileNameSaysNotAWaveFileWithACapital)
{
    TWaveMemoryStream stream;
    const std::string junk = "RIFF and more";
    // Written from memory, the stream has no file name to quote. "RIFF" matches, but " mor" stands
    // where "WAVE" belongs.
    stream.Write(junk.data(), junk.size());
    TWaveFormat format;
    EXPECT_FALSE(stream.ParseHeader(true, format));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Not a wave file!");
}

TEST_F(WaveStreamTest, UnreadableFilesAreAlwaysReportedInTheProgramsLanguage)
{
    const std::string missing = dir.file("missing.wav");
    const std::string folder = dir.file("a folder.wav");
    // A folder exists under its path but can't be read as a file, so it takes the same error route
    // as a missing one.
    std::filesystem::create_directory(folder);
    for (const bool spanish : {false, true})
    {
        TEdition edition = fallback_edition();
        edition.spanish = spanish;
        GLB_set_edition(edition);
        const std::string prefix = spanish ? "Error leyendo archivo " : "Error reading file ";
        for (const std::string& path : {missing, folder})
        {
            messages.clear();
            TWaveMemoryStream stream;
            const std::string junk = "left over";
            // The old bytes must be gone after the failed load, or a caller could take them for
            // the new file's content.
            stream.Write(junk.data(), junk.size());
            EXPECT_FALSE(stream.LoadFromFile(path));
            EXPECT_EQ(stream.Size(), 0u);
            EXPECT_EQ(stream.FileName(), path);
            // False silences the complaint about the format, not a failed read. With the box from
            // LoadFromFile that makes two.
            EXPECT_FALSE(IsMP3InWaveFile(path, false));
            ASSERT_EQ(messages.shown().size(), 2u) << path;
            for (const auto& box : messages.shown())
            {
                EXPECT_EQ(box.text, prefix + path);
                EXPECT_EQ(box.caption, "");
                EXPECT_EQ(box.flags, mb::icon_stop);
            }
        }
    }
}

TEST_F(WaveStreamTest, LoadingForgetsTheFactOfTheFileBefore)
{
    const std::string format = chunk("fmt ", format_body(SND_wave_format_mpeg_layer_3));
    const std::string with_fact =
        dir.write("fact.wav", riff(format + chunk("fact", u32le(1)) + chunk("data", mp3_data)));
    const std::string without_fact = dir.write("plain.wav", riff(format + chunk("data", mp3_data)));
    // Both files go through this one stream, since a leftover position can show only when it is
    // reused.
    TWaveMemoryStream stream;
    TWaveFormat record;
    ASSERT_TRUE(stream.LoadFromFile(with_fact));
    ASSERT_TRUE(stream.ParseHeader(false, record));
    EXPECT_NE(stream.FactPosition(), TWaveMemoryStream::no_fact);
    ASSERT_TRUE(stream.LoadFromFile(without_fact));
    // Checked before parsing, which shows that LoadFromFile itself resets the value. The check
    // after ParseHeader shows that a walk without a "fact" chunk leaves it unset.
    EXPECT_EQ(stream.FactPosition(), TWaveMemoryStream::no_fact);
    ASSERT_TRUE(stream.ParseHeader(false, record));
    EXPECT_EQ(stream.FactPosition(), TWaveMemoryStream::no_fact);
}

} // namespace
} // namespace velmora
