/*
 * Hosts the selection frame of an area scheme and keeps it centred. show_area makes the frame on
 * its first call; until then the other methods find no frame, so closing is allowed, nothing
 * counts as changed and nothing is copied.
 */
#include "options/area_page.h"

#include "core/textfile.h"
#include "maps/frame_select_area.h"
#include "platform/messages.h"

#include <algorithm>

namespace velmora
{

TFrameSelectAreaForOptions::TFrameSelectAreaForOptions(QWidget* parent) : QWidget(parent) {}

QSize TFrameSelectAreaForOptions::show_area(const TArea& area)
{
    if (!frame_)
        frame_ = create_selection_frame(area, *this);
    show_in_frame(area, *frame_);
    centre();
    return size().expandedTo(frame_->size());
}

QSize TFrameSelectAreaForOptions::needed_size() const
{
    // A default QSize is -1 by -1, so expandedTo in the dialog's size sum is not affected by it.
    return frame_ ? frame_->size() : QSize();
}

bool TFrameSelectAreaForOptions::can_close() const
{
    if (!frame_ || frame_->can_close())
        return true;
    // The dialog stays open; the frame's own instruction says what is missing.
    GLB_message(GLB_textfile().get_line(AREA_frame_text_section, 1), mb::icon_information);
    return false;
}

bool TFrameSelectAreaForOptions::selection_changed() const
{
    return frame_ && frame_->selection_changed();
}

void TFrameSelectAreaForOptions::take_selection(TArea& area) const
{
    if (frame_)
        take_from_frame(area, *frame_);
}

void TFrameSelectAreaForOptions::centre()
{
    // A frame of 400 on a page of 300 would start at -50; 0 keeps its left edge reachable.
    if (frame_)
        frame_->move(std::max((width() - frame_->width()) / 2, 0),
                     std::max((height() - frame_->height()) / 2, 0));
}

void TFrameSelectAreaForOptions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centre();
}

} // namespace velmora
