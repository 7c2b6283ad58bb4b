// The window shown while copying: its layout, its texts, and the abort question that cancel,
// Escape and closing the window ask.

#include "copying/copy_files_thread.h"
#include "copying/copy_to_hard_disk_texts.h"
#include "copying/message_while_copying_form.h"
#include "core/gui/list_fonts.h"
#include "core/textfile.h"
#include "platform/gui/qt_text.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// The constructor and destructor bodies rely on member order. texts_ exists before its address is
// installed and outlives the moment it is uninstalled. dir_ is declared ahead of thread_ because
// the thread's two folders are built from it.
class MessageWhileCopyingFormTest : public testing::Test
{
  protected:
    MessageWhileCopyingFormTest()
    {
        GLB_set_textfile(&texts_);
        // The caption is global. The tests below expect it both as the window's title and as the
        // caption of the abort question.
        GLB_set_message_caption("Calls of the Veradine Hills");
    }
    ~MessageWhileCopyingFormTest() override
    {
        // Both settings outlast the fixture, so they are put back here; the text file pointer
        // would otherwise dangle once texts_ is destroyed.
        GLB_set_message_caption("");
        GLB_set_textfile(nullptr);
    }

    const Ttextfile_handler texts_ = test::english_texts();
    test::ScriptedMessages messages_;
    test::TempDir dir_;
    // Never started: the window only starts it when it shows.
    TCopyFilesToHardDiskThread thread_{dir_.file("disc/"), dir_.file("copy/")};
};

TEST_F(MessageWhileCopyingFormTest, LaysOutTheLabelsBarAndButtonFromTheLabelsHeights)
{
    const TMessageWhileCopyingForm form(thread_, 120);
    const QLabel& upper = *form.upper_label;
    const QLabel& lower = *form.lower_label;
    const QProgressBar& bar = *form.progress_bar;
    const QPushButton& button = *form.cancel_button;

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calls of the Veradine Hills"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.font(), GLB_list_fonts().list_font().font);
    EXPECT_EQ(form.width(), 450);

    EXPECT_EQ(upper.text(), to_qstring(CPY_hard_disk_line(11)));
    EXPECT_TRUE(upper.wordWrap());
    // With 20 pixels on the left, a width of 390 leaves 40 on the right of the 450 pixel window.
    // The height is whatever the wrapped text needs at that width.
    EXPECT_EQ(upper.geometry(), QRect(20, 20, 390, upper.heightForWidth(390)));
    EXPECT_GT(upper.height(), QFontMetrics(form.font()).height()) << "line 11 wraps";

    // The upper label ends at 20 plus its height, so the lower one starts 8 pixels below it: an
    // upper height of 32 puts it at 60.
    EXPECT_EQ(lower.pos(), QPoint(20, upper.height() + 28));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first free row and
    // the bar follows without a gap.
    EXPECT_EQ(bar.pos(), QPoint(20, lower.geometry().bottom() + 1));
    EXPECT_EQ(bar.width(), 410);
    EXPECT_EQ(bar.maximum(), 120);
    EXPECT_EQ(bar.value(), 0);

    // Of the 83 pixels, 20 lie above the upper label, 8 between the labels and 55 below the bar.
    // The button starts 35 above the lower edge, which leaves 20 between bar and button and 8
    // under the button.
    EXPECT_EQ(form.height(), upper.height() + lower.height() + bar.height() + 83);
    EXPECT_EQ(button.geometry(), QRect(190, form.height() - 35, 70, 27));
    EXPECT_EQ(button.text(), QStringLiteral("Cancel"));
    EXPECT_GT(button.y(), bar.geometry().bottom()) << "the button sits below the bar";
    EXPECT_LE(button.geometry().bottom(), form.height());
}

// Closing the shown window asks the same (see the command's tests).
TEST_F(MessageWhileCopyingFormTest, CancelAndEscapeAskWhetherToAbort)
{
    TMessageWhileCopyingForm form(thread_, 3);
    // The spy counts only signals sent after it is connected, so it is made before the first
    // click.
    const QSignalSpy closed(&form, &QDialog::rejected);

    // No: the copy goes on.
    messages_.answer_next(mb::id_no);
    form.cancel_button->click();
    messages_.answer_next(mb::id_no);
    QTest::keyClick(&form, Qt::Key_Escape);
    ASSERT_EQ(messages_.shown().size(), 2u);
    for (const test::ShownBox& box : messages_.shown())
    {
        EXPECT_EQ(box.text, CPY_abort_question);
        EXPECT_EQ(box.caption, "Calls of the Veradine Hills");
        EXPECT_EQ(box.flags, mb::yes_no | mb::icon_question);
    }
    EXPECT_FALSE(thread_.aborted());
    EXPECT_EQ(closed.count(), 0);

    // Yes: the copy is aborted and the window closes as cancelled.
    messages_.answer_next(mb::id_yes);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(messages_.shown().size(), 3u);
    EXPECT_TRUE(thread_.aborted());
    EXPECT_EQ(closed.count(), 1);
    // done() stays false although the dialog has closed, so an aborted copy does not look like a
    // completed one.
    EXPECT_FALSE(form.done());
}

} // namespace
} // namespace velmora
