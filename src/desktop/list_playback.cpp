/*
 * Carries out playback commands on the open sound bar or, without one, on the primary window's
 * list. recording() picks the recording in force, neighbour() looks it up in the flat sequence
 * built by list_recordings() and steps from there, and play_recording() gets a bar for the result
 * through bar_of(). While the play list plays, next() and previous() move its row and end the
 * sound instead. The flat sequence is a member shared by these steps, so it has to be refreshed
 * through list_recordings() before it is read.
 */
#include "desktop/list_playback.h"

#include "data/collection.h"
#include "data/visibility.h"
#include "list/child_form.h"
#include "list/recording_texts.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "list/top_forms.h"
#include "playlists/play_list_form.h"
#include "sound/gui/sound_bar.h"

#include <QWidget>
#include <algorithm>

namespace velmora
{

namespace
{

// A species has one family per order, so the comparison uses the slot of the family's own order.
// The clamp keeps that index between the first and last order, and an item without a species
// belongs to no family.
bool is_in_family(const Tcupaitem& item, const Tfamily& family)
{
    return item.species && item.species->family_in_order[static_cast<std::size_t>(std::clamp<int>(
                               family.order, GLB_first_order, GLB_last_order))] == &family;
}

} // namespace

TListPlayback::TListPlayback(Ttop_forms& top_forms, TPlayListForm* play_list)
    : top_forms_(top_forms), play_list_(play_list)
{
}

Tsound_bar* TListPlayback::open_bar()
{
    return Tsound_bar::current();
}

// A view that exists but is not filled yet counts as none, so callers need only one null check.
TShowForm* TListPlayback::view() const
{
    TChildForm* primary = top_forms_.main_child_form();
    TShowForm* view = primary ? primary->list_view() : nullptr;
    return view && view->is_filled() ? view : nullptr;
}

const TShowStrings* TListPlayback::list() const
{
    const TShowForm* shown = view();
    return shown ? &shown->engine() : nullptr;
}

bool TListPlayback::play_list_plays() const
{
    return play_list_ && play_list_->playing();
}

// Falls back from the narrowest match to the widest: the open bar's item, the current line's own
// recording, the first one of the line's species, the first one of its family, and last the first
// of the whole list.
Tcupaitem* TListPlayback::recording()
{
    if (Tsound_bar* bar = open_bar())
        return &bar->item();
    const TShowStrings* shown = list();
    // The call also refreshes recordings_, which the rest of the method reads directly; past this
    // check it is not empty, so front() is valid.
    if (!shown || list_recordings().empty())
        return nullptr;
    const int line = shown->current_line();
    // With no current line, or one beyond the lines, there is no header to look up.
    if (line < 0 || line >= shown->line_count())
        return recordings_.front();
    if (Tcupaitem* node = shown->line(line).node)
        return node;
    // Searches in list order, so the match nearest the top of the list wins.
    const auto first_where = [this](auto belongs) -> Tcupaitem*
    {
        const auto found = std::find_if(recordings_.begin(), recordings_.end(),
                                        [&](const Tcupaitem* item) { return belongs(*item); });
        return found == recordings_.end() ? nullptr : *found;
    };
    const int species_line = shown->species_header_of(line);
    if (species_line >= 0 && shown->line(species_line).species)
    {
        const Tspecies* species = shown->line(species_line).species;
        // A species whose recordings are all filtered out gives null here, and the search widens
        // to its family.
        if (Tcupaitem* item = first_where([&](const Tcupaitem& i) { return i.species == species; }))
            return item;
    }
    const int family_line = shown->family_header_of(line);
    if (family_line >= 0 && shown->line(family_line).family)
    {
        const Tfamily& family = *shown->line(family_line).family;
        if (Tcupaitem* item =
                first_where([&](const Tcupaitem& i) { return is_in_family(i, family); }))
            return item;
    }
    return recordings_.front();
}

// Walks the data rather than the lines, so recordings under folded headers are included. The
// result is kept until the list object or its systematic order differs. Callers get a reference to
// the member, whose contents change with the next rebuild.
const std::vector<Tcupaitem*>& TListPlayback::list_recordings()
{
    const TShowStrings* shown = list();
    if (!shown)
    {
        recordings_.clear();
        // Forgetting the list makes the next one count as new, so the sequence is built again for
        // it.
        recordings_list_ = nullptr;
        return recordings_;
    }
    const SHST_TShowStringsData& settings = shown->settings();
    if (shown == recordings_list_ && settings.systematic_order == recordings_order_)
        return recordings_;
    recordings_.clear();
    recordings_list_ = shown;
    recordings_order_ = settings.systematic_order;
    for (const Tfamily* family = shown->data().first_family(settings.systematic_order); family;
         family = family->next)
        for (const Tspecies* species = family->first_species; species;
             species = next_in_family(*family, *species))
            if (species_is_visible(*species, *settings.visible))
                for (Tcupaitem* node : visible_recording_nodes(*species, *settings.visible))
                    recordings_.push_back(node);
    return recordings_;
}

// Null when the step leaves the sequence or the current recording is not in it. With five
// recordings and the current one at index 4, a step of 1 gives 5, which is not below the size; a
// step of -1 from index 0 gives -1.
Tcupaitem* TListPlayback::neighbour(int step)
{
    const Tcupaitem* current = recording();
    const std::vector<Tcupaitem*>& all = list_recordings();
    const auto found = std::find(all.begin(), all.end(), current);
    if (found == all.end())
        return nullptr;
    const auto index = (found - all.begin()) + step;
    return index >= 0 && index < static_cast<std::ptrdiff_t>(all.size())
               ? all[static_cast<std::size_t>(index)]
               : nullptr;
}

// Moves the list to the item first, because the bar belongs to a line and cannot be found before
// that line is on view.
Tsound_bar* TListPlayback::bar_of(const Tcupaitem& item)
{
    TShowForm* shown = view();
    if (!shown || !shown->go_to_item(item))
        return nullptr;
    // A bar is made when its line is first painted.
    shown->viewport()->repaint();
    const TShowStrings& lines = shown->engine();
    for (int line = 0; line < lines.line_count(); ++line)
    {
        const TSoundBarRecord* record = lines.line(line).sound_bar.get();
        // A line may hold a record whose bar has not been made, so the bar is tested as well as
        // the node.
        if (record && record->node == &item && record->bar)
            return record->bar;
    }
    return nullptr;
}

bool TListPlayback::play_recording(const Tcupaitem& item)
{
    Tsound_bar* bar = bar_of(item);
    if (!bar)
        return false;
    // Toggle switches both ways; without this test a bar that is already playing would be paused.
    if (!bar->IsPlaying())
        bar->Toggle();
    // Asks the bar again after the toggle, so a sound that did not start is reported as false.
    return bar->IsPlaying();
}

void TListPlayback::play()
{
    if (Tsound_bar* bar = open_bar())
    {
        if (!bar->IsPlaying())
            bar->Toggle();
        return;
    }
    if (Tcupaitem* item = recording())
        play_recording(*item);
}

void TListPlayback::pause()
{
    if (Tsound_bar* bar = open_bar(); bar && bar->IsPlaying())
        bar->Toggle();
}

void TListPlayback::play_or_pause()
{
    Tsound_bar* bar = open_bar();
    // A paused bar and a missing one both go to play(), which resumes the first or starts the
    // current recording for the second.
    if (bar && bar->IsPlaying())
        bar->Toggle();
    else
        play();
}

void TListPlayback::stop()
{
    if (Tsound_bar* bar = open_bar())
        bar->Stop_and_close();
}

void TListPlayback::seek_to_ms(int ms)
{
    if (Tsound_bar* bar = open_bar())
        bar->seek_to_ms(ms);
    else if (Tcupaitem* item = recording())
        if (Tsound_bar* listed = bar_of(*item))
            listed->seek_to_ms(ms);
}

int TListPlayback::position_ms() const
{
    Tsound_bar* bar = open_bar();
    return bar ? bar->audible_ms() : 0;
}

bool TListPlayback::can_go_next()
{
    return play_list_plays() ? play_list_->has_row_after_playing() : neighbour(1) != nullptr;
}

bool TListPlayback::can_go_previous()
{
    // In the play list there is always a way back: to the row before, or to the first row's start.
    return play_list_plays() || neighbour(-1) != nullptr;
}

void TListPlayback::end_play_list_sound()
{
    // The show goes on to the recording the play list now gives once this one has ended.
    if (Tsound_bar* bar = open_bar())
        bar->Stop_and_close();
}

void TListPlayback::next()
{
    if (play_list_plays())
    {
        if (!play_list_->has_row_after_playing())
            return;
        // The row has to move before the sound ends, since the show takes its next recording from
        // the play list at that end.
        play_list_->go_to_row_after_playing();
        end_play_list_sound();
        return;
    }
    if (Tcupaitem* item = neighbour(1))
        play_recording(*item);
}

void TListPlayback::previous()
{
    if (play_list_plays())
    {
        play_list_->go_to_row_before_playing();
        end_play_list_sound();
        return;
    }
    if (Tcupaitem* item = neighbour(-1))
        play_recording(*item);
}

} // namespace velmora
