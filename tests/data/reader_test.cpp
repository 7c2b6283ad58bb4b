// The data-file reader: headers, sections and records, field limits, line feeds, the fatal
// messages of missing files and sections, and damaged files.

#include "core/edition.h"
#include "data/data_reader.h"
#include "support/test_support.h"
#include "writers/line_scrambler.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::ScriptedMessages;
using test::TempDir;

// The reader puts these pieces round the file name and the quoted header in its fatal message. The
// first ends in a space because the file name follows directly; MissingRequiredSection checks the
// whole text.
const TMissingSectionTexts missing_texts{"Section missing in ", "Looked for", "in vain."};

// The edition is global state shared by the tests of this process, so it is put back after each
// test; otherwise the Dutch edition left by the last language case would colour messages checked
// later.
class ReaderTest : public ::testing::Test
{
  protected:
    void TearDown() override { GLB_set_edition(fallback_edition()); }

    // Without a name the table replaces the test's earlier table.txt, so a test that needs two
    // tables at once must name them apart.
    std::string write_table(const std::vector<std::string>& lines,
                            const std::string& name = "table.txt")
    {
        const std::string path = dir.file(name);
        writers::write_scrambled_table(path, "header line", lines);
        return path;
    }

    // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and cannot
    // stand in a function that returns one.
    TDataReader open(const std::vector<std::string>& lines)
    {
        TDataReader reader(missing_texts);
        EXPECT_TRUE(reader.open_data_file(write_table(lines), true));
        return reader;
    }

    // Fields are numbered from 1, so count() is itself the last valid index. Copying them to a
    // vector lets one comparison cover both their number and their contents.
    static std::vector<std::string> fields_of(const TFields& fields)
    {
        std::vector<std::string> result;
        for (int i = 1; i <= fields.count(); ++i)
            result.emplace_back(fields[i]);
        return result;
    }

    TempDir dir;
    // Collects the messages shown during a test, so that tests can demand silence or exactly one
    // message.
    ScriptedMessages messages;
};

// One search of a sequence: which section, how many fields at most, what it should find.
struct TSearch
{
    // The text between the brackets of the header; an empty name looks for records, whose header
    // is @#[].
    std::string name;
    int max_fields;
    // True also for a section without fields, so an empty field list alone does not tell a hit
    // from a miss.
    bool found;
    // Compared after failed searches too: a miss must leave no fields from the search before it.
    std::vector<std::string> fields;
};

struct TSectionCase
{
    const char* description;
    std::vector<std::string> lines;
    // Run in order on one reader, each starting where the one before stopped; changing their order
    // changes the results.
    std::vector<TSearch> searches;
};

// With the lines @#[A], 1, 2, 3, @#[B], 4, @#[A], 5 and a maximum of 2, the first search for A
// stores 1 and 2 and stops at 3. The second passes over 3, @#[B] and 4, and finds 5 under the next
// @#[A]. The header @#[A]x also counts as A, because only the beginning is compared.
const TSectionCase section_cases[] = {
    {"only the header line: every search fails", {}, {{"A", 5, false, {}}, {"", 5, false, {}}}},
    {"a section header as the last line has no fields", {"@#[A]"}, {{"A", 5, true, {}}}},
    {"fields end at the next header",
     {"@#[A]", "1", "2", "@#[B]", "3"},
     {{"A", 5, true, {"1", "2"}}, {"B", 5, true, {"3"}}}},
    {"any line beginning with @#[ ends a section",
     {"@#[A]", "1", "@#[", "2", "@#[B]", "3"},
     {{"A", 5, true, {"1"}}, {"B", 5, true, {"3"}}}},
    {"a longer section keeps its first fields; the next search starts after them",
     {"@#[A]", "1", "2", "3", "@#[B]", "4", "@#[A]", "5"},
     {{"A", 2, true, {"1", "2"}}, {"A", 5, true, {"5"}}}},
    {"the field not stored is where the next search starts",
     {"@#[A]", "1", "2", "@#[A]x", "3"},
     {{"A", 1, true, {"1"}}, {"A", 5, true, {"3"}}}},
    {"empty lines are empty fields", {"@#[A]", "", "x", ""}, {{"A", 5, true, {"", "x", ""}}}},
    {"records follow each other until none is left",
     {"@#[]", "a", "b", "@#[]", "@#[]", "c"},
     {{"", 5, true, {"a", "b"}}, {"", 5, true, {}}, {"", 5, true, {"c"}}, {"", 5, false, {}}}},
    {"a record header as the last line",
     {"@#[]", "a", "@#[]"},
     {{"", 5, true, {"a"}}, {"", 5, true, {}}, {"", 5, false, {}}}},
    {"headers compare case-sensitively and by their beginning",
     {"@#[a]", "1", "@#[A] more", "2"},
     {{"A", 5, true, {"2"}}}},
    {"a section header is not a record header", {"@#[A]", "1"}, {{"", 5, false, {}}}},
    {"searches only go forward",
     {"@#[A]", "1", "@#[B]", "2"},
     {{"B", 5, true, {"2"}}, {"A", 5, false, {}}}},
    {"no fields at all when the maximum is 0", {"@#[A]", "1"}, {{"A", 0, true, {}}}},
};

TEST_F(ReaderTest, SectionsAndRecords)
{
    for (const TSectionCase& c : section_cases)
    {
        SCOPED_TRACE(c.description);
        // A new reader for each case puts the search position back at the top.
        TDataReader reader = open(c.lines);
        // Shared by all searches of a case, so fields that a search fails to clear show up in the
        // next comparison.
        TFields fields;
        for (const TSearch& search : c.searches)
        {
            SCOPED_TRACE(search.name);
            // The false makes the section optional: a miss returns false instead of ending in the
            // fatal exit.
            EXPECT_EQ(reader.read_section(search.name, false, search.max_fields, fields),
                      search.found);
            EXPECT_EQ(fields_of(fields), search.fields);
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

// An index outside 1 to count(), even zero or a negative one, gives an empty text, so code using a
// short record need not check the count first.
TEST_F(ReaderTest, FieldsPastTheLastAreEmpty)
{
    TDataReader reader = open({"@#[A]", "1", "2"});
    TFields fields;
    ASSERT_TRUE(reader.read_section("A", true, 10, fields));
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[3], "");
    EXPECT_EQ(fields[0], "");
    EXPECT_EQ(fields[-1], "");
}

// Opening already makes the first line after the header current, and read_line moves on before it
// returns, so "first" comes from current_line alone. With "x" current, lines_remain is already
// false; further reads keep giving empty text.
TEST_F(ReaderTest, ReadLineReplacesTheLineFeedTextAndReadsEmptyPastTheEnd)
{
    TDataReader reader = open({"first", "a LINEFEED_ONLY_REPLACER b LINEFEED_ONLY_REPLACER", "x"});
    EXPECT_EQ(reader.current_line(), "first");
    EXPECT_EQ(reader.read_line(), "a \n b \n");
    EXPECT_EQ(reader.read_line(), "x");
    EXPECT_FALSE(reader.lines_remain());
    EXPECT_EQ(reader.read_line(), "");
    EXPECT_EQ(reader.read_line(), "");
}

// A field with a line feed must take up a single line of the file. Stored raw, the line feed would
// split it, and field 1 would be just "one".
TEST_F(ReaderTest, FieldsKeepTheirLineFeeds)
{
    TDataReader reader = open({"@#[A]", "one\ntwo"}); // the writer stores the replacer
    TFields fields;
    ASSERT_TRUE(reader.read_section("A", true, 5, fields));
    EXPECT_EQ(fields[1], "one\ntwo");
}

// The file is put together byte by byte here to control the line ends. The empty line matters
// most: under CR LF it must read as an empty field, not as a lone carriage return.
TEST_F(ReaderTest, LinesEndedByLineFeedAloneOrWithCarriageReturn)
{
    const std::vector<std::string> plain = {"@#[A]", "1", "", "2"};
    for (const char* ending : {"\n", "\r\n"})
    {
        std::string bytes = std::string("header") + ending;
        // The header stays unscrambled and is not counted: scramble_line gets 0 for the first line
        // after it.
        for (std::size_t i = 0; i < plain.size(); ++i)
            bytes += writers::scramble_line(plain[i], i) + ending;
        TDataReader reader(missing_texts);
        ASSERT_TRUE(reader.open_data_file(dir.write("raw.txt", bytes), true));
        TFields fields;
        ASSERT_TRUE(reader.read_section("A", true, 5, fields));
        EXPECT_EQ(fields_of(fields), (std::vector<std::string>{"1", "", "2"}));
    }
}

// The reader holds a small window on the file: tables far larger than it, sections and single
// lines that do not fit in it, and line ends split between two reads must read as if the whole
// file were in memory.
TEST_F(ReaderTest, TablesLargerThanTheReadersWindow)
{
    std::vector<std::string> plain;
    std::vector<std::vector<std::string>> records;
    // Record r has 1 + r % 5 fields, so one to five, and the field lengths run from 0 to 96:
    // record 1 has fields of 7 and 20 characters. Empty fields therefore occur among the long
    // ones.
    for (int r = 0; r < 6000; ++r)
    {
        plain.push_back("@#[]");
        records.emplace_back();
        for (int f = 0; f < 1 + r % 5; ++f)
        {
            // Lengths that put line ends at every position of a read.
            std::string field(static_cast<std::size_t>((r * 7 + f * 13) % 97), 'a' + f);
            // Both lists keep the real line feed; the replacer goes in only when the bytes are
            // built, so the expected records are what the reader should hand back.
            if (r % 10 == 0 && f == 0)
                field += "\nafter a line feed";
            plain.push_back(field);
            records.back().push_back(field);
        }
    }
    plain.push_back("@#[BIG]");
    std::vector<std::string> big;
    // Over a million characters in one section. Length and letter change with different periods,
    // 11 and 26, so a field that is lost, doubled or shifted does not match its neighbour.
    for (int f = 0; f < 1500; ++f)
        big.push_back(std::string(700 + f % 11, static_cast<char>('A' + f % 26)));
    big.push_back(std::string(900'000, 'L')); // one line longer than several windows
    plain.insert(plain.end(), big.begin(), big.end());
    plain.push_back("@#[END]");
    plain.push_back("last");

    for (const char* ending : {"\n", "\r\n"})
    {
        SCOPED_TRACE(ending[0] == '\r' ? "CR LF" : "LF");
        std::string bytes = std::string(400'000, 'h') + ending; // a header longer than a window
        for (std::size_t i = 0; i < plain.size(); ++i)
        {
            // Works on a copy, since plain serves both line endings. The search may restart at the
            // beginning each time because the replacer contains no line feed, so every pass leaves
            // one fewer.
            std::string line = plain[i];
            for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n'))
                line.replace(at, 1, "LINEFEED_ONLY_REPLACER");
            bytes += writers::scramble_line(line, i) + ending;
        }
        TDataReader reader(missing_texts);
        ASSERT_TRUE(reader.open_data_file(dir.write("large.txt", bytes), true));
        TFields fields;
        // The searches follow the order of the file, as they cannot go back. The maximum of 10 is
        // above the five fields a record can have, so none is cut off.
        for (const auto& expected : records)
        {
            // ASSERT stops at the first wrong record; after it the reader may be out of step and
            // thousands of others would fail too.
            ASSERT_TRUE(reader.read_section("", false, 10, fields));
            ASSERT_EQ(fields_of(fields), expected);
        }
        // 5000 leaves room for all 1501 fields, the very long line included.
        ASSERT_TRUE(reader.read_section("BIG", true, 5000, fields));
        EXPECT_EQ(fields_of(fields), big);
        ASSERT_TRUE(reader.read_section("END", true, 5, fields));
        EXPECT_EQ(fields_of(fields), std::vector<std::string>{"last"});
        EXPECT_FALSE(reader.lines_remain());
        // With nothing left to read, the number equals the count of lines after the header, which
        // is not included.
        EXPECT_EQ(reader.current_line_number(), plain.size());
    }
}

// The first search uses up the first file, so finding A again proves that opening resets the
// position. Had the old place or old lines been kept, the search would fail or give "1".
TEST_F(ReaderTest, OpeningAgainStartsAtTheTopOfTheNewFile)
{
    TDataReader reader = open({"@#[A]", "1"});
    TFields fields;
    EXPECT_TRUE(reader.read_section("A", true, 5, fields));
    EXPECT_TRUE(reader.open_data_file(write_table({"@#[A]", "2"}, "other.txt"), true));
    EXPECT_TRUE(reader.read_section("A", true, 5, fields));
    EXPECT_EQ(fields[1], "2");
    EXPECT_EQ(reader.current_file_name(), dir.file("other.txt"));
}

// The second argument decides: an optional file that is absent gives false without any message, a
// required one throws TFatalExit with exit code 1.
TEST_F(ReaderTest, MissingFile)
{
    TDataReader reader(missing_texts);
    const std::string path = dir.file("absent.txt");
    EXPECT_FALSE(reader.open_data_file(path, false));
    EXPECT_TRUE(messages.shown().empty());
    try
    {
        reader.open_data_file(path, true);
        // Reached only if nothing was thrown; without it a reader that merely returned false would
        // pass.
        FAIL() << "a missing required file must be fatal";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.exit_code, 1);
        EXPECT_EQ(exit.text, "File \"" + path + "\" could not be loaded!");
    }
}

// A directory exists, and some systems even let it be opened for reading, so neither test is
// enough to tell a table. It must count as a missing file, optional or required.
TEST_F(ReaderTest, AFolderIsNotATable)
{
    std::filesystem::create_directory(dir.file("folder.txt"));
    TDataReader reader(missing_texts);
    EXPECT_FALSE(reader.open_data_file(dir.file("folder.txt"), false));
    EXPECT_THROW(reader.open_data_file(dir.file("folder.txt"), true), TFatalExit);
}

TEST_F(ReaderTest, MissingRequiredSection)
{
    TDataReader reader = open({"@#[A]", "1"});
    TFields fields;
    try
    {
        reader.read_section("FAMILIES", true, 5, fields);
        FAIL() << "a missing required section must be fatal";
    }
    catch (const TFatalExit& exit)
    {
        // The file name stands with its full path, and the section name is wrapped as it would
        // stand in the file, @#[FAMILIES], so the text can be searched for there.
        EXPECT_EQ(exit.text, "Section missing in " + dir.file("table.txt") +
                                 "\nLooked for \"@#[FAMILIES]\" in vain.");
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    // The flags carry other bits besides the icon, so the mask picks out the icon before
    // comparing.
    EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_stop);
}

// No table is opened: corrupt_file_error takes the file name, the error number and the hint from
// its caller.
TEST_F(ReaderTest, CorruptFileErrorInTheEditionsLanguage)
{
    struct TLanguageCase
    {
        bool spanish;
        bool dutch;
        const char* expected;
    };
    // Each language changes a different word: Spanish has "corrupto" but keeps "Error", Dutch
    // keeps "corrupt" but has "Fout". Mixing up the two flags therefore fails.
    const TLanguageCase cases[] = {
        {false, false, "cutparts.txt corrupt! Error 3\nhint: \"12A0001\""},
        {true, false, "cutparts.txt corrupto! Error 3\nhint: \"12A0001\""},
        {false, true, "cutparts.txt corrupt! Fout 3\nhint: \"12A0001\""},
    };
    for (const TLanguageCase& c : cases)
    {
        TEdition edition;
        // English is set when neither other language is, so each case has exactly one language
        // flag on.
        edition.english = !c.spanish && !c.dutch;
        edition.spanish = c.spanish;
        edition.dutch = c.dutch;
        GLB_set_edition(edition);
        TDataReader reader(missing_texts);
        try
        {
            reader.corrupt_file_error("cutparts.txt", 3, "12A0001");
            FAIL();
        }
        catch (const TFatalExit& exit)
        {
            EXPECT_EQ(exit.text, c.expected);
        }
    }
}

// Size is checked even for an optional file: unlike an absent one, it is fatal although the second
// argument is false.
TEST_F(ReaderTest, AHugeFileIsRefusedWithoutReadingIt)
{
    const std::string path = dir.file("huge.txt");
    {
        // The inner block closes the stream before the resize, which needs an existing file.
        std::ofstream create(path, std::ios::binary);
    }
    // Sparse: costs no disc space.
    std::filesystem::resize_file(path, GLB_max_data_file_size + 1);
    TDataReader reader(missing_texts);
    try
    {
        reader.open_data_file(path, false);
        FAIL() << "a file too large to be a table must be fatal";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_NE(exit.text.find(path), std::string::npos);
    }
}

// Damage must neither throw nor keep the reader searching for ever: each file opens, runs out of
// records and then reads as empty.
TEST_F(ReaderTest, DamagedFilesReadAsSomeText)
{
    struct TDamage
    {
        const char* description;
        std::string bytes;
    };
    // All 256 byte values, among them the line feed and carriage return, so the garbage also
    // breaks into lines of its own.
    std::string garbage;
    for (int i = 0; i < 256; ++i)
        garbage += static_cast<char>(i);
    // In the case without a header, @#[A] is taken as the header line and "1" becomes the first
    // line after it, which is why both are scrambled with position 0.
    const TDamage damages[] = {
        {"empty file", ""},
        {"header without line end", "header"},
        {"binary garbage", "header\n" + garbage + "\n" + garbage},
        {"no header: the first line is lost",
         writers::scramble_line("@#[A]", 0) + "\n" + writers::scramble_line("1", 0) + "\n"},
        {"truncated in the middle of a line", "header\n" + writers::scramble_line("@#[A]", 0) +
                                                  "\n" +
                                                  writers::scramble_line("abcdef", 1).substr(0, 3)},
    };
    for (const TDamage& damage : damages)
    {
        SCOPED_TRACE(damage.description);
        TDataReader reader(missing_texts);
        ASSERT_TRUE(reader.open_data_file(dir.write("damaged.txt", damage.bytes), true));
        TFields fields;
        // Looking for records until none is left moves the reader to the end of the file. That is
        // why the search for A fails even where an intact @#[A] stands in the file.
        while (reader.read_section("", false, 3, fields))
        {
        }
        EXPECT_FALSE(reader.read_section("A", false, 3, fields));
        EXPECT_EQ(reader.read_line(), "");
    }
}

// Read to its end, a file shows damage where a well-formed table never does; the line is
// counted from 1, the header line being line 1.
TEST_F(ReaderTest, DamageShowsAtTheLineWhereItIs)
{
    struct TCase
    {
        const char* description;
        std::string bytes;
        std::size_t damaged_line; // 0: none
    };
    const std::string a = writers::scramble_line("@#[A]", 0);
    // The tab shows that control characters are not all damage; the last case has the one just
    // below it, 8.
    const std::string field = writers::scramble_line("1\t2", 1);
    const TCase cases[] = {
        {"well-formed, CR LF", "header\r\n" + a + "\r\n" + field + "\r\n", 0},
        {"well-formed, LF", "header\n" + a + "\n" + field + "\n", 0},
        {"only the header line", "header\r\n", 0},
        {"empty", "", 1},
        {"zeroed", std::string(40, '\0'), 1},
        {"the header line without its line end", "header", 1},
        {"the last line without its line end", "header\r\n" + a + "\r\n" + field, 3},
        {"the last line cut between CR and LF", "header\r\n" + a + "\r\n" + field + "\r", 3},
        {"a character below the tab", "header\n" + writers::scramble_line("x\x08y", 0) + "\n", 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.description);
        TDataReader reader(missing_texts);
        ASSERT_TRUE(reader.open_data_file(dir.write("table.txt", c.bytes), true));
        TFields fields;
        // The verdict is asked for only once the whole file has been read, as an unfinished last
        // line cannot be known earlier.
        while (reader.read_section("", false, 3, fields))
        {
        }
        EXPECT_EQ(reader.shows_damage(), c.damaged_line != 0);
        EXPECT_EQ(reader.damaged_line(), c.damaged_line);
    }
}

// Records with all their fields: a last one shorter than those before it (than the most a
// record holds when it is alone) was cut short.
TEST_F(ReaderTest, ShortLastRecordShowsDamageInATableOfFullRecords)
{
    struct TCase
    {
        const char* description;
        std::vector<std::string> lines;
        TRecordFields form;
        bool damaged;
    };
    // The files themselves are well-formed, so only the field counts can show damage. A last
    // record of 1 after one of 2 is short; 1 after 1 is not; a lone record of 1 is measured
    // against the maximum of 2 given to TRecordReader.
    const TCase cases[] = {
        {"all records full", {"@#[]", "1", "2", "@#[]", "3", "4"}, TRecordFields::all, false},
        {"last record short", {"@#[]", "1", "2", "@#[]", "3"}, TRecordFields::all, true},
        {"a lone record short", {"@#[]", "1"}, TRecordFields::all, true},
        {"every record alike short", {"@#[]", "1", "@#[]", "3"}, TRecordFields::all, false},
        {"records of varying length",
         {"@#[]", "1", "2", "@#[]", "3"},
         TRecordFields::varying,
         false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.description);
        TDataReader reader = open(c.lines);
        TRecordReader records(reader, 2, c.form);
        TFields fields;
        // The last record can be judged only when next has returned false; the verdict is then
        // read from the underlying reader.
        while (records.next(fields))
        {
        }
        EXPECT_EQ(reader.shows_damage(), c.damaged);
    }
}

TEST_F(ReaderTest, UnknownKeyBlamesTheTableItCameFromOnlyWhenThatOneIsDamaged)
{
    const std::string damaged = dir.write("damaged.txt", "header");
    const std::string sound = write_table({"@#[]", "1"}, "sound.txt");
    const std::string reading = write_table({"@#[]", "1"}, "reading.txt");
    TDataReader reader(missing_texts);
    // The order matters: reading.txt must be opened last, because it is the table blamed when the
    // one asked about is undamaged. The damaged table must still be recognised after two others
    // were opened.
    for (const std::string& table : {damaged, sound, reading})
        ASSERT_TRUE(reader.open_data_file(table, true));
    EXPECT_EQ(reader.table_to_blame(damaged), damaged);
    EXPECT_EQ(reader.table_to_blame(sound), reading);
}

// The table still holds an unread section A, so the failed search shows that the lines are gone
// and not merely used up.
TEST_F(ReaderTest, ReleaseForgetsTheFile)
{
    TDataReader reader = open({"@#[A]", "1"});
    reader.release();
    EXPECT_FALSE(reader.lines_remain());
    TFields fields;
    EXPECT_FALSE(reader.read_section("A", false, 5, fields));
}

} // namespace
} // namespace velmora
