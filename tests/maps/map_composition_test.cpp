/*
 * Checks the pixel work of map composition without opening a window: small images go in, and
 * pixels of the result are compared with values worked out by hand. The tests follow the stages of
 * a picture, from building a distribution layer out of packed drawings and merging it into a map
 * to joining main map and overview and setting a marker. Drawings are made in memory by drawing(),
 * which sends a bitmap file through load_bitmap_data, so distribution_layer receives what the
 * loader yields.
 */
#include "writers/bitmap_writer.h"
// clang-format off
#include "pictures/bitmap_files.h"
// clang-format on
#include "maps/map_composition.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace velmora
{
namespace
{

constexpr QRgb red = 0xFFFF0000u;
constexpr QRgb blue = 0xFF0000FFu;
constexpr QRgb white = 0xFFFFFFFFu;
constexpr QRgb green = 0xFF00FF00u;

// A packed bitmap of 8-bit pixels, top row first.
std::vector<std::uint8_t> drawing(int width, int height, const std::vector<std::uint8_t>& rows)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // The pixel values used by the tests index this table: 0 white, 1 red, 2 blue, 3 green.
    bitmap.colours = {0xFFFFFF, 0xFF0000, 0x0000FF, 0x00FF00};
    bitmap.clr_used = 4;
    std::vector<std::uint8_t> bottom_up;
    // A bitmap file stores its bottom row first. With width 2 and height 3 this copies elements
    // 4-5, then 2-3, then 0-1.
    for (int y = height - 1; y >= 0; --y)
        bottom_up.insert(bottom_up.end(), rows.begin() + y * width, rows.begin() + (y + 1) * width);
    bitmap.pixels = writers::pad_rows(bottom_up, width, height);
    const std::vector<std::uint8_t> file = writers::bitmap_file_bytes(bitmap);
    TMemoryBlock block;
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // the block.
    EXPECT_EQ(load_bitmap_data(file, "fixture.bmp", false, block), bitmap_load::ok);
    return block;
}

TEST(MapComposition, RedHatchesTheMapAndBlueCoversIt)
{
    // A 6 by 3 map of one grey (90, 120, 150): mean 120.
    QImage map(6, 3, QImage::Format_RGB32);
    map.fill(qRgb(90, 120, 150));
    QImage layer(6, 3, QImage::Format_RGB32);
    layer.fill(white);
    for (int x = 0; x < 6; ++x)
        layer.setPixel(x, 0, red);
    layer.setPixel(0, 1, blue);
    layer.setPixel(1, 1, green);
    layer.setPixel(2, 1, qRgb(254, 0, 0)); // not pure red
    merge_distribution(map, layer);
    // Red and green are half the mean, 120 / 2 = 60; blue lies halfway between the mean and 255,
    // which integer division makes 187.
    const QRgb hatch = qRgb(60, 60, (120 + 255) / 2);
    const QRgb plain = qRgb(90, 120, 150);
    // Row 0: hatched where x mod 3 = 0 or (x + 10000) mod 3 = 0, that is x mod 3 = 2.
    const QRgb row0[] = {hatch, plain, hatch, hatch, plain, hatch};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(map.pixel(x, 0), row0[x]) << x;
    // Blue replaces the map pixel outright, while green and the almost red pixel leave it as it
    // was.
    EXPECT_EQ(map.pixel(0, 1), blue);
    EXPECT_EQ(map.pixel(1, 1), plain);
    EXPECT_EQ(map.pixel(2, 1), plain);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(map.pixel(x, 2), plain) << x;
}

TEST(MapComposition, HatchFollowsBothDiagonals)
{
    QImage map(6, 6, QImage::Format_RGB32);
    map.fill(qRgb(0, 0, 0));
    QImage layer(6, 6, QImage::Format_RGB32);
    layer.fill(red);
    merge_distribution(map, layer);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            // The 10000 also shifts the second diagonal, because 10000 mod 3 is 1: it hatches
            // where x - y leaves 2. So (0, 1) is hatched by 9999, while (1, 1) gives 2 and 10000
            // and stays plain.
            const bool hatched = (x + y) % 3 == 0 || (x - y + 10000) % 3 == 0;
            EXPECT_EQ(map.pixel(x, y), hatched ? qRgb(0, 0, 127) : qRgb(0, 0, 0)) << x << "," << y;
        }
}

TEST(MapComposition, DrawingIsStretchedIntoItsFrameAndKeptInsideTheMapArea)
{
    // 2 by 1 drawing: red, blue; stretched to 4 by 2 at (1, 1), map area x <= 3.
    const std::vector<std::uint8_t> dib = drawing(2, 1, {1, 2});
    // Over a still white layer both ways of drawing have to give the same pixels.
    for (const bool mask : {true, false})
    {
        const QImage layer =
            distribution_layer(QSize(6, 4), {{dib, mask, QRect(1, 1, 4, 2), QRect(0, 0, 4, 4)}});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
            {
                QRgb expected = white;
                // The frame spans x 1 to 4, so each drawing column becomes two wide: red at 1 and
                // 2, blue at 3 and 4. Column 4 falls outside the map area and stays white.
                if (y >= 1 && y <= 2 && x >= 1 && x <= 3)
                    expected = x <= 2 ? red : blue;
                EXPECT_EQ(layer.pixel(x, y), expected) << x << "," << y << " mask " << mask;
            }
    }
}

TEST(MapComposition, MaskDrawingsCombineWhereTheyOverlap)
{
    // Where a white part of one mask lies over another's red, the red stays.
    const std::vector<std::uint8_t> red_one = drawing(1, 1, {1});
    const std::vector<std::uint8_t> white_one = drawing(1, 1, {0});
    const QRect all(0, 0, 2, 1);
    const QImage masked =
        distribution_layer(QSize(2, 1), {{red_one, true, all, all}, {white_one, true, all, all}});
    EXPECT_EQ(masked.pixel(0, 0), red);
    // Without the mask flag the later drawing replaces the earlier one, so the order of the list
    // decides.
    const QImage copied =
        distribution_layer(QSize(2, 1), {{red_one, false, all, all}, {white_one, false, all, all}});
    EXPECT_EQ(copied.pixel(0, 0), white);
}

TEST(MapComposition, DistributionRectangleOnTheMap)
{
    // Longitudes and latitudes go in as left, top, right, bottom. The two corner points are both
    // inside the rectangle, which makes it 246 wide and 358 high.
    const QRect rect = distribution_rect(map_record(23), -81.28, 12.5, -34.8, -56);
    EXPECT_EQ(rect, QRect(QPoint(12, 2), QPoint(257, 359)));
}

TEST(MapComposition, OverviewBesideTheMainMapWithItsBackgroundAround)
{
    TMapChoice maps = choose_maps({114, "", 0, 0, 0}); // row 1 with the continent
    QImage main_picture(map_record(1).width, map_record(1).height, QImage::Format_RGB32);
    main_picture.fill(Qt::yellow);
    QImage overview(map_record(23).width, map_record(23).height, QImage::Format_RGB32);
    overview.fill(Qt::cyan);
    // This one pixel supplies the background colour around the overview, so it gets a colour that
    // neither map has elsewhere.
    overview.setPixel(5, 5, qRgb(10, 20, 30));
    const QImage picture = compose_map_pictures(maps, main_picture, overview);
    EXPECT_EQ(picture.size(), QSize(581 + 10 + 270, 654));
    EXPECT_EQ(picture.pixel(580, 10), QColor(Qt::yellow).rgb());
    EXPECT_EQ(picture.pixel(583, 10), qRgb(10, 20, 30)); // between the maps
    // Overview pixel (x, y) appears at (576 + x, 147 + y). Its column 5 thus lands on 581, the
    // first column right of the main map.
    EXPECT_EQ(picture.pixel(576 + 6, 147 + 6), QColor(Qt::cyan).rgb());
    EXPECT_EQ(picture.pixel(576 + 5, 147 + 5), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(700, 653), qRgb(10, 20, 30)); // below the overview
}

TEST(MapComposition, TinyRangeRightOfTheMainMapNeedsAMarker)
{
    QImage layer(40, 20, QImage::Format_RGB32);
    layer.fill(white);
    layer.setPixel(5, 5, red); // on the main map: not counted
    EXPECT_FALSE(range_too_small_to_see(layer, 20));
    layer.setPixel(25, 5, red);
    layer.setPixel(29, 9, blue);
    // The extent is the sum of the coordinate differences, 29 - 25 and 9 - 5, not a number of
    // coloured pixels.
    EXPECT_TRUE(range_too_small_to_see(layer, 20)); // 4 + 4
    layer.setPixel(30, 10, red);
    EXPECT_FALSE(range_too_small_to_see(layer, 20)); // 5 + 5
}

TEST(MapComposition, MarkerIsARoundedSquareWithAWhiteRing)
{
    QImage picture(9, 9, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    picture.setPixel(4, 1, red); // already the marker colour: no ring there
    draw_marker(picture, QPoint(4, 4), Qt::red, true);
    // The 5 by 5 square less its corners is red; the 7 by 7 ring less its corners white.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const int ax = std::abs(x - 4), ay = std::abs(y - 4);
            QRgb want = qRgb(1, 2, 3);
            if (ax <= 2 && ay <= 2 && !(ax == 2 && ay == 2))
                want = red;
            else if (ax <= 3 && ay <= 3 && !(ax == 3 && ay == 3))
                want = (x == 4 && y == 1) ? red : white;
            EXPECT_EQ(picture.pixel(x, y), want) << x << "," << y;
        }
    QImage plain(9, 9, QImage::Format_RGB32);
    plain.fill(qRgb(1, 2, 3));
    // Centred on the corner, only x and y from 0 to 2 of the square are on the image; (2, 2) is
    // one of its missing corners.
    draw_marker(plain, QPoint(0, 0), Qt::black, false); // clipped at the edge, no ring
    EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(plain.pixel(2, 2), qRgb(1, 2, 3));
    EXPECT_EQ(plain.pixel(3, 0), qRgb(1, 2, 3));
}

} // namespace
} // namespace velmora
