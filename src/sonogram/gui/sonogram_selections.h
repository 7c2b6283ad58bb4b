#pragma once
// The stretches the user selected on the sonograms, one per recording, kept for the run (a
// repeated play of a stretch reads them from here).

#include <map>
#include <optional>

namespace velmora
{

struct Tcupaitem;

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

} // namespace velmora
