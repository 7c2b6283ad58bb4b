/*
 * Checks that text converts between Windows-1252 bytes and QString in both directions, and that
 * is_key_down tells which modifier is held. The first test runs a table of pairs through
 * to_qstring and from_qstring. The second sends key events to a shown window and reads the state
 * back after each press and release.
 */
#include "platform/gui/qt_keyboard.h"
#include "platform/gui/qt_text.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

TEST(QtTextTest, ConvertsBetweenWindows1252AndWindowText)
{
    struct Case
    {
        std::string cp1252;
        QString text;
    };
    // A literal is split after \xE7 and after \x0B because a hex escape would otherwise swallow
    // the letter that follows it.
    const Case cases[] = {
        {"Common Loon", QStringLiteral("Common Loon")},
        {"Gar\xE7"
         "a-branca \x80 \x96 \x85",
         QStringLiteral(u"Gar\u00E7a-branca \u20AC \u2013 \u2026")},
        {std::string("a\nb\x0B"
                     "c",
                     5),
         QStringLiteral(u"a\nb\u000Bc")},
        {"", QString()},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(to_qstring(c.cp1252), c.text) << c.cp1252;
        EXPECT_EQ(from_qstring(c.text), c.cp1252) << c.cp1252;
    }
    // Each character without a Windows-1252 code becomes one '?', even U+1F426, which takes two
    // UTF-16 units in a QString.
    EXPECT_EQ(from_qstring(QStringLiteral(u"\u4E2D \U0001F426 \u00FF")), "? ? \xFF");
}

TEST(QtKeyboardTest, TellsHeldModifiers)
{
    QWidget widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // windowHandle() gives null until the native window exists, so the widget is shown first.
    QWindow* window = widget.windowHandle();

    struct Case
    {
        Qt::KeyboardModifier held;
        int key;
    };
    const Case cases[] = {
        {Qt::ShiftModifier, Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt},
    };
    for (const auto& c : cases)
    {
        QTest::keyPress(window, Qt::Key_A, c.held);
        for (const auto& other : cases)
            EXPECT_EQ(is_key_down(other.key), other.key == c.key) << c.key << " " << other.key;
        EXPECT_FALSE(is_key_down(Qt::Key_A)); // only modifiers are known
        QTest::keyRelease(window, Qt::Key_A, c.held);
        // The offscreen platform knows the modifiers only from the last key event.
        QTest::keyClick(window, Qt::Key_B);
        EXPECT_FALSE(is_key_down(c.key)) << c.key;
    }
}

} // namespace
} // namespace velmora
