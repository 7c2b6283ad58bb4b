// The MP3 stream: the frame walker, the ID3 skip in front, dropping whatever follows the frames,
// repeating, cutting to a time window and saving.
#include "core/edition.h"
#include "sound/id3_test_support.h"
#include "sound/sound_streams.h"

#include <climits>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::Bytes;

// Builds MPEG frames and ID3 tags by hand, gives them to the MP3 stream and checks which bytes
// survive. The fixture's load writes the bytes to a temporary file and reads them back through
// LoadFromFile, which skips a leading tag and then walks from frame to frame. The tests of
// repeating, cutting and saving construct the stream straight from memory, where nothing is
// trimmed. The position is checked along with the bytes: it stands at the end when a loaded file
// is all frames and at 0 after something was dropped. Scripted message boxes show whether a
// failure was reported.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An ID3 version 2 tag of the given size after its header: a title frame, then zero padding.
Bytes id3v2_tag(std::size_t size, std::uint8_t flags = 0)
{
    Bytes tag = test::bytes_of("ID3");
    // The size is stored as four bytes of seven bits each, high part first, so bit 7 stays clear.
    // Size 300 becomes 0, 0, 2, 44, since 2 * 128 + 44 = 300.
    tag.insert(tag.end(), {3, 0, flags, static_cast<std::uint8_t>((size >> 21) & 0x7F),
                           static_cast<std::uint8_t>((size >> 14) & 0x7F),
                           static_cast<std::uint8_t>((size >> 7) & 0x7F),
                           static_cast<std::uint8_t>(size & 0x7F)});
    // The length 16 is passed because the text contains zero bytes, at which a plain C string
    // would end.
    const Bytes title = test::bytes_of(std::string("TIT2\0\0\0\x06\0\0\0Song\0", 16));
    tag.insert(tag.end(), title.begin(), title.end());
    // Sizes below 16 cut the title frame short, and size 0 leaves the bare ten-byte header.
    tag.resize(10 + size, 0);
    if (flags & 0x10)
    {
        // The footer repeats the seven header bytes after the id, with "3DI" in place of "ID3".
        // The size field doesn't count it.
        const Bytes footer = test::bytes_of("3DI") + Bytes(tag.begin() + 3, tag.begin() + 10);
        tag.insert(tag.end(), footer.begin(), footer.end());
    }
    return tag;
}

// A version 1 tag is exactly 128 bytes long. Its first byte is 'T', not 0xFF, so the frame walk
// stops there.
Bytes id3v1_tag()
{
    Bytes tag = test::bytes_of("TAGSong");
    tag.resize(128, ' ');
    return tag;
}

class MP3StreamTest : public ::testing::Test
{
  protected:
    // The edition is global and decides the language of the error messages, so it is set before
    // the English texts are compared.
    void SetUp() override { GLB_set_edition(fallback_edition()); }

    // One file name serves all loads, so each load in a test replaces the file of the one before.
    std::string write(const Bytes& bytes) const
    {
        return dir.write("call.mp3", test::text_of(bytes));
    }

    // Loads the bytes from a file; the stream's bytes, expecting a successful load.
    TMP3MemoryStream load(const Bytes& bytes)
    {
        TMP3MemoryStream stream;
        // EXPECT, because the ASSERT macros need a function returning void. After a failed load
        // the stream is still returned and the caller's checks run.
        EXPECT_TRUE(stream.LoadFromFile(write(bytes)));
        return stream;
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(MP3StreamTest, FrameLengthsFollowBitrateSampleRateAndPadding)
{
    struct Case
    {
        int kbps;
        int rate;
        bool padding;
        std::size_t length;
    };
    // A length is 144 * bitrate / sample rate, rounded down, plus one byte of padding. 128 kbit/s
    // at 44100 Hz gives 417.96, so 417, or 418 when padded.
    const std::vector<Case> cases = {
        {128, 44100, false, 417}, {128, 44100, true, 418},  {320, 48000, false, 960},
        {32, 32000, false, 144},  {32, 48000, false, 96},   {320, 32000, true, 1441},
        {40, 44100, false, 130},  {112, 44100, false, 365}, {256, 48000, true, 769},
    };
    for (const Case& c : cases)
    {
        const Bytes frame = test::mpeg_frame(c.kbps, c.rate, c.padding, 0x55);
        ASSERT_EQ(frame.size(), c.length);
        // With three frames in a row, a wrongly computed length would land the walk beside the
        // next header and lose the frames after it.
        const Bytes file = frame + frame + frame;
        TMP3MemoryStream stream = load(file);
        // A file that is all frames stays as it is, its position at the end.
        EXPECT_EQ(stream.Bytes(), file) << c.kbps << " " << c.rate;
        EXPECT_EQ(stream.Position(), file.size());
        // A frame holds 1152 samples at each of these rates, and the duration is in seconds: about
        // 0.0261 at 44100 Hz.
        EXPECT_DOUBLE_EQ(stream.FrameDuration(), 1152.0 / c.rate);
    }
}

TEST_F(MP3StreamTest, FramesWithACheckSumAreFramesToo)
{
    Bytes frame = test::mpeg_frame(128, 44100, false, 0x11);
    // Bit 0 of the second byte is clear when a checksum follows the header. The checksum lies
    // inside the frame, so the length stays the same.
    frame[1] = 0xFA;
    EXPECT_EQ(load(frame + frame).Bytes(), frame + frame);
}

TEST_F(MP3StreamTest, InvalidHeaderEndsTheWalk)
{
    struct Case
    {
        const char* what;
        std::size_t byte;
        std::uint8_t value;
    };
    // Each value spoils one header field. The sync is eleven set bits, and 0xDB has only the first
    // two of its three. The next two bits of byte 1 are the version and the two after them the
    // layer. In byte 2, 0x9C keeps a valid bitrate index of 9 but sets both sample-rate bits.
    const std::vector<Case> cases = {
        {"no sync in byte 0", 0, 0xFE}, {"no sync in byte 1", 1, 0xDB},   {"MPEG-2", 1, 0xF3},
        {"MPEG-2.5", 1, 0xE3},          {"reserved version", 1, 0xEB},    {"layer II", 1, 0xFD},
        {"layer I", 1, 0xFF},           {"reserved layer", 1, 0xF9},      {"free bitrate", 2, 0x00},
        {"bitrate index 15", 2, 0xF0},  {"sample-rate index 3", 2, 0x9C},
    };
    const Bytes good = test::mpeg_frames(3);
    for (const Case& c : cases)
    {
        Bytes bad = test::mpeg_frame(128, 44100, false, 0x22);
        bad[c.byte] = c.value;
        // A bad first frame leaves nothing.
        TMP3MemoryStream first = load(bad + good);
        // The walk doesn't search on for a later sync, so the three good frames behind the bad one
        // are lost too.
        EXPECT_TRUE(first.Bytes().empty()) << c.what;
        EXPECT_EQ(first.Position(), 0u) << c.what;
        // A bad frame later keeps the frames before it.
        TMP3MemoryStream later = load(good + bad + good);
        EXPECT_EQ(later.Bytes(), good) << c.what;
        EXPECT_EQ(later.Position(), 0u) << c.what;
    }
    // A file without a usable frame still counts as loaded, and no box is shown for it.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MP3StreamTest, OnlyTheFramesBetweenID3Version2AndVersion1TagsAreKept)
{
    const Bytes frames = test::mpeg_frames(20);
    // 127 is the largest size that fits the last size byte and 128 the first to need the one
    // before it. 20000 reaches a third byte: 1 * 16384 + 28 * 128 + 32.
    for (const std::size_t tag_size : {0u, 1u, 127u, 128u, 2000u, 20000u})
    {
        TMP3MemoryStream stream = load(id3v2_tag(tag_size) + frames + id3v1_tag());
        EXPECT_EQ(stream.Bytes(), frames) << tag_size;
        EXPECT_EQ(stream.Position(), 0u);
    }
    // Only one of the two tags.
    EXPECT_EQ(load(id3v2_tag(300) + frames).Bytes(), frames);
    EXPECT_EQ(load(frames + id3v1_tag()).Bytes(), frames);
}

TEST_F(MP3StreamTest, TagWithAFooterIsSkippedWithItsFooter)
{
    const Bytes frames = test::mpeg_frames(4);
    const Bytes tag = id3v2_tag(500, 0x10);
    // If only the 510 bytes of header and body were skipped, the walk would start at "3DI" and
    // find no frame.
    ASSERT_EQ(tag.size(), 10u + 500u + 10u);
    EXPECT_EQ(load(tag + frames).Bytes(), frames);
}

TEST_F(MP3StreamTest, BrokenTagsLeaveAnEmptyStream)
{
    const Bytes frames = test::mpeg_frames(4);
    Bytes huge = id3v2_tag(20) + frames;
    // Bytes 6 to 9 are the size. Four times 0x7F is the largest value it can hold, 268435455, far
    // past the end of this file.
    std::fill(huge.begin() + 6, huge.begin() + 10, std::uint8_t{0x7F});
    Bytes high_bits = id3v2_tag(20) + frames;
    std::fill(high_bits.begin() + 6, high_bits.begin() + 10, std::uint8_t{0xFF});
    Bytes into_a_frame = id3v2_tag(20) + frames;
    // The skip now ends at offset 31 instead of 30, on the second byte of the frame, where there
    // is no sync.
    into_a_frame[9] = 21; // one byte into the first frame
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"size past the end", huge},
        {"size bytes with bit 7", high_bits},
        {"size one byte into the frames", into_a_frame},
        {"ID3 alone", test::bytes_of("ID3")},
        {"header cut short", test::bytes_of(std::string("ID3\x03\0\0\0", 7))},
    };
    for (const auto& [what, file] : cases)
    {
        TMP3MemoryStream stream = load(file);
        EXPECT_TRUE(stream.Bytes().empty()) << what;
        EXPECT_EQ(stream.Position(), 0u) << what;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MP3StreamTest, TruncatedOrTrailingBytesAfterTheFramesAreDropped)
{
    const Bytes frames = test::mpeg_frames(6);
    const Bytes next = test::mpeg_frame(128, 44100, false, 0x33);
    // Cuts of 1 to 3 bytes don't fill the four-byte header, 4 gives a header without a body, and
    // 416 is one byte short of the whole frame.
    for (const std::size_t cut : {1u, 2u, 3u, 4u, 200u, 416u})
    {
        const Bytes file = frames + Bytes(next.begin(), next.begin() + static_cast<long>(cut));
        EXPECT_EQ(load(file).Bytes(), frames) << cut;
    }
    EXPECT_EQ(load(frames + test::bytes_of("junk")).Bytes(), frames);
    // Junk in front and no tag: nothing is a frame.
    EXPECT_TRUE(load(test::bytes_of("junk") + frames).Bytes().empty());
    // An empty file stays empty.
    EXPECT_TRUE(load({}).Bytes().empty());
}

TEST_F(MP3StreamTest, StreamFromAMemoryBlockIsACopy)
{
    const Bytes block = test::mpeg_frames(3) + test::bytes_of("tail");
    // The block starts inside a frame and ends in "tail", yet all of it is kept: this constructor
    // doesn't look for frames.
    TMP3MemoryStream stream(block.data() + 4, block.size() - 4);
    EXPECT_EQ(stream.Bytes(), Bytes(block.begin() + 4, block.end()));
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_TRUE(TMP3MemoryStream(block.data(), 0).Bytes().empty());
}

TEST_F(MP3StreamTest, RepeatCopiesTheWholeStream)
{
    Bytes audio(1000);
    for (std::size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<std::uint8_t>(i * 7 + 3);
    TMP3MemoryStream stream(audio.data(), audio.size());
    // The count is of added copies, so 2 makes three times the 1000 bytes. The byte pattern recurs
    // every 256 bytes, which doesn't divide 1000, so a misplaced copy would show.
    ASSERT_TRUE(stream.Repeat(2));
    ASSERT_EQ(stream.Size(), 3000u);
    for (int third = 0; third < 3; ++third)
        EXPECT_EQ(test::text_of(stream.Bytes(), third * 1000u, (third + 1) * 1000u),
                  test::text_of(audio))
            << third;

    // Zero and negative counts succeed and change nothing. INT_MIN is included because it has no
    // positive counterpart in an int.
    for (const int none : {0, -1, INT_MIN})
    {
        TMP3MemoryStream same(audio.data(), audio.size());
        EXPECT_TRUE(same.Repeat(none));
        EXPECT_EQ(same.Bytes(), audio);
    }
    TMP3MemoryStream empty;
    EXPECT_TRUE(empty.Repeat(5));
    EXPECT_EQ(empty.Size(), 0u);
}

TEST_F(MP3StreamTest, RepeatBeyondTheLargestStreamIsRefused)
{
    const Bytes audio(3, 0xAB);
    TMP3MemoryStream stream(audio.data(), audio.size());
    EXPECT_FALSE(stream.Repeat(INT_MAX));
    // The original counts as well: max / 3 copies plus one, at 3 bytes each, is just over the
    // limit even after the division rounds down.
    EXPECT_FALSE(stream.Repeat(static_cast<int>(SND_max_stream_size / 3)));
    EXPECT_EQ(stream.Bytes(), audio);
}

TEST_F(MP3StreamTest, CutToTimeKeepsTheFramesStartingInTheWindow)
{
    const Bytes frames = test::mpeg_frames(10);
    const test::FrameRun run = test::split_frames(frames);
    ASSERT_EQ(run.starts.size(), 10u);
    const double frame = 1152.0 / 44100;
    struct Case
    {
        double start;
        double length;
        std::size_t first, last; // frames kept: first .. last - 1
    };
    // A frame is kept whole if it starts at or after the window's start and before its end. With
    // the window 2.5 to 3.5, frame 2 starts too early and frame 4 too late, so just frame 3 stays.
    const std::vector<Case> cases = {
        {2 * frame, 3 * frame, 2, 5},
        {0, 1 * frame, 0, 1},
        {0, 100, 0, 10},
        {9 * frame, 5, 9, 10},
        {2.5 * frame, 1 * frame, 3, 4},
        {20 * frame, 1, 0, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        TMP3MemoryStream stream(frames.data(), frames.size());
        // The length comes first and the start second, the reverse of the table's order.
        stream.CutToTime(c.length, c.start);
        // Index 10 is one past the last entry of starts, so the end of the data stands in for it.
        const std::size_t from = c.first < 10 ? run.starts[c.first] : frames.size();
        const std::size_t to = c.last < 10 ? run.starts[c.last] : frames.size();
        EXPECT_EQ(stream.Bytes(),
                  c.first == c.last ? Bytes{} : Bytes(frames.begin() + from, frames.begin() + to))
            << c.start << " " << c.length;
        EXPECT_EQ(stream.Position(), 0u);
    }
    // Time counts from the current position.
    TMP3MemoryStream stream(frames.data(), frames.size());
    // The window runs from frame 4 + 1 = 5 up to frame 7, so frames 5 and 6 remain. A stream
    // loaded from a file of nothing but frames stands at its end and needs such a repositioning
    // before a cut.
    stream.SetPosition(run.starts[4]);
    stream.CutToTime(2 * frame, 1 * frame);
    EXPECT_EQ(stream.Bytes(),
              Bytes(frames.begin() + run.starts[5], frames.begin() + run.starts[7]));
}

TEST_F(MP3StreamTest, SaveWritesTheWholeStreamAndReportsFailures)
{
    const Bytes frames = test::mpeg_frames(3);
    TMP3MemoryStream stream(frames.data(), frames.size());
    const std::string path =
        dir.write("out.mp3", "an older and longer file than the new one" + std::string(5000, 'x'));
    // The older file is longer, so bytes of it would remain behind the frames if saving didn't
    // replace it completely.
    ASSERT_TRUE(stream.SaveToFile(path));
    EXPECT_EQ(test::read_file(path), test::text_of(frames));
    EXPECT_TRUE(messages.shown().empty());

    const std::string nowhere = dir.file("no such folder/out.mp3");
    // Saving doesn't create the missing folder. It returns false and shows one box.
    EXPECT_FALSE(stream.SaveToFile(nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Error writing file " + nowhere);
    EXPECT_EQ(messages.shown()[0].caption, "");
    // Nothing but the saved file is in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(MP3StreamTest, UnreadableFileEmptiesTheStreamAndIsReported)
{
    const std::string missing = dir.file("missing.mp3");
    const Bytes frames = test::mpeg_frames(3);
    // The stream starts with data, so the size of 0 below proves that the failed load emptied it.
    // The name is still that of the failed file.
    TMP3MemoryStream stream(frames.data(), frames.size());
    EXPECT_FALSE(stream.LoadFromFile(missing));
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.FileName(), missing);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Error reading file " + missing);
}

} // namespace
} // namespace velmora
