/*
 * Outlines pop-up windows and lays option frames out in one or two columns. The layout is a
 * calculation on sizes and visibility alone; the widget versions first reduce their widgets to
 * such boxes, so placing and measuring follow the same rules. The width calculation runs the
 * placement at the given page size first, to learn which column each frame falls in.
 */
#include "core/gui/frames.h"

#include "core/gui/legible_colours.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace velmora
{

namespace
{

constexpr QPoint first_frame_position(30, 10);
constexpr int frame_gap = 10;
constexpr int bottom_room = 5;
constexpr int first_column_limit = 100;

} // namespace

void draw_window_frame(QPainter& painter, const QRect& client_area, const QWidget& window)
{
    painter.save();
    const QColor colour = GLB_legible_colour(GLB_text_colour_of(window), GLB_background_of(window),
                                             GLB_least_mark_contrast);
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    // The outline of drawRect reaches one pixel beyond the rectangle's width and height, so
    // without the shrinking its right and bottom sides would fall outside the client area.
    painter.drawRect(client_area.adjusted(0, 0, -1, -1));
    painter.restore();
}

std::vector<QPoint> frame_positions(const std::vector<TFrameBox>& frames, QSize page_client)
{
    std::vector<QPoint> positions(frames.size());
    bool first = true;
    QPoint next = first_frame_position;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (!frames[i].visible)
            continue;
        QPoint position = first ? first_frame_position : next;
        first = false;
        const int bottom = position.y() + frames[i].size.height();
        // On a 400 by 300 page, a frame 200 high ends at 210; the next, 80 high, would run from
        // 220 to 300, leaving 0 pixels, and goes to (230, 10) instead. A frame whose left is
        // already 100 or more is not moved again, even if it passes the bottom.
        if (page_client.height() - bottom < bottom_room && position.x() < first_column_limit)
            position = QPoint(page_client.width() / 2 + first_frame_position.x(),
                              first_frame_position.y());
        positions[i] = position;
        next = QPoint(position.x(), position.y() + frames[i].size.height() + frame_gap);
    }
    return positions;
}

namespace
{
// Uses isHidden() and not isVisible(), so that frames on a page that is not shown yet still get
// their places.
std::vector<TFrameBox> boxes_of(const std::vector<QWidget*>& frames)
{
    std::vector<TFrameBox> boxes;
    for (const QWidget* frame : frames)
        boxes.push_back({frame->size(), !frame->isHidden()});
    return boxes;
}
} // namespace

int page_width_for_frames(const std::vector<TFrameBox>& frames, QSize page_client)
{
    const std::vector<QPoint> positions = frame_positions(frames, page_client);
    bool two_columns = false;
    for (std::size_t i = 0; i < frames.size(); ++i)
        two_columns = two_columns || (frames[i].visible && positions[i].x() >= first_column_limit);
    int width = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (!frames[i].visible)
            continue;
        const int right = positions[i].x() + frames[i].size.width() + frame_gap;
        // A frame 250 wide in the second column needs 30 + 250 + 10 = 290 in its half, so 580 in
        // all. In the first column it ends, gap included, at 290, which half the width plus 30
        // must reach: 520.
        if (positions[i].x() >= first_column_limit)
            width = std::max(width,
                             2 * (first_frame_position.x() + frames[i].size.width() + frame_gap));
        else if (two_columns)
            width = std::max(width, 2 * (right - first_frame_position.x()));
        else
            width = std::max(width, right);
    }
    return width;
}

int page_width_for_frames(const std::vector<QWidget*>& frames, QSize page_client)
{
    return page_width_for_frames(boxes_of(frames), page_client);
}

void place_frames(const std::vector<QWidget*>& frames, QSize page_client)
{
    const std::vector<TFrameBox> boxes = boxes_of(frames);
    const std::vector<QPoint> positions = frame_positions(boxes, page_client);
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (boxes[i].visible)
            frames[i]->move(positions[i]);
}

} // namespace velmora
