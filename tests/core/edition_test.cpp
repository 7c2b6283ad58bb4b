/*
 * Checks how a numeric edition code becomes a filled edition record, and how that record reaches
 * the program's globals. The first tests call edition_from_code on a local record. The
 * IdentifyEdition fixtures start further out: they write PROGR_NM.TXT into a temporary folder,
 * call identify_edition and read back the global edition, the caption and the boxes shown. The
 * last tests cover the text helpers and the question asked before a missing folder is created.
 * Fixtures that hand a text file to the globals take the pointer back in TearDown, because the
 * object behind it belongs to the fixture.
 */
#include "core/edition.h"
#include "core/globals.h"
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Rows are filled by position, so the order of the fields matters, above all for the four language
// flags, which could be swapped without a compile error.
struct CodeCase
{
    int code;
    int number;
    bool english;
    bool spanish;
    bool dutch;
    bool portuguese;
    const char* title;
    const char* version;
};

// googletest finds this overload through the type's namespace and prints a failing row with it
// instead of raw bytes.
void PrintTo(const CodeCase& c, std::ostream* out)
{
    *out << c.code << " " << c.title;
}

class EditionCodes : public testing::TestWithParam<CodeCase>
{
};

TEST_P(EditionCodes, CodeSelectsEditionLanguageAndTitle)
{
    const CodeCase& c = GetParam();
    TEdition edition;
    // A failed lookup ends the case here, since the fallback record would only add misleading
    // mismatches below.
    ASSERT_TRUE(edition_from_code(c.code, edition));
    EXPECT_EQ(edition.number, c.number);
    EXPECT_EQ(edition.english, c.english);
    EXPECT_EQ(edition.spanish, c.spanish);
    EXPECT_EQ(edition.dutch, c.dutch);
    EXPECT_EQ(edition.portuguese, c.portuguese);
    EXPECT_EQ(edition.title, c.title);
    EXPECT_EQ(edition.version, c.version);
    // These flags must agree with the number: 13733 gives 104 and sets the first, 8362 gives 105
    // and sets the second, and the other ten rows expect both to be false.
    EXPECT_EQ(edition.edition_104, c.number == 104);
    EXPECT_EQ(edition.edition_105, c.number == 105);
}

// Case names are built from the titles, and googletest wants them unique within a suite, so a new
// row needs a title of its own. Even codes do not share a language: 1660 is Spanish, -3262
// Portuguese and 8362 English.
INSTANTIATE_TEST_SUITE_P(
    Table, EditionCodes,
    testing::Values(
        CodeCase{1659, 111, true, false, false, false, "Calls of the Orvane Coast", "2.0"},
        CodeCase{1660, 111, false, true, false, false, "Cantos de la Costa de Orvane", "2.0"},
        CodeCase{27518, 113, true, false, false, false, "Calls of the Quillon Range", "1.0"},
        CodeCase{27519, 113, false, true, false, false, "Cantos de la Cordillera Quillon", "1.0"},
        CodeCase{8362, 105, true, false, false, false, "The Hollin Field Recordings", "1.0"},
        CodeCase{-18345, 101, true, false, false, false, "Calls of the Veradine Hills", "3.0"},
        CodeCase{-18346, 101, false, true, false, false, "Cantos de las Colinas Veradinas", "3.0"},
        CodeCase{-9164, 107, false, false, true, false, "Roepen van de Northmoor-vlakten", "1.0"},
        CodeCase{-3263, 114, true, false, false, false, "Calls of the Brightwood Plateau", "1.0"},
        CodeCase{-3262, 114, false, false, false, true, "Cantos do Planalto de Brightwood", "1.0"},
        CodeCase{13733, 104, true, false, false, false, "The Thornwing Families", "1.0"},
        CodeCase{13753, 115, false, true, false, false, "Cantos de los Valles de Korrin", "1.24"}),
    test::CaseNameFrom<&CodeCase::title>{});

TEST(Edition, UnknownCodeGivesTheFallback)
{
    TEdition edition;
    // Failure still fills the record, with number 103 and an error title but no language, address
    // or order choice.
    EXPECT_FALSE(edition_from_code(4242, edition));
    EXPECT_EQ(edition.number, 103);
    EXPECT_EQ(edition.title, "Error: Unknown Natural Sounds Program");
    EXPECT_FALSE(edition.english || edition.spanish || edition.dutch || edition.portuguese);
    EXPECT_TRUE(edition.update_address.empty());
    EXPECT_FALSE(edition.order_choice);
}

TEST(Edition, UpdateAddressFollowsVersionAndLanguage)
{
    TEdition edition;
    ASSERT_TRUE(edition_from_code(13752, edition)); // 115 in English: even code
    EXPECT_TRUE(edition.english);
    EXPECT_EQ(edition.update_address,
              std::string(VELMORA_WEB_HOST) + "/Korrin/version1.0/EnterFromDiskProgramEnglish.htm");

    ASSERT_TRUE(edition_from_code(1660, edition));
    EXPECT_EQ(edition.update_address,
              std::string(VELMORA_WEB_HOST) + "/Orvane/version2.0/EnterFromDiskProgramSpanish.htm");

    ASSERT_TRUE(edition_from_code(-3262, edition));
    EXPECT_EQ(edition.update_address,
              std::string(VELMORA_WEB_HOST) +
                  "/Brightwood/version1.0/EnterFromDiskProgramPortuguese.htm");

    // The record still holds the Brightwood address here, so the empty result also shows that each
    // call clears what the last one left.
    ASSERT_TRUE(edition_from_code(-9163, edition)); // 107 has no page
    EXPECT_TRUE(edition.update_address.empty());
}

TEST(Edition, FolderNameAlwaysEndsInOnePointZero)
{
    TEdition edition;
    ASSERT_TRUE(edition_from_code(13493, edition)); // version 3.0
    EXPECT_EQ(edition.version, "3.0");
    // The suffix does not follow the version: 3.0 still gives a folder ending in 1.0.
    EXPECT_EQ(edition.folder_name, "Calls of the Saffra Isles 1.0");
}

TEST(Edition, SwitchesOfTheRows)
{
    TEdition edition;
    ASSERT_TRUE(edition_from_code(-18345, edition));
    EXPECT_TRUE(edition.region_flags);
    EXPECT_TRUE(edition.order_choice);
    // The choice as a whole can be on while one entry is off.
    EXPECT_FALSE(edition.order_offered[1]);
    EXPECT_TRUE(edition.order_offered[2] && edition.order_offered[3]);
    ASSERT_TRUE(edition_from_code(13734, edition));
    EXPECT_TRUE(edition.subspecies_summary);
    ASSERT_TRUE(edition_from_code(5733, edition));
    EXPECT_FALSE(edition.order_choice);
    // The two country entries are filled separately: 5733 has the first only, 18351 has the
    // second, and 25731 leaves the first empty.
    EXPECT_FALSE(edition.home_countries[0].empty());
    EXPECT_TRUE(edition.home_countries[1].empty());
    ASSERT_TRUE(edition_from_code(18351, edition));
    EXPECT_FALSE(edition.home_countries[1].empty());
    ASSERT_TRUE(edition_from_code(25731, edition));
    EXPECT_TRUE(edition.home_countries[0].empty());
}

class IdentifyEdition : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The message is stored as two lines around a gap, which the file name fills when they are
        // joined.
        texts_ = Ttextfile_handler::from_text("$[QL_GLOBS]\nThe file \"\n\" was not found.\n");
        GLB_set_textfile(&texts_);
        // Both start folders point into the temporary folder, so the case that expects no
        // PROGR_NM.TXT cannot pick one up from there.
        GLB_set_start_directories(dir_.path().string(), dir_.path().string());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override
    {
        // The members are destroyed after TearDown, so the process must leave the temporary folder
        // and the globals must let go of texts_ before that.
        std::filesystem::current_path(previous_);
        GLB_set_textfile(nullptr);
        GLB_set_edition(fallback_edition());
    }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
    Ttextfile_handler texts_ = Ttextfile_handler::from_text("");
    std::filesystem::path previous_;
};

TEST_F(IdentifyEdition, KnownCodeSetsGlobalsAndCaption)
{
    // Neither the Windows line ends nor the second line may disturb the code on the first line.
    dir_.write("PROGR_NM.TXT", "1659\r\nsecond line\r\n");
    identify_edition();
    EXPECT_EQ(GLB_edition().number, 111);
    EXPECT_EQ(GLB_message_caption(), "Calls of the Orvane Coast");
    EXPECT_TRUE(messages_.shown().empty());
}

// Null contents and empty contents are different cases: the first leaves the file out, the second
// writes it with no bytes.
struct BadEditionFile
{
    const char* name;
    const char* contents; // nullptr: no file
    const char* message;  // nullptr: no message
};

void PrintTo(const BadEditionFile& c, std::ostream* out)
{
    *out << c.name;
}

// IdentifyEdition already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadEditionFiles : public IdentifyEdition, public testing::WithParamInterface<BadEditionFile>
{
};

TEST_P(BadEditionFiles, FallBackWithTheirMessage)
{
    const BadEditionFile& c = GetParam();
    if (c.contents)
        dir_.write("PROGR_NM.TXT", c.contents);
    identify_edition();
    EXPECT_EQ(GLB_edition().number, 103);
    EXPECT_EQ(GLB_edition().title, "Error: Unknown Natural Sounds Program");
    EXPECT_EQ(GLB_message_caption(), "Error: Unknown Natural Sounds Program");
    if (!c.message)
    {
        EXPECT_TRUE(messages_.shown().empty());
        return;
    }
    // Has to hold before element 0 is read.
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, c.message);
    EXPECT_EQ(messages_.shown()[0].flags, mb::icon_stop);
}

// 16x59 is refused as a whole instead of being read as 16, whereas 4242 is a proper number without
// an edition and falls back with no box.
INSTANTIATE_TEST_SUITE_P(
    Table, BadEditionFiles,
    testing::Values(BadEditionFile{"missing", nullptr, "The file \"PROGR_NM.TXT\" was not found."},
                    BadEditionFile{"empty", "", "\"PROGR_NM.TXT\" is empty!"},
                    BadEditionFile{"unknown", "4242\n", nullptr},
                    BadEditionFile{"not_a_number", "16x59\n",
                                   "\"PROGR_NM.TXT\" does not begin with an edition code!"},
                    BadEditionFile{"garbage", "\x01\xff\xfe\x80\n",
                                   "\"PROGR_NM.TXT\" does not begin with an edition code!"}),
    test::CaseName{});

struct TagCase
{
    const char* in;
    const char* out;
};

void PrintTo(const TagCase& c, std::ostream* out)
{
    test::print_case_text(c.in, out);
}

class TagConversion : public testing::TestWithParam<TagCase>
{
};

TEST_P(TagConversion, TagsBecomeMarkupCharacters)
{
    EXPECT_EQ(GLB_convert_tags(GetParam().in), GetParam().out);
}

// Opening and closing tags, in either letter case, become the same character. A tag left open is
// closed at the end of the text, while a closing tag with nothing open stays as plain text. Some
// literals are split because an a or b right after \x0b would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Table, TagConversion,
                         testing::Values(TagCase{"a <I>b</I> c", "a \x0b"
                                                                 "b\x0b c"},
                                         TagCase{"<b>x</B> and <u>y</u>",
                                                 "\x0cx\x0c and \x0dy\x0d"},
                                         TagCase{"open <I>only", "open \x0bonly\x0b"},
                                         TagCase{"<I>a</I><I>b</I>", "\x0b"
                                                                     "a\x0b\x0b"
                                                                     "b\x0b"},
                                         TagCase{"no tags </I>", "no tags </I>"}, TagCase{"", ""}),
                         test::NumberedCaseName<&TagCase::in>{});

TEST(TextHelpers, MarkupRemovalAndCountrySuffixes)
{
    // Not every control character counts as markup: \x0b, \x0c and \x11 go, \x09 and \x12 stay.
    EXPECT_EQ(GLB_remove_markup("\x0b"
                                "a\x0c"
                                "b\x11\x09\x12"),
              "ab\x09\x12");
    // Every bracketed country at the end goes, repeated ones too, but the same word inside the
    // name stays.
    EXPECT_EQ(GLB_remove_country_suffixes("Marsh Wren (USA) (Canada) (USA)"), "Marsh Wren");
    EXPECT_EQ(GLB_remove_country_suffixes("Canada Goose"), "Canada Goose");
}

TEST(TextHelpers, AppendToMessagePutsEachTextOnItsOwnLine)
{
    std::string report;
    GLB_append_to_message(report, "first");
    // This text brings its own line end, so the next call must not add a second one.
    GLB_append_to_message(report, "second\n");
    GLB_append_to_message(report, "third");
    EXPECT_EQ(report, "first\nsecond\nthird");
}

class MakeSureFolderExists : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The path goes between the first two lines, and the caller's purpose between the second
        // and the third.
        texts_ = Ttextfile_handler::from_text(
            "$[QUESTION_CREATE_DIRECTORY]\nThe folder \"\n\" does not exist.\nCreate it?\n");
        GLB_set_textfile(&texts_);
    }
    void TearDown() override { GLB_set_textfile(nullptr); }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
    Ttextfile_handler texts_ = Ttextfile_handler::from_text("");
};

TEST_F(MakeSureFolderExists, YesCreatesTheFolderAndItsParents)
{
    std::string folder = dir_.file("a/b/c");
    messages_.answer_next(mb::id_yes);
    EXPECT_TRUE(GLB_make_sure_folder_exists(folder, "for the play lists"));
    EXPECT_EQ(folder, dir_.file("a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The folder \"" + dir_.file("a/b/c") +
                                             "\" does not exist. for the play lists. Create it?");
    EXPECT_EQ(messages_.shown()[0].flags, mb::yes_no_cancel);
}

TEST_F(MakeSureFolderExists, CancelAbandonsAndNoFallsBackToDocuments)
{
    std::string folder = dir_.file("x");
    messages_.answer_next(mb::id_cancel);
    EXPECT_FALSE(GLB_make_sure_folder_exists(folder, "d"));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("x")));

    // No still lets the caller go on: the call succeeds, but folder now names another place and
    // the one asked about is not created.
    messages_.answer_next(mb::id_no);
    EXPECT_TRUE(GLB_make_sure_folder_exists(folder, "d"));
    EXPECT_NE(folder, dir_.file("x"));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("x")));
}

TEST_F(MakeSureFolderExists, ExistingFolderAsksNothing)
{
    std::string folder = dir_.path().string();
    EXPECT_TRUE(GLB_make_sure_folder_exists(folder, "d"));
    EXPECT_TRUE(messages_.shown().empty());
}

} // namespace
} // namespace velmora
