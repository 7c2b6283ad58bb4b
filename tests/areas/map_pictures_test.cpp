/*
 * Checks the table of map pictures and the rules that pick a map for a locality. The first tests
 * read rows through map_record and send longitudes and latitudes through geo_to_pixel and back
 * through pixel_to_geo. The later ones put an edition, country, position and map number to
 * choose_main_map and choose_maps, and a row and latitude to choose_overview. choose_maps joins
 * both answers: the main row, the overview row if there is one, and the offset at which the
 * overview lies in the combined picture. Most expectations sit in case tables, so a changed rule
 * shows up as a changed row there.
 */
#include "areas/map_choice.h"
#include "areas/map_pictures.h"
#include "core/edition.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora
{
namespace
{

// One frame corner and the pixel it must reach. The corner stands for a pair of limits, such as
// west with south, and the test looks up their values in the row itself.
struct TCornerCase
{
    int row;
    TMapCorner corner;
    int x;
    int y;
};

// The corners of the rows whose corners are fixed reach exactly their pixels.
TEST(MapPictures, GivenRowsMapTheirFrameCornersToTheirPixels)
{
    // A frame need not be upright or lie within its picture. Row 0 leans: its west edge runs from
    // x 14 in the south to x -3 in the north, so a negative pixel is a valid result here. Row 10
    // narrows towards the north on both sides.
    const TCornerCase cases[] = {
        {0, corner_west_south, 14, 345},   {0, corner_west_north, -3, 1},
        {0, corner_east_south, 303, 345},  {0, corner_east_north, 316, 1},
        {1, corner_west_south, 15, 639},   {1, corner_west_north, 15, 68},
        {1, corner_east_south, 566, 639},  {1, corner_east_north, 566, 68},
        {10, corner_west_south, 5, 356},   {10, corner_west_north, 16, 163},
        {10, corner_east_south, 489, 356}, {10, corner_east_north, 487, 163},
        {19, corner_west_south, 2, 97},    {19, corner_west_north, 2, 41},
        {19, corner_east_south, 120, 97},  {19, corner_east_north, 121, 41},
        {23, corner_west_south, 12, 359},  {23, corner_west_north, 12, 2},
        {23, corner_east_south, 257, 359}, {23, corner_east_north, 257, 2},
    };
    for (const TCornerCase& c : cases)
    {
        const TMapRecord& map = map_record(c.row);
        // The corner is split into two independent yes or no answers, because longitude and
        // latitude are picked separately in the call below.
        const bool west = c.corner == corner_west_south || c.corner == corner_west_north;
        const bool south = c.corner == corner_west_south || c.corner == corner_east_south;
        const TMapPixel pixel =
            geo_to_pixel(map, west ? map.west : map.east, south ? map.south : map.north);
        // The pixels are whole numbers, compared without tolerance. The exact south-west x of row
        // 0 is 13.6 and must come out as 14.
        EXPECT_EQ(pixel.x, c.x) << "row " << c.row << " corner " << c.corner;
        EXPECT_EQ(pixel.y, c.y) << "row " << c.row << " corner " << c.corner;
    }
}

// Spot checks of the limits behind the corner test. That test reads the limits from the same row
// it converts, so a wrong degree value would still land on the right corner pixel; here the
// degrees are compared with literals.
TEST(MapPictures, FixedFramesAreThoseOfTheTable)
{
    EXPECT_EQ(map_record(0).resource_name, "DEFAULT_BITMAP");
    EXPECT_FALSE(map_record(0).is_jpeg);
    EXPECT_DOUBLE_EQ(map_record(0).south, -22.7);
    EXPECT_DOUBLE_EQ(map_record(1).west, -69.57);
    EXPECT_TRUE(map_record(1).is_jpeg);
    EXPECT_DOUBLE_EQ(map_record(10).north, 20);
    EXPECT_FALSE(map_record(19).has_picture());
    EXPECT_DOUBLE_EQ(map_record(23).east, -34.8);
    EXPECT_TRUE(map_record(23).is_jpeg);
}

TEST(MapPictures, InteriorPointsInterpolateBetweenTheCorners)
{
    // The middle of the tilted default map lies halfway between the middles of its edges:
    // x = 13.6 + (-17)(0.5) + 289.05(0.5) + (30.65)(0.25) = 157.2875, y = 345 - 172 = 173.
    const TMapRecord& map = map_record(0);
    // Longitude -64 is half way east and latitude -16.125 half way north, so both fractions are
    // 0.5 and their product, which weights the tilt term, is 0.25. The exact position keeps its
    // decimals, hence the tiny tolerance.
    const TPixelPosition exact = geo_to_pixel_exact(map, -64, (-22.7 + -9.55) / 2);
    EXPECT_NEAR(exact.x, 157.2875, 1e-9);
    EXPECT_NEAR(exact.y, 173, 1e-9);
    // The same point as whole pixels: 157.2875 becomes 157. This result also carries the inside
    // flag, which a point in the middle of the frame must set.
    const TMapPixel pixel = geo_to_pixel(map, -64, (-22.7 + -9.55) / 2);
    EXPECT_EQ(pixel.x, 157);
    EXPECT_EQ(pixel.y, 173);
    EXPECT_TRUE(pixel.inside);
    // A quarter of the way east and three quarters north on the region map.
    const TMapPixel region = geo_to_pixel(map_record(10), 82.5, 15);
    // x = 5 + 11(0.75) + 484(0.25) + (-13)(0.1875) = 131.8125; y = 356 - 193(0.75) = 211.25
    EXPECT_EQ(region.x, 132);
    // The pair shows rounding to the nearest pixel, not cutting off: 131.8125 goes up to 132 while
    // 211.25 goes down to 211.
    EXPECT_EQ(region.y, 211);
}

// A point slightly outside the frame still counts as inside. Ten pixels is the last distance
// accepted and eleven the first refused, tested on the west side.
TEST(MapPictures, InsideAllowsTenPixelsAroundTheMapArea)
{
    const TMapRecord& map = map_record(23); // x 12..257, y 2..359
    // Turns a distance in pixels into degrees: 245 pixels over 46.48 degrees give about 5.27
    // pixels a degree, so ten pixels west are about 1.9 degrees.
    const double per_degree_x = (257 - 12) / (-34.8 - -81.28);
    struct
    {
        double pixels_west; // of the west edge
        bool inside;
    } cases[] = {{0, true}, {8, true}, {10, true}, {11, false}, {30, false}};
    for (const auto& c : cases)
    {
        // Latitude -20 lies well within the frame, so the longitude alone decides the answer.
        const TMapPixel pixel = geo_to_pixel(map, -81.28 - c.pixels_west / per_degree_x, -20);
        EXPECT_EQ(pixel.inside, c.inside) << c.pixels_west;
    }
    // The row's north limit is 12.5, so latitude 20 is 7.5 degrees beyond it and outside the
    // margin.
    EXPECT_FALSE(geo_to_pixel(map, -60, 20).inside);   // far north
    EXPECT_TRUE(geo_to_pixel(map, -60, -56.5).inside); // a few pixels south
}

TEST(MapPictures, PixelToGeoInvertsTheCorners)
{
    // Runs over the whole table, rows without a picture included, since those need a working
    // conversion in both directions too.
    for (int row = 0; row < MAP_record_count; ++row)
    {
        const TMapRecord& map = map_record(row);
        // The fractions 0.3 and 0.7 differ and avoid the middle, so an inverse that mixed up the
        // axes or ignored the tilt would not return the same point by luck.
        const double lon = map.west + (map.east - map.west) * 0.3;
        const double lat = map.south + (map.north - map.south) * 0.7;
        // The exact position goes back, not the rounded pixel: rounding can move a point by up to
        // half a pixel, far more than the 1e-9 degrees allowed below.
        const auto back = pixel_to_geo(map, geo_to_pixel_exact(map, lon, lat));
        // The inverse may give no result. The assertion stops the test before the empty optional
        // would be dereferenced.
        ASSERT_TRUE(back) << row;
        EXPECT_NEAR(back->longitude, lon, 1e-9) << row;
        EXPECT_NEAR(back->latitude, lat, 1e-9) << row;
    }
}

TEST(MapPictures, EveryPictureHoldsItsMapArea)
{
    for (int row = 0; row < MAP_record_count; ++row)
    {
        const TMapRecord& map = map_record(row);
        // The area must have a positive extent in both directions. Its far limits may equal the
        // picture's width and height, so those two comparisons accept equality.
        EXPECT_LT(map.x_min, map.x_max) << row;
        EXPECT_LT(map.y_min, map.y_max) << row;
        EXPECT_LE(map.x_max, map.width) << row;
        EXPECT_LE(map.y_max, map.height) << row;
    }
}

// Which picture each row of the table holds; an index outside the table gives the default map.
// An empty name: the overview is drawn on its main map's picture.
struct TPictureCase
{
    int row;
    const char* picture;
    bool is_jpeg;
};

TEST(MapPictures, EveryRowHoldsItsPicture)
{
    // Rows 0 to 25 stand here in table order, followed by indexes just below, just above and far
    // above the table. Those must fall back to the contents of row 0 instead of reading past the
    // ends.
    const TPictureCase cases[] = {
        {0, "DEFAULT_BITMAP", false},
        {1, "BORVANIA_JPEG", true},
        {2, "NORTHERN_ANDES_JPEG", true},
        {3, "SOUTHERN_CONE_JPEG", true},
        {4, "CENTRAL_ANDES_JPEG", true},
        {5, "PELESSA_JPEG", true},
        {6, "PALANDRA_JPEG", true},
        {7, "ATLANTIC_FOREST_JPEG", true},
        {8, "AMAZON_BASIN_JPEG", true},
        {9, "TROPICAL_SOUTH_AMERICA_JPEG", true},
        {10, "EASTREL_REGION_BITMAP", false},
        {11, "EASTREL_MAINLAND_BITMAP", false},
        {12, "EASTREL_ISLANDS_BITMAP", false},
        {13, "EASTREL_NORTH_BITMAP", false},
        {14, "EASTREL_WEST_BITMAP", false},
        {15, "EASTREL_EAST_BITMAP", false},
        {16, "ORVANIA_BITMAP", false},
        {17, "TAMSELIA_BITMAP", false},
        {18, "QUILLONIA_JPEG", true},
        {19, "", false},
        {20, "", false},
        {21, "", false},
        {22, "", false},
        {23, "CONTINENT_JPEG", true},
        {24, "", false},
        {25, "KORRINIA_JPEG", true},
        {-1, "DEFAULT_BITMAP", false},
        {26, "DEFAULT_BITMAP", false},
        {1000, "DEFAULT_BITMAP", false},
    };
    for (const TPictureCase& c : cases)
    {
        const TMapRecord& map = map_record(c.row);
        EXPECT_EQ(map.resource_name, c.picture) << "row " << c.row;
        EXPECT_EQ(map.is_jpeg, c.is_jpeg) << "row " << c.row;
        // The expected name is wrapped in a std::string so that its characters are compared; two
        // plain character pointers would be compared by address.
        EXPECT_EQ(map.has_picture(), std::string(c.picture) != "") << "row " << c.row;
    }
}

// The first five fields make up the question; row and picture are the expected answer. The picture
// repeats what the row implies, so a failure tells a wrong choice from a wrong table entry.
struct TChoiceCase
{
    int edition;
    const char* country;
    double longitude;
    double latitude;
    int map_number;
    int row;
    const char* picture;
};

TEST(MapChoice, MainMapByEditionCountryPositionAndMapNumber)
{
    // The order of the rules is fixed by cases in which two of them apply. Borders are tested in
    // pairs on both sides of a limit: with longitude -69.5 a point is outside the first box and
    // with -69.51 inside. At (-69.7, -10) the first and second boxes both match and the first must
    // win. Moving a limit or swapping two tests in the chooser breaks such a pair.
    const TChoiceCase cases[] = {
        // Westrel: map number 4, the home countries, then the position.
        {101, "Pelessa", -75, -10, 4, 4, "CENTRAL_ANDES_JPEG"},
        {101, "Borvania", 0, 0, 4, 4, "CENTRAL_ANDES_JPEG"},
        {101, "Pelessa", 0, 0, 0, 5, "PELESSA_JPEG"},
        {101, "Pelessa", 0, 0, 2, 5, "PELESSA_JPEG"}, // only map number 4 counts
        {101, "Borvania", 0, 0, 1, 1, "BORVANIA_JPEG"},
        {101, "Palandra", 0, 0, 0, 6, "PALANDRA_JPEG"},
        {101, "pelessa", 0, 0, 0, 23, "CONTINENT_JPEG"}, // compared with its letter case
        {101, "Arvenna", 0, 0, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -75, -10, 0, 5, "PELESSA_JPEG"},
        {101, "Arvenna", -65, -15, 0, 1, "BORVANIA_JPEG"},
        {101, "Arvenna", -58, -25, 0, 6, "PALANDRA_JPEG"},
        {101, "", -50, -10, 0, 23, "CONTINENT_JPEG"},
        // The first home country's box: the limits themselves are outside.
        {101, "Arvenna", -81, -10, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -80.99, -10, 0, 5, "PELESSA_JPEG"},
        {101, "Arvenna", -69.5, -5, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -69.51, -5, 0, 5, "PELESSA_JPEG"},
        {101, "Arvenna", -75, -18.25, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -75, -18.24, 0, 5, "PELESSA_JPEG"},
        {101, "Arvenna", -75, 0.1, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -75, 0.09, 0, 5, "PELESSA_JPEG"},
        // The second home country's box; where it overlaps the first, the first wins.
        {101, "Arvenna", -69.9, -20, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -69.89, -20, 0, 1, "BORVANIA_JPEG"},
        {101, "Arvenna", -57.6, -15, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -57.61, -15, 0, 1, "BORVANIA_JPEG"},
        {101, "Arvenna", -65, -23, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -65, -22.99, 0, 1, "BORVANIA_JPEG"},
        {101, "Arvenna", -65, -9.5, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -65, -9.51, 0, 1, "BORVANIA_JPEG"},
        {101, "Arvenna", -69.7, -10, 0, 5, "PELESSA_JPEG"},
        // The third home country's box; where it overlaps the second, the second wins.
        {101, "Arvenna", -63, -25, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -62.99, -25, 0, 6, "PALANDRA_JPEG"},
        {101, "Arvenna", -53.5, -25, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -53.51, -25, 0, 6, "PALANDRA_JPEG"},
        {101, "Arvenna", -58, -28.33, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -58, -28.32, 0, 6, "PALANDRA_JPEG"},
        {101, "Arvenna", -55, -18.66, 0, 23, "CONTINENT_JPEG"},
        {101, "Arvenna", -55, -18.67, 0, 6, "PALANDRA_JPEG"},
        {101, "Arvenna", -60, -20, 0, 1, "BORVANIA_JPEG"},
        // Edition 103 follows the same rules.
        {103, "Arvenna", -75, -10, 0, 5, "PELESSA_JPEG"},
        {103, "Arvenna", 0, 0, 4, 4, "CENTRAL_ANDES_JPEG"},
        {103, "Borvania", 0, 0, 0, 1, "BORVANIA_JPEG"},
        {103, "Palandra", 0, 0, 0, 6, "PALANDRA_JPEG"},
        {103, "Arvenna", -58, -25, 0, 6, "PALANDRA_JPEG"},
        {103, "", 0, 0, 0, 23, "CONTINENT_JPEG"},
        // Thornwing: map numbers, then the countries.
        {104, "Pelessa", 0, 0, 2, 2, "NORTHERN_ANDES_JPEG"},
        {104, "Borvania", 0, 0, 2, 2, "NORTHERN_ANDES_JPEG"},
        {104, "Pelessa", 0, 0, 3, 8, "AMAZON_BASIN_JPEG"},
        {104, "Pelessa", 0, 0, 8, 8, "AMAZON_BASIN_JPEG"},
        {104, "Pelessa", 0, 0, 4, 4, "CENTRAL_ANDES_JPEG"},
        {104, "Pelessa", 0, 0, 5, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "Korrinia", 0, 0, 5, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "Pelessa", 0, 0, 6, 7, "ATLANTIC_FOREST_JPEG"},
        {104, "Pelessa", 0, 0, 7, 3, "SOUTHERN_CONE_JPEG"},
        {104, "Borvania", 0, 0, 1, 1, "BORVANIA_JPEG"},
        {104, "Borvania", 0, 0, 0, 1, "BORVANIA_JPEG"},
        {104, "Pelessa", 0, 0, 1, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "", 0, 0, 0, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "Korrinia", -78, 0, 1, 25, "KORRINIA_JPEG"},
        {104, "Korrinia", -78, 0, 9, 25, "KORRINIA_JPEG"},
        {104, "Korrinia", -78, 5, 0, 25, "KORRINIA_JPEG"},
        {104, "korrinia", -78, 0, 0, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "Coldera", -75, 1.49, 0, 25, "KORRINIA_JPEG"},
        {104, "Coldera", -75, 1.5, 0, 9, "TROPICAL_SOUTH_AMERICA_JPEG"},
        {104, "Coldera", -75, -3, 9, 25, "KORRINIA_JPEG"},
        // The editions of one country map.
        {105, "Pelessa", 0, 0, 2, 25, "KORRINIA_JPEG"},
        {105, "", 0, 0, 0, 25, "KORRINIA_JPEG"},
        {115, "", 0, 0, 0, 25, "KORRINIA_JPEG"},
        {115, "Coldera", -75, 5, 4, 25, "KORRINIA_JPEG"},
        // Eastrel: the country groups, each by its first and last country.
        {106, "Filamar", 0, 0, 0, 15, "EASTREL_EAST_BITMAP"},
        {106, "Taivora", 0, 0, 0, 15, "EASTREL_EAST_BITMAP"},
        {106, "Filamar", 0, 0, 4, 15, "EASTREL_EAST_BITMAP"}, // map numbers do not count
        {106, "Burmana", 0, 0, 0, 11, "EASTREL_MAINLAND_BITMAP"},
        {106, "Kambria", 0, 0, 0, 11, "EASTREL_MAINLAND_BITMAP"},
        {106, "Malandra", 0, 0, 0, 11, "EASTREL_MAINLAND_BITMAP"},
        {106, "Indosia", 0, 0, 0, 12, "EASTREL_ISLANDS_BITMAP"},
        {106, "Timora", 0, 0, 0, 12, "EASTREL_ISLANDS_BITMAP"},
        {106, "Papuara", 0, 0, 0, 12, "EASTREL_ISLANDS_BITMAP"},
        {106, "Indara", 0, 0, 0, 14, "EASTREL_WEST_BITMAP"},
        {106, "Serandib", 0, 0, 0, 14, "EASTREL_WEST_BITMAP"},
        {106, "Chinara", 0, 0, 0, 13, "EASTREL_NORTH_BITMAP"},
        {106, "Nepara", 0, 0, 0, 13, "EASTREL_NORTH_BITMAP"},
        {106, "Bhutara", 0, 0, 0, 13, "EASTREL_NORTH_BITMAP"},
        {106, "Arvenna", 0, 0, 0, 10, "EASTREL_REGION_BITMAP"},
        {106, "filamar", 0, 0, 0, 10, "EASTREL_REGION_BITMAP"},
        {106, "", 0, 0, 0, 10, "EASTREL_REGION_BITMAP"},
        // One map each, whatever the locality.
        {111, "Arvenna", -70, 10, 4, 16, "ORVANIA_BITMAP"},
        {111, "", 0, 0, 0, 16, "ORVANIA_BITMAP"},
        {112, "", 0, 0, 0, 17, "TAMSELIA_BITMAP"},
        {112, "Borvania", -65, -15, 2, 17, "TAMSELIA_BITMAP"},
        {113, "", 0, 0, 0, 18, "QUILLONIA_JPEG"},
        {113, "Pelessa", -100, 20, 4, 18, "QUILLONIA_JPEG"},
        {114, "", 0, 0, 3, 1, "BORVANIA_JPEG"},
        {114, "Palandra", -58, -25, 0, 1, "BORVANIA_JPEG"},
        // Editions without a map of their own.
        {102, "Borvania", -65, -15, 4, 0, "DEFAULT_BITMAP"},
        {116, "", 0, 0, 0, 0, "DEFAULT_BITMAP"},
        {100, "Pelessa", -75, -10, 0, 0, "DEFAULT_BITMAP"},
        {107, "", 0, 0, 0, 0, "DEFAULT_BITMAP"},
        {110, "Filamar", 0, 0, 0, 0, "DEFAULT_BITMAP"},
        {0, "", 0, 0, 0, 0, "DEFAULT_BITMAP"},
    };
    for (const TChoiceCase& c : cases)
    {
        const TMapQuestion question{c.edition, c.country, c.longitude, c.latitude, c.map_number};
        // All cases share the same assertion lines, so a failure alone would not tell which case
        // it belongs to. The trace adds the question and ends with this turn of the loop.
        SCOPED_TRACE(testing::Message() << c.edition << " " << c.country << " (" << c.longitude
                                        << ", " << c.latitude << ") map " << c.map_number);
        EXPECT_EQ(choose_main_map(question), c.row);
        // The full choice must agree with the bare row number above, and its main record must be
        // the one of that row.
        const TMapChoice maps = choose_maps(question);
        EXPECT_EQ(maps.main_row, c.row);
        EXPECT_EQ(maps.main.resource_name, c.picture);
    }
}

// The overview of each main map, with the latitude of the locality: none, the continent, or
// one drawn on the main map's picture (an empty picture name).
struct TOverviewCase
{
    int main_row;
    double latitude;
    // Empty when the main map has no overview; the test compares it as a whole, so two empty
    // values count as equal.
    std::optional<int> overview;
    const char* picture; // of the overview; nullptr when there is none
};

TEST(MapChoice, OverviewsOfTheMainMaps)
{
    // The first block takes main rows 0 to 25 and one index beyond either end, at the equator. For
    // row 16 the limit belongs to the southern overview: -4.99 still gives row 19, -5 already
    // gives row 20.
    const TOverviewCase cases[] = {
        {0, 0, std::nullopt, nullptr},
        {1, 0, 23, "CONTINENT_JPEG"},
        {2, 0, 23, "CONTINENT_JPEG"},
        {3, 0, 23, "CONTINENT_JPEG"},
        {4, 0, 23, "CONTINENT_JPEG"},
        {5, 0, 23, "CONTINENT_JPEG"},
        {6, 0, 23, "CONTINENT_JPEG"},
        {7, 0, std::nullopt, nullptr},
        {8, 0, 23, "CONTINENT_JPEG"},
        {9, 0, std::nullopt, nullptr},
        {10, 0, std::nullopt, nullptr},
        {11, 0, std::nullopt, nullptr},
        {12, 0, std::nullopt, nullptr},
        {13, 0, std::nullopt, nullptr},
        {14, 0, std::nullopt, nullptr},
        {15, 0, std::nullopt, nullptr},
        {16, 0, 19, ""},
        {17, 0, 24, ""},
        {18, 0, std::nullopt, nullptr},
        {19, 0, std::nullopt, nullptr},
        {20, 0, std::nullopt, nullptr},
        {21, 0, std::nullopt, nullptr},
        {22, 0, std::nullopt, nullptr},
        {23, 0, std::nullopt, nullptr},
        {24, 0, std::nullopt, nullptr},
        {25, 0, 23, "CONTINENT_JPEG"},
        {-1, 0, std::nullopt, nullptr},
        {26, 0, std::nullopt, nullptr},
        // The country map's two overviews meet at 5 degrees south.
        {16, 12, 19, ""},
        {16, -4.99, 19, ""},
        {16, -5, 20, ""},
        {16, -20, 20, ""},
        // The others do not depend on the latitude.
        {17, -30, 24, ""},
        {1, -30, 23, "CONTINENT_JPEG"},
        {25, 12, 23, "CONTINENT_JPEG"},
        {11, -30, std::nullopt, nullptr},
    };
    for (const TOverviewCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.main_row << " at " << c.latitude);
        const std::optional<int> overview = choose_overview(c.main_row, c.latitude);
        EXPECT_EQ(overview, c.overview);
        // The comparison above lets the test go on after a failure, so both sides are checked
        // again before the overview is dereferenced and its picture compared.
        if (overview && c.picture)
        {
            EXPECT_EQ(map_record(*overview).resource_name, c.picture);
        }
    }
}

TEST(MapChoice, OverviewBesideTheMainMapCentredVertically)
{
    // Row 1: x max 566, height 654; the continent's y max is 359.
    const TMapChoice maps = choose_maps({114, "", 0, 0, 0});
    EXPECT_EQ(maps.main_row, 1);
    // The remaining expectations describe row 23, so another overview or none would make them
    // meaningless; the assertion ends the test here.
    ASSERT_EQ(maps.inset_row, 23);
    // Across, the overview starts 10 pixels after the main map's x max: 566 + 10 = 576. Down, it
    // is centred: (654 - 359) / 2 = 147.5, cut to 147. The parentheses keep the macro from
    // splitting the braces at their comma.
    EXPECT_EQ(maps.inset_offset, (TOffset{576, 147}));
    // The total of 861 starts from 581, not from the x max of 566 that the offset uses. The height
    // stays at 654, because the centred overview does not reach beyond it.
    EXPECT_EQ(maps.picture_width, 581 + 10 + 270);
    EXPECT_EQ(maps.picture_height, 654);
    // The overview's frame corners moved with it.
    const TMapPixel corner = geo_to_pixel(maps.inset, -81.28, 12.5);
    // Row 23 has this corner at (12, 2) in the table. The chosen overview record already includes
    // the offset, so callers get pixels of the combined picture and must not add the offset again.
    EXPECT_EQ(corner.x, 12 + 576);
    EXPECT_EQ(corner.y, 2 + 147);
    // The area limits move by the same offset as the corners; otherwise the area and the converted
    // points would no longer match.
    EXPECT_EQ(maps.inset.x_min, 12 + 576);
    EXPECT_EQ(maps.inset.y_max, 359 + 147);
}

TEST(MapChoice, CountryMapCarriesItsOverviewOnItsPicture)
{
    const TMapChoice maps = choose_maps({111, "", -66, 7, 0});
    EXPECT_EQ(maps.inset_offset, (TOffset{14, 161}));
    // This overview lies within the main picture, so the combined picture gets no extra width.
    EXPECT_EQ(maps.picture_width, map_record(16).width);
    const TMapPixel corner = geo_to_pixel(maps.inset, -80, -5);
    // Row 19 has its south-west corner at (2, 97) in the table; adding the offset (14, 161) gives
    // (16, 258).
    EXPECT_EQ(corner.x, 16);
    EXPECT_EQ(corner.y, 258);
    EXPECT_EQ(choose_maps({111, "", -66, -6, 0}).inset_row, 20);
    // An edition without an overview leaves the row empty instead of giving some default row.
    EXPECT_FALSE(choose_maps({106, "", 0, 0, 0}).inset_row);
}

TEST(MapChoice, CountryMapShiftsLocalitiesNearItsEdges)
{
    const TMapChoice maps = choose_maps({111, "", 0, 0, 0});
    // Returns how far the locality's mark is moved from its true pixel. Taking the difference
    // keeps the expectations free of the map's own scale. Positive values mean right and down.
    const auto shift = [&](double lon, double lat)
    {
        const TMapPixel plain = geo_to_pixel(maps.main, lon, lat);
        const TMapPixel moved = locality_pixel_on_main(maps, lon, lat);
        return TOffset{moved.x - plain.x, moved.y - plain.y};
    };
    EXPECT_EQ(shift(-72.0, 8.4), (TOffset{0, 10}));
    EXPECT_EQ(shift(-72.0, 8.8), (TOffset{0, 0}));
    // Here the full shift applies. The next case lies 0.45 degrees further south and gets half of
    // it, so the shift fades with distance instead of ending abruptly.
    EXPECT_EQ(shift(-69.1, 11.5), (TOffset{-4, 12}));
    EXPECT_EQ(shift(-69.1, 11.05), (TOffset{-2, 6})); // d = 0.45: half the shift
    EXPECT_EQ(shift(-67, 3), (TOffset{8, 0}));        // 2 d' = 2 sqrt(9 + 9) = 8.49
    EXPECT_EQ(shift(-63, 3), (TOffset{0, 0}));

    const TMapChoice mainland = choose_maps({106, "Laovia", 0, 0, 0});
    const TMapRecord& map = mainland.main;
    // A quarter of the way east and half way north. The fractions differ on purpose: the downward
    // shift follows the first and the sideways shift the second, and swapping them would give 8
    // and 1 instead of 4 and 2.
    const double lon = map.west + (map.east - map.west) * 0.25;
    const double lat = map.south + (map.north - map.south) * 0.5;
    const TMapPixel plain = geo_to_pixel(map, lon, lat);
    const TMapPixel moved = locality_pixel_on_main(mainland, lon, lat);
    EXPECT_EQ(moved.y - plain.y, 4); // 16 * 0.25
    EXPECT_EQ(moved.x - plain.x, 2); // 4 * 0.5

    // On the overview drawn within the country map, this point is moved 8 pixels up. The same
    // point on an overview beside its main map, checked next, keeps its plain height.
    const TMapPixel near_point = locality_pixel_on_inset(maps, -59.83, 3.17);
    EXPECT_EQ(near_point.y, geo_to_pixel(maps.inset, -59.83, 3.17).y - 8);
    const TMapChoice beside = choose_maps({114, "", -59.83, 3.17, 0});
    EXPECT_EQ(locality_pixel_on_inset(beside, -59.83, 3.17).y,
              geo_to_pixel(beside.inset, -59.83, 3.17).y);
}

} // namespace
} // namespace velmora
