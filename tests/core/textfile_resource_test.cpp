// The program's English text file, resources/Velmora.txt: every section the program reads is
// there with text on every line it uses, nothing else is there, and the pieces that messages are
// glued from keep the spaces and quotes the joined sentence needs.

#include "core/text_file_menu_groups.h"
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{
namespace
{

struct LineRange
{
    int first;
    int last;
};

// One section of the text file: how many lines the program reads from it and which of those
// it uses. The other lines only keep the numbering of the later ones and may be empty.
struct SectionUse
{
    const char* name;
    // The upper bound of the line loops in the ProgramSection tests. The file must hold at least
    // this many lines in the section, and further lines are accepted.
    int lines_read;
    std::vector<LineRange> used;
};

// The one list of the program's sections (line numbers from 1).
const std::vector<SectionUse>& program_sections()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Names may contain lower-case letters, as "MAKE ALL MP3s" does, which is why
    // comparisons with names from the file go through upper_case().
    static const std::vector<SectionUse> sections = {
        {"MESSAGES_CAPTION", 1, {{1, 1}}},
        {"OUT_OF_MEMORY", 1, {{1, 1}}},
        {"QL_GLOBS", 7, {{1, 2}, {4, 4}, {6, 7}}},
        {"OTHER_INSTANCE", 2, {{1, 2}}},
        {"BASEDIR", 2, {{1, 1}}},
        {"QUESTION_CREATE_DIRECTORY", 3, {{1, 3}}},
        {"SSP", 3, {{1, 3}}},
        {"QL_DATA", 5, {{3, 5}}},
        {"QL_CHILD", 2, {{1, 2}}},
        {"MENUS", 35, {{1, 8}, {10, 23}}},
        {"FIND_DB", 2, {{1, 2}}},
        {"SEARCH_WINDOW", 15, {{1, 15}}},
        {"QL_SHSTR", 30, {{1, 19}}},
        {"AUDIO CD PLAYER", 10, {{1, 4}}},
        {"AUDIO_CD_2", 10, {{1, 3}}},
        {"TELL ABOUT COPYING TO HD", 1, {{1, 1}}},
        {"SOUNDBARS", 20, {{1, 17}}},
        {"SONOGRAMS", 20, {{1, 19}}},
        {"QUIZ", 22, {{1, 22}}},
        {"SOUND BAR SPEED", 13, {{1, 13}}},
        {"VOLUME CONTROL", 10, {{1, 2}}},
        {"VOLUME CONTROL SETTINGS FRAME", 1, {{1, 1}}},
        {"PLAY_LISTS", 30, {{1, 26}}},
        {"PLAY_LIST_FORMATS", 14, {{1, 14}}},
        {"SOUND_DEMO", 1, {{1, 1}}},
        {"PLAY_SOUND_OPTIONS_FRAME", 10, {{1, 5}}},
        {"MAKE ALL MP3s", 10, {{1, 8}}},
        {"PREPARE_FOR_AUDIO_CD", 25, {{4, 12}}},
        {"PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG", 11, {{1, 10}}},
        {"COPY_TO_HARD_DISK", 25, {{1, 21}}},
        {"COPY_TO_HARD_DISK_SELECT_DIR_DIALOG", 11, {{1, 10}}},
        {"SELECT AREA", 3, {{1, 3}}},
        {"EASTREL AREAS", 20, {{1, 20}}},
        {"QL_MAPWN", 15, {{1, 15}}},
        {"SITE DESCRIPTIONS", 2, {{1, 2}}},
        {"QL_SHOW_LISTS", 3, {{1, 3}}},
        {"QL_LISTS", 2, {{1, 2}}},
        {"PERSONAL", 3, {{1, 3}}},
        {"QL_PICTURES", 10, {{1, 10}}},
        {"SHOW_SETTINGS_DB", 15, {{1, 12}}},
        {"SETTINGS FRAME", 10, {{1, 3}}},
        {"NAMES FRAME", 10, {{1, 4}}},
        {"SYSTEMATIC ORDERS FRAME", 10, {{1, 4}}},
        {"BROWSER SETTINGS FRAME", 10, {{1, 3}}},
        {"SOUND EDITOR PROGRAM FRAME", 10, {{1, 1}}},
        {"SELECT AREA FRAME", 10, {{1, 1}}},
        {"AUDIO CDS FRAME", 10, {{1, 1}}},
        {"AUDIO CD PLAYER FRAME", 10, {{1, 2}}},
        {"MY AUDIO CDS FRAME", 10, {{1, 4}}},
        {"COPY AUDIO CD TO HARD DISK", 8, {{1, 7}}},
        {"SOUND OUTPUT FRAME", 4, {{1, 3}}},
        {"QL_INTRO", 3, {{1, 3}}},
        {"QL_ABOUT", 18, {{1, 18}}},
        {"THREATENEDBIRDS", 8, {{1, 8}}},
        {"AUDIO_CD_3", 10, {{1, 3}}},
        {"ACCESSIBILITY", 28, {{1, 28}}},
    };
    return sections;
}

// Tells which edge of the piece touches the value: for end its last character is examined, for
// start its first.
enum class Side
{
    end,   // a value follows the piece directly
    start, // the piece follows a value directly
};

// A piece that the program glues to a file name, folder, number or word without a blank of its
// own: it must bring the space or quote itself, or the joined message runs together.
struct GluedPiece
{
    const char* section;
    // Counted from 1, as get_line() counts.
    int line;
    Side side;
};

// Two tests use this list in opposite directions: one demands a space or quote at the listed edge,
// the other allows a space at the edge of a line just where an entry names it. A new text with a
// space at its edge therefore needs an entry here, and a piece with spaces at both edges needs
// two.
const std::vector<GluedPiece>& glued_pieces()
{
    static const std::vector<GluedPiece> pieces = {
        {"QUIZ", 14, Side::end},
        {"QUIZ", 15, Side::end},
        {"QUIZ", 16, Side::end},
        {"QUIZ", 19, Side::end},
        {"QL_GLOBS", 1, Side::end},
        {"QL_GLOBS", 2, Side::start},
        {"QUESTION_CREATE_DIRECTORY", 1, Side::end},
        {"QUESTION_CREATE_DIRECTORY", 2, Side::start},
        {"QL_DATA", 3, Side::end},
        {"QL_CHILD", 1, Side::end},
        {"QL_CHILD", 2, Side::start},
        {"QL_SHSTR", 3, Side::end},
        {"TELL ABOUT COPYING TO HD", 1, Side::end},
        {"SOUNDBARS", 7, Side::end},
        {"SOUNDBARS", 8, Side::start},
        {"PLAY_LISTS", 19, Side::end},
        {"PLAY_LISTS", 20, Side::start},
        {"PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG", 2, Side::end},
        {"PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG", 4, Side::end},
        {"PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG", 7, Side::end},
        {"PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG", 10, Side::start},
        {"COPY_TO_HARD_DISK_SELECT_DIR_DIALOG", 2, Side::end},
        {"COPY_TO_HARD_DISK_SELECT_DIR_DIALOG", 4, Side::end},
        {"COPY_TO_HARD_DISK_SELECT_DIR_DIALOG", 7, Side::end},
        {"COPY_TO_HARD_DISK_SELECT_DIR_DIALOG", 10, Side::start},
        // Labels of the map window, written right before their value.
        {"QL_MAPWN", 2, Side::end},
        {"QL_MAPWN", 3, Side::end},
        {"QL_MAPWN", 4, Side::end},
        {"QL_MAPWN", 9, Side::end},
    };
    return pieces;
}

// Names the section in test output instead of dumping its bytes.
void PrintTo(const SectionUse& section, std::ostream* out)
{
    *out << section.name;
}

std::filesystem::path text_file_path()
{
    return test::english_text_file();
}

// Read once and kept, because the views that file_lines() returns point into this string.
// Returning it by value would leave them dangling.
const std::string& file_bytes()
{
    static const std::string bytes = test::read_file(text_file_path());
    return bytes;
}

// Parsed once, from the same bytes that file_lines() splits, so the handler's answers and the
// counts taken from the raw lines describe the same content.
const Ttextfile_handler& texts()
{
    static const Ttextfile_handler handler = Ttextfile_handler::from_text(file_bytes());
    return handler;
}

// Splits the file without the handler's help, which gives the tests a second, independent look at
// it. A line end at the very end of the file starts no further line: "a\r\nb\r\n" gives "a" and
// "b".
std::vector<std::string_view> file_lines()
{
    std::vector<std::string_view> lines;
    std::string_view rest = file_bytes();
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps round to 0, nothing would be removed,
        // and a last line without a line break would keep the loop running for good.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// Changes just the letters a to z, whatever the locale, and leaves all other bytes as they are.
std::string upper_case(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The names of the headers "$[NAME]" in file order, read straight from the file.
std::vector<std::string> header_names()
{
    std::vector<std::string> names;
    for (std::string_view line : file_lines())
    {
        if (!line.starts_with("$["))
            continue;
        // In "$[Quiz]" the closing bracket is at index 6, so substr(2, 4) takes "Quiz", which is
        // stored as "QUIZ".
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos)
            names.push_back(upper_case(line.substr(2, close - 2)));
    }
    return names;
}

// How many lines the section holds: the lines after its header up to the next "$" line,
// without the "*" remark lines. (The handler answers an empty text for a missing line, so the
// count is taken from the file itself.)
int section_line_count(const std::string& name)
{
    const std::string header = "$[" + upper_case(name) + "]";
    // Stands for "header not met yet" and is also the answer for a section that is absent, which
    // keeps it apart from 0, a section without lines.
    int count = -1;
    for (std::string_view line : file_lines())
    {
        if (line.starts_with('$'))
        {
            // A "$" line after the wanted header ends the count, so for a repeated section the
            // first occurrence is the one measured.
            if (count >= 0)
                break;
            // The whole line has to equal the header, apart from letter case.
            if (upper_case(line) == header)
                count = 0;
        }
        else if (count >= 0 && !line.starts_with('*'))
            ++count;
    }
    return count;
}

bool is_used(const SectionUse& section, int line)
{
    for (const LineRange& range : section.used)
        if (line >= range.first && line <= range.last)
            return true;
    return false;
}

// The side is part of the match: an entry for the end of a piece does not excuse a space at its
// beginning.
bool is_glued(const std::string& section, int line, Side side)
{
    for (const GluedPiece& piece : glued_pieces())
        if (upper_case(piece.section) == upper_case(section) && piece.line == line &&
            piece.side == side)
            return true;
    return false;
}

// The letter after "&" in upper case, or 0 when the caption has none.
char access_key(const std::string& caption)
{
    // The first "&" decides. "E&xit" gives 'X', while a caption whose first "&" is its last
    // character gives 0, like one without any.
    const std::size_t at = caption.find('&');
    if (at == std::string::npos || at + 1 >= caption.size())
        return 0;
    return upper_case(caption.substr(at + 1, 1))[0];
}

// Runs its tests once for each entry of program_sections(), so a failure names the section
// concerned.
class ProgramSection : public testing::TestWithParam<SectionUse>
{
};

TEST_P(ProgramSection, ExistsWithEveryLineReadAndTextOnEveryLineUsed)
{
    const SectionUse& section = GetParam();
    // Stops here for an absent section, since otherwise the same cause would be reported again for
    // its used lines.
    ASSERT_TRUE(texts().has_section(section.name));
    // An absent line and an empty one look alike through get_line(). Lines that are read but not
    // used, such as 20 to 30 of QL_SHSTR, are therefore covered by this count alone.
    EXPECT_GE(section_line_count(section.name), section.lines_read);
    for (int line = 1; line <= section.lines_read; ++line)
        if (is_used(section, line))
        {
            EXPECT_FALSE(texts().get_line(section.name, line).empty()) << "line " << line;
        }
}

TEST_P(ProgramSection, OnlyGluedPiecesBeginOrEndWithASpace)
{
    const SectionUse& section = GetParam();
    for (int line = 1; line <= section.lines_read; ++line)
    {
        const std::string text = texts().get_line(section.name, line);
        // front() and back() are undefined for an empty string, so this must come before them.
        if (text.empty())
            continue;
        if (text.front() == ' ')
        {
            EXPECT_TRUE(is_glued(section.name, line, Side::start))
                << "line " << line << " begins with a space: \"" << text << "\"";
        }
        if (text.back() == ' ')
        {
            EXPECT_TRUE(is_glued(section.name, line, Side::end))
                << "line " << line << " ends in a space: \"" << text << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextFile, ProgramSection, testing::ValuesIn(program_sections()),
                         test::CaseName{});

TEST(TextFile, ParsesWithoutErrors)
{
    // An empty file would also parse without errors, so its content is checked first.
    ASSERT_FALSE(file_bytes().empty()) << text_file_path();
    EXPECT_TRUE(texts().errors().empty());
}

// Compares in one direction, from the file to the list. The opposite one, a listed section that
// the file lacks, is left to the ProgramSection tests.
TEST(TextFile, HoldsOnlyTheProgramsSectionsEachOnce)
{
    std::set<std::string> known;
    for (const SectionUse& section : program_sections())
        known.insert(upper_case(section.name));
    std::set<std::string> seen;
    for (const std::string& name : header_names())
    {
        EXPECT_TRUE(known.contains(name)) << "section " << name << " is not read by the program";
        // insert() gives false in second when the name is in the set already, which exposes a
        // repeated header.
        EXPECT_TRUE(seen.insert(name).second) << "section " << name << " appears twice";
    }
}

TEST(TextFile, GluedPiecesBringTheirOwnSpaceOrQuote)
{
    for (const GluedPiece& piece : glued_pieces())
    {
        const std::string text = texts().get_line(piece.section, piece.line);
        // Guards the back() and front() below, and ends the test at the first empty piece.
        ASSERT_FALSE(text.empty()) << piece.section << " line " << piece.line;
        const char edge = piece.side == Side::end ? text.back() : text.front();
        EXPECT_TRUE(edge == ' ' || edge == '"')
            << piece.section << " line " << piece.line << ": \"" << text << "\"";
    }
}

TEST(TextFile, MenuItemsOfOneMenuHaveDifferentAccessKeys)
{
    for (const test::MenuGroup& group : test::menu_groups())
    {
        // Made anew for each group, so two menus may use the same key while two items of one menu
        // may not.
        std::set<char> keys;
        for (int line : group.lines)
        {
            const std::string caption = texts().get_line(group.section, line);
            const char key = access_key(caption);
            EXPECT_NE(key, 0) << group.section << " line " << line << ": \"" << caption << "\"";
            // The test for 0 comes first so that a caption without a key, already reported above,
            // is not also reported as a repeat.
            EXPECT_TRUE(key == 0 || keys.insert(key).second)
                << group.section << " line " << line << " repeats the key " << key;
        }
    }
}

TEST(TextFile, IsPlainAsciiWithCrLfLineEnds)
{
    const std::string& bytes = file_bytes();
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        // Where char is signed, bytes from 128 up would be negative. As unsigned values they fail
        // the comparison with 127 as intended.
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        const bool printable = c >= 32 && c < 127;
        // A CR counts just before an LF and an LF just after a CR, so neither may stand alone. The
        // bounds are tested before the neighbour is read. A tab (9) is refused too, being below
        // 32.
        const bool line_end = (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ||
                              (c == '\n' && at > 0 && bytes[at - 1] == '\r');
        ASSERT_TRUE(printable || line_end) << "byte " << int(c) << " at offset " << at;
    }
}

TEST(TextFile, LoadsThroughTheProgramsFileSearchWithoutAMessage)
{
    // Has to exist before the handler is constructed, so that a message shown during loading is
    // recorded.
    test::ScriptedMessages messages;
    bool found = false;
    const Ttextfile_handler handler(text_file_path().string(), true, &found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(handler.get_line("MESSAGES_CAPTION", 1), "Velmora");
    // The lower-case name must reach the same section as the upper-case one.
    EXPECT_EQ(handler.get_line("menus", 2), texts().get_line("MENUS", 2));
}

} // namespace
} // namespace velmora
