// Where a web page opens: the desktop's opener, the one reused browser window or a new window
// for each page; which addresses the program's own browser refuses; the browser window itself.

#include "support/test_support.h"
#include "web/engine/web_browser_form.h"
#include "web/web_browser_settings.h"
#include "web/web_pages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

std::string file_address(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

void free_closed_windows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WebPagesTest : public testing::Test
{
  protected:
    WebPagesTest() : saved_settings_(WEB_browser_settings()) {}
    ~WebPagesTest() override { WEB_browser_settings() = saved_settings_; }

    void use(bool integrated, bool only_one_window)
    {
        WEB_browser_settings() = {integrated, only_one_window};
    }
    std::string page(const std::string& name, const std::string& title)
    {
        return file_address(dir_.write(name, "<html><head><title>" + title +
                                                 "</title></head><body><p>" + title +
                                                 "</p></body></html>"));
    }

    TempDir dir_;
    ScriptedMessages messages_;
    std::vector<std::string> desktop_opened_;
    TWebBrowsers browsers_{[this](const std::string& address)
                           {
                               desktop_opened_.push_back(address);
                               return true;
                           }};

  private:
    TWebBrowserSettings saved_settings_;
};

TEST_F(WebPagesTest, OneWindowShowsEveryPage)
{
    use(true, true);
    const std::string first = page("first.htm", "First");
    const std::string second = page("second.htm", "Second");
    ASSERT_TRUE(browsers_.open_web_page(nullptr, first));
    auto* window = static_cast<TWebBrowserForm*>(browsers_.browser_window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    QSignalSpy loaded(window->WebBrowser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(browsers_.open_web_page(nullptr, second));
    EXPECT_EQ(browsers_.browser_window(), window);
    EXPECT_TRUE(browsers_.extra_windows().empty());
    EXPECT_EQ(window->address(), second);
    EXPECT_EQ(window->windowTitle().toStdString(), "URL: " + second);
    // The engine really shows the second page.
    ASSERT_TRUE(loaded.wait(20000));
    for (int i = 0; i < 100 && window->WebBrowser->title() != QStringLiteral("Second"); ++i)
        loaded.wait(200);
    EXPECT_EQ(window->WebBrowser->title().toStdString(), "Second");
    EXPECT_EQ(window->WebBrowser->url().toString(QUrl::FullyEncoded).toStdString(), second);
    EXPECT_TRUE(desktop_opened_.empty());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(WebPagesTest, EachPageGetsItsOwnWindowAndOnlyTheFirstOutlivesItsClosing)
{
    use(true, false);
    const std::string address = page("page.htm", "Page");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(browsers_.open_web_page(nullptr, address));
    QPointer<TWebBrowserWindow> first = browsers_.browser_window();
    ASSERT_NE(first, nullptr);
    std::vector<QPointer<TWebBrowserWindow>> extras;
    for (TWebBrowserWindow* window : browsers_.extra_windows())
        extras.emplace_back(window);
    ASSERT_EQ(extras.size(), 2u);
    EXPECT_NE(extras[0], extras[1]);
    EXPECT_NE(extras[0], first);

    first->close();
    for (const auto& window : extras)
        window->close();
    free_closed_windows();
    ASSERT_FALSE(first.isNull()) << "the first window is only hidden";
    EXPECT_FALSE(first->isVisible());
    for (const auto& window : extras)
        EXPECT_TRUE(window.isNull()) << "an extra window is freed when closed";
    EXPECT_TRUE(browsers_.extra_windows().empty());

    // The next page gets a new window again; the hidden first one stays as it is.
    ASSERT_TRUE(browsers_.open_web_page(nullptr, address));
    EXPECT_EQ(browsers_.extra_windows().size(), 1u);
    EXPECT_FALSE(first->isVisible());
    // With only one window, the hidden first window comes back with the new page.
    use(true, true);
    const std::string other = page("other.htm", "Other");
    ASSERT_TRUE(browsers_.open_web_page(nullptr, other));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->address(), other);
}

TEST_F(WebPagesTest, WithoutTheOwnBrowserThePagesGoToTheDesktop)
{
    use(false, true);
    const std::string address = page("page.htm", "Page");
    ASSERT_TRUE(browsers_.open_web_page(nullptr, address));
    ASSERT_TRUE(browsers_.open_web_page(nullptr, "www.example.org"));
    use(false, false);
    ASSERT_TRUE(browsers_.open_web_page(nullptr, "ann@example.org"));
    EXPECT_EQ(desktop_opened_,
              (std::vector<std::string>{address, "www.example.org", "ann@example.org"}));
    EXPECT_EQ(browsers_.browser_window(), nullptr);
    EXPECT_TRUE(browsers_.extra_windows().empty());
}

TEST_F(WebPagesTest, MailAddressesGoToTheDesktopEvenWithTheOwnBrowser)
{
    use(true, true);
    ASSERT_TRUE(browsers_.open_web_page(nullptr, "ann@example.org"));
    EXPECT_EQ(desktop_opened_, std::vector<std::string>{"ann@example.org"});
    EXPECT_EQ(browsers_.browser_window(), nullptr);
}

TEST_F(WebPagesTest, TheOwnBrowserRefusesWhatTheDesktopOpenerRefuses)
{
    use(true, true);
    const std::string script = dir_.write("run.sh", "#!/bin/sh\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string refused[] = {
        "javascript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        file_address(script),
        "file:///usr/share/applications/x.desktop",
        script,
        "ftp://example.org/file",
        "http:///no-host",
    };
    for (const std::string& address : refused)
    {
        SCOPED_TRACE(address);
        messages_.clear();
        EXPECT_FALSE(browsers_.open_web_page(nullptr, address));
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0].text,
                  "The link \"" + address +
                      "\" is not opened: only web pages (http, https), mail addresses (mailto) "
                      "and files that are no programs are opened.");
    }
    EXPECT_EQ(browsers_.browser_window(), nullptr);
    EXPECT_TRUE(desktop_opened_.empty());
}

TEST_F(WebPagesTest, AnEmptyAddressOpensNothing)
{
    for (const bool integrated : {false, true})
    {
        use(integrated, true);
        EXPECT_FALSE(browsers_.open_web_page(nullptr, ""));
    }
    EXPECT_EQ(browsers_.browser_window(), nullptr);
    EXPECT_TRUE(desktop_opened_.empty());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(WebPagesTest, TheProgramWideOpenerUsesTheInstalledWindows)
{
    use(true, true);
    WEB_set_web_browsers(&browsers_);
    const std::string address = page("page.htm", "Page");
    EXPECT_TRUE(open_web_page(nullptr, address));
    WEB_set_web_browsers(nullptr);
    ASSERT_NE(browsers_.browser_window(), nullptr);
    EXPECT_EQ(browsers_.browser_window()->address(), address);
}

TEST_F(WebPagesTest, AMinimizedWindowComesBackWithTheNextPage)
{
    use(true, true);
    ASSERT_TRUE(browsers_.open_web_page(nullptr, page("first.htm", "First")));
    TWebBrowserWindow* window = browsers_.browser_window();
    ASSERT_NE(window, nullptr);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    ASSERT_TRUE(browsers_.open_web_page(nullptr, page("second.htm", "Second")));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WebPagesTest, APageTheDesktopCannotOpenIsSaidSo)
{
    use(false, true);
    TWebBrowsers failing([](const std::string&) { return false; });
    EXPECT_FALSE(failing.open_web_page(nullptr, "www.example.org"));
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, "The link \"www.example.org\" could not be opened: no "
                                         "program to open it could be started.");
    EXPECT_EQ(failing.browser_window(), nullptr);
}

TEST(WebBrowserForm, ShowsItsAddressInTheCaptionAndIgnoresAnEmptyOne)
{
    TempDir dir;
    TWebBrowserForm form(TWebBrowserForm::TOnClose::hide);
    EXPECT_EQ(form.size(), QSize(WEB_form_width, WEB_form_height));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(
        TWebBrowserForm(TWebBrowserForm::TOnClose::free).testAttribute(Qt::WA_DeleteOnClose));

    const std::string address = file_address(dir.write("a page.htm", "<p>page</p>"));
    form.show_address(address);
    EXPECT_EQ(form.address(), address);
    EXPECT_EQ(form.windowTitle().toStdString(), "URL: " + address);
    EXPECT_EQ(form.WebBrowser->url().toString(QUrl::FullyEncoded).toStdString(), address);

    form.show_address("");
    EXPECT_EQ(form.address(), address);
    EXPECT_EQ(form.windowTitle().toStdString(), "URL: " + address);
    EXPECT_EQ(form.WebBrowser->url().toString(QUrl::FullyEncoded).toStdString(), address);
}

// Waits until the window's page has loaded and shows the title.
bool wait_for_title(TWebBrowserForm& form, const QString& title)
{
    return QTest::qWaitFor([&] { return form.title_label->text() == title; }, 20000);
}

TEST(WebBrowserForm, ItsBarGoesBackAndForwardAndFollowsThePage)
{
    TempDir dir;
    const auto page = [&dir](const std::string& name, const std::string& title)
    {
        return file_address(dir.write(name, "<html><head><title>" + title +
                                                "</title></head><body>" + title +
                                                "</body></html>"));
    };
    const std::string first = page("first.htm", "First");
    const std::string second = page("second.htm", "Second");
    TWebBrowserForm form(TWebBrowserForm::TOnClose::hide);
    form.show();
    form.show_address(first);
    ASSERT_TRUE(wait_for_title(form, QStringLiteral("First")));
    EXPECT_FALSE(form.back_button->isEnabled());
    form.show_address(second);
    ASSERT_TRUE(wait_for_title(form, QStringLiteral("Second")));
    EXPECT_EQ(form.windowTitle().toStdString(), "URL: " + second);
    EXPECT_EQ(form.address_field->text().toStdString(), second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.back_button->isEnabled(); }, 5000));
    EXPECT_FALSE(form.forward_button->isEnabled());

    form.back_button->click();
    ASSERT_TRUE(wait_for_title(form, QStringLiteral("First")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.forward_button->isEnabled(); }, 5000));
    const QString first_shown = QUrl(QString::fromStdString(first)).toDisplayString();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("URL: ") + first_shown);
    EXPECT_EQ(form.address_field->text(), first_shown);

    form.forward_button->click();
    ASSERT_TRUE(wait_for_title(form, QStringLiteral("Second")));
    EXPECT_EQ(form.windowTitle().toStdString(), "URL: " + second);
    form.reload_button->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.WebBrowser->title() == QStringLiteral("Second"); }, 20000));
}

} // namespace
} // namespace velmora::test
