/*
 * Looks up help pages in a temporary folder that stands in for both the working and the program
 * directory, and checks that a missing page is reported as a message. The two directories are
 * global to the program, so the fixture saves and restores them around each test.
 */
#include "core/globals.h"
#include "core/gui/help.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class Help : public testing::Test
{
  protected:
    void SetUp() override
    {
        saved_working_ = GLB_working_directory_at_start();
        saved_program_ = GLB_program_directory();
        GLB_set_start_directories(dir_.path().string() + "/", dir_.path().string() + "/");
    }
    void TearDown() override { GLB_set_start_directories(saved_working_, saved_program_); }

    test::TempDir dir_;
    test::ScriptedMessages messages_;
    std::string saved_working_;
    std::string saved_program_;
};

TEST_F(Help, PagesAreFoundBesideTheProgram)
{
    const std::string contents = dir_.write("help/index.html", "<html>");
    dir_.write("help/104.html", "<html>");
    EXPECT_EQ(std::filesystem::path(GLB_help_page("index.html")), std::filesystem::path(contents));
    EXPECT_NE(GLB_help_page("104.html"), "");
    EXPECT_EQ(GLB_help_page("999.html"), "");
}

TEST_F(Help, MissingContentsAreReported)
{
    // The temporary folder holds no page here, so a page found now comes from another place the
    // lookup tries, and the missing file could not be shown.
    if (!GLB_help_page(GLB_help_contents_page).empty())
        GTEST_SKIP() << "help pages are installed on this machine";
    EXPECT_FALSE(GLB_help_contents());
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The help file \"help/index.html\" was not found.");
    // A context without its page falls back to the contents, with the same message.
    EXPECT_FALSE(GLB_help_context(104));
    EXPECT_EQ(messages_.shown().size(), 2u);
}

} // namespace
} // namespace velmora
