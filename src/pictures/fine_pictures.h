#pragma once
// The program's own pictures drawn a second time at a larger size, for screens with more than
// one pixel to a point, and the choice between the two when painting: whatever counts in the
// picture's pixels (places, clicks) stays in those of the picture itself.

#include <QImage>
#include <QRect>
#include <optional>

class QPainter;

namespace velmora
{

// The finer picture as loaded, its device pixel ratio set to its scale, when it is scale times
// the size of the picture; a null image otherwise.
QImage PIC_fine_picture(const std::optional<QImage>& loaded, QSize picture_size, int scale);
// Draws the finer picture into target where the painter's surface has more than one pixel to a
// point and there is one, smoothly scaled where the surface's pixels are not its own; the
// picture otherwise.
void PIC_draw_picture(QPainter& painter, const QRect& target, const QImage& picture,
                      const QImage& fine);

} // namespace velmora
