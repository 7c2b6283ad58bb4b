#pragma once
// Drawing the program's map pictures from the GSHHG coastlines, borders and rivers: every
// pixel is coloured by whether its position (through the map's own corners) is land or water,
// then coastlines, borders and rivers are drawn through the same corners.

#include "areas/area_frame_pictures.h"
#include "areas/map_pictures.h"
#include "gshhg.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace velmora::mapmaker
{

struct TGeography
{
    TShoreBins shores;
    TLineBins borders;
    TLineBins rivers;
};

namespace colours
{
inline const QColor sea{166, 206, 234};
inline const QColor land{236, 230, 201};
inline const QColor coast{84, 120, 158};
inline const QColor border{150, 62, 62};
inline const QColor river{64, 128, 204};
inline const QColor frame_sea{190, 214, 236};
inline const QColor frame_other_land{214, 214, 214};
} // namespace colours

// Fills the part of the picture that area (in the map's pixels) covers with land and water of
// map; smooth averages four samples per pixel (for JPEG pictures). A picture whose device pixel
// ratio is larger than 1 has that many pixels to a pixel of the map.
void fill_land_and_water(QImage& picture, const TMapRecord& map, const TShoreBins& shores,
                         QRect area, bool smooth);
// Coastlines, borders (and rivers when asked) of map, clipped to area.
void draw_lines(QImage& picture, const TMapRecord& map, const TGeography& geography, QRect area,
                bool smooth, bool with_rivers);

// One of the built-in map pictures (with its insets and legend); scale times its size, for the
// screens with finer pixels.
QImage draw_map_picture(int row, const TGeography& geography, int scale = 1);
// The picture of an area selection frame: the scheme's areas white, other land grey; scale
// times the frame's size, for the screens with finer pixels.
QImage draw_area_frame_picture(const TAreaFramePicture& frame, const TGeography& geography,
                               int scale = 1);

} // namespace velmora::mapmaker
