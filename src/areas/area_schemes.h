#pragma once
// The area scheme of an edition: Westrel for 101, Eastrel for 106, the country scheme for 111,
// 113, 114 and 115; none for every other edition.

#include "areas/area.h"
#include "areas/area_country.h"
#include "areas/area_eastrel.h"
#include "areas/area_westrel.h"

#include <memory>

namespace velmora
{

bool edition_has_area_scheme(int edition_number);
// A new, empty set of the edition's scheme (the country scheme starts with IN set); null when the
// edition has none.
std::unique_ptr<TArea> create_area_scheme(int edition_number);

} // namespace velmora
