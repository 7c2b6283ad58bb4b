/*
 * Turns colours into luminances and compares these as a contrast ratio, on which both the dark
 * test and the search for a legible colour rest. The search blends the text colour step by step
 * towards black or white. The widget helpers supply the palette colours to compare.
 */
#include "core/gui/legible_colours.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

QColor GLB_background_of(const QWidget& widget)
{
    return widget.palette().color(widget.backgroundRole());
}

QColor GLB_text_colour_of(const QWidget& widget)
{
    return widget.palette().color(widget.foregroundRole());
}

QColor GLB_mixed_colour(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b)
    { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

double GLB_contrast_ratio(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool GLB_is_dark(const QColor& colour)
{
    return GLB_contrast_ratio(QColor(255, 255, 255), colour) >
           GLB_contrast_ratio(QColor(0, 0, 0), colour);
}

QColor GLB_legible_colour(const QColor& text, const QColor& background, double least_contrast)
{
    if (GLB_contrast_ratio(text, background) >= least_contrast)
        return text;
    const QColor extreme = GLB_is_dark(background) ? QColor(255, 255, 255) : QColor(0, 0, 0);
    // The smallest step towards the extreme that is readable keeps as much of the colour as
    // can be kept (a red stays a red).
    constexpr int steps = 20;
    // Step 0 is the text colour tested above, and step 20 would be the extreme itself, returned
    // below.
    for (int step = 1; step < steps; ++step)
    {
        const QColor candidate = GLB_mixed_colour(text, extreme, static_cast<double>(step) / steps);
        if (GLB_contrast_ratio(candidate, background) >= least_contrast)
            return candidate;
    }
    // Contrasts with white and with black multiply to 21, so the larger is at least about 4.58:
    // enough for both limits in the header, but not for a much higher least_contrast.
    return extreme;
}

} // namespace velmora
