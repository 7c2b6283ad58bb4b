/*
 * Keeps the records of the collection and derives texts and file names from them. Tdata owns the
 * records through vectors of unique_ptr, so their addresses stay the same while the vectors grow
 * and the plain pointers in chains and indexes remain valid. Adding a record stores it and then
 * indexes it or appends it to the chains it belongs to, so the order of calls becomes the order of
 * the chains. Lookup by the parts of a recording ID uses a list that is sorted when first needed.
 * The free functions at the end build names, keys and captions from the records.
 */
#include "data/collection.h"

#include "areas/area.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/text_section.h"
#include "core/utilities.h"
#include "data/catalogue_loader.h"
#include "platform/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velmora
{

namespace
{

constexpr TTextSection subspecies_texts{"SSP"};
constexpr TTextSection map_window_texts{"QL_MAPWN"};
// Four lines are used from here: 10 and 11 for the first coordinate, 12 and 13 for the second, the
// non-negative label first.
constexpr int first_hemisphere_label_line = 10;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The format must take exactly one int. snprintf cuts at the buffer size, and the short formats
// used here stay well below 32 characters.
std::string formatted(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Pascal-style copy: 1-based start (below 1 counts as 1), cut at the end of the text.
std::string copy_from_position(const std::string& text, long start, std::size_t count)
{
    if (start < 1)
        start = 1;
    const auto index = static_cast<std::size_t>(start - 1);
    // substr throws for a start beyond the end, so such a start gives an empty text here.
    if (index >= text.size())
        return {};
    return text.substr(index, count);
}

const char* order_name(int order)
{
    return order == 2 ? "Clements" : "Sibley and Monroe";
}

// Guards the arrays that are indexed by order. With an order out of range the setters do nothing
// and the getters return 0, null or false.
bool valid_order(int order)
{
    return order >= GLB_first_order && order <= GLB_last_order;
}

} // namespace

// --- Records.

Tspecies::Tspecies() = default;
Tspecies::~Tspecies() = default;

// The first flag that is set wins, in this sequence; a species with none of them counts as a bird.
int Tspecies::animal_group() const
{
    if (is_amphibian)
        return animal_group::amphibian;
    if (is_reptile)
        return animal_group::reptile;
    if (is_mammal)
        return animal_group::mammal;
    return animal_group::bird;
}

// The first species speaks for the whole family, so a family is expected not to mix groups.
int Tfamily::animal_group() const
{
    return first_species ? first_species->animal_group() : animal_group::no_species;
}

bool Tlocality::is_zero_location() const
{
    return GLB_upper_case(name) == "ZERO LOCATION";
}

// Both coordinates at 0 stand for no position. A single 0 is a real value, for example a place on
// the equator.
bool Tlocality::has_position() const
{
    return first_coordinate.value != 0 || second_coordinate.value != 0;
}

// --- The collection.

Tdata::Tdata() : Tdata(missing_section_texts_from_textfile()) {}

Tdata::Tdata(TMissingSectionTexts texts) : reader_(std::move(texts)) {}

Tdata::~Tdata() = default;

int Tdata::family_count(int order) const
{
    return valid_order(order) ? family_count_[order] : 0;
}

Tfamily* Tdata::first_family(int order) const
{
    return valid_order(order) ? first_family_[order] : nullptr;
}

// Takes over the families and chains them in the order of the vector. The families held before for
// this order are destroyed, so pointers to them, such as family_in_order of a species, must be
// linked anew with link_species_in_order.
void Tdata::set_families(int order, std::vector<std::unique_ptr<Tfamily>> families)
{
    if (!valid_order(order))
        return;
    Tfamily* previous = nullptr;
    for (auto& family : families)
    {
        family->order = static_cast<std::uint8_t>(order);
        family->next = nullptr;
        (previous ? previous->next : first_family_[order]) = family.get();
        previous = family.get();
    }
    // The loop did not run, so the head would still point to an old family that is destroyed two
    // statements below.
    if (families.empty())
        first_family_[order] = nullptr;
    // Has to be read before the move, which empties the vector.
    family_count_[order] = static_cast<int>(families.size());
    families_[order] = std::move(families);
}

bool Tdata::order_complete(int order) const
{
    return valid_order(order) && order_complete_[order];
}

void Tdata::set_order_complete(int order, bool complete)
{
    // The first order cannot be changed through this setter, and warn_if_order_incomplete never
    // warns about it either.
    if (valid_order(order) && order != GLB_first_order)
        order_complete_[order] = complete;
}

void Tdata::warn_if_order_incomplete(int order) const
{
    if (order == GLB_first_order || !valid_order(order) || order_complete(order))
        return;
    GLB_message_with_caption(std::string("There is at least one species not in the ") +
                                 order_name(order) + " order.",
                             "Warning", mb::ok);
}

// Links the species in the first order only; other orders need their own call of
// link_species_in_order. The index key is unique_id_text, while find_species searches with the
// decimal form of the number, so the two must agree for that lookup to succeed.
Tspecies& Tdata::add_species(Tfamily& family, std::unique_ptr<Tspecies> species)
{
    // Taken before the move leaves the pointer empty; the object itself stays where it is.
    Tspecies& added = *species;
    species_.push_back(std::move(species));
    link_species_in_order(GLB_first_order, family, added);
    species_index_.add(added.unique_id_text, &added);
    return added;
}

// Appends at the end of the family. A family belongs to one order and needs a single tail pointer,
// while a species sits in one family per order and keeps its links in arrays. Linking a species
// twice in the same order would break the chain, as its next pointer is reset.
void Tdata::link_species_in_order(int order, Tfamily& family, Tspecies& species)
{
    if (!valid_order(order))
        return;
    species.family_in_order[order] = &family;
    species.next_in_order[order] = nullptr;
    (family.last_species ? family.last_species->next_in_order[order] : family.first_species) =
        &species;
    family.last_species = &species;
}

Tsubspecies& Tdata::add_subspecies(Tspecies& species, std::string name)
{
    auto subspecies = std::make_unique<Tsubspecies>();
    subspecies->name = std::move(name);
    // Numbers run from 1 in the order of the calls, within the species.
    subspecies->number = ++species.subspecies_count;
    (species.last_subspecies ? species.last_subspecies->next : species.first_subspecies) =
        subspecies.get();
    species.last_subspecies = subspecies.get();
    subspecies_.push_back(std::move(subspecies));
    return *subspecies_.back();
}

Tspecies* Tdata::find_species(int unique_id) const
{
    return species_index_.find(std::to_string(unique_id));
}

Tperson& Tdata::add_person(std::unique_ptr<Tperson> person)
{
    Tperson& added = *person;
    persons_.push_back(std::move(person));
    person_index_.add(added.name, &added);
    // The first person added becomes the default, so the order of the people table matters.
    if (!default_person_)
        default_person_ = &added;
    return added;
}

// Returns the n-th person, in key order, whose name contains the fragment in any case. An n of 1
// or less gives the first match.
Tperson* Tdata::find_person(const std::string& fragment, int n) const
{
    const std::string wanted = GLB_upper_case(fragment);
    // n is lowered only for names that match, because the right side of && is not evaluated
    // otherwise. With n = 3 the third match brings it to 0.
    for (const auto& [name, person] : person_index_.in_key_order())
        if (contains(GLB_upper_case(std::string(name)), wanted) && --n <= 0)
            return person;
    return nullptr;
}

Tmap_data& Tdata::add_map(std::unique_ptr<Tmap_data> map)
{
    Tmap_data& added = *map;
    maps_.push_back(std::move(map));
    map_index_.add(added.name, &added);
    return added;
}

Tlocality& Tdata::add_locality(std::unique_ptr<Tlocality> locality)
{
    Tlocality& added = *locality;
    localities_.push_back(std::move(locality));
    locality_index_.add(added.key, &added);
    return added;
}

// Rebuilds the index from nothing. The keys are display texts, so it must run again when
// localities are added or their names, regions or remarks change.
void Tdata::index_site_descriptions()
{
    site_description_index_.clear();
    for (const auto& [key, locality] : locality_index_.in_key_order())
        if (!locality->site_description.empty())
            site_description_index_.add(locality_text(*locality), locality);
}

TaudioCD& Tdata::add_audio_cd(std::unique_ptr<TaudioCD> cd)
{
    TaudioCD& added = *cd;
    audio_cds_.push_back(std::move(cd));
    audio_cd_index_.add(std::to_string(added.disc_number), &added);
    return added;
}

TaudioCD* Tdata::find_audio_cd(int disc_number) const
{
    return audio_cd_index_.find(std::to_string(disc_number));
}

int Tdata::cds_not_on_disc() const
{
    return static_cast<int>(std::count_if(audio_cds_.begin(), audio_cds_.end(),
                                          [](const auto& cd) { return !cd->on_disc; }));
}

// Counterpart of load_audio_cd_settings: the set holds the disc indexes of the copied CDs, and
// title key and directory are written for each CD under its index.
void Tdata::write_audio_cd_settings() const
{
    const TIniWriteBatch settings;
    TByteSet copied;
    // The set is addressed with the indexes 1 to 255; a disc outside that range is left out of it.
    for (const auto& cd : audio_cds_)
        if (cd->copied_to_hard_disk && cd->disc_index >= 1 && cd->disc_index <= 255)
            copied.set(static_cast<std::size_t>(cd->disc_index));
    GLB_write_ini_byte_set(GLB_audio_cds_section, GLB_cds_on_hard_disk_key, copied);
    for (const auto& cd : audio_cds_)
    {
        const std::string n = std::to_string(cd->disc_index);
        GLB_write_ini_string(GLB_audio_cds_section, GLB_short_name_key_prefix + n,
                             cd_short_name_key(cd->title));
        GLB_write_ini_string(GLB_audio_cds_section, GLB_hard_disk_directory_key_prefix + n,
                             cd->hard_disk_directory);
    }
}

Tcutpart& Tdata::add_recording(std::unique_ptr<Tcutpart> recording)
{
    Tcutpart& added = *recording;
    recordings_.push_back(std::move(recording));
    recording_index_.add(added.recording_id, &added);
    return added;
}

// Const although it rebuilds the list, since the list is only a cache for find_recording.
void Tdata::sort_recordings_by_parts() const
{
    recordings_by_parts_.clear();
    recordings_by_parts_.reserve(recordings_.size());
    for (const auto& recording : recordings_)
        // A recording whose ID was already taken is not in the index.
        if (recording_index_.find(recording->recording_id) == recording.get())
            recordings_by_parts_.push_back({{recording->tape_number, recording->tape_letter,
                                             recording->cut_number, recording->cut_letter},
                                            recording.get()});
    std::sort(recordings_by_parts_.begin(), recordings_by_parts_.end(),
              [](const TRecordingByParts& a, const TRecordingByParts& b)
              {
                  // Entries with equal parts are ordered by ID without regard to case, which
                  // settles which of them a lookup returns.
                  if (a.key != b.key)
                      return a.key < b.key;
                  return TCaseInsensitiveLess{}(a.recording->recording_id,
                                                b.recording->recording_id);
              });
    // Remembers the number of all recordings, not the length of the list. The list leaves out
    // duplicate IDs, so comparing with its own length would sort again at each lookup.
    recordings_sorted_by_parts_ = recordings_.size();
}

// Compares the parts and not the text, so "12A34" and "00012A00034 " find the same recording. Text
// that cannot be split gives null.
Tcutpart* Tdata::find_recording(const std::string& id_text) const
{
    TRecordingKey key;
    if (!parse_recording_id_text(id_text, key))
        return nullptr;
    // Staleness is noticed by the count alone. Changing the ID parts of a recording already in the
    // list would go unnoticed.
    if (recordings_sorted_by_parts_ != recordings_.size())
        sort_recordings_by_parts();
    // Of two IDs with the same parts, lookups find the one first in index order.
    const auto found =
        std::lower_bound(recordings_by_parts_.begin(), recordings_by_parts_.end(), key,
                         [](const TRecordingByParts& entry, const TRecordingKey& wanted)
                         { return entry.key < wanted; });
    // lower_bound yields the first entry not less than the key, which may be a different
    // recording, so equality is tested as well.
    return found != recordings_by_parts_.end() && found->key == key ? found->recording : nullptr;
}

// Appends the item to the chain of its species and to the first-order chain of its recording. Both
// pointers must be set before the call, as a null one is skipped and not linked later. An item may
// be appended only once, because its links are cleared here.
Tcupaitem& Tdata::append_item(std::unique_ptr<Tcupaitem> item)
{
    Tcupaitem& added = *item;
    items_.push_back(std::move(item));
    added.next_of_species = nullptr;
    added.next_in_recording[GLB_first_order] = nullptr;
    if (Tspecies* species = added.species)
    {
        (species->last_item ? species->last_item->next_of_species : species->first_item) = &added;
        species->last_item = &added;
        ++species->item_count;
    }
    if (Tcutpart* recording = added.recording)
    {
        (recording->last_item ? recording->last_item->next_in_recording[GLB_first_order]
                              : recording->first_item_in_order[GLB_first_order]) = &added;
        recording->last_item = &added;
    }
    return added;
}

// Builds the chain for another order from items already sorted by the caller, which must belong to
// this recording. The first-order chain is refused because it is the one walked to reach the
// items.
void Tdata::set_recording_chain(int order, Tcutpart& recording,
                                const std::vector<Tcupaitem*>& items)
{
    if (!valid_order(order) || order == GLB_first_order)
        return;
    // Clears old links first, so an item missing from the new list does not keep a pointer from an
    // earlier chain.
    for (Tcupaitem* item = recording.first_item_in_order[GLB_first_order]; item;
         item = item->next_in_recording[GLB_first_order])
        item->next_in_recording[order] = nullptr;
    recording.first_item_in_order[order] = items.empty() ? nullptr : items.front();
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        items[i]->next_in_recording[order] = items[i + 1];
    if (!items.empty())
        items.back()->next_in_recording[order] = nullptr;
}

// The picture number is that of the last picture plus 1, starting at 1. The chain runs both ways,
// since next_picture can step backwards.
Tbig_picture& Tdata::append_picture(std::unique_ptr<Tbig_picture> picture)
{
    Tbig_picture& added = *picture;
    pictures_.push_back(std::move(picture));
    added.next = nullptr;
    if (Tspecies* species = added.species)
    {
        Tbig_picture* last = species->last_picture;
        added.previous = last;
        added.picture_number = last ? last->picture_number + 1 : 1;
        (last ? last->next : species->first_picture) = &added;
        species->last_picture = &added;
        ++species->picture_count;
    }
    return added;
}

TItemPosition Tdata::item_position(const Tspecies& species, const Tcutpart& recording) const
{
    int position = 0;
    // Own items are expected at the front of the chain; the walk ends at the first other one, so a
    // match behind it is not found. The position counts from 1.
    for (Tcupaitem* item = species.first_item; item && item->is_own; item = item->next_of_species)
    {
        ++position;
        if (item->recording == &recording)
            return {item, position};
    }
    return {};
}

// Position from 1 among all items of the species, own or not. 0 means that the item has no species
// or is not in its chain.
int Tdata::position_of_item(const Tcupaitem& item)
{
    if (!item.species)
        return 0;
    int position = 1;
    for (const Tcupaitem* i = item.species->first_item; i; i = i->next_of_species, ++position)
        if (i == &item)
            return position;
    return 0;
}

int Tdata::position_of_picture(const Tbig_picture& picture)
{
    if (!picture.species)
        return 0;
    int position = 1;
    for (const Tbig_picture* p = picture.species->first_picture; p; p = p->next, ++position)
        if (p == &picture)
            return position;
    return 0;
}

// Out-of-range numbers are held at the ends: with three pictures, n = 5 stops at the third, and n
// = 0 gives the first. Null is returned only when the species has no pictures.
Tbig_picture* Tdata::nth_picture(const Tspecies& species, int n)
{
    Tbig_picture* picture = species.first_picture;
    while (picture && picture->next && --n > 0)
        picture = picture->next;
    return picture;
}

// Steps from the given picture to the nearest one that passes the filter, without wrapping round;
// null means there is none. Without a starting picture the search begins at the first one and
// includes it.
Tbig_picture* Tdata::next_picture(const Tspecies& species, bool filter_on,
                                  const Tsubspecies* subspecies, bool backwards,
                                  const Tbig_picture* from)
{
    auto step = [&](const Tbig_picture* p) { return backwards ? p->previous : p->next; };
    // With the filter on, a null subspecies selects the pictures without a statement and also
    // those whose statement names no subspecies.
    auto reachable = [&](const Tbig_picture* p)
    {
        if (!filter_on)
            return true;
        return p->subspecies_data ? p->subspecies_data->subspecies == subspecies
                                  : subspecies == nullptr;
    };
    Tbig_picture* picture = species.first_picture;
    if (from)
        picture = step(from);
    else
        backwards = false;
    while (picture && !reachable(picture))
        picture = step(picture);
    return picture;
}

bool Tdata::recording_is_playable(const Tcutpart& recording, const TByteSet& cd_set)
{
    if (recording.is_file)
        return true;
    // A missing disc becomes index 0, which the range test below rejects.
    const int index = recording.audio_cd ? recording.audio_cd->disc_index : 0;
    return index >= 1 && index <= 255 && cd_set.test(static_cast<std::size_t>(index));
}

std::string Tdata::animal_group_name(int animal_group_code, const std::string& name_otherwise)
{
    const bool spanish = GLB_edition().spanish;
    switch (animal_group_code)
    {
    case animal_group::bird:
        return spanish ? "Aves" : "Birds";
    case animal_group::mammal:
        // The literal is split because a hexadecimal escape takes in all the hex digits that
        // follow, and the "fe" of "feros" would be read as part of it.
        return spanish ? "Mam\xED"
                         "feros"
                       : "Mammals";
    case animal_group::reptile:
        return "Reptiles";
    case animal_group::amphibian:
        return spanish ? "Ranas y Sapos" : "Frogs and Toads";
    default:
        return name_otherwise;
    }
}

void Tdata::forget_missing_small_pictures()
{
    for (const auto& species : species_)
        species->small_picture_missing = false;
}

// --- Derived texts.

std::string folder_name_8_3(const Tspecies& species)
{
    std::string name = species.folder_name;
    // Example: "Passerdomesticus" becomes "Passerdo.mesticus" and is then cut to the 12 characters
    // "Passerdo.mes". Names of up to 8 characters stay as they are.
    if (name.size() > 8)
        name.insert(8, ".");
    if (name.size() > 12)
        name.resize(12);
    return name;
}

std::string species_media_file_name(const Tspecies& species, const std::string& prefix,
                                    const std::string& suffix)
{
    return prefix + folder_name_8_3(species) + GLB_separator + std::to_string(species.unique_id) +
           suffix;
}

std::string picture_file_suffix(int picture_number)
{
    // Padding to three places guarantees that the two characters tested below exist. Picture 7
    // gives ".jp7", 12 gives ".j12" and 123 gives ".123".
    std::string number = formatted("%3d", picture_number);
    if (number[0] == ' ')
        number[0] = 'j';
    if (number[1] == ' ')
        number[1] = 'p';
    return "." + number;
}

std::string recording_tape_folder(const Tcutpart& recording)
{
    return formatted("%02d", recording.tape_number);
}

std::string recording_file_name(const Tcutpart& recording)
{
    // Kinds outside the table are read as plain WAVE files.
    const TSoundFileKind& kind = recording.sound_file_kind < GLB_sound_file_kind_count
                                     ? GLB_sound_file_kinds[recording.sound_file_kind]
                                     : GLB_sound_file_kinds[0];
    // Blank letters are left out of file names: tape 5, letter 'A', cut 7 without a cut letter
    // gives folder "05" and a name beginning "A07", followed by the suffix and extension of the
    // kind.
    std::string name = recording_tape_folder(recording) + GLB_separator;
    if (recording.tape_letter != ' ')
        name += recording.tape_letter;
    name += formatted("%02d", recording.cut_number);
    if (recording.cut_letter != ' ')
        name += recording.cut_letter;
    return name + kind.suffix + "." + kind.extension;
}

// Unlike the file name, this text keeps blank letters and pads to five digits: 12, 'A', 34 and no
// cut letter give "00012A00034 ". parse_recording_id_text reads it back.
std::string recording_id_text(const Tcutpart& recording)
{
    return formatted("%.5d", recording.tape_number) + recording.tape_letter +
           formatted("%.5d", recording.cut_number) + recording.cut_letter;
}

namespace
{

// Reads the digits at position; false when there are none or too many for an int.
bool read_digits(const std::string& text, std::size_t& position, int& value)
{
    const std::size_t start = position;
    long long number = 0;
    while (position < text.size() && GLB_is_digit(text[position]))
    {
        number = number * 10 + (text[position++] - '0');
        // Tested after each digit, so the number stays far within long long and the result fits an
        // int. On this path value is not assigned.
        if (number > 999'999'999)
            return false;
    }
    value = static_cast<int>(number);
    return position > start;
}

std::string abbreviated_word(const std::string& word)
{
    if (word == "??")
        return word;
    const std::string upper = GLB_upper_case(word);
    if (upper.starts_with("PH") || upper.starts_with("TH"))
        return word.substr(0, 2) + ".";
    return word.substr(0, 1) + ".";
}

} // namespace

// Splits digits, one tape letter, digits and an optional cut letter; anything after that makes the
// text invalid. On failure the key may already be partly filled, so it must not be used.
bool parse_recording_id_text(const std::string& text, TRecordingKey& key)
{
    std::size_t position = 0;
    if (!read_digits(text, position, key.tape_number) || position >= text.size())
        return false;
    key.tape_letter = text[position++];
    if (!read_digits(text, position, key.cut_number))
        return false;
    // Settings files may have lost the blank that stands for no cut letter.
    key.cut_letter = position < text.size() ? text[position++] : ' ';
    return position == text.size();
}

// "Phylloscopus trochilus" becomes "Ph. t.". Only the first space separates, so a third word has
// no effect, and a name without a space comes out in lower case.
std::string abbreviated_scientific_name(const std::string& scientific_name)
{
    const std::size_t space = scientific_name.find(' ');
    if (space == std::string::npos)
        return GLB_lower_case(abbreviated_word(scientific_name));
    const std::string genus = abbreviated_word(scientific_name.substr(0, space));
    const std::string epithet = abbreviated_word(scientific_name.substr(space + 1));
    return GLB_first_letter_upper(GLB_lower_case(genus)) + " " + GLB_lower_case(epithet);
}

std::string locality_text(const Tlocality& locality)
{
    if (locality.is_zero_location())
        return {};
    std::string text = locality.name;
    const bool has_region = !locality.region.empty();
    // The brackets appear if there is a region or the country is shown, and the comma only with
    // both: "Name (Region, Country). Remark". With neither, the remark follows the name directly.
    if (has_region || locality.shows_country)
    {
        text += " (" + locality.region;
        if (has_region && locality.shows_country)
            text += ", ";
        if (locality.shows_country)
            text += locality.country;
        text += ").";
    }
    if (!locality.remark.empty())
        text += " " + locality.remark;
    return text;
}

std::string coordinate_text(const TCoordinate& coordinate, const std::string& label)
{
    // A degree has 6000 units and a minute 100, so 123456 gives 20 degrees, 34 minutes and 56. The
    // sign is dropped because the label tells the hemisphere; widening first keeps the smallest
    // int from overflowing.
    const long long value = std::llabs(static_cast<long long>(coordinate.value));
    std::string text = std::to_string(value / 6000) + "\xB0" +
                       formatted("%02d", static_cast<int>(value / 100 % 60)) + "'";
    if (coordinate.seconds_given)
        text += formatted("%02d", static_cast<int>(value % 100)) + "''";
    return text + " " + label;
}

std::string coordinates_text(const Tlocality& locality)
{
    const int first = first_hemisphere_label_line;
    const TCoordinate& a = locality.first_coordinate;
    const TCoordinate& b = locality.second_coordinate;
    return coordinate_text(a, map_window_texts.line(a.value >= 0 ? first : first + 1)) + ", " +
           coordinate_text(b, map_window_texts.line(b.value >= 0 ? first + 2 : first + 3));
}

double decimal_degrees(int coordinate)
{
    // The sign is put back at the end, so whole and fractional parts are added as positive
    // numbers: -15000 gives 2 + 3000 / 6000 and then -2.5.
    const long long value = std::llabs(static_cast<long long>(coordinate));
    const double degrees =
        static_cast<double>(value / 6000) + static_cast<double>(value % 6000) / 6000.0;
    return coordinate < 0 ? -degrees : degrees;
}

std::string subspecies_display_name(const Tsubspecies& subspecies)
{
    std::string name = subspecies.name;
    if (GLB_edition().spanish && GLB_lower_case(name) == "undescribed taxon")
        name = "taxon no descrito";
    // Names containing "unnamed" are returned bare; others are set between two \x0B characters.
    // The test is case-sensitive.
    if (contains(name, "unnamed"))
        return name;
    return "\x0B" + name + "\x0B";
}

// Adds a full sentence with the name, a shorter one when the subspecies is only probable and is
// not to be named, or nothing at all.
void append_subspecies_statement(std::string& text, const Trecord_ssp_data& statement,
                                 bool name_subspecies)
{
    if (!name_subspecies && !statement.probable)
        return;
    // A separating space is needed only after text on the same line, not at the start of the text
    // or after a line break.
    if (!text.empty() && text.back() != '\n')
        text += ' ';
    if (name_subspecies)
    {
        text += GLB_first_letter_lower(subspecies_texts.line(1)) + " ";
        text += statement.subspecies ? subspecies_display_name(*statement.subspecies)
                                     : "error with subspecies name";
        if (statement.probable)
            text += " (" + subspecies_texts.line(2) + ")";
    }
    else
    {
        text += GLB_first_letter_lower(subspecies_texts.line(3));
    }
    text += ".";
}

// The result is compared with keys stored in the settings, so changing how it is built would make
// saved directories be ignored. The length is signed because subtracting 15 from a short title
// goes below zero, which copy_from_position turns into a start at 1.
std::string cd_short_name_key(const std::string& cd_title)
{
    const long length = static_cast<long>(cd_title.size());
    return "*" + copy_from_position(cd_title, 5, 15) +
           copy_from_position(cd_title, length - 15, 15) + "*";
}

} // namespace velmora
