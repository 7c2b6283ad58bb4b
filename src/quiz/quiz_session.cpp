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
    const int latest_start_tenths = (length_ms - QUIZ_stretch_ms) / 100;
    const int from = random.below(latest_start_tenths + 1) * 100;
    return {from, from + QUIZ_stretch_ms};
}

bool TQuizChoice::takes(const Tcupaitem& item) const
{
    switch (kind)
    {
    case TQuizChoiceKind::play_list:
        return std::find(play_list_items.begin(), play_list_items.end(), &item) !=
               play_list_items.end();
    case TQuizChoiceKind::locality:
        return item.recording && item.recording->locality == locality;
    case TQuizChoiceKind::window:
    case TQuizChoiceKind::family:
        break;
    }
    return true;
}

TQuizSession::TQuizSession(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                           TShowRandom& random, std::string progress_file)
    : data_(data), visible_(visible), random_(random),
      recordings_(data, visible, QUIZ_read_sound_quality(), random),
      progress_file_(std::move(progress_file)), boxes_(QUIZ_read_progress(progress_file_))
{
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
            TQuizChoice choice{TQuizChoiceKind::play_list, nullptr, nullptr, file, {}};
            for (const TPlayListInfo& row : *rows)
                choice.play_list_items.push_back(row.item);
            if (!species_of(choice).empty())
                choices.push_back(std::move(choice));
        }
    std::stable_sort(localities.begin(), localities.end(),
                     [](const Tlocality* a, const Tlocality* b)
                     { return sort_key(*a) < sort_key(*b); });
    for (const Tlocality* locality : localities)
        choices.push_back({TQuizChoiceKind::locality, nullptr, locality, {}, {}});
    return choices;
}

void TQuizSession::choose(TQuizChoice choice)
{
    choice_ = std::move(choice);
    chosen_ = species_of(choice_);
    round_ = {};
}

void TQuizSession::set_quality(int level)
{
    recordings_.set_quality(std::clamp(level, quality_level::best, quality_level::all));
    QUIZ_write_sound_quality(recordings_.quality());
    chosen_ = species_of(choice_);
    round_ = {};
}

std::string TQuizSession::key_of(const Tspecies& species)
{
    return species.unique_id_text.empty() ? species.scientific_name : species.unique_id_text;
}

bool TQuizSession::next_round()
{
    round_ = {};
    if (chosen_.empty())
        return false;
    std::vector<std::string> keys;
    keys.reserve(chosen_.size());
    for (const Tspecies* species : chosen_)
        keys.push_back(key_of(*species));
    round_.species = chosen_[static_cast<std::size_t>(boxes_.draw(keys, random_))];
    const std::vector<TDrawnRecording> recordings = recordings_of(*round_.species, choice_);
    round_.recording =
        recordings[static_cast<std::size_t>(random_.below(static_cast<int>(recordings.size())))];
    round_.stretch = QUIZ_stretch_of(round_.recording.item->recording->length_ms, random_);
    // Look-alikes come from everything the window lists, so a small choice still offers four.
    round_.offered =
        QUIZ_look_alikes(*round_.species, species_of({}), QUIZ_offered_species - 1, random_);
    round_.offered.insert(round_.offered.begin() +
                              random_.below(static_cast<int>(round_.offered.size()) + 1),
                          round_.species);
    return true;
}

TQuizHint TQuizSession::hint()
{
    if (round_.species && !round_.answered && round_.hint != TQuizHint::first_letters)
        round_.hint = round_.hint == TQuizHint::none ? TQuizHint::family : TQuizHint::first_letters;
    return round_.hint;
}

bool TQuizSession::answer(const Tspecies& species)
{
    return record_answer(&species == round_.species);
}

bool TQuizSession::answer_typed(const std::string& typed_cp1252)
{
    return record_answer(round_.species && QUIZ_is_name_of(*round_.species, typed_cp1252));
}

bool TQuizSession::record_answer(bool right)
{
    if (!round_.species || round_.answered)
        return round_.right;
    round_.answered = true;
    round_.right = right;
    boxes_.answer(key_of(*round_.species), right);
    saved_ = QUIZ_write_progress(progress_file_, boxes_);
    return right;
}

TQuizBoxCounts TQuizSession::chosen_counts() const
{
    std::vector<std::string> keys;
    for (const Tspecies* species : chosen_)
        keys.push_back(key_of(*species));
    return boxes_.counts(keys);
}

} // namespace velmora
