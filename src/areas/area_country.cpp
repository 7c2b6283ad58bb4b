/*
 * A scheme of two areas, inside and outside the edition's country. Species data is scanned for
 * single letters, the edition's own and "O", while lenient text goes through the base parser with
 * the two-letter codes. A species set inside but not outside counts as endemic.
 */
#include "areas/area_country.h"

#include "core/edition.h"
#include "core/utilities.h"

#include <string>
#include <vector>

namespace velmora
{

namespace
{
// Shared by every set of the scheme.
const std::vector<std::string>& country_codes()
{
    // TArea keeps only a pointer to this table, so it has to be static.
    static const std::vector<std::string> codes = {"IN", "OU"};
    return codes;
}
} // namespace

TCountryArea::TCountryArea() : TCountryArea(GLB_edition().number) {}

TCountryArea::TCountryArea(int edition_number)
    : TArea(country_codes(), TAreaFrameKind::country),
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
    // Zero means the edition has no letter; parse_codes then skips the inside test.
    default:
        return 0;
    }
}

void TCountryArea::parse_codes(std::string_view text, const std::string& name, bool strict)
{
    if (!strict)
    {
        TArea::parse_codes(text, name, strict);
        return;
    }
    // Species data: letters anywhere in the text, no codes, no errors.
    for (const char c : text)
    {
        // In edition 111, "v" sets inside and "o" sets outside; other characters are ignored.
        // Flags are only added, never cleared.
        const char upper = GLB_upper_case_char(c);
        if (edition_letter_ != 0 && upper == edition_letter_)
            set(inside, true);
        if (upper == 'O')
            set(outside, true);
    }
}

void TCountryArea::load_selection(const std::string&)
{
    set(inside, true);
    set(outside, false);
}

bool TCountryArea::is_endemic() const
{
    // True for a newly made set as well, since the constructor sets inside alone.
    return is_set(inside) && !is_set(outside);
}

bool TCountryArea::needs_country_name() const
{
    return false;
}

} // namespace velmora
