// Which text file start-up reads: the one the settings name, else the edition's language file
// when it is there, else the English one; and the edition as the edition file names it, read
// before the text file is there to word a message.

#include "core/edition.h"
#include "core/globals.h"
#include "core/text_file_choice.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora
{
namespace
{

// One row of the table. The set in available is the whole world the chooser can see, so a name
// absent from it counts as a missing file, and chosen must match the result exactly.
struct ChoiceCase
{
    const char* name;
    std::string setting;
    int edition_code; // 0: no edition known
    std::set<std::string> available;
    const char* chosen;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::set<std::string> all_languages = {"Velmora.txt", "Velmora_es.txt", "Velmora_nl.txt",
                                             "Velmora_pt.txt"};
const std::set<std::string> english_only = {"Velmora.txt"};

class TextFileChoice : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P(TextFileChoice, ChoosesTheNamedOrTheEditionsLanguageFile)
{
    const ChoiceCase& c = GetParam();
    TEdition edition = fallback_edition();
    // Code 0 keeps the fallback edition. Any other code must be known, because a failed lookup
    // would leave the row testing the wrong edition.
    if (c.edition_code != 0)
    {
        ASSERT_TRUE(edition_from_code(c.edition_code, edition));
    }
    // Existence is answered from the row's set by exact name, so no row depends on files on disk.
    const auto available = [&c](const std::string& name) { return c.available.contains(name); };
    EXPECT_EQ(GLB_choose_text_file(c.setting, edition, available), c.chosen);
}

// With 1660 and no setting the candidate is Velmora_es.txt; english_only lacks it, so the answer
// drops to Velmora.txt. That last name is returned without being available, as no_file_at_all
// shows with its empty set. A setting loses its outer blanks but is otherwise returned unchanged,
// folders included.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFileChoice,
    testing::Values(
        // The installation's choice wins over the edition's language, even when the file is
        // missing: start-up then names it in its message.
        ChoiceCase{"setting_wins", "Velmora_nl.txt", 1660, all_languages, "Velmora_nl.txt"},
        ChoiceCase{"setting_english", "Velmora.txt", -3262, all_languages, "Velmora.txt"},
        ChoiceCase{"setting_missing_file", "Mine.txt", 1660, all_languages, "Mine.txt"},
        ChoiceCase{"setting_with_blanks", "  Velmora_pt.txt \t", 1660, all_languages,
                   "Velmora_pt.txt"},
        ChoiceCase{"setting_absolute", "/opt/texts/Velmora.txt", 1660, all_languages,
                   "/opt/texts/Velmora.txt"},
        ChoiceCase{"setting_relative_up", "../texts/Velmora_es.txt", -9164, all_languages,
                   "../texts/Velmora_es.txt"},
        // No setting: the edition's language file when it is there.
        ChoiceCase{"spanish_edition", "", 1660, all_languages, "Velmora_es.txt"},
        ChoiceCase{"dutch_edition", "", -9164, all_languages, "Velmora_nl.txt"},
        ChoiceCase{"portuguese_edition", "", -3262, all_languages, "Velmora_pt.txt"},
        ChoiceCase{"english_code_of_spanish_row", "", 1659, all_languages, "Velmora.txt"},
        ChoiceCase{"english_only_edition", "", 8362, all_languages, "Velmora.txt"},
        ChoiceCase{"unknown_edition", "", 0, all_languages, "Velmora.txt"},
        ChoiceCase{"spanish_file_absent", "", 1660, english_only, "Velmora.txt"},
        ChoiceCase{"dutch_file_absent", "", -3863, english_only, "Velmora.txt"},
        ChoiceCase{"no_file_at_all", "", -3262, {}, "Velmora.txt"},
        // Values that name no file count as no setting.
        ChoiceCase{"blank_setting", "   ", -9164, all_languages, "Velmora_nl.txt"},
        ChoiceCase{"control_characters", "Velmora\x01.txt", 1660, all_languages, "Velmora_es.txt"},
        ChoiceCase{"line_break_inside", "Velmora.txt\nVelmora_nl.txt", 1660, all_languages,
                   "Velmora_es.txt"},
        ChoiceCase{"escape_sequence", "\x1b[2J", -3262, all_languages, "Velmora_pt.txt"}),
    test::CaseName{});

// Both start directories and the working directory point at the fresh temporary folder, so an
// edition file elsewhere can't influence the result.
class EditionInEditionFile : public testing::Test
{
  protected:
    void SetUp() override
    {
        GLB_set_start_directories(dir_.path().string(), dir_.path().string());
        // Has to be read before the change below, or TearDown would return to the temporary
        // folder.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time dir_
    // goes away.
    void TearDown() override { std::filesystem::current_path(previous_); }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
    std::filesystem::path previous_;
};

TEST_F(EditionInEditionFile, ReadsTheLanguageWithoutAMessage)
{
    // The lower-case name must be found too, and the CR LF after the code must not spoil reading
    // the number.
    dir_.write("progr_nm.txt", "-9164\r\n");
    const TEdition edition = GLB_edition_in_edition_file();
    EXPECT_EQ(edition.number, 107);
    EXPECT_TRUE(edition.dutch);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(EditionInEditionFile, MissingEmptyOrBadFilesGiveTheFallbackSilently)
{
    // A null pointer stands for no file, unlike "", which writes an empty one. The cast gives the
    // list a single element type, which a bare nullptr beside string literals would prevent.
    for (const char* contents : {static_cast<const char*>(nullptr), "", "16x59\n", "4242\n"})
    {
        SCOPED_TRACE(contents ? contents : "(no file)");
        // Clears the previous round's file; in the first round there is none, and remove then just
        // returns false.
        std::filesystem::remove(dir_.path() / "PROGR_NM.TXT");
        if (contents)
            dir_.write("PROGR_NM.TXT", contents);
        const TEdition edition = GLB_edition_in_edition_file();
        EXPECT_EQ(edition.number, 103);
        EXPECT_FALSE(edition.english || edition.spanish || edition.dutch || edition.portuguese);
    }
    // Messages gather over all four rounds, so one check at the end covers them.
    EXPECT_TRUE(messages_.shown().empty());
}

// The refusal names the file's real path and what it lacks.
TEST(NotATextFile, NamesThePathAndTheSectionsItLacks)
{
    EXPECT_EQ(GLB_not_a_text_file("/home/ana/Textos \xc3\xb1/x.txt", {"MENUS"}),
              "The file \"/home/ana/Textos \xf1/x.txt\" is not a text file of Velmora: it lacks "
              "the section MENUS.");
    EXPECT_EQ(GLB_not_a_text_file("/etc/passwd", {"MESSAGES_CAPTION", "QL_GLOBS"}),
              "The file \"/etc/passwd\" is not a text file of Velmora: it lacks the sections "
              "MESSAGES_CAPTION, QL_GLOBS.");
}

} // namespace
} // namespace velmora
