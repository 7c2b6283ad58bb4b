// Writing the demo collection's data tables: each table in the form the program's loaders read,
// in the order in which they search their sections.

#include "writers/demo_collection.h"
#include "writers/table_writers.h"

#include <cstdio>
#include <filesystem>

namespace velmora::demo
{

namespace
{

using writers::TTableLines;

// A negative value means unknown and gives an empty field, while zero is real and is written in
// full: 0 at width 4 gives "0000". The width is a minimum, so 930 at width 4 gives "0930" and a
// longer number keeps all its digits.
std::string number_or_empty(int value, int width)
{
    if (value < 0)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// Two decimals, so 5.5 becomes "5.50". The decimal mark comes from the C numeric locale and has to
// be a point, because write_maps joins these numbers with commas.
std::string decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Field 7 of locality.txt: two coordinates of eight characters, each followed by "D" when it
// gives seconds.
std::string coordinates_field(const TDemoLocality& locality)
{
    // With values of at most eight characters the field is 18 characters long: 521030 in seconds
    // starts it as "  521030D". A coordinate that is not in seconds gets a blank in place of the
    // "D", which keeps the second one at its fixed position.
    char text[32];
    std::snprintf(text, sizeof text, "%8d%c%8d%c", locality.first_coordinate,
                  locality.first_seconds ? 'D' : ' ', locality.second_coordinate,
                  locality.second_seconds ? 'D' : ' ');
    return text;
}

// A group without a letter gives an empty string, so the status letters of such a species start
// with whichever letter comes next.
std::string group_letter(int animal_group)
{
    switch (animal_group)
    {
    case demo_amphibian:
        return "A";
    case demo_reptile:
        return "R";
    case demo_mammal:
        return "M";
    default:
        return "";
    }
}

// A "D(" reference: quote, map name, quote, comma, then Mask or Area, Main or Next.
std::string map_reference(const TDemoMapReference& reference)
{
    return "\"" + reference.map_name + "\"," + (reference.is_mask ? "Mask" : "Area") +
           (reference.is_main ? "Main" : "Next");
}

// names_sc.txt field 3: the status letters, then a comma and the parameters they need.
std::string status_line(const TDemoSpecies& species, int edition)
{
    // Letters and parameters grow side by side and are joined only at the end. A mammal with a
    // small picture, recordings and one main mask map "X1" gives MSCD,D("X1",MaskMain).
    std::string letters = group_letter(species.animal_group);
    std::string parameters;
    if (species.has_small_picture)
        letters += "S";
    if (species.has_recordings())
        letters += "C";
    // Edition 111 takes the letter D from its own flag, so there it can stand without a reference.
    // In the other editions the references alone decide.
    if (edition == 111 ? species.has_country_map : !species.map_references.empty())
    {
        letters += "D";
        // Needed for edition 111, where the flag may be set with no references; the letter then
        // goes out without a "D(" group. At most two references are written, the first two in the
        // list.
        if (!species.map_references.empty())
        {
            parameters = "D(" + map_reference(species.map_references[0]);
            if (species.map_references.size() > 1)
                parameters += "," + map_reference(species.map_references[1]);
            parameters += ")";
        }
    }
    if (species.subspecies_headings)
        letters += "E";
    if (species.no_subspecies_info)
        letters += "N";
    if (species.threatened_status > 0)
    {
        letters += "T";
        // The comma is added only when a "D(" group comes first, so the parameters never start
        // with a comma. With both present they read like D("X1",AreaMain),T(code).
        parameters += (parameters.empty() ? "" : ",") + ("T(" + species.threat_code + ")");
    }
    if (edition == 114 && species.in_edition)
        letters += "L";
    // Without parameters the comma is left out too, and the field is the bare letters.
    return parameters.empty() ? letters : letters + "," + parameters;
}

void write_maps(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoMap& map : collection.maps)
    {
        table.record();
        // The four bounds share one field, in the order west, east, north, south, for example
        // "-10.00,5.50,60.00,35.00".
        table.fields({map.name, std::to_string(map.number),
                      decimal(map.west) + "," + decimal(map.east) + "," + decimal(map.north) + "," +
                          decimal(map.south)});
    }
    writers::write_table(folder, "mapsdata.txt", table);
}

void write_people(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoPerson& person : collection.persons)
    {
        table.record();
        table.fields({person.name, person.info_1, person.info_2, person.link});
    }
    writers::write_table(folder, "people.txt", table);
}

// The FAMILIES section comes first, and the n-th family in it owns the section "SPECIES n". Both
// loops walk collection.families in the same order, which is what keeps the numbers matched.
void write_scientific_names(const TDemoCollection& collection, const std::string& folder)
{
    const int edition = collection.edition.number;
    TTableLines table;
    table.section("FAMILIES");
    for (const TDemoFamily& family : collection.families)
        table.fields({family.scientific_name, family.folder_name});
    for (std::size_t f = 0; f < collection.families.size(); ++f)
    {
        const TDemoFamily& family = collection.families[f];
        table.section("SPECIES " + std::to_string(f + 1));
        // The count opens the section, ahead of the first species record, and is written even for
        // a family without species ("0 species").
        table.field(std::to_string(family.species.size()) + " species");
        for (const TDemoSpecies& species : family.species)
        {
            table.record();
            // The two ids share one field, separated by a space. A credited person of 0 or less
            // leaves the fifth field empty.
            table.fields(
                {species.scientific_name,
                 std::to_string(species.species_id) + " " + std::to_string(species.unique_id),
                 status_line(species, edition), species.distribution_codes,
                 species.credited_person > 0 ? std::to_string(species.credited_person) : ""});
            // Subspecies go in by a call of their own because their number varies, while the five
            // fields before them are fixed.
            table.fields(species.subspecies);
        }
    }
    writers::write_table(folder, "names_sc.txt", table);
}

// Sections and species follow the same order and 1-based numbering as write_scientific_names, so
// the n-th entry of a section describes the same species in both tables. Sort or filter one of
// them and the other has to follow.
void write_taxa(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    table.section("FAMILIES");
    for (const TDemoFamily& family : collection.families)
        table.field(family.common_name);
    for (std::size_t f = 0; f < collection.families.size(); ++f)
    {
        table.section("SPECIES " + std::to_string(f + 1));
        for (const TDemoSpecies& species : collection.families[f].species)
            table.fields({species.common_name, species.other_names, species.species_note,
                          species.distribution_text});
    }
    writers::write_table(folder, "taxa.txt", table);
}

void write_localities(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoLocality& locality : collection.localities)
    {
        table.record();
        // The empty string fills field 8, so that the site description lands in field 9. Leaving
        // it out would move the description forward by one.
        table.fields({locality.key, locality.name, locality.region, locality.country,
                      locality.remark, locality.short_description, coordinates_field(locality), "",
                      locality.site_description});
    }
    writers::write_table(folder, "locality.txt", table);
}

// The mark " (P)" is added only to a name that exists: a probable "alba" becomes "alba (P)", but
// an empty name stays empty even when probable is set.
std::string subspecies_field(const std::string& name, bool probable)
{
    return name.empty() || !probable ? name : name + " (P)";
}

// The pictures of all families form one run of records without sections, so the unique id in the
// first field is what ties a picture to its species.
void write_big_pictures(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& species : family.species)
            for (const TDemoPicture& picture : species.pictures)
            {
                table.record();
                // The date is padded to six digits, so 50612 becomes "050612", and a negative date
                // leaves the field empty. "NSS" marks the exception: a picture that is in the
                // slide show has an empty field there.
                table.fields({std::to_string(species.unique_id),
                              subspecies_field(picture.subspecies, picture.probable),
                              picture.photographer, number_or_empty(picture.date, 6),
                              picture.locality_key, picture.in_slide_show ? "" : "NSS",
                              picture.caption});
            }
    writers::write_table(folder, "big_pict.txt", table);
}

// The flag on_disc is spelled out as TRUE or FALSE here, unlike the flags in the other tables,
// which use an empty field for one of their two states.
void write_audio_cds(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoAudioCD& cd : collection.audio_cds)
    {
        table.record();
        table.fields({std::to_string(cd.disc_number), cd.label, cd.title, cd.web_address,
                      cd.on_disc ? "TRUE" : "FALSE", cd.signature(), cd.folder_name});
    }
    writers::write_table(folder, "othermedia.txt", table);
}

// cutparts.txt field 2 of a CD stretch: "CD" and the keys, each followed by one space and
// its number.
std::string cd_field(const TDemoRecording& recording)
{
    // The offset is left out when it is negative, but an offset of 0 is written. Track 3 with
    // offset 125 and length 80 gives "CD track 3 offset 125 length 80".
    std::string field = "CD track " + std::to_string(recording.cd_track);
    if (recording.cd_offset_tenths >= 0)
        field += " offset " + std::to_string(recording.cd_offset_tenths);
    return field + " length " + std::to_string(recording.cd_length_tenths);
}

void write_recordings(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (const TDemoRecording& recording : collection.recordings)
    {
        table.record();
        // Field 2 tells the two kinds of recording apart: a bare number for a sound file, text
        // starting with "CD" for a stretch of a disc. Field 3 holds the length of a sound file
        // only, since cd_field has already put that of a CD stretch into field 2.
        table.fields(
            {recording.id,
             recording.is_file ? std::to_string(recording.sound_file_kind) : cd_field(recording),
             recording.is_file && recording.length_seconds > 0
                 ? std::to_string(recording.length_seconds)
                 : "",
             number_or_empty(recording.time_of_day, 4), number_or_empty(recording.date, 6),
             recording.locality_key, recording.recordist, recording.text_1, recording.text_2,
             recording.group_number > 0 ? std::to_string(recording.group_number) : ""});
    }
    writers::write_table(folder, "cutparts.txt", table);
}

// The unknown flag wins over any stored number. A percentage of 100 or more gives an empty field,
// so 60 is written as "60" and 100 as nothing.
std::string percentage_field(const TDemoItem& item)
{
    if (item.percentage_unknown)
        return "?";
    return item.percentage < 100 ? std::to_string(item.percentage) : "";
}

void write_recording_items(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (std::size_t f = 0; f < collection.families.size(); ++f)
    {
        // k counts only the species that have recordings and starts again in each family. If the
        // first species of family 2 has none and the second has some, the second gets section
        // "2_1".
        int k = 0;
        for (const TDemoSpecies& species : collection.families[f].species)
        {
            // The same test gives a species its letter C in status_line, so the sections here
            // match the species with that letter, in the same order. The skip has to come before k
            // is raised.
            if (!species.has_recordings())
                continue;
            table.section(std::to_string(f + 1) + "_" + std::to_string(++k));
            for (const TDemoItem& item : species.items)
                table.fields({item.quality == ' ' ? "" : std::string(1, item.quality),
                              percentage_field(item),
                              subspecies_field(item.subspecies, item.probable), item.short_note,
                              item.is_own ? "P" : "", item.note, item.note_continued,
                              item.recording_id});
        }
    }
    writers::write_table(folder, "cupaitem.txt", table);
}

// Reads the first two entries of other_orders, so it is called only when has_other_orders is set.
// Each order gives a pair of sections, "1_FAMILIES" and "1_SPECIES", then the same with 2.
void write_systematic_orders(const TDemoCollection& collection, const std::string& folder)
{
    TTableLines table;
    for (int p = 1; p <= 2; ++p)
    {
        const TDemoOrder& order = collection.other_orders[static_cast<std::size_t>(p - 1)];
        table.section(std::to_string(p) + "_FAMILIES");
        for (const TDemoOrderFamily& family : order.families)
            table.field(family.scientific_name + "," + family.common_name);
        table.section(std::to_string(p) + "_SPECIES");
        for (const TDemoOrderEntry& entry : order.entries)
            table.field(std::to_string(entry.family_number) + "," +
                        std::to_string(entry.unique_id));
    }
    writers::write_table(folder, "syst_ord.txt", table);
}

// A table that an earlier collection left in the folder and this one does not have.
void remove_stale_table(const std::string& folder, const std::string& file_name)
{
    // The error code overload keeps remove from throwing. A file that is not there is the normal
    // case, and a failed removal is passed over as well. The path is joined without a separator,
    // so folder must end with one.
    std::error_code ignored;
    std::filesystem::remove(folder + file_name, ignored);
}

} // namespace

// The writers share nothing but the collection, which they only read, so their order is free. The
// last step either writes syst_ord.txt or removes it, so that an old one does not stay beside the
// new tables.
void write_demo_tables(const TDemoCollection& collection, const std::string& folder)
{
    write_maps(collection, folder);
    write_people(collection, folder);
    write_scientific_names(collection, folder);
    write_taxa(collection, folder);
    write_localities(collection, folder);
    write_big_pictures(collection, folder);
    write_audio_cds(collection, folder);
    write_recordings(collection, folder);
    write_recording_items(collection, folder);
    if (collection.has_other_orders)
        write_systematic_orders(collection, folder);
    else
        remove_stale_table(folder, "syst_ord.txt");
}

} // namespace velmora::demo
