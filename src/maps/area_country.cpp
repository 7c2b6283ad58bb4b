/*
 * Reduces the areas to two, inside and outside the country of the edition. Species data is scanned
 * for single letters, while a lenient parse goes to the base's code reader; the user's selection
 * is fixed at inside, whatever the settings hold.
 */
#include "maps/area_country.h"

#include "core/edition.h"
#include "core/utilities.h"

#include <array>

namespace velmora
{

namespace
{
// The order counts: inside and outside are used as indexes into these codes.
constexpr std::array<const char*, 2> country_codes = {"IN", "OU"};
} // namespace

TCountryArea::TCountryArea() : TCountryArea(GLB_edition().number) {}

TCountryArea::TCountryArea(int edition_number)
    : TArea(country_codes, TAreaFrameKind::country),
      edition_letter_(letter_of_edition(edition_number))
{
    set(inside, true);
}

char TCountryArea::letter_of_edition(int edition_number)
{
    switch (edition_number)
    {
    case 111:
        return 'V';
    case 113:
        return 'M';
    case 114:
        return 'B';
    case 115:
        return 'E';
    default:
        // Other editions have no letter, and parse_codes then looks only for "O".
        return 0;
    }
}

void TCountryArea::parse_codes(const std::string& text, const std::string& name, bool strict)
{
    if (!strict)
    {
        TArea::parse_codes(text, name, strict);
        return;
    }
    // Species data: letters anywhere in the text, no codes, no errors.
    const std::string upper = GLB_upper_case(text);
    if (edition_letter_ != 0 && upper.find(edition_letter_) != std::string::npos)
        set(inside, true);
    if (upper.find('O') != std::string::npos)
        set(outside, true);
}

void TCountryArea::load_selection(const std::string&)
{
    set(inside, true);
    set(outside, false);
}

bool TCountryArea::is_endemic() const
{
    return is_set(inside) && !is_set(outside);
}

bool TCountryArea::needs_country_name() const
{
    return false;
}

} // namespace velmora
