#pragma once
// The records of the collection: families, species, recordings and what links them. The
// collection (Tdata) owns every record; the pointers between records are plain links that are
// null when absent. Chains (a family's species, a species' items ...) are singly linked, each
// in the order in which the loaders appended its records. Texts are Windows-1252 bytes; texts
// marked "markup" may hold the control characters 11, 12 and 13 (italic, bold, underline).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace velmora
{

class TArea; // an area scheme's set of areas (maps/)

struct Tfamily;
struct Tspecies;
struct Tsubspecies;
struct Tcupaitem;
struct Tcutpart;
struct Tbig_picture;
struct Tlocality;
struct Tperson;
struct TaudioCD;
struct Tmap_data;

// The systematic orders: 1 is the collection's own, 2 and 3 the alternative published ones.
inline constexpr int GLB_first_order = 1;
inline constexpr int GLB_last_order = 3;
// Fields kept per order, indexed 1..3 (index 0 is unused).
template <class T> using TPerOrder = std::array<T, 4>;

// Animal group codes of species and families; 2 stands for all groups in queries.
namespace animal_group
{
inline constexpr int no_species = 1;
inline constexpr int all = 2;
inline constexpr int bird = 3;
inline constexpr int mammal = 4;
inline constexpr int reptile = 5;
inline constexpr int amphibian = 6;
} // namespace animal_group

// threatened_status values.
namespace threat
{
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t vulnerable = 1; // VU
inline constexpr std::uint8_t endangered = 2; // EN
inline constexpr std::uint8_t critical = 3;   // CR
inline constexpr std::uint8_t extinct = 4;    // EX
} // namespace threat

// A percentage of 100 in a recording item means that none was given.
inline constexpr std::uint8_t GLB_no_percentage = 100;
// A time of day or date of -1 was not given.
inline constexpr int GLB_not_given = -1;

struct Tfamily
{
    std::uint8_t order = 1; // the order whose chain holds this record
    std::string scientific_name;
    std::string common_name;
    std::string folder_name; // order 1 only: folder of the family's media files
    Tspecies* first_species = nullptr;
    Tfamily* next = nullptr; // next family of the same order

    // Kept for appending species in load order.
    Tspecies* last_species = nullptr;

    // The group code of the family's first species: 6 amphibian, 5 reptile, 4 mammal, 3 bird;
    // 1 without species.
    int animal_group() const;
};

struct Tsubspecies
{
    int number = 0; // 1-based position within the species
    std::string name;
    Tsubspecies* next = nullptr;
};

// What a recording item or picture says about the subspecies.
struct Trecord_ssp_data
{
    Tsubspecies* subspecies = nullptr; // null when the name given matched none
    bool probable = false;             // the statement carried "(P)"
};

// One reference of a species to a distribution-map frame.
struct TDistributionMapRef
{
    bool is_mask = false;
    Tmap_data* map = nullptr;
};

// The thumbnail kept for a species while lists show it. The pictures module derives its image
// holder from this, so the collection can free it without knowing the image type.
class TCachedSmallPicture
{
  public:
    virtual ~TCachedSmallPicture() = default;
};

struct Tspecies
{
    Tspecies();
    ~Tspecies(); // the distribution's type is complete only in the implementation
    Tspecies(const Tspecies&) = delete;
    Tspecies& operator=(const Tspecies&) = delete;

    // A large collection has a hundred thousand species or more: the fields are grouped by size
    // so that the record takes no padding between them.
    std::string scientific_name; // genus and epithet separated by one space
    std::string common_name;
    std::string unique_id_text;    // as written in names_sc.txt: the species' index key
    std::string other_names;       // markup
    std::string species_note;      // markup
    std::string distribution_text; // markup
    std::string folder_name;       // the order-1 family's folder name
    // [1]: the species ID; [2], [3]: 0-based position in that order's species list, -1 when
    // the order lacks the species.
    TPerOrder<int> species_number{0, 0, -1, -1};
    TPerOrder<Tfamily*> family_in_order{};
    TPerOrder<Tspecies*> next_in_order{};
    // [1] and [2]; the main reference is always [1].
    std::array<TDistributionMapRef, 3> distribution_maps{};
    Tperson* credited_person = nullptr;
    Tcupaitem* first_item = nullptr; // own items first, in cupaitem.txt order
    Tbig_picture* first_picture = nullptr;
    Tsubspecies* first_subspecies = nullptr;
    // Thumbnail cache, filled and emptied by the pictures module.
    std::unique_ptr<TCachedSmallPicture> small_picture;
    // Distribution codes in the edition's area scheme; null in editions without a scheme.
    std::unique_ptr<TArea> distribution;

    // Kept for appending in load order.
    Tcupaitem* last_item = nullptr;
    Tbig_picture* last_picture = nullptr;
    Tsubspecies* last_subspecies = nullptr;

    int unique_id = 0;
    int distribution_map_count = 0; // 0, 1 or 2
    int picture_count = 0;
    int item_count = 0;
    int subspecies_count = 0;
    bool is_amphibian = false;
    bool is_reptile = false;
    bool is_mammal = false;
    bool has_small_picture = false;
    bool has_recordings = false;
    bool has_file_recordings = false;
    bool in_edition = false;
    bool has_slide_show_picture = false;
    bool subspecies_headings = false;
    bool no_subspecies_info = false;
    bool has_country_map = false;
    bool small_picture_missing = false;
    std::uint8_t small_picture_use_count = 0;
    std::uint8_t threatened_status = threat::none;

    // Amphibian, reptile, mammal, else bird (animal_group codes).
    int animal_group() const;
};

// Loading makes hundreds of thousands of items and recordings, so their small fields sit
// together and the records take no padding they need not.
struct Tcupaitem
{
    char quality_class = ' '; // 'A', 'B', 'X' or another letter; ' ' when none given
    std::uint8_t percentage = GLB_no_percentage;
    bool is_own = false;    // one of the species' own recordings (it gets a sound bar)
    std::string short_note; // markup
    std::string note;       // markup
    std::unique_ptr<Trecord_ssp_data> subspecies_data;
    Tspecies* species = nullptr;
    Tcutpart* recording = nullptr;
    Tcupaitem* next_of_species = nullptr;
    TPerOrder<Tcupaitem*> next_in_recording{};
};

// Sound-file kinds: suffix and extension of the file name. Kinds 2 to 6 hold MP3 data in a
// WAVE file.
inline constexpr int GLB_sound_file_kind_count = 8;
struct TSoundFileKind
{
    const char* suffix;
    const char* extension;
};
inline constexpr std::array<TSoundFileKind, GLB_sound_file_kind_count> GLB_sound_file_kinds{{
    {"", "WAV"},
    {"_R", "WAV"},
    {"_MF", "WAV"},
    {"_MC", "WAV"},
    {"_MT", "WAV"},
    {"_M4", "WAV"},
    {"_M2", "WAV"},
    {"_WM", "WMA"},
}};

struct Tcutpart
{
    std::string recording_id; // cutparts.txt line 1: the index key
    int tape_number = 0;
    char tape_letter = ' ';
    int cut_number = 0;
    char cut_letter = ' ';
    bool is_file = true;
    std::uint8_t sound_file_kind = 0; // 0..7, files only
    bool length_is_estimate = true;
    TaudioCD* audio_cd = nullptr; // CD stretches only
    int cd_track = 0;             // 1-based
    int cd_offset_ms = 0;
    int length_ms = 0;
    int time_of_day = GLB_not_given;    // HHMM as a number
    int recording_date = GLB_not_given; // DDMMYY as a number
    int group_number = 0;
    std::string text_1; // markup
    std::string text_2; // markup
    Tperson* recordist = nullptr;
    Tlocality* locality = nullptr;
    TPerOrder<Tcupaitem*> first_item_in_order{};

    // Kept for appending items in load order (order 1).
    Tcupaitem* last_item = nullptr;
};

struct TaudioCD
{
    int disc_number = 0; // the tape number of its recordings
    int disc_index = 0;  // 1-based position in othermedia.txt
    std::string label;
    std::string title;
    std::string fourth_text; // web address of the CD's page
    bool on_disc = false;    // its tracks are files in "Audio CDs/" + folder_name
    std::string folder_name;
    std::string disc_signature;
    bool copied_to_hard_disk = false;
    std::string hard_disk_directory;
};

struct Tbig_picture
{
    Tspecies* species = nullptr;
    std::unique_ptr<Trecord_ssp_data> subspecies_data;
    Tperson* photographer = nullptr;
    int picture_date = GLB_not_given; // DDMMYY as a number
    std::string caption;              // markup
    Tlocality* locality = nullptr;
    bool in_slide_show = false;
    int picture_number = 0; // 1-based within the species
    Tbig_picture* previous = nullptr;
    Tbig_picture* next = nullptr;
};

// A coordinate: degrees * 6000 + minutes * 100 + seconds, negative in the southern and
// western halves.
struct TCoordinate
{
    int value = 0;
    bool seconds_given = false;
};

struct Tlocality
{
    std::string key;
    std::string name; // "ZERO LOCATION" (any case): no locality
    std::string region;
    std::string country;
    std::string remark;
    std::string short_description; // markup
    std::string site_description;  // page in "localities/", optionally "#" anchor
    TCoordinate second_coordinate;
    TCoordinate first_coordinate;
    bool shows_country = true;

    bool is_zero_location() const;
    // Both coordinates 0: no position.
    bool has_position() const;
};

struct Tperson
{
    std::string name; // the index key
    std::string info_1;
    std::string info_2;
    std::string link; // an address the person window opens
};

// Frame of a distribution map: the corners of the species' map bitmap in decimal degrees.
struct Tmap_data
{
    std::string name; // the index key
    int number = 0;
    double west_longitude = 0;
    double north_latitude = 0;
    double east_longitude = 0;
    double south_latitude = 0;
};

} // namespace velmora
