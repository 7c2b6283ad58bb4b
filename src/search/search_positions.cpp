/*
 * Works out the numbers under which a family or species stands in the list, by walking the order's
 * chains and counting just the entries the filter shows. search_hit_position looks up the hit's
 * record, leaves the counting to SEARCH_entry_position and then adds which name matched. The
 * numbers are counted anew on each call and hold only for the filter given.
 */
#include "search/search_positions.h"

#include "data/collection.h"

namespace velmora
{
namespace
{

// 1-based among the order's families with visible species; 0 when hidden.
int visible_family_number(const Tdata& data, int order, const Tfamily& wanted,
                          const TVisibleSpeciesAndRecordings& filter)
{
    int number = 0;
    for (const Tfamily* family = data.first_family(order); family; family = family->next)
    {
        if (!family_has_visible_species(*family, filter))
            continue;
        ++number;
        // Compared by address, so wanted must be the collection's own object. With A hidden and B
        // and C visible, C gets 2.
        if (family == &wanted)
            return number;
    }
    return 0;
}

// 1-based among the family's visible species; 0 when hidden.
int visible_species_number(const Tfamily& family, const Tspecies& wanted,
                           const TVisibleSpeciesAndRecordings& filter)
{
    int number = 0;
    for (const Tspecies* species = family.first_species; species;
         species = species->next_in_order[family.order])
    {
        if (!species_is_visible(*species, filter))
            continue;
        ++number;
        if (species == &wanted)
            return number;
    }
    return 0;
}

} // namespace

TFindResult SEARCH_entry_position(const Tdata& data, int order, const Tfamily& family,
                                  const Tspecies* species,
                                  const TVisibleSpeciesAndRecordings& filter)
{
    TFindResult found;
    const int family_number = visible_family_number(data, order, family, filter);
    // 0 stands both for no species asked for and for a hidden one; the test below tells them
    // apart, so a family alone can get a position such as {2, 0}.
    const int species_number = species ? visible_species_number(family, *species, filter) : 0;
    if (family_number == 0 || (species && species_number == 0))
        return found;
    found.found = true;
    found.position = {family_number, species_number};
    found.animal_group_code = family.animal_group();
    return found;
}

TFindResult search_hit_position(const Tdata& data, const TSearchIndex& index, const TSearchHit& hit,
                                const TVisibleSpeciesAndRecordings& filter, int main_name)
{
    if (hit.hidden)
        return {};
    // at throws for a record number the index does not have, but the field lookup below is
    // unchecked, so the hit must come from this index.
    const TSearchRecord& record = index.records().at(hit.record);
    TFindResult found =
        SEARCH_entry_position(data, index.order(), *record.family, record.species, filter);
    if (!found.found)
        return found;
    const TSearchPlace place = index.field(hit.shown_field).place;
    // A hit in the other names also points at main_name; the flag below is what marks it.
    found.matched_name = place == TSearchPlace::scientific_name       ? 1
                         : place == TSearchPlace::other_language_name ? 2
                                                                      : main_name;
    found.matched_in_other_names = place == TSearchPlace::other_names;
    return found;
}

} // namespace velmora
