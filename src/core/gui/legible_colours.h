#pragma once
// Texts stay readable on whatever background the desktop's colours give them: a text colour
// too close to its background (red on white, black on a dark high-contrast palette) is moved
// towards black or white, whichever lies farther from the background, until the two differ by
// a contrast ratio of at least 4.5 to 1 (as the usual guidelines for readable text ask).

#include <QColor>

namespace velmora
{

inline constexpr double GLB_least_text_contrast = 4.5;

// The contrast ratio of two colours from their relative luminance: 1 (the same) to 21 (black
// and white).
double GLB_contrast_ratio(const QColor& one, const QColor& other);
// The text colour itself where it is readable on the background, else the nearest readable one.
QColor GLB_legible_colour(const QColor& text, const QColor& background);

} // namespace velmora
