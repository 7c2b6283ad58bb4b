/*
 * Checks the size, frame, drawing callback and closing of the tooltip window. The fixture passes
 * in two callbacks: one records the arguments of the drawing call, the other reports a pointer
 * position that the tests set themselves, so the real mouse plays no part. Both refer to the
 * fixture's members, which therefore have to outlive the tooltip.
 */
#include "core/gui/list_fonts.h"
#include "core/gui/tooltip_form.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class Tooltip : public testing::Test
{
  protected:
    std::unique_ptr<TTooltipForm> make(int lines)
    {
        auto drawing = [this](QPainter&, QPoint position, int line_height, const std::string& text)
        {
            drawn_at_ = position;
            drawn_line_height_ = line_height;
            drawn_text_ = text;
        };
        // The hot rectangle starts at (190, 140) and is 30 by 20, so its last point inside is
        // (219, 159).
        return std::make_unique<TTooltipForm>(&owner_, font_, QPoint(200, 150), 180, lines,
                                              QRect(190, 140, 30, 20), drawing, "Site\ntext",
                                              [this] { return pointer_; });
    }

    QWidget owner_;
    QFont font_ = GLB_font_with_cell_height(QStringLiteral("Arial"), 15, false, false);
    QPoint pointer_{200, 150};
    // A value the drawing is not expected to pass, so a callback that never ran is noticed.
    QPoint drawn_at_{-1, -1};
    int drawn_line_height_ = 0;
    std::string drawn_text_;
};

TEST_F(Tooltip, IsSizedByItsLinesAndPlacedOnTheScreen)
{
    const auto tooltip = make(3);
    const int line_height = GLB_text_height(font_) + 2;
    EXPECT_EQ(tooltip->line_height(), line_height);
    EXPECT_EQ(tooltip->size(), QSize(180, 3 * line_height + 2));
    EXPECT_EQ(tooltip->pos(), QPoint(200, 150));
    EXPECT_TRUE(tooltip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(tooltip->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(Tooltip, PaintsAGreenFrameAndCallsTheDrawingAtTheLastLine)
{
    const auto tooltip = make(3);
    QImage image(tooltip->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // render() runs the paint code into the image without the window being shown.
    tooltip->render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0, 128, 0));
    EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 128, 0));
    // Three lines put the last one two line heights down; the drawing gets that position, not the
    // top of the text.
    EXPECT_EQ(drawn_at_, QPoint(5, 2 * tooltip->line_height() + 2));
    EXPECT_EQ(drawn_line_height_, tooltip->line_height());
    EXPECT_EQ(drawn_text_, "Site\ntext");
}

TEST_F(Tooltip, StaysWhileThePointerIsInTheHotRectangle)
{
    const auto tooltip = make(1);
    tooltip->show();
    pointer_ = QPoint(219, 159);
    tooltip->check_pointer();
    EXPECT_TRUE(tooltip->isVisible());
    // One column past the hot rectangle is enough to close the tooltip.
    pointer_ = QPoint(220, 159);
    tooltip->check_pointer();
    EXPECT_FALSE(tooltip->isVisible());
}

TEST_F(Tooltip, ItsTimerClosesItOnceThePointerHasLeft)
{
    const auto tooltip = make(2);
    tooltip->show();
    ASSERT_TRUE(tooltip->isVisible());
    pointer_ = QPoint(10, 10);
    // check_pointer() is not called here. qWaitFor keeps the event loop running so that the
    // tooltip's own timer can fire, and returns as soon as the window is hidden or after 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tooltip->isVisible(); }, 5000));
}

} // namespace
} // namespace velmora
