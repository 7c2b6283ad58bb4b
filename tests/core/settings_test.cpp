/*
 * Exercises typed reading and writing of INI settings files, the check made when the settings path
 * is set, and the text form of integers and rectangles. The fixture points the process-wide
 * settings path at a file in a temporary folder, so calls without a path act on that file, while
 * calls that begin with a path act on the file named there. A typical test puts raw bytes on disk,
 * calls a reader or writer, and compares the value or the complete file contents. The rectangle
 * tests at the end work on strings and need neither the fixture nor a file.
 */
#include "core/ini_file.h"
#include "core/settings.h"
#include "support/as_ordinary_user.h"
#include "support/byte_sets.h"
#include "support/test_support.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::AsOrdinaryUser;
using test::FileSizeLimit;
using test::read_file;
using test::ScriptedMessages;
using test::set_of;
using test::TempDir;

// The order of the names is that of the directory iterator, which is unspecified, so a caller that
// expects more than one entry must sort them. A temporary file left behind by a write would show
// up here as an extra name.
std::vector<std::string> folder_entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets its own settings file in a fresh folder; the process-wide settings file is
// restored afterwards because other tests of this program rely on theirs.
class SettingsTest : public testing::Test
{
  protected:
    // Members are built in the order of their declaration: dir_ exists before path_ asks it for a
    // name, and the old path and flag are saved before the body replaces them.
    SettingsTest()
        : old_path_(GLB_settings_file()), old_on_cd_rom_(GLB_settings_file_on_cd_rom()),
          path_(dir_.file("Velmora.ini"))
    {
        // The file does not exist yet at this point; a test that needs contents writes them
        // afterwards.
        GLB_set_settings_file(path_, false);
    }
    // The body runs before the members are destroyed, so the old path is back in force before the
    // temporary folder goes away.
    ~SettingsTest() override { GLB_set_settings_file(old_path_, old_on_cd_rom_); }

    // Goes around the GLB writers, so a test can set up bytes they would not produce themselves,
    // such as CR LF ends, repeated keys or garbage.
    void write_settings(const std::string& bytes) const { dir_.write("Velmora.ini", bytes); }
    std::string settings() const { return read_file(path_); }

    ScriptedMessages messages_;
    TempDir dir_;
    std::string old_path_;
    bool old_on_cd_rom_;
    std::string path_;
};

// ---- Typed reads ----------------------------------------------------------------------------

struct BoolCase
{
    std::string value_line; // the whole key line, or empty for a missing key
    bool default_value;
    bool expected;
};

// Blanks before the letter are skipped. A key that is present but starts with another letter, or
// has no value, gives false even when the default is true; the default counts just for a missing
// key or one of another name.
TEST_F(SettingsTest, YesNoIsTrueExactlyWhenTheFirstLetterIsYOrT)
{
    const BoolCase cases[] = {
        {"K=Yes", false, true}, {"K=yes", false, true},   {"K=True", false, true},
        {"K=t", false, true},   {"K=  Y  ", false, true}, {"K=No", true, false},
        {"K=n", true, false},   {"K=1", true, false},     {"K=0", true, false},
        {"K=", true, false},    {"K=Oui", true, false},   {"K= x", true, false},
        {"", true, true},       {"", false, false},       {"Other=Yes", false, false},
    };
    for (const BoolCase& c : cases)
    {
        // An empty value_line leaves the section header and a blank line, which makes the key
        // missing rather than empty.
        write_settings("[S]\n" + c.value_line + "\n");
        EXPECT_EQ(GLB_read_ini_bool("S", "K", c.default_value), c.expected)
            << "line \"" << c.value_line << "\", default " << c.default_value;
    }
}

struct IntegerCase
{
    std::string value_line;
    int expected; // with default 55
};

// An optional sign and the digits after it are used, and the rest is dropped: "12px" gives 12 and
// "3.9" gives 3. Text without a leading number gives 0, not the default, and numbers beyond the
// int range stop at INT_MAX or INT_MIN instead of wrapping round.
TEST_F(SettingsTest, IntegerIsTheLeadingNumberOfTheValue)
{
    const IntegerCase cases[] = {
        {"K=42", 42},
        {"K=-17", -17},
        {"K=+8", 8},
        {"K=  7  ", 7},
        {"K=12px", 12},
        {"K=px", 0},
        {"K=-", 0},
        {"K=3.9", 3},
        {"K=2147483647", INT_MAX},
        {"K=99999999999999999999", INT_MAX},
        {"K=-2147483648", INT_MIN},
        {"K=-99999999999999999999", INT_MIN},
        {"K=", 55}, // empty counts as missing, as the system's INI functions do
        {"", 55},
    };
    for (const IntegerCase& c : cases)
    {
        write_settings("[S]\n" + c.value_line + "\n");
        EXPECT_EQ(GLB_read_ini_integer("S", "K", 55), c.expected) << "line " << c.value_line;
    }
}

TEST_F(SettingsTest, StringIsCutTo200CharactersAndTrimmed)
{
    // The value has 250 characters, so the cut at 200 keeps the 150 a's and 50 of the b's. Exact,
    // with 200 characters, shows that the limit itself still fits.
    const std::string long_value = std::string(150, 'a') + std::string(100, 'b');
    write_settings("[S]\nLong=" + long_value + "\nExact=" + std::string(200, 'c') +
                   "\nSpaced =  two words  \n");
    EXPECT_EQ(GLB_read_ini_string("S", "Long", "d"), long_value.substr(0, 200));
    EXPECT_EQ(GLB_read_ini_string("S", "Exact", "d"), std::string(200, 'c'));
    EXPECT_EQ(GLB_read_ini_string("S", "Spaced", "d"), "two words");
    EXPECT_EQ(GLB_read_ini_string("S", "Missing", "the default"), "the default");
    EXPECT_EQ(GLB_read_ini_string("Missing", "Long", "the default"), "the default");
}

struct ByteSetCase
{
    std::string value;
    TByteSet expected;
};

// Digits extend the running number, a dash or the end of the text closes it, and it joins the set
// when it lies in 1 to 255. In "-3-300-7--0-12" the 300 and the 0 are dropped and the double dash
// adds nothing, which leaves 3, 7 and 12.
TEST_F(SettingsTest, NumberSetFollowsTheRunningNumberRule)
{
    const ByteSetCase cases[] = {
        {"-3-300-7--0-12", set_of({3, 7, 12})},
        {"3-7-12", set_of({3, 7, 12})},
        {"1-255-256", set_of({1, 255})},
        {"12a3", set_of({123})}, // other characters do not close the number
        {"5 x-6", set_of({5, 6})},
        {"99999999999999999999-4", set_of({4})},
        {"", {}}, // present but empty: the empty set, not the default
        {"---", {}},
    };
    for (const ByteSetCase& c : cases)
    {
        write_settings("[S]\nK=" + c.value + "\n");
        // No expected set contains 200, so a case that wrongly fell back to the default would
        // fail.
        EXPECT_EQ(GLB_read_ini_byte_set("S", "K", set_of({200})), c.expected) << c.value;
    }
}

TEST_F(SettingsTest, NumberSetUsesTheDefaultWhenMissingAndReads1000Characters)
{
    // Fits is 1000 characters long with its 7 in the last place read. In Cut the 7 is character
    // 1001 and is lost, which gives the empty set and not the default {1}, because the key is
    // present.
    write_settings("[S]\nFits=" + std::string(999, '-') + "7\nCut=" + std::string(1000, '-') +
                   "7\n");
    EXPECT_EQ(GLB_read_ini_byte_set("S", "Fits", {}), set_of({7}));
    EXPECT_EQ(GLB_read_ini_byte_set("S", "Cut", set_of({1})), TByteSet{});
    EXPECT_EQ(GLB_read_ini_byte_set("S", "Missing", set_of({2, 9, 255})), set_of({2, 9, 255}));
}

// ---- Typed writes ---------------------------------------------------------------------------

TEST_F(SettingsTest, WritesStoreTheDocumentedTexts)
{
    // The numbers are written in ascending order whatever order the set was given in. An empty set
    // is stored as a key without a value, which reads back as the empty set, while a missing key
    // would give the default.
    GLB_write_ini_byte_set("AUDIO CDS", "CDs on Hard Disk", set_of({12, 3, 7}));
    GLB_write_ini_byte_set("AUDIO CDS", "None", {});
    GLB_write_ini_bool("GENERAL", "Just Installed", true);
    GLB_write_ini_bool("GENERAL", "Other", false);
    GLB_write_ini_integer("GENERAL", "Text Size", -15);
    GLB_write_ini_string("GENERAL", "Base Directory", "/media/disc/");
    EXPECT_EQ(settings(), "[AUDIO CDS]\n"
                          "CDs on Hard Disk=3-7-12\n"
                          "None=\n"
                          "\n"
                          "[GENERAL]\n"
                          "Just Installed=Yes\n"
                          "Other=No\n"
                          "Text Size=-15\n"
                          "Base Directory=/media/disc/\n");
    EXPECT_EQ(GLB_read_ini_byte_set("AUDIO CDS", "CDs on Hard Disk", {}), set_of({3, 7, 12}));
    EXPECT_TRUE(GLB_read_ini_bool("GENERAL", "Just Installed", false));
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Text Size", 0), -15);
}

// Values must not be cached between calls: the file is changed and then removed without the GLB
// writers, and the next read has to follow, down to the default once the file is gone.
TEST_F(SettingsTest, EachReadSeesTheFileAsItIsNow)
{
    GLB_write_ini_integer("GENERAL", "Windows", 2);
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 1), 2);
    write_settings("[GENERAL]\nWindows=3\n");
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 1), 3);
    fs::remove(path_);
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 1), 1);
}

TEST_F(SettingsTest, NamesCompareWithoutCaseAndTheFileKeepsItsSpelling)
{
    write_settings("; made by hand\r\n"
                   "[General]\r\n"
                   "text size = 20\r\n"
                   "Windows=2\r\n"
                   "\r\n"
                   "[Window 1]\r\n"
                   "Maximized=No\r\n");
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Text Size", 15), 20);
    EXPECT_FALSE(GLB_read_ini_bool("WINDOW 1", "MAXIMIZED", true));

    // Key and section are found without regard to case, and the existing spelling stays. The
    // changed line loses the blanks around its equals sign, and the whole file comes out with LF
    // ends. New Key goes after the last key of [General], before the blank line, and the unknown
    // section is added at the end after a blank line.
    GLB_write_ini_integer("GENERAL", "TEXT SIZE", 25);
    GLB_write_ini_string("general", "New Key", "v");
    GLB_write_ini_bool("WINDOW 2", "Maximized", true);
    EXPECT_EQ(settings(), "; made by hand\n"
                          "[General]\n"
                          "text size=25\n"
                          "Windows=2\n"
                          "New Key=v\n"
                          "\n"
                          "[Window 1]\n"
                          "Maximized=No\n"
                          "\n"
                          "[WINDOW 2]\n"
                          "Maximized=Yes\n");
}

// [S] and [s] count as one section, so L is found in the second block. Writing K changes just its
// first line, and the new key M goes to the end of the first block, not after L.
TEST_F(SettingsTest, TheFirstOfRepeatedKeysIsReadAndWritten)
{
    write_settings("[S]\nK=1\nK=2\n[s]\nK=3\nL=4\n");
    EXPECT_EQ(GLB_read_ini_integer("S", "K", 0), 1);
    EXPECT_EQ(GLB_read_ini_integer("S", "L", 0), 4);
    GLB_write_ini_integer("S", "K", 9);
    GLB_write_ini_integer("S", "M", 5);
    EXPECT_EQ(settings(), "[S]\nK=9\nK=2\nM=5\n[s]\nK=3\nL=4\n");
}

// A line break inside the value comes back as a blank, so the text after it stays part of Path. If
// it were written as it is, a value could add keys of its own to the file.
TEST_F(SettingsTest, AValueIsAlwaysOneLine)
{
    GLB_write_ini_string("S", "Path", "a\nInjected=1\r\0b");
    EXPECT_EQ(GLB_read_ini_string("S", "Injected", "none"), "none");
    EXPECT_EQ(GLB_read_ini_string("S", "Path", ""), "a Injected=1");
}

TEST_F(SettingsTest, GarbageLinesAreIgnoredAndKeptAsTheyAre)
{
    // The section header and the key after the NULs must not take effect: a NUL does not end a
    // line, so they belong to the garbage line.
    static constexpr char garbage_bytes[] = "\x01\xff\xfe binary\0[S]\0K=bad";
    const std::string garbage(garbage_bytes, sizeof garbage_bytes - 1); // the NULs included
    const std::string long_line(1 << 20, 'x');
    const std::string before = "Lost=before any section\n" + garbage + "\n" + long_line +
                               "\n[S\nno equals sign\n=no key\n[S]\nK=good\n" + garbage +
                               "\nL=" + long_line + "\n";
    write_settings(before);
    EXPECT_EQ(GLB_read_ini_string("S", "K", "d"), "good");
    EXPECT_EQ(GLB_read_ini_string("S", "L", "d"), long_line.substr(0, 200));
    // A key above the first header belongs to no section and cannot be reached through an empty
    // section name either.
    EXPECT_EQ(GLB_read_ini_string("", "Lost", "d"), "d");

    GLB_write_ini_string("S", "K", "better");
    // The expected file differs from the old one in the K line alone, so the megabyte-long lines
    // and the NULs must survive the rewrite byte for byte.
    std::string after = before;
    after.replace(after.find("K=good"), 6, "K=better");
    EXPECT_EQ(settings(), after);
}

TEST_F(SettingsTest, SectionsAndKeysAreListedInFileOrderAndSectionsCanBeErased)
{
    write_settings("[GENERAL]\nCDROM=No\nVersion=1.0\n\n[RECORDINGS]\nR1=5,A,1\nr1=dup\n"
                   "R2=x\n[Recordings]\nR3=1\n[Tail]\nT=1\n");
    // Blocks whose names differ in case are listed once, in the spelling of the first. Their keys
    // are joined in the same way, so r1 is dropped as a repeat of R1 and R3 from the second block
    // follows R2.
    EXPECT_EQ(GLB_read_ini_section_names(path_),
              (std::vector<std::string>{"GENERAL", "RECORDINGS", "Tail"}));
    EXPECT_EQ(GLB_read_ini_keys(path_, "recordings"), (std::vector<std::string>{"R1", "R2", "R3"}));
    // Both blocks of the section go. The blank line before them counts with [GENERAL] and stays.
    GLB_erase_ini_section(path_, "Recordings");
    EXPECT_EQ(settings(), "[GENERAL]\nCDROM=No\nVersion=1.0\n\n[Tail]\nT=1\n");
    EXPECT_TRUE(GLB_read_ini_keys(path_, "RECORDINGS").empty());
}

// ---- The CD-ROM flag and the settings-file check --------------------------------------------

TEST_F(SettingsTest, OnACdRomOnlySettingsFileWritesAreSkipped)
{
    write_settings("[GENERAL]\nText Size=15\n");
    // The same path is set again with the flag on. From here writes without a path are dropped
    // silently, while reads go on working.
    GLB_set_settings_file(path_, true);
    GLB_write_ini_integer("GENERAL", "Text Size", 20);
    GLB_write_ini_bool("GENERAL", "Just Installed", false);
    GLB_write_ini_byte_set("AUDIO CDS", "CDs on Hard Disk", set_of({1}));
    GLB_write_ini_string("GENERAL", "Base Directory", "/x/");
    EXPECT_EQ(settings(), "[GENERAL]\nText Size=15\n");
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Text Size", 0), 15);

    // The flag covers the settings file alone: a write that names its own file still goes through
    // and creates it.
    const std::string play_list = dir_.file("list.pl");
    GLB_write_ini_bool(play_list, "GENERAL", "Endless Loop", true);
    GLB_write_ini_string(play_list, "RECORDINGS", "R1", "x");
    EXPECT_EQ(read_file(play_list), "[GENERAL]\nEndless Loop=Yes\n\n[RECORDINGS]\nR1=x\n");
}

TEST_F(SettingsTest, OnlyAnUnusableExistingSettingsPathIsReported)
{
    // Drops what the fixture may have collected, so the counts below belong to this test. A path
    // that does not exist yet and an ordinary file must both pass without a message.
    messages_.clear();
    GLB_set_settings_file(dir_.file("not-yet-there.ini"), false);
    GLB_set_settings_file(path_, false);
    write_settings("[GENERAL]\n");
    GLB_set_settings_file(path_, false);
    EXPECT_TRUE(messages_.shown().empty());

    const std::string folder = dir_.file("a folder.ini");
    fs::create_directory(folder);
    GLB_set_settings_file(folder, false);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "There is a problem with the file " + folder);
    EXPECT_EQ(messages_.shown()[0].flags, mb::icon_stop);

    const std::string pipe = dir_.file("pipe.ini");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    GLB_set_settings_file(pipe, false);
    EXPECT_EQ(messages_.shown().size(), 2u);
    // Opening a pipe for reading normally waits for a writer, so a reader that simply opened it
    // would hang here. The default must come back instead.
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 4), 4);
}

// ---- Safe replacement -----------------------------------------------------------------------

TEST_F(SettingsTest, AWriteLeavesOnlyTheTargetInTheFolder)
{
    write_settings("[GENERAL]\nWindows=1\n");
    ::chmod(path_.c_str(), 0640);
    // The file has mode 0640 before this write and must keep it, even if the write puts a newly
    // created file in its place.
    GLB_write_ini_integer("GENERAL", "Windows", 2);
    GLB_write_ini_integer(dir_.file("other.ini"), "GENERAL", "Windows", 2);
    auto names = folder_entries(dir_.path());
    // Sorting is by byte value, which puts the capital V before the small o.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Velmora.ini", "other.ini"}));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SettingsTest, AWriteIntoAReadOnlyFolderLeavesTheOldFile)
{
    const std::string before = "[GENERAL]\nWindows=1\n";
    write_settings(before);
    ::chmod(dir_.path().c_str(), 0555);
    {
        // Root may write whatever the permission bits say, so the write has to run as an ordinary
        // user. The inner block ends that before the folder is checked.
        AsOrdinaryUser user;
        if (!user.unprivileged())
            GTEST_SKIP() << "cannot test permissions as root without seteuid";
        GLB_write_ini_integer("GENERAL", "Windows", 2);
        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 0), 1);
    }
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(folder_entries(dir_.path()), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsTest, AWriteThatRunsOutOfSpaceLeavesTheOldFile)
{
    const std::string before = "[GENERAL]\nWindows=1\n";
    write_settings(before);
    {
        // The old file has 20 bytes and the limit is 24, while the new contents need 136. The
        // write can therefore start but not finish, and neither a cut file nor a leftover may
        // remain.
        FileSizeLimit limit(before.size() + 4);
        GLB_write_ini_string("GENERAL", "Base Directory", std::string(100, 'd'));
    }
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(folder_entries(dir_.path()), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A folder in the file's place, and a file too large to be a settings file.
    const std::string folder = dir_.file("folder.ini");
    fs::create_directory(folder);
    GLB_write_ini_integer(folder, "GENERAL", "Windows", 2);
    EXPECT_TRUE(fs::is_directory(folder));

    const std::string huge = dir_.file("huge.ini");
    dir_.write("huge.ini", "[GENERAL]\nWindows=7\n");
    // The file is extended with zero bytes to one byte over the limit. Its start still holds
    // Windows=7, so the default 3 shows that the file is refused as a whole and not read in part.
    fs::resize_file(huge, GLB_max_ini_file_size + 1);
    EXPECT_EQ(GLB_read_ini_integer(huge, "GENERAL", "Windows", 3), 3);
    // Treating the refused file as empty would replace it with this single key; the unchanged size
    // shows that it was left alone.
    GLB_write_ini_integer(huge, "GENERAL", "Windows", 2);
    EXPECT_EQ(fs::file_size(huge), GLB_max_ini_file_size + 1);
}

// ---- Rectangles and items -------------------------------------------------------------------

struct RectCase
{
    std::string text;
    TRect expected;
    bool error;
};

// Items are judged one by one: a failed or missing item becomes 1 and sets the flag, and the
// others keep their values. Blanks around an item are allowed, inside it they are not, and a fifth
// item is ignored. 2147483648 is one above INT_MAX and counts as a failure, where the INI reader
// would stop at INT_MAX.
TEST(RectangleTextTest, FourItemsReadAsIntegersAndAnyFailureIsFlagged)
{
    const RectCase cases[] = {
        {"10,20,300,400", {10, 20, 300, 400}, false},
        {" 10 , 20 ,\t300 , 400 ", {10, 20, 300, 400}, false},
        {"-5,+6,7,8", {-5, 6, 7, 8}, false},
        {"1,2,3,4,5", {1, 2, 3, 4}, false},
        {"10,20,x,40", {10, 20, 1, 40}, true},
        {"10,20,3 0,40", {10, 20, 1, 40}, true},
        {"10,20,30", {10, 20, 30, 1}, true},
        {"2147483648,0,0,-2147483648", {1, 0, 0, INT_MIN}, true},
        {"", {1, 1, 1, 1}, true},
    };
    for (const RectCase& c : cases)
    {
        // Starts as the opposite of the expected flag, so the function has to set it on success as
        // well as on failure.
        bool error = !c.error;
        EXPECT_EQ(GLB_string_to_rect(c.text, error), c.expected) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(RectangleTextTest, RectangleTextReadsBack)
{
    const std::string text = GLB_rect_to_string(-8, 0, 1024, 2147483647);
    EXPECT_EQ(text, "-8,0,1024,2147483647");
    bool error = true;
    EXPECT_EQ(GLB_string_to_rect(text, error), (TRect{-8, 0, 1024, 2147483647}));
    EXPECT_FALSE(error);
}

// The first item is returned and the argument shrinks to what follows the comma. Without a comma
// the whole text is the item and the list becomes empty.
TEST(RectangleTextTest, CutFirstItemSplitsAtTheFirstComma)
{
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"a,b,c", {"a", "b,c"}}, {"abc", {"abc", ""}}, {",x", {"", "x"}}, {"", {"", ""}}};
    for (const auto& [input, expected] : cases)
    {
        std::string list = input;
        EXPECT_EQ(GLB_cut_first_item(list), expected.first) << input;
        EXPECT_EQ(list, expected.second) << input;
    }
}

// One variable serves all three calls to show that an earlier failure does not stick. The whole
// text must be a number, so "12a" gives the fallback 9, where the INI reader would take 12.
TEST(RectangleTextTest, StringToIntTellsWhetherThisConversionFailed)
{
    bool error = false;
    EXPECT_EQ(GLB_string_to_int("12a", 9, error), 9);
    EXPECT_TRUE(error);
    EXPECT_EQ(GLB_string_to_int(" -12 ", 9, error), -12);
    EXPECT_FALSE(error);
    EXPECT_EQ(GLB_string_to_int("-", 9, error), 9);
    EXPECT_TRUE(error);
}

} // namespace
} // namespace velmora
