/*
 * Builds a species' one-line name in two stages: the settings choose a kind of name for each of
 * two places, then the record's own strings fill them. species_display_name runs both stages and
 * appends the subspecies part, and trimmed_species_display_name only strips its result. Nothing is
 * kept between calls.
 */
#include "data/display_names.h"

#include "core/edition.h"
#include "core/text_section.h"
#include "data/collection.h"

namespace velmora
{

namespace
{

constexpr const char* list_texts_section = "QL_SHSTR";
constexpr int subspecies_word_line = 9;
constexpr int probable_word_line = 12;

// The pointer is tested before it is followed, so a statement without a subspecies yields a
// readable error text inside the name instead of a crash.
std::string plain_subspecies_name(const Trecord_ssp_data& statement)
{
    if (!statement.subspecies || statement.subspecies->name.empty())
        return "error with subspecies name";
    return GLB_remove_markup(subspecies_display_name(*statement.subspecies));
}

} // namespace

TNamePlaces name_places(const TNameSettings& names)
{
    // The first place depends on main_name alone; the show flags affect only the second. With
    // main_name 2 and show_scientific set, the places are other_language, then scientific.
    TNamePlaces places;
    places.first = names.main_name == 1 ? TNameKind::scientific : TNameKind::other_language;
    if (names.show_scientific && names.main_name != 1)
        places.second = TNameKind::scientific;
    else if (names.show_other_language && names.main_name != 2)
        places.second = TNameKind::other_language;
    return places;
}

TNamePlaces name_places(const TNameSettings& names, const std::string& scientific_name,
                        const std::string& other_language_name)
{
    TNamePlaces places = name_places(names);
    // With main_name 2, nothing else shown and no common name, both places come out empty; the
    // scientific name then goes second and, as the first is empty, is displayed without brackets.
    if (name_of_kind(places.first, scientific_name, other_language_name).empty() &&
        name_of_kind(places.second, scientific_name, other_language_name).empty())
        places.second = TNameKind::scientific;
    return places;
}

std::string name_of_kind(TNameKind kind, const std::string& scientific_name,
                         const std::string& other_language_name)
{
    switch (kind)
    {
    case TNameKind::scientific:
        return scientific_name;
    case TNameKind::other_language:
        return other_language_name;
    case TNameKind::none:
        break;
    }
    return {};
}

std::string quality_letters(char quality_class)
{
    if (quality_class == ' ')
        return {};
    if (quality_class == 'X')
        return "AAA";
    // Parentheses matter here: braces would make a two-character string from 1 and the letter.
    return std::string(1, quality_class);
}

std::string species_display_name(const Tspecies& species, const TNameSettings& names,
                                 const Trecord_ssp_data* subspecies)
{
    const TNamePlaces places = name_places(names, species.scientific_name, species.common_name);
    const std::string first =
        name_of_kind(places.first, species.scientific_name, species.common_name);
    const std::string second =
        name_of_kind(places.second, species.scientific_name, species.common_name);
    std::string text = "  ";
    if (first.empty())
        text += second;
    else
    {
        text += first;
        if (!second.empty())
            text += " (" + second + ")";
    }
    // A statement is ignored when the species has no subspecies list.
    if (subspecies && species.first_subspecies)
    {
        constexpr TTextSection list_texts{list_texts_section};
        text +=
            ", " + list_texts.line(subspecies_word_line) + " " + plain_subspecies_name(*subspecies);
        if (subspecies->probable)
            text += " (" + list_texts.line(probable_word_line) + ")";
    }
    return text;
}

std::string trimmed_species_display_name(const Tspecies& species, const TNameSettings& names,
                                         const Trecord_ssp_data* subspecies)
{
    std::string name = species_display_name(species, names, subspecies);
    // If the text is nothing but spaces, the search returns npos and erase empties the whole
    // string.
    name.erase(0, name.find_first_not_of(' '));
    return name;
}

} // namespace velmora
