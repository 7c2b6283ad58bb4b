#pragma once
// What a species list says about a recording: the description beside its quality letter (with
// the marks of recordings that belong together), its three detail lines (facts, place and time,
// other species heard), and the nine texts the sound bars and the MP3 export take from it. Also
// the list's view state, kept under "Visible" in the window's settings section: which regions
// and families are unfolded, which entry is at the top and which one is current.

#include "data/records.h"

#include <array>
#include <string>
#include <vector>

namespace velmora
{

class SHST_TShowStringsData;
class TShowStrings;
class TVisibleSpeciesAndRecordings;

// The settings key of a list's view state.
inline constexpr const char* SHST_visible_key = "Visible";
// The publisher named in the texts of a recording.
inline constexpr const char* SHST_publisher = "Quenlow";
// The years the album text of a recording names, in brackets after the title and version.
inline constexpr const char* SHST_album_years = "1994-2009";
// Groups of recordings that belong together get one to this many marks; later groups none.
inline constexpr int SHST_marked_group_limit = 10;

// The species' recordings that the list shows, in order: its own items (the chain up to the
// first item that is not its own) whose recording can be played with the filter's audio CDs.
std::vector<Tcupaitem*> visible_recording_nodes(const Tspecies& species,
                                                const TVisibleSpeciesAndRecordings& filter);

// The text beside the quality letter: the node's description; a note naming the country when
// the recording was made outside the edition's home countries (in edition 101: outside the
// selected areas); and, when the recording belongs to a group of at least two of the species'
// shown recordings with the same group number, as many "* " as the group's number (groups
// numbered in list order).
std::string recording_description(const Tcupaitem& node, const SHST_TShowStringsData& settings);

struct TRecordingDetails
{
    std::string facts;          // subspecies statement, remarks, recordist
    std::string place_and_time; // locality, time and date
    std::string other_species;  // the other species heard; empty: the line is left out
    bool empty() const { return facts.empty() && place_and_time.empty() && other_species.empty(); }
};

// The texts of the three detail lines. with_coordinates adds the locality's coordinates after it
// (for the texts handed out of the list).
TRecordingDetails recording_details(const Tcupaitem& node, const SHST_TShowStringsData& settings,
                                    bool with_coordinates = false);

// The nine texts of one recording for MP3 tags and file names; none holds markup.
struct TRecordingTexts
{
    std::string species_name;  // display name with the recording's subspecies
    std::string publisher;     // "Quenlow"
    std::string album;         // title, version and years of the edition
    std::string comment;       // description, facts, place and time, other species; CR LF apart
    std::string recordist;     // the recordist's name
    std::string other_species; // the other-species line
    std::string description;   // the node's description
    std::string family_name;   // the family's main name in the list's order
    std::string scientific_name;
};

TRecordingTexts describe_recording(const Tcupaitem& node, const SHST_TShowStringsData& settings);

// Who needs the texts of a recording (sound bars, the MP3 export) asks a list for them.
class TRecordingDescriptionService
{
  public:
    virtual ~TRecordingDescriptionService() = default;
    virtual TRecordingTexts describe_recording(const Tcupaitem& node) const = 0;
};

// --- The view state.

// Region flags are kept for regions 1..6 (index 0 unused); the lists use regions 3 to 6.
inline constexpr int SHST_region_flag_count = 6;
inline constexpr int SHST_max_saved_unfolded_families = 20;

struct TViewState
{
    std::array<bool, SHST_region_flag_count + 1> region_unfolded{};
    int top_region = 1;
    int top_family = 1;
    int top_species = 0;
    int current_family = 1;
    int current_species = 0;
    std::vector<int> unfolded_families; // at most 20
};

// Reads a "Visible" text. The region flags come first when the first item has at least six
// characters; otherwise every region counts as unfolded. The five numbers default to 1, 1, 0,
// 1, 0 (top region within 1..6); a number that does not parse ends reading, and then no
// unfolded family is read. Unfolded families: until 20 are read, skipping items that do not
// parse.
TViewState parse_view_state(const std::string& text);
// The "Visible" text; the region flags only when with_region_flags.
std::string view_state_text(const TViewState& state, bool with_region_flags);

// The state of a built list: the entry at the top of the view (the engine's viewport), the
// current entry and the unfolded families from the top one on, as far as the view reaches.
TViewState current_view_state(const TShowStrings& list);
// The "Visible" text of the list (region flags in editions with regions).
std::string write_view_state(const TShowStrings& list);

// Rebuilds the list's top level from its settings, unfolds the saved regions and families, makes
// the saved current entry current (the first entry when it is not in the list) and returns the
// scroll position: the y of the top species' header, else of the top family's, else 0.
int restore_view_state(TShowStrings& list, const std::string& text);
int restore_view_state(TShowStrings& list, const TViewState& state);

} // namespace velmora
