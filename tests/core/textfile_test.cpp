/*
 * Feeds small texts to Ttextfile_handler and checks which lines open a section, which are dropped
 * and what the lookups answer. The parsing rules are a table whose entries are parsed from memory
 * by from_text() and compared through expect_section(). The loading tests write files into a
 * TempDir and record the message boxes with ScriptedMessages, since constructing a handler from a
 * path also reports missing files and repeated sections. The last test sets the process-wide
 * handler and clears it again.
 */
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::ScriptedMessages;
using test::TempDir;

// The lines a section must have: exactly these, so line n + 1 is empty.
void expect_section(const Ttextfile_handler& handler, const std::string& section,
                    const std::vector<std::string>& lines)
{
    // An empty section and an absent one give the same answers from get_line(), so for the case
    // with no expected lines this check is what tells them apart.
    EXPECT_TRUE(handler.has_section(section)) << section;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(handler.get_line(section, static_cast<int>(i) + 1), lines[i])
            << section << " line " << i + 1;
    EXPECT_EQ(handler.get_line(section, static_cast<int>(lines.size()) + 1), "") << section;
}

struct ParseCase
{
    const char* what;
    std::string text;
    // The name used for the lookup. It may differ in letter case from the header in the text, as
    // "MeNuS" does from "$[menus]".
    std::string section;
    std::vector<std::string> lines;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.what;
}

class TextfileParseTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(TextfileParseTest, SectionHoldsTheExpectedLines)
{
    const ParseCase& c = GetParam();
    const Ttextfile_handler handler = Ttextfile_handler::from_text(c.text);
    expect_section(handler, c.section, c.lines);
    EXPECT_TRUE(handler.errors().empty());
}

const ParseCase parse_cases[] = {
    {"preamble_ignored", "free text\n[NOT]\nx=1\n$[A]\na\n", "A", {"a"}},
    {"cr_lf", "$[A]\r\none\r\ntwo\r\n", "A", {"one", "two"}},
    {"lone_cr_kept", "$[A]\none\rtwo\n", "A", {"one\rtwo"}},
    {"no_final_line_break", "$[A]\nfirst\nlast", "A", {"first", "last"}},
    {"empty_lines_count", "$[A]\n\nb\n\n", "A", {"", "b", ""}},
    {"spaces_kept", "$[A]\n  spaced  \n\t\n", "A", {"  spaced  ", "\t"}},
    {"comment_keeps_text_before", "$[A]\nword # comment\n#only\n", "A", {"word ", ""}},
    {"escape_becomes_hash", "$[A]\nend%$@\na%$@b%$@%$@\n", "A", {"end#", "a#b##"}},
    {"escape_after_comment_gone", "$[A]\nx # y %$@\n%$@#z\n", "A", {"x ", "#"}},
    {"star_and_form_feed_dropped",
     "$[A]\na\n*note\nb\n\fpage\n *kept\n",
     "A",
     {"a", "b", " *kept"}},
    {"dollar_inside_line", "$[A]\nprice $5 [x]\n", "A", {"price $5 [x]"}},
    {"header_with_text_around", "$ see [Menus] here\nm\n", "MENUS", {"m"}},
    {"header_first_close_counts", "$[a]b]\nx\n", "A", {"x"}},
    {"header_lower_case", "$[menus]\nm\n", "MeNuS", {"m"}},
    {"empty_section", "$[A]\n$[B]\nb\n", "A", {}},
    {"empty_name", "$[]\nx\n", "", {"x"}},
    {"high_bytes_kept", "$[A]\n\xe9t\xe9 \x0b\x0c\n", "A", {"\xe9t\xe9 \x0b\x0c"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, TextfileParseTest, testing::ValuesIn(parse_cases),
                         test::CaseNameFrom<&ParseCase::what>{});

TEST(TextfileTest, InvalidDollarLinesEndTheSectionAndBelongNowhere)
{
    const Ttextfile_handler handler =
        Ttextfile_handler::from_text("$[A]\na\n$]B[\nlost\n$[C]\nc\n$ no brackets\nlost too\n"
                                     "$[D\nlost three\n$[E]\ne\n");
    expect_section(handler, "A", {"a"});
    expect_section(handler, "C", {"c"});
    expect_section(handler, "E", {"e"});
    EXPECT_FALSE(handler.has_section("B"));
    EXPECT_FALSE(handler.has_section("D"));
}

TEST(TextfileTest, ARepeatedSectionIsRefusedAndRecorded)
{
    const Ttextfile_handler handler =
        Ttextfile_handler::from_text("$[Menus]\nfirst\n$[other]\no\n$[MENUS]\nsecond\n");
    expect_section(handler, "menus", {"first"});
    expect_section(handler, "OTHER", {"o"});
    // The first occurrence keeps its lines, and the second leaves one entry in errors().
    ASSERT_EQ(handler.errors().size(), 1u);
    // The message spells the name as the refused header does, "MENUS", and not as the first one,
    // "Menus".
    EXPECT_NE(handler.errors()[0].find("\"MENUS\""), std::string::npos) << handler.errors()[0];
    // The refused header is the fifth line of the text, after two headers with one line each, so
    // lines are counted from 1 over the whole file.
    EXPECT_NE(handler.errors()[0].find("Line 5"), std::string::npos) << handler.errors()[0];
}

class TextfileLookupTest : public testing::Test
{
  protected:
    const Ttextfile_handler handler_ = Ttextfile_handler::from_text("$[THREE]\na\nb\nc\n");
};

TEST_F(TextfileLookupTest, GetLineOutsideTheSectionIsEmpty)
{
    // Lines are numbered from 1, so 0 and negative numbers are outside the section just as 4 is,
    // and all of them answer with an empty text.
    EXPECT_EQ(handler_.get_line("THREE", 0), "");
    EXPECT_EQ(handler_.get_line("THREE", -1), "");
    EXPECT_EQ(handler_.get_line("THREE", 4), "");
    EXPECT_EQ(handler_.get_line("MISSING", 1), "");
    EXPECT_EQ(handler_.get_line("three", 3), "c");
}

TEST_F(TextfileLookupTest, GetLinesFillsExactlyTheAskedNumber)
{
    // The size of the vector says how many lines are wanted. The old content shows that places
    // beyond the section's three lines are overwritten with empty texts and not left alone.
    std::vector<std::string> five(5, "old");
    handler_.get_lines("Three", five);
    EXPECT_EQ(five, (std::vector<std::string>{"a", "b", "c", "", ""}));

    std::vector<std::string> two(2);
    handler_.get_lines("THREE", two);
    EXPECT_EQ(two, (std::vector<std::string>{"a", "b"}));

    // An absent section clears the whole vector too.
    std::vector<std::string> missing(3, "old");
    handler_.get_lines("MISSING", missing);
    EXPECT_EQ(missing, std::vector<std::string>(3));
}

// Lines are joined without a separator, so the blanks come from the lines themselves: "One " and
// "two" give "One two". Of the 120 numbered lines, those from 101 on must not appear.
TEST(TextfileTest, GetTextJoinsTheFirstHundredLines)
{
    std::string text = "$[LONG]\n";
    std::string expected;
    for (int i = 1; i <= 120; ++i)
    {
        text += std::to_string(i) + " \n";
        if (i <= 100)
            expected += std::to_string(i) + " ";
    }
    text += "$[SHORT]\nOne \ntwo\n";
    const Ttextfile_handler handler = Ttextfile_handler::from_text(text);
    EXPECT_EQ(handler.get_text("long"), expected);
    EXPECT_EQ(handler.get_text("SHORT"), "One two");
    EXPECT_EQ(handler.get_text("MISSING"), "");
}

// ---- Whether a file is a text file of the program -------------------------------------------

struct StartSectionsCase
{
    const char* what;
    std::string text;
    // Compared element by element, so the order of the names matters as well.
    std::vector<std::string> missing;
};

void PrintTo(const StartSectionsCase& c, std::ostream* out)
{
    *out << c.what;
}

class StartSectionsTest : public testing::TestWithParam<StartSectionsCase>
{
};

TEST_P(StartSectionsTest, NamesTheSectionsEveryStartReadsThatTheFileLacks)
{
    const StartSectionsCase& c = GetParam();
    EXPECT_EQ(Ttextfile_handler::from_text(c.text).missing_start_sections(), c.missing);
}

// In the order in which missing_start_sections() reports them.
const std::vector<std::string> all_start_sections = {"MESSAGES_CAPTION", "OUT_OF_MEMORY",
                                                     "QL_GLOBS", "MENUS"};

// The binary text is given its length, 12, because a plain C string would end at its first zero
// byte. Its literal is split after \x7f since the E that follows would be read as another hex
// digit. The final case shows that a start section has to be present but may be empty.
INSTANTIATE_TEST_SUITE_P(
    Table, StartSectionsTest,
    testing::Values(
        StartSectionsCase{"empty", "", all_start_sections},
        StartSectionsCase{"passwd", "root:x:0:0:root:/root:/bin/bash\n", all_start_sections},
        StartSectionsCase{"ini_file", "[GENERAL]\nText File=Velmora.txt\n", all_start_sections},
        StartSectionsCase{"binary",
                          std::string("\x7f"
                                      "ELF\0\x01$[\xff]\n\0",
                                      12),
                          all_start_sections},
        StartSectionsCase{
            "one_lacking", "$[messages_caption]\nV\n$[OUT_OF_MEMORY]\n$[QL_GLOBS]\n", {"MENUS"}},
        StartSectionsCase{"all_there_even_empty",
                          "$[MENUS]\n$[QL_GLOBS]\n$[OUT_OF_MEMORY]\n$[Messages_Caption]\n",
                          {}}),
    test::CaseNameFrom<&StartSectionsCase::what>{});

// Every language's file shipped with the program is one.
TEST(StartSectionsTest, EveryShippedTextFileHasThem)
{
    for (const char* name : {"Velmora.txt", "Velmora_es.txt", "Velmora_nl.txt", "Velmora_pt.txt"})
    {
        const Ttextfile_handler texts =
            Ttextfile_handler::from_text(test::read_file(test::source_dir() / "resources" / name));
        EXPECT_TRUE(texts.missing_start_sections().empty()) << name;
    }
}

// ---- Loading from a file --------------------------------------------------------------------

class TextfileLoadTest : public testing::Test
{
  protected:
    // A member, so it is in place before a test constructs its handler and catches the boxes shown
    // meanwhile.
    ScriptedMessages messages_;
    TempDir dir_;
};

TEST_F(TextfileLoadTest, AFileIsFoundAndParsed)
{
    const std::string path = dir_.write("Velmora.txt", "Preamble\r\n$[MESSAGES_CAPTION]\r\n"
                                                       "Velmora\r\n");
    bool found = false;
    const Ttextfile_handler handler(path, true, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(handler.get_line("MESSAGES_CAPTION", 1), "Velmora");
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(TextfileLoadTest, AMissingFileIsReportedWithItsPath)
{
    const std::string path = dir_.file("Missing.txt");
    // Starts with the opposite of the expected result, so the check below passes just when the
    // constructor has written the value.
    bool found = true;
    const Ttextfile_handler handler(path, false, &found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(handler.has_section("MESSAGES_CAPTION"));
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The text file \"" + path + "\" was not found!");
    EXPECT_EQ(messages_.shown()[0].flags, mb::icon_stop);
}

// With true as the second argument a missing file ends in TFatalExit with exit code 1, carrying
// the same text that the other mode shows in a box.
TEST_F(TextfileLoadTest, AMissingFileIsFatalWhenAsked)
{
    const std::string path = dir_.file("Missing.txt");
    try
    {
        const Ttextfile_handler handler(path, true);
        FAIL() << "no fatal error";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.exit_code, 1);
        EXPECT_EQ(exit.text, "The text file \"" + path + "\" was not found!");
    }
}

TEST_F(TextfileLoadTest, AFolderInTheFilesPlaceCountsAsNotFound)
{
    const std::string path = dir_.file("Velmora.txt");
    // The path exists here but is a folder, so testing for existence alone would not be enough to
    // call the file found.
    std::filesystem::create_directory(path);
    bool found = true;
    const Ttextfile_handler handler(path, false, &found);
    EXPECT_FALSE(found);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The text file \"" + path + "\" was not found!");
}

TEST_F(TextfileLoadTest, RepeatedSectionsAreReportedOnceNamingFileAndSections)
{
    const std::string path = dir_.write("Velmora.txt", "$[A]\n1\n$[B]\n2\n$[a]\n3\n$[b]\n4\n");
    // Repeated sections are not fatal even with true as the second argument: the handler is usable
    // afterwards and holds the first occurrences.
    const Ttextfile_handler handler(path, true);
    expect_section(handler, "A", {"1"});
    expect_section(handler, "B", {"2"});
    // Two sections are repeated, yet one box reports both.
    ASSERT_EQ(messages_.shown().size(), 1u);
    const test::ShownBox& box = messages_.shown()[0];
    EXPECT_EQ(box.flags, mb::icon_stop);
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("\"A\""), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("\"B\""), std::string::npos) << box.text;
}

TEST(ProcessTextfileTest, WithoutAHandlerEveryTextIsEmpty)
{
    GLB_set_textfile(nullptr);
    // GLB_textfile() can be asked even while no handler is set, and then answers with empty texts.
    EXPECT_EQ(GLB_textfile().get_line("MENUS", 1), "");
    const Ttextfile_handler handler = Ttextfile_handler::from_text("$[MENUS]\nFile\n");
    GLB_set_textfile(&handler);
    EXPECT_EQ(GLB_textfile().get_line("Menus", 1), "File");
    // Clears the setting before the local handler is destroyed, and leaves none behind for later
    // tests.
    GLB_set_textfile(nullptr);
    EXPECT_EQ(GLB_textfile().get_line("MENUS", 1), "");
}

} // namespace
} // namespace velmora
