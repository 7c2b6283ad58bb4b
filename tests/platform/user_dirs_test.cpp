/*
 * Checks how the user's documents and music folders are found through the XDG settings file
 * user-dirs.dirs. One test hands a text straight to the parser; the others run the whole lookup
 * inside a temporary home, whose object must live as long as the lookups do. A folder that is
 * named but does not exist gives an empty result.
 */
#include "platform/os.h"
#include "platform/user_dirs.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace velmora
{
namespace
{

// Written by xdg-user-dirs-update, then edited by hand.
const std::string user_dirs = "# This file is written by xdg-user-dirs-update\n"
                              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n"
                              "  XDG_MUSIC_DIR=\"/srv/music/\"  \r\n"
                              "#XDG_VIDEOS_DIR=\"$HOME/Old\"\n"
                              "XDG_PICTURES_DIR=\"$HOME/My \\\"Pictures\\\"\"\n"
                              "XDG_TEMPLATES_DIR=$HOME/Templates\n"
                              "XDG_PUBLICSHARE_DIR=\"relative/share\"\n"
                              "XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n"
                              "XDG_VIDEOS_DIR=\"$HOME\"\n";

TEST(UserDirsTest, ReadsTheFolderOfAKey)
{
    struct Case
    {
        const char* key;
        const char* folder;
    };
    // The music line has leading spaces, a slash at the end of its value, and spaces and a
    // carriage return after it; all of them must go. XDG_VIDEOS_DIR stands there twice, but the
    // first line is a comment, so the second one counts. $HOMEWORK begins with $HOME yet names
    // another variable and must not be expanded.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR", "/home/ann/Desktop"},
        {"XDG_DOCUMENTS_DIR", "/home/ann/Documentos"},
        {"XDG_MUSIC_DIR", "/srv/music"},
        {"XDG_PICTURES_DIR", "/home/ann/My \"Pictures\""},
        {"XDG_VIDEOS_DIR", "/home/ann"},
        {"XDG_TEMPLATES_DIR", ""},   // not quoted
        {"XDG_PUBLICSHARE_DIR", ""}, // neither $HOME nor absolute
        {"XDG_DOWNLOAD_DIR", ""},    // another variable
        {"XDG_MISSING_DIR", ""},
        {"XDG_DOCUMENTS", ""}, // a prefix of a key only
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::user_dir_from_text(user_dirs, c.key, "/home/ann"), c.folder) << c.key;
}

// Points HOME and XDG_CONFIG_HOME at a temporary home for one test.
class TemporaryHome
{
  public:
    // The initializers run before the body, so both old values are saved before either variable
    // changes.
    TemporaryHome() : home_(save("HOME")), config_(save("XDG_CONFIG_HOME"))
    {
        setenv("HOME", dir.path().c_str(), 1);
        // Unset, so that the lookup falls back to .config under the temporary HOME; an inherited
        // value would lead it to the settings of whoever runs the tests.
        unsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome()
    {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", config_);
    }
    // Two copies would both restore the environment, the first of them while the other is still in
    // use.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    test::TempDir dir;

  private:
    static std::optional<std::string> save(const char* name)
    {
        // The value is copied into a string, because a later setenv may invalidate the pointer
        // that getenv returns.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> home_;
    std::optional<std::string> config_;
};

TEST(UserDirsTest, DefaultsWhenTheSettingsAreMissing)
{
    TemporaryHome home;
    EXPECT_EQ(os::documents_folder(), ""); // does not exist yet
    // The same lookup now succeeds, so existence is checked on each call and the earlier empty
    // result is not remembered.
    std::filesystem::create_directories(home.dir.path() / "Documents");
    std::filesystem::create_directories(home.dir.path() / "Music");
    EXPECT_EQ(os::documents_folder(), home.dir.file("Documents"));
    EXPECT_EQ(os::music_folder(), home.dir.file("Music"));
}

TEST(UserDirsTest, FollowsTheUsersSettings)
{
    TemporaryHome home;
    home.dir.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                             "XDG_MUSIC_DIR=\"$HOME/Sounds\"\n");
    std::filesystem::create_directories(home.dir.path() / "Docs");
    // Docs and Documents both exist, so the first result below shows that the settings win over
    // the default name.
    std::filesystem::create_directories(home.dir.path() / "Documents");
    EXPECT_EQ(os::documents_folder(), home.dir.file("Docs"));
    EXPECT_EQ(os::music_folder(), ""); // Sounds does not exist

    // XDG_CONFIG_HOME moves the settings file.
    home.dir.write("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    setenv("XDG_CONFIG_HOME", home.dir.file("elsewhere").c_str(), 1);
    // Docs still exists and the file under .config still names it, so this result shows that the
    // old settings file is no longer followed.
    EXPECT_EQ(os::documents_folder(), home.dir.file("Documents"));
}

} // namespace
} // namespace velmora
