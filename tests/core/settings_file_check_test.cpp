#include "core/settings.h"
#include "platform/text_encoding.h"
#include "support/test_support.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

struct UnusableSettingsCase
{
    const char* what;
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The message names the file as it is on the disk, letter case and all, so the user can find it.
TEST(SettingsFileCheck, AnUnusableFileIsNamedByItsOwnPath)
{
    const UnusableSettingsCase cases[] = {
        {"a folder", "Mixed Case Café/Velmora.ini",
         [](const std::string& path) { fs::create_directories(path); }},
        {"a named pipe", "Settings/Velmora.INI",
         [](const std::string& path)
         {
             fs::create_directories(fs::path(path).parent_path());
             ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
         }},
    };
    const std::string old_path = GLB_settings_file();
    const bool old_on_cd_rom = GLB_settings_file_on_cd_rom();
    for (const UnusableSettingsCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::ScriptedMessages messages;
        const test::TempDir dir;
        const std::string path = dir.file(c.name);
        c.make(path);
        GLB_set_settings_file(path, false);
        ASSERT_EQ(messages.shown().size(), 1u);
        const std::string prefix = "There is a problem with the file ";
        // The message is text of the program (Windows-1252); the path comes back to its bytes.
        EXPECT_EQ(messages.shown()[0].text, prefix + path_as_text(path));
        EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
        EXPECT_TRUE(fs::exists(
            fs::symlink_status(cp1252_to_utf8(messages.shown()[0].text.substr(prefix.size())))));
    }
    GLB_set_settings_file(old_path, old_on_cd_rom);
}

} // namespace
} // namespace velmora
