/*
 * Shows the recording sites on a map window as markers that can be hovered and clicked. The
 * constructor collects the localities, show_localities_map loads the bare map, and the first show
 * event turns each locality into a marker, so localities_ and markers_ share one index. Mouse
 * handlers add the scrolling to the pointer's position and ask marker_at for an index, which then
 * leads to a tooltip or to the site's page. Marker positions include the main map's margins, so
 * painting, hit testing and tooltips each take those off again and add map_origin().
 */
#include "maps/localities_map_form.h"

#include "core/base_directory.h"
#include "core/gui/device_pictures.h"
#include "core/gui/text_renderer.h"
#include "core/textfile.h"
#include "data/media_paths.h"
#include "maps/map_composition.h"
#include "maps/site_descriptions.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <cmath>
#include <cstdlib>

namespace velmora
{

namespace
{
// The tooltip lies this far right of and above its marker.
constexpr QPoint tooltip_offset(15, -3);
// The page line's mark: one font step smaller.
constexpr char smaller_font = markup::smaller;
} // namespace

TLocalitiesMapForm::TLocalitiesMapForm(QWidget* owner, const Tdata& collection,
                                       const TListFonts& fonts)
    : TMapForm(owner, fonts), data_(collection)
{
    // Modal over the window it was opened from, it need not stay on top of everything: that
    // would hide the boxes its markers open.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // The list is taken once and holds plain pointers into the collection, so the collection must
    // outlive the form, and localities added later do not appear.
    for (const auto& entry : data_.localities_with_site_description().in_key_order())
        localities_.push_back(entry.second);
}

TLocalitiesMapForm::~TLocalitiesMapForm()
{
    // Deleting the form directly sends it no closeEvent, so the tooltip is closed here as well.
    close_tooltip();
}

void TLocalitiesMapForm::show_localities_map()
{
    show_map(nullptr, nullptr, false, "");
    setWindowTitle(QString::fromStdString(GLB_textfile().get_line(LM_texts_section, 1)));
}

Tlocality* TLocalitiesMapForm::marker_locality(int index) const
{
    // Any index outside the list, including the -1 that marker_at returns for a miss, gives null.
    return index >= 0 && index < static_cast<int>(localities_.size())
               ? localities_[static_cast<std::size_t>(index)]
               : nullptr;
}

void TLocalitiesMapForm::build_markers()
{
    markers_built_ = true;
    // Starting from an empty list lets a repeated call replace the markers instead of appending a
    // second set.
    markers_.clear();
    const QPoint margins(maps().main.left_margin, maps().main.top_margin);
    for (const Tlocality* locality : localities_)
    {
        // A locality without a position still gets an entry, with both flags false. Leaving it out
        // would shift every later marker against localities_, and a click would open the wrong
        // page.
        Txy marker;
        if (locality->has_position())
        {
            // The first coordinate is the latitude and the second the longitude, while the pixel
            // functions take the longitude first.
            const double latitude = decimal_degrees(locality->first_coordinate.value);
            const double longitude = decimal_degrees(locality->second_coordinate.value);
            const TMapPixel main = locality_pixel_on_main(maps(), longitude, latitude);
            marker.on_main_map = main.inside;
            marker.main = QPoint(main.x, main.y) + margins;
            // The inset is tried only after the main map has missed, so at most one of the two
            // flags is ever set.
            if (!main.inside && maps().inset_row)
            {
                const TMapPixel inset = locality_pixel_on_inset(maps(), longitude, latitude);
                marker.on_overview = inset.inside;
                marker.overview = QPoint(inset.x, inset.y) + margins;
            }
        }
        markers_.push_back(marker);
    }
}

int TLocalitiesMapForm::marker_at(int x, int y) const
{
    const QPoint shift = map_origin() - QPoint(maps().main.left_margin, maps().main.top_margin);
    for (std::size_t i = 0; i < markers_.size(); ++i)
    {
        const Txy& marker = markers_[i];
        if (!marker.on_main_map && !marker.on_overview)
            continue;
        const QPoint at = (marker.on_overview ? marker.overview : marker.main) + shift;
        const int dx = x - at.x();
        const int dy = y - at.y();
        // With reach_squared at 7, an offset of (2, 1) hits because 4 + 1 = 5, while (2, 2) gives
        // 8 and misses. The hits are therefore the 5 by 5 square less its corners, the same shape
        // as the red marker. Where markers overlap, the lowest index wins.
        if (std::abs(dx) < reach && dx * dx + dy * dy < reach_squared)
            return static_cast<int>(i);
    }
    return -1;
}

bool TLocalitiesMapForm::is_on_link(int x, int y) const
{
    return marker_at(x, y) >= 0 || TMapForm::is_on_link(x, y);
}

std::string TLocalitiesMapForm::tooltip_text(int index) const
{
    const Tlocality* locality = marker_locality(index);
    if (!locality)
        return {};
    std::string text = locality_text(*locality);
    if (!locality->short_description.empty())
    {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // The description wraps at half the usable screen width, for example 960 pixels on a
        // screen 1920 wide, or 512 when there is no screen to ask.
        const int half = (screen ? screen->availableGeometry().width() : 1024) / 2;
        text +=
            "\n" +
            wrap_marked_up_text(locality->short_description, half, fonts().list_font().font).text;
    }
    text += std::string("\n") + smaller_font + GLB_textfile().get_line(LM_texts_section, 2) + " " +
            GLB_base_directory() + GLB_localities_folder + "/" + locality->site_description;
    return text;
}

void TLocalitiesMapForm::show_tooltip(int index, QPoint mouse)
{
    const Txy& marker = markers_[static_cast<std::size_t>(index)];
    // The scrolling is subtracted here because the tooltip is placed from window coordinates,
    // whereas marker_at works on coordinates that include it.
    const QPoint shift =
        map_origin() - QPoint(maps().main.left_margin, maps().main.top_margin) - scroll_offset();
    const QPoint overview = marker.overview + shift;
    // A hovered overview marker is at most 2 pixels from the mouse horizontally, so it passes the
    // test of 4. Otherwise the main map's position is the anchor.
    const QPoint anchor = marker.on_overview && std::abs(mouse.x() - overview.x()) <= 4
                              ? overview
                              : marker.main + shift;
    const std::string text = tooltip_text(index);
    const QFont& font = fonts().list_font().font;
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // The <= makes the last line count even when it is empty. For "ab\ncd" the starts are 0 and 3,
    // then 6 ends the loop with two lines; an empty text counts as one.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, marked_up_line_width(text.substr(start, end - start), font));
        ++lines;
        start = end + 1;
    }
    // The hot area is a square of 7 pixels centred on the anchor, in screen coordinates.
    const QRect hot(mapToGlobal(anchor - QPoint(reach, reach)),
                    QSize(2 * reach + 1, 2 * reach + 1));
    // The colour is copied into the drawing function, which the tooltip keeps and calls after this
    // method has returned.
    const QColor colour = fonts().list_font().colour;
    // The tooltip is as high as its lines when each is drawn from the top of its cell, on the
    // tooltip's own colour.
    TTooltipDrawing drawing =
        [colour](QPainter& painter, QPoint position, int line_height, const std::string& shown)
    {
        TTextPaintOptions options;
        options.transparent = true;
        options.window_colour = QToolTip::palette().color(QPalette::ToolTipBase);
        draw_marked_up_text(painter, position, line_height, shown, painter.font(), colour, options,
                            TVerticalAlignment::top);
    };
    tooltip_ = new TTooltipForm(this, font, mapToGlobal(anchor + tooltip_offset), widest + 10,
                                lines, hot, std::move(drawing), text);
    // The tooltip frees itself when closed, and the QPointer then turns null, so nothing here
    // deletes it.
    tooltip_->setAttribute(Qt::WA_DeleteOnClose);
    // Without this the tooltip could take the activation, and with it the keyboard, from the map
    // window.
    tooltip_->setAttribute(Qt::WA_ShowWithoutActivating);
    tooltip_->show();
}

void TLocalitiesMapForm::close_tooltip()
{
    if (tooltip_)
        tooltip_->close();
    // Deletion on close is deferred, so the pointer would still lead to the closed tooltip for a
    // while; clearing it makes tooltip() report none at once.
    tooltip_ = nullptr;
}

void TLocalitiesMapForm::showEvent(QShowEvent* event)
{
    TMapForm::showEvent(event);
    // Show events can come again, and build_markers may have been called beforehand; the flag
    // keeps the existing markers in both cases.
    if (!markers_built_)
        build_markers();
}

void TLocalitiesMapForm::mouseMoveEvent(QMouseEvent* event)
{
    TMapForm::mouseMoveEvent(event);
    const QPoint mouse = event->position().toPoint();
    const QPoint at = mouse + scroll_offset();
    const int hovered = marker_at(at.x(), at.y());
    // Movement within one marker stops here, so its tooltip is not closed and rebuilt on every
    // mouse event.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    close_tooltip();
    if (hovered_ >= 0)
        show_tooltip(hovered_, mouse);
}

void TLocalitiesMapForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint() + scroll_offset();
    const int index = marker_at(at.x(), at.y());
    if (index < 0)
    {
        TMapForm::mousePressEvent(event);
        return;
    }
    close_tooltip();
    // Forgetting the hovered marker before the page opens lets the next move over the same marker
    // count as a change and show its tooltip again.
    hovered_ = -1;
    show_site_description(this, *marker_locality(index));
    event->accept();
}

void TLocalitiesMapForm::closeEvent(QCloseEvent* event)
{
    close_tooltip();
    TMapForm::closeEvent(event);
}

namespace
{

// The marker with its white ring (as draw_marker draws it on a map's pixels) drawn on the
// device pixels of the ratio, the same wherever it stands: its white ring, or the marker alone.
QImage marker_picture(double ratio, bool ring)
{
    TDevicePicture picture(QSize(7, 7), ratio, QImage::Format_ARGB32_Premultiplied,
                           Qt::transparent);
    const QColor colour = ring ? QColor(Qt::white) : QColor(Qt::red);
    const double inset = ring ? 0 : 1;
    // A square less its corners: two crossing rectangles.
    const double side = 7 - 2 * inset;
    // With the ring, the rectangles are 7 by 5 from (0, 1) and 5 by 7 from (1, 0). For the marker
    // alone they are 5 by 3 from (1, 2) and 3 by 5 from (2, 1). Together each pair leaves out just
    // the four corners.
    picture.fill(QRectF(inset, inset + 1, side, side - 2), colour);
    picture.fill(QRectF(inset + 1, inset, side - 2, side), colour);
    return picture.take();
}

// Where a picture whose top left lies at the point starts on whole device pixels.
QPointF on_device_pixels(const QPainter& painter, QPointF point)
{
    // At a ratio of 1.5, the point 3 maps to device pixel 4.5, is rounded to 5 and returns as
    // about 3.33, which keeps the picture's pixels from being blurred across two device pixels.
    const QTransform to_device = painter.deviceTransform();
    const QPointF device = to_device.map(point);
    return to_device.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
}

} // namespace

void TLocalitiesMapForm::paint_over_map(QPainter& painter)
{
    if (markers_.empty())
        return;
    const QPoint shift = map_origin() - QPoint(maps().main.left_margin, maps().main.top_margin);
    // Every ring first, so that no ring covers a marker next to it.
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    for (const bool ring : {true, false})
    {
        const QImage picture = marker_picture(ratio, ring);
        for (const Txy& marker : markers_)
        {
            if (!marker.on_main_map && !marker.on_overview)
                continue;
            // Subtracting 3 puts the middle of the 7 by 7 picture on the marker's position.
            const QPoint centre = (marker.on_main_map ? marker.main : marker.overview) + shift;
            painter.drawImage(on_device_pixels(painter, centre - QPoint(3, 3)), picture);
        }
    }
}

void open_localities_map(QWidget* owner, const Tdata& collection)
{
    QPointer<TLocalitiesMapForm> form = new TLocalitiesMapForm(owner, collection);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    form->show_localities_map();
    QEventLoop loop;
    // The loop ends when the form is destroyed, which WA_DeleteOnClose brings about on closing.
    // Without that attribute closing would only hide the form and exec() would not return.
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec();
}

} // namespace velmora
