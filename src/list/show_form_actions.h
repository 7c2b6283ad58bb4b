#pragma once
// What a click or a key in the species list opens in other windows: the pictures of a species,
// its distribution map, the person, threat and audio-CD panels, and the volume. Each action is
// a hook that the program sets once those windows exist; an action that is not set does nothing.

#include "data/records.h"
#include "list/show_strings.h"
#include "sound/gui/sound_bar_time_line.h"

#include <QPoint>
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace velmora
{

class TShowForm;

struct TShowFormActions
{
    // The photographs of a species; subspecies: only those of that subspecies (none: all).
    std::function<void(TShowForm& view, Tspecies& species, Tsubspecies* subspecies)> pictures;
    // A distribution map window for the species; locality: marked on the map (none: the
    // species' own map).
    std::function<void(TShowForm& view, Tspecies& species, Tlocality* locality)> distribution_map;
    // The person window at a point of the view (client coordinates).
    std::function<void(TShowForm& view, Tperson& person, QPoint at)> person;
    // The explanation of the threat categories at a point of the view; the three categories'
    // names in the order the panel shows them.
    std::function<void(TShowForm& view, QPoint at, const std::array<std::string, 3>& categories)>
        threat_explanation;
    // The panel that describes an audio CD, at a point of the view.
    std::function<void(TShowForm& view, TaudioCD& audio_cd, QPoint at)> audio_cd_info;
    // Closes the view's person, threat and audio-CD panels.
    std::function<void(TShowForm& view)> close_popups;
    // One step of the output volume up (direction 1) or down (-1); step kind as the volume
    // control counts its steps (1 keypad, 2 arrows, 5 page keys).
    std::function<void(int direction, int step_kind)> change_volume;

    // The calls: each tells whether the hook was there to run.
    bool open_pictures(TShowForm& view, Tspecies& species, Tsubspecies* subspecies = nullptr) const
    {
        return run(pictures, view, species, subspecies);
    }
    bool open_distribution_map(TShowForm& view, Tspecies& species,
                               Tlocality* locality = nullptr) const
    {
        return run(distribution_map, view, species, locality);
    }
    bool open_person(TShowForm& view, Tperson& who, QPoint at) const
    {
        return run(person, view, who, at);
    }
    bool open_threat_explanation(TShowForm& view, QPoint at,
                                 const std::array<std::string, 3>& categories) const
    {
        return run(threat_explanation, view, at, categories);
    }
    bool open_audio_cd_info(TShowForm& view, TaudioCD& audio_cd, QPoint at) const
    {
        return run(audio_cd_info, view, audio_cd, at);
    }
    bool close_popup_windows(TShowForm& view) const { return run(close_popups, view); }
    bool step_volume(int direction, int step_kind) const
    {
        return run(change_volume, direction, step_kind);
    }

  private:
    template <class F, class... Args> static bool run(const F& hook, Args&&... args)
    {
        if (!hook)
            return false;
        hook(std::forward<Args>(args)...);
        return true;
    }
};

// The playable bars on the list's sound-bar lines. Until a host is set the view paints a plain
// placeholder of the bar's size in their place.
class TListSoundBarHost
{
  public:
    virtual ~TListSoundBarHost() = default;
    // The width the bar takes on its row (asked also before the bar exists).
    virtual int bar_width(const TSoundBarRecord& record) const = 0;
    // Where the bar's times lie across it (asked also before the bar exists).
    virtual TSoundBarTimeLine bar_time_line(const TSoundBarRecord& record) const = 0;
    // Creates the record's bar when it has none yet and shows it at the position (client
    // coordinates of the view's viewport; the top of the bar's slider). Called while the view
    // paints its line: the bar may be moved and shown, but not repainted at once.
    virtual void place_bar(TShowForm& view, TSoundBarRecord& record, int line, QPoint position) = 0;
    // The bar's line became current (focused true) or stopped being current.
    virtual void set_bar_focus(TSoundBarRecord& record, bool focused) = 0;
};

// How the volume keys of the list count their steps.
namespace volume_step
{
inline constexpr int keypad = 1;
inline constexpr int arrows = 2;
inline constexpr int page = 5;
} // namespace volume_step

} // namespace velmora
