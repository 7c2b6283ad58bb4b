// The person panel: its size from the values and their labels, its place inside the owner, its
// painting, and the click on the address; people as the collection's tables give them.

#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/legible_colours.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "panels/person_form.h"
#include "support/demo_environment.h"
#include "support/english_texts.h"
#include "support/high_contrast_palettes.h"
#include "support/pixel_counts.h"
#include "support/recorded_opener.h"
#include "web/link_opener.h"
#include "writers/demo_collection.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace velmora::test
{
namespace
{

// The owner's 800 by 600 pixels are the limits the tests calculate with. form_ is a child of
// owner_ and is declared after it, so it is destroyed first; the other way round, the owner would
// delete a member of this class.
class PersonForm : public testing::Test
{
  protected:
    // The body runs after the members are built, so form_ already exists when the texts are set;
    // they are in place for each show_person call.
    PersonForm() : texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        owner_.resize(800, 600);
    }
    // The program's text pointer refers to texts_, so it is cleared before that member goes.
    ~PersonForm() override { GLB_set_textfile(nullptr); }

    int th() const { return fonts_.text_height(); }
    const QFont& font() const { return fonts_.list_font().font; }
    int label_width(int line) const
    {
        return marked_up_line_width(texts_.get_line(PF_texts_section, line) + " ", font());
    }
    // The panel shown for the person at a point.
    TPersonForm& shown(Tperson& person, QPoint at = {20, 30}, bool credit_mark = false)
    {
        form_.show_person(at, person, credit_mark);
        owner_.show();
        form_.show();
        return form_;
    }
    // The point halfway along the address's underlined words, just above their line.
    QPoint on_address() const
    {
        // Row n, counted from 1, has its baseline at n * th() + 1. With one line of info_1 and no
        // info_2, the address is row 1 + 1 + 0 + 1 = 3, its baseline at 3 * th() + 1.
        const int baseline = (1 + form_.line_count(TPersonForm::info_1) +
                              form_.line_count(TPersonForm::info_2) + 1) *
                                 th() +
                             1;
        // Ten pixels past the label is inside the value, and three above the baseline is within
        // the font height that counts as the link.
        return {TPersonForm::text_left + label_width(3) + 10, baseline - 3};
    }

    Ttextfile_handler texts_;
    TListFonts fonts_{15};
    QWidget owner_;
    TPersonForm form_{&owner_, fonts_};
    ScriptedMessages messages_;
};

TEST_F(PersonForm, APersonWithOnlyANameGetsOneNameLine)
{
    Tperson ann{"Ann Lens", "", "", ""};
    const TPersonForm& form = shown(ann, {20, 30}, true);
    // The height is the number of lines plus half a line, rounded: one name line gives 1.5.
    EXPECT_EQ(form.height(), std::lround(1.5 * th()));
    const QFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard).font;
    EXPECT_EQ(form.width(), marked_up_line_width("\xA9 Ann Lens", bold) + 20);
    EXPECT_EQ(form.line_count(TPersonForm::info_1), 0);
    EXPECT_EQ(form.line_count(TPersonForm::address), 0);
    EXPECT_EQ(form.parentWidget(), &owner_);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.pos(), QPoint(20, 30));
}

TEST_F(PersonForm, AValueOfFiftyCharactersMakesItWideBeforeItIsNarrowed)
{
    // Ten times "frog " makes exactly 50 characters, the last one a space. The two values below
    // therefore differ by that space alone, which shows that the count of characters picks the
    // width.
    std::string words;
    while (words.size() < 50)
        words += "frog ";
    // 49 characters wrap in the narrow panel; 50 fit on one line of the wide one, which is
    // then narrowed to that line and its margins.
    Tperson ann{"Ann Lens", words.substr(0, 49), "", ""};
    const TPersonForm& narrow = shown(ann);
    EXPECT_EQ(narrow.width(), TPersonForm::narrow_width);
    EXPECT_GE(narrow.line_count(TPersonForm::info_1), 2);

    ann.info_1 = words.substr(0, 50);
    // narrow and wide refer to the same form_, so the checks on the narrow panel have to come
    // before this call.
    const TPersonForm& wide = shown(ann);
    EXPECT_EQ(wide.line_count(TPersonForm::info_1), 1);
    const int line = label_width(1) + marked_up_line_width(ann.info_1, font());
    // Were the line to fit the narrow panel, the width check below could not tell the two starting
    // widths apart.
    ASSERT_GT(line + 20, TPersonForm::narrow_width);
    EXPECT_EQ(wide.width(), std::min(TPersonForm::wide_width, line + 20));
    EXPECT_EQ(wide.height(), std::lround(2.5 * th()));
}

TEST_F(PersonForm, AnAddressLongerThanALineWidensThePanelWithinTheOwner)
{
    const std::string site = "https://www.quenlow-sounds.example/people/";
    // The second address has 120 letters more, to press against the owner's limit: 800 less five
    // pixels on both sides is 790.
    for (const std::string& link : {site + "ann.htm", site + std::string(120, 'a')})
    {
        Tperson ann{"Ann Lens", "Photo studio", "", link};
        const TPersonForm& form = shown(ann);
        const int line = label_width(3) + marked_up_line_width(link, font());
        EXPECT_EQ(form.line_count(TPersonForm::address), 1);
        EXPECT_EQ(form.width(), std::min(line + 20, 800 - 10)) << link;
        // The panel is asked for at x 20; at the full 790 pixels it would end at 810, so it has to
        // move left to 5.
        EXPECT_GE(form.x(), 5);
    }
}

TEST_F(PersonForm, LongInformationWrapsAndKeepsTheWideWindow)
{
    Tperson ann{"Ann Lens",
                "Took the photographs of the frogs and toads in the wet seasons of three years "
                "along the rivers of the lowlands",
                "Field station", ""};
    const TPersonForm& form = shown(ann);
    const int lines = form.line_count(TPersonForm::info_1);
    EXPECT_GE(lines, 2);
    EXPECT_EQ(form.line_count(TPersonForm::info_2), 1);
    EXPECT_EQ(form.width(), TPersonForm::wide_width);
    // Name, wrapped lines, one line of info_2 and the half line: with two wrapped lines that is
    // 4.5 text heights.
    EXPECT_EQ(form.height(), std::lround((1 + lines + 1 + 0.5) * th()));
}

TEST_F(PersonForm, NearTheOwnersEdgesItMovesInsideWithFivePixelsToSpare)
{
    Tperson ann{"Ann Lens", "Photographer", "Field station", "www.example.org"};
    const TPersonForm& form = shown(ann, {790, 590});
    // QRect::right() is the last pixel inside the rectangle, so five free pixels in an owner 800
    // wide put it at 794; bottom() gives 594 in the same way.
    EXPECT_EQ(form.geometry().right(), 800 - 5 - 1);
    EXPECT_EQ(form.geometry().bottom(), 600 - 5 - 1);
    // Here the right edge alone is too near, so x changes and y stays as asked. form is the same
    // panel and shows the new place.
    shown(ann, {790, 40});
    EXPECT_EQ(form.geometry().right(), 800 - 5 - 1);
    EXPECT_EQ(form.y(), 40);
}

TEST_F(PersonForm, PaintsTheNameTheValuesAndTheAddressUnderlinedAsALink)
{
    Tperson ann{"Ann Lens", "Photographer", "", "www.example.org"};
    const TPersonForm& form = shown(ann);
    QImage image(form.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    form_.render(&image);
    // The first and last columns are left out: the black frame runs there and would make a search
    // for black succeed on a row without letters.
    const auto row_has = [&](int y, const QColor& colour)
    {
        for (int x = 1; x < image.width() - 1; ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
        return false;
    };
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << "the frame";
    const int name_baseline = th() + 1;
    const int address_baseline = 3 * th() + 1;
    EXPECT_TRUE(row_has(name_baseline - 2, Qt::black)) << "the name";
    EXPECT_TRUE(row_has(address_baseline + 1, GLB_link_colour())) << "the address's underline";
    // One pixel below the information's baseline of 2 * th() + 1, where its underline would be if
    // it were drawn as a link.
    EXPECT_FALSE(row_has(2 * th() + 2, GLB_link_colour())) << "the information is no link";
}

// In a dark-on-light and a light-on-dark palette the panel takes the palette's background; each
// of its lines (name, information, address) stands out from it by at least 4.5 to 1 and the frame
// by at least 3 to 1.
TEST_F(PersonForm, InHighContrastPalettesItsLinesAndItsFrameStandOutFromItsBackground)
{
    Tperson ann{"Ann Lens", "Photographer", "", "www.example.org"};
    for (const THighContrastPalette& colours : high_contrast_palettes())
    {
        SCOPED_TRACE(colours.name);
        const TPaletteInUse palette(colours);
        const TPersonForm& form = shown(ann);
        const QImage image = form_.grab().toImage();
        // This pixel is inside the frame and in the half line below the address, where no text
        // reaches.
        EXPECT_EQ(image.pixelColor(form.width() - 3, form.height() - 3), colours.background);
        EXPECT_GE(GLB_contrast_ratio(image.pixelColor(0, 0), colours.background),
                  GLB_least_mark_contrast);
        for (int line = 0; line < 3; ++line)
        {
            // The band begins inside the frame and ends at (line + 1) * th(), one pixel above that
            // line's baseline. The address's underline lies below the band, so the letters
            // themselves have to reach the contrast.
            const QRect band(2, line * th() + 2, form.width() - 4, th() - 1);
            EXPECT_GE(strongest_contrast(image, band, colours.background, GLB_contrast_ratio),
                      GLB_least_text_contrast)
                << "line " << line;
        }
    }
}

TEST_F(PersonForm, AClickOnTheAddressOpensIt)
{
    RecordedOpener opener;
    Tperson ann{"Ann Lens", "Photographer", "", "mailto:ann@example.org"};
    shown(ann);
    // One pixel above the name's baseline: a hit on the text of the panel that is on no link.
    QTest::mouseClick(&form_, Qt::LeftButton, Qt::NoModifier, QPoint(15, th()));
    EXPECT_EQ(opener.opened_after_a_while(), "") << "a click on the name";
    QTest::mouseClick(&form_, Qt::LeftButton, Qt::NoModifier, on_address());
    EXPECT_EQ(opener.opened(), "mailto:ann@example.org\n");
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(PersonForm, UnderlinedWordsInTheInformationOpenNothing)
{
    RecordedOpener opener;
    // Marks inside a value underline its words just as the address is underlined, so the panel has
    // to tell the two apart when clicked.
    Tperson ann{"Ann Lens", std::string(1, markup::underline) + "Photographer" + markup::underline,
                "", "www.example.org"};
    shown(ann);
    const QPoint on_information(TPersonForm::text_left + label_width(1) + 10, 2 * th() - 2);
    // Without this check the test would also pass if the click missed the underlined words.
    ASSERT_TRUE(form_.is_on_link(on_information.x(), on_information.y()));
    QTest::mouseClick(&form_, Qt::LeftButton, Qt::NoModifier, on_information);
    EXPECT_EQ(opener.opened_after_a_while(), "");
}

// The first call makes the panel as a child of the owner and later calls find it again. first is
// still read after the closing call, so closing has to hide the panel and leave the object alive.
TEST_F(PersonForm, AnOwnerKeepsOnePersonPanel)
{
    QWidget owner;
    // Other children of the owner, made before the panel, are no person panel.
    auto* other = new QWidget(&owner);
    TPersonForm& first = PF_person_form_of(owner);
    EXPECT_NE(static_cast<QWidget*>(&first), other);
    EXPECT_EQ(&PF_person_form_of(owner), &first);
    EXPECT_EQ(first.parentWidget(), &owner);
    owner.show();
    first.show();
    PF_close_person_form_of(owner);
    EXPECT_FALSE(first.isVisible());
}

// The people of a generated collection, as its tables give them.
TEST(PersonFormOfTheCollection, ShowsThePeopleOfTheTablesAndOpensTheirAddresses)
{
    demo::TDemoOptions options;
    options.families = 2;
    TDemoEnvironment environment(options);
    const demo::TDemoCollection& written = environment.written();
    const Ttextfile_handler& texts = environment.texts();
    ScriptedMessages& messages = environment.messages();
    Tdata& data = environment.data();
    RecordedOpener opener;
    TListFonts fonts(15);
    QWidget owner;
    owner.resize(900, 700);
    TPersonForm form(&owner, fonts);
    // Counts the clicks on addresses so far, which is also the number of addresses the opener
    // should have received.
    int addresses = 0;
    std::set<TLinkKind> kinds;
    for (const demo::TDemoPerson& given : written.persons)
    {
        Tperson* person = data.find_person_by_name(given.name);
        ASSERT_NE(person, nullptr) << given.name;
        form.show_person({100, 100}, *person, false);
        EXPECT_EQ(form.line_count(TPersonForm::info_1) > 0, !given.info_1.empty());
        EXPECT_EQ(form.line_count(TPersonForm::address), given.link.empty() ? 0 : 1);
        if (given.link.empty())
            continue;
        ++addresses;
        // The rows above the address. With two of them its baseline is at 3 * th + 1, and the
        // click three pixels higher, at 3 * th - 2.
        const int lines =
            1 + form.line_count(TPersonForm::info_1) + form.line_count(TPersonForm::info_2);
        const int x = TPersonForm::text_left +
                      marked_up_line_width(texts.get_line(PF_texts_section, 3) + " ",
                                           fonts.list_font().font) +
                      10;
        owner.show();
        form.show();
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, (lines + 1) * fonts.text_height() - 2));
        // The panel opens the address link_target works out, so that is compared, not the text in
        // the table. It is searched for because the opener's record also holds the addresses of
        // earlier people.
        const TLinkTarget target = link_target(given.link);
        ASSERT_NE(target.kind, TLinkKind::refused) << given.link;
        kinds.insert(target.kind);
        EXPECT_NE(opener.opened(addresses).find(target.address + "\n"), std::string::npos)
            << given.name;
    }
    // Both kinds have to turn up; otherwise the loop could pass without having clicked on a web or
    // a mail address.
    EXPECT_EQ(kinds, (std::set<TLinkKind>{TLinkKind::web, TLinkKind::mail}));
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace velmora::test
