/*
 * Runs a quiz without any window: it works out which species a choice can ask, sets up rounds,
 * takes answers and keeps the progress. The chosen species are taken from the visible ones through
 * species_of, whenever the choice or the quality level changes. From them next_round draws a
 * species, one of its recordings, a stretch of it and the look-alikes. Picked and typed answers
 * both end in record_answer, which updates score, schedule and confusions and writes the progress
 * file. Hints given before the answer lower its grade.
 */
#include "quiz/quiz_session.h"

#include "core/settings.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "playlists/play_list_file.h"
#include "quiz/quiz_choices.h"
#include "quiz/quiz_progress.h"
#include "search/search_folding.h"
#include "shows/show_runner.h"

#include <algorithm>
#include <utility>

namespace velmora
{

namespace
{

// The collection's stand-in for a species without a name; a quiz never asks it.
constexpr const char* unnamed_species = "?? ??";

// Localities are listed by their names, folded as the search folds (letter case and accents
// do not count).
std::string sort_key(const Tlocality& locality)
{
    return fold_for_search(locality.name);
}

} // namespace

// A missing setting means all recordings play, and a number outside the known levels is brought to
// the nearest one.
int QUIZ_read_sound_quality()
{
    return std::clamp(
        GLB_read_ini_integer(QUIZ_settings_section, QUIZ_sound_quality_key, quality_level::all),
        quality_level::best, quality_level::all);
}

void QUIZ_write_sound_quality(int level)
{
    GLB_write_ini_integer(QUIZ_settings_section, QUIZ_sound_quality_key, level);
}

TQuizStretch QUIZ_stretch_of(int length_ms, TShowRandom& random)
{
    if (length_ms <= QUIZ_stretch_ms)
        return {0, std::max(0, length_ms)};
    // For 20000 ms the latest start is (20000 - 15000) / 100 = 50 tenths, so the start falls
    // between 0 and 5000 ms and the stretch ends by 20000 ms.
    const int latest_start_tenths = (length_ms - QUIZ_stretch_ms) / 100;
    const int from = random.below(latest_start_tenths + 1) * 100;
    return {from, from + QUIZ_stretch_ms};
}

bool TQuizChoice::takes(const Tcupaitem& item) const
{
    switch (kind)
    {
    case TQuizChoiceKind::play_list:
        // Items are compared by address, so the list must hold the very items of the loaded
        // collection, not copies.
        return std::find(play_list_items.begin(), play_list_items.end(), &item) !=
               play_list_items.end();
    case TQuizChoiceKind::locality:
        return item.recording && item.recording->locality == locality;
    // A family limits the species, not the recordings; species_of makes that test, so every
    // recording passes here.
    case TQuizChoiceKind::window:
    case TQuizChoiceKind::family:
        break;
    }
    return true;
}

// Right at once is SM-2's perfect response (5); right after the family was given is right after
// a hesitation (4); right only after the first letters were given is right with serious
// difficulty (3). A wrong answer without a hint is 2 (the right species seems easy once its
// name is shown); wrong even with a hint is 1. Wrong answers stay above 0, SM-2's blackout,
// since the user did hear and weigh the call.
int QUIZ_grade_of(bool right, TQuizHint hint)
{
    if (!right)
        return hint == TQuizHint::none ? 2 : 1;
    switch (hint)
    {
    case TQuizHint::none:
        return 5;
    case TQuizHint::family:
        return 4;
    case TQuizHint::first_letters:
        break;
    }
    return 3;
}

// The progress is read with progress_file_ and today_, so both must stay declared before progress_
// in the class: members are initialized in the order of their declaration.
TQuizSession::TQuizSession(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                           TShowRandom& random, std::string progress_file, TQuizToday today)
    : data_(data), visible_(visible), random_(random),
      recordings_(data, visible, QUIZ_read_sound_quality(), random),
      progress_file_(std::move(progress_file)),
      today_(today ? std::move(today) : TQuizToday(QUIZ_machine_today)),
      progress_(QUIZ_read_progress(progress_file_, today_()))
{
    // Starts with the window's species, so chosen() is filled at once; there is no round until
    // next_round is called.
    choose({});
}

std::vector<TDrawnRecording> TQuizSession::recordings_of(const Tspecies& species,
                                                         const TQuizChoice& choice) const
{
    std::vector<TDrawnRecording> taken;
    for (const TDrawnRecording& drawn : recordings_.recordings(species))
        if (choice.takes(*drawn.item))
            taken.push_back(drawn);
    return taken;
}

std::vector<Tspecies*> TQuizSession::species_of(const TQuizChoice& choice) const
{
    return visible_species_where(data_, visible_,
                                 [&](const Tspecies& species)
                                 {
                                     // The last test ensures that each species returned has a
                                     // recording to play, which next_round relies on when it picks
                                     // one.
                                     return species.scientific_name != unnamed_species &&
                                            (choice.kind != TQuizChoiceKind::family ||
                                             species.family_in_order[GLB_first_order] ==
                                                 choice.family) &&
                                            !recordings_of(species, choice).empty();
                                 });
}

std::vector<TQuizChoice>
TQuizSession::choices(const std::vector<std::string>& play_list_files) const
{
    // The default choice, the whole window, comes first. Families join as they are met, while
    // localities are gathered aside so that they can be sorted and placed after the play lists.
    std::vector<TQuizChoice> choices{TQuizChoice{}};
    std::vector<const Tlocality*> localities;
    for (const Tspecies* species : species_of({}))
    {
        const Tfamily* family = species->family_in_order[GLB_first_order];
        if (family &&
            std::none_of(choices.begin(), choices.end(),
                         [&](const TQuizChoice& choice) { return choice.family == family; }))
            choices.push_back({TQuizChoiceKind::family, family, nullptr, {}, {}});
        for (const TDrawnRecording& drawn : recordings_of(*species, {}))
        {
            const Tlocality* locality = drawn.item->recording->locality;
            if (locality && !locality->is_zero_location() &&
                std::find(localities.begin(), localities.end(), locality) == localities.end())
                localities.push_back(locality);
        }
    }
    for (const std::string& file : play_list_files)
        if (const auto rows = PL_read_rows_quietly(data_, file))
        {
            // The list's items must be in place before species_of is asked, since takes looks them
            // up; a play list that leaves nothing to ask is dropped.
            TQuizChoice choice{TQuizChoiceKind::play_list, nullptr, nullptr, file, {}};
            for (const TPlayListInfo& row : *rows)
                choice.play_list_items.push_back(row.item);
            if (!species_of(choice).empty())
                choices.push_back(std::move(choice));
        }
    // Localities whose folded names are equal stay in the order in which their recordings were
    // met.
    std::stable_sort(localities.begin(), localities.end(),
                     [](const Tlocality* a, const Tlocality* b)
                     { return sort_key(*a) < sort_key(*b); });
    for (const Tlocality* locality : localities)
        choices.push_back({TQuizChoiceKind::locality, nullptr, locality, {}, {}});
    return choices;
}

void TQuizSession::choose(TQuizChoice choice)
{
    // The old round is dropped because its species may not belong to the new choice; score and
    // progress go on.
    choice_ = std::move(choice);
    chosen_ = species_of(choice_);
    round_ = {};
}

void TQuizSession::set_quality(int level)
{
    // The level has to be set before the species are taken again, since species_of sees the
    // recordings through it. The value written is the clamped one.
    recordings_.set_quality(std::clamp(level, quality_level::best, quality_level::all));
    QUIZ_write_sound_quality(recordings_.quality());
    chosen_ = species_of(choice_);
    round_ = {};
}

std::string TQuizSession::key_of(const Tspecies& species)
{
    // These keys are what the progress file stores, so a change here would cut species off from
    // their saved memory and confusions.
    return species.unique_id_text.empty() ? species.scientific_name : species.unique_id_text;
}

bool TQuizSession::next_round()
{
    // Cleared first, so when there is nothing to ask no species of the previous round remains and
    // answers are not counted.
    round_ = {};
    if (chosen_.empty())
        return false;
    // The keys stand in the order of chosen_, so the index that draw returns fits both lists.
    std::vector<std::string> keys;
    keys.reserve(chosen_.size());
    for (const Tspecies* species : chosen_)
        keys.push_back(key_of(*species));
    round_.species =
        chosen_[static_cast<std::size_t>(progress_.schedule.draw(keys, today_(), random_))];
    // Not empty, because chosen_ was built with this same choice and quality level; both choose
    // and set_quality rebuild it.
    const std::vector<TDrawnRecording> recordings = recordings_of(*round_.species, choice_);
    round_.recording =
        recordings[static_cast<std::size_t>(random_.below(static_cast<int>(recordings.size())))];
    round_.stretch = QUIZ_stretch_of(round_.recording.item->recording->length_ms, random_);
    // Look-alikes come from everything the window lists, so a small choice still offers four;
    // the species this one was taken for come first.
    const std::vector<Tspecies*> pool = species_of({});
    round_.offered = QUIZ_look_alikes(*round_.species, pool, QUIZ_offered_species - 1, random_,
                                      confused_with(*round_.species, pool));
    // With three look-alikes the place is one of 0 to 3, so the right species can also come last.
    round_.offered.insert(round_.offered.begin() +
                              random_.below(static_cast<int>(round_.offered.size()) + 1),
                          round_.species);
    return true;
}

TQuizHint TQuizSession::hint()
{
    // Goes from none to family to first letters and stays there. After the answer nothing moves,
    // since the grade has been given.
    if (round_.species && !round_.answered && round_.hint != TQuizHint::first_letters)
        round_.hint = round_.hint == TQuizHint::none ? TQuizHint::family : TQuizHint::first_letters;
    return round_.hint;
}

std::vector<Tspecies*> TQuizSession::confused_with(const Tspecies& species,
                                                   const std::vector<Tspecies*>& pool) const
{
    std::vector<Tspecies*> confused;
    // The keys lead the outer loop, so the result follows the order of taken_for and not that of
    // the pool.
    for (const std::string& key : progress_.confusions.taken_for(key_of(species)))
        for (Tspecies* other : pool)
            if (key_of(*other) == key)
                confused.push_back(other);
    return confused;
}

bool TQuizSession::answer(const Tspecies& species)
{
    // The lookup turns the const argument into the round's own pointer. A species that was not
    // offered counts as wrong, but no confusion is noted for it.
    const auto offered = std::find(round_.offered.begin(), round_.offered.end(), &species);
    return record_answer(&species == round_.species,
                         offered == round_.offered.end() ? nullptr : *offered);
}

bool TQuizSession::answer_typed(const std::string& typed_cp1252)
{
    if (!round_.species)
        return false;
    // The asked species is tried first, so a name it shares with another species counts as right.
    if (QUIZ_is_name_of(*round_.species, typed_cp1252))
        return record_answer(true, round_.species);
    Tspecies* named = nullptr;
    // The search covers all the window's species, not just the chosen ones, so a mix-up with a
    // species outside the choice is noted too. The first match in list order wins; without one the
    // answer is wrong and names no species.
    for (Tspecies* species : species_of({}))
        if (QUIZ_is_name_of(*species, typed_cp1252))
        {
            named = species;
            break;
        }
    return record_answer(false, named);
}

bool TQuizSession::record_answer(bool right, Tspecies* answered_as)
{
    // A second answer changes nothing and gets the result of the first; without a round the result
    // is false.
    if (!round_.species || round_.answered)
        return round_.right;
    round_.answered = true;
    round_.right = right;
    round_.answered_as = answered_as;
    ++score_.asked;
    score_.right += right ? 1 : 0;
    const std::string asked = key_of(*round_.species);
    // The day is asked for at each answer, so a session that runs past midnight grades by the new
    // day.
    progress_.schedule.answer(asked, QUIZ_grade_of(right, round_.hint), today_());
    if (!right && answered_as)
        progress_.confusions.add(asked, key_of(*answered_as));
    // The whole progress is written each time, so after a failed write the next answer tries again
    // with everything kept in memory.
    saved_ = QUIZ_write_progress(progress_file_, progress_);
    return right;
}

TDrawnRecording TQuizSession::first_recording(const Tspecies& species) const
{
    // The choice is not applied here, so the recording may lie outside the play list or locality
    // being learned.
    const std::vector<TDrawnRecording> recordings = recordings_.recordings(species);
    return recordings.empty() ? TDrawnRecording{} : recordings.front();
}

} // namespace velmora
