/*
 * Loads species thumbnails on demand and counts their uses. The image, its use count and the
 * missing mark live in the species record, not in the cache object, so the drawing and hit-test
 * functions need only the species. acquire looks up and decodes the file before counting, add_use
 * counts only when an image is loaded, and release frees the image at zero. Each successful
 * acquire or add_use needs one matching release.
 */
#include "list/small_pictures.h"

#include "core/globals.h"
#include "data/collection.h"
#include "pictures/jpeg_pictures.h"

#include <limits>

namespace velmora
{

namespace
{

constexpr std::uint8_t max_use_count = std::numeric_limits<std::uint8_t>::max();

std::unique_ptr<TSmallPicture> load_small_picture(const std::string& path)
{
    std::optional<QImage> image = load_jpeg_file(path);
    if (!image)
        return nullptr;
    return std::make_unique<TSmallPicture>(std::move(*image));
}

void count_use(Tspecies& species)
{
    // A count that reached its limit stays there: the thumbnail is then kept for the run rather
    // than freed while lines still show it.
    if (species.small_picture_use_count < max_use_count)
        ++species.small_picture_use_count;
}

} // namespace

std::string small_picture_relative_path(const Tspecies& species)
{
    return species_media_file_name(species, std::string(GLB_small_pictures_folder) + GLB_separator,
                                   ".jpg");
}

TSmallPictureCache::TSmallPictureCache(TFileLookup lookup) : lookup_(std::move(lookup)) {}

QSize TSmallPictureCache::acquire(Tspecies& species)
{
    if (!species.small_picture && !species.small_picture_missing)
    {
        const TLookup found = lookup_(small_picture_relative_path(species));
        // A damaged thumbnail is treated like a missing one: it is never shown.
        if (found.found())
            species.small_picture = load_small_picture(found.path);
        if (!species.small_picture)
            species.small_picture_missing = true;
    }
    const QImage* image = small_picture_image(species);
    if (!image)
        return {};
    count_use(species);
    return image->size();
}

void TSmallPictureCache::add_use(Tspecies& species)
{
    // A use counted with no image loaded could not be given back, since release returns early
    // then.
    if (species.small_picture)
        count_use(species);
}

void TSmallPictureCache::release(Tspecies& species)
{
    // At 255 the count no longer tells the number of uses: after 300 acquires it stands at 255,
    // and counting down from there would free the image with 45 uses left.
    if (!species.small_picture || species.small_picture_use_count == max_use_count)
        return;
    if (species.small_picture_use_count > 0)
        --species.small_picture_use_count;
    if (species.small_picture_use_count == 0)
        species.small_picture.reset();
}

TSmallPictureDrawing TSmallPictureCache::drawing() const
{
    // Captures nothing, so the returned function does not depend on this cache staying alive.
    return [](QPainter& painter, QPoint top_left, const Tspecies& species)
    { draw_small_picture(painter, species, top_left); };
}

const QImage* small_picture_image(const Tspecies& species)
{
    // The cast gives null both for an empty pointer and for a cached picture of another type, so
    // callers need one check.
    const auto* picture = dynamic_cast<const TSmallPicture*>(species.small_picture.get());
    return picture ? &picture->image() : nullptr;
}

void draw_small_picture(QPainter& painter, const Tspecies& species, QPoint top_left)
{
    if (const QImage* image = small_picture_image(species))
        painter.drawImage(top_left, *image);
}

bool point_in_small_picture(QPoint point, int origin_x, int origin_y, const Tspecies& species)
{
    const QImage* image = small_picture_image(species);
    if (!image)
        return false;
    // The far edges belong to the picture as well.
    return point.x() >= origin_x && point.x() <= origin_x + image->width() &&
           point.y() >= origin_y && point.y() <= origin_y + image->height();
}

} // namespace velmora
