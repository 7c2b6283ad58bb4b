#pragma once
// The map pictures built into the program: for each one the resource that holds it, the pixel
// range of its map area, the window margins around it, the geographic frame it shows and where
// the frame's four corners lie in the picture. Positions on a map go from degrees to pixels by
// interpolating between the corners, so a picture drawn with a slight tilt still fits.

#include <array>
#include <optional>
#include <string_view>

namespace velmora
{

struct TPixelPosition
{
    double x = 0;
    double y = 0;
    bool operator==(const TPixelPosition&) const = default;
};

struct TGeoPosition
{
    double longitude = 0;
    double latitude = 0;
};

// The corners of a map's frame, in this order.
enum TMapCorner
{
    corner_west_south,
    corner_west_north,
    corner_east_south,
    corner_east_north
};

struct TMapRecord
{
    // Empty for an overview whose picture is part of its main map's picture.
    std::string_view resource_name;
    bool is_jpeg = false;
    bool second_byte = false; // not used by the drawing
    int left_margin = 0;
    int x_min = 0;
    int x_max = 0;
    int width = 0;
    int right_margin = 0;
    int top_margin = 0;
    int y_min = 0;
    int y_max = 0;
    int height = 0;
    int bottom_margin = 0;
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;
    std::array<TPixelPosition, 4> corners{};

    bool has_picture() const { return !resource_name.empty(); }
};

// Each map picture is drawn a second time at this scale, for screens with finer pixels, as the
// resource of its name followed by MAP_fine_suffix.
inline constexpr int MAP_fine_scale = 2;
inline constexpr std::string_view MAP_fine_suffix = "@2x";

inline constexpr int MAP_record_count = 26;
// Rows the choice rules name.
namespace map_row
{
inline constexpr int default_map = 0;
inline constexpr int venezuela_overview_north = 19; // of row 16, when the point lies north of -5
inline constexpr int venezuela_overview_south = 20;
inline constexpr int continent = 23;
inline constexpr int second_country_overview = 24; // of row 17
} // namespace map_row

// Row 0 to 25 of the table; the default map for any other index.
const TMapRecord& map_record(int index);

struct TMapPixel
{
    int x = 0;
    int y = 0;
    bool inside = false; // within the map area widened by map_pixel_tolerance on every side
};
inline constexpr int map_pixel_tolerance = 10;

// The pixel of a position in degrees (east and north positive): bilinear between the corners,
// each coordinate rounded to the nearest integer.
TMapPixel geo_to_pixel(const TMapRecord& map, double longitude, double latitude);
// The same before rounding.
TPixelPosition geo_to_pixel_exact(const TMapRecord& map, double longitude, double latitude);
// The position in degrees of a pixel of the map (the inverse of geo_to_pixel_exact); nullopt
// when the corners give no unique position.
std::optional<TGeoPosition> pixel_to_geo(const TMapRecord& map, TPixelPosition pixel);

// The record moved by (dx, dy) pixels: its map area and its corners.
TMapRecord shifted_map(const TMapRecord& map, int dx, int dy);

} // namespace velmora
