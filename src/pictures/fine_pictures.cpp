#include "pictures/fine_pictures.h"

#include <QPaintEngine>
#include <QPainter>

namespace velmora
{

QImage PIC_fine_picture(const std::optional<QImage>& loaded, QSize picture_size, int scale)
{
    if (!loaded || loaded->size() != picture_size * scale)
        return {};
    QImage fine = loaded->convertToFormat(QImage::Format_RGB32);
    fine.setDevicePixelRatio(scale);
    return fine;
}

void PIC_draw_picture(QPainter& painter, const QRect& target, const QImage& picture,
                      const QImage& fine)
{
    // The ratio of the surface painted on: a widget may be drawn into a picture of its own.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    if (ratio <= 1 || fine.isNull())
    {
        painter.drawImage(target, picture);
        return;
    }
    painter.save();
    const bool own_pixels =
        ratio == fine.devicePixelRatio() && target.size() * ratio == fine.size();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !own_pixels);
    painter.drawImage(target, fine);
    painter.restore();
}

} // namespace velmora
