#pragma once
// The thumbnails of the species list ("smalpict/<family folder>/<unique id>.jpg" below the base
// directory), loaded at a species' first use and freed with its last. A species whose thumbnail
// file is not there is marked missing and not looked up again in this run.

#include "core/media_files.h"
#include "data/media_paths.h"
#include "data/records.h"
#include "list/show_renderer.h"
#include "list/show_strings.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <functional>
#include <string>

namespace velmora
{

// "smalpict/<family folder>/<unique id>.jpg", the naming of the species' other media.
std::string small_picture_relative_path(const Tspecies& species);

// A loaded thumbnail, kept in the species record while lists show it.
class TSmallPicture final : public TCachedSmallPicture
{
  public:
    explicit TSmallPicture(QImage image) : image_(std::move(image)) {}
    const QImage& image() const { return image_; }

  private:
    QImage image_;
};

class TSmallPictureCache final : public TSmallPictures
{
  public:
    // How a thumbnail's relative path is looked up below the base directory.
    using TFileLookup = std::function<TLookup(const std::string& relative)>;

    explicit TSmallPictureCache(TFileLookup lookup = find_media_file);

    QSize acquire(Tspecies& species) override;
    void add_use(Tspecies& species) override;
    void release(Tspecies& species) override;

    // For the list view: draws the loaded thumbnail with its top-left corner at the point.
    TSmallPictureDrawing drawing() const;

  private:
    TFileLookup lookup_;
};

// The loaded thumbnail of a species; null when none is loaded.
const QImage* small_picture_image(const Tspecies& species);
// Draws the loaded thumbnail with its top-left corner at the point; nothing when none is.
void draw_small_picture(QPainter& painter, const Tspecies& species, QPoint top_left);
// True when the thumbnail is loaded and the point lies in its rectangle placed at the origin,
// edges included.
bool point_in_small_picture(QPoint point, int origin_x, int origin_y, const Tspecies& species);

} // namespace velmora
