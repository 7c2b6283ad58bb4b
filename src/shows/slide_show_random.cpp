/*
 * Builds the list of everything that qualifies, then picks one entry of it through the shared
 * generator. The same pattern serves species, pictures and recordings. Each draw walks the data
 * again and keeps no list, so a change of quality or of what is visible counts from the next draw.
 */
#include "shows/slide_show_random.h"

#include "data/collection.h"
#include "data/visibility.h"
#include "shows/show_runner.h"

namespace velmora
{

namespace
{

// The collection's stand-in for a species without a name; shows never draw it.
constexpr const char* unnamed_species = "?? ??";

// The choices must not be empty, as no index would fit; each caller tests that first. With three
// choices the index has to be 0, 1 or 2.
template <class T> T drawn_from(const std::vector<T>& choices, TShowRandom& random)
{
    return choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))];
}

} // namespace

TSlideShowRandom::TSlideShowRandom(const Tdata& data, const TVisibleSpeciesAndRecordings& visible,
                                   int quality, TShowRandom& random)
    : data_(data), visible_(visible), quality_(quality), random_(random)
{
}

std::vector<Tspecies*> TSlideShowRandom::candidates(bool with_sounds,
                                                    const Tspecies* now_shown) const
{
    return visible_species_where(
        data_, visible_,
        [&](const Tspecies& species)
        {
            // The species shown is recognised by its address, so a null now_shown leaves nobody
            // out.
            if (&species == now_shown || !species.has_slide_show_picture ||
                species.scientific_name == unnamed_species)
                return false;
            return !with_sounds ||
                   (species.has_file_recordings &&
                    own_recording_count(species, visible_.used_audio_cds, quality_, false) > 0);
        });
}

Tspecies* TSlideShowRandom::draw_species(bool with_sounds, Tspecies* now_shown) const
{
    const std::vector<Tspecies*> choices = candidates(with_sounds, now_shown);
    // With no candidates now_shown is handed back unchecked, null included.
    return choices.empty() ? now_shown : drawn_from(choices, random_);
}

Tbig_picture* TSlideShowRandom::draw_picture(const Tspecies& species) const
{
    std::vector<Tbig_picture*> choices;
    for (Tbig_picture* picture = species.first_picture; picture; picture = picture->next)
        if (picture->in_slide_show)
            choices.push_back(picture);
    return choices.empty() ? nullptr : drawn_from(choices, random_);
}

std::vector<TDrawnRecording> TSlideShowRandom::recordings(const Tspecies& species) const
{
    std::vector<TDrawnRecording> choices;
    int number = 1;
    // The walk ends at the first item that is not the species' own. The number also advances past
    // rejected items: if the second of three fails, the choices carry 1 and 3.
    for (Tcupaitem* item = species.first_item; item && item->is_own;
         item = item->next_of_species, ++number)
        if (item->recording && class_passes(item->quality_class, quality_) &&
            Tdata::recording_is_playable(*item->recording, visible_.used_audio_cds))
            choices.push_back({item, number});
    return choices;
}

TDrawnRecording TSlideShowRandom::draw_recording(const Tspecies& species) const
{
    const std::vector<TDrawnRecording> choices = recordings(species);
    // The empty result has a null item and number 0, so callers can test the item.
    return choices.empty() ? TDrawnRecording{} : drawn_from(choices, random_);
}

} // namespace velmora
