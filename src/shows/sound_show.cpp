/*
 * Opens show windows and keeps each one's timer in step with its runner. Both openers prepare a
 * setup and the runner's collaborators, then share one function that builds the window, hands it
 * the runner and shows it. From there the window's timer drives the show: each tick carries out
 * one step and arms the timer for the next, until the runner has ended or its own timer is off.
 * Closing the window stops the runner and then tells whoever asked to know.
 */
#include "shows/sound_show.h"

#include "areas/area.h"
#include "core/textfile.h"
#include "list/show_form.h"
#include "list/show_strings_data.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "playlists/play_list_form.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/what_was_that.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace velmora
{

namespace
{

// The play list plays every recording it holds.
constexpr int every_quality = 3;

// The window deletes itself when closed, so the pointer returned is good only until then. The
// order matters: the list view is used right after initialize, and the runner goes through Init
// before the window takes it over.
TChildForm* open_show_window(TSoundShowContext& context, QWidget& owner, TChildFormSetup setup,
                             bool play_list_mode, const TBetweenSoundsOptions& options,
                             Tsounds_demo_and_play_lists_handler::TCollaborators with,
                             std::function<void()> when_closed)
{
    auto* window = new TChildForm(context.windows, &owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    setup.kind = TChildFormKind::show_window;
    window->initialize(setup);

    QPointer<TChildForm> closing(window);
    with.clock = &context.clock;
    with.random = &context.random;
    with.on_step = context.on_step;
    // After the step that ends the show, not inside it.
    with.close_window = [closing]
    {
        // The guarded pointer turns null once the window is gone, so a late request to close does
        // nothing.
        if (closing)
            QMetaObject::invokeMethod(closing.data(), &QWidget::close, Qt::QueuedConnection);
    };
    TShowForm& list = *window->list_view();
    auto runner = std::make_unique<Tsounds_demo_and_play_lists_handler>(list, std::move(with));
    runner->Init(play_list_mode, setup.sound_quality_choice, *list.engine().settings().visible,
                 options);
    window->set_show_runner(
        std::make_unique<TSoundShow>(std::move(runner), std::move(when_closed)));
    window->setWindowTitle(to_qstring(GLB_textfile().get_line(SHOW_text_section, 1)));
    window->show();
    return window;
}

} // namespace

// --- The runner in its window.

TSoundShow::TSoundShow(std::unique_ptr<Tsounds_demo_and_play_lists_handler> runner,
                       std::function<void()> when_closed)
    : runner_(std::move(runner)), when_closed_(std::move(when_closed))
{
}

void TSoundShow::start(TChildForm&, QTimer& timer)
{
    // Qt's default coarse timer may be off by about 5 percent, which for a wait of 10 seconds is
    // half a second.
    timer.setTimerType(Qt::PreciseTimer);
    runner_->Start();
    follow(timer);
}

void TSoundShow::tick(TChildForm&, QTimer& timer)
{
    // Stopped first so that the repeating timer cannot fire again while the step runs; follow arms
    // it anew with the time then left.
    timer.stop();
    runner_->Tick();
    follow(timer);
}

void TSoundShow::window_closed()
{
    // The runner is stopped before the callback, so whoever is told finds the show already at
    // rest. The callback may be empty.
    runner_->Stop();
    if (when_closed_)
        when_closed_();
}

// The window's timer fires when the runner's next step is due.
void TSoundShow::follow(QTimer& timer) const
{
    if (!runner_->timer().enabled || runner_->ended())
    {
        timer.stop();
        return;
    }
    // Takes the wait afresh after each step: with 1500 ms remaining the next tick comes in 1500
    // ms, whatever the last interval was.
    timer.start(runner_->remaining_ms());
}

// --- Opening the show windows.

TChildForm* SHOW_open_sound_show(TSoundShowContext& context, TChildForm& owner,
                                 const TBetweenSoundsOptions& options)
{
    // The owner must have a list view; it is used without a test. Its list and settings are passed
    // on as pointers, so they have to stay alive during the call.
    const TShowStrings& list = owner.list_view()->engine();
    TChildFormSetup setup;
    setup.sound_quality_choice = owner.show_settings().sound_quality_choice;
    setup.list_to_copy = &list;
    setup.settings_to_copy = &list.settings();
    Tsounds_demo_and_play_lists_handler::TCollaborators with;
    with.heard = SHOW_log_of(owner);
    return open_show_window(context, owner, setup, false, options, std::move(with), nullptr);
}

TChildForm* SHOW_open_play_list_show(TSoundShowContext& context, TPlayListForm& play_list)
{
    const TChildForm* first = context.windows.top_forms.main_child_form();
    if (!first || !first->list_view() || !first->list_view()->is_filled())
        return nullptr;
    // The clone belongs to this function and the setup only points to it. It lives until the
    // return, after the window has been initialized.
    const std::unique_ptr<SHST_TShowStringsData> settings =
        first->list_view()->engine().settings().clone();
    if (settings->visible->selected_area)
        settings->visible->selected_area->select_all();
    TChildFormSetup setup;
    setup.sound_quality_choice = every_quality;
    setup.settings_to_copy = settings.get();
    Tsounds_demo_and_play_lists_handler::TCollaborators with;
    QPointer<TPlayListForm> list(&play_list);
    // The play list may be closed while its show still holds this callback; an empty
    // TNextRecording is then the answer.
    with.next_recording = [list] { return list ? list->NextRecording() : TNextRecording{}; };
    // On closing, the play list is told that it no longer plays, provided it still exists.
    return open_show_window(context, play_list, setup, true,
                            play_list.BetweenSoundsOptionsFrame->Get(), std::move(with),
                            [list]
                            {
                                if (list)
                                    list->set_playing(false);
                            });
}

} // namespace velmora
