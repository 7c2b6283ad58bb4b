#pragma once
// The demo collection: a complete, fictional edition of the series, made from a fixed seed so
// that every run writes the same disc. It is first built as a plain description
// (TDemoCollection), which is also the manifest of what was written, and then written out: the
// edition file and every data table. Each kind of media file is written by its own step from
// the same description.

#include "core/edition.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::demo
{

struct TDemoOptions
{
    int edition = 101;       // 101..116
    std::optional<int> code; // written into the edition file instead of the edition's own code
    int families = 7;
    int species_per_family = 0; // 0: three to six, varying from family to family
    std::uint32_t seed = 20240611;
    // The media files: the sound files of the recordings, the track files of the audio CDs on
    // the disc and the images of the others, the spoken names and the thumbnails; without them
    // only the tables and the edition file are written.
    bool sounds = false;
};

// Sound files take time and room; a collection with more recordings than this gets none.
inline constexpr int demo_max_recordings_with_sounds = 2000;
// The folder below the collection that holds the images of the audio CDs not on the disc.
inline constexpr const char* demo_cd_images_folder = "cd-images";

// The largest collection the tables can describe.
inline constexpr int demo_max_families = 300;
inline constexpr int demo_max_species_per_family = 400;

struct TDemoPerson
{
    std::string name;
    std::string info_1;
    std::string info_2;
    std::string link;
};

struct TDemoMap
{
    std::string name;
    int number = 0;
    double west = 0;
    double east = 0;
    double north = 0;
    double south = 0;
};

struct TDemoLocality
{
    std::string key;
    std::string name;
    std::string region;
    std::string country;
    std::string remark;
    std::string short_description; // with <I>/<B>/<U> tags
    int first_coordinate = 0;      // degrees * 6000 + minutes * 100 + seconds
    bool first_seconds = false;
    int second_coordinate = 0;
    bool second_seconds = false;
    std::string site_description; // page in "localities/", maybe with "#anchor"; empty: none
};

struct TDemoAudioCD
{
    int disc_number = 0;
    std::string label;
    std::string title;
    std::string web_address;
    bool on_disc = false;
    std::string folder_name;
    std::vector<int> track_seconds; // length of each track
    // Track count, then ";" and the length in seconds of each of the first 25 tracks.
    std::string signature() const;
};

struct TDemoRecording
{
    std::string id; // tape number, tape letter, four-digit cut number, cut letter (optional)
    int tape_number = 0;
    char tape_letter = 'A';
    int cut_number = 0;
    char cut_letter = ' ';
    bool is_file = true;
    int sound_file_kind = 0;  // files: 0..7
    int length_seconds = 0;   // files: as written; below 1 is written as an empty field
    int cd_track = 0;         // CD stretches
    int cd_offset_tenths = 0; // -1: the CD field has no offset
    int cd_length_tenths = 0;
    int time_of_day = -1; // HHMM; -1 not given
    int date = -1;        // DDMMYY; -1 not given
    std::string locality_key;
    std::string recordist; // empty: none
    std::string text_1;
    std::string text_2;
    int group_number = 0;
    int species_unique_id = 0; // the species it was made for (its first own item)
};

struct TDemoItem
{
    std::string recording_id;
    bool is_own = false;
    char quality = ' ';              // ' ': none given
    int percentage = 100;            // 100: none given
    bool percentage_unknown = false; // written "?" (no percentage)
    std::string subspecies;          // empty: no statement
    bool probable = false;
    std::string short_note;
    std::string note;
    std::string note_continued;
};

struct TDemoPicture
{
    std::string subspecies; // empty: no statement
    bool probable = false;
    std::string photographer; // empty: none
    int date = -1;
    std::string locality_key;  // empty: none
    bool in_slide_show = true; // false: marked "NSS"
    std::string caption;
};

struct TDemoMapReference
{
    std::string map_name;
    bool is_mask = false;
    bool is_main = false;
};

// Animal groups as the collection codes them.
inline constexpr int demo_bird = 3;
inline constexpr int demo_mammal = 4;
inline constexpr int demo_reptile = 5;
inline constexpr int demo_amphibian = 6;

struct TDemoSpecies
{
    std::string scientific_name;
    std::string common_name;
    std::string other_names;       // tags allowed
    std::string species_note;      // tags and line feeds allowed
    std::string distribution_text; // tags allowed
    int species_id = 0;
    int unique_id = 0;
    int animal_group = demo_bird;
    bool has_small_picture = false;
    bool subspecies_headings = false;
    bool no_subspecies_info = false;
    bool has_country_map = false;                  // edition 111
    std::vector<TDemoMapReference> map_references; // as written; the main one first once loaded
    int threatened_status = 0;                     // 0 none, 1 VU, 2 EN, 3 CR, 4 EX
    std::string threat_code;                       // as written after "T("
    std::string distribution_codes;
    bool in_edition = true;
    int credited_person = 0; // 0 none, 1..4
    std::vector<std::string> subspecies;
    std::vector<TDemoItem> items; // own items first
    std::vector<TDemoPicture> pictures;

    bool has_recordings() const { return !items.empty(); }
};

struct TDemoFamily
{
    std::string scientific_name;
    std::string common_name;
    std::string folder_name;
    int animal_group = demo_bird;
    std::vector<TDemoSpecies> species;
};

// An alternative systematic order as written in syst_ord.txt.
struct TDemoOrderFamily
{
    std::string scientific_name;
    std::string common_name;
    std::vector<int> species; // unique IDs, in the order's sequence; empty: dropped on loading
};
struct TDemoOrderEntry
{
    int family_number = 0; // 1-based position in the order's family list as written
    int unique_id = 0;     // may name a species of another edition (skipped on loading)
};
struct TDemoOrder
{
    std::vector<TDemoOrderFamily> families;
    std::vector<TDemoOrderEntry> entries;
};

struct TDemoCollection
{
    TEdition edition;
    int code = 0; // first line of the edition file
    std::vector<TDemoPerson> persons;
    std::vector<TDemoMap> maps;
    std::vector<TDemoLocality> localities;
    std::vector<TDemoAudioCD> audio_cds;
    std::vector<TDemoFamily> families;
    std::vector<TDemoRecording> recordings;
    bool has_other_orders = false;          // syst_ord.txt is written (the edition offers order 3)
    std::array<TDemoOrder, 2> other_orders; // orders 2 and 3

    const TDemoSpecies* find_species(int unique_id) const;
    const TDemoRecording* find_recording(const std::string& id) const;
    const TDemoAudioCD* find_audio_cd(int disc_number) const;
};

// The first code of an edition's row; false for a number outside 101..116.
bool demo_edition_code(int edition, int& code);

// Checks the options; an empty result means they are usable, otherwise it says what is wrong.
std::string check_demo_options(const TDemoOptions& options);

// The description of the collection for the options (deterministic). Throws
// std::invalid_argument for options that check_demo_options refuses.
TDemoCollection build_demo_collection(const TDemoOptions& options);

// Writes "PROGR_NM.TXT" and every data table into folder (ending in a separator); a table the
// collection does not have is removed from the folder.
void write_demo_edition_file(const TDemoCollection& collection, const std::string& folder);
void write_demo_tables(const TDemoCollection& collection, const std::string& folder);

// The image of an audio CD that is not on the disc: "cd-images/<folder name>.cue" below the
// collection, its BIN beside it.
std::string demo_cd_image_file(const TDemoAudioCD& cd);
// Writes the recordings' sound files below "tapes/", the tracks of the CDs on the disc below
// "Audio CDs/<folder name>/" ("Track 01.wav" ...) and the image of every other CD. Throws
// std::runtime_error when a file cannot be written.
void write_demo_sounds(const TDemoCollection& collection, const std::string& folder);
// Writes every species' spoken name below "voices/lang1/" (English) and "voices/lang2/" (the
// edition's other language), spoken by espeak-ng. Throws std::runtime_error when espeak-ng is
// missing or a file cannot be written.
void write_demo_voices(const TDemoCollection& collection, const std::string& folder);

// Writes the thumbnail of every species that has one below "smalpict/" (JPEG, every third one
// scrambled). Throws std::runtime_error when a file cannot be written.
void write_demo_small_pictures(const TDemoCollection& collection, const std::string& folder);
// Writes a photograph for every picture of every species below "big_pict/" (JPEG in a few
// sizes, every third one scrambled). Throws std::runtime_error when a file cannot be written.
void write_demo_photographs(const TDemoCollection& collection, const std::string& folder);

// Writes a distribution drawing below "distmaps/" for every map frame of every species (the
// main frame's is number 1), in turn plain, run-length coded and in the compressed format, and
// the site description pages below "localities/". Throws std::runtime_error when a file cannot
// be written.
void write_demo_distribution_maps(const TDemoCollection& collection, const std::string& folder);
void write_demo_site_descriptions(const TDemoCollection& collection, const std::string& folder);

// Writes a play list of three of the collection's sound-file recordings (the second twice).
void write_demo_play_list(const TDemoCollection& collection, const std::string& path);

// Builds the collection and writes it into out_dir (created when missing); returns what was
// written. Throws std::invalid_argument for bad options (also for sounds in a collection of more
// than demo_max_recordings_with_sounds recordings), std::runtime_error when writing fails.
TDemoCollection generate_demo_collection(const TDemoOptions& options, const std::string& out_dir);

} // namespace velmora::demo
