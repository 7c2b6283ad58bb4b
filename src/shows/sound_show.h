#pragma once
// The show windows: a main window without a menu, above the others, whose list the show drives.
// "Show!" opens one with random species of the window's list; the play list window opens one
// that plays its list.

#include "list/child_form.h"
#include "playlists/between_sounds_options.h"
#include "shows/show_runner.h"

#include <functional>
#include <memory>

namespace velmora
{

class TPlayListForm;
class TShowClock;

// The runner as the show window carries it: the window's timer follows the runner's.
class TSoundShow final : public TChildFormShow
{
  public:
    TSoundShow(std::unique_ptr<Tsounds_demo_and_play_lists_handler> runner,
               std::function<void()> when_closed);

    void start(TChildForm& window, QTimer& timer) override;
    void tick(TChildForm& window, QTimer& timer) override;
    void window_closed() override;

    Tsounds_demo_and_play_lists_handler& runner() const { return *runner_; }

  private:
    void follow(QTimer& timer) const;

    std::unique_ptr<Tsounds_demo_and_play_lists_handler> runner_;
    std::function<void()> when_closed_;
};

// What the show windows share. Start-up owns it; it outlives the windows.
struct TSoundShowContext
{
    TChildFormContext& windows;
    TShowClock& clock;
    TShowRandom& random;
    // Each step of every show (for those who watch); none: nobody.
    std::function<void(const TShowStep&)> on_step;
};

// "Show!" with sounds only: a show window owned by the window, with a copy of its list, the
// window's sound quality and the show's between-sounds options; shown.
TChildForm* SHOW_open_sound_show(TSoundShowContext& context, TChildForm& owner,
                                 const TBetweenSoundsOptions& options);

// The play list's show: a show window owned by the play list window, with the first main
// window's list settings over all areas, every recording quality and the list's options; shown.
// None when there is no main window.
TChildForm* SHOW_open_play_list_show(TSoundShowContext& context, TPlayListForm& play_list);

} // namespace velmora
