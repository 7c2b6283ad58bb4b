#include "quiz/quiz_session.h"

#include "data/collection.h"
#include "data/visibility.h"
#include "quiz/quiz_choices.h"
#include "quiz/quiz_progress.h"
#include "shows/show_runner.h"

#include <algorithm>
#include <utility>

namespace velmora
{

namespace
{

// The collection's stand-in for a species without a name; a quiz never asks it.
constexpr const char* unnamed_species = "?? ??";
constexpr int every_quality = 3;

} // namespace

TQuizSession::TQuizSession(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                           TShowRandom& random, std::string progress_file)
    : data_(data), visible_(visible), random_(random),
      recordings_(data, visible, every_quality, random), progress_file_(std::move(progress_file)),
      boxes_(QUIZ_read_progress(progress_file_))
{
    choose(nullptr);
}

std::vector<Tspecies*> TQuizSession::species_to_learn(const Tfamily* family) const
{
    return visible_species_where(data_, visible_,
                                 [&](const Tspecies& species)
                                 {
                                     return species.scientific_name != unnamed_species &&
                                            (!family ||
                                             species.family_in_order[GLB_first_order] == family) &&
                                            !recordings_.recordings(species).empty();
                                 });
}

std::vector<Tfamily*> TQuizSession::families_to_learn() const
{
    std::vector<Tfamily*> families;
    for (const Tspecies* species : species_to_learn(nullptr))
    {
        Tfamily* family = species->family_in_order[GLB_first_order];
        if (family && std::find(families.begin(), families.end(), family) == families.end())
            families.push_back(family);
    }
    return families;
}

void TQuizSession::choose(const Tfamily* family)
{
    chosen_ = species_to_learn(family);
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
    round_.recording = recordings_.draw_recording(*round_.species);
    // Look-alikes come from everything the window lists, so a small family still offers four.
    round_.offered = QUIZ_look_alikes(*round_.species, species_to_learn(nullptr),
                                      QUIZ_offered_species - 1, random_);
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
