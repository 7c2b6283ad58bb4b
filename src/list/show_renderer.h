#pragma once
// Where the lines of a species list lie and how they are painted. Keeps nothing: the list, the
// bitmaps and the painter come in with each call, and every position is worked out from the
// list's line heights and indents (list coordinates: y 0 is the top of the list).
//
// A line's drawing position: a line with an indent starts at that x, a line without one where
// the content of the line before it ended; its height moves the position down before its content
// is drawn. Texts stand on their baseline 12 pixels below the drawing position; wrapped texts
// grow upward from there.

#include "core/gui/marked_up_text.h"
#include "list/list_bitmaps.h"
#include "list/show_strings.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace velmora
{

class TListSoundBarHost;

// The pictures of the sonogram strips, as the list paints them (the program's sonogram service
// computes them; a strip waits with a quiet placeholder until its picture is there).
class TListSonogramStrips
{
  public:
    virtual ~TListSonogramStrips() = default;
    // Paints the recording's strip into the rectangle; asks for its sonogram when needed.
    virtual void paint_strip(QPainter& painter, const Tcupaitem& node, const QRect& rect) const = 0;

    // What the list view tells the strips (fraction: of the recording's length, 0..1).
    // A paint pass showed these strips (list coordinates); the jobs of the others may stop.
    virtual void strips_painted(QWidget& view,
                                const std::vector<std::pair<const Tcupaitem*, QRect>>& strips) = 0;
    // A click: the recording plays from there through its sound bar.
    virtual void strip_clicked(TSoundBarRecord& bar, double fraction) = 0;
    // A drag selects a stretch of the recording.
    virtual void strip_dragged(const Tcupaitem& node, double from, double to) = 0;
    virtual void strip_double_clicked(TSoundBarRecord& bar) = 0;
    // Escape: the last selection goes; false when there was none.
    virtual bool clear_selection() = 0;
    // L: the bar of the last selection loops it; false when there is none.
    virtual bool loop_selection() = 0;
    // Escape while that bar loops: the loop ends first; false when it did not loop.
    virtual bool end_loop() = 0;
};

// Until a strip's picture is there: its frame on a ground a shade off the list's background.
void SHST_paint_strip_placeholder(QPainter& painter, const QRect& rect);

// Draws a species' thumbnail with its top-left corner at the point (the picture loader).
using TSmallPictureDrawing =
    std::function<void(QPainter& painter, QPoint top_left, const Tspecies& species)>;

// Texts stand this far below the drawing position.
inline constexpr int SHST_baseline_offset = 12;
// A line further than this below the area to paint ends the pass.
inline constexpr int SHST_paint_margin_below = 15;
// Drawing starts with the line that reaches this far above the area to paint.
inline constexpr int SHST_paint_margin_above = 150;
// The height of a sound bar's slider (its placeholder's height).
inline constexpr int SHST_sound_bar_height = 16;

// The width of a sound bar for a recording: a square button, a gap of 2 and a slider that grows
// with the logarithm of the length (at least 50).
int SHST_sound_bar_width(const Tcupaitem& node);

// What painting needs besides the painter.
struct TListPaintContext
{
    const TShowStrings& list;
    const TListBitmaps& bitmaps;
    QColor window_colour = Qt::white;
    // The line drawn with the highlight background (the current line while the view has the
    // focus); -1: none.
    int highlighted_line = -1;
    // Sound bars on the lines; none: each bar's place gets a plain placeholder.
    const TListSoundBarHost* sound_bars = nullptr;
    TSmallPictureDrawing small_picture{}; // none: a frame of the picture's size
    // The strips' pictures; none: placeholders.
    const TListSonogramStrips* sonogram_strips = nullptr;
    // The link the keys stand on, drawn with the highlight background: its line and its index
    // among the line's links; -1: none.
    int focused_link_line = -1;
    int focused_link = -1;
};

// Where one line lies.
struct TLinePlace
{
    int line = -1;
    QPoint start;   // x where the line starts, y of the top of its box
    QPoint content; // the drawing position of its content: start.x, top + height
    int end_x = 0;  // the drawing position's x after the content
    int bottom() const { return content.y(); }
};

// Lines that show an icon: fold lines and the map, pictures and recordings indicators.
bool SHST_is_icon_type(int type);
// The icon a line shows (1..11, as the bitmaps are numbered), 0 for none.
int SHST_icon_number(const Tshow_string_data& line);

// The drawing position before a line: from the start of its row (the nearest line at or before
// it with an indent), following every content in between.
QPoint SHST_position_before(const TListPaintContext& context, int line);
// Where the line lies when drawn from the position.
TLinePlace SHST_place_line(const TListPaintContext& context, int line, QPoint position);
inline TLinePlace SHST_place_line(const TListPaintContext& context, int line)
{
    return SHST_place_line(context, line, SHST_position_before(context, line));
}

// The text a text line draws (number, name with its separator ...); empty for lines without one.
std::string SHST_line_text(const Tshow_string_data& line);
// The text of a placed text line as drawn (its runs and links).
TTextLayout SHST_line_text_layout(const TListPaintContext& context, const TLinePlace& place);
// The rectangle of the line's icon; empty when it shows none.
QRect SHST_icon_rect(const TListPaintContext& context, const TLinePlace& place);
// The rectangle of a small picture line's thumbnail; empty for other lines.
QRect SHST_small_picture_rect(const TListPaintContext& context, const TLinePlace& place);

// The rectangle of a placed strip line's sonogram; empty for other lines and hidden strips.
QRect SHST_strip_rect(const TListPaintContext& context, const TLinePlace& place);
// The sound bar line a strip line belongs to; -1 when it has none.
int SHST_bar_line_of_strip(const TShowStrings& list, int strip_line);

// What one paint pass drew.
struct TPaintPass
{
    std::vector<TLinePlace> places; // every line drawn, in order
    bool picture_drawn = false;
};

// Paints the lines that fall into the area (list coordinates; the painter's origin is the top
// of the list): from the line whose box reaches 150 pixels above the area (found by halving)
// until the first line that starts more than 15 pixels below it.
TPaintPass SHST_paint_lines(QPainter& painter, const TListPaintContext& context, const QRect& area);
// Paints one placed line.
void SHST_paint_line(QPainter& painter, const TListPaintContext& context, const TLinePlace& place);

} // namespace velmora
