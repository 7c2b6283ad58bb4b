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

std::optional<QImage> picture_of(const TMapRecord& map)
{
    const std::string name(map.resource_name);
    return map.is_jpeg ? jpeg_from_resource(name) : bitmap_from_resource(name);
}

// The map colours: land is a light sand, water a light blue (coastlines a darker blue).
bool is_land(QRgb pixel)
{
    return qRed(pixel) > qBlue(pixel) + 15;
}
bool is_water(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 30;
}

TEST(MapPictureResources, EveryMapPictureHasTheSizeOfItsRecord)
{
    for (int row = 0; row < MAP_record_count; ++row)
    {
        const TMapRecord& map = map_record(row);
        if (!map.has_picture())
            continue;
        const std::optional<QImage> picture = picture_of(map);
        ASSERT_TRUE(picture) << map.resource_name;
        EXPECT_EQ(picture->width(), map.width) << map.resource_name;
        EXPECT_EQ(picture->height(), map.height) << map.resource_name;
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

TEST(MapPictureResources, InlandIsLandAndTheOceanIsWater)
{
    const TPlace inland[] = {
        {5, "Huancayo", -75.2, -12.07}, {23, "Brasilia", -47.9, -15.8}, {10, "Nagpur", 79.1, 21.1}};
    for (const TPlace& place : inland)
    {
        const TMapRecord& map = map_record(place.row);
        const TMapPixel p = geo_to_pixel(map, place.longitude, place.latitude);
        EXPECT_TRUE(is_land(picture_of(map)->pixel(p.x, p.y))) << place.name;
    }
    const TPlace sea[] = {
        {5, "Pacific", -80.5, -15}, {23, "Atlantic", -40, -40}, {10, "Bay of Bengal", 88, 15}};
    for (const TPlace& place : sea)
    {
        const TMapRecord& map = map_record(place.row);
        const TMapPixel p = geo_to_pixel(map, place.longitude, place.latitude);
        EXPECT_TRUE(is_water(picture_of(map)->pixel(p.x, p.y))) << place.name;
    }
}

} // namespace
} // namespace velmora
