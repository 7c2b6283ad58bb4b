#include "map_drawing.h"

#include "areas/map_choice.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <stack>

namespace velmora::mapmaker
{

namespace
{

// The country maps that carry insets of their own in their picture, and where.
struct TInset
{
    // The map record drawn as the inset; host is the row of the map whose picture receives it, and
    // offset moves the record to its place there.
    int row;
    int host;
    TOffset offset;
};
std::vector<TInset> insets()
{
    return {
        {map_row::venezuela_overview_north, 16, overview_offset(16, map_record(19))},
        {map_row::venezuela_overview_south, 16, overview_offset(16, map_record(20))},
        {map_row::second_country_overview, 17, overview_offset(17, map_record(24))},
        {21, 18, {14, 226}},
        {22, 18, {400, 100}},
    };
}

// A pixel of a picture scale times larger samples the middle of the part of the map's pixel it
// covers.
double map_position(int pixel, int scale)
{
    return (pixel + 0.5) / scale - 0.5;
}

QRect area_of(const TMapRecord& map)
{
    // A QRect made from two points includes both: x_min 10 and x_max 19 give a width of 10.
    return QRect(QPoint(map.x_min, map.y_min), QPoint(map.x_max, map.y_max));
}

QPointF pixel_of(const TMapRecord& map, const TGeoPoint& point)
{
    const TPixelPosition p = geo_to_pixel_exact(map, point.longitude, point.latitude);
    return {p.x, p.y};
}

// The geographic box a picture area shows, a little widened.
std::array<double, 4> box_of(const TMapRecord& map, QRect area)
{
    // Starts inside out so that the first corner sets all four limits. Corners without a position
    // are skipped; if none has one, the box stays inside out and no bin matches it. Longitudes
    // from -80 to -60 come back as -81 to -59.
    double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
    for (const QPoint corner :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
    {
        const auto geo = pixel_to_geo(map, {double(corner.x()), double(corner.y())});
        if (!geo)
            continue;
        west = std::min(west, geo->longitude);
        east = std::max(east, geo->longitude);
        south = std::min(south, geo->latitude);
        north = std::max(north, geo->latitude);
    }
    return {west - 1, east + 1, south - 1, north + 1};
}

// Borders inside one of the scheme's areas, which would cut it into pieces.
bool inside_one_area(const TGeoLine& line)
{
    struct TBox
    {
        double west, east, south, north;
    };
    static const TBox islands[] = {{108.5, 119.5, -4.5, 7.5}, {123.4, 127.4, -10.5, -8.0}};
    for (const TBox& box : islands)
    {
        // A line counts as inside only when each of its points lies strictly within the same box.
        // One from 110 east, 1 north to 115 east, 4 north does; a further point at 120 east would
        // keep it out.
        bool inside = true;
        for (const TGeoPoint& p : line)
            inside = inside && box.west < p.longitude && p.longitude < box.east &&
                     box.south < p.latitude && p.latitude < box.north;
        if (inside)
            return true;
    }
    return false;
}

// How many pixels of the picture the painter paints on make one pixel of the map.
int scale_of(const QPainter& painter)
{
    return static_cast<int>(painter.device()->devicePixelRatio());
}

// A line as thin as the picture's own pixels allow: one pixel of the map, however many pixels
// of the picture that is.
qreal hairline(int scale)
{
    return scale > 1 ? 1 : 0;
}

// Lines and outlines through the middle of the map's pixels: on a larger picture they cover the
// picture's pixels of those map pixels, not half of them and half of their neighbours'.
class TPixelLines
{
  public:
    explicit TPixelLines(QPainter& painter) : painter_(painter)
    {
        painter_.save();
        if (scale_of(painter_) > 1)
            painter_.translate(0.5, 0.5);
    }
    ~TPixelLines() { painter_.restore(); }
    TPixelLines(const TPixelLines&) = delete;
    TPixelLines& operator=(const TPixelLines&) = delete;

  private:
    QPainter& painter_;
};

void draw_geo_lines(QPainter& painter, const TMapRecord& map, const std::vector<TGeoLine>& lines)
{
    const TPixelLines through_pixels(painter);
    for (const TGeoLine& line : lines)
    {
        QPolygonF polygon;
        for (const TGeoPoint& point : line)
            polygon << pixel_of(map, point);
        painter.drawPolyline(polygon);
    }
}

void draw_outline(QPainter& painter, const QRect& box)
{
    const TPixelLines through_pixels(painter);
    painter.drawRect(box);
}

void draw_pixel_line(QPainter& painter, int x1, int y1, int x2, int y2)
{
    const TPixelLines through_pixels(painter);
    painter.drawLine(x1, y1, x2, y2);
}

QColor mixed(const std::array<QColor, 4>& samples)
{
    int r = 0, g = 0, b = 0;
    for (const QColor& c : samples)
    {
        r += c.red();
        g += c.green();
        b += c.blue();
    }
    // Whole-number division rounds down: three samples of 255 and one of 0 give 191.
    return QColor(r / 4, g / 4, b / 4);
}

void draw_legend_entry(QPainter& painter, QPoint baseline, const QString& text, QColor swatch,
                       bool hatched)
{
    const QRect box(baseline.x() - 30, baseline.y() - 9, 22, 10);
    painter.fillRect(box, hatched ? QBrush(swatch, Qt::BDiagPattern) : QBrush(swatch));
    painter.setPen(Qt::black);
    draw_outline(painter, box);
    painter.drawText(baseline, text);
}

void draw_legend(QPainter& painter, QPoint reference, QRect background)
{
    painter.fillRect(background, Qt::white);
    painter.setPen(Qt::black);
    draw_outline(painter, background);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    // The locality entry: the marker the window draws for a locality.
    const QPoint marker(reference.x() - 19, reference.y() - 4);
    painter.fillRect(QRect(marker.x() - 2, marker.y() - 2, 5, 5), Qt::red);
    painter.drawText(reference, QStringLiteral("Locality"));
    draw_legend_entry(painter, reference + QPoint(0, 25), QStringLiteral("All year"),
                      QColor(0, 0, 255), true);
    draw_legend_entry(painter, reference + QPoint(0, 53), QStringLiteral("Migr. (N)"),
                      QColor(0, 0, 255), false);
    draw_legend_entry(painter, reference + QPoint(0, 81), QStringLiteral("Migr. (S)"),
                      QColor(90, 90, 220), true);
}

void draw_inset(QImage& picture, const TMapRecord& inset, const TGeography& geography, bool smooth)
{
    const QRect area = area_of(inset);
    fill_land_and_water(picture, inset, geography.shores, area, smooth);
    draw_lines(picture, inset, geography, area, smooth, false);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    draw_outline(painter, area.adjusted(-1, -1, 0, 0));
}

} // namespace

void fill_land_and_water(QImage& picture, const TMapRecord& map, const TShoreBins& shores,
                         QRect area, bool smooth)
{
    const int scale = static_cast<int>(picture.devicePixelRatio());
    const QRect pixels =
        QRect(area.topLeft() * scale, area.size() * scale).intersected(picture.rect());
    const auto colour_at = [&](double x, double y)
    {
        const auto geo = pixel_to_geo(map, {x, y});
        return geo && shores.is_land(geo->longitude, geo->latitude) ? colours::land : colours::sea;
    };
    const double quarter = 0.25 / scale;
    for (int py = pixels.top(); py <= pixels.bottom(); ++py)
        for (int px = pixels.left(); px <= pixels.right(); ++px)
        {
            const double x = map_position(px, scale);
            const double y = map_position(py, scale);
            QColor colour;
            if (smooth)
                colour = mixed(
                    {colour_at(x - quarter, y - quarter), colour_at(x + quarter, y - quarter),
                     colour_at(x - quarter, y + quarter), colour_at(x + quarter, y + quarter)});
            else
                colour = colour_at(x, y);
            picture.setPixelColor(px, py, colour);
        }
}

void draw_lines(QImage& picture, const TMapRecord& map, const TGeography& geography, QRect area,
                bool smooth, bool with_rivers)
{
    const auto [west, east, south, north] = box_of(map, area);
    QPainter painter(&picture);
    const qreal thin = hairline(scale_of(painter));
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setPen(QPen(colours::coast, smooth ? 0.8 : thin));
    draw_geo_lines(painter, map, geography.shores.coastlines(west, east, south, north));
    if (with_rivers)
    {
        painter.setPen(QPen(colours::river, thin));
        draw_geo_lines(painter, map, geography.rivers.lines(west, east, south, north, 2));
    }
    painter.setPen(QPen(colours::border, smooth ? 1.0 : thin, Qt::DashLine));
    draw_geo_lines(painter, map, geography.borders.lines(west, east, south, north, 1));
}

QImage draw_map_picture(int row, const TGeography& geography, int scale)
{
    const TMapRecord& map = map_record(row);
    const bool smooth = map.is_jpeg;
    QImage picture(map.width * scale, map.height * scale, QImage::Format_RGB32);
    // Everything is placed in the map's pixels; a larger picture draws it with finer ones.
    picture.setDevicePixelRatio(scale);
    const QRect whole(0, 0, map.width, map.height);
    fill_land_and_water(picture, map, geography.shores, whole, smooth);
    draw_lines(picture, map, geography, whole, smooth, row == 17);
    for (const TInset& inset : insets())
        if (inset.host == row)
            draw_inset(picture,
                       shifted_map(map_record(inset.row), inset.offset.dx, inset.offset.dy),
                       geography, smooth);
    QPainter painter(&picture);
    if (row == 16)
        draw_legend(painter, QPoint(511, 349), QRect(470, 325, 130, 118));
    if (row == 17)
    {
        draw_legend(painter, QPoint(640, 26), QRect(478, 8, 276, 114));
        const qreal thin = hairline(scale);
        painter.setPen(QPen(colours::river, thin));
        draw_pixel_line(painter, 480, 97, 500, 97);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(506, 101), QStringLiteral("River"));
        painter.setPen(QPen(colours::border, thin, Qt::DashLine));
        draw_pixel_line(painter, 480, 109, 500, 109);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(506, 113), QStringLiteral("River + border"));
        // The north arrow.
        draw_pixel_line(painter, 562, 44, 562, 74);
        draw_pixel_line(painter, 562, 44, 557, 52);
        draw_pixel_line(painter, 562, 44, 567, 52);
        painter.drawText(QPoint(548, 66), QStringLiteral("N"));
    }
    return picture;
}

QImage draw_area_frame_picture(const TAreaFramePicture& frame, const TGeography& geography,
                               int scale)
{
    QImage picture(frame.width * scale, frame.height * scale, QImage::Format_RGB32);
    const TMapRecord& map = frame.frame;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const auto geo = pixel_to_geo(map, {map_position(x, scale), map_position(y, scale)});
            const bool land = geo && geography.shores.is_land(geo->longitude, geo->latitude);
            picture.setPixelColor(x, y, land ? QColor(Qt::white) : colours::frame_sea);
        }
    const QRect frame_rect(0, 0, frame.width, frame.height);
    const auto [west, east, south, north] = box_of(map, frame_rect);
    {
        QPainter painter(&picture);
        // The lines are drawn in the frame's pixels, as wide as they look in the frame's own
        // picture: a larger picture shows them with its finer pixels.
        if (scale > 1)
        {
            painter.scale(scale, scale);
            painter.translate(0.5, 0.5);
        }
        const qreal line = scale > 1 ? 1 : 0;
        painter.setPen(QPen(Qt::black, line));
        draw_geo_lines(painter, map, geography.shores.coastlines(west, east, south, north));
        std::vector<TGeoLine> borders = geography.borders.lines(west, east, south, north, 1);
        std::erase_if(borders, inside_one_area);
        // Borders two pixels wide, so that where a border meets a coastline or a lake shore
        // no white pixel joins two areas.
        painter.setPen(QPen(Qt::black, 2));
        draw_geo_lines(painter, map, borders);
        painter.setPen(QPen(Qt::black, line));
        painter.setBrush(Qt::white);
        for (const int area : frame.areas_drawn_as_circles)
        {
            const TSeedPoint centre = frame.seeds[static_cast<std::size_t>(area)].front();
            painter.drawEllipse(QPoint(centre.x, centre.y), area_circle_radius, area_circle_radius);
        }
    }
    // Land outside the scheme's areas is grey, so that a click on it does nothing.
    const QRgb white = qRgb(255, 255, 255);
    const QRgb reached = qRgb(255, 255, 254);
    std::stack<QPoint> open;
    for (const auto& seeds : frame.seeds)
        for (const TSeedPoint& seed : seeds)
            for (const TSeedPoint& pixel : scaled_seed(seed, scale))
                open.push(QPoint(pixel.x, pixel.y));
    while (!open.empty())
    {
        const QPoint p = open.top();
        open.pop();
        if (!picture.rect().contains(p) || picture.pixel(p) != white)
            continue;
        picture.setPixel(p, reached);
        open.push(p + QPoint(1, 0));
        open.push(p - QPoint(1, 0));
        open.push(p + QPoint(0, 1));
        open.push(p - QPoint(0, 1));
    }
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const QRgb pixel = picture.pixel(x, y);
            if (pixel == white)
                picture.setPixelColor(x, y, colours::frame_other_land);
            else if (pixel == reached)
                picture.setPixel(x, y, white);
        }
    return picture;
}

} // namespace velmora::mapmaker
