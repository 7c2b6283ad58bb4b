#pragma once
// Texts with in-line markup characters, laid out without painting: the runs of each line with
// their fonts, colours and positions, the rectangles of the underlined runs (the links), and the
// word wrap. The renderer (text_renderer.h) paints a layout; lists measure and wrap with this
// alone.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace velmora
{

// The markup characters inside texts.
namespace markup
{
inline constexpr char line_break = 10;
inline constexpr char italic = 11;    // on/off
inline constexpr char bold = 12;      // on/off
inline constexpr char underline = 13; // on/off: a link
inline constexpr char smaller = 14;   // font one pixel smaller
inline constexpr char larger = 15;    // font one pixel larger
inline constexpr char red = 16;       // colour red/black
inline constexpr char green = 17;     // colour green/black

// 11 to 17: the characters that split a line into runs and are not drawn.
constexpr bool is_run_mark(char c)
{
    return c >= italic && c <= green;
}
} // namespace markup

// The colour links are underlined with.
QColor GLB_link_colour();
// The background of a highlighted text.
QColor GLB_highlight_colour();
// The colours markup 16 and 17 switch to.
QColor GLB_markup_red();
QColor GLB_markup_green();

// At most this many characters of one line are drawn.
inline constexpr int GLB_drawn_line_limit = 255;
// At most this many characters of one line are measured when wrapping.
inline constexpr int GLB_measured_line_limit = 500;
// A line takes another word only while more than this many pixels of the width stay free.
inline constexpr int GLB_wrap_margin = 4;

// Where the drawing position's y lies on each run: on its baseline (the lists), or at the top
// or bottom of its cell.
enum class TVerticalAlignment
{
    baseline,
    top,
    bottom,
};

struct TTextRun
{
    QString text;
    QFont font;
    QColor colour;
    bool underlined = false;
    int x = 0;        // left end
    int baseline = 0; // y of the baseline
    int width = 0;    // advance
    int ascent = 0;
    int descent = 0;
    // The cell the run fills with its background.
    QRect cell() const { return QRect(x, baseline - ascent, width, ascent + descent); }
};

// An underlined run: the words of a link and the 1-pixel line under them.
struct TLinkRun
{
    int left = 0;
    int right = 0;       // exclusive
    int top = 0;         // top of the run's cell
    int underline_y = 0; // 1 pixel below the baseline
    std::string text;    // the underlined words (Windows-1252, without markup)
    int link_index = 0;  // 0-based, in the order of the text
};

struct TTextLayout
{
    std::vector<TTextRun> runs;
    std::vector<TLinkRun> links;
    int line_count = 1;
    // The drawing position after the text: right of its last run, on the last line's y.
    QPoint end;
    // The widest line, from the starting x to the end of its last run.
    int widest_line = 0;
};

// Lays the text out at position (the last line sits at position; earlier lines lie line_height
// apart above it), starting in the given font and colour. Markup: 10 next line (back to the
// starting x); 11 italic on/off (off moves the position 1 pixel right; while italic, each run is
// followed by 2 pixels); 12 bold on/off; 13 underline on/off; 14/15 font one pixel smaller /
// larger; 16 colour red, or black from any other colour; 17 the same with green. Each line is
// cut to 255 characters.
TTextLayout layout_marked_up_text(const std::string& text, QPoint position, int line_height,
                                  const QFont& font, const QColor& colour,
                                  TVerticalAlignment alignment = TVerticalAlignment::baseline);

// Width of one line (no line breaks expected; the first 500 characters) laid out in the font.
int marked_up_line_width(const std::string& line, const QFont& font);

struct TWrappedText
{
    std::string text;   // with line breaks in place of the spaces where lines end
    int line_count = 1; // at least 1
    int widest_line = 0;
};

// Greedy word wrap to width: words are separated by spaces and existing line breaks stay. A
// line takes the next word while its measured width leaves more than 4 pixels of the width;
// otherwise the space before the word becomes a line break. A word wider than the width stands
// alone on its line. Markup is followed while measuring (bold is measured bold).
TWrappedText wrap_marked_up_text(const std::string& text, int width, const QFont& font);

struct TLinkHit
{
    bool found = false;
    int y = 0; // the underline's y
    const TLinkRun* link = nullptr;
};

// The link test: going down from (x, y) one pixel at a time while not more than font_height
// below y and not past limit, the first underline of a link whose words span x. Only the
// underlined words react, and only from the underline up to font_height above it.
TLinkHit find_link(const std::vector<TLinkRun>& links, int x, int y, int font_height, int limit);

} // namespace velmora
