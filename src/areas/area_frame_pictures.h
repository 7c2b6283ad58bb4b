#pragma once
// The pictures of the area selection frames: a map of the scheme's region whose areas are white
// closed shapes, and for each area the seed points from which the frame paints the area. The
// pictures are drawn from the same frames, so each seed lies inside its area.

#include "areas/area.h"
#include "areas/map_pictures.h"

#include <string_view>
#include <vector>

namespace velmora
{

struct TSeedPoint
{
    int x = 0;
    int y = 0;
};

struct TAreaFramePicture
{
    std::string_view resource_name; // a bitmap resource
    int width = 0;
    int height = 0;
    // The geographic frame the picture is drawn with (its map area is the whole picture).
    TMapRecord frame;
    // Per area of the scheme, in scheme order; an area without seeds cannot be painted.
    std::vector<std::vector<TSeedPoint>> seeds;
    // Areas too small to see at the picture's scale are drawn as a circle of this radius
    // around their first seed.
    std::vector<int> areas_drawn_as_circles;
};
inline constexpr int area_circle_radius = 4;

// Each picture is drawn a second time at twice its size, for screens with finer pixels, as the
// bitmap of its name followed by this suffix, as the maps are; its areas are the same shapes,
// finer.
inline constexpr int area_frame_fine_scale = MAP_fine_scale;
inline constexpr std::string_view area_frame_fine_suffix = MAP_fine_suffix;
// The pixels of a picture drawn scale times larger that cover the pixel of the seed.
std::vector<TSeedPoint> scaled_seed(TSeedPoint seed, int scale);

// The picture of the Westrel or Eastrel frame; null for schemes without one.
const TAreaFramePicture* area_frame_picture(TAreaFrameKind kind);

} // namespace velmora
