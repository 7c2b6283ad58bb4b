#pragma once
// The random choices of a slide show: the next species among those the window lists, a picture
// of it meant for shows and, with sounds, one of its recordings. Every choice is drawn with equal
// chance from the program's show generator.

#include "data/records.h"

#include <vector>

namespace velmora
{

class Tdata;
class TShowRandom;
class TVisibleSpeciesAndRecordings;

// A recording of a species and its 1-based place among the species' items.
struct TDrawnRecording
{
    Tcupaitem* item = nullptr;
    int number = 0;
};

class TSlideShowRandom
{
  public:
    // quality: 1 class A only, 2 A and B, 3 all (X always passes). The arguments outlive this.
    TSlideShowRandom(const Tdata& data, const TVisibleSpeciesAndRecordings& visible, int quality,
                     TShowRandom& random);

    // The species that may come next, the one shown left out; with sounds only those with a
    // picture for shows and a recording of the quality that can be played. When no other
    // species qualifies, the one shown comes again; none when nothing qualifies at all.
    Tspecies* draw_species(bool with_sounds, Tspecies* now_shown) const;
    std::vector<Tspecies*> candidates(bool with_sounds, const Tspecies* now_shown) const;
    // One of the species' pictures meant for shows; none when it has none.
    Tbig_picture* draw_picture(const Tspecies& species) const;
    // One of the species' own recordings of the quality that can be played (files and audio-CD
    // stretches alike); none when it has none.
    TDrawnRecording draw_recording(const Tspecies& species) const;
    std::vector<TDrawnRecording> recordings(const Tspecies& species) const;
    // From now on the recordings of this quality take part.
    void set_quality(int quality) { quality_ = quality; }
    int quality() const { return quality_; }

  private:
    const Tdata& data_;
    const TVisibleSpeciesAndRecordings& visible_;
    int quality_;
    TShowRandom& random_;
};

} // namespace velmora
