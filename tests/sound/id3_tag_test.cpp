// The ID3 version 2.3 tag writer: bytes, frame order and presence, language codes, species
// numbers, the synchsafe size, the padding rule and the publisher's web address setting.
#include "core/globals.h"
#include "core/settings.h"
#include "sound/id3_tag.h"
#include "sound/id3_test_support.h"
#include "sound/sound_streams.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::Bytes;

// Frame sizes in version 2.3 are plain 32-bit numbers, highest byte first, unlike the tag size
// with its seven bits per byte: 300 is 00 00 01 2C.
std::string big_endian(std::size_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The size covers the content alone, not the ten bytes of id, size and flags before it.
std::string frame(const std::string& id, const std::string& content)
{
    return id + big_endian(content.size()) + std::string(2, '\0') + content;
}

// The content is encoding byte 0, the text and a terminator, so "Jan Veld" with 8 characters gives
// a size of 10.
std::string text_frame(const std::string& id, const std::string& text)
{
    return frame(id, std::string(1, '\0') + text + std::string(1, '\0'));
}

TMP3TagTexts wren_texts()
{
    TMP3TagTexts texts;
    texts.title_name = "Wren";
    texts.title_note = "Song";
    texts.genre = "Troglodytidae";
    texts.artist = "Jan Veld";
    texts.album = "Calls 1.0 (1994-2009)";
    texts.publisher = "Quenlow";
    texts.species_number = 7;
    texts.comment = "Song.\r\nFacts\r\nPlace\r\nOthers";
    return texts;
}

std::vector<std::string> frame_ids(const test::Id3Tag& tag)
{
    std::vector<std::string> ids;
    for (const auto& f : tag.frames)
        ids.push_back(f.id);
    return ids;
}

TEST(Id3Tag, BytesOfATag)
{
    const std::string nul(1, '\0');
    const std::string frames =
        text_frame("TCON", "(12)Troglodytidae") + text_frame("TPE1", "Jan Veld") +
        text_frame("TALB", "Calls 1.0 (1994-2009)") + text_frame("TCOP", " Jan Veld") +
        text_frame("TIT1", "00007") + text_frame("TIT2", "Wren. Song") +
        text_frame("TOWN", "Jan Veld") + text_frame("TPUB", "Quenlow") +
        frame("WPUB", "https://sounds.example/") +
        frame("TXXX", nul + "Species number in Calls of the Korrin Valleys" + nul + "00007" + nul) +
        frame("COMM", nul + "eng" + nul + "Song.\r\nFacts\r\nPlace\r\nOthers" + nul);
    // The size counts the frames and the 3 padding bytes but not the 10-byte header: 320 + 3 =
    // 323, written as 2 and 67, since 2 * 128 + 67 = 323.
    const std::size_t size = frames.size() + 3;
    // Below 16384 the upper two of the four size bytes are zero. They are part of the 8-byte
    // literal below, and only the lower two are worked out.
    ASSERT_LT(size, 128u * 128u);
    const std::string expected = std::string("ID3\x03\0\0\0\0", 8) + static_cast<char>(size >> 7) +
                                 static_cast<char>(size & 0x7F) + frames + std::string(3, '\0');
    EXPECT_EQ(test::text_of(ID3_build_tag(wren_texts(), "https://sounds.example/", 3)), expected);
}

TEST(Id3Tag, FramesPresentByArtistPublisherAndAddress)
{
    struct Case
    {
        std::string artist;
        std::string publisher;
        std::string address;
        std::vector<std::string> ids;
    };
    // The artist decides over TCOP and TOWN, while TPE1 stays. Without a publisher both TPUB and
    // WPUB go, even if an address is given; without an address only WPUB goes. The frames that
    // remain keep their order.
    const std::vector<Case> cases = {
        {"Jan",
         "Quenlow",
         "https://a/",
         {"TCON", "TPE1", "TALB", "TCOP", "TIT1", "TIT2", "TOWN", "TPUB", "WPUB", "TXXX", "COMM"}},
        {"",
         "Quenlow",
         "https://a/",
         {"TCON", "TPE1", "TALB", "TIT1", "TIT2", "TPUB", "WPUB", "TXXX", "COMM"}},
        {"Jan",
         "",
         "https://a/",
         {"TCON", "TPE1", "TALB", "TCOP", "TIT1", "TIT2", "TOWN", "TXXX", "COMM"}},
        {"", "", "", {"TCON", "TPE1", "TALB", "TIT1", "TIT2", "TXXX", "COMM"}},
        // A web address frame must hold at least one byte.
        {"Jan",
         "Quenlow",
         "",
         {"TCON", "TPE1", "TALB", "TCOP", "TIT1", "TIT2", "TOWN", "TPUB", "TXXX", "COMM"}},
    };
    for (const Case& c : cases)
    {
        TMP3TagTexts texts = wren_texts();
        texts.artist = c.artist;
        texts.publisher = c.publisher;
        const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, c.address, 0));
        ASSERT_EQ(tag.error, "");
        EXPECT_EQ(frame_ids(tag), c.ids) << c.artist << "/" << c.publisher << "/" << c.address;
    }
}

TEST(Id3Tag, RecordingWithoutRecordistHasAnEmptyArtistFrame)
{
    TMP3TagTexts texts = wren_texts();
    texts.artist.clear();
    const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, "https://a/", 0));
    ASSERT_EQ(tag.error, "");
    // Fatal, as the next line dereferences the result of find.
    ASSERT_NE(tag.find("TPE1"), nullptr);
    EXPECT_EQ(tag.find("TPE1")->content, (Bytes{0, 0}));
    EXPECT_EQ(tag.find("TCOP"), nullptr);
    EXPECT_EQ(tag.find("TOWN"), nullptr);
}

TEST(Id3Tag, CommentLanguageFollowsTheFirstLanguageFlag)
{
    struct Case
    {
        bool spanish, portuguese, dutch;
        const char* code;
    };
    // Spanish goes before Portuguese and Portuguese before Dutch; with no flag the language is
    // English. Combined flags are not an error.
    const std::vector<Case> cases = {
        {false, false, false, "eng"}, {true, false, false, "spa"}, {false, true, false, "por"},
        {false, false, true, "dut"},  {true, false, true, "spa"},  {true, true, true, "spa"},
        {false, true, true, "por"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ID3_language_code(c.spanish, c.portuguese, c.dutch), c.code);
        TMP3TagTexts texts = wren_texts();
        texts.spanish = c.spanish;
        texts.portuguese = c.portuguese;
        texts.dutch = c.dutch;
        const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, "", 0));
        ASSERT_NE(tag.find("COMM"), nullptr);
        EXPECT_EQ(test::text_of(tag.find("COMM")->content, 1, 4), c.code);
    }
}

TEST(Id3Tag, SpeciesNumberHasAtLeastFiveDigits)
{
    // Zeros fill up to five digits and the minus sign is not counted, so -1 is "-00001"; longer
    // numbers are not cut.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00000"},       {7, "00007"},   {1234, "01234"},      {12345, "12345"},
        {123456, "123456"}, {-1, "-00001"}, {-123456, "-123456"},
    };
    for (const auto& [number, text] : cases)
    {
        EXPECT_EQ(ID3_species_number_text(number), text);
        TMP3TagTexts texts = wren_texts();
        texts.species_number = number;
        const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, "", 0));
        ASSERT_NE(tag.find("TIT1"), nullptr);
        EXPECT_EQ(test::text_frame_text(*tag.find("TIT1")), text);
        ASSERT_NE(tag.find("TXXX"), nullptr);
        EXPECT_EQ(test::text_of(tag.find("TXXX")->content),
                  std::string(1, '\0') + ID3_species_number_description + std::string(1, '\0') +
                      text + std::string(1, '\0'));
    }
}

TEST(Id3Tag, SynchsafeSizeUsesSevenBitsPerByte)
{
    using Four = std::array<std::uint8_t, 4>;
    // The values sit on both sides of a carry: 127 still fits one byte, 128 becomes 1, 0.
    // 0x0FFFFFFF is the largest that four bytes of seven bits can hold. In 0x01234567 the lowest
    // seven bits are 0x67, and shifting down by seven gives 0x0A, 0x0D and 0x09 in turn.
    const std::vector<std::pair<std::uint32_t, Four>> cases = {
        {0, {0, 0, 0, 0}},
        {127, {0, 0, 0, 127}},
        {128, {0, 0, 1, 0}},
        {4096, {0, 0, 32, 0}},
        {16383, {0, 0, 127, 127}},
        {16384, {0, 1, 0, 0}},
        {0x0FFFFFFF, {127, 127, 127, 127}},
        {0x01234567, {0x09, 0x0D, 0x0A, 0x67}},
    };
    for (const auto& [value, bytes] : cases)
        EXPECT_EQ(ID3_synchsafe(value), bytes) << value;
}

TEST(Id3Tag, TagSizeInTheHeaderIsWhatFollowsIt)
{
    // 100000 bytes of padding push the size past 16384, so that a third size byte is in use.
    for (const std::size_t padding : {0u, 1u, 500u, 4096u, 100000u})
    {
        const Bytes tag = ID3_build_tag(wren_texts(), "https://a/", padding);
        const test::Id3Tag read = test::read_id3_tag(tag);
        ASSERT_EQ(read.error, "") << padding;
        EXPECT_EQ(read.end(), tag.size()) << padding;
        EXPECT_EQ(read.padding, padding);
    }
}

TEST(Id3Tag, TagLargerThanTheHeaderCanSayIsNotBuilt)
{
    EXPECT_TRUE(ID3_build_tag(wren_texts(), "", ID3_max_tag_size).empty());
    TMP3TagTexts texts = wren_texts();
    texts.comment.clear();
    // With no padding, everything after the header is frames. Padding of ID3_max_tag_size - frames
    // + 1 then makes a tag one byte over the limit, and the builder must return nothing at all.
    const std::size_t frames = ID3_build_tag(texts, "", 0).size() - ID3_header_size;
    EXPECT_TRUE(ID3_build_tag(texts, "", ID3_max_tag_size - frames + 1).empty());
}

TEST(Id3Tag, SingleByteTextsAreWrittenUnchanged)
{
    TMP3TagTexts texts = wren_texts();
    texts.title_name = "Ni\xF1o";
    // These bytes are not valid UTF-8, so a conversion or a check for it on the way would show.
    texts.comment = "\xE9t\xE9\r\n\x80\xFF";
    const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, "", 0));
    EXPECT_EQ(test::text_frame_text(*tag.find("TIT2")), "Ni\xF1o. Song");
    // The text starts at 5: one encoding byte, three of language and the terminator of the empty
    // description.
    EXPECT_EQ(test::text_of(tag.find("COMM")->content, 5),
              std::string("\xE9t\xE9\r\n\x80\xFF") + std::string(1, '\0'));
}

// WriteTag called without an address takes it from the settings file, so the fixture points the
// program at a file in its own directory and puts the former one back afterwards.
class Id3StreamTagTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        saved_settings_ = GLB_settings_file();
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
    }
    // Runs before the members are destroyed, so the settings no longer point into dir when dir
    // goes.
    void TearDown() override { GLB_set_settings_file(saved_settings_, false); }

    test::ScriptedMessages messages;
    test::TempDir dir;
    std::string saved_settings_;
};

TEST_F(Id3StreamTagTest, PaddingFillsUpToTheAudioPositionRule)
{
    const Bytes audio = test::mpeg_frames(30);
    ASSERT_GT(audio.size(), 10000u);
    // The padding is 4096 less the position, and 0 from 4096 on: position 1000 gives 3096.
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {0, 4096}, {1, 4095}, {1000, 3096}, {4095, 1}, {4096, 0}, {10000, 0}, {audio.size(), 0},
    };
    for (const auto& [position, padding] : cases)
    {
        EXPECT_EQ(ID3_padding_for_audio_position(position), padding);
        // WriteTag changes the stream's bytes and position, so each case needs a new stream.
        TMP3MemoryStream stream(audio.data(), audio.size());
        stream.SetPosition(position);
        ASSERT_TRUE(stream.WriteTag(wren_texts()));
        const test::Id3Tag tag = test::read_id3_tag(stream.Bytes());
        ASSERT_EQ(tag.error, "") << position;
        EXPECT_EQ(tag.padding, padding) << position;
        // The position affects only the padding. Even from the middle of the audio, all of it must
        // follow the tag.
        EXPECT_EQ(test::text_of(stream.Bytes(), tag.end()), test::text_of(audio)) << position;
        EXPECT_EQ(stream.Position(), 0u);
    }
}

TEST_F(Id3StreamTagTest, PublisherWebAddressIsASetting)
{
    const Bytes audio = test::mpeg_frames(2);
    auto address_written = [&](const TMP3TagTexts& texts) -> std::string
    {
        TMP3MemoryStream stream(audio.data(), audio.size());
        // EXPECT, because ASSERT returns without a value and cannot be used in a lambda that
        // returns a string.
        EXPECT_TRUE(stream.WriteTag(texts));
        const test::Id3Tag tag = test::read_id3_tag(stream.Bytes());
        const test::Id3Frame* wpub = tag.find("WPUB");
        return wpub ? test::text_of(wpub->content) : "(none)";
    };
    // The settings file has no such key yet, so the default is used.
    EXPECT_EQ(address_written(wren_texts()), ID3_default_publisher_web_address);
    GLB_write_ini_string(GLB_general_section, ID3_publisher_web_address_key,
                         "https://publisher.example/sounds/");
    EXPECT_EQ(address_written(wren_texts()), "https://publisher.example/sounds/");
    TMP3TagTexts no_publisher = wren_texts();
    no_publisher.publisher.clear();
    EXPECT_EQ(address_written(no_publisher), "(none)");
    // An empty setting counts as set: it drops the frame and does not bring back the default.
    GLB_write_ini_string(GLB_general_section, ID3_publisher_web_address_key, "");
    EXPECT_EQ(address_written(wren_texts()), "(none)");
}

TEST_F(Id3StreamTagTest, EmptyAudioStillGetsItsTag)
{
    TMP3MemoryStream stream;
    ASSERT_TRUE(stream.WriteTag(wren_texts()));
    const test::Id3Tag tag = test::read_id3_tag(stream.Bytes());
    ASSERT_EQ(tag.error, "");
    // With no audio the tag is the whole stream, and position 0 still asks for the full padding.
    EXPECT_EQ(tag.end(), stream.Size());
    EXPECT_EQ(tag.padding, 4096u);
}

} // namespace
} // namespace velmora
