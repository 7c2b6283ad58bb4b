#pragma once
// The walk of "Make mp3s" over a list's recordings: family by family in the list's systematic
// order, species by species, each species' own recordings in their chain order, skipping the
// species the list does not show.

namespace velmora
{

class Tdata;
struct Tfamily;
struct Tspecies;
struct Tcupaitem;
class TVisibleSpeciesAndRecordings;

class TMP3RecordingWalk
{
  public:
    TMP3RecordingWalk(const Tdata& data, int order, const TVisibleSpeciesAndRecordings& filter);

    // To the first recording: the first own recording, playable with the list's CDs, of the first
    // species shown; when it has none, the next recording of the walk.
    void start();
    // To the next recording of a shown species; done when there is none.
    void step();
    bool done() const { return item_ == nullptr; }
    // Null when done.
    const Tcupaitem* current() const { return item_; }

    // The number of recordings a walk from the start meets.
    int count();

  private:
    // One move, shown or not; false when the list has no recording left.
    bool step_once();
    bool enter_species(Tspecies* species);
    Tspecies* next_species(const Tspecies& species) const;

    const Tdata& data_;
    int order_;
    const TVisibleSpeciesAndRecordings& filter_;
    Tfamily* family_ = nullptr;
    Tspecies* species_ = nullptr;
    const Tcupaitem* item_ = nullptr;
};

} // namespace velmora
