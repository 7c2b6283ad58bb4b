#pragma once
// The list font table: 30 fonts by style (italic, normal, bold), size step (-2..+2) and colour
// (default, red), built from the user's text size and shared by every list. Heights are cell
// heights in pixels (ascent + descent); each font gets the largest pixel size whose cell fits.

#include <QColor>
#include <QFont>
#include <array>
#include <string>

namespace velmora
{

inline constexpr const char* GLB_text_size_key = "Text Size";
inline constexpr int GLB_default_text_size = 15;
// Text sizes outside this range (a damaged settings file) are taken as the default.
inline constexpr int GLB_smallest_text_size = 6;
inline constexpr int GLB_largest_text_size = 96;

// The text size the fonts use for the one asked for.
int GLB_usable_text_size(int text_size);
inline constexpr const char* GLB_list_font_family = "Arial";

enum class TFontStyle
{
    italic = 0,
    normal = 1,
    bold = 2,
};

enum class TFontColour
{
    standard = 0,
    red = 1,
};

inline constexpr int GLB_smallest_font_step = -2;
inline constexpr int GLB_largest_font_step = 2;

struct TListFont
{
    QFont font;
    QColor colour;  // black or red
    int height = 0; // the cell height the font was made for
};

// Text-metric height (ascent + descent) of a font. Shows "\"GetTextMetrics()\" returned FALSE!"
// and gives 13 when the font has no usable metrics.
int GLB_text_height(const QFont& font);
// Width of a Windows-1252 text in the font (no markup handling).
int GLB_text_width(const QFont& font, const std::string& text);

class TListFonts
{
  public:
    explicit TListFonts(int text_size = GLB_default_text_size);

    // Rebuilds every font in place and the derived values, for the usable text size. References
    // to the fonts stay valid, so lines may keep pointers to them across rebuilds.
    void build(int text_size);

    // step -2..+2 (moved into that range).
    const TListFont& font(TFontStyle style, int step, TFontColour colour) const;
    // The base font: (normal, 0, default).
    const TListFont& list_font() const
    {
        return font(TFontStyle::normal, 0, TFontColour::standard);
    }
    // (italic, 0, default).
    const TListFont& scientific_name_font() const
    {
        return font(TFontStyle::italic, 0, TFontColour::standard);
    }

    // The base font's height, which the fonts were built for.
    int text_size() const { return text_size_; }
    // Text-metric height of the base font.
    int text_height() const { return text_height_; }
    // Text-metric height of (normal, -1, default).
    int small_text_height() const { return small_text_height_; }
    // Width of a fixed 72-character sentence in the base font, divided by 72.
    double average_character_width() const { return average_character_width_; }

  private:
    static constexpr int step_count = GLB_largest_font_step - GLB_smallest_font_step + 1;
    static constexpr int font_count = 3 * step_count * 2;
    static int index(TFontStyle style, int step, TFontColour colour);

    std::array<TListFont, font_count> fonts_;
    int text_size_ = 0;
    int text_height_ = 0;
    int small_text_height_ = 0;
    double average_character_width_ = 0;
};

// A font of the family whose cell height (ascent + descent) is at most height pixels, as large
// as that allows.
QFont GLB_font_with_cell_height(const QString& family, int height, bool bold, bool italic);

// The text size that suits the desktop's font: 15 at the desktop's usual font (12 pixels, 9
// points at 96 dots an inch), larger in proportion where the desktop asks for larger texts.
int GLB_desktop_text_size();
// GENERAL/Text Size as the fonts use it; where the user never chose one, the desktop's.
int read_text_size();
// The base font's height to GENERAL/Text Size (at shut-down), so that a damaged value is
// replaced by the size in use.
void write_text_size(const TListFonts& fonts);

// The program's one font table, made at first use with the text size of the settings.
TListFonts& GLB_list_fonts();
// Rebuilds the program's table for a new text size.
void GLB_build_list_fonts(int text_size);

} // namespace velmora
