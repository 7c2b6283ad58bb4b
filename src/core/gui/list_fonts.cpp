/*
 * Turns one text size into a table of ready-made fonts and hands that same table to its callers.
 * The size comes from the settings, with the desktop's font as the fallback, and a value out of
 * range becomes the default. A rebuild first fits the fonts to cell heights, then measures the
 * finished ones for line heights and average character width. The table is created at first use
 * and deleted when the Qt application object goes.
 */
#include "core/gui/list_fonts.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

namespace velmora
{

namespace
{

// Ordinary text of exactly 72 characters for the average character width.
constexpr char sample_sentence[] =
    "The quick brown fox jumps over the lazy dog while a robin sings at dawn.";
constexpr int sample_length = 72;
// sizeof counts the closing zero too, hence the minus one. The average width divides by this
// length, so the two must agree.
static_assert(sizeof(sample_sentence) - 1 == sample_length);

constexpr int fallback_text_height = 13;
constexpr int smallest_bold_height = 14;

// Cell heights of the normal style by size step -2..+2, from the base height.
int normal_height(int base, int step)
{
    constexpr int offsets[] = {-2, -1, 0, 2, 4};
    // The step is not checked here and must lie in -2..+2, as it does in build(). A base of 15
    // gives 13, 14, 15, 17 and 19.
    return base + offsets[step - GLB_smallest_font_step];
}

QColor colour_of(TFontColour colour)
{
    return colour == TFontColour::red ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

} // namespace

int GLB_text_height(const QFont& font)
{
    const int height = QFontMetrics(font).height();
    if (height > 0)
        return height;
    GLB_message("\"GetTextMetrics()\" returned FALSE!", mb::icon_stop);
    return fallback_text_height;
}

int GLB_text_width(const QFont& font, const std::string& text)
{
    return QFontMetrics(font).horizontalAdvance(to_qstring(text));
}

QFont GLB_font_with_cell_height(const QString& family, int height, bool bold, bool italic)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setItalic(italic);
    // The search starts at the cell height, because a cell is usually taller than the font's pixel
    // size, and shrinks until the cell fits. It ends at 1, as Qt accepts no pixel size of zero or
    // less.
    int pixel_size = std::max(1, height);
    font.setPixelSize(pixel_size);
    while (pixel_size > 1 && QFontMetrics(font).height() > height)
        font.setPixelSize(--pixel_size);
    return font;
}

int GLB_usable_text_size(int text_size)
{
    if (text_size < GLB_smallest_text_size || text_size > GLB_largest_text_size)
        return GLB_default_text_size;
    return text_size;
}

TListFonts::TListFonts(int text_size)
{
    build(text_size);
}

int TListFonts::index(TFontStyle style, int step, TFontColour colour)
{
    const int step_index =
        std::clamp(step, GLB_smallest_font_step, GLB_largest_font_step) - GLB_smallest_font_step;
    // Normal, step 0, red is (1 * 5 + 2) * 2 + 1 = 15; bold, step 2, red is 29, the last of the 30
    // slots. Without the clamp a stray step would reach another style's font or leave the array.
    return (static_cast<int>(style) * step_count + step_index) * 2 + static_cast<int>(colour);
}

void TListFonts::build(int text_size)
{
    text_size_ = GLB_usable_text_size(text_size);
    const QString family = QString::fromLatin1(GLB_list_font_family);
    for (int step = GLB_smallest_font_step; step <= GLB_largest_font_step; ++step)
    {
        const int height = normal_height(text_size_, step);
        TListFont normal{GLB_font_with_cell_height(family, height, false, false),
                         colour_of(TFontColour::standard), height};
        // Italic takes over the normal font's pixel size and is not fitted again.
        TListFont italic = normal;
        italic.font.setItalic(true);
        TListFont bold = normal;
        // At text size 15 the smallest step is 13 high, but its bold is made 14 high.
        bold.height = std::max(smallest_bold_height, height);
        bold.font = GLB_font_with_cell_height(family, bold.height, true, false);
        for (const auto& [style, font] :
             {std::pair{TFontStyle::normal, &normal}, std::pair{TFontStyle::italic, &italic},
              std::pair{TFontStyle::bold, &bold}})
        {
            fonts_[index(style, step, TFontColour::standard)] = *font;
            TListFont red = *font;
            red.colour = colour_of(TFontColour::red);
            fonts_[index(style, step, TFontColour::red)] = red;
        }
    }
    // These read the table just filled, so they must come after the loop.
    text_height_ = GLB_text_height(list_font().font);
    small_text_height_ = GLB_text_height(font(TFontStyle::normal, -1, TFontColour::standard).font);
    average_character_width_ =
        static_cast<double>(GLB_text_width(list_font().font, sample_sentence)) / sample_length;
}

const TListFont& TListFonts::font(TFontStyle style, int step, TFontColour colour) const
{
    return fonts_[index(style, step, colour)];
}

int GLB_desktop_text_size()
{
    constexpr double usual_desktop_pixels = 12.0;
    if (!qGuiApp)
        return GLB_default_text_size; // no desktop to ask (a tool without windows)
    // QFontInfo gives pixels even when the font was set in points, where QFont itself gives -1. 16
    // pixels lead to 15 * 16 / 12 = 20; 9 pixels lead to 11, which is raised to 15.
    const int pixels = QFontInfo(QGuiApplication::font()).pixelSize();
    const auto size =
        static_cast<int>(std::lround(GLB_default_text_size * pixels / usual_desktop_pixels));
    // A smaller desktop font keeps the list at its usual size.
    return std::clamp(size, GLB_default_text_size, GLB_largest_text_size);
}

int read_text_size()
{
    return GLB_usable_text_size(
        GLB_read_ini_integer(GLB_general_section, GLB_text_size_key, GLB_desktop_text_size()));
}

void write_text_size(const TListFonts& fonts)
{
    GLB_write_ini_integer(GLB_general_section, GLB_text_size_key, fonts.text_size());
}

namespace
{
TListFonts* list_fonts = nullptr;
}

TListFonts& GLB_list_fonts()
{
    if (!list_fonts)
    {
        list_fonts = new TListFonts(read_text_size());
        // Fonts must go before the application object that made them.
        qAddPostRoutine(
            []
            {
                delete list_fonts;
                // Cleared so that a later call makes a new table instead of using the deleted one.
                list_fonts = nullptr;
            });
    }
    return *list_fonts;
}

void GLB_build_list_fonts(int text_size)
{
    GLB_list_fonts().build(text_size);
}

} // namespace velmora
