// Sound bars in the species list of the main window, playing through the real players on the
// dummy sound output: the layout by the recording's length, the texts before and after the
// first opening, clicks that play and pause, one open bar in the program, the ends of a
// recording, the keys with and without Shift.

#include "core/gui/legible_colours.h"
#include "support/high_contrast_palettes.h"
#include "support/keys_page.h"
#include "support/pixel_counts.h"
#include "support/sound_bar_fixture.h"

#include <QApplication>
#include <cmath>

namespace velmora
{
namespace
{

using test::high_contrast_palettes;
using test::SoundBarWindowTest;
using test::strongest_contrast;
using test::THighContrastPalette;
using test::TPaletteInUse;

// --- Layout and texts, without a window.

TEST(SoundBarLayout, TheScrollBarGrowsWithTheLogarithmOfTheLength)
{
    struct Case
    {
        int length_ms;
        int width;
    };
    // The widths fit 20 plus 60 times the natural logarithm of the seconds, rounded and never
    // below 50. For 2000 ms that is 20 + 41.6, so 62; for 10000 ms it is 20 + 138.2, so 158. One
    // second would give 20 and is raised to 50, as are zero and negative lengths, which have no
    // logarithm.
    for (const Case& c : {Case{10000, 158}, Case{1000, 50}, Case{500, 50}, Case{0, 50},
                          Case{-20, 50}, Case{2000, 62}, Case{60000, 266}})
        EXPECT_EQ(SB_scroll_bar_width(c.length_ms), c.width) << c.length_ms << " ms";
}

TEST(SoundBarLayout, TenthsOfASecondAsSecondsWithTheirDecimals)
{
    struct Case
    {
        int tenths;
        int decimals;
        const char* text;
    };
    // Without decimals the tenths are rounded with halves going up: 104 gives 10, 105 gives 11,
    // and 3 gives 0.
    for (const Case& c :
         {Case{123, 1, "12.3"}, Case{0, 1, "0.0"}, Case{7, 1, "0.7"}, Case{100, 0, "10"},
          Case{104, 0, "10"}, Case{105, 0, "11"}, Case{3, 0, "0"}})
        EXPECT_EQ(SB_seconds_text(c.tenths, c.decimals), c.text) << c.tenths;
    // Milliseconds round to tenths in the same way: 2340 is 23.4 tenths and becomes 23, 2350 is
    // 23.5 and becomes 24.
    EXPECT_EQ(SB_tenths(2340), 23);
    EXPECT_EQ(SB_tenths(2350), 24);
    EXPECT_EQ(SB_tenths(49), 0);
}

// --- Bars in the list.

class SoundBarTest : public SoundBarWindowTest
{
  protected:
    // The species stays folded here, so each test can still change lengths, files and quality
    // letters before its bars are made.
    SoundBarTest() : species_(species_with_recordings()), items_(own_items(species_))
    {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // The bar of the species' n-th own recording (0-based), once the species is unfolded.
    Tsound_bar& bar(std::size_t n)
    {
        // Finds the bar by the address of its item, so n follows own_items and not the order of
        // the bars in the list.
        for (Tsound_bar* b : bars_of(species_))
            if (&b->item() == items_.at(n))
                return *b;
        ADD_FAILURE() << "recording " << n << " has no bar";
        return *bars_of(species_).front();
    }
    // The recording gets a plain WAVE file of the length.
    void give_file(std::size_t n, int length_ms)
    {
        items_.at(n)->recording->sound_file_kind = 0;
        write_sound(*items_.at(n)->recording, length_ms);
    }
    // Starts the bar and waits until 0.3 s have been played, so that a test can tell a kept
    // position from the start. A failed ASSERT leaves only this helper, and the test goes on with
    // its own checks.
    void play(Tsound_bar& b)
    {
        click(b);
        ASSERT_TRUE(b.IsPlaying());
        ASSERT_TRUE(step_until(b, [&b] { return b.thumb() >= 3; })) << b.thumb();
    }

    // Declared before items_, which the constructor fills from it; members are initialised in the
    // order of their declaration.
    Tspecies& species_;
    std::vector<Tcupaitem*> items_;
};

TEST_F(SoundBarTest, TheBarIsAsWideAsItsRecordingIsLongAndStandsOnItsLine)
{
    // The lengths are set before unfolding, because the list reserves the bars' widths from them
    // when it lays out the lines.
    items_[0]->recording->length_ms = 10000;
    items_[1]->recording->length_ms = 1000;
    // The button is a square with the height of the scroll bar, so this one number gives both its
    // sides and the scroll bar's offset.
    const int side = SB_scroll_bar_height(view().viewport());
    unfold(species_);
    for (const auto& [n, slider] : {std::pair<std::size_t, int>{0, 158}, {1, 50}})
    {
        Tsound_bar& b = bar(n);
        EXPECT_EQ(b.scroll_bar_width(), slider);
        EXPECT_EQ(b.scroll_bar()->geometry().width(), slider);
        EXPECT_EQ(b.width(), side + SB_button_gap + slider);
        EXPECT_EQ(b.button()->geometry().size(), QSize(side, side));
        // The list made room for the same width before the bar existed.
        const TSoundBarRecord& record = *list().line(line_of(b)).sound_bar;
        EXPECT_EQ(bars().bar_width(record), b.width());
        // Button and scroll bar stand at the line's drawing position; the texts above them.
        const QPoint at = view().to_client(view().line_place(line_of(b)).content);
        EXPECT_EQ(b.button()->geometry().topLeft(), at);
        EXPECT_EQ(b.scroll_bar()->geometry().left(), at.x() + side + SB_button_gap);
        // The bar's top lies above the line's drawing position by the height of the texts, so top
        // and button do not share the same y.
        EXPECT_EQ(b.top(), at.y() - b.text_height());
        EXPECT_TRUE(b.button()->isVisible());
    }
}

TEST_F(SoundBarTest, TheLengthShowsWholeSecondsUntilTheFileIsMeasured)
{
    // The recording claims 4000 ms while its file holds 2340, so it shows which of the two lengths
    // the bar is using.
    items_[0]->recording->length_ms = 4000;
    give_file(0, 2340);
    unfold(species_);
    Tsound_bar& b = bar(0);
    EXPECT_EQ(b.position_text(), "0.0");
    // A length not yet measured is shown without decimals, while the position beside it has one
    // from the beginning.
    EXPECT_EQ(b.length_text(), "4");
    EXPECT_EQ(b.thumb_maximum(), 40);

    click(b);
    ASSERT_TRUE(b.IsOpened());
    // Opening measures the file: 2340 ms become 23 tenths, shown as 2.3 and used as the new thumb
    // maximum.
    EXPECT_EQ(b.length_text(), "2.3");
    EXPECT_EQ(b.thumb_maximum(), 23);
    EXPECT_FALSE(items_[0]->recording->length_is_estimate);
    // The measured length is written back to the recording and loses its mark as an estimate, so
    // it no longer depends on this bar.
    EXPECT_EQ(items_[0]->recording->length_ms, 2340);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(SoundBarTest, AClickPlaysAndTheTimerFollowsThePlayer)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    click(b);
    EXPECT_TRUE(b.IsOpened());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(b.timer_active());
    EXPECT_EQ(Tsound_bar::current(), &b);
    // A click on a bar also makes its line the current one, so list and keyboard follow the mouse.
    EXPECT_EQ(list().current_line(), line_of(b));
    EXPECT_TRUE(b.button()->hasFocus());

    ASSERT_TRUE(step_until(b, [&b] { return b.thumb() >= 4; }));
    // The text is made from the thumb's own value, so the two cannot show different tenths.
    EXPECT_EQ(b.position_text(), SB_seconds_text(b.thumb(), 1));
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(SoundBarTest, ASecondClickPausesWhereThePlayerWas)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    play(b);
    click(b);
    EXPECT_FALSE(b.IsPlaying());
    // A pause keeps the bar open and current; just the timer that follows the player stops.
    EXPECT_TRUE(b.IsOpened());
    EXPECT_FALSE(b.timer_active());
    EXPECT_EQ(Tsound_bar::current(), &b);
    const int paused_at = b.thumb();
    EXPECT_GE(paused_at, 3);
    // Had the player gone on, 300 ms would move it by about 3 tenths, well beyond the tolerance of
    // 1 below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NEAR(b.Position(), paused_at, 1);

    // A third click plays on from there.
    click(b);
    EXPECT_TRUE(b.IsPlaying());
    ASSERT_TRUE(step_until(b, [&] { return b.thumb() > paused_at + 1; }));
}

TEST_F(SoundBarTest, StartingASecondBarClosesTheFirstWhoseThumbStays)
{
    give_file(0, 3000);
    give_file(1, 3000);
    unfold(species_);
    Tsound_bar& first = bar(0);
    Tsound_bar& second = bar(1);
    play(first);
    // Kept to show that closing the first bar leaves its thumb where it was and does not send it
    // back to the start.
    const int left_at = first.thumb();

    // A click on a second bar closes the first one fully, timer included, before the second
    // becomes current.
    click(second);
    EXPECT_FALSE(first.IsOpened());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_FALSE(first.timer_active());
    EXPECT_EQ(first.thumb(), left_at);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(Tsound_bar::current(), &second);
    EXPECT_EQ(list().current_line(), line_of(second));
}

TEST_F(SoundBarTest, ABarAtItsEndPlaysFromTheStart)
{
    items_[0]->recording->length_ms = 4000;
    give_file(0, 2000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    // The bar is still closed, so the thumb goes to 40, the end by the recorded 4000 ms, and no
    // file is opened for the move.
    key(b, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(b.thumb(), 40);
    EXPECT_FALSE(b.IsOpened());

    click(b);
    EXPECT_TRUE(b.IsPlaying());
    // Opening finds 2000 ms and brings the maximum down to 20. The thumb at 40 lies beyond that,
    // so the play begins at the start instead of ending at once.
    EXPECT_EQ(b.thumb_maximum(), 20);
    // Leaves room for the little that may be played between the click and this check.
    EXPECT_LT(b.thumb(), 5);
    ASSERT_TRUE(step_until(b, [&b] { return b.thumb() >= 3; }));
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(SoundBarTest, PlayingToTheEndClosesTheBarWithItsThumbAtTheEnd)
{
    give_file(0, 1500);
    unfold(species_);
    Tsound_bar& b = bar(0);
    click(b);
    // Nobody closes the bar here: the steps of its timer find the end and close it, which also
    // clears the program's current bar.
    ASSERT_TRUE(step_until(b, [&b] { return !b.IsOpened(); }));
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_FALSE(b.timer_active());
    EXPECT_EQ(Tsound_bar::current(), nullptr);
    // The list's bars keep their thumb at the end.
    EXPECT_GE(b.thumb(), b.thumb_maximum() - 1);
}

TEST_F(SoundBarTest, ShiftEndOnAPlayingBarEndsIt)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    play(b);
    key(b, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(b.thumb(), b.thumb_maximum());
    // Paused for the move, then played on from the end: the next steps close it.
    EXPECT_TRUE(b.IsPlaying());
    // Reaching the end by a key closes the bar by the same path as playing there.
    ASSERT_TRUE(step_until(b, [&b] { return !b.IsOpened(); }));
    EXPECT_EQ(b.thumb(), b.thumb_maximum());
    EXPECT_EQ(Tsound_bar::current(), nullptr);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(SoundBarTest, KeysSeekBySecondsAndStepsAndGoToTheEnds)
{
    // A length is enough for seeking. This test writes no sound file, and the bar stays closed
    // throughout.
    items_[0]->recording->length_ms = 10000; // thumb 0..100
    unfold(species_);
    Tsound_bar& b = bar(0);
    EXPECT_EQ(b.small_step(), 5);
    EXPECT_EQ(b.large_step(), 20);
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int thumb;
    };
    const auto shift = Qt::ShiftModifier;
    const auto plain = Qt::NoModifier;
    // From 40, plain Left and Right move by 10 tenths and with Shift by 50, so Shift+Right gives
    // 90 and Shift+Left stops at 0 instead of -10. Shift with Up and Down moves by the small step
    // of 5, with the page keys by the large step of 20.
    for (const Case& c : {Case{Qt::Key_Right, plain, 50}, Case{Qt::Key_Left, plain, 30},
                          Case{Qt::Key_Right, shift, 90}, Case{Qt::Key_Left, shift, 0},
                          Case{Qt::Key_Home, plain, 0}, Case{Qt::Key_End, plain, 100},
                          Case{Qt::Key_Down, shift, 45}, Case{Qt::Key_Up, shift, 35},
                          Case{Qt::Key_PageDown, shift, 60}, Case{Qt::Key_PageUp, shift, 20},
                          Case{Qt::Key_Home, shift, 0}, Case{Qt::Key_End, shift, 100}})
    {
        // Brings the thumb back to 40 before each case: Home gives 0 and two pages add 20 each.
        // Each case therefore stands alone, whatever the one before it did.
        key(b, Qt::Key_Home, Qt::ShiftModifier);
        key(b, Qt::Key_PageDown, Qt::ShiftModifier);
        key(b, Qt::Key_PageDown, Qt::ShiftModifier);
        ASSERT_EQ(b.thumb(), 40);
        key(b, c.key, c.modifiers);
        EXPECT_EQ(b.thumb(), c.thumb) << "key " << c.key << " shift " << (c.modifiers == shift);
        EXPECT_EQ(b.position_text(), SB_seconds_text(c.thumb, 1));
    }
    // Moves stop at the ends.
    key(b, Qt::Key_Right, Qt::ShiftModifier);
    key(b, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(b.thumb(), 100);
    key(b, Qt::Key_Home, Qt::ShiftModifier);
    key(b, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(b.thumb(), 0);
    EXPECT_FALSE(b.IsOpened());
}

TEST_F(SoundBarTest, TheTooltipSaysTheLetterUnderTheBarIsTheQuality)
{
    items_[0]->quality_class = 'B';
    items_[1]->quality_class = 'X';
    unfold(species_);
    // The letter B is shown as it is, while X comes out as AAA, so the tooltip does not simply
    // repeat the stored letter.
    for (const auto& [n, letters] : {std::pair<std::size_t, const char*>{0, "B"}, {1, "AAA"}})
    {
        Tsound_bar& b = bar(n);
        const std::string tip = SB_text(20) + " " + letters;
        EXPECT_EQ(b.button()->toolTip().toStdString(), tip);
        EXPECT_EQ(b.scroll_bar()->toolTip().toStdString(), tip);
    }
    // With an empty text 20 the comparisons above would still pass, so its presence is checked by
    // itself.
    EXPECT_FALSE(SB_text(20).empty());
}

// In a dark-on-light and a light-on-dark palette the bar's times stand out from the list's
// background by at least 4.5 to 1, and the sign on its button, without and with the focus, from
// the button's face by at least 3 to 1.
TEST_F(SoundBarTest, InHighContrastPalettesTheTimesAndTheButtonsSignStandOut)
{
    items_[0]->recording->length_ms = 10000;
    unfold(species_);
    Tsound_bar& b = bar(0);
    for (const THighContrastPalette& colours : high_contrast_palettes())
    {
        SCOPED_TRACE(colours.name);
        const TPaletteInUse palette(colours);
        // The strip above the controls, where the times are drawn: as wide as the bar and as high
        // as its texts.
        const QRect times(b.left(), b.top(), b.width(), b.text_height());
        // Starts two pixels inside the button's corner, so the button's edge is not measured as
        // part of the sign.
        const QRect sign(b.button()->geometry().topLeft() + QPoint(2, 2), QSize(10, 10));
        // The unfocused picture has to come first, because the focus is given within the loop and
        // taken back after it.
        for (const bool focused : {false, true})
        {
            SCOPED_TRACE(focused ? "focused" : "not focused");
            if (focused)
                b.Focus();
            const QImage shown = view().viewport()->grab().toImage();
            // A pixel beyond the bar's right end shows the list's real background. If this failed,
            // the contrast below would be measured against the wrong colour.
            EXPECT_EQ(shown.pixelColor(times.right() + 20, times.top()), colours.background);
            EXPECT_GE(strongest_contrast(shown, times, colours.background, GLB_contrast_ratio),
                      GLB_least_text_contrast);
            // The play sign leaves the bitmap's left edge to the face.
            const QColor face = shown.pixelColor(sign.topLeft());
            EXPECT_GE(strongest_contrast(shown, sign, face, GLB_contrast_ratio),
                      GLB_least_mark_contrast);
        }
        // Gives the focus back to the list, so that the next palette begins with an unfocused
        // button again.
        b.Unfocus();
        view().setFocus();
    }
}

// The help's keys page names every key the focused bar takes for itself.
TEST_F(SoundBarTest, TheHelpsKeysPageListsEveryKeyOfTheBar)
{
    items_[0]->recording->length_ms = 10000;
    unfold(species_);
    Tsound_bar& b = bar(0);
    const std::string section = test::keys_page_section("sound-bar");
    ASSERT_FALSE(section.empty());
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Space, "Space"},
                                                    {Qt::Key_Left, "Left"},
                                                    {Qt::Key_Right, "Right"},
                                                    {Qt::Key_Up, "Up"},
                                                    {Qt::Key_Down, "Down"},
                                                    {Qt::Key_PageUp, "Page Up"},
                                                    {Qt::Key_PageDown, "Page Down"},
                                                    {Qt::Key_Home, "Home"},
                                                    {Qt::Key_End, "End"}};
    int taken = 0;
    for (const auto& [key, name] : keys)
    {
        // Space plays (its own test shows it); Shift with Space too, which the page need not say.
        if (key == Qt::Key_Space || b.handle_key(key, Qt::NoModifier))
        {
            ++taken;
            EXPECT_TRUE(test::section_lists_as_written(section, QKeyCombination(key))) << name;
        }
        if (key != Qt::Key_Space && b.handle_key(key, Qt::ShiftModifier))
        {
            ++taken;
            EXPECT_TRUE(
                test::section_lists_as_written(section, QKeyCombination(Qt::ShiftModifier, key)))
                << "Shift+" << name;
        }
    }
    // Guards the loop itself: if handle_key refused the other keys, just Space would be counted
    // and the page would pass almost unread.
    EXPECT_GE(taken, 11);
}

TEST_F(SoundBarTest, ShiftDownOnAPlayingBarPlaysOnHalfASecondLater)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    play(b);
    // While the bar plays, a position read here could be out of date by the time the key arrives,
    // so it is read in the pause and the play is resumed after it.
    click(b); // paused, so the position holds still
    const int before = b.thumb();
    click(b);
    key(b, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_GE(b.thumb(), before + 5);
    // Runs one timer step by hand, which takes the thumb from the player again. If the key had
    // moved the thumb and not the player, the thumb would fall back here.
    b.TimerTimer();
    EXPECT_GE(b.thumb(), before + 5);
}

TEST_F(SoundBarTest, UpAndDownWithoutShiftMoveTheListsCurrentLine)
{
    items_[0]->recording->length_ms = 10000;
    unfold(species_);
    Tsound_bar& b = bar(0);
    const int line = line_of(b);
    // Making the bar's line current gives its button the focus, so the keys reach the bar first.
    view().set_current_line(line);
    ASSERT_TRUE(b.button()->hasFocus());

    key(b, Qt::Key_Down);
    // The next entry need not be the next line, so the expected line is asked of the list.
    EXPECT_EQ(list().current_line(), list().next_entry(line));
    EXPECT_EQ(b.thumb(), 0);
    // The list has the keys again.
    EXPECT_TRUE(view().hasFocus());
    press(Qt::Key_Up);
    EXPECT_EQ(list().current_line(), line);
    EXPECT_TRUE(b.button()->hasFocus());
    // The bar has the focus again after the list's own Up key, and passes this plain Up on to the
    // list as it did with Down; its thumb stays at 0.
    key(b, Qt::Key_Up);
    EXPECT_LT(list().current_line(), line);
    EXPECT_EQ(b.thumb(), 0);
}

TEST_F(SoundBarTest, SpaceOnTheFocusedButtonClicksIt)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    view().set_current_line(line_of(b));
    // The same key plays and then pauses, as two clicks would.
    key(b, Qt::Key_Space);
    EXPECT_TRUE(b.IsPlaying());
    key(b, Qt::Key_Space);
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(SoundBarTest, ScrollingTheThumbMakesTheLineCurrentAndPlaysOnFromThere)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& b = bar(0);
    play(b);
    // A page step on the slider itself takes the way of the mouse and not of the bar's keys. It
    // adds 20 tenths to a thumb of at least 3, and the file's 30 leave some room to play on.
    b.scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(b.IsPlaying());
    const int moved_to = b.thumb();
    EXPECT_GE(moved_to, 20);
    EXPECT_EQ(list().current_line(), line_of(b));
    ASSERT_TRUE(step_until(b, [&] { return b.thumb() > moved_to; }));
}

TEST_F(SoundBarTest, TheOnlyOpenBarOfTheProgramIsTheCurrentOneAcrossWindows)
{
    give_file(0, 3000);
    unfold(species_);
    Tsound_bar& here = bar(0);
    play(here);

    // A second window on a copy of the list, with its own bars.
    window_->new_window();
    // The first window is form 0, so the new one is found at index 1.
    TChildForm* other = top_forms_.form_at(1);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    TShowForm& other_view = *other->list_view();
    // Scrolls the copy by the first list's coordinates, which puts the species' header 5 pixels
    // below the top and its bars within view. The repaint that follows draws those lines at once,
    // before the bars are looked for.
    other_view.scroll_to(list().line_y(header_of(species_)) - 5);
    other_view.viewport()->repaint();
    Tsound_bar* there = nullptr;
    // Both windows show the same recordings, so the item's address also finds the bar here. Lines
    // whose record has no bar yet are passed over.
    for (int i = 0; i < other_view.engine().line_count(); ++i)
        if (const TSoundBarRecord* record = other_view.engine().line(i).sound_bar.get();
            record && record->node == items_[0] && record->bar)
            there = record->bar;
    ASSERT_NE(there, nullptr);
    QTest::mouseClick(there->button(), Qt::LeftButton);
    EXPECT_TRUE(there->IsPlaying());
    // Starting a bar in one window closes the open bar in the other, so the rule of one open bar
    // holds for the program and not for each window.
    EXPECT_FALSE(here.IsOpened());
    EXPECT_EQ(Tsound_bar::current(), there);
    other->close();
    // Closing leaves the window to be deleted later by an event. Sending that event here destroys
    // the window with its playing bar now, and the program's current bar must then be null and not
    // point to the deleted one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tsound_bar::current(), nullptr);
}

} // namespace
} // namespace velmora
