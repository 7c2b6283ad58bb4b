#pragma once
// Small drawing and placing helpers of the pop-up windows and the option pages.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QPainter;
class QWidget;

namespace velmora
{

// A 1-pixel frame on the edge of a window's client area, in the window's text colour (black in
// the usual colours) where that stands out from its background, else the nearest that does.
void draw_window_frame(QPainter& painter, const QRect& client_area, const QWidget& window);

struct TFrameBox
{
    QSize size;
    bool visible = true;
};

// Option frames one below the other: the first at (30, 10), each next one at the previous
// frame's left and 10 pixels below its bottom. A frame that would end less than 5 pixels above
// the page's bottom while its left is below 100 starts a second column at page width / 2 + 30,
// top 10. Invisible frames are skipped; their entry stays (0, 0).
std::vector<QPoint> frame_positions(const std::vector<TFrameBox>& frames, QSize page_client);

// The same on widgets: moves each visible frame.
void place_frames(const std::vector<QWidget*>& frames, QSize page_client);

// The narrowest page, of the given height, on which the frames so placed all fit: a second
// column starts at half the page's width, so the page must be twice as wide as that column's
// widest frame needs, and the first column must end before the second begins.
int page_width_for_frames(const std::vector<TFrameBox>& frames, QSize page_client);
int page_width_for_frames(const std::vector<QWidget*>& frames, QSize page_client);

} // namespace velmora
