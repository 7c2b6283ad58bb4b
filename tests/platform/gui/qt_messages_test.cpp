/*
 * Runs the message boxes of TQtMessages without a user, checking that the caption, text and mb
 * flags become the right Qt box and that the button pressed comes back as an mb id. show does not
 * return while its box is open, so show_and_handle starts a timer first. The timer's callback runs
 * in the box's event loop, copies the box's state into SeenBox and then clicks or closes it. One
 * parameterised test goes through a table of flags; two more cover plain text and closing the
 * window.
 */
#include "platform/gui/qt_messages.h"
#include "support/case_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// What the box looked like when it was up.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    Qt::TextFormat text_format = Qt::AutoText;
};

// Null until a box is visible; the timer then looks again 10 ms later.
QMessageBox* shown_box()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Shows one box through the service and handles it from inside its loop with act.
int show_and_handle(const std::string& caption, const std::string& text, int flags, SeenBox& seen,
                    const std::function<void(QMessageBox*)>& act)
{
    bool found = false;
    QTimer timer; // looks until the box is up
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         QMessageBox* box = shown_box();
                         if (!box)
                             return;
                         // Must come before act, so that no further tick handles the same box
                         // again.
                         timer.stop();
                         found = true;
                         // Copied while the box is still up, since act ends it. The values follow
                         // the order of SeenBox's fields, and standardButton turns the default
                         // push button into its enum value.
                         seen = {box->windowTitle(),
                                 box->text(),
                                 box->standardButtons(),
                                 box->icon(),
                                 box->standardButton(box->defaultButton()),
                                 box->textFormat()};
                         act(box);
                     });
    timer.start(10);
    TQtMessages messages;
    const int result = messages.show(caption, text, flags);
    // Not fatal, as the function has to return an int. It catches a show that came back without a
    // box having been seen.
    EXPECT_TRUE(found);
    return result;
}

// One row of the table: flags go in, the next three fields are what the box must show, click is
// the button pressed and result the id that show must return for it.
struct BoxCase
{
    const char* name;
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton default_button;
    // Must be one of buttons: the box returns null for a button it does not have, and the test
    // clicks without checking.
    QMessageBox::StandardButton click;
    int result;
};

// GoogleTest finds this through the argument's namespace and prints the row's name instead of the
// raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class QtMessagesTest : public testing::TestWithParam<BoxCase>
{
};

TEST_P(QtMessagesTest, ShowsButtonsAndIconAndReturnsTheClickedButton)
{
    const auto& c = GetParam();
    SeenBox seen;
    // The service takes Windows-1252 bytes and the box must show Unicode: E7 is a c with a
    // cedilla, 93 and 94 are curly quotes. The caption is split into two literals because a hex
    // escape takes every hex digit that follows, so the "ad" of "ador" would become part of it.
    const int result = show_and_handle("Birds of Ca\xE7"
                                       "ador",
                                       "Delete \x93tapes\x94?", c.flags, seen,
                                       [&](QMessageBox* box) { box->button(c.click)->click(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.title, QStringLiteral(u"Birds of Ca\u00E7ador"));
    EXPECT_EQ(seen.text, QStringLiteral(u"Delete \u201Ctapes\u201D?"));
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.default_button, c.default_button);
}

// Converted by name, because a single button is a plain enum value, while the combinations below
// already have the flag set's type.
const auto ok_only = QMessageBox::StandardButtons(QMessageBox::Ok);
const auto ok_cancel = QMessageBox::Ok | QMessageBox::Cancel;
const auto yes_no = QMessageBox::Yes | QMessageBox::No;
const auto yes_no_cancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// Without a default flag the first button, OK or Yes, is the default; default_button_2 makes it
// Cancel or No. Several rows click a button other than the default, so a show that just returned
// the default would fail: ok_cancel_default_cancel_ok has Cancel as default, clicks OK and expects
// id_ok.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessagesTest,
    testing::Values(
        BoxCase{"ok", mb::ok, ok_only, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok,
                mb::id_ok},
        BoxCase{"stop", mb::ok | mb::icon_stop, ok_only, QMessageBox::Critical, QMessageBox::Ok,
                QMessageBox::Ok, mb::id_ok},
        BoxCase{"ok_cancel_cancel", mb::ok_cancel | mb::icon_information, ok_cancel,
                QMessageBox::Information, QMessageBox::Ok, QMessageBox::Cancel, mb::id_cancel},
        BoxCase{"ok_cancel_ok", mb::ok_cancel, ok_cancel, QMessageBox::NoIcon, QMessageBox::Ok,
                QMessageBox::Ok, mb::id_ok},
        BoxCase{"yes_no_yes", mb::yes_no | mb::icon_question, yes_no, QMessageBox::Question,
                QMessageBox::Yes, QMessageBox::Yes, mb::id_yes},
        BoxCase{"yes_no_no", mb::yes_no | mb::icon_question, yes_no, QMessageBox::Question,
                QMessageBox::Yes, QMessageBox::No, mb::id_no},
        BoxCase{"yes_no_cancel_no", mb::yes_no_cancel | mb::icon_exclamation, yes_no_cancel,
                QMessageBox::Warning, QMessageBox::Yes, QMessageBox::No, mb::id_no},
        BoxCase{"yes_no_cancel_cancel", mb::yes_no_cancel, yes_no_cancel, QMessageBox::NoIcon,
                QMessageBox::Yes, QMessageBox::Cancel, mb::id_cancel},
        BoxCase{"ok_cancel_default_cancel_ok", mb::ok_cancel | mb::default_button_2, ok_cancel,
                QMessageBox::NoIcon, QMessageBox::Cancel, QMessageBox::Ok, mb::id_ok},
        BoxCase{"yes_no_default_no_no", mb::yes_no | mb::icon_question | mb::default_button_2,
                yes_no, QMessageBox::Question, QMessageBox::No, QMessageBox::No, mb::id_no}),
    test::CaseName{});

TEST(QtMessagesBoxTest, AnEmptyCaptionGivesAnEmptyTitleAndTextIsNeverMarkup)
{
    SeenBox seen;
    show_and_handle("", "<b>not bold</b>\nline 2", mb::ok, seen,
                    [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_TRUE(seen.title.isEmpty());
    EXPECT_EQ(seen.text, QStringLiteral("<b>not bold</b>\nline 2"));
    // text() returns the string with its tags whatever the format, so only this check shows that
    // they are not rendered as bold.
    EXPECT_EQ(seen.text_format, Qt::PlainText);
}

TEST(QtMessagesBoxTest, ClosingTheWindowCountsAsCancelOrTheDefault)
{
    struct Case
    {
        int flags;
        int result;
    };
    // With a Cancel button, closing counts as Cancel even though the default is OK or Yes. With OK
    // alone there is nothing to cancel, and closing gives id_ok.
    const Case cases[] = {
        {mb::ok, mb::id_ok},
        {mb::ok_cancel, mb::id_cancel},
        {mb::yes_no_cancel, mb::id_cancel},
    };
    for (const auto& c : cases)
    {
        SeenBox seen;
        // close() asks the window to close without clicking a button, so the id comes from the
        // box's own choice and not from a click.
        EXPECT_EQ(show_and_handle("c", "t", c.flags, seen, [](QMessageBox* box) { box->close(); }),
                  c.result)
            << c.flags;
    }
}

} // namespace
} // namespace velmora
