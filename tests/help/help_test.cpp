#include "core/globals.h"
#include "help/help.h"
#include "support/recorded_web_pages.h"
#include "support/test_support.h"
#include "web/web_browser_settings.h"
#include "web/web_browser_window.h"
#include "web/web_pages.h"

#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace velmora
{
namespace
{

class Help : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The old directories must be read before they are replaced, because TearDown() puts these
        // values back for the tests that follow.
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
    // Compared as paths and not as strings, so a doubled separator after the directory's closing
    // slash makes no difference.
    EXPECT_EQ(std::filesystem::path(GLB_help_page("index.html")), std::filesystem::path(contents));
    EXPECT_NE(GLB_help_page("104.html"), "");
    EXPECT_EQ(GLB_help_page("999.html"), "");
}

TEST_F(Help, MissingContentsAreReported)
{
    // This test wrote no page into its folder, so a page found here comes from another place the
    // lookup covers, and the missing case cannot be tried.
    if (!GLB_help_page(GLB_help_contents_page).empty())
        GTEST_SKIP() << "help pages are installed on this machine";
    EXPECT_FALSE(GLB_help_contents());
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The help file \"help/index.html\" was not found.");
    // A context without its page falls back to the contents, with the same message.
    EXPECT_FALSE(GLB_help_context(104));
    EXPECT_EQ(messages_.shown().size(), 2u);
}

// The program's own pages, as they lie in the source tree and beside the program.
class ProgramHelp : public Help
{
  protected:
    void SetUp() override
    {
        // Has to come first: it saves the old directories and sets the temporary ones, which the
        // next lines then replace. In the other order the temporary folder would stay in force and
        // the source tree would be saved as the old value.
        Help::SetUp();
        const std::string root = test::source_dir().string() + "/";
        GLB_set_start_directories(root, root);
    }
};

TEST_F(ProgramHelp, TheContentsAndTheContextPagesAreFound)
{
    for (const char* page : {"index.html", "103.html", "104.html"})
    {
        SCOPED_TRACE(page);
        const std::string path = GLB_help_page(page);
        ASSERT_NE(path, "");
        EXPECT_EQ(std::filesystem::path(path).filename(), page);
    }
    EXPECT_EQ(GLB_help_page("105.html"), "");
}

TEST_F(Help, ReadmeOpensTheProgramsOwnPageAndSaysNothingWhenItIsMissing)
{
    // With false the pages go to the desktop, whose addresses are recorded; with true they go to
    // the program's own browser window.
    test::RecordedWebPages pages(false);
    EXPECT_FALSE(GLB_help_readme());
    EXPECT_TRUE(pages.desktop_opened.empty());
    const std::string page = dir_.write("help/readme.html", "<html>");
    EXPECT_TRUE(GLB_help_readme());
    // The desktop gets a fully encoded file address and not a plain path: a blank in the path
    // would arrive as %20.
    EXPECT_EQ(pages.desktop_opened,
              std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(page))
                                           .toString(QUrl::FullyEncoded)
                                           .toStdString()});
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ProgramHelp, EveryLinkBetweenThePagesLeadsToAPage)
{
    const std::filesystem::path folder = test::source_dir() / GLB_help_folder;
    // Group 1 is the target without its anchor: "104.html#top" gives 104.html. A bare "#top" does
    // not match, nor does an address with a scheme, since a colon is not allowed in the group.
    const std::regex link(R"re((?:href|src)="([^"#:]+)(?:#[^"]*)?")re");
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".html")
            continue;
        // The iterator below points into this string, so it needs a name and must live as long as
        // the loop.
        const std::string text = test::read_file(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
        {
            ++links;
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / (*it)[1].str()))
                << entry.path().filename() << " links to " << (*it)[1].str();
        }
    }
    // Without this the test would pass if the pattern matched nothing at all.
    EXPECT_GT(links, 0);
}

TEST_F(ProgramHelp, PagesShowInTheProgramsOwnBrowserWindow)
{
    test::RecordedWebPages pages(true);
    const TWebBrowsers& browsers = pages.browsers;
    const auto address_of = [](const std::string& page)
    {
        return QUrl::fromLocalFile(QString::fromStdString(GLB_help_page(page)))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    };

    EXPECT_TRUE(GLB_help_context(104));
    ASSERT_NE(browsers.browser_window(), nullptr);
    EXPECT_EQ(browsers.browser_window()->address(), address_of("104.html"));
    EXPECT_TRUE(GLB_help_context(103));
    EXPECT_EQ(browsers.browser_window()->address(), address_of("103.html"));
    // A context without a page of its own shows the contents.
    EXPECT_TRUE(GLB_help_context(999));
    EXPECT_EQ(browsers.browser_window()->address(), address_of("index.html"));
    // The pages were shown one after the other in the same window; no further window was opened
    // for them.
    EXPECT_TRUE(browsers.extra_windows().empty());
    EXPECT_TRUE(pages.desktop_opened.empty());

    // Without the own browser the desktop gets the same address.
    WEB_browser_settings() = {false, true};
    EXPECT_TRUE(GLB_help_contents());
    EXPECT_EQ(pages.desktop_opened, std::vector<std::string>{address_of("index.html")});
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ProgramHelp, WhereTheDesktopCannotOpenThePagesTheOwnBrowserShowsThem)
{
    const TWebBrowserSettings saved = WEB_browser_settings();
    WEB_browser_settings() = {false, true};
    int asked = 0;
    TWebBrowsers browsers(
        [&asked](const std::string&)
        {
            ++asked;
            return false; // no opener could be started
        });
    WEB_set_web_browsers(&browsers);
    // The results are kept in variables, and the shared state is put back before the first check.
    // A failing ASSERT leaves the test at once and would otherwise leave a pointer to the
    // destroyed local browsers behind.
    const bool shown = GLB_help_contents();
    const bool readme_shown = GLB_help_readme();
    WEB_set_web_browsers(nullptr);
    WEB_browser_settings() = saved;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(readme_shown);
    // The desktop is asked anew for the second page, although it has already failed for the first.
    EXPECT_EQ(asked, 2);
    ASSERT_NE(browsers.browser_window(), nullptr);
    EXPECT_TRUE(browsers.browser_window()->isVisible());
    // The readme was asked for last, so it has taken the place of the contents in the window.
    EXPECT_EQ(
        std::filesystem::path(QUrl(QString::fromStdString(browsers.browser_window()->address()))
                                  .toLocalFile()
                                  .toStdString()),
        std::filesystem::path(GLB_help_page(GLB_help_readme_page)));
    EXPECT_TRUE(messages_.shown().empty());
}

} // namespace
} // namespace velmora
