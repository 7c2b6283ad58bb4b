/*
 * Moves a position of family, species and item forward through the collection's linked lists, one
 * own recording at a time. start() finds the first place; step() repeats step_once(), which
 * ignores the filter, until the species it lands in is shown. A null item_ means done.
 */
#include "export/mp3_recording_walk.h"

#include "data/collection.h"
#include "data/records.h"
#include "data/visibility.h"

#include <cstddef>

namespace velmora
{

namespace
{

// Own items are taken to form the front of a chain: a species whose first item is not own is
// passed over whole, and step_once() leaves a chain at the first item that is not own.
bool has_own_first_item(const Tspecies& species)
{
    return species.first_item && species.first_item->is_own;
}

} // namespace

TMP3RecordingWalk::TMP3RecordingWalk(const Tdata& data, int order,
                                     const TVisibleSpeciesAndRecordings& filter)
    : data_(data), order_(order), filter_(filter)
{
}

void TMP3RecordingWalk::start()
{
    family_ = data_.first_family(order_);
    species_ = nullptr;
    item_ = nullptr;
    if (!family_)
        return;
    species_ = nth_visible_species(*family_, 1, filter_);
    if (!species_)
        species_ = family_->first_species;
    else
        for (const Tcupaitem* item = species_->first_item; item && item->is_own;
             item = item->next_of_species)
            if (item->recording &&
                Tdata::recording_is_playable(*item->recording, filter_.used_audio_cds))
            {
                item_ = item;
                return;
            }
    // item_ is still null here, so this step leaves species_ behind, which is either not shown or
    // has no playable own recording.
    step();
}

void TMP3RecordingWalk::step()
{
    do
    {
        if (!step_once())
        {
            item_ = nullptr;
            species_ = nullptr;
            return;
        }
    } while (!species_is_visible(*species_, filter_));
}

// Uses the walk's own position and leaves it done, so start() has to be called again before
// current() is of use.
int TMP3RecordingWalk::count()
{
    int total = 0;
    for (start(); !done(); step())
        ++total;
    return total;
}

bool TMP3RecordingWalk::step_once()
{
    // Null after the last family, so a step on a finished walk stays finished.
    if (!family_)
        return false;
    if (item_ && item_->next_of_species && item_->next_of_species->is_own)
    {
        item_ = item_->next_of_species;
        return true;
    }
    for (Tspecies* species = species_ ? next_species(*species_) : nullptr; species;
         species = next_species(*species))
        if (enter_species(species))
            return true;
    for (family_ = family_->next; family_; family_ = family_->next)
        for (Tspecies* species = family_->first_species; species; species = next_species(*species))
            if (enter_species(species))
                return true;
    return false;
}

bool TMP3RecordingWalk::enter_species(Tspecies* species)
{
    if (!has_own_first_item(*species))
        return false;
    species_ = species;
    item_ = species->first_item;
    return true;
}

Tspecies* TMP3RecordingWalk::next_species(const Tspecies& species) const
{
    return species.next_in_order[static_cast<std::size_t>(order_)];
}

} // namespace velmora
