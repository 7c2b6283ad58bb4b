// The panels over the species list that explain the threat categories and describe an audio CD:
// their text, size and place against the owner's edges, their painting, the link a click
// opens, and one panel of each kind per list.

#include "core/gui/legible_colours.h"
#include "core/gui/list_fonts.h"
#include "core/gui/marked_up_text.h"
#include "core/textfile.h"
#include "intro/about_audio_cd_form.h"
#include "intro/threatened_status_explication_form.h"
#include "support/english_texts.h"
#include "support/high_contrast_palettes.h"
#include "support/pixel_counts.h"
#include "support/test_support.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// Drives two text panels through one fixture that owns both of them, the 800 by 600 widget they
// belong to and the list to which their link opener appends addresses. A test fills and shows a
// panel with shown_threat or shown_audio_cd, then reads its wrapped text, geometry or pixels, or
// clicks on it. Points on a link and the cells of text runs come from laying the panel's text out
// a second time with the panel's own line height and the list font. The text file has to be
// installed globally before a panel is filled, which the fixture's constructor does.
TaudioCD audio_cd(const std::string& label, const std::string& title, const std::string& web)
{
    TaudioCD cd;
    cd.disc_number = 1;
    cd.disc_index = 1;
    cd.label = label;
    cd.title = title;
    cd.fourth_text = web;
    return cd;
}

class Panels : public testing::Test
{
  protected:
    Panels() : texts_(english_texts())
    {
        // The global keeps the address of a member of this fixture, so the destructor has to take
        // it back.
        GLB_set_textfile(&texts_);
        owner_.resize(800, 600);
        // By the time the constructor's body runs, record_ is initialized, although it is declared
        // after the panels.
        threat_.set_link_opener(record_);
        audio_cd_.set_link_opener(record_);
    }
    // A destructor's body runs before the members are destroyed, so the global pointer is cleared
    // while texts_ still exists.
    ~Panels() override { GLB_set_textfile(nullptr); }

    std::array<TThreatCategory, 3> list_categories() const
    {
        return THREAT_list_categories({texts_.get_line("QL_SHSTR", 15),
                                       texts_.get_line("QL_SHSTR", 17),
                                       texts_.get_line("QL_SHSTR", 16)});
    }
    // Each call refills and moves the fixture's single panel, so a reference kept from an earlier
    // call shows the new text and place too.
    TThreatenedStatusExplicationForm& shown_threat(QPoint at = {20, 30})
    {
        threat_.show_threatened_explanation(at, list_categories());
        owner_.show();
        threat_.show();
        return threat_;
    }
    TAboutAudioCDForm& shown_audio_cd(const TaudioCD& cd, QPoint at = {20, 30})
    {
        audio_cd_.show_audio_cd_info(at, cd);
        owner_.show();
        audio_cd_.show();
        return audio_cd_;
    }
    // The middle of the underlined words of the panel, just above their underline.
    static QPoint on_link(const TTextPanel& panel, const std::string& words)
    {
        // The values must agree with those used in painting, or the points found would miss the
        // link. The black is immaterial here, as only positions are read.
        const TTextLayout layout = layout_marked_up_text(
            panel.wrapped_text(), {TTextPanel::text_left, panel.line_count() * panel.line_height()},
            panel.line_height(), GLB_list_fonts().list_font().font, Qt::black);
        std::string found;
        for (const TLinkRun& run : layout.links)
        {
            found += run.text;
            // The run is looked up in the words and not the words in the run, so a run that holds
            // only a part of a wrapped link still matches. The first such run is taken.
            if (words.find(run.text) != std::string::npos)
                return {(run.left + run.right) / 2, run.underline_y - 3};
        }
        // A missing link does not stop the test: it is recorded as a failure with the links that
        // were found, and the point (0, 0) is returned.
        ADD_FAILURE() << "no link \"" << words << "\" among \"" << found << "\"";
        return {};
    }

    Ttextfile_handler texts_;
    // Declared before the panels and so destroyed after them. Each panel leaves its parent first,
    // and the owner never tries to delete a child that is a member of the fixture.
    QWidget owner_;
    TThreatenedStatusExplicationForm threat_{&owner_};
    TAboutAudioCDForm audio_cd_{&owner_};
    std::vector<std::string> opened_;
    TLinkOpener record_ = [this](const std::string& address) { opened_.push_back(address); };
};

TEST_F(Panels, TheThreatPanelExplainsEachCategoryAndNamesTheSource)
{
    const TThreatenedStatusExplicationForm& panel = shown_threat();
    std::string plain = panel.wrapped_text();
    std::erase_if(plain, [](char c) { return markup::is_run_mark(c); });
    // Wrapping may break a phrase at any space, so line breaks are turned back into spaces before
    // phrases are searched for.
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    // Each name with its own meaning, in the list's order: vulnerable, critically endangered,
    // endangered.
    const std::size_t vulnerable = plain.find("Vulnerable Facing a high risk");
    const std::size_t critical = plain.find("Critically Endangered Facing an extremely high risk");
    // The text "Critically Endangered Facing an extremely" does not match here, because "a very"
    // differs from "an extremely" right after the "a".
    const std::size_t endangered = plain.find("Endangered Facing a very high risk");
    // npos is the largest value of its type, so without these checks a missing last name would
    // pass the comparisons of order below.
    ASSERT_NE(vulnerable, std::string::npos) << plain;
    ASSERT_NE(critical, std::string::npos) << plain;
    ASSERT_NE(endangered, std::string::npos) << plain;
    EXPECT_LT(vulnerable, critical);
    EXPECT_LT(critical, endangered);
    EXPECT_NE(plain.find(std::string("Source: ") + THREAT_source_book + ", published by " +
                         THREAT_source_organisation + "."),
              std::string::npos)
        << plain;
    // Searches the text with its marks still in it: a bold mark stands on either side of the name.
    EXPECT_NE(panel.wrapped_text().find(markup::bold + std::string("Vulnerable") + markup::bold),
              std::string::npos);
}

TEST_F(Panels, APanelIsThreeHundredWideAndALineTallerThanItsText)
{
    const int th = GLB_list_fonts().text_height();
    const TThreatenedStatusExplicationForm& threat = shown_threat();
    EXPECT_EQ(threat.width(), 300);
    // Three paragraphs of name, meaning and empty line, and the source: at least 10 lines.
    EXPECT_GE(threat.line_count(), 10);
    // One line height is added to the text, so 10 lines give a panel 11 line heights tall.
    EXPECT_EQ(threat.height(), (threat.line_count() + 1) * th);
    EXPECT_EQ(threat.parentWidget(), &owner_);
    EXPECT_TRUE(threat.windowFlags().testFlag(Qt::FramelessWindowHint));

    const TAboutAudioCDForm& cd = shown_audio_cd(audio_cd("Dawn chorus", "Audio CD 1", ""));
    EXPECT_EQ(cd.width(), 300);
    // One line for the title and one for the label. The empty web address adds no line.
    EXPECT_EQ(cd.line_count(), 2);
    EXPECT_EQ(cd.height(), 3 * th);
}

// A flag that is true means the panel stays at the asked coordinate; false means it is pushed back
// to 5 pixels from the far edge.
struct PlaceCase
{
    QPoint at;
    bool keeps_x;
    bool keeps_y;
};

TEST_F(Panels, NearTheOwnersEdgesAPanelMovesInsideWithFivePixelsToSpare)
{
    const PlaceCase cases[] = {
        {{20, 30}, true, true},
        {{790, 40}, false, true},
        {{40, 590}, true, false},
        {{790, 590}, false, false},
    };
    for (const PlaceCase& c : cases)
    {
        // Both panels are filled and placed while this list is built, before the first one is
        // checked. The casts give the list one element type.
        for (TTextPanel* panel :
             {static_cast<TTextPanel*>(&shown_threat(c.at)),
              static_cast<TTextPanel*>(
                  &shown_audio_cd(audio_cd("Dawn chorus", "Audio CD 1", "www.example.org"), c.at))})
        {
            const QRect place = panel->geometry();
            // Asked for x = 790, a panel 300 wide would end at 1090, so it goes to 800 - 5 - 300 =
            // 495. Asked for 20 it ends at 320 and stays.
            EXPECT_EQ(place.x(), c.keeps_x ? c.at.x() : 800 - 5 - place.width()) << c.at.x();
            EXPECT_EQ(place.y(), c.keeps_y ? c.at.y() : 600 - 5 - place.height()) << c.at.y();
        }
    }
    // An owner smaller than the panel keeps it at its top left corner.
    owner_.resize(200, 100);
    // Keeping 5 pixels to spare would give x = 200 - 5 - 300 = -105, so the position stops at 0.
    EXPECT_EQ(shown_threat({150, 80}).pos(), QPoint(0, 0));
}

TEST_F(Panels, ThePanelsPaintAFrameAndTheirLinkUnderlined)
{
    const TThreatenedStatusExplicationForm& panel = shown_threat();
    QImage image(panel.size(), QImage::Format_RGB32);
    // Starting from white, black corner pixels can only come from the panel's painting.
    image.fill(Qt::white);
    threat_.render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(panel.width() - 1, panel.height() - 1), QColor(Qt::black));
    const QPoint link = on_link(panel, THREAT_source_organisation);
    bool underline = false;
    // The point lies 3 pixels above the underline, so these six rows run from 3 above it to 2
    // below it.
    for (int y = link.y(); y < link.y() + 6; ++y)
        underline = underline || image.pixelColor(link.x(), y) == GLB_link_colour();
    EXPECT_TRUE(underline);
}

// In a dark-on-light and a light-on-dark palette the panels take the palette's background, every
// text of them stands out from it by at least 4.5 to 1 and their frame by at least 3 to 1.
TEST_F(Panels, InHighContrastPalettesTheTextsAndTheFrameStandOutFromThePanelsBackground)
{
    for (const THighContrastPalette& colours : high_contrast_palettes())
    {
        SCOPED_TRACE(colours.name);
        const TPaletteInUse palette(colours);
        // The panels are filled and shown again after the palette is in use, once for each
        // palette.
        for (TTextPanel* panel : {static_cast<TTextPanel*>(&shown_threat()),
                                  static_cast<TTextPanel*>(&shown_audio_cd(
                                      audio_cd("Dawn chorus", "Audio CD 1", "www.example.org")))})
        {
            const QImage image = panel->grab().toImage();
            // The row just inside the bottom frame line, in the spare height below the text, where
            // only background is expected.
            EXPECT_EQ(image.pixelColor(panel->width() / 2, panel->height() - 2),
                      colours.background);
            EXPECT_GE(GLB_contrast_ratio(image.pixelColor(0, 0), colours.background),
                      GLB_least_mark_contrast);
            const TTextLayout layout = layout_marked_up_text(
                panel->wrapped_text(),
                {TTextPanel::text_left, panel->line_count() * panel->line_height()},
                panel->line_height(), GLB_list_fonts().list_font().font, Qt::black);
            int runs = 0;
            for (const TTextRun& run : layout.runs)
            {
                // A lone comma or full stop is too thin for its smoothed edges to reach the
                // colour.
                if (!std::any_of(run.text.begin(), run.text.end(),
                                 [](QChar c) { return c.isLetterOrNumber(); }))
                    continue;
                ++runs;
                // Smoothed letters have many pixels between the two colours, so the strongest
                // contrast within the run's cell is what counts.
                EXPECT_GE(
                    strongest_contrast(image, run.cell(), colours.background, GLB_contrast_ratio),
                    GLB_least_text_contrast)
                    << run.text.toStdString();
            }
            // Guards against a pass in which no run was measured at all.
            EXPECT_GE(runs, 2);
        }
    }
}

TEST_F(Panels, AClickOnTheLinkGoesToTheOpener)
{
    shown_threat();
    QTest::mouseClick(&threat_, Qt::LeftButton, Qt::NoModifier, QPoint(15, threat_.line_height()));
    EXPECT_TRUE(opened_.empty()) << "a click on a category's name";
    QTest::mouseClick(&threat_, Qt::LeftButton, Qt::NoModifier,
                      on_link(threat_, THREAT_source_organisation));
    // Comparing the whole list also catches an address that is opened twice.
    EXPECT_EQ(opened_, std::vector<std::string>{THREAT_source_address});

    // Both panels report to the same list, so the first panel's address has to go.
    opened_.clear();
    const TaudioCD cd = audio_cd("Dawn chorus", "Audio CD 1", "https://cds.example/dawn");
    shown_audio_cd(cd);
    EXPECT_EQ(audio_cd_.windowTitle(), QStringLiteral("Audio CD 1"));
    std::string plain = audio_cd_.wrapped_text();
    std::erase_if(plain, [](char c) { return markup::is_run_mark(c); });
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    EXPECT_EQ(plain, "Audio CD 1 Dawn chorus More about this CD on its web page (opens in your "
                     "web browser).");
    QTest::mouseClick(&audio_cd_, Qt::LeftButton, Qt::NoModifier,
                      on_link(audio_cd_, texts_.get_line(AUDIO_CD_texts_section, 2)));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://cds.example/dawn"});
}

TEST_F(Panels, ACDWithoutAWebPageHasNoLink)
{
    const TAboutAudioCDForm& panel = shown_audio_cd(audio_cd("Dawn chorus", "Audio CD 1", ""));
    EXPECT_FALSE(panel.has_link());
    EXPECT_EQ(panel.wrapped_text().find(texts_.get_line(AUDIO_CD_texts_section, 1)),
              std::string::npos);
    // Clicks down the whole panel on every second pixel row, so a link at this x on any text line
    // would be hit.
    for (int y = 2; y < panel.height(); y += 2)
        QTest::mouseClick(&audio_cd_, Qt::LeftButton, Qt::NoModifier, QPoint(60, y));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(Panels, AListKeepsOnePanelOfEachKind)
{
    QWidget list;
    auto& threat = INTRO_panel_of<TThreatenedStatusExplicationForm>(list);
    auto& cd = INTRO_panel_of<TAboutAudioCDForm>(list);
    // A second request has to return the same object and not a new panel on top of the first.
    EXPECT_EQ(&INTRO_panel_of<TThreatenedStatusExplicationForm>(list), &threat);
    EXPECT_EQ(&INTRO_panel_of<TAboutAudioCDForm>(list), &cd);
    EXPECT_EQ(threat.parentWidget(), &list);
    list.show();
    threat.show();
    cd.show();
    // Closing goes by the kind of panel, so the other kind must stay visible.
    INTRO_close_panel_of<TThreatenedStatusExplicationForm>(list);
    EXPECT_FALSE(threat.isVisible());
    EXPECT_TRUE(cd.isVisible());
}

} // namespace
} // namespace velmora::test
