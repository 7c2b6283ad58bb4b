// The sound show runner in real show windows over a small demo collection with short sound files
// and spoken names: the order and the pauses of its steps with names before and after the
// sounds, a play-list row played three times, the endless loop, starting at the selected row, the
// random show's draws and the "What was that?" list they fill. Sounds play through the real
// players and the dummy sound output; only the show's clock is the test's.

#include "data/collection.h"
#include "playlists/play_list_form.h"
#include "playlists/play_list_model.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/show_clock.h"
#include "shows/sound_show.h"
#include "shows/spoken_names.h"
#include "shows/what_was_that.h"
#include "sound/gui/sound_bar_speed.h"
#include "support/show_steps.h"
#include "support/sound_bar_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <set>

namespace velmora::test
{
namespace
{

class SoundShowTest : public SoundBarWindowTest
{
  protected:
    SoundShowTest()
        : SoundBarWindowTest([](TChildFormContext& context) { context.make_log = SHOW_make_log; })
    {
        context_.start_sound_show = [this](TChildForm& owner)
        { return SHOW_open_sound_show(shows_, owner, options_); };
        play_list_context_.start_show = [this](TPlayListForm& list, int)
        {
            show_window_ = SHOW_open_play_list_show(shows_, list);
            return static_cast<QWidget*>(show_window_.data());
        };
        shows_.on_step = [this](const TShowStep& step) { record(step); };
        play_list_ = std::make_unique<TPlayListForm>(play_list_context_);
        write_sounds();
    }
    ~SoundShowTest() override
    {
        delete show_window_.data();
        play_list_.reset();
    }

    // Every own recording kept as a file gets a short sound, and every species its name.
    void write_sounds()
    {
        for (const auto& owned : data().all_species())
        {
            Tspecies* species = owned.get();
            for (Tcupaitem* item = species->first_item; item && item->is_own;
                 item = item->next_of_species)
                if (item->recording->is_file && !written_.count(item->recording))
                {
                    write_sound(*item->recording, sound_length);
                    written_.insert(item->recording);
                }
            EXPECT_TRUE(write_spoken_name(base_, *species));
        }
        GLB_media_resolver().forget();
    }

    void record(const TShowStep& step)
    {
        steps_.push_back(step_of(step));
        if (step.spoken_name)
            ++names_spoken_;
        const Tsounds_demo_and_play_lists_handler& runner = this->runner();
        if (step.tag == show_tag::play && step.next.enabled)
            played_.push_back({runner.species(), runner.recording_number()});
        if (step.tag == show_tag::next_sound && runner.play_list_mode())
            answers_.push_back(runner.play_list_answer());
    }

    Tsounds_demo_and_play_lists_handler& runner()
    {
        return dynamic_cast<TSoundShow&>(*show_window_->show_runner()).runner();
    }

    // Steps the show, moving its clock to each step, until it has started `sounds` sounds and
    // they have ended, or it stops (at most 20 s of playing).
    void run_show(int sounds)
    {
        ASSERT_TRUE(show_window_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(show_window_.data()));
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (show_window_ && !runner().ended() && runner().timer().enabled)
        {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the show hangs";
            if (runner().timer().tag == show_tag::sound_playing)
            {
                QTest::qWait(40); // the bar's own timer notices the end of its sound
                const Tsound_bar* bar = runner().sound_bar();
                if (static_cast<int>(played_.size()) >= sounds && (!bar || !bar->IsOpened()))
                    return;
            }
            clock_.now = std::max(clock_.now, runner().due_ms());
            show_window_->Timer_play_soundsTimer();
        }
    }

    // The steps without the polls of a playing sound.
    std::vector<Step> steps_between_sounds() const
    {
        std::vector<Step> steps;
        for (const Step& step : steps_)
            if (!(step.tag == show_tag::sound_playing && step.next_tag == show_tag::sound_playing))
                steps.push_back(step);
        return steps;
    }
    bool polled_every_200_ms() const
    {
        return std::any_of(
            steps_.begin(), steps_.end(),
            [](const Step& s) {
                return s == Step{show_tag::sound_playing, show_tag::sound_playing, 200};
            });
    }

    // The first species with two own recordings kept as files, and those recordings.
    std::vector<Tcupaitem*> two_recordings()
    {
        Tspecies& species = species_with_recordings();
        std::vector<Tcupaitem*> items = own_items(species);
        items.resize(2);
        return items;
    }
    void play_list_of(const std::vector<TPlayListInfo>& rows, const TBetweenSoundsOptions& options,
                      bool endless = false)
    {
        for (const TPlayListInfo& row : rows)
            play_list_->Append(row);
        play_list_->BetweenSoundsOptionsFrame->Set(options);
        play_list_->CheckBox_endless_loop->setChecked(endless);
    }
    void press_play()
    {
        ASSERT_TRUE(play_list_->Button_play_or_stop->isEnabled());
        play_list_->Button_play_or_stop->click();
        ASSERT_TRUE(show_window_);
        EXPECT_TRUE(play_list_->playing());
    }

    struct Played
    {
        Tspecies* species;
        int recording_number;
    };

    TestShowClock clock_;
    TShowRandom random_{20240611};
    TSoundShowContext shows_{context_, clock_, random_, nullptr};
    TPlayListFormContext play_list_context_{environment_.data(), top_forms_};
    std::unique_ptr<TPlayListForm> play_list_;
    TBetweenSoundsOptions options_;
    QPointer<TChildForm> show_window_;
    std::set<const Tcutpart*> written_;
    std::vector<Step> steps_;
    std::vector<Played> played_;
    std::vector<TNextRecording> answers_;
    int names_spoken_ = 0;
};

TBetweenSoundsOptions names(bool before_sounds)
{
    TBetweenSoundsOptions options;
    options.seconds_between_sounds = 2;
    options.tell_species_names = true;
    options.tell_names_afterwards = !before_sounds;
    options.seconds_after_spoken_names = 1;
    return options;
}

TEST_F(SoundShowTest, NamesBeforeSoundsComeAtOnceThenAfterEachPause)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}, {items[1], 2, 1}}, names(true));
    press_play();
    run_show(2);
    EXPECT_TRUE(polled_every_200_ms());
    const std::vector<Step> expected{
        {1, 2, 10},   // no sound yet
        {2, 3, 10},   // the species is shown; its name comes at once
        {3, 4, 1010}, // the name, then the pause after it
        {4, 1, 200},  // the sound plays
        {1, 2, 10},   // it ended
        {2, 3, 2010}, // the next species, its name after the pause between sounds
        {3, 4, 1010}, {4, 1, 200},
    };
    EXPECT_EQ(steps_between_sounds(), expected);
    EXPECT_EQ(names_spoken_, 2);
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_EQ(played_[0].recording_number, 1);
    EXPECT_EQ(played_[1].recording_number, 2);
    EXPECT_EQ(runner().sound_bar()->recording_number(), 2);
}

TEST_F(SoundShowTest, NamesAfterSoundsFollowThePauseAndTheLastOneEndsThePlayList)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}}, names(false));
    press_play();
    QPointer<TChildForm> window = show_window_;
    run_show(1);
    // Wait for the show to close its window after the last name.
    for (int i = 0; i < 20 && window; ++i)
    {
        if (window && !runner().ended())
        {
            clock_.now = std::max(clock_.now, runner().due_ms());
            QTest::qWait(40);
            window->Timer_play_soundsTimer();
        }
        QTest::qWait(20);
    }
    const std::vector<Step> expected{
        {1, 3, 2010}, // before the first sound: the pause and a name of no species
        {3, 2, 1010},
        {2, 4, 2010}, // the species is shown; its sound after the pause between sounds
        {4, 1, 200},
        {1, 3, 2010}, // the sound ended: the pause, then its name
        {3, 0, 0},    // the last name ends the play list
    };
    EXPECT_EQ(steps_between_sounds(), expected);
    EXPECT_EQ(names_spoken_, 1);
    EXPECT_FALSE(window) << "the show window closes at the end of the list";
    EXPECT_FALSE(play_list_->playing());
}

TEST_F(SoundShowTest, ARowCountedThreeTimesPlaysThreeTimesWithoutNamesBetween)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 3}}, names(true));
    press_play();
    QPointer<TChildForm> window = show_window_;
    run_show(3);
    clock_.now = std::max(clock_.now, runner().due_ms());
    window->Timer_play_soundsTimer(); // the third sound ended
    clock_.now = std::max(clock_.now, runner().due_ms());
    window->Timer_play_soundsTimer(); // no more recordings
    const std::vector<Step> expected{
        {1, 2, 10}, {2, 3, 10}, {3, 4, 1010}, {4, 1, 200}, // named once
        {1, 2, 10}, {2, 4, 10}, {4, 1, 200},               // again 10 ms after the end
        {1, 2, 10}, {2, 4, 10}, {4, 1, 200},               // and a third time
        {1, 2, 10}, {2, 0, 0},                             // the end of the list
    };
    EXPECT_EQ(steps_between_sounds(), expected);
    EXPECT_EQ(played_.size(), 3u);
    EXPECT_EQ(names_spoken_, 1);
    QTest::qWait(50);
    EXPECT_FALSE(window);
    EXPECT_FALSE(play_list_->playing());
}

TEST_F(SoundShowTest, TheEndlessLoopNeverReportsTheLastRecording)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}}, names(false), true);
    press_play();
    run_show(3);
    ASSERT_EQ(played_.size(), 3u);
    EXPECT_FALSE(runner().ended());
    ASSERT_GE(answers_.size(), 3u);
    for (const TNextRecording& answer : answers_)
    {
        EXPECT_EQ(answer.item, items[0]);
        EXPECT_FALSE(answer.is_last);
    }
    // The names after the sounds would have ended a list at its last recording.
    EXPECT_GE(names_spoken_, 2);
    EXPECT_TRUE(show_window_);
}

TEST_F(SoundShowTest, StartingAtTheSelectedRowPlaysItFirstWithoutItsName)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}, {items[1], 2, 1}}, names(true));
    play_list_->grid->setCurrentIndex(play_list_->model().index(1, PL_count_column));
    play_list_->CheckBox_start_playing_at_selected_recording->setChecked(true);
    press_play();
    run_show(1);
    const std::vector<Step> expected{{1, 2, 10}, {2, 4, 10}, {4, 1, 200}};
    EXPECT_EQ(steps_between_sounds(), expected);
    EXPECT_EQ(names_spoken_, 0);
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0].species, items[1]->species);
    EXPECT_EQ(played_[0].recording_number, 2);
}

TEST_F(SoundShowTest, APlayListPlaysAtTheSpeedChosenInItsWindow)
{
    // The bars' own speed is another.
    SB_choose_speed(TPlaybackSpeed{8, TPlaybackMode::tape});
    const std::vector<Tcupaitem*> items = two_recordings();
    TBetweenSoundsOptions options = names(true);
    options.speed = {4, TPlaybackMode::keep_pitch};
    play_list_of({{items[0], 1, 1}}, options);
    press_play();
    // The show steps to its first sound.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto playing_bar = [&]
    {
        const Tsound_bar* b = show_window_ ? runner().sound_bar() : nullptr;
        return b && b->IsPlaying() ? b : nullptr;
    };
    while (show_window_ && !playing_bar())
    {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the show hangs";
        clock_.now = std::max(clock_.now, runner().due_ms());
        show_window_->Timer_play_soundsTimer();
    }
    const Tsound_bar* bar = playing_bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->speed(), options.speed);
    EXPECT_EQ(bar->speed_label(), "1/4x");
    play_list_->Button_play_or_stop->click();
    SB_choose_speed(TPlaybackSpeed{});
}

TEST_F(SoundShowTest, StoppingThePlayListClosesTheShow)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}}, names(true));
    press_play();
    QPointer<TChildForm> window = show_window_;
    play_list_->Button_play_or_stop->click();
    EXPECT_FALSE(play_list_->playing());
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(SoundShowTest, ClosingTheShowWindowStopsThePlayList)
{
    const std::vector<Tcupaitem*> items = two_recordings();
    play_list_of({{items[0], 1, 1}}, names(true));
    press_play();
    show_window_->close();
    EXPECT_FALSE(play_list_->playing());
    EXPECT_TRUE(play_list_->Button_play_or_stop->isEnabled());
}

class RandomShowTest : public SoundShowTest
{
  protected:
    RandomShowTest()
    {
        // "Show!" is answered with a show of sounds only.
        context_.edit_show_settings = [](TChildForm&, TShowSettings& settings)
        {
            settings.slides = false;
            settings.sounds = true;
            return true;
        };
        // Only the recordings kept as files play (the CDs' tracks are not written).
        list().settings().visible->used_audio_cds.reset();
        options_.seconds_between_sounds = 1;
        options_.tell_species_names = false;
    }
    void start_show()
    {
        window_->show_sounds();
        show_window_ = window_->show_window();
        ASSERT_TRUE(show_window_);
    }
};

TEST_F(RandomShowTest, DrawsPlayableSpeciesNeverTheSameTwiceInARow)
{
    start_show();
    run_show(4);
    ASSERT_EQ(played_.size(), 4u);
    for (std::size_t i = 0; i < played_.size(); ++i)
    {
        const Tspecies& species = *played_[i].species;
        EXPECT_GT(own_recording_count(species, {}, 3, true), 0) << species.scientific_name;
        EXPECT_LE(played_[i].recording_number, static_cast<int>(own_items(species).size()));
        if (i > 0)
        {
            EXPECT_NE(played_[i].species, played_[i - 1].species) << "draw " << i;
        }
    }
    // Without names every sound waits the pause between sounds.
    const std::vector<Step> steps = steps_between_sounds();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[1], (Step{2, 4, 1010}));
}

TEST_F(RandomShowTest, TheSameSeedDrawsTheSameShow)
{
    start_show();
    run_show(3);
    const std::vector<Played> first = played_;
    delete show_window_.data();
    played_.clear();
    random_ = TShowRandom(20240611);
    start_show();
    run_show(3);
    ASSERT_EQ(played_.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(played_[i].species, first[i].species);
        EXPECT_EQ(played_[i].recording_number, first[i].recording_number);
    }
}

TEST_F(RandomShowTest, WhatWasThatListsWhatWasJustHeard)
{
    start_show();
    run_show(2);
    ASSERT_EQ(played_.size(), 2u);
    const TRecordingsAndOrPicturesList& heard = *SHOW_log_of(*window_);
    ASSERT_EQ(heard.count(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(heard.entry(i).species, played_[i].species);
        EXPECT_EQ(heard.entry(i).recording_number, played_[i].recording_number);
    }
    window_->what_was_that_menu_item->trigger();
    ASSERT_TRUE(heard.window()->isVisible());
    EXPECT_EQ(heard.window()->Memo->toPlainText().count(QLatin1Char('\n')), 1);
    // The show window's own list keeps nothing; a play list adds nothing either.
    EXPECT_EQ(SHOW_log_of(*show_window_)->count(), 0);
}

TEST_F(RandomShowTest, ShowBringsARunningShowToTheFrontInsteadOfASecondOne)
{
    start_show();
    TChildForm* first = show_window_;
    window_->show_menu_item->trigger();
    EXPECT_EQ(window_->show_window(), first);
    EXPECT_TRUE(first->is_show_window());
    EXPECT_FALSE(first->list_view()->isEnabled());
    EXPECT_FALSE(first->menuBar()->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Sound Show"));
}

} // namespace
} // namespace velmora::test
