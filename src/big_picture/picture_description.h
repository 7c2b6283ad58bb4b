#pragma once
// The description of a photograph that its information panel shows, with markup.

#include "data/records.h"

#include <string>

namespace velmora
{

// The subspecies statement (unless the species gives none), the caption text, the locality
// underlined on a line of its own, and the date followed by "."; a blank joins the parts except
// after a line break. A "ZERO LOCATION" locality is no place and is left out; the text neither
// starts nor ends with a line break.
std::string picture_description(const Tbig_picture& picture);

// The locality the description underlines; none for a picture without a real place.
Tlocality* picture_place(const Tbig_picture& picture);

} // namespace velmora
