/*
 * Runs a slide show as a state machine: TimerTimer runs the step named by timer_.tag, and that
 * step picks the next state through set_timer. A silent show alternates between slide_on_screen
 * and next_slide. A show with sounds goes on from a new slide to next_recording and play, with
 * spoken_name before play or after the sound when names are told. due_ms_ on the show's clock
 * decides when a step runs; Timer_demo merely wakes the window. start_slide_show has to open the
 * first picture before start(), because the steps take their species from the picture on screen.
 */
#include "shows/slide_show.h"

#include "list/child_form.h"
#include "list/show_form.h"
#include "list/show_strings_data.h"
#include "shows/show_clock.h"
#include "shows/spoken_names.h"
#include "shows/what_was_that.h"
#include "sound/gui/sound_bar.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace velmora
{

TBigPictureDemoForm::TBigPictureDemoForm(TSlideShowContext& context, const TSlideShowSetup& setup,
                                         QWidget* parent)
    : TBigPictureForm(context.pictures, parent), context_(context), setup_(setup),
      visible_(context.data), random_(context.data, visible_, setup.sound_quality, context.random)
{
    setObjectName(QStringLiteral("TBigPictureDemoForm"));
    // The caller's filter is copied and setup_ pointed at the copy, so the show keeps no pointer
    // into the window that started it.
    if (setup.visible)
        visible_.copy_from(*setup.visible);
    setup_.visible = &visible_;
    // With sounds this is the interval for checking the bar, 2000 ms; otherwise 10 seconds per
    // slide gives 10000, and a negative setting counts as 0.
    slide_time_ = setup.with_sounds ? slide_pause::slide_with_sound
                                    : std::max(0, setup.seconds_per_slide) * 1000;
    Timer_demo = new QTimer(this);
    Timer_demo->setObjectName(QStringLiteral("Timer_demo"));
    // Single shot, because follow_timer starts it afresh after each step with the time then
    // remaining.
    Timer_demo->setSingleShot(true);
    Timer_demo->setTimerType(Qt::PreciseTimer);
    connect(Timer_demo, &QTimer::timeout, this, &TBigPictureDemoForm::TimerTimer);
}

TBigPictureDemoForm::~TBigPictureDemoForm()
{
    Timer_demo->stop();
    sound_bar_.reset();
}

void TBigPictureDemoForm::start()
{
    first_ = true;
    ended_ = false;
    // The first picture is already open, so a show with sounds begins at its recording. A silent
    // one logs the picture here, since next_slide_step logs just the later ones.
    if (setup_.with_sounds)
        set_timer(slide_tag::next_recording, slide_pause::shortest);
    else
    {
        if (TRecordingsAndOrPicturesList* list = what_was_that(); list && current_picture())
            list->add_picture(*current_picture());
        set_timer(slide_tag::slide_on_screen, slide_time_);
    }
    follow_timer();
}

void TBigPictureDemoForm::TimerTimer()
{
    Timer_demo->stop();
    if (ended_ || !timer_.enabled)
        return;
    // Fired too early: the step stays pending and the timer is started again for the rest of the
    // wait.
    if (context_.clock.now_ms() < due_ms_)
    {
        follow_timer();
        return;
    }
    TShowStep step;
    step.tag = timer_.tag;
    step.at_ms = context_.clock.now_ms();
    // Cleared before the step, so that the timer is armed afterwards just when the step has called
    // set_timer.
    timer_.enabled = false;
    switch (step.tag)
    {
    case slide_tag::slide_on_screen:
        slide_on_screen_step();
        break;
    case slide_tag::next_slide:
        next_slide_step();
        break;
    case slide_tag::next_recording:
        next_recording_step();
        break;
    case slide_tag::spoken_name:
        step.spoken_name = spoken_name_step();
        break;
    case slide_tag::play:
        play_step();
        break;
    default:
        break;
    }
    step.next = timer_;
    if (context_.on_step)
        context_.on_step(step);
    // Comes after on_step, so time spent there is taken off the wait.
    follow_timer();
}

int TBigPictureDemoForm::remaining_ms() const
{
    return static_cast<int>(std::max<std::int64_t>(0, due_ms_ - context_.clock.now_ms()));
}

void TBigPictureDemoForm::set_timer(int tag, int interval)
{
    timer_ = {true, tag, interval};
    // Counted from this call: after a spoken name the pause starts when the name has ended.
    due_ms_ = context_.clock.now_ms() + interval;
}

// The window's timer fires when the next step is due by the clock.
void TBigPictureDemoForm::follow_timer()
{
    // set_timer ignores ended_, so this check is what keeps a closed show from being woken again.
    if (ended_ || !timer_.enabled)
        Timer_demo->stop();
    else
        Timer_demo->start(remaining_ms());
}

int TBigPictureDemoForm::pause_between_sounds() const
{
    return setup_.options.seconds_between_sounds * 1000;
}

TRecordingsAndOrPicturesList* TBigPictureDemoForm::what_was_that() const
{
    return setup_.what_was_that ? setup_.what_was_that() : nullptr;
}

Tspecies* TBigPictureDemoForm::species_shown() const
{
    const Tbig_picture* picture = current_picture();
    return picture ? picture->species : nullptr;
}

QPoint TBigPictureDemoForm::sound_bar_place() const
{
    if (!sound_bar_)
        return {};
    // In a window of 800 by 600, a bar of 300 by 40 gets lround(60) = 60 and stands at x 250, y
    // 540.
    const long bar_height = std::lround(1.5 * sound_bar_->height());
    return {(width() - sound_bar_->width()) / 2, static_cast<int>(height() - bar_height)};
}

void TBigPictureDemoForm::place_sound_bar()
{
    if (!sound_bar_)
        return;
    const QPoint place = sound_bar_place();
    sound_bar_->MoveTo(place.x(), place.y());
}

// The bar's texts stand on the window's background, which the user may change.
void TBigPictureDemoForm::keep_bar_texts_readable()
{
    if (sound_bar_)
        sound_bar_->set_text_colour(context_.pictures.background.lightness() < 128 ? Qt::white
                                                                                   : Qt::black);
}

void TBigPictureDemoForm::paintEvent(QPaintEvent* event)
{
    // Set before each paint, so a changed background shows up with the right text colour;
    // lightness runs from 0 to 255 and below 128 takes white.
    keep_bar_texts_readable();
    TBigPictureForm::paintEvent(event);
}

void TBigPictureDemoForm::resizeEvent(QResizeEvent* event)
{
    TBigPictureForm::resizeEvent(event);
    place_sound_bar();
}

void TBigPictureDemoForm::closeEvent(QCloseEvent* event)
{
    // The show ends with its window, and so does its sound.
    ended_ = true;
    Timer_demo->stop();
    sound_bar_.reset();
    TBigPictureForm::closeEvent(event);
}

// --- The steps.

void TBigPictureDemoForm::slide_on_screen_step()
{
    // The sound counts as over one position before the end: with a maximum of 100, thumb 98 is
    // still playing and 99 is not.
    const bool playing = sound_bar_ && sound_bar_->IsOpened() &&
                         sound_bar_->thumb() < sound_bar_->thumb_maximum() - 1;
    const TBetweenSoundsOptions& options = setup_.options;
    // Open panels come before everything else and hold the slide, even when its sound has ended.
    if (panels_showing())
        set_timer(slide_tag::slide_on_screen, slide_pause::panels_open);
    else if (setup_.with_sounds && playing)
        set_timer(slide_tag::slide_on_screen, timer_.interval);
    else if (setup_.with_sounds && !first_ && options.tell_species_names &&
             options.tell_names_afterwards)
        set_timer(slide_tag::spoken_name, pause_between_sounds() + slide_pause::before_sound);
    else
        set_timer(slide_tag::next_slide, slide_pause::shortest);
}

void TBigPictureDemoForm::next_slide_step()
{
    Tspecies* species = random_.draw_species(setup_.with_sounds, species_shown());
    Tbig_picture* picture = species ? random_.draw_picture(*species) : nullptr;
    // A picture that cannot be shown leaves the last one on screen.
    const bool shown = picture && show_picture(*species, *picture);
    // If the new picture could not be shown, next_recording_step draws for the species still on
    // screen, so sound and picture agree. The old bar goes now, which leaves none behind when no
    // recording is found.
    if (setup_.with_sounds)
    {
        sound_bar_.reset();
        set_timer(slide_tag::next_recording, slide_pause::before_sound);
        return;
    }
    if (TRecordingsAndOrPicturesList* list = what_was_that(); list && shown)
        list->add_picture(*picture);
    set_timer(slide_tag::slide_on_screen, slide_time_);
}

void TBigPictureDemoForm::next_recording_step()
{
    Tspecies* species = species_shown();
    const TDrawnRecording drawn = species ? random_.draw_recording(*species) : TDrawnRecording{};
    // Without a bar, slide_on_screen_step finds nothing playing and moves on after slide_time_.
    if (!drawn.item)
    {
        // Nothing of this species can be played: the slide stays as long as a silent one.
        set_timer(slide_tag::slide_on_screen, slide_time_);
        return;
    }
    TSoundBarSetup bar;
    bar.parent = this;
    bar.key_target = this;
    bar.item = drawn.item;
    bar.recording_number = drawn.number;
    sound_bar_ = std::make_unique<Tsound_bar>(bar, context_.sound_bars);
    place_sound_bar();
    keep_bar_texts_readable();
    sound_bar_->show();
    sound_bar_->Focus();
    if (TRecordingsAndOrPicturesList* list = what_was_that())
        list->add_recording(*species, drawn.number);
    const TBetweenSoundsOptions& options = setup_.options;
    // With 3 seconds between sounds, the first recording waits 250 ms and later ones 3250.
    const int pause = (first_ ? 0 : pause_between_sounds()) + slide_pause::before_sound;
    // Names told afterwards: slide_on_screen_step has already put the pause between sounds before
    // the name, so adding it here would count it twice.
    if (options.tell_species_names && options.tell_names_afterwards)
        set_timer(slide_tag::play, slide_pause::before_sound);
    else if (options.tell_species_names)
        set_timer(slide_tag::spoken_name, pause);
    else
        set_timer(slide_tag::play, pause);
}

bool TBigPictureDemoForm::spoken_name_step()
{
    const Tspecies* species = species_shown();
    const std::string file = species ? SPN_spoken_name_file(*species) : std::string();
    // The name is played to its end before anything else happens; a missing one is left out.
    const bool played = !file.empty() && SPN_play_to_end(file, context_.clock);
    // Depends on whether a file was found, not on whether it played: 2 seconds after names gives
    // 2010 ms, no file gives 10.
    const int pause =
        file.empty() ? slide_pause::shortest
                     : setup_.options.seconds_after_spoken_names * 1000 + slide_pause::shortest;
    set_timer(setup_.options.tell_names_afterwards ? slide_tag::next_slide : slide_tag::play,
              pause);
    return played;
}

void TBigPictureDemoForm::play_step()
{
    if (sound_bar_)
    {
        // Starts the bar that next_recording_step made, at the chosen speed; until now it was just
        // shown.
        sound_bar_->RepaintRequest(setup_.options.speed);
        sound_bar_->Focus();
    }
    first_ = false;
    set_timer(slide_tag::slide_on_screen, slide_time_);
}

// --- Starting a show.

TBigPictureDemoForm* start_slide_show(TSlideShowContext& context, QWidget& owner,
                                      const TSlideShowSetup& setup)
{
    if (!setup.visible)
        return nullptr;
    // Drawn with the caller's filter before any window exists, so a list with nothing to show
    // creates none.
    const TSlideShowRandom first_draw(context.data, *setup.visible, setup.sound_quality,
                                      context.random);
    Tspecies* species = first_draw.draw_species(setup.with_sounds, nullptr);
    Tbig_picture* picture = species ? first_draw.draw_picture(*species) : nullptr;
    if (!picture)
        return nullptr;

    // The unique_ptr destroys the form if the opening fails; after release() the window belongs to
    // Qt and is deleted on closing.
    auto form = std::make_unique<TBigPictureDemoForm>(context, setup, &owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    TBigPictureOpening opening;
    opening.species = species;
    opening.picture = picture;
    opening.navigation_off = true;
    opening.info_allowed = true;
    opening.name_settings = setup.name_settings;
    if (setup.show_species_names)
        opening.name_callback = setup.name_callback;
    if (!form->init_big_picture(opening))
        return nullptr;
    form->set_panels(BP_make_panels(context.map_opener));
    form->start();
    form->show_maximized_on(owner.screen());
    return form.release();
}

TSlideShowSetup slide_show_setup_of(TChildForm& window, const TBetweenSoundsOptions& options,
                                    std::uint32_t name_settings, TPictureNameCallback name_callback)
{
    const TShowSettings& settings = window.show_settings();
    TSlideShowSetup setup;
    setup.with_sounds = settings.sounds;
    setup.seconds_per_slide = settings.seconds_per_slide;
    // The QPointer turns null when the window is destroyed, so a show that outlives it gets no
    // list instead of a dangling one.
    QPointer<TChildForm> owner(&window);
    setup.what_was_that = [owner] { return owner ? SHOW_log_of(*owner) : nullptr; };
    setup.name_settings = name_settings;
    setup.name_callback = std::move(name_callback);
    setup.show_species_names = settings.show_species_names;
    // Borrowed from the view until the form copies it. Without a list view it stays null, and
    // start_slide_show then returns null.
    if (const TShowForm* view = window.list_view())
        setup.visible = view->engine().settings().visible.get();
    setup.options = options;
    setup.sound_quality = settings.sound_quality_choice;
    return setup;
}

} // namespace velmora
