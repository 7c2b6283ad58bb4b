// What the tag of a recording says, put together from the texts the species list gives.
#include "sound/id3_test_support.h"
#include "sound/mp3_recording_tag.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

TRecordingTagPieces wren_pieces()
{
    TRecordingTagPieces pieces;
    // The outer spaces must be gone from title_name, or the title in the tag would start with
    // them.
    pieces.species_name = "  Wren (T. t. indigenus) ";
    // Between them the pieces use all eight markup codes, 0x0A to 0x11. Literals are split where
    // the next letter is a hex digit and would extend the escape.
    pieces.short_note = "Song \x0B"
                        "alarm\x0B";
    pieces.family_name = "Troglodytidae";
    pieces.recordist = "Jan Veld";
    pieces.album = MP3_album_text("Calls of the Korrin Valleys", "1.24", "1994-2009");
    pieces.publisher = "Quenlow";
    pieces.species_number = 41;
    pieces.description = "Song.\x0A"
                         "Adult \x0Cmale\x0C.";
    pieces.place_and_date = "\x0DMill Creek\x0D 06:40, 12 May 1998.";
    pieces.other_species = "Also: \x0Fthree\x10 \x11others\x0E.";
    return pieces;
}

TEST(RecordingTag, AlbumIsTitleVersionAndYears)
{
    EXPECT_EQ(MP3_album_text("Calls of the Korrin Valleys", "1.24", "1994-2009"),
              "Calls of the Korrin Valleys 1.24 (1994-2009)");
    // The separators are fixed: a space, then a space and the brackets, so empty parts still leave
    // two spaces and "()".
    EXPECT_EQ(MP3_album_text("", "", ""), "  ()");
}

TEST(RecordingTag, CommentIsFourPiecesWithoutMarkup)
{
    const TRecordingTagPieces p = wren_pieces();
    // The line breaks in the result are put in after the markup is taken out, since 0x0D and 0x0A
    // are themselves among the codes removed. Nothing replaces a removed code, so "Song." and
    // "Adult" end up touching.
    EXPECT_EQ(MP3_comment_text(p.short_note, p.description, p.place_and_date, p.other_species),
              "Song alarm\r\nSong.Adult male.\r\nMill Creek 06:40, 12 May 1998.\r\n"
              "Also: three others.");
    // Only the characters 10 to 17 are markup; tabs, carriage returns and the rest stay.
    std::string every_control;
    for (int c = 1; c < 32; ++c)
        every_control += static_cast<char>(c);
    // Of the 31 control characters 23 stay: 0x01 to 0x09 and 0x12 to 0x1F. Bytes from 0x80 up must
    // pass too, even where char is signed and they are negative.
    EXPECT_EQ(MP3_comment_text(every_control, "", "", "\x80\xFF"),
              std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09") +
                  "\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F" + "\r\n\r\n\r\n" +
                  "\x80\xFF");
    EXPECT_EQ(MP3_comment_text("", "", "", ""), "\r\n\r\n\r\n");
}

TEST(RecordingTag, TagTextsOfARecording)
{
    TRecordingTagPieces pieces = wren_pieces();
    pieces.dutch = true;
    const TMP3TagTexts texts = MP3_recording_tag_texts(pieces);
    EXPECT_EQ(texts.title_name, "Wren (T. t. indigenus)");
    EXPECT_EQ(texts.title_note, "Song alarm");
    EXPECT_EQ(texts.genre, "Troglodytidae");
    EXPECT_EQ(texts.artist, "Jan Veld");
    EXPECT_EQ(texts.album, "Calls of the Korrin Valleys 1.24 (1994-2009)");
    EXPECT_EQ(texts.publisher, "Quenlow");
    EXPECT_EQ(texts.species_number, 41);
    EXPECT_EQ(texts.comment, "Song alarm\r\nSong.Adult male.\r\nMill Creek 06:40, 12 May "
                             "1998.\r\nAlso: three others.");
    EXPECT_FALSE(texts.spanish);
    EXPECT_FALSE(texts.portuguese);
    EXPECT_TRUE(texts.dutch);

    // The texts also go through the tag writer, to show that the two steps fit together: name and
    // note join as "name. note", and 41 becomes "00041".
    const test::Id3Tag tag = test::read_id3_tag(ID3_build_tag(texts, "https://a/", 0));
    ASSERT_EQ(tag.error, "");
    EXPECT_EQ(test::text_frame_text(*tag.find("TIT2")), "Wren (T. t. indigenus). Song alarm");
    EXPECT_EQ(test::text_frame_text(*tag.find("TIT1")), "00041");
    EXPECT_EQ(test::text_frame_text(*tag.find("TCON")), "(12)Troglodytidae");
    // Byte 0 is the encoding; bytes 1 to 3 are the language.
    EXPECT_EQ(test::text_of(tag.find("COMM")->content, 1, 4), "dut");
}

TEST(RecordingTag, RecordingWithoutRecordistOrSpeciesNumber)
{
    TRecordingTagPieces pieces = wren_pieces();
    pieces.recordist.clear();
    pieces.species_number = -1;
    pieces.spanish = true;
    pieces.dutch = true;
    const test::Id3Tag tag =
        test::read_id3_tag(ID3_build_tag(MP3_recording_tag_texts(pieces), "https://a/", 0));
    ASSERT_EQ(tag.error, "");
    // Without a recordist TPE1 is still written, with only the encoding byte and the terminator;
    // TCOP and TOWN, built from the same name, are left out.
    EXPECT_EQ(tag.find("TPE1")->content, (test::Bytes{0, 0}));
    EXPECT_EQ(tag.find("TCOP"), nullptr);
    EXPECT_EQ(tag.find("TOWN"), nullptr);
    EXPECT_EQ(test::text_frame_text(*tag.find("TIT1")), "-00001");
    EXPECT_EQ(test::text_of(tag.find("COMM")->content, 1, 4), "spa");
}

} // namespace
} // namespace velmora
