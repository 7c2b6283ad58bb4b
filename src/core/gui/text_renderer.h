#pragma once
// Paints laid-out marked-up text. Keeps nothing: everything comes in with the call.

#include "core/gui/marked_up_text.h"

#include <QColor>
#include <string>

class QPainter;

namespace velmora
{

struct TTextPaintOptions
{
    // Every run's cell gets the highlight colour as background.
    bool highlight = false;
    // Without highlight: runs are drawn on the window colour, or on what is already there (which
    // the window colour then tells, so that the texts stay readable on it).
    bool transparent = false;
    QColor window_colour = Qt::white;
};

// Each run: its cell filled with the background (unless transparent), the text in its colour
// (made readable on that background where it is too close to it: GLB_legible_colour); an
// underlined run gets
// a 1-pixel line in the link colour from its start to its end, 1 pixel below the baseline, and
// its text once more on top (descenders over the line stay visible). The painter's font, pen
// and brush are restored afterwards.
void paint_text_layout(QPainter& painter, const TTextLayout& layout,
                       const TTextPaintOptions& options = {});

// Lays out and paints in one step; the layout tells the end position and the links.
TTextLayout draw_marked_up_text(QPainter& painter, QPoint position, int line_height,
                                const std::string& text, const QFont& font, const QColor& colour,
                                const TTextPaintOptions& options = {},
                                TVerticalAlignment alignment = TVerticalAlignment::baseline);

} // namespace velmora
