/*
 * Checks the settings for the external sound editor and the step that lets the user choose one. A
 * scripted chooser takes the place of the dialog: it records what it was asked and returns a
 * prepared answer. The settings file lies in a temporary folder made anew for each test, so values
 * written by one test do not reach the next.
 */
#include "core/globals.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "support/test_support.h"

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

    // Left without a value this plays the user's cancel, which ACancelChangesNothing relies on.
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
    // Nothing has been written to the settings yet, so both reads fall back to the defaults.
    EXPECT_EQ(GLB_sound_editing_program(), GLB_default_sound_editing_program);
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
    EXPECT_EQ(chooser_.asked_start, GLB_default_sound_editing_program);
    EXPECT_EQ(program, "/opt/editor/bin/edit");
    // Reading the setting back shows that the choice reached the settings as well as the caller's
    // variable.
    EXPECT_EQ(GLB_sound_editing_program(), "/opt/editor/bin/edit");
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
