/*
 * Checks that a TIniWriteBatch holds back the writes to one ini file and puts them into the file
 * in a single replacement when it ends. Each test opens a batch in an inner scope, writes through
 * the usual GLB_write_ini functions, and lets the end of the scope finish the batch. While it is
 * open, reads must already give the held values although the file on disk is unchanged.
 * FileReplacements counts how often the file is replaced, which tells one write at the end from
 * several along the way.
 */
#include "core/ini_file.h"
#include "core/settings.h"
#include "support/byte_sets.h"
#include "support/file_replacements.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::FileReplacements;
using test::read_file;
using test::ScriptedMessages;
using test::set_of;
using test::TempDir;

// Holds a comment, a value that is left alone in some tests and a section to erase, so that a
// rewrite that loses or reorders anything shows in the text.
constexpr const char* before =
    "; kept\n[GENERAL]\nWindows=1\nText Size=15\n\n[WINDOW 2]\nCoord=1,2,3,4\n";

// The values one closing of the program writes, of every kind, to the given file.
void write_closing_values(const std::string& file)
{
    GLB_write_ini_integer(file, "GENERAL", "Windows", 2);
    // Section and key differ in case from the file's "[GENERAL]" and "Text Size"; the write must
    // change that line and not add a second one.
    GLB_write_ini_integer(file, "General", "text size", 18);
    GLB_write_ini_bool(file, "GENERAL", "Just Installed", false);
    GLB_write_ini_string(file, "GENERAL", "Base Directory", "/media/disc/");
    GLB_write_ini_byte_set(file, "AUDIO CDS", "CDs on Hard Disk", set_of({2, 7}));
    GLB_erase_ini_section(file, "WINDOW 2");
    GLB_write_ini_string(file, "WINDOW 1", "Coord", "10,20,300,400");
}

class SettingsBatchTest : public testing::Test
{
  protected:
    // The settings file is global to the process, so its path and CD-ROM flag are kept here and
    // put back by the destructor. path_ is declared after dir_ because its initialiser writes into
    // that folder.
    SettingsBatchTest()
        : old_path_(GLB_settings_file()), old_on_cd_rom_(GLB_settings_file_on_cd_rom()),
          path_(dir_.write("Velmora.ini", before))
    {
        GLB_set_settings_file(path_, false);
    }
    ~SettingsBatchTest() override { GLB_set_settings_file(old_path_, old_on_cd_rom_); }

    std::string settings() const { return read_file(path_); }
    // The file as writing the closing values one by one, without a batch, leaves it.
    std::string written_one_by_one() const
    {
        const std::string file = dir_.write("one by one.ini", before);
        write_closing_values(file);
        return read_file(file);
    }

    ScriptedMessages messages_;
    TempDir dir_;
    std::string old_path_;
    bool old_on_cd_rom_;
    std::string path_;
};

TEST_F(SettingsBatchTest, ManyValuesReplaceTheFileOnceAndReadsSeeThemBefore)
{
    const std::string expected = written_one_by_one();
    FileReplacements replacements(path_);
    // Without a running watch the counts below would prove nothing.
    ASSERT_TRUE(replacements.watching());
    {
        const TIniWriteBatch batch;
        write_closing_values(path_);
        // Reads the file itself, past the ini functions, to show that nothing has reached the disk
        // yet.
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(replacements.count(), 0);

        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 0), 2);
        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Text Size", 0), 18);
        EXPECT_FALSE(GLB_read_ini_bool("GENERAL", "Just Installed", true));
        EXPECT_EQ(GLB_read_ini_string("GENERAL", "Base Directory", ""), "/media/disc/");
        EXPECT_EQ(GLB_read_ini_byte_set("AUDIO CDS", "CDs on Hard Disk", {}), set_of({2, 7}));
        // The section is still in the file on disk, but its pending removal already counts, so the
        // default comes back.
        EXPECT_EQ(GLB_read_ini_string("WINDOW 2", "Coord", "gone"), "gone");
        EXPECT_EQ(GLB_read_ini_section_names(path_),
                  (std::vector<std::string>{"GENERAL", "AUDIO CDS", "WINDOW 1"}));
        // The asked name matches without regard to case, and "Text Size" keeps the file's spelling
        // although it was written as "text size".
        EXPECT_EQ(
            GLB_read_ini_keys(path_, "general"),
            (std::vector<std::string>{"Windows", "Text Size", "Just Installed", "Base Directory"}));
    }
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(settings(), expected);
}

TEST_F(SettingsBatchTest, PendingValuesReadByTheSameRules)
{
    const TIniWriteBatch batch;
    GLB_write_ini_string("GENERAL", "Long", std::string(300, 'x'));
    // A string read gives at most 200 characters, so 100 of the 300 are cut off, just as for a
    // value that comes from the file.
    EXPECT_EQ(GLB_read_ini_string("GENERAL", "Long", ""), std::string(200, 'x'));
    GLB_write_ini_string("GENERAL", "Long", "");
    // An empty value is not the same for both kinds: the integer falls back to its default 5,
    // while the bool is false in spite of its default true.
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Long", 5), 5);
    EXPECT_FALSE(GLB_read_ini_bool("GENERAL", "Long", true));
    GLB_write_ini_string("general", "LONG", "12px");
    // The leading digits count and the rest is dropped, so "12px" reads as 12.
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Long", 5), 12);
    EXPECT_TRUE(GLB_read_ini_bool("GENERAL", "Missing", true));
    // "LONG" in "general" went to the key first written as "Long", so there is one entry, in its
    // first spelling.
    EXPECT_EQ(GLB_read_ini_keys(path_, "GENERAL"),
              (std::vector<std::string>{"Windows", "Text Size", "Long"}));
}

TEST_F(SettingsBatchTest, NestedBatchesWriteOnceWhenTheOutermostEnds)
{
    FileReplacements replacements(path_);
    {
        const TIniWriteBatch outer;
        {
            // Names the file that the outer batch takes by default, so both batches hold back the
            // same file.
            const TIniWriteBatch inner(path_);
            GLB_write_ini_integer("GENERAL", "Windows", 3);
        }
        // The end of the inner batch must not write, since the outer one is still open; its value
        // stays pending and can be read below.
        EXPECT_EQ(replacements.count(), 0);
        EXPECT_EQ(settings(), before);
        GLB_write_ini_integer("GENERAL", "Text Size", 20);
        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 0), 3);
    }
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 0), 3);
    EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Text Size", 0), 20);
}

TEST_F(SettingsBatchTest, OutsideABatchOrForAnotherFileEveryValueIsWrittenAtOnce)
{
    const std::string play_list = dir_.file("list.pl");
    FileReplacements settings_replacements(path_);
    FileReplacements play_list_replacements(play_list);
    {
        const TIniWriteBatch batch;
        GLB_write_ini_bool(play_list, "GENERAL", "Endless Loop", true);
        GLB_write_ini_string(play_list, "RECORDINGS", "R1", "x");
        // The batch covers the settings file only, so each of the two writes to the play list
        // replaces that file at once.
        EXPECT_EQ(play_list_replacements.count(), 2);
        EXPECT_EQ(read_file(play_list), "[GENERAL]\nEndless Loop=Yes\n\n[RECORDINGS]\nR1=x\n");
    }
    EXPECT_EQ(settings_replacements.count(), 0);
    EXPECT_EQ(settings(), before);

    GLB_write_ini_integer("GENERAL", "Windows", 4);
    EXPECT_EQ(settings_replacements.count(), 1);
    EXPECT_EQ(GLB_read_ini_integer(path_, "GENERAL", "Windows", 0), 4);
    GLB_write_ini_integer("GENERAL", "Text Size", 16);
    // The count starts again after each call: the second write gives 1 here, not 2.
    EXPECT_EQ(settings_replacements.count(), 1);
    EXPECT_EQ(GLB_read_ini_integer(path_, "GENERAL", "Text Size", 0), 16);
}

// Leaving a batch early, by a return or an exception, writes what it holds, whole.
void write_in_a_batch(bool return_early)
{
    // The batch writes when it is destroyed, which happens on the early return too. Only "Windows"
    // has been set by then, so "Text Size" stays at 15.
    const TIniWriteBatch batch;
    GLB_write_ini_integer("GENERAL", "Windows", 5);
    if (return_early)
        return;
    GLB_write_ini_integer("GENERAL", "Text Size", 99);
}

TEST_F(SettingsBatchTest, LeavingEarlyStillWritesAWholeFileOnce)
{
    FileReplacements replacements(path_);
    write_in_a_batch(true);
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(settings(),
              "; kept\n[GENERAL]\nWindows=5\nText Size=15\n\n[WINDOW 2]\nCoord=1,2,3,4\n");

    try
    {
        const TIniWriteBatch batch;
        GLB_write_ini_integer("GENERAL", "Windows", 6);
        GLB_write_ini_string("WINDOW 3", "Coord", "5,6,7,8");
        // Unwinding the stack destroys the batch, so the two values set before the throw still
        // reach the file, together and in one replacement.
        throw std::runtime_error("closing failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(settings(),
              "; kept\n[GENERAL]\nWindows=6\nText Size=15\n\n[WINDOW 2]\nCoord=1,2,3,4\n"
              "\n[WINDOW 3]\nCoord=5,6,7,8\n");
    // The settings file is the only entry, so no temporary copy is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsBatchTest, ABatchWithoutChangesWritesNothing)
{
    // With the file gone, the read below must give its default and the end of the batch has
    // nothing to write.
    fs::remove(path_);
    FileReplacements replacements(path_);
    {
        const TIniWriteBatch batch;
        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 7), 7);
        // Removing a section of a file that is not there makes no file.
        GLB_erase_ini_section(path_, "WINDOW 2");
    }
    EXPECT_EQ(replacements.count(), 0);
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsBatchTest, OnACdRomTheSettingsFileIsNotWrittenAtTheEnd)
{
    GLB_set_settings_file(path_, true);
    FileReplacements replacements(path_);
    {
        const TIniWriteBatch batch;
        GLB_write_ini_integer("GENERAL", "Windows", 2);
        // On a CD-ROM the value is not even held: the read gives the file's 1, not the 2 just
        // written.
        EXPECT_EQ(GLB_read_ini_integer("GENERAL", "Windows", 0), 1);
    }
    EXPECT_EQ(replacements.count(), 0);
    EXPECT_EQ(settings(), before);
}

TEST_F(SettingsBatchTest, AFileThatCannotBeReadIsNotReplacedAtTheEnd)
{
    const std::string folder = dir_.file("folder.ini");
    // A folder bearing the ini file's name is something that exists but cannot be read as a file.
    fs::create_directory(folder);
    {
        const TIniWriteBatch batch(folder);
        GLB_write_ini_integer(folder, "GENERAL", "Windows", 2);
        // The pending 2 is not seen; the read falls back to its default 9, and the folder must
        // still be there after the batch.
        EXPECT_EQ(GLB_read_ini_integer(folder, "GENERAL", "Windows", 9), 9);
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(SettingsBatchTest, AMissingFileIsMadeAtTheEndOfTheBatch)
{
    const std::string fresh = dir_.file("fresh.ini");
    FileReplacements replacements(fresh);
    {
        const TIniWriteBatch batch(fresh);
        GLB_write_ini_integer(fresh, "GENERAL", "Windows", 2);
        GLB_write_ini_bool(fresh, "GENERAL", "Just Installed", false);
        EXPECT_FALSE(fs::exists(fresh));
    }
    EXPECT_EQ(replacements.count(), 1);
    // The new file has the keys in the order they were written, under one section heading, with
    // false spelled "No".
    EXPECT_EQ(read_file(fresh), "[GENERAL]\nWindows=2\nJust Installed=No\n");
}

} // namespace
} // namespace velmora
