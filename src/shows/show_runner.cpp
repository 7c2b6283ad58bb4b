#include "shows/show_runner.h"

#include "data/collection.h"
#include "data/visibility.h"
#include "list/show_form.h"
#include "list/sound_bars.h"
#include "platform/messages.h"
#include "shows/show_clock.h"
#include "shows/spoken_names.h"
#include "shows/what_was_that.h"
#include "sound/gui/sound_bar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace velmora
{

namespace
{

// The collection's stand-in for a species without a name; the random show never plays it.
constexpr const char* unnamed_species = "?? ??";
// The random show gives up on species it cannot play or find after this many tries in a row.
constexpr int most_draws = 1000;
constexpr int most_misses = 50;

} // namespace

int TShowRandom::below(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

Tsounds_demo_and_play_lists_handler::Tsounds_demo_and_play_lists_handler(
    TShowForm& list, TCollaborators collaborators)
    : list_(list), with_(std::move(collaborators))
{
}

void Tsounds_demo_and_play_lists_handler::Init(bool play_list_mode, int quality,
                                               const TVisibleSpeciesAndRecordings& visible,
                                               const TBetweenSoundsOptions& options)
{
    play_list_mode_ = play_list_mode;
    quality_ = quality;
    visible_ = &visible;
    options_ = options;
    first_ = true;
}

void Tsounds_demo_and_play_lists_handler::Start()
{
    ended_ = false;
    set_timer(show_tag::sound_playing, SHOW_poll_interval);
}

void Tsounds_demo_and_play_lists_handler::Stop()
{
    ended_ = true;
    timer_.enabled = false;
}

void Tsounds_demo_and_play_lists_handler::Tick()
{
    if (ended_ || !timer_.enabled || with_.clock->now_ms() < due_ms_)
        return;
    TShowStep step;
    step.tag = timer_.tag;
    step.at_ms = with_.clock->now_ms();
    timer_.enabled = false;
    switch (step.tag)
    {
    case show_tag::sound_playing:
        sound_playing_step();
        break;
    case show_tag::next_sound:
        next_sound_step();
        break;
    case show_tag::spoken_name:
        step.spoken_name = spoken_name_step();
        break;
    case show_tag::play:
        play_step();
        break;
    default:
        end_show();
        break;
    }
    step.next = timer_;
    if (with_.on_step)
        with_.on_step(step);
}

int Tsounds_demo_and_play_lists_handler::remaining_ms() const
{
    return static_cast<int>(std::max<std::int64_t>(0, due_ms_ - with_.clock->now_ms()));
}

void Tsounds_demo_and_play_lists_handler::set_timer(int tag, int interval)
{
    if (ended_)
        return;
    timer_ = {true, tag, interval};
    due_ms_ = with_.clock->now_ms() + interval;
}

void Tsounds_demo_and_play_lists_handler::end_show()
{
    Stop();
    if (with_.close_window)
        with_.close_window();
}

int Tsounds_demo_and_play_lists_handler::pause_between_sounds() const
{
    return options_.seconds_between_sounds * 1000 + SHOW_short_pause;
}

int Tsounds_demo_and_play_lists_handler::pause_after_spoken_name() const
{
    return options_.seconds_after_spoken_names * 1000 + SHOW_short_pause;
}

Tsound_bar* Tsounds_demo_and_play_lists_handler::sound_bar() const
{
    if (!has_sound_bar_ || !list_.is_filled())
        return nullptr;
    const auto* bars = dynamic_cast<const Tsound_bars*>(list_.engine().sound_bars());
    return bars ? bars->find(sound_bar_id_) : nullptr;
}

// --- The steps.

void Tsounds_demo_and_play_lists_handler::sound_playing_step()
{
    const Tsound_bar* bar = sound_bar();
    if (bar && bar->IsOpened())
        set_timer(show_tag::sound_playing, timer_.interval);
    else if (options_.tell_species_names && options_.tell_names_afterwards)
        set_timer(show_tag::spoken_name, pause_between_sounds());
    else
        set_timer(show_tag::next_sound, SHOW_short_pause);
}

void Tsounds_demo_and_play_lists_handler::next_sound_step()
{
    list_.fold_all();
    has_sound_bar_ = false;
    int misses = 0;
    while (true)
    {
        if (!next_species())
        {
            end_show();
            return;
        }
        if (find_species_in_list())
            break;
        // A species the list does not show is left out.
        if (++misses == most_misses)
        {
            end_show();
            return;
        }
    }
    list_.viewport()->repaint();
    select_recording();
    if (ended_)
        return;
    const bool repeat = play_list_mode_ && play_list_answer_.is_repeat;
    const bool was_first = first_;
    first_ = false;
    if (!options_.tell_species_names || options_.tell_names_afterwards || repeat)
        set_timer(show_tag::play, repeat ? SHOW_short_pause : pause_between_sounds());
    else
        set_timer(show_tag::spoken_name, was_first ? SHOW_short_pause : pause_between_sounds());
}

bool Tsounds_demo_and_play_lists_handler::spoken_name_step()
{
    bool played = false;
    if (species_)
        if (const std::string file = SPN_spoken_name_file(*species_); !file.empty())
            played = SPN_play_to_end(file, *with_.clock);
    if (!options_.tell_names_afterwards)
        set_timer(show_tag::play, pause_after_spoken_name());
    else if (play_list_mode_ && play_list_answer_.is_last)
        end_show();
    else
        set_timer(show_tag::next_sound, pause_after_spoken_name());
    return played;
}

void Tsounds_demo_and_play_lists_handler::play_step()
{
    Tsound_bar* bar = sound_bar();
    if (bar)
        bar->RepaintRequest(options_.speed);
    if (!bar || !bar->IsOpened())
    {
        // The show stops here; its window stays open.
        GLB_message(SHOW_start_failed_text, mb::icon_stop);
        return;
    }
    if (!play_list_mode_ && with_.heard && species_)
        with_.heard->add_recording(*species_, recording_number_);
    set_timer(show_tag::sound_playing, SHOW_poll_interval);
}

// --- The next recording.

bool Tsounds_demo_and_play_lists_handler::next_species()
{
    return play_list_mode_ ? next_from_play_list() : next_random_species();
}

bool Tsounds_demo_and_play_lists_handler::next_from_play_list()
{
    play_list_answer_ = with_.next_recording ? with_.next_recording() : TNextRecording{};
    item_ = play_list_answer_.item;
    species_ = item_ ? item_->species : nullptr;
    recording_number_ = play_list_answer_.recording_number;
    return species_ != nullptr;
}

// Any species of the visible list with a recording to play, but not the one played last (unless
// it is the only one).
bool Tsounds_demo_and_play_lists_handler::next_random_species()
{
    const Tdata& data = list_.engine().data();
    const int count = playable_species_count(data, *visible_, quality_, false, false);
    if (count == 0 || !with_.random)
        return false;
    for (int draw = 0; draw < most_draws; ++draw)
    {
        Tspecies& drawn =
            nth_playable_species(data, *visible_, quality_, with_.random->below(count) + 1, false);
        if ((&drawn == species_ && count > 1) || drawn.scientific_name == unnamed_species)
            continue;
        species_ = &drawn;
        draw_recording();
        return item_ != nullptr;
    }
    return false;
}

// One of the species' own recordings that pass the filters, and its place in the species' items.
void Tsounds_demo_and_play_lists_handler::draw_recording()
{
    struct TCandidate
    {
        Tcupaitem* item;
        int number;
    };
    std::vector<TCandidate> candidates;
    int number = 1;
    for (Tcupaitem* item = species_->first_item; item && item->is_own;
         item = item->next_of_species, ++number)
        if (class_passes(item->quality_class, quality_) && item->recording &&
            Tdata::recording_is_playable(*item->recording, visible_->used_audio_cds))
            candidates.push_back({item, number});
    item_ = nullptr;
    recording_number_ = 0;
    if (candidates.empty())
        return;
    const TCandidate& chosen = candidates[static_cast<std::size_t>(
        with_.random->below(static_cast<int>(candidates.size())))];
    item_ = chosen.item;
    recording_number_ = chosen.number;
}

// --- Moving the show window's list.

// The list's own search, from the top, by the scientific name; by the other name when the list
// does not show scientific names. A name that is part of another's goes on to the next hit.
bool Tsounds_demo_and_play_lists_handler::find_species_in_list()
{
    const TShowStrings& list = list_.engine();
    for (const std::string* name : {&species_->scientific_name, &species_->common_name})
    {
        if (name->empty())
            continue;
        for (bool found = list_.find(*name, true); found; found = list_.find(*name, false))
        {
            const int header = list.species_header_of(list.current_line());
            if (header >= 0 && list.line(header).species == species_)
                return true;
        }
    }
    return false;
}

void Tsounds_demo_and_play_lists_handler::select_recording()
{
    // The list takes no keys from the user; the show's own keys get in while it moves.
    list_.setEnabled(true);
    press(Qt::Key_Return);
    list_.viewport()->repaint();
    for (int step = 0; step < 2 * recording_number_ && !ended_; ++step)
    {
        press(Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    if (!ended_)
    {
        press(Qt::Key_Return);
        center_current_line();
        list_.viewport()->repaint();
        take_sound_bar();
    }
    list_.setEnabled(false);
}

void Tsounds_demo_and_play_lists_handler::press(int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&list_, &event);
}

// The current line halfway between the top and the bottom of the view.
void Tsounds_demo_and_play_lists_handler::center_current_line()
{
    const TShowStrings& list = list_.engine();
    const int line = list.current_line();
    if (line < 0)
        return;
    const int above = list.line_y(line) - list_.scroll_position();
    const int below = list_.viewport()->height() - above;
    list_.scroll_to(list_.scroll_position() + (above - below) / 2);
}

// The bar of the nearest sound-bar line at or above the current line. When the keys did not
// reach the recording's own bar (an entry more or less than the list usually has), the bar of
// the recording's own line is taken.
void Tsounds_demo_and_play_lists_handler::take_sound_bar()
{
    const TShowStrings& list = list_.engine();
    has_sound_bar_ = false;
    for (int line = list.current_line(); line >= 0; --line)
        if (const TSoundBarRecord* record = list.line(line).sound_bar.get(); record)
        {
            has_sound_bar_ = record->node == item_;
            sound_bar_id_ = record->id;
            break;
        }
    for (int line = 0; !has_sound_bar_ && line < list.line_count(); ++line)
        if (const TSoundBarRecord* record = list.line(line).sound_bar.get();
            record && record->node == item_)
        {
            has_sound_bar_ = true;
            sound_bar_id_ = record->id;
            list_.set_current_line(line);
            center_current_line();
            list_.viewport()->repaint();
        }
}

} // namespace velmora
