/*
 * Paints marked-up text into a small image and judges the result by counting or probing pixels.
 * The fixture starts from a white image; draw() paints on it and returns the layout, whose run
 * cells and link positions tell the tests where to look. Colours are mostly matched by loose
 * ranges, because antialiased letters contain many blends, while fills and underlines are compared
 * exactly. The later tests cover wrapped text, the painter's state and the contrast of text
 * against its background.
 */
#include "core/gui/legible_colours.h"
#include "core/gui/list_fonts.h"
#include "core/gui/text_renderer.h"
#include "support/pixel_counts.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using TPixelTest = std::function<bool(QColor)>;

// Only the core of a letter passes. An edge pixel halfway between red and white is about (255,
// 128, 128), and its green and blue are over the limit of 90.
bool is_reddish(QColor c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}
bool is_greenish(QColor c)
{
    return c.green() > 100 && c.red() < 80 && c.blue() < 80;
}
bool is_dark(QColor c)
{
    return c.lightness() < 128;
}
bool is_link_colour(QColor c)
{
    return c == GLB_link_colour();
}

class TextPainting : public testing::Test
{
  protected:
    void SetUp() override { image_.fill(Qt::white); }

    // The position is the baseline of the last line, not a top left corner. The painter lives only
    // for this call, so painting has ended by the time a test reads the image.
    TTextLayout draw(const std::string& text, QPoint position,
                     const TTextPaintOptions& options = {}, int line_height = 16)
    {
        QPainter painter(&image_);
        return draw_marked_up_text(painter, position, line_height, text, font_, QColor(0, 0, 0),
                                   options);
    }
    // How many pixels of the rectangle pass the test.
    int count(const QRect& area, const TPixelTest& passes) const
    {
        return test::count_pixels(image_, area,
                                  [&](QRgb p) { return passes(QColor::fromRgba(p)); });
    }

    QImage image_{400, 200, QImage::Format_ARGB32};
    QFont font_ = GLB_font_with_cell_height(QStringLiteral("Arial"), 15, false, false);
};

TEST_F(TextPainting, ColourMarksPaintRedAndGreenLetters)
{
    // Runs: "black ", "red", " ", "green".
    const TTextLayout layout = draw("black \x10red\x10 \x11green\x11", {10, 30});
    // An assertion that stops the test, since the lines below index the runs and would read past
    // the end if there were fewer.
    ASSERT_EQ(layout.runs.size(), 4u);
    EXPECT_EQ(count(layout.runs[0].cell(), is_reddish), 0);
    EXPECT_GT(count(layout.runs[0].cell(), is_dark), 0);
    EXPECT_GT(count(layout.runs[1].cell(), is_reddish), 5);
    EXPECT_EQ(count(layout.runs[1].cell(), is_greenish), 0);
    EXPECT_GT(count(layout.runs[3].cell(), is_greenish), 5);
    EXPECT_EQ(count(layout.runs[3].cell(), is_reddish), 0);
}

TEST_F(TextPainting, TheUnderlineLiesOnlyUnderTheLinkInTheLinkColour)
{
    // The literal is split before "b" because a hex escape takes in every hex digit that follows:
    // "\x0Db" would be read as a single escape.
    const TTextLayout layout = draw("a\x0Dlink\x0D"
                                    "b",
                                    {10, 30});
    ASSERT_EQ(layout.links.size(), 1u);
    const TLinkRun& link = layout.links[0];
    EXPECT_EQ(link.underline_y, 31);
    const QRect underline(link.left, 31, link.right - link.left, 1);
    // None of the letters in "link" reaches below the baseline, so the whole row under the word
    // must be unbroken link colour.
    EXPECT_EQ(count(underline, is_link_colour), underline.width());
    // Nowhere else: not under "a" and "b", not on any other row.
    EXPECT_EQ(count(image_.rect(), is_link_colour), underline.width());
    // The word itself is drawn over the line's run.
    EXPECT_GT(count(layout.runs[1].cell(), is_dark), 0);
}

TEST_F(TextPainting, LettersReachingBelowTheBaselineCrossTheUnderline)
{
    const TTextLayout layout = draw("\x0Dgypsy\x0D", {10, 30});
    ASSERT_EQ(layout.links.size(), 1u);
    const TLinkRun& link = layout.links[0];
    const QRect underline(link.left, link.underline_y, link.right - link.left, 1);
    // The tails of g, y and p are painted over the line, so part of the row has the link colour
    // and part has not.
    EXPECT_GT(count(underline, is_link_colour), 0);
    EXPECT_LT(count(underline, is_link_colour), underline.width());
}

TEST_F(TextPainting, HighlightFillsTheCellsWithTheHighlightColour)
{
    TTextPaintOptions options;
    options.highlight = true;
    const TTextLayout layout = draw("highlighted", {10, 30}, options);
    const QRect cell = layout.runs.at(0).cell();
    EXPECT_EQ(image_.pixelColor(cell.topLeft()), GLB_highlight_colour());
    EXPECT_EQ(image_.pixelColor(cell.bottomRight()), GLB_highlight_colour());
    // QRect::right() is the last column inside the cell. With left 10 and width 70 it is 79, so
    // the probe is at 81, just outside the fill.
    EXPECT_EQ(image_.pixelColor(cell.right() + 2, cell.top()), QColor(Qt::white));
}

TEST_F(TextPainting, RunsAreOpaqueUnlessTransparent)
{
    // Grey differs from the white of SetUp() and from the yellow window colour, so a corner pixel
    // tells whether the cell was filled or left alone.
    image_.fill(Qt::gray);
    TTextPaintOptions opaque;
    opaque.window_colour = Qt::yellow;
    const QRect opaque_cell = draw("one", {10, 30}, opaque).runs.at(0).cell();
    EXPECT_EQ(image_.pixelColor(opaque_cell.topLeft()), QColor(Qt::yellow));
    TTextPaintOptions transparent;
    transparent.transparent = true;
    const QRect clear_cell = draw("two", {10, 80}, transparent).runs.at(0).cell();
    EXPECT_EQ(image_.pixelColor(clear_cell.topLeft()), QColor(Qt::gray));
    EXPECT_GT(count(clear_cell, is_dark), 0);
}

TEST_F(TextPainting, AThreeLineTextEndsAtThePosition)
{
    // The last baseline is at 100 and the lines are 16 apart, so the others are at 84 and 100 - 2
    // * 16 = 68.
    const TTextLayout layout = draw("Erithacus\nrubecula\nrobin", {10, 100});
    const QFontMetrics metrics(font_);
    // First line: baseline 68.
    const QRect first_line(0, 68 - metrics.ascent(), 400, metrics.ascent() + metrics.descent());
    EXPECT_GT(count(first_line, is_dark), 0);
    EXPECT_EQ(count(QRect(0, 0, 400, 68 - metrics.ascent()), is_dark), 0);
    EXPECT_EQ(count(QRect(0, 100 + metrics.descent(), 400, 100), is_dark), 0);
    EXPECT_EQ(layout.end.y(), 100);
}

TEST_F(TextPainting, WrappedLinesStayWithinTheWidth)
{
    const std::string text = "Its call is a sharp \x0C"
                             "tchak\x0C, given in alarm; the song, "
                             "delivered from a \x0Btree top\x0B, carries far at dusk.";
    const int width = 170;
    const TWrappedText wrapped = wrap_marked_up_text(text, width, font_);
    ASSERT_GT(wrapped.line_count, 2);
    const int line_height = QFontMetrics(font_).height();
    // The text ends at the given position, so the last baseline is moved down to put the first one
    // at 20. With 4 lines of height 17 it is 20 + 3 * 17 = 71.
    draw(wrapped.text, {0, 20 + (wrapped.line_count - 1) * line_height}, {}, line_height);
    EXPECT_GT(count(QRect(0, 0, width, 200), is_dark), 0);
    // The text starts at x 0, so the strip from width - GLB_wrap_margin rightwards must stay free
    // of letters.
    EXPECT_EQ(count(QRect(width - GLB_wrap_margin, 0, 400, 200), is_dark), 0);
}

TEST_F(TextPainting, ThePaintersStateIsLeftAsItWas)
{
    // Made here and not through draw(), whose painter is gone on return and could not be asked for
    // its font and pen afterwards.
    QPainter painter(&image_);
    const QFont before(QStringLiteral("Arial"), 30);
    painter.setFont(before);
    painter.setPen(Qt::blue);
    // The marks are opened and never closed, so the text ends with their effects still on; the
    // painter must get its state back even then.
    draw_marked_up_text(painter, {10, 30}, 16, "\x0C\x10x\x0Dy", font_, Qt::black);
    EXPECT_EQ(painter.font(), before);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
}

// Every text colour of the list (black, the list's red, the markup's green and cyan) painted on
// the backgrounds of the usual colours and of the high-contrast palettes (dark on light, light on
// dark) and a mid grey: the painted letters stand out by at least 4.5 to 1.
TEST_F(TextPainting, TextsStayReadableOnTheBackgroundsOfHighContrastPalettes)
{
    // Some pairs are equal, such as white on white and black on black, and would be invisible if
    // the text were painted in the colour asked for.
    const QColor texts[] = {QColor(0, 0, 0),   QColor(255, 0, 0),   QColor(0, 255, 0),
                            QColor(0, 170, 0), QColor(0, 255, 255), QColor(255, 255, 255)};
    const QColor backgrounds[] = {QColor(255, 255, 255), QColor(0, 0, 0), QColor(128, 128, 128),
                                  QColor(255, 255, 0)};
    for (const QColor& background : backgrounds)
        for (const QColor& text : texts)
        {
            image_.fill(background);
            QPainter painter(&image_);
            const TTextLayout layout = draw_marked_up_text(
                painter, {10, 30}, 16, "Readable Wg", font_, text,
                {.highlight = false, .transparent = false, .window_colour = background});
            painter.end();
            ASSERT_EQ(layout.runs.size(), 1u);
            // Antialiased edge pixels blend into the background and have little contrast, so the
            // strongest pixel of the cell is the one that has to reach the limit.
            EXPECT_GE(test::strongest_contrast(image_, layout.runs[0].cell(), background,
                                               GLB_contrast_ratio),
                      GLB_least_text_contrast)
                << text.name().toStdString() << " on " << background.name().toStdString();
        }
    // A colour that is readable as it is stays itself.
    EXPECT_EQ(GLB_legible_colour(QColor(0, 0, 0), QColor(255, 255, 255)), QColor(0, 0, 0));
    EXPECT_EQ(GLB_legible_colour(QColor(0, 0, 200), QColor(255, 255, 255)), QColor(0, 0, 200));
}

} // namespace
} // namespace velmora
