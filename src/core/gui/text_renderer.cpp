/*
 * Paints a finished layout run by run, and can make that layout from marked-up text first.
 * Positions are taken from the layout unchanged, so links tested against it match what was
 * painted.
 */
#include "core/gui/text_renderer.h"

#include "core/gui/legible_colours.h"

#include <QPainter>

namespace velmora
{

void paint_text_layout(QPainter& painter, const TTextLayout& layout,
                       const TTextPaintOptions& options)
{
    painter.save();
    const bool fill = options.highlight || !options.transparent;
    // With transparent set and no highlight nothing is filled, but the window colour still serves
    // as the background the text colour is judged against.
    const QColor background = options.highlight ? GLB_highlight_colour() : options.window_colour;
    for (const TTextRun& run : layout.runs)
    {
        if (fill)
            painter.fillRect(run.cell(), background);
        painter.setFont(run.font);
        // A text is kept readable on its background, whatever the desktop's colours.
        painter.setPen(GLB_legible_colour(run.colour, background));
        const QPoint origin(run.x, run.baseline);
        painter.drawText(origin, run.text);
        if (!run.underlined)
            continue;
        // One below the baseline is the same row as TLinkRun::underline_y, which find_link()
        // tests.
        painter.fillRect(QRect(run.x, run.baseline + 1, run.width, 1), GLB_link_colour());
        // Again on top, so the letters that reach below the baseline cross the line.
        painter.drawText(origin, run.text);
    }
    painter.restore();
}

TTextLayout draw_marked_up_text(QPainter& painter, QPoint position, int line_height,
                                const std::string& text, const QFont& font, const QColor& colour,
                                const TTextPaintOptions& options, TVerticalAlignment alignment)
{
    TTextLayout layout =
        layout_marked_up_text(text, position, line_height, font, colour, alignment);
    paint_text_layout(painter, layout, options);
    // Returned so that the caller can test its links or go on drawing from layout.end.
    return layout;
}

} // namespace velmora
