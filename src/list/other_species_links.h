#pragma once
// The names in a recording's "other species heard" line are links to the same recording as the
// list shows it under the other species: its sound bar when it is one of that species' own
// recordings, else the species itself (it is only heard in the background there). A species the
// window's filter hides cannot be gone to: its name stays plain text.

#include "data/records.h"

#include <string>
#include <vector>

namespace velmora
{

class SHST_TShowStringsData;

// One other species of a recording, in the order the line names them.
struct TOtherSpeciesEntry
{
    Tcupaitem* item = nullptr; // the other species' item of the same recording
    bool linked = false;       // the list shows the species, so its name is a link
};

// The other species of the node's recording, in the list's systematic order (the collection's
// own when the recording has no items in it); the node itself is left out.
std::vector<TOtherSpeciesEntry> SHST_other_species_entries(const Tcupaitem& node,
                                                           const SHST_TShowStringsData& settings);
// The item the line's link_index-th link (0-based) goes to; null when there is none.
Tcupaitem* SHST_other_species_link(const Tcupaitem& node, const SHST_TShowStringsData& settings,
                                   int link_index);
// The names of the other species the filter hides, ", " apart; empty when none is hidden.
std::string SHST_hidden_other_species(const Tcupaitem& node, const SHST_TShowStringsData& settings);
// The item is one of its species' recordings the list shows (it has a sound bar there).
bool SHST_is_listed_recording(const Tcupaitem& item, const SHST_TShowStringsData& settings);

} // namespace velmora
