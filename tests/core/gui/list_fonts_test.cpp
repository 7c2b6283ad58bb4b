/*
 * Checks the table of list fonts, addressed by style, size step and colour, and the text size
 * setting it is built from. The font tests build a table for one base height and compare its
 * entries with each other and with Qt's own measurements. The setting tests write a raw string to
 * a settings file in a temporary folder, read it as a size, build fonts from that and write the
 * size back. The application font is shared by the whole program, so the test that changes it puts
 * it back.
 */
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "support/test_support.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

constexpr TFontColour standard = TFontColour::standard;
constexpr TFontColour red = TFontColour::red;

// One row of the expected table: the cell heights in pixels at a step. Italic shares the normal
// height, while bold has its own, since the two differ at step -2 (13 against 14).
struct StepHeights
{
    int step;
    int normal;
    int bold;
};

class FontTable : public testing::Test
{
  protected:
    TListFonts fonts_{15};
};

TEST_F(FontTable, HeightsAtTextSize15)
{
    for (const StepHeights& s :
         {StepHeights{-2, 13, 14}, StepHeights{-1, 14, 14}, StepHeights{0, 15, 15},
          StepHeights{1, 17, 17}, StepHeights{2, 19, 19}})
    {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(fonts_.font(TFontStyle::normal, s.step, standard).height, s.normal);
        EXPECT_EQ(fonts_.font(TFontStyle::italic, s.step, standard).height, s.normal);
        EXPECT_EQ(fonts_.font(TFontStyle::bold, s.step, standard).height, s.bold);
        EXPECT_EQ(fonts_.font(TFontStyle::bold, s.step, red).height, s.bold);
    }
}

TEST_F(FontTable, EveryFontFitsItsCellHeightAndGrowsWithIt)
{
    // Zero lets the smallest step pass; after it a step may repeat the pixel size of the one
    // before but not fall below it.
    int previous_pixel_size = 0;
    for (int step = GLB_smallest_font_step; step <= GLB_largest_font_step; ++step)
    {
        for (const TFontStyle style : {TFontStyle::italic, TFontStyle::normal, TFontStyle::bold})
        {
            const TListFont& f = fonts_.font(style, step, standard);
            const int cell = QFontMetrics(f.font).height();
            EXPECT_LE(cell, f.height) << "step " << step;
            // The font may leave at most two pixels of its cell unused: at a height of 15 the
            // measured height must be 13, 14 or 15.
            EXPECT_GE(cell, f.height - 2) << "step " << step;
        }
        const int pixel_size = fonts_.font(TFontStyle::normal, step, standard).font.pixelSize();
        EXPECT_GE(pixel_size, previous_pixel_size);
        previous_pixel_size = pixel_size;
    }
}

TEST_F(FontTable, StylesAndColoursAreCopiesOfTheNormalFont)
{
    for (int step = GLB_smallest_font_step; step <= GLB_largest_font_step; ++step)
    {
        const TListFont& normal = fonts_.font(TFontStyle::normal, step, standard);
        const TListFont& italic = fonts_.font(TFontStyle::italic, step, standard);
        const TListFont& bold = fonts_.font(TFontStyle::bold, step, standard);
        EXPECT_FALSE(normal.font.italic() || normal.font.bold());
        EXPECT_TRUE(italic.font.italic() && !italic.font.bold());
        EXPECT_EQ(italic.font.pixelSize(), normal.font.pixelSize());
        EXPECT_TRUE(bold.font.bold() && !bold.font.italic());
        EXPECT_EQ(normal.colour, QColor(0, 0, 0));
        for (const TFontStyle style : {TFontStyle::italic, TFontStyle::normal, TFontStyle::bold})
        {
            const TListFont& black_one = fonts_.font(style, step, standard);
            const TListFont& red_one = fonts_.font(style, step, red);
            EXPECT_EQ(red_one.colour, QColor(255, 0, 0));
            EXPECT_EQ(red_one.font, black_one.font);
        }
    }
}

TEST_F(FontTable, ArialIsAMetricCompatibleSansFace)
{
    const QFontInfo info(fonts_.list_font().font);
    EXPECT_TRUE(info.family() == QStringLiteral("Liberation Sans") ||
                info.family() == QStringLiteral("Arial"))
        << info.family().toStdString();
}

TEST_F(FontTable, DerivedValuesFollowTheFonts)
{
    // Addresses are compared, not values: the two named fonts must be entries of the table itself,
    // so that they follow a rebuild.
    EXPECT_EQ(&fonts_.list_font(), &fonts_.font(TFontStyle::normal, 0, standard));
    EXPECT_EQ(&fonts_.scientific_name_font(), &fonts_.font(TFontStyle::italic, 0, standard));
    EXPECT_EQ(fonts_.text_height(), QFontMetrics(fonts_.list_font().font).height());
    EXPECT_EQ(fonts_.small_text_height(),
              QFontMetrics(fonts_.font(TFontStyle::normal, -1, standard).font).height());
    EXPECT_LT(fonts_.small_text_height(), fonts_.text_height() + 1);
    // Liberation Sans at a 15-pixel cell: ordinary text averages between 5 and 8 pixels.
    EXPECT_GT(fonts_.average_character_width(), 5.0);
    EXPECT_LT(fonts_.average_character_width(), 8.0);
}

TEST_F(FontTable, RebuildingKeepsReferencesAndChangesSizes)
{
    // The pointer is taken before the rebuild and read after it, so build must refill the entries
    // in place; moving them would leave holders of a reference with a dangling one.
    const TListFont* base = &fonts_.list_font();
    const int small_height = fonts_.text_height();
    const double small_width = fonts_.average_character_width();
    fonts_.build(24);
    EXPECT_EQ(&fonts_.list_font(), base);
    EXPECT_EQ(base->height, 24);
    EXPECT_EQ(fonts_.font(TFontStyle::bold, -2, standard).height, 22);
    EXPECT_GT(fonts_.text_height(), small_height);
    EXPECT_GT(fonts_.average_character_width(), small_width);
}

TEST_F(FontTable, StepsOutsideTheTableAreMovedIntoIt)
{
    // Equal addresses show that a step past either end yields the end entry itself: 7 becomes 2
    // and -9 becomes -2.
    EXPECT_EQ(&fonts_.font(TFontStyle::normal, 7, standard),
              &fonts_.font(TFontStyle::normal, 2, standard));
    EXPECT_EQ(&fonts_.font(TFontStyle::normal, -9, standard),
              &fonts_.font(TFontStyle::normal, -2, standard));
}

TEST(TextMeasures, HeightAndWidthOfAFont)
{
    const QFont font = GLB_font_with_cell_height(QStringLiteral("Arial"), 15, false, false);
    EXPECT_EQ(GLB_text_height(font), QFontMetrics(font).height());
    EXPECT_EQ(GLB_text_width(font, ""), 0);
    EXPECT_GT(GLB_text_width(font, "mmmm"), GLB_text_width(font, "iiii"));
    // Windows-1252 text is measured as the characters it stands for.
    EXPECT_EQ(GLB_text_width(font, "\xE9"), QFontMetrics(font).horizontalAdvance(QChar(0xE9)));
}

class TextSizeSetting : public testing::Test
{
  protected:
    // A settings file in a folder of the test's own keeps a size stored by one test from being
    // read by another.
    void SetUp() override { GLB_set_settings_file(dir_.file("Velmora.ini"), false); }
    test::TempDir dir_;
};

TEST_F(TextSizeSetting, ReadsTheSettingWithItsDefault)
{
    EXPECT_EQ(read_text_size(), 15);
    // The limits 6 and 96 are themselves accepted. A value outside them, or one that is no number,
    // gives 15 and not the nearest limit, so 5000 does not become 96.
    for (const auto& [stored, read] : {std::pair{"18", 18},
                                       {"0", 15},
                                       {"-3", 15},
                                       {"5000", 15},
                                       {"abc", 15},
                                       {"6", 6},
                                       {"96", 96}})
    {
        GLB_write_ini_string(GLB_general_section, GLB_text_size_key, stored);
        EXPECT_EQ(read_text_size(), read) << stored;
    }
}

// A desktop with larger texts gets a larger list until the user chooses a size; a smaller
// desktop font keeps the usual one.
TEST_F(TextSizeSetting, WithoutAChosenSizeTheListFollowsTheDesktopsFont)
{
    const QFont desktop = QGuiApplication::font();
    // The size is 5/4 of the desktop font's pixel size but at least 15: 18 points are 24 pixels
    // and give 30, while 6 points are 8 pixels, which would give 10, and so stay at 15.
    for (const auto& [points, size] : {std::pair{9, 15}, {18, 30}, {12, 20}, {6, 15}})
    {
        QFont font = desktop;
        font.setPointSize(points);
        QGuiApplication::setFont(font);
        // The test screen has 96 dots an inch: a point is 4/3 of a pixel.
        ASSERT_EQ(QFontInfo(font).pixelSize(), points * 4 / 3);
        EXPECT_EQ(read_text_size(), size) << points << " points";
    }
    // A size below 15 shows that the lower bound of the desktop rule does not apply to a stored
    // size.
    GLB_write_ini_string(GLB_general_section, GLB_text_size_key, "11");
    EXPECT_EQ(read_text_size(), 11) << "a chosen size stays";
    QGuiApplication::setFont(desktop);
}

TEST_F(TextSizeSetting, WritesTheBaseHeight)
{
    const TListFonts fonts(21);
    write_text_size(fonts);
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, GLB_text_size_key, 0), 21);
}

// A damaged size in the settings is replaced at shut-down by the size the fonts were made for.
TEST_F(TextSizeSetting, TheSizeWrittenBackIsTheOneTheFontsUse)
{
    for (const auto& [stored, used] : {std::pair{"500", 15},
                                       {"abc", 15},
                                       {"5", 15},
                                       {"97", 15},
                                       {"-15", 15},
                                       {"20", 20},
                                       {"96", 96}})
    {
        SCOPED_TRACE(stored);
        GLB_write_ini_string(GLB_general_section, GLB_text_size_key, stored);
        // The damaged string is replaced on reading, before the fonts are made: 500 is read as 15,
        // the table is built for 15, and 15 then overwrites the 500 in the file.
        const TListFonts fonts(read_text_size());
        EXPECT_EQ(fonts.text_size(), used);
        EXPECT_EQ(fonts.list_font().height, used);
        write_text_size(fonts);
        EXPECT_EQ(GLB_read_ini_string(GLB_general_section, GLB_text_size_key, ""),
                  std::to_string(used));
    }
}

TEST(UsableTextSize, FontsOfAnUnusableSizeAreMadeForTheDefault)
{
    for (const int asked : {0, 5, 97, 500, -15})
    {
        SCOPED_TRACE(asked);
        EXPECT_EQ(GLB_usable_text_size(asked), GLB_default_text_size);
        // The constructor applies the same rule itself, so a caller passing an unchecked size
        // still gets a table for the default.
        const TListFonts fonts(asked);
        EXPECT_EQ(fonts.text_size(), GLB_default_text_size);
        EXPECT_EQ(fonts.list_font().height, GLB_default_text_size);
    }
    for (const int asked : {GLB_smallest_text_size, 15, GLB_largest_text_size})
        EXPECT_EQ(GLB_usable_text_size(asked), asked);
}

} // namespace
} // namespace velmora
