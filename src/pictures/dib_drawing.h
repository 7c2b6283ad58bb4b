#pragma once
// Drawing packed bitmaps and bitmaps with Qt.

#include "pictures/packed_dib.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <span>

namespace velmora
{

// The image of a packed bitmap block ("CF" rule applied) of 1, 4, 8, 16 (5-5-5), 24 or 32 bits,
// bottom-up or top-down, uncompressed or run-length 8-bit. Rows the block does not hold are
// colour 0 bytes; an index past the colour table is black. A null image for a damaged or too
// large bitmap.
QImage dib_to_image(std::span<const std::uint8_t> block);

// Draws the packed bitmap stretched into the rectangle at (x, y); a width of 0 draws it at its
// own size. With mask the picture is combined with what is there by AND. Without smoothing:
// pixels are repeated or dropped. False when the block holds no drawable bitmap or the size is
// negative.
bool stretch_draw_dib(QPainter& painter, int x, int y, bool mask,
                      std::span<const std::uint8_t> block, int width = 0, int height = 0);

// Copies the whole bitmap to the point with the given combination; nothing for a null bitmap.
void draw_bitmap_at(QPainter& painter, const QImage* bitmap, QPoint point,
                    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

} // namespace velmora
