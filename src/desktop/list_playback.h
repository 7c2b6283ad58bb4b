#pragma once
// What the desktop's media controls play: the program's current sound bar (the playing or
// paused one), else the recording of the primary window's current list line; the recordings
// before and after it in that list; and, while the play list plays, its show.

#include "data/records.h"

#include <vector>

namespace velmora
{

class TPlayListForm;
class TShowForm;
class TShowStrings;
class Tsound_bar;
class Ttop_forms;

class TListPlayback
{
  public:
    // play_list: the play list window; none while there is none.
    TListPlayback(Ttop_forms& top_forms, TPlayListForm* play_list);

    // The recording the controls act on: the current bar's, else the list's current one; none
    // when the list shows no recording at all.
    Tcupaitem* recording();
    // The list the recording's texts come from; none before the primary window has one.
    const TShowStrings* list() const;
    // The open bar; none.
    static Tsound_bar* open_bar();

    void play();
    void pause();
    void play_or_pause();
    void stop();
    // Plays from the position (milliseconds within the recording).
    void seek_to_ms(int ms);
    // What is audible now, in milliseconds; 0 without an open bar.
    int position_ms() const;

    // Plays the recording from its line in the list; false when the list does not show it or
    // it does not play.
    bool play_recording(const Tcupaitem& item);

    // The recordings after and before: in the list, or the rows of the play list while it plays
    // (whose show then goes on to that row; back from the first row plays it again, so the play
    // list can always go back).
    bool can_go_next();
    bool can_go_previous();
    void next();
    void previous();

  private:
    TShowForm* view() const;
    bool play_list_plays() const;
    // The list's recordings in its order (those a fully unfolded list would show).
    const std::vector<Tcupaitem*>& list_recordings();
    // The recording next to the current one; none at the end.
    Tcupaitem* neighbour(int step);
    // The list's bar of the recording, made by showing its line; none when it cannot show.
    Tsound_bar* bar_of(const Tcupaitem& item);
    void end_play_list_sound();

    Ttop_forms& top_forms_;
    TPlayListForm* play_list_;
    // list_recordings() of this list and order.
    const TShowStrings* recordings_list_ = nullptr;
    int recordings_order_ = 0;
    std::vector<Tcupaitem*> recordings_;
};

} // namespace velmora
