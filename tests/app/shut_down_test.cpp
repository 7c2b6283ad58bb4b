// What the real program writes when it ends: the settings of its windows and of its modules, each
// group in one replacement of the settings file.

#include "app/program_runner.h"
#include "core/settings.h"
#include "support/file_replacements.h"

#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

TEST(ShutDown, TheTextSizeWrittenBackIsTheOneTheListFontsUse)
{
    ProgramFolder folder("1659");
    for (const auto& [stored, written] :
         {std::pair{"500", "15"}, {"abc", "15"}, {"-20", "15"}, {"20", "20"}})
    {
        SCOPED_TRACE(stored);
        GLB_write_ini_string(folder.settings_file(), "GENERAL", "Text Size", stored);
        EXPECT_EQ(folder.run(), 0);
        EXPECT_EQ(GLB_read_ini_string(folder.settings_file(), "GENERAL", "Text Size", ""), written);
    }
}

// Each part the start-up made writes what it keeps across runs when it goes: the options window
// its page, the volume window its place, the big picture windows their background, the list
// fonts the text size, the base directory its folder and the collection its audio CDs.
TEST(ShutDown, EveryPartWritesItsSettingsWhenItGoes)
{
    ProgramFolder folder("1659");
    EXPECT_EQ(folder.run(), 0);
    const std::string ini = folder.settings_file();
    for (const auto& [section, key] :
         {std::pair{"GENERAL", "Last accessed tab page in options dialog"},
          {"GENERAL", "Volume Control Coordinates"},
          {"GENERAL", "Pictures Background Color"},
          {"GENERAL", "Text Size"},
          {"GENERAL", "Just Installed"},
          {"GENERAL", "Base Directory"},
          {"AUDIO CDS", "CDs on Hard Disk"}})
        EXPECT_NE(GLB_read_ini_string(ini, section, key, "(none)"), "(none)") << key;
}

TEST(ShutDown, ClosingTheWindowAndShuttingDownReplaceTheSettingsFileOnceEach)
{
    ProgramFolder folder("1659");
    // A first run leaves settings from which the next one starts without writing.
    ASSERT_EQ(folder.run(), 0);
    const std::string first_run = read_file(folder.settings_file());
    FileReplacements replacements(folder.settings_file());
    ASSERT_TRUE(replacements.watching());
    EXPECT_EQ(folder.run(), 0);
    EXPECT_EQ(replacements.count(), 2);
    EXPECT_EQ(read_file(folder.settings_file()), first_run);
}

} // namespace
} // namespace velmora::test
