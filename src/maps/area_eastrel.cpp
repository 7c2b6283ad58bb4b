/*
 * Supplies the codes of this area kind and keeps one run of them out of "select all".
 */
#include "maps/area_eastrel.h"

#include <array>

namespace velmora
{

namespace
{
// The position of a code is its area's index, so reordering them would shift the areas.
constexpr std::array<const char*, 20> eastrel_codes = {"IN", "SR", "NE", "BU", "TH", "IC", "MA",
                                                       "SI", "BO", "SU", "JA", "BA", "LE", "SW",
                                                       "HA", "MO", "CH", "HK", "TA", "PH"};
} // namespace

TEastrelArea::TEastrelArea() : TArea(eastrel_codes, TAreaFrameKind::eastrel) {}

void TEastrelArea::select_all()
{
    // The base sets every flag, so the clearing has to follow it.
    TArea::select_all();
    clear_never_selected_areas();
}

void TEastrelArea::clear_never_selected_areas()
{
    for (int i = first_never_selected; i <= last_never_selected; ++i)
        set(i, false);
}

} // namespace velmora
