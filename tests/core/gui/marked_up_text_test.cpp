/*
 * Checks how text with one-byte marks is laid out, wrapped and searched for links. A mark changes
 * the style, size, colour or link state from its place on, and layout cuts the text into runs at
 * marks and line breaks, each with its own font, colour and position. Wrapping puts line breaks
 * into the same marked text, and the link search works on the link runs that a layout returned.
 * Expected widths come from Qt's metrics for the same font, so they are not tied to one installed
 * face.
 */
#include "core/gui/list_fonts.h"
#include "core/gui/marked_up_text.h"
#include "support/case_names.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class MarkedUpLayout : public testing::Test
{
  protected:
    int width_of(const char* text) const
    {
        return QFontMetrics(font_).horizontalAdvance(QString::fromLatin1(text));
    }
    // The position is the left end of the last line's baseline; lines are 16 pixels apart, and the
    // text starts plain and black.
    TTextLayout lay_out(const std::string& text, QPoint position = {10, 100}) const
    {
        return layout_marked_up_text(text, position, 16, font_, black_);
    }

    QFont font_ = GLB_font_with_cell_height(QStringLiteral("Arial"), 15, false, false);
    QColor black_{0, 0, 0};
};

TEST_F(MarkedUpLayout, TheLastLineSitsAtThePosition)
{
    const TTextLayout layout = lay_out("one\ntwo\nthree");
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.line_count, 3);
    EXPECT_EQ(layout.runs[0].baseline, 68);
    EXPECT_EQ(layout.runs[1].baseline, 84);
    EXPECT_EQ(layout.runs[2].baseline, 100);
    for (const TTextRun& run : layout.runs)
        EXPECT_EQ(run.x, 10);
    EXPECT_EQ(layout.end, QPoint(10 + width_of("three"), 100));
    EXPECT_EQ(layout.widest_line, width_of("three"));
}

TEST_F(MarkedUpLayout, AnEmptyTextStaysWhereItIs)
{
    const TTextLayout layout = lay_out("");
    EXPECT_TRUE(layout.runs.empty());
    EXPECT_EQ(layout.line_count, 1);
    EXPECT_EQ(layout.end, QPoint(10, 100));
}

TEST_F(MarkedUpLayout, OnlyTheUnderlinedWordIsALink)
{
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit after it:
    // with the b joined on, the mark and the letter would be read as one escape.
    const TTextLayout layout = lay_out("a\x0Dlink\x0D"
                                       "b");
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_FALSE(layout.runs[0].underlined);
    EXPECT_TRUE(layout.runs[1].underlined);
    EXPECT_FALSE(layout.runs[2].underlined);
    ASSERT_EQ(layout.links.size(), 1u);
    const TLinkRun& link = layout.links[0];
    EXPECT_EQ(link.left, 10 + width_of("a"));
    EXPECT_EQ(link.right, link.left + width_of("link"));
    EXPECT_EQ(link.underline_y, 101);
    EXPECT_EQ(link.text, "link");
    EXPECT_EQ(layout.runs[2].x, link.right);
}

// The text after an italic run starts where the run's last letter ends, so a space after italics
// is as wide as any other and a full stop follows the word closely.
TEST_F(MarkedUpLayout, TextAfterItalicsStartsWhereTheItalicLettersEnd)
{
    const TTextLayout layout = lay_out("x\x0By\x0Bz");
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_FALSE(layout.runs[0].font.italic());
    EXPECT_TRUE(layout.runs[1].font.italic());
    EXPECT_FALSE(layout.runs[2].font.italic());
    EXPECT_EQ(layout.runs[1].x, 10 + width_of("x"));
    for (const std::string word : {"Xaermylii", "stream", "y"})
    {
        const TTextLayout after = lay_out("a \x0B" + word + "\x0B.");
        ASSERT_EQ(after.runs.size(), 3u);
        const TTextRun& italic = after.runs[1];
        const QFontMetrics metrics(italic.font);
        // A negative right bearing means that the last letter leans out past its advance width,
        // and the next run is moved by that much; a bearing of zero or more moves nothing.
        const int ink_end =
            italic.x + italic.width + std::max(0, -metrics.rightBearing(italic.text.back()));
        EXPECT_EQ(after.runs[2].x, ink_end) << word;
        // Less than a space of the plain font: no gap that reads as a blank.
        EXPECT_LT(after.runs[2].x - (italic.x + italic.width), width_of(" ")) << word;
    }
}

TEST_F(MarkedUpLayout, BoldAndSizeMarksChangeTheFont)
{
    // Size marks add up while bold toggles: d is one pixel smaller, and the two marks after it
    // bring e from -1 to +1.
    const TTextLayout layout = lay_out("a\x0C"
                                       "b\x0C"
                                       "c\x0E"
                                       "d\x0F\x0F"
                                       "e");
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_TRUE(layout.runs[1].font.bold());
    EXPECT_FALSE(layout.runs[2].font.bold());
    EXPECT_EQ(layout.runs[3].font.pixelSize(), font_.pixelSize() - 1);
    EXPECT_EQ(layout.runs[4].font.pixelSize(), font_.pixelSize() + 1);
}

TEST_F(MarkedUpLayout, ColourMarksToggleWithBlack)
{
    // 16 red, 16 black, 17 green, 16 from green to black, 17 green, 17 black.
    const TTextLayout layout = lay_out("a\x10"
                                       "b\x10"
                                       "c\x11"
                                       "d\x10"
                                       "e\x11"
                                       "f\x11"
                                       "g");
    // Either mark ends whichever colour is on, so 16 met in green gives black and not red, and the
    // 17 after it starts green anew.
    const std::vector<QColor> expected{black_, GLB_markup_red(),   black_, GLB_markup_green(),
                                       black_, GLB_markup_green(), black_};
    ASSERT_EQ(layout.runs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(layout.runs[i].colour, expected[i]) << i;
}

TEST_F(MarkedUpLayout, AColouredStartTurnsBlackOnAColourMark)
{
    const TTextLayout layout = layout_marked_up_text("a\x10"
                                                     "b",
                                                     {0, 20}, 16, font_, GLB_markup_red());
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[1].colour, black_);
}

TEST_F(MarkedUpLayout, MarksCarryOverLineBreaks)
{
    const TTextLayout layout = lay_out("\x0B"
                                       "a\nb\x0B"
                                       "c");
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_TRUE(layout.runs[1].font.italic());
    EXPECT_FALSE(layout.runs[2].font.italic());
}

TEST_F(MarkedUpLayout, ALinkBrokenByItalicsIsOneLink)
{
    // Three link runs stand for two links: the end of the italics splits the first into two runs,
    // which share index 0 and both carry the whole text, so a hit on either part yields the full
    // name.
    const TTextLayout layout = lay_out("see \x0D\x0Bname\x0B rest\x0D and \x0Dmore\x0D");
    ASSERT_EQ(layout.links.size(), 3u);
    EXPECT_EQ(layout.links[0].link_index, 0);
    EXPECT_EQ(layout.links[1].link_index, 0);
    EXPECT_EQ(layout.links[0].text, "name rest");
    EXPECT_EQ(layout.links[1].text, "name rest");
    EXPECT_EQ(layout.links[2].link_index, 1);
    EXPECT_EQ(layout.links[2].text, "more");
}

TEST_F(MarkedUpLayout, AtMost255CharactersOfALineAreDrawn)
{
    // The limit counts for each line by itself: 45 of the 300 letters are dropped, and the b after
    // the break is still drawn.
    const TTextLayout layout = lay_out(std::string(300, 'a') + "\nb");
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text.size(), 255);
    EXPECT_EQ(layout.runs[1].text, QStringLiteral("b"));
}

TEST_F(MarkedUpLayout, TopAndBottomAlignmentPlaceTheCell)
{
    const TTextLayout top =
        layout_marked_up_text("a", {0, 20}, 16, font_, black_, TVerticalAlignment::top);
    ASSERT_EQ(top.runs.size(), 1u);
    EXPECT_EQ(top.runs[0].cell().top(), 20);
    const TTextLayout bottom =
        layout_marked_up_text("a", {0, 20}, 16, font_, black_, TVerticalAlignment::bottom);
    EXPECT_EQ(bottom.runs[0].cell().bottom() + 1, 20);
}

TEST_F(MarkedUpLayout, MarksAreNotMeasuredButTheirStylesAre)
{
    EXPECT_EQ(marked_up_line_width("\x0D"
                                   "ab\x0D\x10",
                                   font_),
              width_of("ab"));
    EXPECT_GT(marked_up_line_width("\x0Cwwwwww", font_), width_of("wwwwww"));
    EXPECT_EQ(marked_up_line_width(std::string(600, 'i'), font_),
              marked_up_line_width(std::string(500, 'i'), font_));
}

class WordWrap : public MarkedUpLayout
{
  protected:
    static std::vector<std::string> lines_of(const std::string& text)
    {
        // Starting with one line makes an empty text count as one line, as wrapping counts it, and
        // keeps an empty line after a final break.
        std::vector<std::string> lines(1);
        for (const char c : text)
        {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back() += c;
        }
        return lines;
    }
};

TEST_F(WordWrap, LinesTakeWordsWhileMoreThanFourPixelsStayFree)
{
    const std::string text = "The song of the blackbird is a melodious fluting warble, "
                             "given from a high perch in \x0Bspring\x0B and early summer.";
    const int width = 150;
    const TWrappedText wrapped = wrap_marked_up_text(text, width, font_);
    const std::vector<std::string> lines = lines_of(wrapped.text);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(wrapped.line_count, static_cast<int>(lines.size()));
    std::string joined;
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // Each line is measured from a plain state, which is right here because both italic marks
        // stand around one word and so stay on one line.
        const int line_width = marked_up_line_width(lines[i], font_);
        widest = std::max(widest, line_width);
        EXPECT_GT(width - line_width, GLB_wrap_margin) << lines[i];
        if (i + 1 < lines.size())
        {
            // Greedy: the next word would not have fitted.
            const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // With the next word added, at most one pixel more than the margin may remain; more
            // room would mean that the break came too early.
            EXPECT_LE(width - marked_up_line_width(lines[i] + " " + next_word, font_),
                      GLB_wrap_margin + 1)
                << lines[i];
        }
        joined += (i ? " " : "") + lines[i];
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(wrapped.widest_line, widest);
}

TEST_F(WordWrap, AWordWiderThanTheWidthStandsAlone)
{
    // The long word is neither cut nor dropped; it gets a break on both sides, and widest_line
    // then exceeds the 40 pixels asked for, so a caller cannot take the width as an upper limit.
    const TWrappedText wrapped = wrap_marked_up_text("a Tachybaptusruficollis b", 40, font_);
    EXPECT_EQ(wrapped.text, "a\nTachybaptusruficollis\nb");
    EXPECT_EQ(wrapped.line_count, 3);
    EXPECT_EQ(wrapped.widest_line, width_of("Tachybaptusruficollis"));
}

TEST_F(WordWrap, ExistingLineBreaksStay)
{
    const TWrappedText wrapped = wrap_marked_up_text("one\ntwo three", 1000, font_);
    EXPECT_EQ(wrapped.text, "one\ntwo three");
    EXPECT_EQ(wrapped.line_count, 2);
}

TEST_F(WordWrap, AnEmptyTextIsOneLine)
{
    const TWrappedText wrapped = wrap_marked_up_text("", 100, font_);
    EXPECT_EQ(wrapped.text, "");
    EXPECT_EQ(wrapped.line_count, 1);
    EXPECT_EQ(wrapped.widest_line, 0);
}

TEST_F(WordWrap, BoldWordsAreMeasuredBold)
{
    const std::string plain = "wide wide wide wide";
    const std::string bold = "\x0Cwide wide wide wide\x0C";
    // The plain text leaves two pixels more than the margin free and just fits; bold letters are
    // wider, so the same words run over and need a second line.
    const int width = marked_up_line_width(plain, font_) + GLB_wrap_margin + 2;
    EXPECT_EQ(wrap_marked_up_text(plain, width, font_).line_count, 1);
    EXPECT_EQ(wrap_marked_up_text(bold, width, font_).line_count, 2);
}

class LinkTest : public MarkedUpLayout
{
  protected:
    void SetUp() override
    {
        // Two links, on the lines at baselines 84 and 100.
        layout_ = lay_out("a \x0Dperson\x0D b\n\x0Dplace\x0D");
        // The tests below index the first two links, so a layout without them must stop the test
        // here; a fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(layout_.links.size(), 2u);
    }
    TTextLayout layout_;
    int height_ = 15;
};

// One click and the result expected for it. The first link's underline is at 85, one pixel below
// its baseline of 84. The expected underline_y is compared only when a link is found, so it is 0
// in the other cases.
struct LinkCase
{
    const char* name;
    int dx;    // from the first link's left
    int y;     // pixel row clicked
    int limit; // lowest row looked at
    bool found;
    int underline_y;
};

// GoogleTest finds this by argument type and prints the name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkHitTest : public LinkTest, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(LinkHitTest, ReactsOnlyOnTheUnderlinedWordsAndAboveTheirLine)
{
    const LinkCase& c = GetParam();
    const TLinkHit hit =
        find_link(layout_.links, layout_.links[0].left + c.dx, c.y, height_, c.limit);
    EXPECT_EQ(hit.found, c.found);
    if (c.found)
    {
        EXPECT_EQ(hit.y, c.underline_y);
        ASSERT_NE(hit.link, nullptr);
        EXPECT_EQ(hit.link->text, "person");
    }
}

// The reach runs from 85 - 15 = 70 to 85, both included, so 69 and 86 miss. The limit of 90 in the
// case below the underline matters: the second underline at 101 is exactly 15 below row 86 and
// could otherwise be found.
INSTANTIATE_TEST_SUITE_P(Points, LinkHitTest,
                         testing::Values(LinkCase{"OnTheWord", 3, 80, 500, true, 85},
                                         LinkCase{"OnTheUnderline", 3, 85, 500, true, 85},
                                         LinkCase{"AFontHeightAbove", 3, 85 - 15, 500, true, 85},
                                         LinkCase{"HigherThanAFontHeight", 3, 85 - 16, 500, false,
                                                  0},
                                         LinkCase{"BelowTheUnderline", 3, 86, 90, false, 0},
                                         LinkCase{"LeftOfTheWord", -2, 80, 500, false, 0},
                                         LinkCase{"LimitAboveTheUnderline", 3, 80, 84, false, 0},
                                         LinkCase{"LimitOnTheUnderline", 3, 80, 85, true, 85}),
                         test::CaseName{});

TEST_F(LinkTest, RightOfTheWordIsNoLink)
{
    const TLinkRun& person = layout_.links[0];
    // The right end is the first column past the word, so the last column that still hits is right
    // - 1.
    EXPECT_TRUE(find_link(layout_.links, person.right - 1, 80, height_, 500).found);
    EXPECT_FALSE(find_link(layout_.links, person.right, 80, height_, 90).found);
}

TEST_F(LinkTest, TheNearestUnderlineBelowThePointIsFound)
{
    const TLinkRun& person = layout_.links[0];
    const TLinkRun& place = layout_.links[1];
    const int x = person.left + 1;
    ASSERT_LT(x, place.right); // both links span x
    const int tall = 20;       // both underlines lie within the reach from y 84
    // From 84 the underlines at 85 and 101 are 1 and 17 pixels away, both within 20, and the
    // nearer one wins. From 86 the first lies above the point and no longer counts, which leaves
    // 101, 15 pixels away.
    const TLinkHit upper = find_link(layout_.links, x, 84, tall, 500);
    ASSERT_TRUE(upper.found);
    EXPECT_EQ(upper.link->text, "person");
    const TLinkHit lower = find_link(layout_.links, x, 86, tall, 500);
    ASSERT_TRUE(lower.found);
    EXPECT_EQ(lower.link->text, "place");
    EXPECT_EQ(lower.y, 101);
}

} // namespace
} // namespace velmora
