#include "sonogram/gui/sonogram_selections.h"

#include "sonogram/gui/sonogram_picture.h"
#include "sound/gui/sound_bar.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace velmora
{

void TSonogramSelections::select(const Tcupaitem& recording, int from_ms, int to_ms)
{
    if (from_ms == to_ms)
    {
        clear(recording);
        return;
    }
    selections_[&recording] = {std::min(from_ms, to_ms), std::max(from_ms, to_ms)};
}

std::optional<TSonogramSelection> TSonogramSelections::of(const Tcupaitem& recording) const
{
    const auto found = selections_.find(&recording);
    if (found == selections_.end())
        return std::nullopt;
    return found->second;
}

bool SONV_loop_selection(Tsound_bar& bar, const TSonogramSelections& selections)
{
    const std::optional<TSonogramSelection> selection = selections.of(bar.item());
    if (!selection || !bar.set_loop(selection->from_ms, selection->to_ms))
        return false;
    if (!bar.IsPlaying())
        bar.seek_to_ms(selection->from_ms);
    return bar.loop().has_value();
}

bool SONV_end_loop(Tsound_bar& bar)
{
    if (!bar.loop())
        return false;
    bar.clear_loop();
    return true;
}

namespace
{

void shade(QPainter& painter, const QRect& area, int from_ms, int to_ms,
           const std::function<int(int ms)>& x_of, const QColor& colour)
{
    const int from = std::max(area.left(), x_of(from_ms));
    const int to = std::min(area.right() + 1, std::max(x_of(to_ms), from + 1));
    if (to > from)
        painter.fillRect(QRect(from, area.top(), to - from, area.height()), colour);
}

} // namespace

void SONV_paint_stretches(QPainter& painter, const QRect& area,
                          const std::optional<TSonogramSelection>& selection, const Tsound_bar* bar,
                          const std::function<int(int ms)>& x_of)
{
    const std::optional<TSoundBarLoop> loop = bar ? bar->loop() : std::nullopt;
    const bool selection_loops =
        selection && loop && loop->from_ms == selection->from_ms && loop->to_ms == selection->to_ms;
    if (selection && !selection_loops)
        shade(painter, area, selection->from_ms, selection->to_ms, x_of, SONV_selection_shade);
    if (loop)
        shade(painter, area, loop->from_ms, loop->to_ms, x_of, SONV_loop_shade);
}

} // namespace velmora
