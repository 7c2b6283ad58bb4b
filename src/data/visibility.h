#pragma once
// Which species and recordings a list window shows. Each window carries a filter of the areas
// the user selected, the audio CDs the user owns and whether species without playable media are
// listed; the queries here walk the families and species of a systematic order through it:
// counting, the n-th family or species, the species of the slide show and the sound show, and the
// name search of the find dialog.

#include "areas/area.h"
#include "core/settings.h"
#include "data/records.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

class Tdata;

// The settings key of a window's playable audio CDs.
inline constexpr const char* GLB_used_audio_cds_key = "Used Audio CDs";

class TVisibleSpeciesAndRecordings
{
  public:
    // A new window's filter: the edition's area scheme with nothing selected, species without
    // playable media hidden, the CDs whose tracks are on the disc.
    explicit TVisibleSpeciesAndRecordings(const Tdata& data);
    // The filter kept in a window's settings section.
    TVisibleSpeciesAndRecordings(const Tdata& data, const std::string& section);
    ~TVisibleSpeciesAndRecordings();
    TVisibleSpeciesAndRecordings(const TVisibleSpeciesAndRecordings&) = delete;
    TVisibleSpeciesAndRecordings& operator=(const TVisibleSpeciesAndRecordings&) = delete;

    void save(const std::string& section) const;
    void copy_from(const TVisibleSpeciesAndRecordings& other);
    // Every CD whose tracks are on the disc as files can always be played.
    void add_on_disc_cds(const Tdata& data);

    // The areas the user selected; null in editions without an area scheme.
    std::unique_ptr<TArea> selected_area;
    // Species may be listed although none of their recordings can be played.
    bool shows_all_species = false;
    // Disc indexes of the audio CDs that may be played.
    TByteSet used_audio_cds;
};

// Quality levels of the recording filters.
namespace quality_level
{
inline constexpr int best = 1; // class A and X
inline constexpr int good = 2; // and B
inline constexpr int all = 3;
} // namespace quality_level

// --- Recording filters.

// "A" and "X" pass every level, "B" levels 2 and 3, every other class (a space too) level 3.
bool class_passes(char quality_class, int level);
// The species' own items (from the first up to the first that is not own) whose class passes,
// whose recording is playable with the CD set and, with files_only, is a sound file.
int own_recording_count(const Tspecies& species, const TByteSet& cd_set, int level,
                        bool files_only);
// Over all items of the species: the n-th (1-based) whose class passes and whose recording is
// playable; null when there are fewer.
Tcupaitem* nth_playable_item(const Tspecies& species, const TByteSet& cd_set, int level, int n);

// --- Visibility and navigation. An order is 1, 2 or 3; a family's species are those on its
// chain in the family's own order.

bool species_is_visible(const Tspecies& species, const TVisibleSpeciesAndRecordings& filter);
// The species after this one on the family's chain in the family's own order; null at its end.
Tspecies* next_in_family(const Tfamily& family, const Tspecies& species);
bool family_has_visible_species(const Tfamily& family, const TVisibleSpeciesAndRecordings& filter);
// 0 for no family.
int visible_species_count(const Tfamily* family, const TVisibleSpeciesAndRecordings& filter);
// 1-based; null when there are fewer.
Tspecies* nth_visible_species(const Tfamily& family, int n,
                              const TVisibleSpeciesAndRecordings& filter);

// Among the families of an order that have visible species, numbered from 1: how many are of
// the group, and the number of the first of them (0 when none).
struct TFamilyGroupCount
{
    int count = 0;
    int first_number = 0;
};
// animal_group_code: an animal_group code, or animal_group::all.
TFamilyGroupCount count_visible_families(const Tdata& data,
                                         const TVisibleSpeciesAndRecordings& filter,
                                         int animal_group_code, int order);
Tfamily* first_family_of_group(const Tdata& data, int animal_group_code,
                               const TVisibleSpeciesAndRecordings& filter, int order);
// The n-th (1-based) family of the order with visible species; null when there are fewer.
Tfamily* nth_visible_family(const Tdata& data, int order,
                            const TVisibleSpeciesAndRecordings& filter, int n);

// --- The species of the slide show and the sound show, in order 1. Callers ask for n from 1 to
// the count; anything else is a programming error and ends the program with a message.

int slide_show_species_count(const Tdata& data, const TVisibleSpeciesAndRecordings& filter);
Tspecies& nth_slide_show_species(const Tdata& data, int n,
                                 const TVisibleSpeciesAndRecordings& filter);
// Visible species with own recordings of the level (sound files only when asked) and, when
// required, a slide-show picture.
int playable_species_count(const Tdata& data, const TVisibleSpeciesAndRecordings& filter, int level,
                           bool slide_show_pictures_required, bool files_only);
// Counted with recordings of every kind.
Tspecies& nth_playable_species(const Tdata& data, const TVisibleSpeciesAndRecordings& filter,
                               int level, int n, bool slide_show_pictures_required);
// The visible species of order 1 that also pass the test, in list order: what a show draws from
// with one walk over the collection.
std::vector<Tspecies*> visible_species_where(const Tdata& data,
                                             const TVisibleSpeciesAndRecordings& filter,
                                             const std::function<bool(const Tspecies&)>& test);

// --- Find.

// The names a list shows: the main name comes first and is always shown.
struct TNameSettings
{
    bool show_scientific = true;
    bool show_other_language = true;
    int main_name = 2; // 1 scientific, 2 other language
};

// Where a search starts and what it found. species_index 0 stands for the family itself.
struct TFindPosition
{
    int family_number = 1;
    int species_index = 0;
};

struct TFindResult
{
    bool found = false;
    TFindPosition position;
    int matched_name = 0;                // 1 scientific, 2 other language (other names too)
    bool matched_in_other_names = false; // the species' other names held the text
    int animal_group_code = animal_group::no_species; // of the found family
};

// Searches the visible families and species of the order from the start position on (no
// wrapping) for a name that contains the text, ignoring letter case. To find the next hit, pass
// the found position with the species index one higher.
TFindResult find_name(const Tdata& data, const std::string& text, int order,
                      const TNameSettings& names, const TVisibleSpeciesAndRecordings& filter,
                      TFindPosition start);

} // namespace velmora
