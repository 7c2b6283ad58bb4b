/*
 * Follows the chain of items that share a recording and marks which of the other species the
 * filter shows. The link lookup and the hidden names both go through SHST_other_species_entries,
 * so a link number counts the same entries in the same order as the line's text.
 */
#include "list/other_species_links.h"

#include "data/display_names.h"
#include "data/visibility.h"
#include "list/recording_texts.h"
#include "list/show_strings_data.h"

#include <algorithm>

namespace velmora
{

std::vector<TOtherSpeciesEntry> SHST_other_species_entries(const Tcupaitem& node,
                                                           const SHST_TShowStringsData& settings)
{
    std::vector<TOtherSpeciesEntry> entries;
    if (!node.recording)
        return entries;
    const Tcutpart& recording = *node.recording;
    // The order is an array index, so a setting out of range is brought to the nearest valid order
    // first.
    auto order = static_cast<std::size_t>(
        std::clamp(settings.systematic_order, GLB_first_order, GLB_last_order));
    if (!recording.first_item_in_order[order])
        order = GLB_first_order;
    // Without a filter in the settings no entry is linked.
    for (Tcupaitem* other = recording.first_item_in_order[order]; other;
         other = other->next_in_recording[order])
        if (other != &node && other->species)
            entries.push_back({other, settings.visible &&
                                          species_is_visible(*other->species, *settings.visible)});
    return entries;
}

Tcupaitem* SHST_other_species_link(const Tcupaitem& node, const SHST_TShowStringsData& settings,
                                   int link_index)
{
    int index = 0;
    // The index moves on only at linked entries: with A linked, B hidden and C linked, link 1 is
    // C.
    for (const TOtherSpeciesEntry& entry : SHST_other_species_entries(node, settings))
        if (entry.linked && index++ == link_index)
            return entry.item;
    return nullptr;
}

std::string SHST_hidden_other_species(const Tcupaitem& node, const SHST_TShowStringsData& settings)
{
    std::string names;
    for (const TOtherSpeciesEntry& entry : SHST_other_species_entries(node, settings))
        if (!entry.linked)
            names += (names.empty() ? "" : ", ") +
                     trimmed_species_display_name(*entry.item->species, settings.names());
    return names;
}

bool SHST_is_listed_recording(const Tcupaitem& item, const SHST_TShowStringsData& settings)
{
    if (!item.species || !settings.visible)
        return false;
    const std::vector<Tcupaitem*> shown = visible_recording_nodes(*item.species, *settings.visible);
    // Items are compared by address, so a copy would not be found.
    return std::find(shown.begin(), shown.end(), &item) != shown.end();
}

} // namespace velmora
