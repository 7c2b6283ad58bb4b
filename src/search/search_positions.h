#pragma once
// Where the list shows a search hit: the position find uses (the visible family's number and
// the species' number among its visible species) and the name that matched.

#include "data/visibility.h"
#include "search/searcher.h"

namespace velmora
{

class Tdata;

// Where the list shows a family (species none) or one of its species in the order; found is
// false when the filter hides it. The matched name is left as found has it.
TFindResult SEARCH_entry_position(const Tdata& data, int order, const Tfamily& family,
                                  const Tspecies* species,
                                  const TVisibleSpeciesAndRecordings& filter);

// found is false when the window's filter hides the hit. A hit in another text than a name
// points at the main name (1 scientific, 2 other language).
TFindResult search_hit_position(const Tdata& data, const TSearchIndex& index, const TSearchHit& hit,
                                const TVisibleSpeciesAndRecordings& filter, int main_name);

} // namespace velmora
