#include "areas/map_pictures.h"

#include <cmath>

namespace velmora
{

namespace
{

// Window margins of every map: the OK button sits in the right one.
constexpr int left_margin = 10;
constexpr int right_margin = 90;
constexpr int top_margin = 10;
constexpr int bottom_margin = 10;

struct TFrame
{
    double west, east, south, north;
};
struct TRange
{
    int x_min, x_max, y_min, y_max;
};

constexpr TMapRecord record(std::string_view name, bool is_jpeg, TRange range, int width,
                            int height, TFrame frame, std::array<TPixelPosition, 4> corners)
{
    return {name,          is_jpeg,      false,      left_margin, range.x_min, range.x_max,
            width,         right_margin, top_margin, range.y_min, range.y_max, height,
            bottom_margin, frame.west,   frame.east, frame.south, frame.north, corners};
}

// A map drawn north up at the same scale along both axes: the frame's west-north corner at
// (x, y), scale pixels per degree.
constexpr TMapRecord plain(std::string_view name, bool is_jpeg, TFrame frame, double x, double y,
                           double scale, int width, int height)
{
    const double east_x = x + (frame.east - frame.west) * scale;
    const double south_y = y + (frame.north - frame.south) * scale;
    const TRange range{static_cast<int>(x), static_cast<int>(east_x), static_cast<int>(y),
                       static_cast<int>(south_y)};
    return record(name, is_jpeg, range, width, height, frame,
                  {{{x, south_y}, {x, y}, {east_x, south_y}, {east_x, y}}});
}

constexpr bool jpeg = true;
constexpr bool bitmap = false;

// The whole continent, small, as the inset of the two country maps with their own insets.
constexpr TFrame continent_inset{-82, -34, -56, 13};

const std::array<TMapRecord, MAP_record_count> records = {{
    // 0: the map of editions without a map of their own.
    record("DEFAULT_BITMAP", bitmap, {0, 316, 1, 345}, 320, 348, {-70, -58, -22.7, -9.55},
           {{{13.6, 345}, {-3.4, 1}, {302.65, 345}, {316.3, 1}}}),
    // 1: the second Westrel home country, also the country of edition 114.
    record("BORVANIA_JPEG", jpeg, {15, 566, 68, 639}, 581, 654, {-69.57, -58.17, -22.82, -10.93},
           {{{15, 639}, {15, 68}, {566, 639}, {566, 68}}}),
    // 2 to 9: the regions of the numbered maps of editions 101, 103 and 104.
    plain("NORTHERN_ANDES_JPEG", jpeg, {-80, -59, -5, 13}, 10, 10, 24, 524, 452),
    plain("SOUTHERN_CONE_JPEG", jpeg, {-76, -52, -56, -22}, 10, 10, 12, 308, 428),
    plain("CENTRAL_ANDES_JPEG", jpeg, {-82, -62, -24, 0}, 10, 10, 20, 420, 500),
    plain("PELESSA_JPEG", jpeg, {-81.5, -68.5, -18.5, 0.5}, 10, 10, 30, 410, 590),
    plain("PALANDRA_JPEG", jpeg, {-63.5, -53.5, -28.5, -18.5}, 10, 10, 40, 420, 420),
    plain("ATLANTIC_FOREST_JPEG", jpeg, {-56, -34, -34, -8}, 10, 10, 16, 372, 436),
    plain("AMAZON_BASIN_JPEG", jpeg, {-76, -44, -16, 6}, 10, 10, 18, 596, 416),
    plain("TROPICAL_SOUTH_AMERICA_JPEG", jpeg, {-82, -34, -35, 13}, 10, 10, 10, 500, 500),
    // 10: the whole Eastrel region; the picture reaches beyond the frame to the north and south.
    record("EASTREL_REGION_BITMAP", bitmap, {0, 494, 0, 459}, 495, 460, {70, 120, 0, 20},
           {{{5, 356}, {16, 163}, {489, 356}, {487, 163}}}),
    // 11 to 15: the parts of the Eastrel region.
    plain("EASTREL_MAINLAND_BITMAP", bitmap, {92, 110, 0, 28.5}, 10, 10, 16, 308, 476),
    plain("EASTREL_ISLANDS_BITMAP", bitmap, {94, 142, -11, 8}, 10, 10, 12, 596, 248),
    plain("EASTREL_NORTH_BITMAP", bitmap, {78, 124, 18, 42}, 10, 10, 12, 572, 308),
    plain("EASTREL_WEST_BITMAP", bitmap, {67, 93, 5, 36}, 10, 10, 14, 384, 454),
    plain("EASTREL_EAST_BITMAP", bitmap, {116, 127, 4, 26}, 10, 10, 22, 262, 504),
    // 16: the country of edition 111, with a legend right of the map area and its two
    // overviews (19, 20) drawn into the picture at (14, 161).
    plain("ORVANIA_BITMAP", bitmap, {-76, -60, 0, 18}, 5, 5, 29, 640, 532),
    // 17: the two countries of edition 112, with its overview (24) right of the map area and a
    // legend above it.
    plain("TAMSELIA_BITMAP", bitmap, {-82, -66, -5, 13}, 5, 5, 29, 760, 540),
    // 18: the country of edition 113, with two small insets (21, 22) over its seas.
    plain("QUILLONIA_JPEG", jpeg, {-118, -86, 14, 33}, 10, 10, 16, 532, 324),
    // 19: overview of row 16 north of -5 degrees.
    record("", bitmap, {2, 121, 41, 97}, 123, 99, {-80, -50, -5, 10},
           {{{2, 97}, {2, 41}, {120, 97}, {121, 41}}}),
    // 20: overview of row 16 further south, below row 19 in the same picture.
    plain("", bitmap, continent_inset, 4, 104, 2.4, 123, 272),
    // 21, 22: insets of row 18 (at (14, 226) and (400, 100) in its picture).
    plain("", bitmap, {-92, -77, 7, 18}, 2, 2, 6, 94, 70),
    plain("", bitmap, {-85, -65, 16, 24}, 2, 2, 4, 84, 36),
    // 23: the continent, the overview of most maps.
    record("CONTINENT_JPEG", jpeg, {12, 257, 2, 359}, 270, 362, {-81.28, -34.8, -56, 12.5},
           {{{12, 359}, {12, 2}, {257, 359}, {257, 2}}}),
    // 24: overview of row 17.
    plain("", bitmap, continent_inset, 0, 2, 2.5, 121, 177),
    // 25: the country of editions 105 and 115.
    plain("KORRINIA_JPEG", jpeg, {-81.5, -75, -5.2, 1.7}, 10, 10, 60, 410, 434),
}};

} // namespace

const TMapRecord& map_record(int index)
{
    if (index < 0 || index >= MAP_record_count)
        index = map_row::default_map;
    return records[static_cast<std::size_t>(index)];
}

TPixelPosition geo_to_pixel_exact(const TMapRecord& map, double longitude, double latitude)
{
    const double s = (latitude - map.south) / (map.north - map.south);
    const double w = (longitude - map.west) / (map.east - map.west);
    const TPixelPosition& p1 = map.corners[corner_west_south];
    const TPixelPosition& p2 = map.corners[corner_west_north];
    const TPixelPosition& p3 = map.corners[corner_east_south];
    const TPixelPosition& p4 = map.corners[corner_east_north];
    return {p1.x + (p2.x - p1.x) * s + (p3.x - p1.x) * w + (p4.x - p2.x - p3.x + p1.x) * s * w,
            p1.y + (p2.y - p1.y) * s + (p3.y - p1.y) * w + (p4.y - p2.y - p3.y + p1.y) * s * w};
}

TMapPixel geo_to_pixel(const TMapRecord& map, double longitude, double latitude)
{
    const TPixelPosition exact = geo_to_pixel_exact(map, longitude, latitude);
    TMapPixel pixel;
    pixel.x = static_cast<int>(std::lround(exact.x));
    pixel.y = static_cast<int>(std::lround(exact.y));
    pixel.inside =
        map.x_min - map_pixel_tolerance <= pixel.x && pixel.x <= map.x_max + map_pixel_tolerance &&
        map.y_min - map_pixel_tolerance <= pixel.y && pixel.y <= map.y_max + map_pixel_tolerance;
    return pixel;
}

std::optional<TGeoPosition> pixel_to_geo(const TMapRecord& map, TPixelPosition pixel)
{
    // Newton's method on the fractions (w, s) of the frame; the corners of a map picture are
    // nearly a rectangle, so a few steps from the middle are enough.
    double w = 0.5;
    double s = 0.5;
    const TPixelPosition& p1 = map.corners[corner_west_south];
    const TPixelPosition& p2 = map.corners[corner_west_north];
    const TPixelPosition& p3 = map.corners[corner_east_south];
    const TPixelPosition& p4 = map.corners[corner_east_north];
    const double ax = p2.x - p1.x, ay = p2.y - p1.y; // along s
    const double bx = p3.x - p1.x, by = p3.y - p1.y; // along w
    const double cx = p4.x - p2.x - p3.x + p1.x, cy = p4.y - p2.y - p3.y + p1.y;
    for (int step = 0; step < 20; ++step)
    {
        const double fx = p1.x + ax * s + bx * w + cx * s * w - pixel.x;
        const double fy = p1.y + ay * s + by * w + cy * s * w - pixel.y;
        const double dxw = bx + cx * s, dxs = ax + cx * w;
        const double dyw = by + cy * s, dys = ay + cy * w;
        const double determinant = dxw * dys - dxs * dyw;
        if (std::fabs(determinant) < 1e-12)
            return std::nullopt;
        const double dw = (fx * dys - fy * dxs) / determinant;
        const double ds = (dxw * fy - dyw * fx) / determinant;
        w -= dw;
        s -= ds;
        if (std::fabs(dw) + std::fabs(ds) < 1e-12)
            break;
    }
    return TGeoPosition{map.west + w * (map.east - map.west),
                        map.south + s * (map.north - map.south)};
}

TMapRecord shifted_map(const TMapRecord& map, int dx, int dy)
{
    TMapRecord moved = map;
    moved.x_min += dx;
    moved.x_max += dx;
    moved.y_min += dy;
    moved.y_max += dy;
    for (TPixelPosition& corner : moved.corners)
    {
        corner.x += dx;
        corner.y += dy;
    }
    return moved;
}

} // namespace velmora
