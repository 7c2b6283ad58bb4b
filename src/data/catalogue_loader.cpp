/*
 * Reads the four tables of the media catalogue and the audio-CD settings and turns them into
 * objects held by Tdata. A record is built field by field, the people, localities, species, discs
 * or recordings it names are looked up, and Tdata then takes it over and links it. Because links
 * are resolved during building, their targets must be loaded first: recordings need the audio CDs,
 * recording items need the recordings. Broken references go to an error call that is expected not
 * to return, so later lines use the pointer without another test.
 */
#include "data/catalogue_loader.h"

#include "core/edition.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "data/taxonomy_loader.h"
#include "platform/messages.h"

#include <algorithm>
#include <climits>

namespace velmora
{

namespace
{

// Fields per record or section of the catalogue tables; longer ones are cut there.
constexpr int audio_cd_fields = 7;
// Fields are numbered from 1 and recording_from reads up to fields[10], so a new field there needs
// a higher limit here.
constexpr int recording_fields = 10;
// At eight fields an item this leaves room for 500 items in the section of one species.
constexpr int item_section_fields = 4000;
constexpr int fields_per_item = 8;
constexpr int picture_fields = 7;

// The corrupt-file error of a big_pict.txt that is there but damaged.
constexpr int damaged_picture_table_error = 2;

// A file recording without a usable length is taken to last this many seconds.
constexpr int unknown_file_length_seconds = 99;
// Units of the catalogue: file lengths in seconds, CD stretches in tenths of a second.
constexpr int ms_per_second = 1000;
constexpr int ms_per_tenth = 100;
// A number after a key of the CD field is read from this many characters.
constexpr std::size_t cd_number_width = 5;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The conversion result is stored even when it fails, so callers must go by the return value and
// not by the number.
bool whole_number(std::string_view text, int& value)
{
    bool error = false;
    value = GLB_string_to_int(std::string(text), 0, error);
    return !error;
}

// A whole number the tables do not check: empty or malformed text gives the fallback.
int unchecked_number(std::string_view text, int fallback)
{
    int value = 0;
    return whole_number(text, value) ? value : fallback;
}

// The text with its tags turned into markup characters. Most texts have no tag at all, and
// every tag begins with "<", so only those are converted.
std::string tagged_text(std::string_view text)
{
    if (text.find('<') == std::string_view::npos)
        return std::string(text);
    return GLB_convert_tags(std::string(text));
}

// Seconds to milliseconds without overflowing on absurd values.
int seconds_to_ms(int seconds)
{
    // INT_MAX / 1000 is 2147483, so 2147483 seconds still multiply to 2147483000, while 2147484
    // seconds give INT_MAX. Only the upper end is guarded; the caller passes at least 1.
    return seconds > INT_MAX / ms_per_second ? INT_MAX : seconds * ms_per_second;
}

// front() on an empty view is undefined, so an empty field is turned into a space first.
char first_character_or_space(std::string_view text)
{
    return text.empty() ? ' ' : text.front();
}

// --- othermedia.txt.

std::unique_ptr<TaudioCD> audio_cd_from(const TFields& fields, int disc_index)
{
    auto cd = std::make_unique<TaudioCD>();
    // The disc number is compulsory because read_cd_stretch finds the disc of a recording by it.
    if (!whole_number(fields[1], cd->disc_number))
        GLB_fatal_error("Error occured when converting audio CD \"tape\" number!");
    // Position in the table counted from 1, not the disc number. The settings and the sets of
    // available CDs are addressed by this index.
    cd->disc_index = disc_index;
    cd->label = fields[2];
    cd->title = fields[3];
    cd->fourth_text = fields[4];
    cd->on_disc = GLB_string_to_yes_no(std::string(fields[5]));
    cd->disc_signature = fields[6];
    cd->folder_name = fields[7];
    return cd;
}

// --- cutparts.txt.

// Leading digits, a tape letter, four characters of cut number, a cut letter (space when the
// ID ends before it).
void read_recording_id(Tcutpart& recording)
{
    // Example: "12A1034b" has two digits, so the tape number is 12 and the letter 'A'; the cut
    // number is read from index 3 as 1034 and the cut letter from index 7 as 'b'. The view points
    // into the record's own string, which must not change while it is in use.
    const std::string_view id = recording.recording_id;
    std::size_t digits = 0;
    while (digits < id.size() && GLB_is_digit(id[digits]))
        ++digits;
    recording.tape_number = unchecked_number(id.substr(0, digits), 0);
    recording.tape_letter = digits < id.size() ? id[digits] : ' ';
    // substr throws when its start lies beyond the end. For an ID of digits only, such as "12",
    // digits + 1 would be 3, so it is held at 2 and the cut number becomes 0.
    const std::size_t cut_start = std::min(id.size(), digits + 1);
    recording.cut_number = unchecked_number(id.substr(cut_start, 4), 0);
    const std::size_t cut_letter_at = cut_start + 4;
    recording.cut_letter = cut_letter_at < id.size() ? id[cut_letter_at] : ' ';
}

// The number written after key in a CD field: one separator character, then up to five
// characters of which only the digits count (a leading minus sign is kept, so a negative
// offset reads as negative and starts at the track's beginning). No key: 0.
int cd_number_after_key(std::string_view field, std::string_view key, const char* message_part)
{
    // Example: in "CD track 5 offset 120 length 300" the key "offset" is at 11, so reading starts
    // at 11 + 6 + 1 = 18. The window is "120 l", and its digits give 120.
    const std::size_t at = field.find(key);
    if (at == std::string_view::npos)
        return 0;
    const std::size_t start = at + key.size() + 1;
    // With the key at the very end of the field, start is one past the size and substr would
    // throw; an empty window is used instead.
    const std::string_view window =
        start < field.size() ? field.substr(start, cd_number_width) : std::string_view();
    std::string number;
    for (std::size_t i = 0; i < window.size(); ++i)
        if (GLB_is_digit(window[i]) || (i == 0 && window[i] == '-'))
            number += window[i];
    int value = 0;
    if (!whole_number(number, value))
        GLB_fatal_error(std::string("Error occured when converting ") + message_part + "!");
    return value;
}

// Builds one recording at a time from a record of the table and leaves adding it to the caller. It
// holds references only, so the collection and its reader must outlive it.
class TRecordingReader
{
  public:
    explicit TRecordingReader(Tdata& data) : data_(data), reader_(data.reader()) {}

    // Field 2 decides the kind of recording: text beginning with "CD" describes a stretch of a
    // disc track, anything else must be the number of a sound file kind, with the length in field
    // 3.
    std::unique_ptr<Tcutpart> recording_from(const TFields& fields) const
    {
        auto recording = std::make_unique<Tcutpart>();
        recording->recording_id = fields[1];
        // Must come before read_cd_stretch, which uses the tape number taken from the ID here.
        read_recording_id(*recording);
        if (fields[2].starts_with("CD"))
            read_cd_stretch(*recording, fields[2]);
        else
            read_sound_file(*recording, fields[2], fields[3]);
        // Time and date are optional: unreadable text becomes GLB_not_given and raises no error.
        recording->time_of_day = unchecked_number(fields[4], GLB_not_given);
        recording->recording_date = unchecked_number(fields[5], GLB_not_given);
        recording->locality = locality(fields[6]);
        recording->recordist = recordist(fields[7]);
        recording->text_1 = remark(fields[8]);
        recording->text_2 = remark(fields[9]);
        recording->group_number = unchecked_number(fields[10], 0);
        return recording;
    }

  private:
    // For a CD recording the tape number of its ID is the disc number, so the discs have to be
    // loaded by now. Only "track" is compulsory in the field; without "offset" or "length" those
    // values are 0.
    void read_cd_stretch(Tcutpart& recording, std::string_view field) const
    {
        recording.is_file = false;
        recording.audio_cd = data_.find_audio_cd(recording.tape_number);
        if (!recording.audio_cd)
            reader_.corrupt_file_error(reader_.table_to_blame(GLB_audio_cds_file_name), 3,
                                       recording.recording_id);
        if (!contains(field, "track"))
            reader_.corrupt_file_error(GLB_recordings_file_name, 4, recording.recording_id);
        recording.cd_track = cd_number_after_key(field, "track", "audio CD track number");
        const int offset = cd_number_after_key(field, "offset", "offset on audio CD track");
        // The stretch is given in tenths of a second: an offset of 120 becomes 12000 ms, and a
        // negative one becomes 0.
        recording.cd_offset_ms = std::max(0, offset) * ms_per_tenth;
        recording.length_ms =
            cd_number_after_key(field, "length", "length of recording on audio CD track") *
            ms_per_tenth;
        recording.length_is_estimate = false;
    }

    // Needs no lookup in the collection, hence static. A kind number that cannot be used ends
    // loading, whereas a bad length only falls back to the default.
    static void read_sound_file(Tcutpart& recording, std::string_view kind_field,
                                std::string_view length_field)
    {
        recording.is_file = true;
        int kind = 0;
        // A kind outside the table of kinds would name no file; it is as bad as no number.
        if (!whole_number(kind_field, kind) || kind < 0 || kind >= GLB_sound_file_kind_count)
            GLB_fatal_error("Error occured when converting compression number!");
        recording.sound_file_kind = static_cast<std::uint8_t>(kind);
        int seconds = unchecked_number(length_field, 0);
        // Catches an empty or malformed length, which arrives as 0, as well as a stored zero or
        // negative number.
        if (seconds < 1)
            seconds = unknown_file_length_seconds;
        recording.length_ms = seconds_to_ms(seconds);
        // Set even when the table gave a length, because that is only in whole seconds.
        recording.length_is_estimate = true;
    }

    // A recording must have a locality, so an empty key is an error here, unlike in
    // TPictureReader::locality.
    Tlocality* locality(std::string_view key) const
    {
        if (key.empty())
            GLB_fatal_error("Locality is empty string!?");
        Tlocality* found = data_.find_locality(key);
        if (!found)
            reader_.corrupt_file_error(reader_.table_to_blame(GLB_localities_file_name), 1,
                                       std::string(key));
        return found;
    }

    // An empty name means that no recordist is given and yields null; a name that is given must
    // exist among the people.
    Tperson* recordist(std::string_view name) const
    {
        if (name.empty())
            return nullptr;
        Tperson* found = data_.find_person_by_name(name);
        if (!found)
            reader_.corrupt_file_error(reader_.table_to_blame(GLB_people_file_name), 2,
                                       std::string(name));
        return found;
    }

    static std::string remark(std::string_view field)
    {
        std::string text = tagged_text(field);
        // In this edition the country suffixes are taken out after the tags have been converted,
        // so the removal works on text with markup characters.
        if (GLB_edition().number == 109)
            text = GLB_remove_country_suffixes(text);
        return text;
    }

    Tdata& data_;
    TDataReader& reader_;
};

// --- cupaitem.txt.

std::uint8_t percentage_from(std::string_view field)
{
    // An empty field or a leading question mark means that no percentage is known. The same marker
    // value serves as the upper bound below: "45" gives 45, while "100" or "-3" gives the marker.
    if (field.empty() || field[0] == '?')
        return GLB_no_percentage;
    const int value = unchecked_number(field, GLB_no_percentage);
    // Anything outside 0..99 cannot be shown as a percentage.
    if (value < 0 || value >= GLB_no_percentage)
        return GLB_no_percentage;
    return static_cast<std::uint8_t>(value);
}

// The note is spread over two fields. The joining space is added only when both parts have text,
// so a note held in one field gets no stray blank.
std::string joined_note(std::string_view note, std::string_view continued)
{
    std::string text = tagged_text(note);
    if (!continued.empty())
    {
        if (!text.empty())
            text += ' ';
        text += tagged_text(continued);
    }
    return text;
}

// Family 3 and species 7 give "3_7". The numbers are the running counts of load_recording_items,
// not IDs of the records.
std::string item_section_name(int family_number, int species_number)
{
    return std::to_string(family_number) + "_" + std::to_string(species_number);
}

// Reads the section of one species into fields_ and cuts it into items. fields_ is overwritten by
// the next section, so an item has to be built completely before another section is read.
class TItemReader
{
  public:
    explicit TItemReader(Tdata& data) : data_(data), reader_(data.reader()) {}

    void read_species_section(Tspecies& species, int family_number, int species_number)
    {
        // The caller asks only for species marked as having recordings, so a section that is
        // missing or empty contradicts the species data and is treated as corruption.
        if (!reader_.read_section(item_section_name(family_number, species_number), false,
                                  item_section_fields, fields_) ||
            fields_.count() == 0)
            reader_.corrupt_file_error(GLB_recording_items_file_name, 1, species.scientific_name);
        // Whole items only: 20 fields make 2 items, and the 4 fields left over are not read.
        const int items = fields_.count() / fields_per_item;
        for (int i = 0; i < items; ++i)
            add_item(species, i * fields_per_item);
    }

  private:
    // The eight fields after field number first.
    void add_item(Tspecies& species, int first)
    {
        // Makes the field numbers count from 1 within the item: for the second item first is 8, so
        // field(1) is fields_[9].
        auto field = [&](int n) { return fields_[first + n]; };
        auto item = std::make_unique<Tcupaitem>();
        item->species = &species;
        item->quality_class = first_character_or_space(field(1));
        item->percentage = percentage_from(field(2));
        item->subspecies_data = read_subspecies_statement(field(3), species);
        item->short_note = tagged_text(field(4));
        // A "P" anywhere in the field marks the item. Tdata::item_position stops at the first item
        // without the mark, so the order of items in the table matters.
        item->is_own = contains(field(5), "P");
        item->note = joined_note(field(6), field(7));
        item->recording = data_.find_recording_by_key(field(8));
        if (!item->recording)
            reader_.corrupt_file_error(reader_.table_to_blame(GLB_recordings_file_name), 2,
                                       species.scientific_name);
        if (item->recording->is_file)
            species.has_file_recordings = true;
        // Species and recording must be set by now, since append_item hangs the item into the
        // chains of both.
        data_.append_item(std::move(item));
    }

    Tdata& data_;
    TDataReader& reader_;
    TFields fields_;
};

// --- big_pict.txt.

class TPictureReader
{
  public:
    explicit TPictureReader(Tdata& data) : data_(data), reader_(data.reader()) {}

    // The species is resolved first because the subspecies statement is matched against its list
    // and the slide-show flag is stored in it.
    std::unique_ptr<Tbig_picture> picture_from(const TFields& fields) const
    {
        auto picture = std::make_unique<Tbig_picture>();
        picture->species = data_.find_species_by_key(fields[1]);
        if (!picture->species)
            GLB_fatal_error("Serious error when reading data, unique ID in big_pict.txt not "
                            "found in species list!");
        picture->subspecies_data = read_subspecies_statement(fields[2], *picture->species);
        picture->photographer = photographer(fields[3]);
        picture->picture_date = unchecked_number(fields[4], GLB_not_given);
        picture->locality = locality(fields[5]);
        picture->in_slide_show = !contains(fields[6], "NSS");
        // The flag is only ever set here, so one picture without "NSS" is enough for the species,
        // whatever its other pictures say.
        if (picture->in_slide_show)
            picture->species->has_slide_show_picture = true;
        picture->caption = tagged_text(fields[7]);
        return picture;
    }

  private:
    Tperson* photographer(std::string_view name) const
    {
        if (name.empty())
            return nullptr;
        Tperson* found = data_.find_person_by_name(name);
        if (!found)
            GLB_fatal_error("Inconsistency in file \"" +
                            reader_.table_to_blame(GLB_people_file_name) + "\"!");
        return found;
    }

    // A picture may lack a locality, so an empty key gives null; a key that matches nothing is
    // still an error.
    Tlocality* locality(std::string_view key) const
    {
        if (key.empty())
            return nullptr;
        Tlocality* found = data_.find_locality(key);
        if (!found)
            reader_.corrupt_file_error(reader_.table_to_blame(GLB_localities_file_name), 1,
                                       std::string(key));
        return found;
    }

    Tdata& data_;
    TDataReader& reader_;
};

} // namespace

// Pictures are appended in table order, and append_picture numbers them in that order within their
// species. Reordering the table therefore changes the picture numbers. Damage is checked after the
// loop, when the records have been read.
void load_big_pictures(Tdata& data)
{
    TDataReader& reader = data.reader();
    if (!reader.open_data_file(GLB_big_pictures_file_name, false))
        return;
    const TPictureReader pictures(data);
    TFields fields;
    TRecordReader records(reader, picture_fields);
    while (records.next(fields))
        data.append_picture(pictures.picture_from(fields));
    // A damaged table would leave pictures out without a word (a missing one means none).
    if (reader.shows_damage())
        reader.corrupt_file_error(GLB_big_pictures_file_name, damaged_picture_table_error,
                                  std::to_string(reader.damaged_line()));
}

void load_audio_cds(Tdata& data)
{
    TDataReader& reader = data.reader();
    reader.open_data_file(GLB_audio_cds_file_name, true);
    TFields fields;
    TRecordReader records(reader, audio_cd_fields);
    // The index is computed before the disc is added, so the first disc gets 0 + 1 = 1.
    while (records.next(fields))
        data.add_audio_cd(audio_cd_from(fields, data.audio_cd_count() + 1));
}

// Needs the audio CDs loaded, because it walks them and finds their entries by disc_index and
// title.
void load_audio_cd_settings(Tdata& data)
{
    const TByteSet copied =
        GLB_read_ini_byte_set(GLB_audio_cds_section, GLB_cds_on_hard_disk_key, TByteSet{});
    for (const auto& cd : data.audio_cds())
    {
        const int n = cd->disc_index;
        // Index 0 is not used, and the upper test keeps the index inside the set.
        cd->copied_to_hard_disk = n >= 1 && n < static_cast<int>(copied.size()) &&
                                  copied.test(static_cast<std::size_t>(n));
        const std::string number = std::to_string(n);
        // Values stored for another collection's CDs do not apply to this one.
        const std::string stored_key =
            GLB_read_ini_string(GLB_audio_cds_section, GLB_short_name_key_prefix + number, "");
        // The stored key must equal the one made from the present title, or the directory is left
        // as it was. write_audio_cd_settings writes both under the same number.
        if (stored_key == cd_short_name_key(cd->title))
            cd->hard_disk_directory = GLB_read_ini_string(
                GLB_audio_cds_section, GLB_hard_disk_directory_key_prefix + number, "");
    }
}

void load_recordings(Tdata& data)
{
    TDataReader& reader = data.reader();
    reader.open_data_file(GLB_recordings_file_name, true);
    const TRecordingReader recordings(data);
    TFields fields;
    TRecordReader records(reader, recording_fields);
    while (records.next(fields))
        data.add_recording(recordings.recording_from(fields));
}

// Families are counted whether they have recordings or not, but species only if they do, starting
// again at 1 in each family. If the first species of family 2 has no recordings and the next two
// have, their sections are "2_1" and "2_2". Changing either count would attach sections to the
// wrong species.
void load_recording_items(Tdata& data)
{
    data.reader().open_data_file(GLB_recording_items_file_name, true);
    TItemReader items(data);
    int family_number = 0;
    for (Tfamily* family = data.first_family(GLB_first_order); family; family = family->next)
    {
        ++family_number;
        int species_number = 0;
        for (Tspecies* species = family->first_species; species;
             species = species->next_in_order[GLB_first_order])
            if (species->has_recordings)
                items.read_species_section(*species, family_number, ++species_number);
    }
}

std::unique_ptr<Trecord_ssp_data> read_subspecies_statement(std::string_view field,
                                                            const Tspecies& species)
{
    if (field.empty())
        return nullptr;
    auto statement = std::make_unique<Trecord_ssp_data>();
    // Example: in "alba (P)" the mark is at 5, so the name is the first 4 characters, "alba". The
    // comparison below is exact, including case.
    std::string_view name = field;
    const std::size_t probable_mark = field.find("(P)");
    if (probable_mark != std::string_view::npos)
    {
        statement->probable = true;
        // The mark follows the name after one separator character.
        name = field.substr(0, probable_mark == 0 ? 0 : probable_mark - 1);
    }
    for (Tsubspecies* subspecies = species.first_subspecies; subspecies;
         subspecies = subspecies->next)
        if (subspecies->name == name)
        {
            statement->subspecies = subspecies;
            return statement;
        }
    // The statement is still returned, with its probable mark but without a subspecies;
    // append_subspecies_statement then prints an error text in place of the name.
    GLB_message("Error occured with a subspecies \"" + std::string(name) + "\"", mb::icon_stop);
    return statement;
}

} // namespace velmora
