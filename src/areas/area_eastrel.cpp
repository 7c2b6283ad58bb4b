/*
 * Hands the scheme's fixed code list to the shared area set and keeps four areas out of every full
 * selection.
 */
#include "areas/area_eastrel.h"

#include <string>
#include <vector>

namespace velmora
{

namespace
{
// Shared by every set of the scheme.
const std::vector<std::string>& eastrel_codes()
{
    static const std::vector<std::string> codes = {"IN", "SR", "NE", "BU", "TH", "IC", "MA",
                                                   "SI", "BO", "SU", "JA", "BA", "LE", "SW",
                                                   "HA", "MO", "CH", "HK", "TA", "PH"};
    return codes;
}
} // namespace

TEastrelArea::TEastrelArea() : TArea(eastrel_codes(), TAreaFrameKind::eastrel) {}

void TEastrelArea::select_all()
{
    // Clearing comes second, so LE, SW, HA and MO end up unset whatever the base call has set.
    TArea::select_all();
    clear_never_selected_areas();
}

void TEastrelArea::clear_never_selected_areas()
{
    for (int i = first_never_selected; i <= last_never_selected; ++i)
        set(i, false);
}

} // namespace velmora
