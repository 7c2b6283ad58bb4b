#include "areas/map_pictures.h"
#include "pictures/bitmap_resources.h"
#include "pictures/jpeg_pictures.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora
{
namespace
{

// The map's picture; at a scale above 1 the one drawn that many times larger.
std::optional<QImage> picture_of(const TMapRecord& map, int scale = 1)
{
    const std::string name =
        std::string(map.resource_name) + (scale > 1 ? std::string(MAP_fine_suffix) : "");
    return map.is_jpeg ? jpeg_from_resource(name) : bitmap_from_resource(name);
}

constexpr int scales[] = {1, MAP_fine_scale};

// The map colours: land is a light sand, water a light blue (coastlines a darker blue).
bool is_land(QRgb pixel)
{
    return qRed(pixel) > qBlue(pixel) + 15;
}
bool is_water(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 30;
}

// And each is there a second time, drawn twice as large for screens with finer pixels.
TEST(MapPictureResources, EveryMapPictureHasTheSizeOfItsRecord)
{
    for (int row = 0; row < MAP_record_count; ++row)
        for (const int scale : scales)
        {
            const TMapRecord& map = map_record(row);
            if (!map.has_picture())
                continue;
            const std::optional<QImage> picture = picture_of(map, scale);
            ASSERT_TRUE(picture) << map.resource_name << " at " << scale;
            EXPECT_EQ(picture->width(), map.width * scale) << map.resource_name;
            EXPECT_EQ(picture->height(), map.height * scale) << map.resource_name;
        }
}

struct TPlace
{
    int row;
    const char* name;
    double longitude;
    double latitude;
};

// Cities on the coast lie on the boundary of land and water, a few pixels at most from both.
TEST(MapPictureResources, CoastalCitiesLieOnTheCoastline)
{
    const TPlace places[] = {
        {5, "Lima", -77.04, -12.05},        {1, "Copacabana on the lake", -69.09, -16.17},
        {23, "Montevideo", -56.19, -34.90}, {25, "Guayaquil", -79.89, -2.19},
        {10, "Chennai", 80.27, 13.08},      {16, "Cumana", -64.18, 10.46},
        {15, "Manila", 120.98, 14.60},      {18, "Veracruz", -96.13, 19.18},
    };
    for (const TPlace& place : places)
    {
        const TMapRecord& map = map_record(place.row);
        const QImage picture = *picture_of(map);
        const TMapPixel centre = geo_to_pixel(map, place.longitude, place.latitude);
        ASSERT_TRUE(centre.inside) << place.name;
        bool land = false;
        bool water = false;
        constexpr int reach = 4;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const QRgb pixel = picture.pixel(centre.x + dx, centre.y + dy);
                land = land || is_land(pixel);
                water = water || is_water(pixel);
            }
        EXPECT_TRUE(land) << place.name;
        EXPECT_TRUE(water) << place.name;
    }
}

// On the larger pictures too, on every finer pixel of the place's pixel.
TEST(MapPictureResources, InlandIsLandAndTheOceanIsWater)
{
    struct TPlaceCase
    {
        TPlace place;
        bool land;
    };
    const TPlaceCase cases[] = {
        {{5, "Huancayo", -75.2, -12.07}, true}, {{23, "Brasilia", -47.9, -15.8}, true},
        {{10, "Nagpur", 79.1, 21.1}, true},     {{5, "Pacific", -80.5, -15}, false},
        {{23, "Atlantic", -40, -40}, false},    {{10, "Bay of Bengal", 88, 15}, false},
    };
    for (const TPlaceCase& c : cases)
        for (const int scale : scales)
        {
            const TMapRecord& map = map_record(c.place.row);
            const TMapPixel p = geo_to_pixel(map, c.place.longitude, c.place.latitude);
            const QImage picture = *picture_of(map, scale);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                {
                    const QRgb pixel = picture.pixel(p.x * scale + dx, p.y * scale + dy);
                    EXPECT_TRUE(c.land ? is_land(pixel) : is_water(pixel))
                        << c.place.name << " at " << scale;
                }
        }
}

} // namespace
} // namespace velmora
