#include "sonogram/gui/sonogram_selections.h"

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

} // namespace velmora
