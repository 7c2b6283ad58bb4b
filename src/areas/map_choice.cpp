/*
 * Decides which map pictures a distribution window shows and where a locality's point falls on
 * them. choose_maps picks the main row first, since the overview depends on it, then shifts a copy
 * of the overview's record to its place in the combined picture. The two locality functions take
 * that finished choice, so they return pixels of the combined picture. Many rows are given by
 * number, so reordering the table behind map_record would change the maps.
 */
#include "areas/map_choice.h"

#include "areas/area_westrel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace velmora
{

namespace
{

// Edition 106: the countries of its part maps.
constexpr std::array<std::string_view, 2> eastrel_east = {"Filamar", "Taivora"};
constexpr std::array<std::string_view, 6> eastrel_mainland = {"Burmana", "Thaloria", "Laovia",
                                                              "Kambria", "Vietara",  "Malandra"};
constexpr std::array<std::string_view, 5> eastrel_islands = {"Indosia", "Singara", "Brunara",
                                                             "Timora", "Papuara"};
constexpr std::array<std::string_view, 2> eastrel_west = {"Indara", "Serandib"};
constexpr std::array<std::string_view, 4> eastrel_north = {"Chinara", "Hongara", "Nepara",
                                                           "Bhutara"};

template <std::size_t n>
bool is_one_of(const std::string& country, const std::array<std::string_view, n>& names)
{
    return std::find(names.begin(), names.end(), country) != names.end();
}

bool is_westrel_home_country(const std::string& country, int area)
{
    return country == TWestrelArea::english_display_name(area);
}

int westrel_map(const TMapQuestion& q)
{
    // Map number 4 overrides the country, the country overrides the position, and the position is
    // used only as a last resort.
    if (q.map_number == 4)
        return 4;
    if (is_westrel_home_country(q.country, TWestrelArea::home_country_1))
        return 5;
    if (is_westrel_home_country(q.country, TWestrelArea::home_country_2))
        return 1;
    if (is_westrel_home_country(q.country, TWestrelArea::home_country_3))
        return 6;
    const double lon = q.longitude;
    const double lat = q.latitude;
    if (lon == 0 && lat == 0)
        return map_row::continent;
    // The boxes overlap and the first match wins: longitude -69.7, latitude -15 fits the first two
    // and gives 5; -60, -20 fits the last two and gives 1.
    if (-81 < lon && lon < -69.5 && -18.25 < lat && lat < 0.1)
        return 5;
    if (-69.9 < lon && lon < -57.6 && -23 < lat && lat < -9.5)
        return 1;
    if (-63 < lon && lon < -53.5 && -28.33 < lat && lat < -18.66)
        return 6;
    return map_row::continent;
}

int thornwing_map(const TMapQuestion& q)
{
    switch (q.map_number)
    {
    case 2:
        return 2;
    case 3:
    case 8:
        return 8;
    case 4:
        return 4;
    case 5:
        return 9;
    case 6:
        return 7;
    case 7:
        return 3;
    default:
        break;
    }
    if (is_westrel_home_country(q.country, TWestrelArea::home_country_2))
        return 1;
    const bool first = q.country == map_countries::thornwing_first;
    const bool second = q.country == map_countries::thornwing_second;
    // The first country gets row 25 at any latitude. The second gets it only south of 1.5 degrees;
    // from exactly 1.5 it gets row 9, like the other countries that reach this test.
    if ((!first && !second) || (second && q.latitude >= map_countries::thornwing_split_latitude))
        return 9;
    return 25;
}

int eastrel_map(const std::string& country)
{
    if (is_one_of(country, eastrel_east))
        return 15;
    if (is_one_of(country, eastrel_mainland))
        return 11;
    if (is_one_of(country, eastrel_islands))
        return 12;
    if (is_one_of(country, eastrel_west))
        return 14;
    // An unknown or empty country falls back to the whole region, row 10. Names must match
    // exactly, including letter case.
    if (!is_one_of(country, eastrel_north))
        return 10;
    return 13;
}

double distance(double lon, double lat, double to_lon, double to_lat)
{
    return std::hypot(lon - to_lon, lat - to_lat);
}

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

int choose_main_map(const TMapQuestion& question)
{
    switch (question.edition)
    {
    case 101:
    case 103:
        return westrel_map(question);
    case 104:
        return thornwing_map(question);
    case 105:
    case 115:
        return 25;
    case 106:
        return eastrel_map(question.country);
    case 111:
        return 16;
    case 112:
        return 17;
    case 113:
        return 18;
    case 114:
        return 1;
    default:
        return map_row::default_map;
    }
}

std::optional<int> choose_overview(int main_row, double latitude)
{
    switch (main_row)
    {
    case 16:
        // A locality without a position has latitude 0 and so gets the northern overview; exactly
        // -5 gets the southern one.
        return latitude > -5 ? map_row::venezuela_overview_north
                             : map_row::venezuela_overview_south;
    case 17:
        return map_row::second_country_overview;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 25:
        return map_row::continent;
    default:
        return std::nullopt;
    }
}

bool overview_on_main_map(int main_row)
{
    return main_row == 16;
}

TOffset overview_offset(int main_row, const TMapRecord& overview)
{
    if (overview_on_main_map(main_row))
        return {14, 161};
    const TMapRecord& main = map_record(main_row);
    // With row 25 (x_max 400, height 434) and the continent (y_max 359) this gives (410, 37).
    return {main.x_max + 10, (main.height - overview.y_max) / 2};
}

TMapChoice choose_maps(const TMapQuestion& question)
{
    TMapChoice maps;
    maps.main_row = choose_main_map(question);
    maps.main = map_record(maps.main_row);
    maps.picture_width = maps.main.width;
    maps.picture_height = maps.main.height;
    maps.inset_row = choose_overview(maps.main_row, question.latitude);
    if (maps.inset_row)
    {
        const TMapRecord& overview = map_record(*maps.inset_row);
        maps.inset_offset = overview_offset(maps.main_row, overview);
        maps.inset = shifted_map(overview, maps.inset_offset.dx, maps.inset_offset.dy);
        // An overview on the main picture adds no width. Beside it, row 25 with the continent
        // makes 410 + 10 + 270 = 690.
        if (!overview_on_main_map(maps.main_row))
            maps.picture_width = maps.main.width + 10 + overview.width;
    }
    return maps;
}

TMapPixel locality_pixel_on_main(const TMapChoice& maps, double longitude, double latitude)
{
    TMapPixel pixel = geo_to_pixel(maps.main, longitude, latitude);
    // The three zones below lie apart, so at most one shift applies. The inside flag is set before
    // them and describes the unshifted pixel.
    if (maps.main_row == 16)
    {
        // The country map's picture is drawn a little differently from its frame near the
        // lake in the west, on the peninsula in the north and in the south-west.
        if (distance(longitude, latitude, -72.0, 8.2) < 0.5)
            pixel.y += 10;
        const double d = distance(longitude, latitude, -69.1, 11.5);
        if (d < 0.9)
        {
            // The shift fades linearly to nothing at 0.9 degrees, so there is no jump at the rim:
            // 0.45 degrees from the centre it is 2 left and 6 down.
            pixel.x -= rounded(4 * (1 - d / 0.9));
            pixel.y += rounded(12 * (1 - d / 0.9));
        }
        // Grows with distance from the corner at (-64, 6): at (-67, 2), 5 degrees away, the point
        // moves 10 pixels right.
        if (latitude < 6 && longitude < -64)
            pixel.x += rounded(2 * distance(longitude, latitude, -64, 6));
    }
    else if (maps.main_row == 11)
    {
        const TMapRecord& map = maps.main;
        const double w = (longitude - map.west) / (map.east - map.west);
        const double s = (latitude - map.south) / (map.north - map.south);
        // Greatest in the middle and zero at the frame's edges: longitude 101 gives w = 0.5 and 8
        // pixels down. Beyond the frame the smaller fraction is negative and the shift reverses.
        pixel.y += rounded(16 * std::min(w, 1 - w));
        pixel.x += rounded(4 * std::min(s, 1 - s));
    }
    return pixel;
}

TMapPixel locality_pixel_on_inset(const TMapChoice& maps, double longitude, double latitude)
{
    TMapPixel pixel = geo_to_pixel(maps.inset, longitude, latitude);
    // Pixel y grows southwards, so subtracting moves the point up.
    if (!maps.inset.has_picture() && std::fabs(longitude - -59.83) <= 0.1 &&
        std::fabs(latitude - 3.17) <= 0.1)
        pixel.y -= 8;
    return pixel;
}

} // namespace velmora
