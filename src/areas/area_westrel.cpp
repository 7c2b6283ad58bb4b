/*
 * Holds the area set of one scheme, in which three home countries count individually and the other
 * areas mostly as one group. A window's set is narrowed to the home countries on loading, and a
 * species' set is tested against a selection through overlaps. Display names come from a small
 * table keyed by area index, and the methods that build text from the set pass over areas missing
 * from it.
 */
#include "areas/area_westrel.h"

#include "core/edition.h"
#include "core/utilities.h"

#include <array>
#include <vector>

namespace velmora
{

namespace
{
// Shared by every set of the scheme.
const std::vector<std::string>& westrel_codes()
{
    static const std::vector<std::string> codes = {"ME", "GA", "ES", "BE", "HO", "NI", "CR",
                                                   "PN", "VE", "TR", "GU", "CO", "EC", "PE",
                                                   "BO", "PA", "BR", "AR", "UR", "CH", "OT"};
    return codes;
}

struct TDisplayName
{
    // Position in westrel_codes: 11 is CO and 17 is AR, so reordering the codes would attach names
    // to the wrong areas.
    int index;
    const char* english;
    const char* spanish;
};

// The countries of the Veradine Hills edition that have a name of their own in the program.
constexpr std::array<TDisplayName, 6> display_names = {{
    {11, "Coldera", "Coldera"},
    {12, "Ecuvera", "Ecuvera"},
    {13, "Pelessa", "Pelesa"},
    {14, "Borvania", "Borvania"},
    {15, "Palandra", "Palandra"},
    {17, "Arvenna", "Arvenna"},
}};

// Country names of the localities, upper-cased, that stand for the three home countries. The
// first is known by its first three letters, so its Spanish form "PELESA" counts as well.
constexpr const char* home_country_1_name = "PELESSA";
constexpr std::size_t home_country_1_letters = 3;
constexpr const char* home_country_2_name = "BORVANIA";
constexpr const char* home_country_3_name = "PALANDRA";

constexpr std::array<int, 3> home_countries = {
    TWestrelArea::home_country_1, TWestrelArea::home_country_2, TWestrelArea::home_country_3};
} // namespace

TWestrelArea::TWestrelArea() : TArea(westrel_codes(), TAreaFrameKind::westrel) {}

std::string TWestrelArea::display_name(int index)
{
    for (const TDisplayName& name : display_names)
        if (name.index == index)
            return GLB_edition().spanish ? name.spanish : name.english;
    return {};
}

std::string TWestrelArea::english_display_name(int index)
{
    for (const TDisplayName& name : display_names)
        if (name.index == index)
            return name.english;
    return {};
}

bool TWestrelArea::has_home_country() const
{
    for (const int area : home_countries)
        if (is_set(area))
            return true;
    return false;
}

void TWestrelArea::load_selection(const std::string& section)
{
    TArea::load_selection(section);
    // Only home countries survive loading, so OT is dropped too. If none of the three is left, all
    // three are set, and the selection does not end up empty.
    for (int i = 0; i < count(); ++i)
        if (i != home_country_1 && i != home_country_2 && i != home_country_3)
            set(i, false);
    if (!has_home_country())
        for (const int area : home_countries)
            set(area, true);
}

bool TWestrelArea::overlaps(const TArea& selected) const
{
    for (const int area : home_countries)
        if (is_set(area) && selected.is_set(area))
            return true;
    if (is_set(other_regions) && selected.is_set(other_regions))
        return true;
    // The relation is not symmetric: a species set holding just BR (16) overlaps a selection with
    // OT (20), but swapping the two sets gives false.
    if (!selected.is_set(other_regions))
        return false;
    for (int i = 0; i < count(); ++i)
        if (is_set(i) && i != home_country_1 && i != home_country_2 && i != home_country_3 &&
            i != other_regions)
            return true;
    return false;
}

bool TWestrelArea::is_endemic() const
{
    // OT may stand for several regions, so it rules out endemism even when it is the one area set.
    if (is_set(other_regions))
        return false;
    int set_count = 0;
    for (int i = 0; i < count(); ++i)
        if (is_set(i))
            ++set_count;
    return set_count == 1;
}

std::string TWestrelArea::endemic_country_name() const
{
    std::string name;
    // The last named area wins: CO and AR together give Arvenna, while BR alone leaves the name
    // empty. Nothing here checks is_endemic.
    for (int i = 0; i < count(); ++i)
        if (is_set(i) && !display_name(i).empty())
            name = display_name(i);
    return name;
}

bool TWestrelArea::country_is_selected(const std::string& country) const
{
    const std::string upper = GLB_upper_case(country);
    // A prefix test, so a name starting with PEL in any letter case counts as area 13; the other
    // two must match in full.
    if (upper.size() >= home_country_1_letters &&
        upper.compare(0, home_country_1_letters, home_country_1_name, home_country_1_letters) == 0)
        return is_set(home_country_1);
    if (upper == home_country_2_name)
        return is_set(home_country_2);
    if (upper == home_country_3_name)
        return is_set(home_country_3);
    return false;
}

bool TWestrelArea::only_outside_home_countries() const
{
    // An empty set also answers true.
    return !has_home_country();
}

std::string TWestrelArea::selection_text() const
{
    std::string text;
    for (int i = 0; i < count(); ++i)
    {
        if (!is_set(i))
            continue;
        const std::string name = display_name(i);
        if (name.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

} // namespace velmora
