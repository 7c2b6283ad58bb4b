/*
 * Reads one of the program's bitmaps from the Qt resources into a packed block and, when asked,
 * turns that block into a QImage. Failure shows no message: the caller gets an empty vector or
 * nullopt.
 */
#include "pictures/bitmap_resources.h"

#include "pictures/bitmap_files.h"
#include "pictures/dib_drawing.h"

#include <QFile>

namespace velmora
{

std::vector<std::uint8_t> packed_dib_from_resource(const std::string& name)
{
    QFile file(QString::fromLatin1(bitmap_resource::prefix) + QString::fromStdString(name));
    // An empty name would leave just the prefix, which is no bitmap's path.
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    TMemoryBlock block;
    if (load_bitmap_data(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         name, false, block) != bitmap_load::ok)
        return {};
    return block;
}

std::optional<QImage> bitmap_from_resource(const std::string& name)
{
    const std::vector<std::uint8_t> dib = packed_dib_from_resource(name);
    if (dib.empty())
        return std::nullopt;
    QImage image = dib_to_image(dib);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace velmora
