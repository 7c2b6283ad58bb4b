#pragma once
// The collection: everything the program knows about the content of a collection disc. It is
// built once at start-up by the loaders and read by every other part of the program. It owns all
// records; each keyed lookup goes through a sorted, case-insensitive index in which the first
// record added with a key is the one found.

#include "core/settings.h"
#include "data/data_reader.h"
#include "data/records.h"
#include "data/string_index.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// An own recording item of a species and its 1-based position among the species' own items.
struct TItemPosition
{
    Tcupaitem* item = nullptr;
    int position = 0;
};

// The parts of a recording ID: leading digits, a letter, digits, a letter (space when none).
struct TRecordingKey
{
    int tape_number = 0;
    char tape_letter = ' ';
    int cut_number = 0;
    char cut_letter = ' ';
    auto operator<=>(const TRecordingKey&) const = default;
};

class Tdata
{
  public:
    // The reader gets the QL_DATA texts of the program's text file.
    Tdata();
    explicit Tdata(TMissingSectionTexts texts);
    ~Tdata();
    Tdata(const Tdata&) = delete;
    Tdata& operator=(const Tdata&) = delete;

    // --- The data-file reader, used by the loaders; released when loading ends.
    TDataReader& reader() { return reader_; }
    void release_reader() { reader_.release(); }

    // --- Families, per order 1..3.
    int family_count(int order) const;
    Tfamily* first_family(int order) const;
    // Takes the order's families and chains them in the given order (replacing the earlier
    // chain of that order); each gets the order number.
    void set_families(int order, std::vector<std::unique_ptr<Tfamily>> families);
    bool order_complete(int order) const;
    void set_order_complete(int order, bool complete);
    // When the order is not complete: "There is at least one species not in the <name> order."
    // with the caption "Warning".
    void warn_if_order_incomplete(int order) const;

    // --- Species.
    // Takes the species, appends it to the family's order-1 chain and enters it into the
    // species index under its unique_id_text.
    Tspecies& add_species(Tfamily& family, std::unique_ptr<Tspecies> species);
    // Appends an already added species to a family's chain of order 2 or 3.
    void link_species_in_order(int order, Tfamily& family, Tspecies& species);
    Tsubspecies& add_subspecies(Tspecies& species, std::string name);
    // Every species, in load order (the order-1 chains, family by family).
    const std::vector<std::unique_ptr<Tspecies>>& all_species() const { return species_; }
    // The species whose key is the ID written in decimal; null when none.
    Tspecies* find_species(int unique_id) const;
    Tspecies* find_species_by_key(std::string_view key) const { return species_index_.find(key); }
    const TStringIndex<Tspecies>& species_index() const { return species_index_; }

    // --- People.
    // The first person added becomes the default person.
    Tperson& add_person(std::unique_ptr<Tperson> person);
    Tperson* default_person() const { return default_person_; }
    Tperson* find_person_by_name(std::string_view name) const { return person_index_.find(name); }
    // The n-th person (1-based, index order) whose upper-cased name contains the upper-cased
    // fragment; null when there are fewer.
    Tperson* find_person(const std::string& fragment, int n) const;
    const TStringIndex<Tperson>& person_index() const { return person_index_; }

    // --- Map frames.
    Tmap_data& add_map(std::unique_ptr<Tmap_data> map);
    Tmap_data* find_map(std::string_view name) const { return map_index_.find(name); }

    // --- Localities.
    Tlocality& add_locality(std::unique_ptr<Tlocality> locality);
    Tlocality* find_locality(std::string_view key) const { return locality_index_.find(key); }
    const TStringIndex<Tlocality>& locality_index() const { return locality_index_; }
    // Enters every locality with a site description page, in key order, under its
    // locality_text; called once after locality.txt.
    void index_site_descriptions();
    const TStringIndex<Tlocality>& localities_with_site_description() const
    {
        return site_description_index_;
    }

    // --- Audio CDs of the set, in othermedia.txt order (disc index 1, 2 ...).
    TaudioCD& add_audio_cd(std::unique_ptr<TaudioCD> cd);
    const std::vector<std::unique_ptr<TaudioCD>>& audio_cds() const { return audio_cds_; }
    int audio_cd_count() const { return static_cast<int>(audio_cds_.size()); }
    TaudioCD* find_audio_cd(int disc_number) const;
    TaudioCD* find_audio_cd_by_key(std::string_view key) const { return audio_cd_index_.find(key); }
    // Number of CDs whose tracks are not on the disc as files.
    int cds_not_on_disc() const;
    // Section AUDIO CDS: the set of copied CDs and, per CD, its short-name key and folder.
    // The program calls this when it ends.
    void write_audio_cd_settings() const;

    // --- Recordings and recording items.
    // Takes a recording whose ID and ID parts (tape and cut number and letter) are set and
    // enters it into the recordings index.
    Tcutpart& add_recording(std::unique_ptr<Tcutpart> recording);
    // Every recording, in load order.
    const std::vector<std::unique_ptr<Tcutpart>>& recordings() const { return recordings_; }
    Tcutpart* find_recording_by_key(std::string_view key) const
    {
        return recording_index_.find(key);
    }
    const TStringIndex<Tcutpart>& recording_index() const { return recording_index_; }
    // Reads a recording ID text (see recording_id_text) and returns the first recording in
    // index order with the same tape number, tape letter, cut number and cut letter.
    Tcutpart* find_recording(const std::string& id_text) const;
    // Takes an item whose species and recording are set and appends it to the species' chain
    // (item_count grows) and to the recording's order-1 chain.
    Tcupaitem& append_item(std::unique_ptr<Tcupaitem> item);
    // Replaces a recording's item chain of order 2 or 3.
    void set_recording_chain(int order, Tcutpart& recording, const std::vector<Tcupaitem*>& items);

    // --- Pictures.
    // Takes a picture whose species is set and appends it to the species' chain: its number
    // and previous link follow, picture_count grows.
    Tbig_picture& append_picture(std::unique_ptr<Tbig_picture> picture);

    // --- Lookups over the chains.
    TItemPosition item_position(const Tspecies& species, const Tcutpart& recording) const;
    static int position_of_item(const Tcupaitem& item);
    static int position_of_picture(const Tbig_picture& picture);
    // The n-th picture, the last one when n exceeds the count; null without pictures.
    static Tbig_picture* nth_picture(const Tspecies& species, int n);
    // From the given picture (none: the first, going forward) the next or previous one; with
    // the filter on, only pictures whose subspecies data names the given subspecies (none
    // matches only pictures without subspecies data).
    static Tbig_picture* next_picture(const Tspecies& species, bool filter_on,
                                      const Tsubspecies* subspecies, bool backwards,
                                      const Tbig_picture* from);
    // A file is always playable; a CD stretch when its CD's disc index is in the set.
    static bool recording_is_playable(const Tcutpart& recording, const TByteSet& cd_set);
    // "Birds", "Mammals", "Reptiles", "Frogs and Toads" (Spanish forms in Spanish editions);
    // other codes give name_otherwise unchanged.
    static std::string animal_group_name(int animal_group_code,
                                         const std::string& name_otherwise = {});

    // --- The per-species media state cached at run time.
    // Clears the small-picture-missing flag of every species.
    void forget_missing_small_pictures();
    // After the base directory changed: what was missing may be there now.
    void reset_cached_media_state() { forget_missing_small_pictures(); }

  private:
    TDataReader reader_;
    TPerOrder<int> family_count_{};
    TPerOrder<Tfamily*> first_family_{};
    TPerOrder<bool> order_complete_{false, true, false, false};
    Tperson* default_person_ = nullptr;

    TPerOrder<std::vector<std::unique_ptr<Tfamily>>> families_;
    std::vector<std::unique_ptr<Tspecies>> species_;
    std::vector<std::unique_ptr<Tsubspecies>> subspecies_;
    std::vector<std::unique_ptr<Tperson>> persons_;
    std::vector<std::unique_ptr<Tmap_data>> maps_;
    std::vector<std::unique_ptr<Tlocality>> localities_;
    std::vector<std::unique_ptr<TaudioCD>> audio_cds_;
    std::vector<std::unique_ptr<Tcutpart>> recordings_;
    std::vector<std::unique_ptr<Tcupaitem>> items_;
    std::vector<std::unique_ptr<Tbig_picture>> pictures_;

    TStringIndex<Tlocality> site_description_index_;
    TStringIndex<TaudioCD> audio_cd_index_;
    TStringIndex<Tmap_data> map_index_;
    TStringIndex<Tspecies> species_index_;
    TStringIndex<Tlocality> locality_index_;
    TStringIndex<Tperson> person_index_;
    TStringIndex<Tcutpart> recording_index_;
    // The recordings of the index sorted by the parts of their ID, and of equal parts in index
    // order. Only play lists look recordings up this way, so the list is made at the first
    // lookup after recordings were added rather than while loading.
    struct TRecordingByParts
    {
        TRecordingKey key;
        Tcutpart* recording;
    };
    void sort_recordings_by_parts() const;
    mutable std::vector<TRecordingByParts> recordings_by_parts_;
    mutable std::size_t recordings_sorted_by_parts_ = 0; // recordings_ covered by that list
};

// --- Texts and names derived from records.

// The family folder name; longer than 8 characters: "." after the 8th, cut to 12 characters.
std::string folder_name_8_3(const Tspecies& species);
// prefix + folder_name_8_3 + separator + unique ID + suffix.
std::string species_media_file_name(const Tspecies& species, const std::string& prefix,
                                    const std::string& suffix);
// "." and the number right-aligned in three places, a leading blank "j", a second one "p":
// 1 gives ".jp1", 12 ".j12", 123 ".123".
std::string picture_file_suffix(int picture_number);
// Relative to the recordings folder: tape folder, separator, file name ("05/A07_MF.WAV").
std::string recording_file_name(const Tcutpart& recording);
// Tape folder alone: the tape number, a single digit with a leading "0".
std::string recording_tape_folder(const Tcutpart& recording);
// The form play lists store: "%.5d" tape, tape letter, "%.5d" cut, cut letter.
std::string recording_id_text(const Tcutpart& recording);
// Reads that form back (leading digits, a character, digits, a character); false when the text
// does not have it.
bool parse_recording_id_text(const std::string& text, TRecordingKey& key);
// "Turdus merula" gives "T. m."; "PH" and "TH" keep both letters; "??" stays.
std::string abbreviated_scientific_name(const std::string& scientific_name);
// Name (region, country). remark; empty for a "ZERO LOCATION".
std::string locality_text(const Tlocality& locality);
// Both coordinates with degrees, minutes, seconds and the hemisphere labels of QL_MAPWN.
std::string coordinates_text(const Tlocality& locality);
// One coordinate in the same form with the given hemisphere label.
std::string coordinate_text(const TCoordinate& coordinate, const std::string& label);
// sign * (|value| div 6000 + (|value| mod 6000) / 6000).
double decimal_degrees(int coordinate);
// The name in italics (unless it contains "unnamed"); "undescribed taxon" in Spanish.
std::string subspecies_display_name(const Tsubspecies& subspecies);
// Appends the statement of one item or picture to text (section SSP of the text file).
void append_subspecies_statement(std::string& text, const Trecord_ssp_data& statement,
                                 bool name_subspecies);
// "*" + title characters 5..19 + the 15 characters from position (length - 15) + "*".
std::string cd_short_name_key(const std::string& cd_title);

} // namespace velmora
