/*
 * Checks the sizes, positions and zoom factors used to show a picture in a window, from fitting
 * and zooming to scroll ranges, window placement and the overlay buttons. The tests pass literal
 * sizes to the geometry functions and compare the results, so no window has to be opened. Many
 * walk a local table of cases and stream the input into the message, because the assertion line is
 * the same for every row. The overlay tests begin with a state built by one helper and change what
 * they need. Nothing is carried from one test to the next, so their order does not matter.
 */
#include "big_picture/big_picture_geometry.h"

#include <gtest/gtest.h>

namespace velmora::big_picture
{
namespace
{

// The factor is the smaller of client/picture on the two axes, capped at 1. For 2000x1000 in
// 1000x800 the ratios are 0.5 and 0.8, so 0.5 wins; 400x300 would give 2.5 and is held at 1.
TEST(BigPictureGeometry, FitFactorIsTheLeastOfBothAxesAndNeverEnlarges)
{
    struct Case
    {
        QSize client;
        QSize picture;
        double factor;
    };
    const Case cases[] = {
        {{1000, 800}, {2000, 1000}, 0.5}, // width decides
        {{1000, 800}, {1000, 1600}, 0.5}, // height decides
        {{1000, 800}, {400, 300}, 1.0},   // small pictures stay at 100 %
        {{1000, 800}, {1000, 800}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fit_factor(c.client, c.picture), c.factor)
            << c.picture.width() << "x" << c.picture.height();
}

// A step that crosses 100 % or 200 %, or ends just short of it, lands exactly on it. A zoom that
// starts on such a stop must still move away, or the user would be stuck there. The expected
// values imply steps of 4/3 and 3/4: 0.72 * 4/3 = 0.96 becomes 1, while 1.2 * 4/3 = 1.6 is kept.
TEST(BigPictureGeometry, ZoomStopsExactlyAtOneAndTwoHundredPercent)
{
    struct Case
    {
        double old_factor;
        double step;
        double expected;
    };
    const Case cases[] = {
        {0.9, enlarge_step, 1.0},       // crosses 100 %
        {0.72, enlarge_step, 1.0},      // 96 % nearly reaches it
        {0.6, enlarge_step, 0.8},       // stays below
        {1.0, enlarge_step, 4.0 / 3.0}, // leaves 100 %
        {1.6, enlarge_step, 2.0},       // crosses 200 %
        {1.44, enlarge_step, 2.0},      // 192 % is near enough
        {1.2, enlarge_step, 1.6},       // 160 % is not
        {2.0, enlarge_step, 8.0 / 3.0}, // leaves 200 %
        {2.0, shrink_step, 1.5},        // leaves 200 % downwards
        {2.7, shrink_step, 2.0},        // 202.5 % snaps down
        {1.2, shrink_step, 1.0},        // 90 % from above snaps to 100 %
        {1.0, shrink_step, 0.75},       // leaves 100 % downwards
        {0.5, shrink_step, 0.375},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(zoomed_factor(c.old_factor, c.step), c.expected)
            << c.old_factor << " * " << c.step;
}

// Both axes must pass, and the comparison is strict: 799 * 1.5 = 1198.5 is below 1200 and 599 *
// 1.5 = 898.5 is below 900, but 600 * 1.5 is exactly 900 and fails.
TEST(BigPictureGeometry, SmallPicturesFitOneAndAHalfTimesInBothDirections)
{
    const QSize screen(1200, 900);
    EXPECT_TRUE(is_small_picture({799, 599}, screen));
    EXPECT_FALSE(is_small_picture({800, 599}, screen)); // 1200 is not less than 1200
    EXPECT_FALSE(is_small_picture({799, 600}, screen));
}

TEST(BigPictureGeometry, ZoomedPictureIsCentredAndNeverLeavesTheOrigin)
{
    // Half of the free space goes before the picture on each axis: (1000 - 400) / 2 = 300 and (800
    // - 200) / 2 = 300.
    const TPicturePlacement small = zoomed_placement({1000, 800}, {400, 200}, 1.0);
    EXPECT_EQ(small.rect, QRect(300, 300, 400, 200));
    EXPECT_DOUBLE_EQ(small.factor, 1.0);

    // At 2000x1200 the free space is negative on both axes. The origin stays at 0 instead of
    // turning negative, so the scroll position alone decides which part is seen.
    const TPicturePlacement large = zoomed_placement({1000, 800}, {1000, 600}, 2.0);
    EXPECT_EQ(large.rect, QRect(0, 0, 2000, 1200));

    // 3 * 0.5 rounds to 2; the factor then is what was drawn.
    const TPicturePlacement rounded = zoomed_placement({100, 100}, {3, 3}, 0.5);
    EXPECT_EQ(rounded.rect.size(), QSize(2, 2));
    EXPECT_NEAR(rounded.factor, 2.0 / 3.0, 1e-12);
}

TEST(BigPictureGeometry, ZoomedPictureKeepsAPixelSoThatEnlargingWorksAgain)
{
    // 100 * 0.001 and 50 * 0.001 both round to 0. A side of 0 would give a factor of 0, which no
    // multiplication could enlarge again, hence the minimum of one pixel.
    const TPicturePlacement tiny = zoomed_placement({100, 100}, {100, 50}, 0.001);
    EXPECT_EQ(tiny.rect.size(), QSize(1, 1));
    EXPECT_GT(tiny.factor, 0.0);
    EXPECT_GT(zoomed_factor(tiny.factor, enlarge_step), tiny.factor);

    // 4000 * 1e9 is far beyond the range of an int, so the limit has to apply before the value is
    // turned into a pixel count.
    const TPicturePlacement huge = zoomed_placement({100, 100}, {4000, 4000}, 1e9);
    EXPECT_EQ(huge.rect.size(), QSize(max_drawn_size, max_drawn_size));
}

TEST(BigPictureGeometry, StretchedPictureFillsTheWindowWithItsAspect)
{
    struct Case
    {
        QSize area;
        QSize picture;
        QRect expected;
    };
    const Case cases[] = {
        // Taller window than the picture: full width plus one, centred vertically.
        {{400, 400}, {200, 100}, QRect(0, 99, 401, 202)},
        // Wider window: full height plus one, centred horizontally.
        {{800, 300}, {200, 100}, QRect(98, 0, 603, 301)},
    };
    for (const Case& c : cases)
    {
        // The factor follows the drawn width, extra pixels included: 401 / 200 = 2.005 in the
        // first case. The height ratio, 202 / 100, differs slightly because of rounding.
        const TPicturePlacement placed = stretched_placement(c.area, c.picture);
        EXPECT_EQ(placed.rect, c.expected) << c.area.width() << "x" << c.area.height();
        EXPECT_DOUBLE_EQ(placed.factor, double(c.expected.width()) / c.picture.width());
    }
}

// One roomy border is enough to keep the button. A 900 wide picture leaves 50 pixels at each side,
// less than the button's 60. A 720 high one leaves 40 above and below, which counts as narrow
// although the button is only 25 high, so some extra distance is required.
TEST(BigPictureGeometry, ColourButtonHidesOnlyWhenLargeOnBothAxes)
{
    const QSize button(60, 25);
    const QSize client(1000, 800);
    EXPECT_TRUE(colour_button_visible(button, client, {500, 400}));   // wide borders
    EXPECT_TRUE(colour_button_visible(button, client, {900, 400}));   // narrow sides only
    EXPECT_TRUE(colour_button_visible(button, client, {500, 720}));   // narrow top only
    EXPECT_FALSE(colour_button_visible(button, client, {900, 720}));  // both narrow
    EXPECT_FALSE(colour_button_visible(button, client, {1000, 800})); // picture fills it
}

TEST(BigPictureGeometry, ScrollRangesAccountForTheOtherScrollBar)
{
    const TScrollBarSizes bars{16, 16};
    struct Case
    {
        QSize picture;
        double factor;
        TScrollRanges expected;
    };
    // Ranges are the picture size times the factor, as in 1000x805 at 2.0 giving 2000x1610. A 16
    // pixel bar leaves 784 of the 800 pixels in height: 780 still fits, 800 does not. Likewise 984
    // of 1000 remain in width, enough for 980 but not for 1000.
    const Case cases[] = {
        {{1000, 800}, 1.0, {no_scroll_range, no_scroll_range, false, false}},
        {{1010, 810}, 1.0, {no_scroll_range, no_scroll_range, false, false}}, // within 10
        {{2000, 780}, 1.0, {2000, no_scroll_range, true, false}},
        {{980, 1600}, 1.0, {no_scroll_range, 1600, false, true}},
        {{1000, 805}, 2.0, {2000, 1610, true, true}},
        // The horizontal bar takes room, so a height that fitted needs the vertical bar too.
        {{2000, 800}, 1.0, {2000, 800, true, true}},
        // And the vertical bar makes a width that fitted need the horizontal one.
        {{1000, 1600}, 1.0, {1000, 1600, true, true}},
    };
    for (const Case& c : cases)
    {
        const TScrollRanges ranges = scroll_ranges({1000, 800}, c.picture, c.factor, bars);
        SCOPED_TRACE(std::to_string(c.picture.width()) + "x" + std::to_string(c.picture.height()));
        EXPECT_EQ(ranges.horizontal, c.expected.horizontal);
        EXPECT_EQ(ranges.vertical, c.expected.vertical);
        EXPECT_EQ(ranges.horizontal_needed, c.expected.horizontal_needed);
        EXPECT_EQ(ranges.vertical_needed, c.expected.vertical_needed);
    }
}

TEST(BigPictureGeometry, CentredPositionOnlyOnAxesThatScroll)
{
    // The odd height shows the rounding: (1601 - 800) / 2 = 400.5 becomes 400.
    const TScrollRanges both{2000, 1601, true, true};
    EXPECT_EQ(centred_position(both, {1000, 800}), QPoint(500, 400));
    const TScrollRanges wide{2000, no_scroll_range, true, false};
    EXPECT_EQ(centred_position(wide, {1000, 800}), QPoint(500, 0));
}

// The ratio is the middle of the view divided by the range, (0 + 1000 / 2) / 2000 = 0.25. After
// the zoom the reverse step gives 0.25 * 2667 - 500 = 166.75, rounded to 167. Taking the ratio
// must therefore use the old range, and the position the new one.
TEST(BigPictureGeometry, ZoomKeepsTheCentreOfTheView)
{
    EXPECT_DOUBLE_EQ(view_centre_ratio(500, 2000, 1000), 0.5);
    EXPECT_DOUBLE_EQ(view_centre_ratio(0, 2000, 1000), 0.25);
    EXPECT_DOUBLE_EQ(view_centre_ratio(0, 99, 1000), 0.5); // too short to tell
    // From 2000 to 2667 pixels, the centre at a quarter stays at a quarter.
    EXPECT_EQ(position_for_ratio(0.25, 2667, 1000), 167);
    EXPECT_EQ(position_for_ratio(0.5, 2667, 1000), 834);
}

TEST(BigPictureGeometry, NormalWindowSize)
{
    const QSize screen(1200, 900);
    struct Case
    {
        QSize picture;
        QSize expected;
    };
    // Width is settled first and the height follows the aspect; the height limit then shrinks
    // both. For 500x1000 the width is under half the screen, but 1000 exceeds 720, so the result
    // is 720 high and 360 wide.
    const Case cases[] = {
        {{400, 300}, {400, 300}},   // small: its own width
        {{1600, 1200}, {600, 450}}, // large: half the screen width
        {{700, 300}, {700, 300}},   // still small: 1050 is less than 1200
        {{900, 300}, {600, 200}},   // not small, wider than half the screen
        // Tall: the height is limited to three fifths of the screen width (720).
        {{500, 1000}, {360, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normal_window_size(c.picture, screen), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

// A window that fits is left alone. Past the far edges it is pulled back with a gap: 1200 - 400 -
// 5 = 795 across and 900 - 300 - 40 = 560 down. Past the near edges it goes to the corner of the
// work area, whose top is 30 and not 0.
TEST(BigPictureGeometry, RestoredWindowMovesBackIntoTheWorkArea)
{
    const QRect work(0, 30, 1200, 870);
    EXPECT_EQ(position_in_work_area(QRect(100, 100, 400, 300), work), QPoint(100, 100));
    EXPECT_EQ(position_in_work_area(QRect(1000, 800, 400, 300), work), QPoint(795, 560));
    EXPECT_EQ(position_in_work_area(QRect(-50, 0, 400, 300), work), QPoint(0, 30));
}

// The arguments are start, old size, new size, gap at the far edge, least size, largest size and
// desktop extent. Half of the growth is taken from the start, then the limits apply: 900 - 100 =
// 800 would end at 1400, so the start becomes 1200 - 600 - 10 = 590.
TEST(BigPictureGeometry, ZoomedNormalWindowStaysCentredAndWithinLimits)
{
    // 400 to 600 pixels: 100 further left.
    EXPECT_EQ(zoomed_window_axis(300, 400, 600, 10, 230, 5000, 1200).start, 200);
    EXPECT_EQ(zoomed_window_axis(300, 400, 600, 10, 230, 5000, 1200).size, 600);
    // Never left of the desktop, never past its right edge.
    EXPECT_EQ(zoomed_window_axis(50, 400, 800, 10, 230, 5000, 1200).start, 0);
    EXPECT_EQ(zoomed_window_axis(900, 400, 600, 10, 230, 5000, 1200).start, 590);
    // The least and the largest size.
    EXPECT_EQ(zoomed_window_axis(0, 400, 100, 10, 230, 5000, 1200).size, 230);
    EXPECT_EQ(zoomed_window_axis(0, 400, 9000, 10, 230, 5000, 1200).size, 5000);
}

// Builds a state in which the navigation buttons may show. Fields not set here, such as
// navigation_on and info_allowed, keep their defaults, and the tests below depend on those two
// being true.
TOverlayState overlay_state(bool information, bool photographer)
{
    TOverlayState state;
    state.client = QRect(0, 0, 1000, 800);
    state.previous_reachable = true;
    state.next_reachable = true;
    state.has_information = information;
    state.has_photographer = photographer;
    state.colour_button = {60, 25};
    state.size_label = {40, 15};
    return state;
}

TEST(BigPictureGeometry, OverlayButtonsSitAtTheBottomRight)
{
    const TOverlayLayout layout = overlay_layout(overlay_state(true, true));
    struct Case
    {
        TButton button;
        int left;
    };
    // Slots are 25 pixels apart, counted back from 965, with a wider gap between next and shrink.
    // The top is 800 - 10 - 20 = 770.
    const Case cases[] = {
        {TButton::previous, 790}, {TButton::next, 815},        {TButton::shrink, 890},
        {TButton::enlarge, 915},  {TButton::information, 940}, {TButton::photographer, 965},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(layout.button(c.button).rect, QRect(c.left, 770, 20, 20))
            << static_cast<int>(c.button);
        EXPECT_TRUE(layout.button(c.button).may_show) << static_cast<int>(c.button);
    }
    // Both items end 10 pixels above the bottom edge, and the label starts 10 pixels after the
    // button: 10 + 60 + 10 = 80.
    EXPECT_EQ(layout.colour_button, QRect(10, 765, 60, 25));
    EXPECT_EQ(layout.size_label, QRect(80, 775, 40, 15));
}

TEST(BigPictureGeometry, WithoutInformationTheNavigationMovesOneSlotRight)
{
    const TOverlayLayout layout = overlay_layout(overlay_state(false, false));
    // One slot of 25 pixels: 790 becomes 815 here, and next goes from 815 to 840.
    EXPECT_EQ(layout.button(TButton::previous).rect.left(), 815);
    EXPECT_EQ(layout.button(TButton::next).rect.left(), 840);
    EXPECT_FALSE(layout.button(TButton::information).may_show);
    EXPECT_FALSE(layout.button(TButton::photographer).may_show);
    EXPECT_TRUE(layout.button(TButton::shrink).may_show);
    EXPECT_TRUE(layout.button(TButton::enlarge).may_show);
}

TEST(BigPictureGeometry, OverlayVisibilityRules)
{
    struct Case
    {
        const char* what;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*change)(TOverlayState&);
        TButton button;
        bool may_show;
    };
    const Case cases[] = {
        {"first picture", [](TOverlayState& s) { s.previous_reachable = false; }, TButton::previous,
         false},
        {"last picture", [](TOverlayState& s) { s.next_reachable = false; }, TButton::next, false},
        {"slide show, previous", [](TOverlayState& s) { s.navigation_on = false; },
         TButton::previous, false},
        {"slide show, next", [](TOverlayState& s) { s.navigation_on = false; }, TButton::next,
         false},
        {"information not allowed", [](TOverlayState& s) { s.info_allowed = false; },
         TButton::information, false},
        {"information allowed", [](TOverlayState&) {}, TButton::information, true},
        {"photographer", [](TOverlayState&) {}, TButton::photographer, true},
    };
    for (const Case& c : cases)
    {
        // Built afresh for each case, so that one change cannot leak into the next.
        TOverlayState state = overlay_state(true, true);
        c.change(state);
        EXPECT_EQ(overlay_layout(state).button(c.button).may_show, c.may_show) << c.what;
    }
}

// The arguments are the number of colours, the current month and the month from which the warning
// is due again, where 0 lies below every real month. Months are compared as plain numbers, so
// December has to wrap to 1: a 13 would never be reached.
TEST(BigPictureGeometry, ColourWarningOnlyWithFewColoursAndFromItsMonthOn)
{
    EXPECT_TRUE(colour_warning_due(256, 5, 0)); // never shown before
    EXPECT_TRUE(colour_warning_due(256, 5, 5));
    EXPECT_FALSE(colour_warning_due(256, 4, 5));
    EXPECT_FALSE(colour_warning_due(300, 5, 0)); // enough colours
    // Shown in December, the next month is January: due again from then on.
    EXPECT_EQ(month_after(12), 1);
    EXPECT_EQ(month_after(3), 4);
    EXPECT_TRUE(colour_warning_due(256, 1, month_after(12)));
}

} // namespace
} // namespace velmora::big_picture
