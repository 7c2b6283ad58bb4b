#pragma once
// Which name of a family or species goes in the first and second place of a list row, and the
// display name of a species used in captions, play lists and MP3 tags. The names settings are
// TNameSettings (data/visibility.h): show_scientific, show_other_language, main_name (1
// scientific, 2 other language).

#include "data/records.h"
#include "data/visibility.h"

#include <string>

namespace velmora
{

enum class TNameKind
{
    none = 0,
    scientific = 1,
    other_language = 2,
};

struct TNamePlaces
{
    TNameKind first = TNameKind::none;
    TNameKind second = TNameKind::none;
};

// The kinds the settings put in the places, before looking at any names: first the scientific
// name when main name is 1, else the other-language name; second the scientific name when it
// is shown and not main, else the other-language name when it is shown and not main, else none.
TNamePlaces name_places(const TNameSettings& names);

// The same for one record's names: when neither place gives a non-empty name, the scientific
// name takes the second place.
TNamePlaces name_places(const TNameSettings& names, const std::string& scientific_name,
                        const std::string& other_language_name);

// The name of that kind (empty for none).
std::string name_of_kind(TNameKind kind, const std::string& scientific_name,
                         const std::string& other_language_name);

// The letters a recording's quality class shows: "AAA" for 'X', none for ' ', else the letter.
std::string quality_letters(char quality_class);

// Two spaces, the first place's name and " (" + the second place's name + ")"; when the first
// place gives no name, the second place's name alone. With a subspecies statement for a species
// that has subspecies: ", " + QL_SHSTR line 9 + " " + the subspecies name ("error with
// subspecies name" when the statement names none), and " (" + QL_SHSTR line 12 + ")" when the
// statement is probable. Plain text: the subspecies name carries no italic marks.
std::string species_display_name(const Tspecies& species, const TNameSettings& names,
                                 const Trecord_ssp_data* subspecies = nullptr);
// The same without its leading spaces, for lists and window captions.
std::string trimmed_species_display_name(const Tspecies& species, const TNameSettings& names,
                                         const Trecord_ssp_data* subspecies = nullptr);

} // namespace velmora
