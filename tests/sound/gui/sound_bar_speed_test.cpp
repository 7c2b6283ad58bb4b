// Slower playing and loops on sound bars: the chosen speed in the settings (values not offered
// fall back), the keys and menu items that choose it and set the loop, what a slowed bar shows,
// a loop that keeps the bar playing past its recording's end, and a show's play at normal
// speed.

#include "core/globals.h"
#include "core/settings.h"
#include "sound/gui/sound_bar_speed.h"
#include "support/sound_bar_fixture.h"

#include <QAction>
#include <QMenu>

namespace velmora
{
namespace
{

using test::SoundBarWindowTest;

// Writes the two settings as plain strings, past SB_choose_speed, so that tests can store values
// the program itself would not offer.
void write_speed(const std::string& divisor, const std::string& keep_pitch)
{
    GLB_write_ini_string(GLB_general_section, SB_speed_key, divisor);
    GLB_write_ini_string(GLB_general_section, SB_keep_pitch_key, keep_pitch);
}

// Gives its tests one unfolded species whose first recording has a playable file of 1500 ms, in an
// active window, at normal speed.
class SoundBarSpeedTest : public SoundBarWindowTest
{
  protected:
    SoundBarSpeedTest() : species_(species_with_recordings())
    {
        // The chosen speed lives in the settings and not in the bar, so it is reset here and again
        // in the destructor; otherwise one test's speed would carry over into the next.
        SB_choose_speed(TPlaybackSpeed{});
        items_ = own_items(species_);
        items_.front()->recording->sound_file_kind = 0;
        write_sound(*items_.front()->recording, 1500);
        unfold(species_);
        // Keys and focus reach the bar's button only in an active window.
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    ~SoundBarSpeedTest() override { SB_choose_speed(TPlaybackSpeed{}); }

    Tsound_bar& bar()
    {
        for (Tsound_bar* b : bars_of(species_))
            if (&b->item() == items_.front())
                return *b;
        ADD_FAILURE() << "the recording has no bar";
        return *bars_of(species_).front();
    }
    // Searches the menu in order and goes down into each submenu as it meets it, returning the
    // first match. Speeds sit in a submenu, so a search of the top level alone would miss them.
    // The result is null when no caption fits.
    static QAction* item_captioned(QMenu& menu, const std::string& caption)
    {
        for (QAction* action : menu.actions())
        {
            if (action->text().toStdString() == caption)
                return action;
            if (action->menu())
                if (QAction* inner = item_captioned(*action->menu(), caption))
                    return inner;
        }
        return nullptr;
    }

    Tspecies& species_;
    std::vector<Tcupaitem*> items_;
};

TEST_F(SoundBarSpeedTest, ValuesNotOfferedPlayAtNormalSpeedOnTape)
{
    // The two settings stand or fall together: 3 with pitch kept gives normal speed on tape, and
    // so does 4 with the unknown mode 2, although its divisor is an offered one.
    const struct
    {
        const char* divisor;
        const char* keep_pitch;
        int expected_divisor;
        TPlaybackMode expected_mode;
    } cases[] = {
        {"1", "0", 1, TPlaybackMode::tape},       {"2", "1", 2, TPlaybackMode::keep_pitch},
        {"4", "0", 4, TPlaybackMode::tape},       {"8", "1", 8, TPlaybackMode::keep_pitch},
        {"3", "1", 1, TPlaybackMode::tape},       {"16", "0", 1, TPlaybackMode::tape},
        {"0", "1", 1, TPlaybackMode::tape},       {"-4", "0", 1, TPlaybackMode::tape},
        {"quarter", "1", 1, TPlaybackMode::tape}, {"4", "2", 1, TPlaybackMode::tape},
        {"8", "yes", 1, TPlaybackMode::tape},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.divisor) + ", " + c.keep_pitch);
        write_speed(c.divisor, c.keep_pitch);
        const TPlaybackSpeed speed = SB_chosen_speed();
        EXPECT_EQ(speed.divisor, c.expected_divisor);
        EXPECT_EQ(speed.mode, c.expected_mode);
    }
    SB_choose_speed(TPlaybackSpeed{4, TPlaybackMode::keep_pitch});
    // The fallback of 0 is neither expected value, so a key that was never written could not pass
    // here.
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, SB_speed_key, 0), 4);
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, SB_keep_pitch_key, 0), 1);
    SB_choose_speed(TPlaybackSpeed{});
}

TEST_F(SoundBarSpeedTest, SlowerAndFasterStepThroughTheOfferedSpeeds)
{
    // The offered divisors are 1, 2, 4 and 8. Stepping stops at both ends: slower than 8 stays 8,
    // and faster than 1 stays 1.
    EXPECT_EQ(SB_slower_divisor(1), 2);
    EXPECT_EQ(SB_slower_divisor(4), 8);
    EXPECT_EQ(SB_slower_divisor(8), 8);
    EXPECT_EQ(SB_faster_divisor(8), 4);
    EXPECT_EQ(SB_faster_divisor(2), 1);
    EXPECT_EQ(SB_faster_divisor(1), 1);
    // Normal speed without a loop has an empty label, so an ordinary bar shows nothing extra.
    EXPECT_EQ(SB_speed_label(TPlaybackSpeed{}, false), "");
    EXPECT_EQ(SB_speed_label(TPlaybackSpeed{4, TPlaybackMode::tape}, false), "1/4x");
    EXPECT_EQ(SB_speed_label(TPlaybackSpeed{8, TPlaybackMode::keep_pitch}, true), "1/8x loop");
    EXPECT_EQ(SB_speed_label(TPlaybackSpeed{}, true), "loop");
}

TEST_F(SoundBarSpeedTest, KeysChooseTheSpeedTheSettingsKeepAndTheBarShows)
{
    Tsound_bar& b = bar();
    b.Focus();
    const int current = list().current_line();
    // Two commas go from 1 over 2 to 4.
    key(b, Qt::Key_Comma);
    key(b, Qt::Key_Comma);
    EXPECT_EQ(SB_chosen_speed(), (TPlaybackSpeed{4, TPlaybackMode::tape}));
    EXPECT_EQ(b.speed_label(), "1/4x");
    // K changes how the slowed sound is made and leaves the divisor at 4; the period that follows
    // changes the divisor and leaves the mode.
    key(b, Qt::Key_K);
    EXPECT_EQ(SB_chosen_speed(), (TPlaybackSpeed{4, TPlaybackMode::keep_pitch}));
    key(b, Qt::Key_Period);
    EXPECT_EQ(SB_chosen_speed(), (TPlaybackSpeed{2, TPlaybackMode::keep_pitch}));
    // The first period goes from 2 to 1, the second finds nothing faster and changes nothing.
    key(b, Qt::Key_Period);
    key(b, Qt::Key_Period);
    EXPECT_EQ(SB_chosen_speed().divisor, 1);
    EXPECT_EQ(b.speed_label(), "");
    // The speed keys are the bar's: the list's current line stays.
    EXPECT_EQ(list().current_line(), current);
}

TEST_F(SoundBarSpeedTest, TheMenuChoosesTheSpeedAndShowsTheChosenOne)
{
    Tsound_bar& b = bar();
    QAction* eighth = item_captioned(*b.menu(), SB_speed_text(5));
    QAction* keep_pitch = item_captioned(*b.menu(), SB_speed_text(6));
    ASSERT_NE(eighth, nullptr);
    ASSERT_NE(keep_pitch, nullptr);
    // Each item changes its own half of the speed: the first sets the divisor to 8, the second
    // adds the kept pitch without touching the divisor.
    eighth->trigger();
    keep_pitch->trigger();
    EXPECT_EQ(SB_chosen_speed(), (TPlaybackSpeed{8, TPlaybackMode::keep_pitch}));
    // The speed is changed past the menu, as another bar might do it, so the check marks are right
    // again only after prepare_menu.
    SB_choose_speed(TPlaybackSpeed{2, TPlaybackMode::tape});
    b.prepare_menu();
    EXPECT_FALSE(eighth->isChecked());
    EXPECT_TRUE(item_captioned(*b.menu(), SB_speed_text(3))->isChecked());
    EXPECT_FALSE(keep_pitch->isChecked());
    // Text 9 belongs to the last item, which is off here while the bar has no loop.
    EXPECT_FALSE(item_captioned(*b.menu(), SB_speed_text(9))->isEnabled());
}

TEST_F(SoundBarSpeedTest, ALoopKeepsPlayingPastTheEndUntilEscapeEndsIt)
{
    Tsound_bar& b = bar();
    // A loop needs an end later than its start; an empty or reversed one is refused with false.
    EXPECT_FALSE(b.set_loop(800, 800));
    EXPECT_FALSE(b.set_loop(900, 600));
    click(b);
    ASSERT_TRUE(b.IsPlaying());
    // A loop reaching outside the recording is kept within it.
    ASSERT_TRUE(b.set_loop(1000, 99999));
    EXPECT_EQ(b.loop()->from_ms, 1000);
    EXPECT_EQ(b.loop()->to_ms, 1500);
    // The play goes to the loop's start and turns there: three returns, still playing.
    int returns = 0;
    int last = b.thumb();
    ASSERT_TRUE(step_until(b,
                           [&]
                           {
                               // The loop runs from thumb 10 to 15, so a return drops the thumb by
                               // about 5. Asking for a drop of more than 3 keeps small wobbles in
                               // the position from being counted as returns.
                               if (b.thumb() + 3 < last)
                                   ++returns;
                               last = b.thumb();
                               return returns == 3;
                           }))
        << returns;
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_GE(b.thumb(), 10);
    EXPECT_EQ(b.speed_label(), "loop");
    // Escape takes away the loop and not the play: the bar then runs on to the end of the
    // recording and closes there.
    key(b, Qt::Key_Escape);
    EXPECT_FALSE(b.loop().has_value());
    EXPECT_TRUE(step_until(b, [&] { return !b.IsOpened(); }));
}

TEST_F(SoundBarSpeedTest, BracketKeysSetTheLoopAndTheSecondBracketEndsIt)
{
    Tsound_bar& b = bar();
    click(b);
    ASSERT_TRUE(step_until(b, [&] { return b.thumb() >= 3; }));
    key(b, Qt::Key_BracketLeft);
    ASSERT_TRUE(step_until(b, [&] { return b.thumb() >= 7; }));
    key(b, Qt::Key_BracketRight);
    ASSERT_TRUE(b.loop().has_value());
    // Thumb positions are rounded tenths, so a thumb of 3 can stand for 250 ms and one of 7 for
    // 650 ms. The bounds allow for that rounding.
    EXPECT_GE(b.loop()->from_ms, 250);
    EXPECT_LT(b.loop()->from_ms, b.loop()->to_ms);
    EXPECT_GE(b.loop()->to_ms, 650);
    // With a loop in place the same key takes it away instead of moving its end.
    key(b, Qt::Key_BracketRight);
    EXPECT_FALSE(b.loop().has_value());
}

TEST_F(SoundBarSpeedTest, AShowPlaysAtNormalSpeedWithoutTheLoop)
{
    SB_choose_speed(TPlaybackSpeed{8, TPlaybackMode::keep_pitch});
    Tsound_bar& b = bar();
    // A loop can be set on a bar that has not been opened yet.
    ASSERT_TRUE(b.set_loop(200, 400));
    // A show starts the bar through RepaintRequest. Without an argument it plays at normal speed,
    // whatever the settings hold.
    b.RepaintRequest();
    ASSERT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.speed_label(), "");
    // At an eighth with the loop the bar would not get past 0.4 s.
    EXPECT_TRUE(step_until(b, [&] { return !b.IsOpened(); }));
    // The thumb may stop one tenth short of the maximum, since the last position is a rounded one.
    EXPECT_GE(b.thumb(), b.thumb_maximum() - 1);
}

TEST_F(SoundBarSpeedTest, AShowPlaysAtItsOwnSpeedWithoutTheLoop)
{
    SB_choose_speed(TPlaybackSpeed{8, TPlaybackMode::tape});
    Tsound_bar& b = bar();
    ASSERT_TRUE(b.set_loop(200, 400));
    // A speed given with the request goes before the chosen one, in both divisor and mode.
    b.RepaintRequest(TPlaybackSpeed{2, TPlaybackMode::keep_pitch});
    ASSERT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.speed(), (TPlaybackSpeed{2, TPlaybackMode::keep_pitch}));
    EXPECT_EQ(b.speed_label(), "1/2x");
    // With the loop the bar would not get past 0.4 s.
    EXPECT_TRUE(step_until(b, [&] { return !b.IsOpened(); }));
    EXPECT_GE(b.thumb(), b.thumb_maximum() - 1);
    // The bar's own play afterwards is at the chosen speed again.
    b.Toggle();
    ASSERT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.speed(), (TPlaybackSpeed{8, TPlaybackMode::tape}));
    // Ends the play before the window and its bars are taken down.
    b.Stop_and_close();
}

} // namespace
} // namespace velmora
