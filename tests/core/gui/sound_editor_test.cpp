/*
 * Checks how the sound editing program is read from the settings, picked by the user and guessed
 * from a search path. A chooser that replies from a preset field takes the place of a dialog, so
 * choose_sound_editor() runs without a user, and the fields it records show what the dialog was
 * asked. The fixture points the global settings file into a temporary folder before each test, so
 * what a test writes is read back from there.
 */
#include "core/globals.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class ScriptedProgramChooser final : public TProgramChooser
{
  public:
    std::optional<std::string> choose_program(const std::string& title,
                                              const std::string& current_program) override
    {
        asked_title = title;
        asked_start = current_program;
        return answer;
    }

    // No value stands for a cancelled dialog, which is also what a test gets when it sets nothing.
    std::optional<std::string> answer;
    std::string asked_title;
    std::string asked_start;
};

class SoundEditor : public testing::Test
{
  protected:
    void SetUp() override { GLB_set_settings_file(dir_.file("Velmora.ini"), false); }

    test::TempDir dir_;
    ScriptedProgramChooser chooser_;
};

TEST_F(SoundEditor, SettingsHaveTheirDefaults)
{
    // getenv() gives null for an unset variable, and a std::string must not be made from null,
    // hence the empty path.
    const char* path = std::getenv("PATH");
    EXPECT_EQ(GLB_sound_editing_program(), GLB_default_sound_editing_program(path ? path : ""));
    EXPECT_FALSE(GLB_maximize_sound_editing_program());
    GLB_write_ini_bool(GLB_general_section, GLB_maximize_sound_editing_program_key, true);
    EXPECT_TRUE(GLB_maximize_sound_editing_program());
}

TEST_F(SoundEditor, AChosenProgramIsKeptAndWritten)
{
    std::string program = GLB_sound_editing_program();
    chooser_.answer = "/opt/editor/bin/edit";
    EXPECT_TRUE(choose_sound_editor(chooser_, "Choose the sound editor", program));
    EXPECT_EQ(chooser_.asked_title, "Choose the sound editor");
    const char* path = std::getenv("PATH");
    EXPECT_EQ(chooser_.asked_start, GLB_default_sound_editing_program(path ? path : ""));
    EXPECT_EQ(program, "/opt/editor/bin/edit");
    EXPECT_EQ(GLB_sound_editing_program(), "/opt/editor/bin/edit");
}

// The default is the first common editor installed along the search path, in the editors'
// order and then the folders' order; a file that is no program does not count.
TEST_F(SoundEditor, TheDefaultIsTheFirstCommonEditorThatIsInstalled)
{
    const std::string first = dir_.file("first");
    const std::string second = dir_.file("second");
    const auto install = [this](const std::string& folder, const char* name, bool program)
    {
        const std::string file =
            dir_.write((std::filesystem::path(folder).filename() / name).string(), "#!/bin/sh\n");
        // permissions() replaces the old bits: owner_all includes the execute bit, while
        // owner_read leaves a file that merely bears an editor's name.
        std::filesystem::permissions(file, program ? std::filesystem::perms::owner_all
                                                   : std::filesystem::perms::owner_read);
        return file;
    };
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    // The doubled colon puts an empty entry between the two folders, which the search has to get
    // past to reach the second.
    const std::string search_path = first + "::" + second;
    EXPECT_EQ(GLB_default_sound_editing_program(search_path), GLB_usual_sound_editing_program);

    install(first, "audacity", false);
    const std::string sweeper = install(second, "sweeper", true);
    EXPECT_EQ(GLB_default_sound_editing_program(search_path), sweeper);
    const std::string ocenaudio = install(first, "ocenaudio", true);
    EXPECT_EQ(GLB_default_sound_editing_program(search_path), ocenaudio);
    // This audacity lies in the later folder and still beats ocenaudio in the first, so the
    // editors' order outranks the folders' order.
    const std::string audacity = install(second, "audacity", true);
    EXPECT_EQ(GLB_default_sound_editing_program(search_path), audacity);
}

TEST_F(SoundEditor, ACancelChangesNothing)
{
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, "/usr/bin/old");
    std::string program = "/usr/bin/old";
    EXPECT_FALSE(choose_sound_editor(chooser_, "Choose", program));
    EXPECT_EQ(program, "/usr/bin/old");
    EXPECT_EQ(GLB_sound_editing_program(), "/usr/bin/old");
}

} // namespace
} // namespace velmora
