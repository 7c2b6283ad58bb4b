#pragma once
// Where a sound bar's times lie across it, which what is drawn beside the bar lines up with.

namespace velmora
{

// The groove of the bar's scroll bar, between its arrows: from `left` pixels right of the bar's
// left edge (0 s) over `width` pixels (the recording's length). The thumb at a time covers that
// time's point of the groove.
struct TSoundBarTimeLine
{
    int left = 0;
    int width = 0;
};

} // namespace velmora
