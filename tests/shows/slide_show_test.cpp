// The slide show in real windows over a small demo collection with its photographs, short sound
// files and spoken names: the random choices of species, pictures and recordings, starting a
// show, its states stepped with the test's clock in shows of slides only and of slides and
// sounds (names before, after or not at all), the "What was that?" list, the sound bar at the
// bottom of the window, and the main window's "Show!" with its settings dialog. Sounds play
// through the real players and the dummy sound output; only the show's clock is the test's.

#include "core/settings.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/radio_group.h"
#include "shows/show_clock.h"
#include "shows/slide_show.h"
#include "shows/slide_show_settings_dialog.h"
#include "shows/sound_show.h"
#include "shows/what_was_that.h"
#include "support/show_steps.h"
#include "support/sound_bar_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <set>

namespace velmora::test
{
namespace
{

constexpr int seconds_per_slide = 3;

TBetweenSoundsOptions names_options(bool tell, bool afterwards)
{
    return {.seconds_between_sounds = 1,
            .tell_species_names = tell,
            .tell_names_afterwards = afterwards,
            .seconds_after_spoken_names = 1,
            .speed = {}};
}

class SlideShowTest : public SoundBarWindowTest
{
  protected:
    SlideShowTest()
        : SoundBarWindowTest([](TChildFormContext& context) { context.make_log = SHOW_make_log; })
    {
        // Only the recordings kept as files play (the CDs' tracks are not written).
        list().settings().visible->used_audio_cds.reset();
        demo::write_demo_photographs(environment_.written(), base_);
        slides_.on_step = [this](const TShowStep& step) { record(step); };
        write_sounds();
    }
    ~SlideShowTest() override { delete form_.data(); }

    // Every own recording kept as a file gets a short sound, and every species its name.
    void write_sounds()
    {
        std::set<const Tcutpart*> written;
        for (const auto& owned : data().all_species())
        {
            Tspecies* species = owned.get();
            for (Tcupaitem* item : own_items(*species))
                if (item->recording->is_file && written.insert(item->recording).second)
                    write_sound(*item->recording, sound_length);
            EXPECT_TRUE(write_spoken_name(base_, *species));
        }
        GLB_media_resolver().forget();
    }

    void record(const TShowStep& step)
    {
        steps_.push_back(step_of(step));
        if (step.spoken_name)
            ++names_spoken_;
        if (step.tag == slide_tag::play && form_->sound_bar())
            played_.push_back(&form_->sound_bar()->item());
    }

    const TVisibleSpeciesAndRecordings& visible() { return *list().settings().visible; }
    TSlideShowSetup setup(bool with_sounds, const TBetweenSoundsOptions& options = {},
                          int quality = quality_level::all)
    {
        TSlideShowSetup result;
        result.with_sounds = with_sounds;
        result.seconds_per_slide = seconds_per_slide;
        result.what_was_that = [this] { return SHOW_log_of(*window_); };
        result.name_callback = [](const Tspecies& species, const Trecord_ssp_data*, std::uint32_t)
        { return species.scientific_name; };
        result.visible = &visible();
        result.options = options;
        result.sound_quality = quality;
        return result;
    }
    // A show on screen.
    bool start(const TSlideShowSetup& how)
    {
        form_ = start_slide_show(slides_, *window_, how);
        return form_ && QTest::qWaitForWindowExposed(form_.data());
    }

    // One step at the moment it is due.
    void step()
    {
        clock_.now = std::max(clock_.now, form_->due_ms());
        form_->TimerTimer();
    }
    bool bar_playing() const
    {
        const Tsound_bar* bar = form_->sound_bar();
        return bar && bar->IsOpened() && bar->thumb() < bar->thumb_maximum() - 1;
    }
    // Steps the show until `recordings` recordings have been started and have ended (at most
    // 20 s of playing).
    void run_show(int recordings)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (form_)
        {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the show hangs";
            if (form_->timer().tag == slide_tag::slide_on_screen)
            {
                QTest::qWait(40); // the bar's own timer follows its sound
                if (static_cast<int>(played_.size()) >= recordings && !bar_playing())
                    return;
            }
            step();
        }
    }
    void run_slides(int slides)
    {
        for (int i = 0; i < 2 * slides; ++i)
            step();
    }
    // The steps without the polls while a sound plays.
    std::vector<Step> steps_between_sounds() const
    {
        std::vector<Step> steps;
        for (const Step& s : steps_)
            if (!(s.tag == slide_tag::slide_on_screen && s.next_tag == slide_tag::slide_on_screen))
                steps.push_back(s);
        return steps;
    }
    TBigPictureDemoForm* demo_form_of_window() const
    {
        for (QObject* child : window_->children())
            if (auto* form = dynamic_cast<TBigPictureDemoForm*>(child))
                return form;
        return nullptr;
    }

    // Species with pictures for shows and own recordings kept as files, in list order.
    std::vector<Tspecies*> species_for_sounds()
    {
        std::vector<Tspecies*> found;
        for (Tspecies* species :
             visible_species_where(data(), visible(), [](const Tspecies&) { return true; }))
            if (species->has_slide_show_picture && species->has_file_recordings &&
                own_recording_count(*species, {}, quality_level::all, true) > 0)
                found.push_back(species);
        return found;
    }
    static void set_classes(Tspecies& species, char quality_class)
    {
        for (Tcupaitem* item : own_items(species))
            item->quality_class = quality_class;
    }
    void only_with_pictures(const std::set<const Tspecies*>& kept)
    {
        for (const auto& species : data().all_species())
            if (!kept.count(species.get()))
                species->has_slide_show_picture = false;
    }

    TestShowClock clock_;
    TShowRandom random_{20240611};
    TBigPictureShared pictures_;
    TSlideShowContext slides_{data(), pictures_, clock_, random_, services_, nullptr, {}};
    QPointer<TBigPictureDemoForm> form_;
    std::vector<Step> steps_;
    std::vector<const Tcupaitem*> played_;
    int names_spoken_ = 0;
};

// --- The random choices.

TEST_F(SlideShowTest, SlidesAreDrawnFromVisibleSpeciesWithPicturesForShows)
{
    const TSlideShowRandom choices(data(), visible(), quality_level::all, random_);
    const std::vector<Tspecies*> candidates = choices.candidates(false, nullptr);
    ASSERT_GE(candidates.size(), 3u);
    const std::set<Tspecies*> allowed(candidates.begin(), candidates.end());
    Tspecies* shown = nullptr;
    for (int draw = 0; draw < 100; ++draw)
    {
        Tspecies* drawn = choices.draw_species(false, shown);
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(allowed.count(drawn));
        EXPECT_NE(drawn, shown) << "draw " << draw;
        EXPECT_TRUE(drawn->has_slide_show_picture);
        const Tbig_picture* picture = choices.draw_picture(*drawn);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->species, drawn);
        EXPECT_TRUE(picture->in_slide_show) << "pictures marked NSS stay out of shows";
        shown = drawn;
    }
}

TEST_F(SlideShowTest, TheUnnamedSpeciesIsNeverDrawn)
{
    const TSlideShowRandom choices(data(), visible(), quality_level::all, random_);
    std::vector<Tspecies*> candidates = choices.candidates(false, nullptr);
    ASSERT_GE(candidates.size(), 2u);
    Tspecies& unnamed = *candidates.front();
    unnamed.scientific_name = "?? ??";
    for (int draw = 0; draw < 200; ++draw)
        EXPECT_NE(choices.draw_species(draw % 2 == 0, nullptr), &unnamed);

    // When it is the only species with pictures, there is nothing to show.
    only_with_pictures({&unnamed});
    EXPECT_FALSE(start_slide_show(slides_, *window_, setup(false)));
    EXPECT_FALSE(demo_form_of_window());
}

TEST_F(SlideShowTest, QualityAAndBLetsThoseRecordingsTakePart)
{
    const std::vector<Tspecies*> species = species_for_sounds();
    ASSERT_GE(species.size(), 4u);
    Tspecies& class_a = *species[0];
    Tspecies& class_b = *species[1];
    Tspecies& class_c = *species[2];
    Tspecies& no_files = *species[3];
    set_classes(class_a, 'A');
    set_classes(class_b, 'B');
    set_classes(class_c, 'C');
    set_classes(no_files, 'A');
    no_files.has_file_recordings = false;

    struct QualityCase
    {
        int quality;
        bool a, b, c;
    };
    for (const QualityCase& c : {QualityCase{quality_level::best, true, false, false},
                                 QualityCase{quality_level::good, true, true, false},
                                 QualityCase{quality_level::all, true, true, true}})
    {
        SCOPED_TRACE(c.quality);
        const TSlideShowRandom choices(data(), visible(), c.quality, random_);
        const std::vector<Tspecies*> candidates = choices.candidates(true, nullptr);
        const std::set<Tspecies*> in(candidates.begin(), candidates.end());
        EXPECT_EQ(in.count(&class_a) == 1, c.a);
        EXPECT_EQ(in.count(&class_b) == 1, c.b);
        EXPECT_EQ(in.count(&class_c) == 1, c.c);
        EXPECT_FALSE(in.count(&no_files)) << "a species without sound files stays out";
        for (Tspecies* candidate : candidates)
            for (const TDrawnRecording& recording : choices.recordings(*candidate))
                EXPECT_TRUE(class_passes(recording.item->quality_class, c.quality));
    }

    // In a running show of quality A+B the species of class C never comes.
    ASSERT_TRUE(start(setup(true, names_options(false, false), quality_level::good)));
    run_show(3);
    ASSERT_EQ(played_.size(), 3u);
    for (const Tcupaitem* item : played_)
    {
        EXPECT_NE(item->species, &class_c);
        EXPECT_NE(item->species, &no_files);
        EXPECT_TRUE(class_passes(item->quality_class, quality_level::good));
    }
}

TEST_F(SlideShowTest, StartingCreatesNothingWhenNoSpeciesQualifies)
{
    // Slides and sounds: no species has a recording of class A.
    for (const auto& species : data().all_species())
        set_classes(*species, 'C');
    EXPECT_FALSE(start_slide_show(slides_, *window_, setup(true, {}, quality_level::best)));
    EXPECT_FALSE(demo_form_of_window());
    // Slides only still has its pictures.
    ASSERT_TRUE(start(setup(false)));
    EXPECT_EQ(demo_form_of_window(), form_.data());
    delete form_.data();

    // No species has a picture for shows.
    only_with_pictures({});
    EXPECT_FALSE(start_slide_show(slides_, *window_, setup(false)));
    EXPECT_FALSE(demo_form_of_window());
}

// --- The states.

TEST_F(SlideShowTest, ASlidesOnlyShowChangesThePictureAfterEachSlideTime)
{
    ASSERT_TRUE(start(setup(false)));
    EXPECT_TRUE(form_->isMaximized());
    EXPECT_FALSE(form_->with_sounds());
    EXPECT_EQ(form_->slide_time(), seconds_per_slide * 1000);
    EXPECT_EQ(form_->timer().tag, slide_tag::slide_on_screen);
    EXPECT_EQ(form_->due_ms(), clock_.now + seconds_per_slide * 1000);
    // Navigation is off in a show.
    EXPECT_FALSE(form_->button_shown(big_picture::TButton::previous));
    EXPECT_FALSE(form_->button_shown(big_picture::TButton::next));

    std::vector<const Tbig_picture*> shown{form_->current_picture()};
    for (int slide = 0; slide < 3; ++slide)
    {
        step();
        step();
        shown.push_back(form_->current_picture());
        EXPECT_NE(shown.back()->species, shown[shown.size() - 2]->species);
    }
    const std::vector<Step> expected{{1, 2, 10},   {2, 1, 3000}, {1, 2, 10},
                                     {2, 1, 3000}, {1, 2, 10},   {2, 1, 3000}};
    EXPECT_EQ(steps_, expected);
    EXPECT_FALSE(form_->sound_bar());
    // The caption names the species shown.
    EXPECT_TRUE(form_->windowTitle().startsWith(
        QString::fromStdString(shown.back()->species->scientific_name)));

    // Every picture shown, the first one too, is in the "What was that?" list.
    const TRecordingsAndOrPicturesList& log = *SHOW_log_of(*window_);
    ASSERT_EQ(log.count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const std::size_t at = static_cast<std::size_t>(i);
        EXPECT_EQ(log.entry(i).species, shown[at]->species);
        EXPECT_EQ(log.entry(i).picture_number, shown[at]->picture_number);
        EXPECT_EQ(log.entry(i).recording_number, 0);
    }
}

TEST_F(SlideShowTest, ASingleSpeciesKeepsBeingShown)
{
    const TSlideShowRandom choices(data(), visible(), quality_level::all, random_);
    Tspecies* only = choices.candidates(false, nullptr).front();
    only_with_pictures({only});
    ASSERT_TRUE(start(setup(false)));
    run_slides(4);
    EXPECT_EQ(form_->current_picture()->species, only);
    const TRecordingsAndOrPicturesList& log = *SHOW_log_of(*window_);
    ASSERT_EQ(log.count(), 5);
    for (int i = 0; i < log.count(); ++i)
        EXPECT_EQ(log.entry(i).species, only);
}

struct NamesCase
{
    const char* name;
    bool tell;
    bool afterwards;
    std::vector<Step> steps; // of two recordings
    int names;
};

TEST_F(SlideShowTest, SlidesAndSoundsStepsWithAndWithoutSpokenNames)
{
    const NamesCase cases[] = {
        {"names off",
         false,
         false,
         {
             {3, 5, 250},  // the first recording 250 ms after the first slide
             {5, 1, 2000}, // it plays; the slide is looked at every 2 s
             {1, 2, 10},   // it ended: the next slide
             {2, 3, 250},
             {3, 5, 1250}, // its recording after the pause between sounds
             {5, 1, 2000},
         },
         0},
        {"names before",
         true,
         false,
         {
             {3, 4, 250},  // the first name without the pause between sounds
             {4, 5, 1010}, // the pause after the name
             {5, 1, 2000},
             {1, 2, 10},
             {2, 3, 250},
             {3, 4, 1250}, // the next name after the pause between sounds
             {4, 5, 1010},
             {5, 1, 2000},
         },
         2},
        {"names after",
         true,
         true,
         {
             {3, 5, 250},
             {5, 1, 2000},
             {1, 4, 1250}, // the recording ended: the pause, then its name
             {4, 2, 1010}, // the next slide after the pause after the name
             {2, 3, 250},
             {3, 5, 250},
             {5, 1, 2000},
         },
         1},
    };
    for (const NamesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        steps_.clear();
        played_.clear();
        names_spoken_ = 0;
        ASSERT_TRUE(start(setup(true, names_options(c.tell, c.afterwards))));
        EXPECT_TRUE(form_->with_sounds());
        EXPECT_TRUE(form_->first());
        EXPECT_EQ(form_->slide_time(), 2000);
        EXPECT_EQ(form_->timer().tag, slide_tag::next_recording);
        EXPECT_EQ(form_->timer().interval, 10);
        run_show(2);
        EXPECT_EQ(steps_between_sounds(), c.steps);
        EXPECT_EQ(names_spoken_, c.names);
        EXPECT_FALSE(form_->first());
        delete form_.data();
    }
}

TEST_F(SlideShowTest, WhatWasPlayedWithTheSlidesIsInTheWhatWasThatList)
{
    ASSERT_TRUE(start(setup(true, names_options(false, false))));
    run_show(3);
    ASSERT_EQ(played_.size(), 3u);
    const TRecordingsAndOrPicturesList& log = *SHOW_log_of(*window_);
    ASSERT_EQ(log.count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const Tcupaitem& item = *played_[static_cast<std::size_t>(i)];
        EXPECT_EQ(log.entry(i).species, item.species);
        const std::vector<Tcupaitem*> own = own_items(*item.species);
        const int number = log.entry(i).recording_number;
        ASSERT_GE(number, 1);
        ASSERT_LE(number, static_cast<int>(own.size()));
        EXPECT_EQ(own[static_cast<std::size_t>(number - 1)], &item);
    }
    // Each recording is one of the species whose picture was on screen.
    EXPECT_EQ(form_->sound_bar()->item().species, form_->current_picture()->species);
}

TEST_F(SlideShowTest, TheSoundBarStaysCentredAtTheBottomWithReadableTexts)
{
    ASSERT_TRUE(start(setup(true, names_options(false, false))));
    step(); // the first recording's bar
    const Tsound_bar* bar = form_->sound_bar();
    ASSERT_TRUE(bar);
    auto expect_centred_at_bottom = [&]
    {
        EXPECT_EQ(bar->left(), (form_->width() - bar->width()) / 2);
        EXPECT_EQ(bar->top(), form_->height() - std::lround(1.5 * bar->height()));
        EXPECT_TRUE(bar->button()->isVisible());
        EXPECT_TRUE(bar->button()->hasFocus());
    };
    expect_centred_at_bottom();
    // Its texts stay readable on the window's background.
    form_->repaint();
    EXPECT_EQ(bar->text_colour(), QColor(Qt::white));
    pictures_.background = QColor(0xFF, 0xFF, 0xEE);
    form_->repaint();
    EXPECT_EQ(bar->text_colour(), QColor(Qt::black));

    form_->showNormal();
    form_->resize(640, 420);
    QTest::qWait(20);
    ASSERT_EQ(form_->size(), QSize(640, 420));
    expect_centred_at_bottom();
}

TEST_F(SlideShowTest, AnOpenPanelHoldsTheSlide)
{
    // The picture's information panel as the window sees it: open until the test closes it.
    struct OpenPanel final : TBigPicturePanels
    {
        explicit OpenPanel(bool& open) : open_(open) {}
        void show_information(QWidget&, const Tbig_picture&, const std::string&, QPoint) override {}
        void show_photographer(QWidget&, Tperson&, QPoint) override {}
        bool information_visible() const override { return open_; }
        bool photographer_visible() const override { return false; }
        void close_all() override { open_ = false; }
        void open_locality_map() override {}
        bool& open_;
    };
    bool open = true;
    ASSERT_TRUE(start(setup(false)));
    form_->set_panels(std::make_unique<OpenPanel>(open));
    const Tbig_picture* first = form_->current_picture();
    step();
    step();
    EXPECT_EQ(form_->current_picture(), first);
    open = false;
    step();
    step();
    EXPECT_NE(form_->current_picture(), first);
    const std::vector<Step> expected{{1, 1, 500}, {1, 1, 500}, {1, 2, 10}, {2, 1, 3000}};
    EXPECT_EQ(steps_, expected);
}

TEST_F(SlideShowTest, ClosingTheWindowFreesTheSoundBarAndEndsTheShow)
{
    ASSERT_TRUE(start(setup(true, names_options(false, false))));
    step(); // the bar
    step(); // it plays
    ASSERT_TRUE(form_->sound_bar());
    ASSERT_TRUE(form_->sound_bar()->IsOpened());
    EXPECT_EQ(Tsound_bar::current(), form_->sound_bar());
    QPointer<QWidget> button = form_->sound_bar()->button();
    QTest::keyClick(button.data(), Qt::Key_Escape); // the bar leaves Escape to the window
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form_);
    EXPECT_FALSE(button);
    EXPECT_EQ(Tsound_bar::current(), nullptr);
}

TEST_F(SlideShowTest, ARecordingThatCannotBePlayedDoesNotHoldTheSlide)
{
    // No sound file is there; the question for the collection's folder is cancelled.
    ScriptedFolderDialog folders;
    for (const auto& species : data().all_species())
        for (Tcupaitem* item : own_items(*species))
            std::filesystem::remove(base_ + recording_relative_path(*item->recording));
    GLB_media_resolver().forget();
    ASSERT_TRUE(start(setup(true, names_options(false, false))));
    step(); // the bar
    step(); // it does not open
    ASSERT_TRUE(form_->sound_bar());
    EXPECT_FALSE(form_->sound_bar()->IsOpened());
    EXPECT_GE(folders.questions, 1);
    const Tbig_picture* silent = form_->current_picture();
    step();
    step();
    const std::vector<Step> expected{{3, 5, 250}, {5, 1, 2000}, {1, 2, 10}, {2, 3, 250}};
    EXPECT_EQ(steps_, expected);
    EXPECT_NE(form_->current_picture(), silent);
}

// --- "Show!" in the main window.

class ShowCommandTest : public SlideShowTest
{
  protected:
    ShowCommandTest()
    {
        context_.edit_show_settings = edit_window_show_settings;
        context_.start_slide_show = [this](TChildForm& owner)
        {
            form_ = start_slide_show(
                slides_, owner,
                slide_show_setup_of(owner, BSO_read(CHILD_show_section), 0, nullptr));
        };
        context_.start_sound_show = [this](TChildForm& owner)
        { return SHOW_open_sound_show(sounds_, owner, BSO_read(CHILD_show_section)); };
    }
    ~ShowCommandTest() override { delete window_->show_window(); }

    // "Show!" with the dialog answered by the given steps.
    void show_with(const std::function<void(TDemoSettingsDialog&)>& answer)
    {
        bool answered = false;
        QTimer::singleShot(0, window_.get(),
                           [&]
                           {
                               auto* dialog = dynamic_cast<TDemoSettingsDialog*>(
                                   QApplication::activeModalWidget());
                               ASSERT_TRUE(dialog);
                               answered = true;
                               answer(*dialog);
                           });
        window_->show_sounds();
        EXPECT_TRUE(answered);
    }
    static std::string setting(const char* key)
    {
        return GLB_read_ini_string(CHILD_show_section, key, "(none)");
    }

    TSoundShowContext sounds_{context_, clock_, random_, nullptr};
};

TEST_F(ShowCommandTest, OkWritesTheSettingsAndStartsTheSlideShow)
{
    show_with(
        [](TDemoSettingsDialog& dialog)
        {
            EXPECT_TRUE(dialog.RadioGroup_show_type->isEnabled());
            dialog.RadioGroup_show_type->item(show_kind::slides_only)->click();
            dialog.Edit_seconds->clear();
            dialog.PlaySoundOptionsFrame->Edit_seconds_between_sounds->setText(QStringLiteral("4"));
            dialog.Button_OK->click();
        });
    EXPECT_EQ(setting(CHILD_show_type_key), CHILD_show_type_slides_only);
    EXPECT_EQ(setting(CHILD_slide_show_speed_key), "25");
    EXPECT_EQ(BSO_read(CHILD_show_section).seconds_between_sounds, 4);
    EXPECT_EQ(window_->show_settings().seconds_per_slide, 25);
    ASSERT_TRUE(form_);
    EXPECT_EQ(form_->parentWidget(), window_.get());
    EXPECT_FALSE(form_->with_sounds());
    EXPECT_EQ(form_->slide_time(), 25000);
    EXPECT_FALSE(window_->show_window());
}

TEST_F(ShowCommandTest, CancelChangesNothingAndStartsNothing)
{
    show_with(
        [](TDemoSettingsDialog& dialog)
        {
            dialog.RadioGroup_show_type->item(show_kind::sounds_only)->click();
            dialog.Button_cancel->click();
        });
    EXPECT_EQ(setting(CHILD_show_type_key), "(none)");
    EXPECT_EQ(setting(BSO_seconds_between_sounds_key), "(none)");
    EXPECT_TRUE(window_->show_settings().slides);
    EXPECT_FALSE(form_);
    EXPECT_FALSE(window_->show_window());
}

TEST_F(ShowCommandTest, WithoutPicturesForShowsOnlyASoundShowIsOffered)
{
    only_with_pictures({});
    show_with(
        [](TDemoSettingsDialog& dialog)
        {
            EXPECT_FALSE(dialog.RadioGroup_show_type->isEnabled());
            EXPECT_EQ(dialog.RadioGroup_show_type->ItemIndex(), show_kind::sounds_only);
            dialog.Button_OK->click();
        });
    EXPECT_EQ(setting(CHILD_show_type_key), CHILD_show_type_sounds_only);
    EXPECT_FALSE(form_);
    ASSERT_TRUE(window_->show_window());
    EXPECT_TRUE(window_->show_window()->is_show_window());
}

} // namespace
} // namespace velmora::test
