// The base of the windows with links: which points are on an underlined word, the hand cursor
// over one, and the window's link opened by a click on it.

#include "core/gui/list_fonts.h"
#include "panels/form_with_underlined_items.h"
#include "support/recorded_opener.h"
#include "web/link_opener.h"
#include "web/web_browser_settings.h"
#include "web/web_browser_window.h"
#include "web/web_pages.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// A window with the text "Sound of the reeds" whose last two words are underlined, its
// baseline at y 40.
class LinkWindow final : public TFormWithUnderlinedItems
{
  public:
    // The layout's own run is kept next to the window, so the tests take their points from the
    // measured text and not from fixed pixel numbers.
    explicit LinkWindow(const TListFont& font) : TFormWithUnderlinedItems(nullptr)
    {
        resize(300, 80);
        // The mark switches underlining on and, met again, off; the closing mark ends the link
        // with the text.
        const std::string text =
            std::string("Sound of ") + markup::underline + "the reeds" + markup::underline;
        const TTextLayout layout =
            layout_marked_up_text(text, QPoint(10, 40), font.height, font.font, font.colour);
        link_run = layout.links.at(0);
        set_underlined_items(layout.links, font.height);
    }
    TLinkRun link_run;
};

// Members are built in the order they are declared: font refers into fonts and window lays its
// text out with font, so fonts has to stay first.
class UnderlinedItems : public testing::Test
{
  protected:
    // The event is sent straight to the window and handled before the call returns, so the cursor
    // can be checked on the next line.
    void move_to(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
    }
    QPoint on_link() const { return {window.link_run.left + 3, window.link_run.underline_y - 3}; }

    TListFonts fonts{15};
    const TListFont& font = fonts.list_font();
    LinkWindow window{font};
    ScriptedMessages messages;
    RecordedOpener opener;
};

// A link is half-open sideways and closed up and down. With left 70, right 120, underline 42 and a
// font height of 15, x 70 to 119 and y 27 to 42 are on it.
TEST_F(UnderlinedItems, OnlyTheUnderlinedWordsUpToAFontHeightAboveTheirLineAreLinks)
{
    const TLinkRun& link = window.link_run;
    const int underline = link.underline_y;
    EXPECT_TRUE(window.is_on_link(link.left, underline));
    EXPECT_TRUE(window.is_on_link(link.right - 1, underline - font.height));
    EXPECT_FALSE(window.is_on_link(link.right, underline));
    EXPECT_FALSE(window.is_on_link(link.left - 1, underline)) << "the words before the link";
    EXPECT_FALSE(window.is_on_link(link.left, underline - font.height - 1)) << "too high";
    EXPECT_FALSE(window.is_on_link(link.left, underline + 1)) << "below its line";
}

TEST_F(UnderlinedItems, TheCursorIsAHandOnlyOverALink)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    move_to(on_link());
    EXPECT_TRUE(window.shows_hand_cursor());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    // The text starts at x 10 with its baseline at 40, so this point is on the word "Sound": text,
    // but not underlined.
    move_to(QPoint(12, 38));
    EXPECT_FALSE(window.shows_hand_cursor());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    // Shown again, the window starts with the normal cursor.
    move_to(on_link());
    // The hand is still set here and no mouse move follows, so the return to the arrow has to come
    // from hiding or showing the window.
    window.hide();
    window.show();
    EXPECT_FALSE(window.shows_hand_cursor());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(UnderlinedItems, AClickOnALinkOpensTheWindowsLink)
{
    window.set_link("https://www.example.org/reeds.htm");
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(12, 38));
    EXPECT_EQ(opener.opened_after_a_while(), "") << "a click beside the link";
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, on_link());
    EXPECT_EQ(opener.opened(), "https://www.example.org/reeds.htm\n");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(UnderlinedItems, WithoutALinkOrWithAnUnsafeOneAClickOpensNothing)
{
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, on_link());
    // Checked before a link is set, so that the one message counted below belongs to the refused
    // address: without a link the click is silent.
    EXPECT_TRUE(messages.shown().empty());
    window.set_link("javascript:alert(1)");
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, on_link());
    EXPECT_EQ(opener.opened_after_a_while(), "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("is not opened"), std::string::npos);
}

TEST_F(UnderlinedItems, WithTheOwnBrowserTheLinkShowsInTheBrowserWindow)
{
    // The settings and the browsers pointer are shared by the whole program. Both are put back
    // before the first ASSERT, which would leave the test at once, and the pointer must not
    // outlive the local browsers object.
    const TWebBrowserSettings saved = WEB_browser_settings();
    WEB_browser_settings() = {true, true};
    TWebBrowsers browsers(hand_link_to_desktop);
    WEB_set_web_browsers(&browsers);
    TempDir dir;
    const std::string page = "file://" + dir.write("reeds.htm", "<p>reeds</p>");
    window.set_link(page);
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, on_link());
    WEB_set_web_browsers(nullptr);
    WEB_browser_settings() = saved;
    ASSERT_NE(browsers.browser_window(), nullptr);
    EXPECT_EQ(browsers.browser_window()->address(), page);
    // The page went to the browser window alone; the desktop was not handed the address as well.
    EXPECT_EQ(opener.opened_after_a_while(), "");
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace velmora::test
