#pragma once
// The stretches the user selected on the sonograms, one per recording, kept for the run (a
// repeated play of a stretch reads them from here).

#include <functional>
#include <map>
#include <optional>

class QPainter;
class QRect;

namespace velmora
{

struct Tcupaitem;
class Tsound_bar;

struct TSonogramSelection
{
    int from_ms = 0;
    int to_ms = 0; // after from_ms
};

class TSonogramSelections
{
  public:
    // Keeps the stretch (in either order); an empty one clears the recording's selection.
    void select(const Tcupaitem& recording, int from_ms, int to_ms);
    void clear(const Tcupaitem& recording) { selections_.erase(&recording); }
    std::optional<TSonogramSelection> of(const Tcupaitem& recording) const;

  private:
    std::map<const Tcupaitem*, TSonogramSelection> selections_;
};

// "Loop the selection": the bar loops the recording's selected stretch, and plays it from its
// start when it was not playing; false when there is no selection or the bar cannot loop.
bool SONV_loop_selection(Tsound_bar& bar, const TSonogramSelections& selections);
// Escape while the bar loops: the loop ends (the selection stays); false when it did not loop.
bool SONV_end_loop(Tsound_bar& bar);

// Shades the selected stretch, and the stretch the bar loops in a shade of its own, over the
// area (x_of: the x of a millisecond of the recording).
void SONV_paint_stretches(QPainter& painter, const QRect& area,
                          const std::optional<TSonogramSelection>& selection, const Tsound_bar* bar,
                          const std::function<int(int ms)>& x_of);

} // namespace velmora
