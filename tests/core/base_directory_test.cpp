/*
 * Checks how the base directory is settled from the stored setting at start, how the person can
 * choose another, and when the setting is written. Settling mostly changes only the value in
 * memory, and a separate call writes it back; a stored folder marked as just installed is the
 * exception, being cut to its root and written at once. Choosing through the dialog writes by
 * itself and calls the change handler only if the folder differs. The tests share process-wide
 * state with the program, so the fixture installs its own settings file, texts and handler each
 * time.
 */
#include "core/base_directory.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/scripted_folder_dialog.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class BaseDirectory : public testing::Test
{
  protected:
    void SetUp() override
    {
        GLB_set_settings_file(dir_.file("Velmora.ini"), false);
        GLB_set_textfile(&texts_);
        GLB_set_base_directory_changed_handler([this] { ++changes_; });
    }
    void TearDown() override
    {
        GLB_set_textfile(nullptr);
        // The handler captures this, so it has to be removed before the fixture is destroyed.
        GLB_set_base_directory_changed_handler(nullptr);
    }
    // The fallback "?" marks a setting that was never written, which an empty stored value could
    // not be told from otherwise.
    std::string setting() const { return GLB_read_ini_path("GENERAL", "Base Directory", "?"); }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
    Ttextfile_handler texts_ =
        Ttextfile_handler::from_text("$[BASEDIR]\nWhere is the collection?\nsecond\n");
    int changes_ = 0;
};

struct SettleCase
{
    const char* name;
    const char* stored;
    bool just_installed;
    const char* collection_root; // where the edition file was found
    const char* base_directory;
    const char* written_at_once; // nullptr: nothing written
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SettleCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettleBaseDirectory : public BaseDirectory, public testing::WithParamInterface<SettleCase>
{
};

TEST_P(SettleBaseDirectory, FromTheSettings)
{
    const SettleCase& c = GetParam();
    GLB_write_ini_string("GENERAL", "Base Directory", c.stored);
    GLB_write_ini_bool("GENERAL", "Just Installed", c.just_installed);
    // The start directories are global, so they are saved here and put back right after settling,
    // before the first expectation.
    const std::string working = GLB_working_directory_at_start();
    const std::string program = GLB_program_directory();
    GLB_set_start_directories("/start/", "/program/");
    settle_base_directory(c.collection_root);
    GLB_set_start_directories(working, program);
    EXPECT_EQ(GLB_base_directory(), c.base_directory);
    // For the stored "D:\SETUP\DISK1" the setting reads "D:" at this point, while the base
    // directory is already "D:\"; the later write stores the form with the separator.
    EXPECT_EQ(setting(), c.written_at_once ? c.written_at_once : c.stored);

    write_base_directory_settings();
    // The default is true, so the check passes only if false was really stored.
    EXPECT_FALSE(GLB_read_ini_bool("GENERAL", "Just Installed", true));
    EXPECT_EQ(setting(), c.base_directory);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettleBaseDirectory,
    testing::Values(
        SettleCase{"drive_of_setup", "D:\\SETUP\\DISK1", true, "/media/disc/", "D:\\", "D:"},
        SettleCase{"empty_is_the_collection_root", "", false, "/media/disc/", "/media/disc/",
                   nullptr},
        SettleCase{"empty_without_a_collection_is_the_start_folder", "", false, "", "/start/",
                   nullptr},
        SettleCase{"separator_added", "/media/disc", false, "/home/me/", "/media/disc/", nullptr},
        SettleCase{"kept_as_is", "/media/disc/", false, "/home/me/", "/media/disc/", nullptr},
        SettleCase{"non_ascii_folder_kept_as_utf8", "/home/jos\xC3\xA9/\xC3\x98rnulf", false, "",
                   "/home/jos\xC3\xA9/\xC3\x98rnulf/", nullptr},
        SettleCase{"unix_folder_keeps_its_mount_root", "/proc/self", true, "/media/disc/", "/proc/",
                   "/proc/"}),
    test::CaseName{});

TEST_F(BaseDirectory, AFolderLongerThanOtherSettingsIsKeptWhole)
{
    // The folder comes to 509 characters. It does not exist, which shows that settling accepts a
    // stored folder without looking for it.
    const std::string folder =
        "/media/" + std::string(300, 'x') + "/" + std::string(200, 'y') + "/";
    GLB_write_ini_string("GENERAL", "Base Directory", folder);
    settle_base_directory("/elsewhere/");
    EXPECT_EQ(GLB_base_directory(), folder);
    write_base_directory_settings();
    EXPECT_EQ(setting(), folder);
}

TEST_F(BaseDirectory, CancelLeavesEverythingAsItWas)
{
    GLB_set_base_directory(dir_.path().string());
    const std::string before = GLB_base_directory();
    test::ScriptedFolderDialog dialog;
    EXPECT_FALSE(ask_for_base_directory());
    EXPECT_EQ(GLB_base_directory(), before);
    // Setting the base directory above neither wrote the setting nor called the handler; both
    // happen only on a successful choice.
    EXPECT_EQ(setting(), "?");
    EXPECT_EQ(changes_, 0);
    ASSERT_EQ(dialog.titles.size(), 1u);
    EXPECT_EQ(dialog.titles[0], "Where is the collection?");
    EXPECT_EQ(dialog.start_folders[0], before);
}

TEST_F(BaseDirectory, ChosenFolderGetsItsSeparatorAndIsWrittenOnce)
{
    GLB_set_base_directory("/nonexistent-folder-of-velmora/");
    test::ScriptedFolderDialog dialog;
    // Chosen twice: the second time it is already the base directory.
    dialog.answers = {dir_.path().string(), dir_.path().string()};
    EXPECT_TRUE(ask_for_base_directory());
    // The scripted answer has no closing separator; it is added before the folder is kept and
    // stored.
    EXPECT_EQ(GLB_base_directory(), dir_.path().string() + "/");
    EXPECT_EQ(setting(), dir_.path().string() + "/");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(dialog.start_folders[0], ""); // a missing folder is not where the dialog opens

    EXPECT_TRUE(ask_for_base_directory()); // the same folder again changes nothing
    EXPECT_EQ(changes_, 1);
}

} // namespace
} // namespace velmora
