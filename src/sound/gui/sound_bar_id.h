#pragma once
// The identity of a sound bar, which the list that owns the bars hands out.

#include <cstdint>

namespace velmora
{

// Identifies a sound bar within its list and sorts bars in list order. 64 bits, so that a family
// of any size (the largest collections have 400 species in a family) keeps its bars apart from
// the next family's.
using TSoundBarId = std::int64_t;

} // namespace velmora
