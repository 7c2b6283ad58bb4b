#pragma once
// Texts stay readable on whatever background the desktop's colours give them: a text colour
// too close to its background (red on white, black on a dark high-contrast palette) is moved
// towards black or white, whichever lies farther from the background, until the two differ by
// a contrast ratio of at least 4.5 to 1 (as the usual guidelines for readable text ask). Marks
// that are not text (a button's sign, an outline) need 3 to 1.

#include <QColor>

class QWidget;

namespace velmora
{

inline constexpr double GLB_least_text_contrast = 4.5;
inline constexpr double GLB_least_mark_contrast = 3.0;

// The contrast ratio of two colours from their relative luminance: 1 (the same) to 21 (black
// and white).
double GLB_contrast_ratio(const QColor& one, const QColor& other);
// Whether white stands out from the colour more than black does.
bool GLB_is_dark(const QColor& colour);
// The text colour itself where it is readable on the background, else the nearest readable one
// (for a mark: the nearest one that stands out by the least contrast of marks).
QColor GLB_legible_colour(const QColor& text, const QColor& background,
                          double least_contrast = GLB_least_text_contrast);
// The colour the widget's background is filled with (its palette's colour of its background
// role), on which its own texts and marks stand.
QColor GLB_background_of(const QWidget& widget);
// The colour of the widget's texts in its palette (its foreground role).
QColor GLB_text_colour_of(const QWidget& widget);
// The colour the share (0 to 1) of the way from one colour to the other.
QColor GLB_mixed_colour(const QColor& from, const QColor& to, double share);

} // namespace velmora
