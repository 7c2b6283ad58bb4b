#include "areas/area_frame_pictures.h"

namespace velmora
{

namespace
{

// x = a + b longitude, y = c - d latitude, over the given frame.
TMapRecord linear_frame(double a, double b, double c, double d, double west, double east,
                        double south, double north, int width, int height)
{
    const auto x = [&](double lon) { return a + b * lon; };
    const auto y = [&](double lat) { return c - d * lat; };
    TMapRecord frame;
    frame.x_min = 0;
    frame.x_max = width - 1;
    frame.y_min = 0;
    frame.y_max = height - 1;
    frame.width = width;
    frame.height = height;
    frame.west = west;
    frame.east = east;
    frame.south = south;
    frame.north = north;
    frame.corners = {
        {{x(west), y(south)}, {x(west), y(north)}, {x(east), y(south)}, {x(east), y(north)}}};
    return frame;
}

TAreaFramePicture westrel_picture()
{
    TAreaFramePicture picture;
    picture.resource_name = "SOUTH_AMERICA_CONTOURS";
    picture.width = 240;
    picture.height = 348;
    // The continent at about 4.4 pixels per degree, placed so that the three home countries
    // hold the frame's seed points.
    picture.frame = linear_frame(375.05, 4.426, 67.53, 4.913, -82, -34, -56, 13.5, 240, 348);
    picture.seeds.resize(21);
    picture.seeds[13] = {{40, 120}};
    picture.seeds[14] = {{90, 150}};
    picture.seeds[15] = {{110, 180}, {125, 195}};
    return picture;
}

TAreaFramePicture eastrel_picture()
{
    TAreaFramePicture picture;
    picture.resource_name = "EASTREL_MAP_BITMAP";
    picture.width = 600;
    picture.height = 388;
    // 8 pixels per degree from 67 east and 37 north.
    picture.frame = linear_frame(-536, 8, 296, 8, 67, 142, -11.5, 37, 600, 388);
    picture.seeds = {
        {{78, 180}, {208, 86}},                                       // IN, with the north-east
        {{110, 234}},                                                 // SR
        {{136, 70}},                                                  // NE
        {{232, 124}},                                                 // BU
        {{276, 172}, {258, 224}, {272, 242}},                         // TH, with its peninsula
        {{284, 140}, {303, 194}, {310, 128}, {318, 206}, {310, 216}}, // IC: three countries
        {{280, 264}},                                                 // MA
        {{295, 285}},                                                 // SI
        {{376, 292}},                                                 // BO
        {{276, 300}},                                                 // SU
        {{344, 354}},                                                 // JA
        {{385, 363}},                                                 // BA
        {{394, 365}, {432, 365}, {424, 374}, {464, 370}},             // LE
        {{426, 312}},                                                 // SW
        {{488, 288}},                                                 // HA
        {{500, 321}, {477, 323}},                                     // MO
        {{304, 40}, {342, 142}}, // CH, with its southern island
        {{377, 118}},            // HK
        {{432, 106}},            // TA
        // PH: the islands large enough to be seen on the picture.
        {{434, 164}, {464, 236}, {464, 200}, {444, 207}, {447, 216}, {458, 217}, {432, 193}},
    };
    picture.areas_drawn_as_circles = {7, 17};
    return picture;
}

} // namespace

const TAreaFramePicture* area_frame_picture(TAreaFrameKind kind)
{
    static const TAreaFramePicture westrel = westrel_picture();
    static const TAreaFramePicture eastrel = eastrel_picture();
    switch (kind)
    {
    case TAreaFrameKind::westrel:
        return &westrel;
    case TAreaFrameKind::eastrel:
        return &eastrel;
    case TAreaFrameKind::country:
        break;
    }
    return nullptr;
}

std::vector<TSeedPoint> scaled_seed(TSeedPoint seed, int scale)
{
    std::vector<TSeedPoint> pixels;
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            pixels.push_back({seed.x * scale + dx, seed.y * scale + dy});
    return pixels;
}

} // namespace velmora
