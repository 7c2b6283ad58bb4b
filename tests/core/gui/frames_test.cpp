#include "core/gui/frames.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

TEST(FramePositions, FramesGoBelowEachOtherThenIntoASecondColumn)
{
    const QSize page(600, 300);
    const std::vector<TFrameBox> frames{
        {{200, 100}, true},  // 10..110
        {{200, 50}, false},  // invisible: skipped
        {{200, 100}, true},  // 120..220
        {{200, 70}, true},   // 230..300 would end 0 pixels above the bottom: second column
        {{200, 100}, true},  // below it in the second column
        {{200, 200}, true}}; // would end below the page, but the second column stays
    const std::vector<QPoint> positions = frame_positions(frames, page);
    ASSERT_EQ(positions.size(), frames.size());
    EXPECT_EQ(positions[0], QPoint(30, 10));
    EXPECT_EQ(positions[2], QPoint(30, 120));
    EXPECT_EQ(positions[3], QPoint(330, 10));
    EXPECT_EQ(positions[4], QPoint(330, 90));
    EXPECT_EQ(positions[5], QPoint(330, 200));
}

TEST(FramePositions, AFrameEndingFivePixelsAboveTheBottomStays)
{
    const std::vector<QPoint> positions =
        frame_positions({{{100, 100}, true}, {{100, 75}, true}}, QSize(400, 210));
    EXPECT_EQ(positions[1], QPoint(30, 120)); // ends at 195 + ... 210 - 195 = 15
    const std::vector<QPoint> moved =
        frame_positions({{{100, 100}, true}, {{100, 86}, true}}, QSize(400, 210));
    EXPECT_EQ(moved[1], QPoint(230, 10)); // would end at 206: 4 pixels above the bottom
}

// The page width at which every frame fits: a frame of the second column needs twice its own
// room, since the column starts at half the page; the first column must end where it begins.
TEST(FramePositions, PageWidthMakesRoomForBothColumns)
{
    struct TCase
    {
        const char* name;
        std::vector<TFrameBox> frames;
        int width;
    };
    const QSize page(600, 300);
    const std::vector<TCase> cases{
        {"one column: its widest frame and a gap", {{{200, 100}, true}, {{250, 100}, true}}, 290},
        {"a wide frame in the second column",
         {{{200, 150}, true}, {{200, 140}, true}, {{330, 100}, true}},
         2 * (30 + 330 + 10)},
        {"a wide frame in the first column",
         {{{400, 150}, true}, {{200, 140}, true}, {{100, 100}, true}},
         2 * (30 + 400 + 10 - 30)},
        {"a hidden frame takes no room", {{{200, 100}, true}, {{900, 100}, false}}, 240}};
    for (const TCase& c : cases)
    {
        const int width = page_width_for_frames(c.frames, page);
        EXPECT_EQ(width, c.width) << c.name;
        // At that width every frame ends inside the page and the columns do not overlap.
        const std::vector<QPoint> positions = frame_positions(c.frames, QSize(width, 300));
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            if (c.frames[i].visible)
            {
                EXPECT_LE(positions[i].x() + c.frames[i].size.width(), width) << c.name;
            }
        }
    }
}

TEST(PlaceFrames, MovesTheVisibleWidgets)
{
    QWidget page;
    page.resize(600, 300);
    QWidget first(&page);
    QWidget hidden(&page);
    QWidget second(&page);
    first.resize(200, 100);
    hidden.resize(200, 100);
    second.resize(200, 100);
    hidden.hide();
    hidden.move(1, 2);
    place_frames({&first, &hidden, &second}, page.size());
    EXPECT_EQ(first.pos(), QPoint(30, 10));
    EXPECT_EQ(hidden.pos(), QPoint(1, 2));
    EXPECT_EQ(second.pos(), QPoint(30, 120));
}

TEST(WindowFrame, IsABlackLineOnTheEdgeOfTheClientArea)
{
    QImage image(50, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        const QWidget window; // in the usual colours: black texts on a light background
        QPainter painter(&image);
        draw_window_frame(painter, image.rect(), window);
    }
    const QColor black(Qt::black);
    for (const QPoint p : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 29), QPoint(49, 29),
                           QPoint(25, 0), QPoint(25, 29), QPoint(0, 15), QPoint(49, 15)})
        EXPECT_EQ(image.pixelColor(p), black) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 15), QColor(Qt::white));
}

} // namespace
} // namespace velmora
