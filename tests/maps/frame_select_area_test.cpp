/*
 * Drives the area selection frames through clicks, keys and buttons, and checks both their
 * selection flags and the pixels of their pictures. The usual path is that a scheme is filled by
 * area index, show_in_frame puts its choice into a frame, input changes the frame, and
 * take_from_frame hands the choice back so that save_selection can write it to the settings. The
 * seeds of area_frame_picture tie the two sides together: seeds[i] holds points inside area i,
 * which serve as places to click and as places to read a colour. The text table, edition and
 * settings file are program-wide state, which the fixture sets before each test.
 */
#include "areas/area_schemes.h"
#include "core/edition.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "maps/frame_select_area.h"
#include "support/device_pixels.h"
#include "support/edition_for_tests.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace velmora
{
namespace
{

using test::english_texts;
using test::mixed_squares;
using test::rendered_at;

// The text table is handed to the program by address, so it is a member here and lives as long as
// the test body runs.
class FrameSelectAreaTest : public ::testing::Test
{
  protected:
    FrameSelectAreaTest() : texts_(english_texts())
    {
        // The members are already built when this body runs, so the address of texts_ and the
        // folder of dir_ can be used at once.
        GLB_set_textfile(&texts_);
        GLB_set_edition(test::edition_with_number(101));
        GLB_set_settings_file(dir_.file("Velmora.ini"), false);
    }
    ~FrameSelectAreaTest() override
    {
        // A destructor body runs before the members are destroyed, so the global pointer is
        // withdrawn while texts_ still exists.
        GLB_set_textfile(nullptr);
        // The edition is global too; without this the next test in the process would start with
        // edition 101.
        GLB_set_edition(fallback_edition());
    }

    // Reads the coarse picture, which has one pixel to a point, so a seed's coordinates index it
    // directly. Colours of the finer picture need scaled_seed first.
    static QRgb at(const TFrameSelectArea& frame, TSeedPoint seed)
    {
        return frame.picture().pixel(seed.x, seed.y);
    }

    test::TempDir dir_;
    Ttextfile_handler texts_;
    // Gathers the messages raised during a test, so that their number, text and flags can be
    // checked through shown().
    test::ScriptedMessages messages_;
};

// Every seed lies on a white shape of its picture, and the shape it starts reaches no seed of
// another area.
TEST_F(FrameSelectAreaTest, SeedsLieInsideTheirOwnAreas)
{
    for (const TAreaFrameKind kind : {TAreaFrameKind::westrel, TAreaFrameKind::eastrel})
    {
        TFrameSelectArea frame;
        const TAreaFramePicture& picture = *area_frame_picture(kind);
        // An assertion that stops the test, because the pixel reads below need a loaded picture.
        ASSERT_TRUE(frame.load_map_bitmap(std::string(picture.resource_name)));
        EXPECT_EQ(frame.picture().size(), QSize(picture.width, picture.height));
        for (std::size_t area = 0; area < picture.seeds.size(); ++area)
            for (const TSeedPoint& seed : picture.seeds[area])
            {
                // A fresh copy for each seed. If the fill went into one shared image, a second
                // seed in the same shape would already have the selected colour and the check
                // below would fail.
                QImage filled = frame.picture();
                // The fill replaces only this colour, so a seed on an outline or on the sea would
                // start no proper shape.
                ASSERT_EQ(filled.pixel(seed.x, seed.y), AREA_unselected_colour)
                    << picture.resource_name << " area " << area;
                flood_fill_surface(filled, QPoint(seed.x, seed.y), AREA_unselected_colour,
                                   AREA_selected_colour);
                for (std::size_t other = 0; other < picture.seeds.size(); ++other)
                {
                    // Seeds of the same area are left out because both outcomes are fine: they may
                    // lie in one shape or in separate ones.
                    if (other == area)
                        continue;
                    for (const TSeedPoint& o : picture.seeds[other])
                        EXPECT_EQ(filled.pixel(o.x, o.y), AREA_unselected_colour)
                            << picture.resource_name << " area " << area << " reaches " << other;
                }
            }
    }
}

TEST_F(FrameSelectAreaTest, ClickPaintsTheAreaAndLeavesItsNeighbours)
{
    TFrameSelectWestrelArea frame;
    // No scheme is shown here, so the frame starts with nothing selected, and the first click on
    // area 15 must select it.
    frame.paint_all();
    const TAreaFramePicture& picture = *area_frame_picture(TAreaFrameKind::westrel);
    // The second seed of area 15 is clicked, while the colour is read at its first one, so the
    // click has to paint the area's other places as well.
    const TSeedPoint paraguay_east = picture.seeds[15][1];
    frame.click_at(QPoint(paraguay_east.x, paraguay_east.y));
    EXPECT_TRUE(frame.item_selected(15));
    EXPECT_FALSE(frame.item_selected(13));
    EXPECT_FALSE(frame.item_selected(14));
    EXPECT_EQ(at(frame, picture.seeds[15][0]), AREA_selected_colour);
    EXPECT_EQ(at(frame, picture.seeds[14][0]), AREA_unselected_colour);
    EXPECT_EQ(at(frame, picture.seeds[13][0]), AREA_unselected_colour);
    // A second click clears it again; a click on the sea does nothing.
    frame.click_at(QPoint(paraguay_east.x, paraguay_east.y));
    EXPECT_FALSE(frame.item_selected(15));
    EXPECT_EQ(at(frame, picture.seeds[15][0]), AREA_unselected_colour);
    // QImage shares its pixels until one side writes, so this copy keeps the old picture even if
    // the frame paints later.
    const QImage before = frame.picture();
    frame.click_at(QPoint(2, 300));
    EXPECT_EQ(frame.picture(), before);
    // A real mouse press goes the same way.
    const TSeedPoint peru = picture.seeds[13][0];
    // Goes through the widget's own event handling, where click_at is a direct call. Area 13 is
    // still unselected, so one click selects it.
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(peru.x, peru.y));
    EXPECT_TRUE(frame.item_selected(13));
}

// Follows the number of home countries: 14 alone may close, clicking 14 leaves none and may not,
// and clicking 13 makes it one again.
TEST_F(FrameSelectAreaTest, WestrelFrameKeepsOneHomeCountry)
{
    TWestrelArea area;
    area.clear_all();
    area.set(14, true);
    TFrameSelectWestrelArea frame;
    ASSERT_TRUE(show_in_frame(area, frame));
    frame.paint_all();
    // The frame itself is never shown, so isVisible would be false for its buttons in any case;
    // isHidden is asked instead.
    EXPECT_TRUE(frame.clear_all_button()->isHidden());
    EXPECT_TRUE(frame.select_all_button()->isHidden());
    EXPECT_TRUE(frame.can_close());
    EXPECT_FALSE(frame.selection_changed());
    const TSeedPoint bolivia = area_frame_picture(TAreaFrameKind::westrel)->seeds[14][0];
    frame.click_at(QPoint(bolivia.x, bolivia.y));
    EXPECT_FALSE(frame.can_close());
    EXPECT_TRUE(frame.selection_changed());
    const TSeedPoint peru = area_frame_picture(TAreaFrameKind::westrel)->seeds[13][0];
    frame.click_at(QPoint(peru.x, peru.y));
    EXPECT_TRUE(frame.can_close());
    // The choice goes back into the scheme and into the window's settings.
    ASSERT_TRUE(take_from_frame(area, frame));
    area.save_selection("WINDOW 1");
    // Only area 13's code may be there. The scheme began with area 14, so a leftover of that
    // choice would show up in this text.
    EXPECT_EQ(GLB_read_ini_string("WINDOW 1", AREA_selected_area_key, "?"), "PE");
}

TEST_F(FrameSelectAreaTest, EastrelSelectAllLeavesTheAreasNoWindowShows)
{
    TEastrelArea area;
    area.clear_all();
    TFrameSelectEastrelArea frame;
    ASSERT_TRUE(show_in_frame(area, frame));
    frame.paint_all();
    // An empty selection must not be accepted.
    EXPECT_FALSE(frame.can_close());
    QTest::mouseClick(frame.select_all_button(), Qt::LeftButton);
    const TAreaFramePicture& picture = *area_frame_picture(TAreaFrameKind::eastrel);
    for (int i = 0; i < frame.item_count(); ++i)
    {
        // Areas 12 to 15 have names and seeds in the picture but cannot be chosen, so Select All
        // must leave them both unselected and white.
        const bool selectable = i < 12 || i > 15;
        EXPECT_EQ(frame.item_is_selectable(i), selectable) << i;
        EXPECT_EQ(frame.item_selected(i), selectable) << i;
        for (const TSeedPoint& seed : picture.seeds[static_cast<std::size_t>(i)])
            EXPECT_EQ(at(frame, seed), selectable ? AREA_selected_colour : AREA_unselected_colour)
                << i;
    }
    EXPECT_TRUE(frame.can_close());
    ASSERT_TRUE(take_from_frame(area, frame));
    area.save_selection("WINDOW 2");
    // Sixteen codes in index order: BA is area 11 and the next one, CH, is area 16, which shows
    // that 12 to 15 are left out of the saved text as well.
    EXPECT_EQ(GLB_read_ini_string("WINDOW 2", AREA_selected_area_key, "?"),
              "IN-SR-NE-BU-TH-IC-MA-SI-BO-SU-JA-BA-CH-HK-TA-PH");
    QTest::mouseClick(frame.clear_all_button(), Qt::LeftButton);
    for (int i = 0; i < frame.item_count(); ++i)
        EXPECT_FALSE(frame.item_selected(i)) << i;
    EXPECT_FALSE(frame.can_close());
    EXPECT_EQ(at(frame, picture.seeds[0][0]), AREA_unselected_colour);
}

// Without the mouse: the arrows step over the areas no window shows, round the ends, Space
// changes the current area and paints it, and the current area's name and choice are what
// screen readers are told.
TEST_F(FrameSelectAreaTest, ArrowsStepOverTheSelectableAreasAndSpaceChangesTheCurrentOne)
{
    TEastrelArea area;
    area.clear_all();
    TFrameSelectEastrelArea frame;
    ASSERT_TRUE(show_in_frame(area, frame));
    frame.paint_all();
    EXPECT_EQ(frame.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // There is no current area until the first arrow key, which is why the first Right lands on 0
    // and not on 1.
    EXPECT_EQ(frame.current_item(), -1);
    QTest::keyClick(&frame, Qt::Key_Right);
    EXPECT_EQ(frame.current_item(), 0);
    // Down steps forward just as Right does: eleven steps from 0 end on 11, the last area before
    // the gap.
    for (int step = 0; step < 11; ++step)
        QTest::keyClick(&frame, Qt::Key_Down);
    EXPECT_EQ(frame.current_item(), 11);
    QTest::keyClick(&frame, Qt::Key_Right);
    EXPECT_EQ(frame.current_item(), 16) << "the areas no window shows are passed over";
    QTest::keyClick(&frame, Qt::Key_Left);
    EXPECT_EQ(frame.current_item(), 11);
    const std::string name = frame.area_name(11);
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_TRUE(frame.item_selected(11));
    EXPECT_EQ(at(frame, area_frame_picture(TAreaFrameKind::eastrel)->seeds[11][0]),
              AREA_selected_colour);
    // The description carries the state as well as the name, so it has to be renewed after each
    // Space, not only when the current area moves.
    EXPECT_EQ(frame.accessibleDescription().toStdString(), name + ": chosen");
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_FALSE(frame.item_selected(11));
    EXPECT_EQ(frame.accessibleDescription().toStdString(), name + ": not chosen");
    // From 11, eleven steps back reach 0 and the twelfth goes round to the last area.
    for (int step = 0; step < 12; ++step)
        QTest::keyClick(&frame, Qt::Key_Up);
    EXPECT_EQ(frame.current_item(), frame.item_count() - 1) << "round the start to the end";
    // Space was pressed twice on area 11, so nothing is left selected, and moving with the arrows
    // must not select anything either.
    for (int i = 0; i < frame.item_count(); ++i)
        EXPECT_EQ(frame.item_selected(i), false) << i;
    EXPECT_EQ(frame.accessibleName().toStdString(), frame.title());
}

TEST_F(FrameSelectAreaTest, PaintAllShowsTheGivenSelection)
{
    TEastrelArea area;
    area.clear_all();
    area.set(19, true);
    TFrameSelectEastrelArea frame;
    ASSERT_TRUE(show_in_frame(area, frame));
    frame.paint_all();
    const TAreaFramePicture& picture = *area_frame_picture(TAreaFrameKind::eastrel);
    for (const TSeedPoint& seed : picture.seeds[19]) // every island of the area
        EXPECT_EQ(at(frame, seed), AREA_selected_colour);
    EXPECT_EQ(at(frame, picture.seeds[18][0]), AREA_unselected_colour);
    // A click on one island paints them all.
    const TSeedPoint one = picture.seeds[19][3];
    // Area 19 was selected, so this click turns it off, and every one of its seeds must become
    // white again.
    frame.click_at(QPoint(one.x, one.y));
    for (const TSeedPoint& seed : picture.seeds[19])
        EXPECT_EQ(at(frame, seed), AREA_unselected_colour);
    EXPECT_FALSE(frame.item_selected(19));
}

// --- What the frame shows: the selection it opens with, a click, Select All and Clear All.

// A Westrel or Eastrel window's selection, by area index.
std::unique_ptr<TArea> scheme_with(TAreaFrameKind kind, std::initializer_list<int> selected)
{
    std::unique_ptr<TArea> area;
    if (kind == TAreaFrameKind::westrel)
        area = std::make_unique<TWestrelArea>();
    else
        area = std::make_unique<TEastrelArea>();
    // Clears first, so that the scheme holds exactly the given indexes whatever its constructor
    // selects.
    area->clear_all();
    for (const int index : selected)
        area->set(index, true);
    return area;
}

// Takes the whole selection in index order, so that one comparison also catches a change in an
// area that was not meant to change.
std::vector<bool> flags_of(const TFrameSelectArea& frame)
{
    std::vector<bool> flags;
    for (int i = 0; i < frame.item_count(); ++i)
        flags.push_back(frame.item_selected(i));
    return flags;
}

// Every seed of every area is lime exactly when its area is selected, in the picture and in the
// finer picture shown on screens with finer pixels (where a finer outline may pass over some of
// the seed's finer pixels, but not all).
void expect_colours_follow_flags(const TFrameSelectArea& frame, TAreaFrameKind kind,
                                 const std::string& when)
{
    const TAreaFramePicture& picture = *area_frame_picture(kind);
    // A failed ASSERT leaves only this helper, which must therefore return void; the calling test
    // goes on.
    ASSERT_FALSE(frame.fine_picture().isNull()) << when;
    for (int i = 0; i < frame.item_count(); ++i)
        for (const TSeedPoint& seed : picture.seeds[static_cast<std::size_t>(i)])
        {
            const bool selected = frame.item_selected(i);
            const QRgb expected = selected ? AREA_selected_colour : AREA_unselected_colour;
            const QRgb other = selected ? AREA_unselected_colour : AREA_selected_colour;
            EXPECT_EQ(frame.picture().pixel(seed.x, seed.y), expected)
                << when << ": area " << i << " at " << seed.x << "," << seed.y;
            // Counts the finer pixels of one seed that have the expected colour. For a selected
            // area, lime mixed with black passes, a single white pixel fails at once, and all
            // black fails because the count stays 0.
            int painted = 0;
            for (const TSeedPoint& fine : scaled_seed(seed, area_frame_fine_scale))
            {
                const QRgb pixel = frame.fine_picture().pixel(fine.x, fine.y);
                EXPECT_NE(pixel, other)
                    << when << ": area " << i << " at " << fine.x << "," << fine.y << " (finer)";
                painted += pixel == expected ? 1 : 0;
            }
            EXPECT_GT(painted, 0) << when << ": area " << i << " at " << seed.x << "," << seed.y
                                  << " (finer)";
        }
}

// The initializer_list only refers to its numbers. They live as long as the cases array because
// they are written inside its braces; a list stored from a shorter-lived one would be left
// dangling.
struct OpeningCase
{
    TAreaFrameKind kind;
    std::initializer_list<int> selected;
    const char* name;
};

// The frame is emptied and refilled without take_from_frame, so the scheme keeps its first choice
// and showing it again must bring that choice back.
TEST_F(FrameSelectAreaTest, TheFrameShowsItsSelectionWhenItOpensAndAfterSelectOrClearAll)
{
    const OpeningCase cases[] = {
        {TAreaFrameKind::westrel, {13, 14, 15}, "the three home countries"},
        {TAreaFrameKind::westrel, {14}, "one home country"},
        {TAreaFrameKind::westrel, {13, 15}, "two home countries"},
        {TAreaFrameKind::eastrel, {0, 5, 19}, "areas of several shapes"},
        {TAreaFrameKind::eastrel,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19},
         "every area a window shows"},
    };
    for (const OpeningCase& c : cases)
    {
        const std::unique_ptr<TArea> area = scheme_with(c.kind, c.selected);
        QWidget host;
        // The frame becomes a child of host, and Qt deletes children with their parent, so the raw
        // pointer needs no delete and is valid until the end of this pass.
        TFrameSelectArea* frame = create_selection_frame(*area, host);
        ASSERT_TRUE(show_in_frame(*area, *frame)) << c.name;
        for (int i = 0; i < frame->item_count(); ++i)
            EXPECT_EQ(frame->item_selected(i), area->is_set(i)) << c.name << " area " << i;
        expect_colours_follow_flags(*frame, c.kind, std::string(c.name) + ", opened");
        frame->clear_all();
        EXPECT_FALSE(frame->can_close()) << c.name;
        expect_colours_follow_flags(*frame, c.kind, std::string(c.name) + ", Clear All");
        frame->select_all();
        // Colours are compared with the frame's own flags, so this holds whichever areas Select
        // All picks for the kind.
        expect_colours_follow_flags(*frame, c.kind, std::string(c.name) + ", Select All");
        // Opening again shows the window's selection, not what the last opening left.
        ASSERT_TRUE(show_in_frame(*area, *frame));
        // Select All has just altered the frame, so this shows that show_in_frame starts the
        // comparison afresh.
        EXPECT_FALSE(frame->selection_changed()) << c.name;
        expect_colours_follow_flags(*frame, c.kind, std::string(c.name) + ", opened again");
    }
}

struct ClickCase
{
    TAreaFrameKind kind;
    std::initializer_list<int> selected;
    int clicked;      // the area clicked
    std::size_t seed; // at which of its seeds
    bool changes;     // false for an area no window shows
};

// Compares the complete flags before and after a click. With 0, 5 and 19 selected, a click on 4
// must give 0, 4, 5 and 19, while a click on 12 must leave the three as they were and report no
// change.
TEST_F(FrameSelectAreaTest, AClickChangesExactlyTheClickedArea)
{
    const ClickCase cases[] = {
        {TAreaFrameKind::westrel, {13, 14, 15}, 13, 0, true},
        {TAreaFrameKind::westrel, {13, 14, 15}, 15, 1, true},
        {TAreaFrameKind::westrel, {14}, 15, 0, true},
        {TAreaFrameKind::eastrel, {0, 5, 19}, 19, 3, true},
        {TAreaFrameKind::eastrel, {0, 5, 19}, 4, 2, true},
        {TAreaFrameKind::eastrel, {3}, 5, 1, true},
        {TAreaFrameKind::eastrel, {0, 5, 19}, 12, 0, false},
        {TAreaFrameKind::eastrel, {}, 14, 0, false},
    };
    for (const ClickCase& c : cases)
    {
        const std::unique_ptr<TArea> area = scheme_with(c.kind, c.selected);
        QWidget host;
        TFrameSelectArea* frame = create_selection_frame(*area, host);
        ASSERT_TRUE(show_in_frame(*area, *frame));
        // Taken before the click, then only the clicked entry is flipped, so every other area is
        // expected to stay the same.
        std::vector<bool> expected = flags_of(*frame);
        if (c.changes)
            expected[static_cast<std::size_t>(c.clicked)] =
                !expected[static_cast<std::size_t>(c.clicked)];
        const TSeedPoint seed =
            area_frame_picture(c.kind)->seeds[static_cast<std::size_t>(c.clicked)][c.seed];
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(seed.x, seed.y));
        EXPECT_EQ(flags_of(*frame), expected) << "click on area " << c.clicked;
        EXPECT_EQ(frame->selection_changed(), c.changes) << "click on area " << c.clicked;
        expect_colours_follow_flags(*frame, c.kind,
                                    "after a click on area " + std::to_string(c.clicked));
    }
}

struct NameCase
{
    TAreaFrameKind kind;
    int area;         // -1: a point of no area
    std::size_t seed; // of that area
    std::string name;
};

TEST_F(FrameSelectAreaTest, TheAreaUnderThePointerIsNamed)
{
    const NameCase cases[] = {
        {TAreaFrameKind::westrel, 13, 0, "Pelessa"},
        {TAreaFrameKind::westrel, 14, 0, "Borvania"},
        {TAreaFrameKind::westrel, 15, 1, "Palandra"},
        {TAreaFrameKind::eastrel, 0, 0, texts_.get_line(AREA_eastrel_names_section, 1)},
        {TAreaFrameKind::eastrel, 19, 3, texts_.get_line(AREA_eastrel_names_section, 20)},
        {TAreaFrameKind::eastrel, 12, 0, texts_.get_line(AREA_eastrel_names_section, 13)},
        {TAreaFrameKind::westrel, -1, 0, ""},
        {TAreaFrameKind::eastrel, -1, 0, ""},
    };
    // Pins two of the looked-up names to fixed words; otherwise a wrong line number could go
    // unnoticed, since the expected names come from the same table.
    EXPECT_EQ(cases[3].name, "Indara");
    EXPECT_EQ(cases[4].name, "Filamar");
    for (const NameCase& c : cases)
    {
        const std::unique_ptr<TArea> area = scheme_with(c.kind, {});
        QWidget host;
        TFrameSelectArea* frame = create_selection_frame(*area, host);
        ASSERT_TRUE(show_in_frame(*area, *frame));
        // From an area first, so that leaving it for the sea must clear the name.
        const TSeedPoint first =
            area_frame_picture(c.kind)->seeds[c.kind == TAreaFrameKind::westrel ? 14 : 1][0];
        const TSeedPoint seed =
            c.area < 0
                ? TSeedPoint{2, 2}
                : area_frame_picture(c.kind)->seeds[static_cast<std::size_t>(c.area)][c.seed];
        // The order matters: the first point sets a name, and only then can the second show that
        // the name is replaced or cleared.
        for (const TSeedPoint p : {first, seed})
        {
            // Built by hand with no button down. Qt passes such a move on only to a widget with
            // mouse tracking, so this also depends on the frame having it switched on.
            QMouseEvent move(QEvent::MouseMove, QPointF(p.x, p.y),
                             frame->mapToGlobal(QPointF(p.x, p.y)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent returns after the event is handled, so the tool tip can be read straight
            // away.
            QCoreApplication::sendEvent(frame, &move);
        }
        EXPECT_EQ(frame->toolTip(), QString::fromStdString(c.name)) << "area " << c.area;
    }
}

// --- On a screen with finer pixels: the frame drawn with two pixels to a point.

// The frame as a screen of that ratio shows it, above its buttons.
QImage rendered(TFrameSelectArea& frame, int ratio)
{
    const QImage image = rendered_at(frame, ratio, Qt::magenta);
    // The button's position is in points and the image is in pixels, hence the factor below. With
    // the buttons at 338, 337 rows are kept at ratio 1 and 674 at ratio 2.
    const int above_buttons = frame.select_all_button()->y() - 1;
    return image.copy(0, 0, image.width(), above_buttons * ratio);
}

// The pixels of the outlines (black) in the image.
int outline_pixels(const QImage& image)
{
    // Only pure black counts, so an outline pixel blended with its surroundings would be missed.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    return count;
}

struct FineCase
{
    TAreaFrameKind kind;
    std::initializer_list<int> selected;
    int clicked; // an area the user clicks
};

// Draws the same frame at one and at two pixels to a point. Mouse positions stay in points for
// both, so a single click must show in both drawings.
TEST_F(FrameSelectAreaTest, OnFinerPixelsTheFrameShowsItsFinerPictureAndClicksStayInPoints)
{
    const FineCase cases[] = {
        {TAreaFrameKind::westrel, {13, 14, 15}, 15},
        {TAreaFrameKind::eastrel, {0, 5, 19}, 19},
        {TAreaFrameKind::eastrel, {}, 4},
    };
    for (const FineCase& c : cases)
    {
        const std::unique_ptr<TArea> area = scheme_with(c.kind, c.selected);
        QWidget host;
        TFrameSelectArea* frame = create_selection_frame(*area, host);
        ASSERT_TRUE(show_in_frame(*area, *frame));
        const QImage coarse = rendered(*frame, 1);
        const QImage fine = rendered(*frame, 2);
        ASSERT_EQ(fine.size(), coarse.size() * 2);
        // The outlines are drawn with the finer pixels, not the coarse ones enlarged: they
        // have as many pixels as lines twice as long and twice as wide.
        EXPECT_GT(mixed_squares(fine), mixed_squares(coarse.scaled(fine.size())) + 1000)
            << "area " << c.clicked;
        // Twice the length times twice the width gives about 4, hence the bounds of 3 and 5. Lines
        // of the same width in finer pixels would give only about 2.
        const double outline_ratio = double(outline_pixels(fine)) / outline_pixels(coarse);
        EXPECT_GT(outline_ratio, 3.0) << "area " << c.clicked;
        EXPECT_LT(outline_ratio, 5.0) << "area " << c.clicked;
        // The drawing must be the stored picture pixel for pixel, so any rescaling on the way to
        // the screen would fail here.
        EXPECT_EQ(fine, frame->fine_picture().copy(QRect(QPoint(0, 0), fine.size())));
        EXPECT_EQ(coarse, frame->picture().copy(QRect(QPoint(0, 0), coarse.size())));
        // A click at a point of the area changes it on both, where the screens show it.
        const TSeedPoint seed =
            area_frame_picture(c.kind)->seeds[static_cast<std::size_t>(c.clicked)][0];
        const bool was_selected = frame->item_selected(c.clicked);
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(seed.x, seed.y));
        EXPECT_NE(frame->item_selected(c.clicked), was_selected) << "area " << c.clicked;
        const QRgb now = was_selected ? AREA_unselected_colour : AREA_selected_colour;
        EXPECT_EQ(rendered(*frame, 1).pixel(seed.x, seed.y), now) << "area " << c.clicked;
        // A point covers two pixels each way at this ratio, so point (10, 20) begins at pixel (20,
        // 40).
        EXPECT_EQ(rendered(*frame, 2).pixel(seed.x * 2, seed.y * 2), now) << "area " << c.clicked;
        expect_colours_follow_flags(*frame, c.kind, "click on area " + std::to_string(c.clicked));
    }
}

// The finer picture has the same areas: with every area chosen, a lime pixel of the picture is
// lime in the finer one too, but where a finer outline passes over it; a pixel of the sea or of
// land of no area is not lime.
TEST_F(FrameSelectAreaTest, TheFinerPictureHoldsTheSameAreas)
{
    for (const TAreaFrameKind kind : {TAreaFrameKind::westrel, TAreaFrameKind::eastrel})
    {
        const std::unique_ptr<TArea> area = scheme_with(kind, {});
        QWidget host;
        TFrameSelectArea* frame = create_selection_frame(*area, host);
        frame->select_all();
        const QImage& coarse = frame->picture();
        const QImage& fine = frame->fine_picture();
        ASSERT_EQ(fine.size(), coarse.size() * area_frame_fine_scale);
        // With this ratio set, Qt draws the finer picture at the same size in points as the coarse
        // one.
        EXPECT_EQ(fine.devicePixelRatio(), area_frame_fine_scale);
        // All three counters go up per finer pixel, so they can be compared with one another
        // directly.
        int lime = 0;
        int lime_elsewhere = 0;
        int other_there = 0;
        for (int y = 0; y < coarse.height(); ++y)
            for (int x = 0; x < coarse.width(); ++x)
            {
                const bool coarse_lime = coarse.pixel(x, y) == AREA_selected_colour;
                const bool coarse_outline = coarse.pixel(x, y) == qRgb(0, 0, 0);
                for (const TSeedPoint& p : scaled_seed({x, y}, area_frame_fine_scale))
                {
                    const QRgb pixel = fine.pixel(p.x, p.y);
                    lime += coarse_lime ? 1 : 0;
                    other_there +=
                        coarse_lime && pixel != AREA_selected_colour && pixel != qRgb(0, 0, 0) ? 1
                                                                                               : 0;
                    // Places that are outline in the coarse picture are left out, since the finer
                    // outline need not cover all of them and lime may rightly show there.
                    lime_elsewhere +=
                        !coarse_lime && !coarse_outline && pixel == AREA_selected_colour;
                }
            }
        // Allows less than half a percent: with 40000 lime pixels, fewer than 200 may differ. If
        // nothing were lime the limit would be 0 and the check would fail, so an empty picture
        // cannot pass.
        EXPECT_LT(other_there, lime / 200) << other_there << " of " << lime;
        EXPECT_LT(lime_elsewhere, lime / 200) << lime_elsewhere << " of " << lime;
    }
}

// Both directions must refuse a frame that belongs to another scheme, and each refusal raises its
// own message, hence two.
TEST_F(FrameSelectAreaTest, FrameOfAnotherSchemeGetsTheProgrammingErrorMessage)
{
    TWestrelArea westrel;
    TFrameSelectEastrelArea eastrel_frame;
    EXPECT_FALSE(show_in_frame(westrel, eastrel_frame));
    EXPECT_FALSE(take_from_frame(westrel, eastrel_frame));
    // Stops the test here if the number is wrong, because the lines below index into the list.
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown()[0].text, "Programming error 12730, tell Tolvek");
    // The mask keeps only the icon part of the flags, so other bits do not affect the comparison.
    EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop);
}

TEST_F(FrameSelectAreaTest, CountryFrameNeedsOneAreaToClose)
{
    // The scheme is not cleared here: its own starting choice is what lets the frame close at
    // first.
    TCountryArea area(111);
    TFrameSelectCountryArea frame;
    ASSERT_TRUE(show_in_frame(area, frame));
    EXPECT_TRUE(frame.can_close()); // IN set
    frame.clear_all();
    EXPECT_FALSE(frame.can_close());
}

TEST_F(FrameSelectAreaTest, FrameIsCentredInItsHost)
{
    QWidget host;
    host.resize(1000, 300);
    TEastrelArea area;
    TFrameSelectArea* frame = create_selection_frame(area, host);
    EXPECT_EQ(frame->parent(), &host);
    EXPECT_EQ(frame->size(), QSize(600, 388));
    // Across, (1000 - 600) / 2 gives 200. Down, 300 - 388 is negative, so centring would put the
    // top above the host, and it is held at 0.
    EXPECT_EQ(frame->pos(), QPoint(200, 0)); // top not below 0
    EXPECT_EQ(frame->select_all_button()->y(), 388 - 50);
    EXPECT_EQ(frame->title(), GLB_textfile().get_line(AREA_frame_text_section, 1));
    EXPECT_EQ(frame->clear_all_button()->text(), QStringLiteral("Clear All"));
}

} // namespace
} // namespace velmora
