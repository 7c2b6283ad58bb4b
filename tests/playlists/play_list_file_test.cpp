// Play-list files on a small demo collection: what is written, what reads back, and what every
// kind of bad file gives.

#include "core/edition.h"
#include "core/ini_file.h"
#include "data/collection.h"
#include "playlists/play_list_file.h"
#include "support/case_names.h"
#include "support/demo_environment.h"

#include <chrono>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// The collection has to hold at least four own recordings, the most that a test below asks
// recordings() for; with fewer, that helper reports a failure.
demo::TDemoOptions small_collection()
{
    demo::TDemoOptions options;
    options.edition = 104;
    options.families = 2;
    return options;
}

// GoogleTest builds a new fixture object for each test, so the boxes shown and the files written
// by one test do not count in another. Writing goes straight through PL_write_file; reading goes
// through read(), which supplies the collection that the rows are looked up in.
class PlayListFileTest : public ::testing::Test
{
  protected:
    // The first own recordings of the collection, in load order, as rows with count 1.
    std::vector<TPlayListInfo> recordings(std::size_t wanted)
    {
        std::vector<TPlayListInfo> rows;
        // The walk does not stop once enough rows are found; the size check in the innermost line
        // keeps the list from growing further. Each species' chain is followed only up to its
        // first item that is not own.
        for (const auto& species : environment_.data().all_species())
            for (Tcupaitem* item = species->first_item; item && item->is_own;
                 item = item->next_of_species)
                if (rows.size() < wanted)
                    rows.push_back({item, Tdata::position_of_item(*item), 1});
        // An ASSERT needs a function that returns void, so this is an EXPECT: the failure is
        // recorded and the caller goes on with a shorter list.
        EXPECT_EQ(rows.size(), wanted);
        return rows;
    }
    // The section names the running edition and its version, so a file that begins with it raises
    // neither the collection box nor the version box. It ends with a line break, so more keys or a
    // new section can be appended directly.
    std::string header() const
    {
        return "[GENERAL]\nCDROM=" + GLB_edition().english_title +
               "\nVersion=" + GLB_edition().version + "\n";
    }
    // The name is fixed, so a second call within one test writes to the same path.
    std::string file(const std::string& text) const { return dir_.write("list.pl", text); }
    bool read(const std::string& path, TPlayListContents& contents)
    {
        return PL_read_file(environment_.data(), path, contents);
    }
    // The texts of the boxes shown so far.
    std::vector<std::string> shown()
    {
        // Comparing the whole list of texts also proves that no further box was shown.
        std::vector<std::string> texts;
        for (const ShownBox& box : environment_.messages().shown())
            texts.push_back(box.text);
        return texts;
    }

    // Rows from recordings() point into this environment's data, so they must not outlive the
    // fixture.
    TDemoEnvironment environment_{small_collection()};
    TempDir dir_;
};

TEST_F(PlayListFileTest, WritesTheKeysInOrderAndReadsTheListBack)
{
    TPlayListContents list;
    // The two times differ, 5 and 2, so swapped keys would show. The speed stays at its default,
    // and the expected text below has no Speed keys: a list at normal speed writes none.
    list.options = {5, true, true, 2, {}};
    list.endless_loop = true;
    list.rows = recordings(3);
    list.rows[1].count = 2;
    const std::string path = dir_.file("three.pl");
    ASSERT_TRUE(PL_write_file(path, list));

    // The whole file is compared, so an extra key, another order or a lost blank line before the
    // section fails the test.
    std::string expected = header() + "Seconds between Sounds=5\nTell Species Names=Yes\n"
                                      "Tell names Afterwards=Yes\nSeconds after Spoken Names=2\n"
                                      "Endless Loop=Yes\n\n[RECORDINGS]\n";
    for (std::size_t i = 0; i < list.rows.size(); ++i)
    {
        const TPlayListInfo& row = list.rows[i];
        // Keys count from 1 while the index counts from 0: index 1 gives R2, whose line ends in
        // ",2". The line is put together from its parts instead of with PL_row_value, so the row
        // format itself is checked.
        expected +=
            "R" + std::to_string(i + 1) + "=" + std::to_string(row.item->species->unique_id) + "," +
            recording_id_text(*row.item->recording) + "," + std::to_string(row.count) + "\n";
    }
    EXPECT_EQ(read_file(path), expected);

    TPlayListContents back;
    ASSERT_TRUE(read(path, back));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(back.options, list.options);
    EXPECT_TRUE(back.endless_loop);
    // The loop below indexes three rows, so a wrong size has to end the test here.
    ASSERT_EQ(back.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back.rows[i].item, list.rows[i].item);
        // The file holds the species id, the recording id and the count, but not this number;
        // reading has to find it again from the collection.
        EXPECT_EQ(back.rows[i].recording_number, list.rows[i].recording_number);
        EXPECT_EQ(back.rows[i].count, list.rows[i].count);
    }
}

TEST_F(PlayListFileTest, ASlowerSpeedIsKeptAndValuesNotOfferedPlayAtNormalSpeed)
{
    TPlayListContents list;
    list.options.speed = {4, TPlaybackMode::keep_pitch};
    list.rows = recordings(1);
    const std::string path = dir_.file("slow.pl");
    ASSERT_TRUE(PL_write_file(path, list));
    const std::string text = read_file(path);
    const std::string keys = "Speed=4\nSpeed keeps Pitch=1\n";
    // The search text starts with the key before, which pins the place of the two speed keys as
    // well as their values.
    ASSERT_NE(text.find("Seconds after Spoken Names=1\n" + keys), std::string::npos) << text;
    TPlayListContents back;
    ASSERT_TRUE(read(path, back));
    EXPECT_EQ(back.options.speed, list.options.speed);

    // Speed 8 on tape is accepted. A speed of 3, a word, and a pitch value of 2 each give the
    // default speed, as does a file without both keys.
    const struct
    {
        const char* keys;
        TPlaybackSpeed speed;
    } cases[] = {{"Speed=8\nSpeed keeps Pitch=0\n", {8, TPlaybackMode::tape}},
                 {"Speed=3\nSpeed keeps Pitch=1\n", {}},
                 {"Speed=quarter\nSpeed keeps Pitch=0\n", {}},
                 {"Speed=4\nSpeed keeps Pitch=2\n", {}},
                 {"", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        std::string changed = text;
        // The two speed lines are swapped inside a copy of the good file, so nothing else differs
        // between the cases. The search cannot fail, because the assertion above has found the
        // same lines.
        changed.replace(changed.find(keys), keys.size(), c.keys);
        const std::string changed_path = dir_.write("changed.pl", changed);
        TPlayListContents read_back;
        // A speed that is not offered is no reason to refuse the file; the read still succeeds.
        ASSERT_TRUE(read(changed_path, read_back));
        EXPECT_EQ(read_back.options.speed, c.speed);
    }
}

TEST_F(PlayListFileTest, AListWhoseOnlyRowIsEmptyIsWrittenAsXAndReadsBackEmpty)
{
    TPlayListContents list;
    // This adds one row without a recording, the state of an empty list in the window.
    list.rows.resize(1);
    const std::string path = dir_.file("empty.pl");
    ASSERT_TRUE(PL_write_file(path, list));
    const std::string text = read_file(path);
    EXPECT_NE(text.find("\n[RECORDINGS]\nR1=x\n"), std::string::npos) << text;

    TPlayListContents back;
    // The target starts with a recording, so an empty result proves that the read removed the old
    // rows.
    back.rows = recordings(1);
    ASSERT_TRUE(read(path, back));
    EXPECT_TRUE(back.rows.empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(PlayListFileTest, AMissingKeyEndsTheListAndKeysCountInNumberOrder)
{
    const auto rows = recordings(4);
    // The index counts from 0, so value(0) belongs to R1.
    auto value = [&](int i) { return PL_row_value(rows[static_cast<std::size_t>(i)]); };
    // R3 is missing: R4 is never read. The keys stand out of order and in either letter case.
    TPlayListContents back;
    // R1 and r2 give the two rows. R02 carries the third recording, and it neither replaces r2 nor
    // fills the gap at R3.
    ASSERT_TRUE(read(file(header() + "[RECORDINGS]\nr2=" + value(1) + "\nR4=" + value(3) +
                          "\nR1=" + value(0) + "\nR02=" + value(2) + "\n"),
                     back));
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].item, rows[0].item);
    EXPECT_EQ(back.rows[1].item, rows[1].item);
}

TEST_F(PlayListFileTest, CountsThatAreNotNumbersOrBelowOneAreOne)
{
    const auto rows = recordings(3);
    // Gives a row's text without its count, so each key below can add its own ending: a word, a
    // zero, or nothing at all.
    auto start = [&](int i)
    {
        const TPlayListInfo& row = rows[static_cast<std::size_t>(i)];
        return std::to_string(row.item->species->unique_id) + "," +
               recording_id_text(*row.item->recording);
    };
    TPlayListContents back;
    ASSERT_TRUE(read(file(header() + "[RECORDINGS]\nR1=" + start(0) + ",many\nR2=" + start(1) +
                          ",0\nR3=" + start(2) + "\n"),
                     back));
    ASSERT_EQ(back.rows.size(), 3u);
    for (const TPlayListInfo& row : back.rows)
        EXPECT_EQ(row.count, 1);
}

struct BadFileCase
{
    const char* name;
    // A function and not a finished text, because the parameters are made before any fixture
    // exists, and the header and the good row come from the fixture.
    std::function<std::string(const std::string& header, const std::string& good_row)> text;
    int message; // the text of the box, -1 for none
    bool read;   // the read succeeds
    // The rows expected after a successful read; not looked at when the file is refused.
    std::size_t rows;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* out)
{
    test::print_case_text(c.name, out);
}

class PlayListBadFileTest : public PlayListFileTest,
                            public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(PlayListBadFileTest, GivesItsMessageAndLeavesTheOpenListAloneWhenRefused)
{
    const BadFileCase& c = GetParam();
    const std::string good_row = PL_row_value(recordings(1).front());
    TPlayListContents list;
    // Two rows stand in the list beforehand, so the test can tell an untouched list from one that
    // was cleared or partly filled.
    list.rows = recordings(2);
    const auto before = list.rows;

    const auto start = std::chrono::steady_clock::now();
    // The measured time includes building and writing the file as well as reading it.
    const bool read_ok = read(file(c.text(header(), good_row)), list);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no hang";

    EXPECT_EQ(read_ok, c.read);
    if (c.message < 0)
        EXPECT_TRUE(shown().empty());
    else
        EXPECT_EQ(shown(), std::vector<std::string>{PL_text(c.message)});
    // A refused file leaves the two old rows. An accepted one replaces them, even when it yields
    // no rows at all.
    if (!c.read)
    {
        ASSERT_EQ(list.rows.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(list.rows[i].item, before[i].item);
    }
    else
        EXPECT_EQ(list.rows.size(), c.rows);
}

// The seed is fixed and unsigned arithmetic wraps at 32 bits, so each run gets the same 100000
// bytes. Each byte is the top eight bits of x.
std::string garbage()
{
    std::string bytes;
    std::uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i)
    {
        x = x * 1103515245 + 12345;
        bytes += static_cast<char>(x >> 24);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayListBadFileTest,
    ::testing::Values(
        BadFileCase{"AnotherCollection",
                    [](const std::string&, const std::string& row) {
                        return "[GENERAL]\nCDROM=Other Sounds\nVersion=1.0\n[RECORDINGS]\nR1=" +
                               row;
                    },
                    21, false, 0},
        BadFileCase{"NoCollection",
                    [](const std::string&, const std::string& row)
                    { return "[GENERAL]\nVersion=1.0\n[RECORDINGS]\nR1=" + row; },
                    24, false, 0},
        BadFileCase{"EmptyVersion",
                    [](const std::string& header, const std::string& row) {
                        // The header is cut just before its version, so the collection still
                        // matches. An empty version refuses the file, while a different one only
                        // brings a warning.
                        return header.substr(0, header.find("Version=")) +
                               "Version=\n[RECORDINGS]\nR1=" + row;
                    },
                    24, false, 0},
        BadFileCase{"SpeciesIdNotANumber",
                    [](const std::string& header, const std::string& row)
                    { return header + "[RECORDINGS]\nR1=" + row + "\nR2=bird,00001A00001 ,1\n"; },
                    24, false, 0},
        BadFileCase{"RecordingNotInTheCollection",
                    [](const std::string& header, const std::string& row)
                    {
                        // R2 and R4 name recordings the collection lacks. They are skipped with
                        // one box for both, and unlike a missing key they do not end the list: R1
                        // and R3 remain, two rows.
                        return header + "[RECORDINGS]\nR1=" + row + "\nR2=999999,00001A00001 ,1\n" +
                               "R3=" + row + "\nR4=1,99999Z99999 ,2\n";
                    },
                    25, true, 2},
        BadFileCase{"BinaryGarbage",
                    [](const std::string&, const std::string&) { return garbage(); }, 24, false, 0},
        BadFileCase{"GarbageAfterAGoodHeader",
                    [](const std::string& header, const std::string&)
                    { return header + "[RECORDINGS]\n" + garbage(); },
                    -1, true, 0},
        BadFileCase{"MegabytesOfKeys",
                    [](const std::string& header, const std::string& row)
                    {
                        std::string text = header + "[RECORDINGS]\n";
                        // The same recording may stand in many rows. With this many keys, a search
                        // through all of them for each row would take billions of steps, which the
                        // time limit is there to show.
                        for (int i = 1; i <= 200000; ++i)
                            text += "R" + std::to_string(i) + "=" + row + "\n";
                        return text;
                    },
                    -1, true, 200000},
        BadFileCase{"TooLargeForAnIniFile",
                    [](const std::string& header, const std::string&)
                    { return header + std::string(GLB_max_ini_file_size, ';'); },
                    24, false, 0}),
    test::CaseName{});

TEST_F(PlayListFileTest, AnotherVersionIsWarnedAboutAndRead)
{
    const std::string row = PL_row_value(recordings(1).front());
    TPlayListContents back;
    ASSERT_TRUE(read(file("[GENERAL]\nCDROM=" + GLB_edition().english_title +
                          "\nVersion=0.9\n[RECORDINGS]\nR1=" + row + "\n"),
                     back));
    // Both texts stand in one box, joined by a space.
    EXPECT_EQ(shown(), std::vector<std::string>{PL_text(22) + " " + PL_text(23)});
    EXPECT_EQ(back.rows.size(), 1u);
}

TEST_F(PlayListFileTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten)
{
    TPlayListContents list;
    list.rows = recordings(1);
    // The folder does not exist, and saving does not create it.
    const std::string path = dir_.file("no such folder/list.pl");
    EXPECT_FALSE(PL_write_file(path, list));
    EXPECT_EQ(shown(), std::vector<std::string>{PL_file_creation_error});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PlayListFileTest, ASaveReplacesAnOldFileWhole)
{
    // The old file has more rows than the new list and a section of its own. A leftover R2 would
    // be read as part of the new list.
    const std::string path = file(header() + "[RECORDINGS]\nR1=x\nR2=x\nR3=x\n[OTHER]\nkey=1\n");
    TPlayListContents list;
    list.rows = recordings(1);
    ASSERT_TRUE(PL_write_file(path, list));
    const std::string text = read_file(path);
    EXPECT_EQ(text.find("R2="), std::string::npos) << text;
    EXPECT_EQ(text.find("[OTHER]"), std::string::npos) << text;
    // Parsing the result proves that R1 is the section's one key, whatever else the text looks
    // like.
    EXPECT_EQ(TIniText(text).keys(PL_recordings_section), std::vector<std::string>{"R1"});
}

} // namespace
} // namespace velmora::test
