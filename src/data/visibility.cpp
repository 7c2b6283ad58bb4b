/*
 * Decides which species and families a user gets to see under a filter of areas and audio CDs, and
 * numbers, counts, steps through and searches what is left. The central test is
 * species_is_visible; a family counts as visible when at least one of its species passes. Nothing
 * is cached: counts and n-th lookups walk the linked chains of families, species and recording
 * items again on each call. Numbers start at 1 and hold only for the same filter, order and
 * conditions, so a count and the lookup that uses it must be given matching arguments.
 */
#include "data/visibility.h"

#include "areas/area_schemes.h"
#include "core/edition.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "platform/messages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora
{

namespace
{

// Unique IDs of species that are never listed for their own sake (step 7 of the visibility
// rule).
constexpr int never_listed_species[] = {4328, 4614, 2350};

// Edition 113 gives true through the range 111 to 115, edition 110 gives false. True lets
// species_is_visible go on to its last rules for a species with neither pictures nor playable
// recordings.
bool edition_shows_all_species(int edition)
{
    return edition == 101 || edition == 104 || edition == 108 || (edition >= 111 && edition <= 115);
}

// Guards each set() on a TByteSet in this code: 0 and negative numbers are refused, and so are
// indexes at or above the set's size, which would have no bit.
bool is_disc_index(int index)
{
    return index >= 1 && index < static_cast<int>(TByteSet().size());
}

// CDs whose index is out of range are passed over, and CDs sharing an index end up as one bit.
TByteSet all_disc_indexes(const Tdata& data)
{
    TByteSet all;
    for (const auto& cd : data.audio_cds())
        if (is_disc_index(cd->disc_index))
            all.set(static_cast<std::size_t>(cd->disc_index));
    return all;
}

// Only the indexes of CDs this collection has.
TByteSet limited_to_collection(const TByteSet& set, const Tdata& data)
{
    return set & all_disc_indexes(data);
}

// --- Walking chains.

template <class Qualifies> int qualifying_count(const Tfamily& family, Qualifies qualifies)
{
    int count = 0;
    for (const Tspecies* species = family.first_species; species;
         species = next_in_family(family, *species))
        if (qualifies(*species))
            ++count;
    return count;
}

// Numbers count only qualifying species, from 1. The decrement stands behind the test, so species
// that fail do not use up a number. Returns null when n is below 1 or the family has fewer than n.
template <class Qualifies>
Tspecies* nth_qualifying(const Tfamily& family, int n, Qualifies qualifies)
{
    if (n < 1)
        return nullptr;
    for (Tspecies* species = family.first_species; species;
         species = next_in_family(family, *species))
        if (qualifies(*species) && --n == 0)
            return species;
    return nullptr;
}

// Continues after the given species, which need not be visible itself. Returns null at the end of
// the family's chain; it does not go on to the next family.
Tspecies* next_visible_in_family(const Tfamily& family, const Tspecies& species,
                                 const TVisibleSpeciesAndRecordings& filter)
{
    Tspecies* next = next_in_family(family, species);
    while (next && !species_is_visible(*next, filter))
        next = next_in_family(family, *next);
    return next;
}

// Follows the chain the family already belongs to, so the order is that of the family passed in.
Tfamily* next_visible_family(const Tfamily& family, const TVisibleSpeciesAndRecordings& filter)
{
    Tfamily* next = family.next;
    while (next && !family_has_visible_species(*next, filter))
        next = next->next;
    return next;
}

bool of_group(const Tfamily& family, int animal_group_code)
{
    return animal_group_code == animal_group::all || family.animal_group() == animal_group_code;
}

// The family of order 1 that holds the n-th qualifying species, and n within that family.
struct TFamilyAndNumber
{
    Tfamily* family = nullptr;
    int n = 0;
};

// Subtracts each family's count until the rest fits. With counts 3, 0 and 5 and n = 5, the first
// family leaves 2, the second leaves 2, and the third is returned with n = 2. The caller must use
// the same condition for nth_qualifying afterwards, or the remaining number points at another
// species. A null family means that fewer than n species qualify.
template <class Qualifies>
TFamilyAndNumber family_holding_nth(const Tdata& data, int n, Qualifies qualifies)
{
    for (Tfamily* family = data.first_family(GLB_first_order); family; family = family->next)
    {
        const int count = qualifying_count(*family, qualifies);
        if (count >= n)
            return {family, n};
        n -= count;
    }
    return {nullptr, n};
}

// --- Find.

// Every byte in upper case, made once from the program's letter-case rule: the search compares
// every name it passes, and a copy of each in upper case would cost more than the search itself.
const std::array<unsigned char, 256>& upper_case_table()
{
    // A function-local static is built on the first call and kept. The table is indexed by
    // unsigned char because a plain char may be negative for bytes above 127.
    static const std::array<unsigned char, 256> table = []
    {
        std::array<unsigned char, 256> bytes{};
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = static_cast<unsigned char>(GLB_upper_case_char(static_cast<char>(b)));
        return bytes;
    }();
    return table;
}

// Byte values 10 to 17, both ends included, are what the search passes over in other names.
bool is_markup(unsigned char c)
{
    return c >= 10 && c <= 17;
}

// Whether the name, in upper case, contains wanted (which the search has upper-cased). With
// skip_markup the markup characters of the name are passed over as if they were not there.
bool holds(std::string_view name, std::string_view wanted, bool skip_markup = false)
{
    // An empty search text matches whatever name is compared first.
    if (wanted.empty())
        return true;
    // Adding wanted.size() to start, instead of subtracting it from name.size(), keeps the
    // unsigned arithmetic from wrapping when the name is shorter than the text.
    const auto& upper = upper_case_table();
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    const unsigned char first = byte(wanted.front());
    // Markup only makes a name longer, so a start too near the end can never match.
    for (std::size_t start = 0; start + wanted.size() <= name.size(); ++start)
    {
        const unsigned char c = byte(name[start]);
        // A start on a markup character is refused, so a match begins with a readable character.
        if (upper[c] != first || (skip_markup && is_markup(c)))
            continue;
        std::size_t matched = 1;
        // The index i moves on over markup while matched stays, so a name with a markup byte
        // between its second and third letters still matches the plain word. Running out of name
        // leaves matched too small and the next start is tried.
        for (std::size_t i = start + 1; matched < wanted.size() && i < name.size(); ++i)
        {
            const unsigned char next = byte(name[i]);
            if (skip_markup && is_markup(next))
                continue;
            if (upper[next] != byte(wanted[matched]))
                break;
            ++matched;
        }
        if (matched == wanted.size())
            return true;
    }
    return false;
}

// Holds references to the strings of a species or family, so it must not outlive that record.
// other_names is null for families.
struct TNames
{
    const std::string& scientific;
    const std::string& common;
    const std::string* other_names; // species only
};

struct TNameMatch
{
    int name = 0; // 0 none, 1 scientific, 2 other language
    bool in_other_names = false;
};

// The result's name doubles as the success flag: 0 is no match, so callers test it directly.
// Scientific names are compared without skipping markup; in the other language, the common name is
// tried before the other names, and only a hit in the latter sets in_other_names.
TNameMatch match_name(const TNames& names, int which, const std::string& wanted)
{
    if (which == 1)
        return {holds(names.scientific, wanted) ? 1 : 0, false};
    if (holds(names.common, wanted))
        return {2, false};
    // Other names carry markup; the user types the words as they read them.
    if (names.other_names && holds(*names.other_names, wanted, true))
        return {2, true};
    return {};
}

// The main name first, then the other one when the list shows it.
TNameMatch match_names(const TNames& names, const TNameSettings& settings,
                       const std::string& wanted)
{
    // Values of main_name other than 1 count as 2, which keeps 3 - main within 1 and 2. The main
    // name is searched whatever the two show settings say; they decide only about the second name.
    const int main = settings.main_name == 1 ? 1 : 2;
    if (TNameMatch match = match_name(names, main, wanted); match.name)
        return match;
    const int other = 3 - main;
    const bool other_shown = other == 1 ? settings.show_scientific : settings.show_other_language;
    return other_shown ? match_name(names, other, wanted) : TNameMatch{};
}

TNames names_of(const Tspecies& species)
{
    return {species.scientific_name, species.common_name, &species.other_names};
}

// Whether a species of the family, visible or not, shows a name with the text. Deciding which
// species are visible costs far more than comparing their names, so the search passes over a
// family without such a species at once.
bool some_species_name_holds(const Tfamily& family, const TNameSettings& settings,
                             const std::string& wanted)
{
    for (const Tspecies* species = family.first_species; species;
         species = next_in_family(family, *species))
        if (match_names(names_of(*species), settings, wanted).name)
            return true;
    return false;
}

// A species_index of 0 stands for the family's own name; species hits carry their number among the
// visible species, from 1.
TFindResult hit(const Tfamily& family, int family_number, int species_index, TNameMatch match)
{
    TFindResult result;
    result.found = true;
    result.position = {family_number, species_index};
    result.matched_name = match.name;
    result.matched_in_other_names = match.in_other_names;
    result.animal_group_code = family.animal_group();
    return result;
}

} // namespace

// Each species carries one link per systematic order, and the family's order picks which one to
// follow. An order outside the known range falls back to the first order, which also keeps the
// array index valid.
Tspecies* next_in_family(const Tfamily& family, const Tspecies& species)
{
    const int order = family.order >= GLB_first_order && family.order <= GLB_last_order
                          ? family.order
                          : GLB_first_order;
    return species.next_in_order[static_cast<std::size_t>(order)];
}

// --- The filter.

TVisibleSpeciesAndRecordings::TVisibleSpeciesAndRecordings(const Tdata& data)
    : selected_area(create_area_scheme(GLB_edition().number))
{
    add_on_disc_cds(data);
}

// The order of the steps matters. The saved area selection is loaded first so that the adjustments
// after it have the last word. The saved CDs are then cut to those of this collection, and the CDs
// on the disc are added.
TVisibleSpeciesAndRecordings::TVisibleSpeciesAndRecordings(const Tdata& data,
                                                           const std::string& section)
{
    const int edition = GLB_edition().number;
    shows_all_species = edition_shows_all_species(edition);
    selected_area = create_area_scheme(edition);
    if (selected_area)
    {
        selected_area->load_selection(section);
        // Set after loading, so inside is on even if the saved selection had it off.
        if (auto* country = dynamic_cast<TCountryArea*>(selected_area.get()))
            country->set(TCountryArea::inside, true);
        if (auto* eastrel = dynamic_cast<TEastrelArea*>(selected_area.get()))
            eastrel->clear_never_selected_areas();
    }
    if (data.audio_cd_count() > 0)
    {
        // The default applies when the settings have no set stored: edition 105 then starts with
        // all CDs of the collection, other editions with none.
        const TByteSet default_set = edition == 105 ? all_disc_indexes(data) : TByteSet{};
        used_audio_cds = limited_to_collection(
            GLB_read_ini_byte_set(section, GLB_used_audio_cds_key, default_set), data);
    }
    add_on_disc_cds(data);
    // Must come after add_on_disc_cds: only if neither the settings nor the disc supplied a CD
    // does edition 109 take them all.
    if (edition == 109 && used_audio_cds.none())
        used_audio_cds = all_disc_indexes(data);
}

TVisibleSpeciesAndRecordings::~TVisibleSpeciesAndRecordings() = default;

// Writes under the same section and key that the constructor reads. The stored set includes the
// CDs added because they are on the disc.
void TVisibleSpeciesAndRecordings::save(const std::string& section) const
{
    if (selected_area)
        selected_area->save_selection(section);
    GLB_write_ini_byte_set(section, GLB_used_audio_cds_key, used_audio_cds);
}

// The selection is copied into the existing area object, so this filter keeps its own. If either
// side has no area scheme, the areas stay as they were, while the other two values are still taken
// over.
void TVisibleSpeciesAndRecordings::copy_from(const TVisibleSpeciesAndRecordings& other)
{
    if (selected_area && other.selected_area)
        selected_area->copy_from(*other.selected_area);
    shows_all_species = other.shows_all_species;
    used_audio_cds = other.used_audio_cds;
}

// Only adds bits; CDs already in the set stay.
void TVisibleSpeciesAndRecordings::add_on_disc_cds(const Tdata& data)
{
    for (const auto& cd : data.audio_cds())
        if (cd->on_disc && is_disc_index(cd->disc_index))
            used_audio_cds.set(static_cast<std::size_t>(cd->disc_index));
}

// --- Recording filters.

bool class_passes(char quality_class, int level)
{
    // Classes A and X pass at every level and B from good upwards; any other letter needs the
    // level all. The comparisons depend on the numeric order of the quality levels.
    if (quality_class == 'A' || quality_class == 'X')
        return true;
    if (quality_class == 'B')
        return level >= quality_level::good;
    return level >= quality_level::all;
}

// Stops at the first item that is not the species' own, so it relies on own items standing at the
// front of the chain. Items without a recording are not counted.
int own_recording_count(const Tspecies& species, const TByteSet& cd_set, int level, bool files_only)
{
    int count = 0;
    for (const Tcupaitem* item = species.first_item; item && item->is_own;
         item = item->next_of_species)
    {
        const Tcutpart* recording = item->recording;
        if (recording && class_passes(item->quality_class, level) &&
            Tdata::recording_is_playable(*recording, cd_set) && (!files_only || recording->is_file))
            ++count;
    }
    return count;
}

// Unlike own_recording_count, this walks the whole chain, so n also counts playable items that are
// not the species' own.
Tcupaitem* nth_playable_item(const Tspecies& species, const TByteSet& cd_set, int level, int n)
{
    if (n < 1)
        return nullptr;
    for (Tcupaitem* item = species.first_item; item; item = item->next_of_species)
        if (item->recording && class_passes(item->quality_class, level) &&
            Tdata::recording_is_playable(*item->recording, cd_set) && --n == 0)
            return item;
    return nullptr;
}

// --- Visibility and navigation.

bool species_is_visible(const Tspecies& species, const TVisibleSpeciesAndRecordings& filter)
{
    if (!species.in_edition)
        return false;
    // The area test applies only when the species has distribution data and the edition has an
    // area scheme; otherwise the species is not excluded here. It comes before the pictures, so a
    // species with pictures is still hidden when its distribution misses the selected areas.
    if (species.distribution && filter.selected_area &&
        !species.distribution->overlaps(*filter.selected_area))
        return false;
    if (species.picture_count > 0)
        return true;
    // Counts at the level all, so a recording of the lowest class on a used CD is enough to show
    // the species.
    if (own_recording_count(species, filter.used_audio_cds, quality_level::all, false) > 0)
        return true;
    if (!filter.shows_all_species)
        return false;
    // From here on the species has no picture and no playable recording of its own, and is listed
    // only because the edition shows all species.
    if (species.distribution && species.distribution->only_outside_home_countries())
        return false;
    return std::find(std::begin(never_listed_species), std::end(never_listed_species),
                     species.unique_id) == std::end(never_listed_species);
}

bool family_has_visible_species(const Tfamily& family, const TVisibleSpeciesAndRecordings& filter)
{
    for (const Tspecies* species = family.first_species; species;
         species = next_in_family(family, *species))
        if (species_is_visible(*species, filter))
            return true;
    return false;
}

int visible_species_count(const Tfamily* family, const TVisibleSpeciesAndRecordings& filter)
{
    if (!family)
        return 0;
    return qualifying_count(*family,
                            [&](const Tspecies& s) { return species_is_visible(s, filter); });
}

Tspecies* nth_visible_species(const Tfamily& family, int n,
                              const TVisibleSpeciesAndRecordings& filter)
{
    return nth_qualifying(family, n,
                          [&](const Tspecies& s) { return species_is_visible(s, filter); });
}

// first_number is the position among all visible families, not within the group. If the visible
// families belong to groups 1, 1, 2, 2, asking for group 2 gives first_number 3 and count 2. The
// number can be passed to nth_visible_family with the same order and filter.
TFamilyGroupCount count_visible_families(const Tdata& data,
                                         const TVisibleSpeciesAndRecordings& filter,
                                         int animal_group_code, int order)
{
    TFamilyGroupCount result;
    int number = 0;
    for (const Tfamily* family = data.first_family(order); family; family = family->next)
    {
        if (!family_has_visible_species(*family, filter))
            continue;
        ++number;
        if (!of_group(*family, animal_group_code))
            continue;
        if (result.count == 0)
            result.first_number = number;
        ++result.count;
    }
    return result;
}

Tfamily* first_family_of_group(const Tdata& data, int animal_group_code,
                               const TVisibleSpeciesAndRecordings& filter, int order)
{
    // The group comparison comes first because it is cheap, while the visibility test may walk the
    // family's species and their recordings.
    for (Tfamily* family = data.first_family(order); family; family = family->next)
        if (of_group(*family, animal_group_code) && family_has_visible_species(*family, filter))
            return family;
    return nullptr;
}

Tfamily* nth_visible_family(const Tdata& data, int order,
                            const TVisibleSpeciesAndRecordings& filter, int n)
{
    if (n < 1)
        return nullptr;
    for (Tfamily* family = data.first_family(order); family; family = family->next)
        if (family_has_visible_species(*family, filter) && --n == 0)
            return family;
    return nullptr;
}

// --- Slide show and sound show.

int slide_show_species_count(const Tdata& data, const TVisibleSpeciesAndRecordings& filter)
{
    // The same condition as in nth_slide_show_species; the two must change together, or numbers up
    // to this count would no longer all find a species.
    auto qualifies = [&](const Tspecies& s)
    { return s.has_slide_show_picture && species_is_visible(s, filter); };
    int count = 0;
    for (const Tfamily* family = data.first_family(GLB_first_order); family; family = family->next)
        count += qualifying_count(*family, qualifies);
    return count;
}

// Expects n from 1 to slide_show_species_count for the same filter. Since a reference is returned,
// a number without a species ends in GLB_fatal_error, and the lines after each check rely on that
// call not returning.
Tspecies& nth_slide_show_species(const Tdata& data, int n,
                                 const TVisibleSpeciesAndRecordings& filter)
{
    auto qualifies = [&](const Tspecies& s)
    { return s.has_slide_show_picture && species_is_visible(s, filter); };
    const TFamilyAndNumber at = family_holding_nth(data, n, qualifies);
    if (!at.family)
        GLB_fatal_error("Error!!, xabfg, n_store = " + std::to_string(n));
    Tspecies* species = nth_qualifying(*at.family, at.n, qualifies);
    // Callers may use first_picture of the returned species without a check of their own.
    if (!species || !species->first_picture)
        GLB_fatal_error("nil!!!");
    return *species;
}

int playable_species_count(const Tdata& data, const TVisibleSpeciesAndRecordings& filter, int level,
                           bool slide_show_pictures_required, bool files_only)
{
    auto qualifies = [&](const Tspecies& s)
    {
        // Visibility stands last because it is the broadest test. It is still needed after the
        // recording count, since a species with playable recordings can be outside the edition or
        // the selected areas.
        return (!slide_show_pictures_required || s.has_slide_show_picture) &&
               own_recording_count(s, filter.used_audio_cds, level, files_only) > 0 &&
               species_is_visible(s, filter);
    };
    int count = 0;
    for (const Tfamily* family = data.first_family(GLB_first_order); family; family = family->next)
        count += qualifying_count(*family, qualifies);
    return count;
}

// The numbering agrees with playable_species_count called with files_only false and otherwise
// equal arguments. A number out of range ends in GLB_fatal_error instead of a null result.
Tspecies& nth_playable_species(const Tdata& data, const TVisibleSpeciesAndRecordings& filter,
                               int level, int n, bool slide_show_pictures_required)
{
    auto qualifies = [&](const Tspecies& s)
    {
        return (!slide_show_pictures_required || s.has_slide_show_picture) &&
               own_recording_count(s, filter.used_audio_cds, level, false) > 0 &&
               species_is_visible(s, filter);
    };
    const TFamilyAndNumber at = family_holding_nth(data, n, qualifies);
    if (!at.family)
        GLB_fatal_error("Error!!, xabfg, n_store = " + std::to_string(n));
    Tspecies* species = nth_qualifying(*at.family, at.n, qualifies);
    if (!species)
        GLB_fatal_error("Error!!, cfrsg, n_store = " + std::to_string(n));
    return *species;
}

// The result follows order 1. The test runs before the visibility check, so it is also called for
// species that turn out hidden and must cope with them.
std::vector<Tspecies*> visible_species_where(const Tdata& data,
                                             const TVisibleSpeciesAndRecordings& filter,
                                             const std::function<bool(const Tspecies&)>& test)
{
    std::vector<Tspecies*> found;
    for (const Tfamily* family = data.first_family(GLB_first_order); family; family = family->next)
        for (Tspecies* species = family->first_species; species;
             species = next_in_family(*family, *species))
            if (test(*species) && species_is_visible(*species, filter))
                found.push_back(species);
    return found;
}

// --- Find.

TFindResult find_name(const Tdata& data, const std::string& text, int order,
                      const TNameSettings& names, const TVisibleSpeciesAndRecordings& filter,
                      TFindPosition start)
{
    // holds compares against upper-case letters, so the text must be converted before the first
    // comparison.
    const std::string wanted = GLB_upper_case(text);
    int family_number = std::max(1, start.family_number);
    bool start_family = true;
    // family_number counts visible families only and must advance in step with
    // next_visible_family, because it is returned as the hit's position.
    for (Tfamily* family = nth_visible_family(data, order, filter, family_number); family;
         family = next_visible_family(*family, filter), ++family_number, start_family = false)
    {
        // In the starting family the name is tried only for species_index 0; a higher index means
        // the search resumes behind it. Later families always have their name tried.
        if (!start_family || start.species_index == 0)
        {
            const TNames family_names{family->scientific_name, family->common_name, nullptr};
            if (TNameMatch match = match_names(family_names, names, wanted); match.name)
                return hit(*family, family_number, 0, match);
        }
        // Looks at hidden species too, so it can let a family through that gives no hit, but never
        // skips one that would.
        if (!some_species_name_holds(*family, names, wanted))
            continue;
        // Index 0 becomes 1, the first visible species. Families after the starting one begin at 1
        // again.
        int index = start_family ? std::max(1, start.species_index) : 1;
        for (Tspecies* species = nth_visible_species(*family, index, filter); species;
             species = next_visible_in_family(*family, *species, filter), ++index)
            if (TNameMatch match = match_names(names_of(*species), names, wanted); match.name)
                return hit(*family, family_number, index, match);
    }
    return {};
}

} // namespace velmora
