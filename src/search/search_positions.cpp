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

TFindResult search_hit_position(const Tdata& data, const TSearchIndex& index, const TSearchHit& hit,
                                const TVisibleSpeciesAndRecordings& filter, int main_name)
{
    TFindResult found;
    if (hit.hidden)
        return found;
    const TSearchRecord& record = index.records().at(hit.record);
    const int family_number = visible_family_number(data, index.order(), *record.family, filter);
    const int species_number =
        record.species ? visible_species_number(*record.family, *record.species, filter) : 0;
    if (family_number == 0 || (record.species && species_number == 0))
        return found;
    found.found = true;
    found.position = {family_number, species_number};
    found.animal_group_code = record.family->animal_group();
    const TSearchPlace place = index.field(hit.shown_field).place;
    found.matched_name = place == TSearchPlace::scientific_name       ? 1
                         : place == TSearchPlace::other_language_name ? 2
                                                                      : main_name;
    found.matched_in_other_names = place == TSearchPlace::other_names;
    return found;
}

} // namespace velmora
