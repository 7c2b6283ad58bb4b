#pragma once
// Composing a distribution map window's picture: the main map (and its overview) with the
// species' distribution drawings laid over them. A drawing's pure red marks the range, shown
// as a blue hatch over the map; its pure blue is shown as it is; everything else is left out.

#include "areas/map_choice.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora
{

// Every picture here is placed in the map's pixels. A picture whose device pixel ratio is scale
// (a whole number) has scale × scale pixels to a pixel of the map, for screens with finer pixels:
// what is laid over it is drawn with those finer pixels.

// The main map at (0, 0) and the overview, when there is one beside the main map, at its offset
// with the picture right of the main map filled with the overview's background (the colour 5
// pixels right of and below the overview's origin). An overview on the main map's own picture is
// already part of it. The map pictures given have the scale's device pixel ratio.
QImage compose_map_pictures(const TMapChoice& maps, const QImage& main_picture,
                            const std::optional<QImage>& overview_picture, int scale = 1);

// The pixel rectangle of a distribution drawing's frame (west/north to east/south) on a map.
QRect distribution_rect(const TMapRecord& map, double west, double north, double east,
                        double south);

struct TDistributionDrawing
{
    std::span<const std::uint8_t> dib; // a packed bitmap block ("CF" rule applies)
    bool is_mask = true;
    QRect target;   // where it is stretched to
    QRect map_area; // only this part of the layer changes
};
// A white layer of size with the drawings stretched into their rectangles.
QImage distribution_layer(QSize size, const std::vector<TDistributionDrawing>& drawings,
                          int scale = 1);

// Lays the layer (of the picture's size and scale) over the picture: pure red becomes the
// hatch, whose lines are one pixel of the map wide at any scale; pure blue stays blue.
void merge_distribution(QImage& picture, const QImage& layer);

// True when the coloured pixels of the layer right of x_from span less than 10 pixels in width
// plus height (and there are some), so that a marker must keep the range visible.
bool range_too_small_to_see(const QImage& layer, int x_from);

// The marker: the 5 by 5 square around the centre less its corners; with ring, a white ring on
// the 7 by 7 square less its corners wherever the pixel is not the marker colour already.
void draw_marker(QImage& picture, QPoint centre, QColor colour, bool ring);

} // namespace velmora
