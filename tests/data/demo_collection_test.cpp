// The demo collection: what the generator says it wrote is exactly what the program's loaders
// read back, for every edition; the same options write the same bytes; bad options are refused
// without writing anything.

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "data/taxonomy_loader.h"
#include "support/demo_environment.h"
#include "support/test_support.h"
#include "writers/demo_collection.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace velmora
{
namespace
{

using demo::TDemoCollection;
using demo::TDemoOptions;
using test::ScriptedMessages;
using test::TempDir;
using test::TLoadingEnvironment;

// A demo collection generated into a temporary folder and loaded with the real loaders.
struct LoadedDemo
{
    // The initializer list generates the files and the body loads them, so a test holds both sides
    // once the object exists. An exception from either step leaves no LoadedDemo at all.
    explicit LoadedDemo(const TDemoOptions& options)
        : written(demo::generate_demo_collection(options, dir.path().string()))
    {
        // The environment is set up for the folder and the code the generator reported. It is a
        // local, so it is gone again before a test looks at the data; the expect_ functions must
        // not depend on it.
        TLoadingEnvironment environment(dir, written.code);
        load_collection_into(data);
    }

    // Members are constructed in the order declared here, not in the order of an initializer list.
    // The folder has to stay above written, whose initializer already uses dir.path(), and it
    // outlives data because destruction runs the other way.
    TempDir dir;
    ScriptedMessages messages;
    TDemoCollection written;
    Tdata data{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
};

// Turns a null pointer into an empty string, so that "no person" on the loaded side compares equal
// to an empty name on the written side and a mismatch is reported instead of crashing the test.
std::string person_name(const Tperson* person)
{
    return person ? person->name : std::string();
}

// Does the same for places: a null locality equals an empty written key.
std::string locality_key(const Tlocality* locality)
{
    return locality ? locality->key : std::string();
}

// Collects the families of one order by following next from the head for that order. An order
// without families gives an empty vector.
std::vector<const Tfamily*> family_chain(const Tdata& data, int order)
{
    std::vector<const Tfamily*> families;
    for (const Tfamily* f = data.first_family(order); f; f = f->next)
        families.push_back(f);
    return families;
}

// Lists the unique ids of one family's species. The order must be the one whose chain the family
// came from, because the links are kept per order; the callers pass the same number to
// family_chain and to this function.
std::vector<int> species_chain(const Tfamily& family, int order)
{
    std::vector<int> ids;
    for (const Tspecies* s = family.first_species; s; s = s->next_in_order[order])
        ids.push_back(s->unique_id);
    return ids;
}

// The species a credited-person number stands for: the written person with the fragment.
std::string credited_person_name(const TDemoCollection& written, int number)
{
    // Numbers outside 1 to 4 stand for nobody. The check also keeps the index below in range: 1
    // reads entry 0 and 4 reads entry 3.
    if (number < 1 || number > 4)
        return "";
    const std::string fragment =
        GLB_credited_person_fragments[static_cast<std::size_t>(number - 1)];
    // Only the person's name is put in upper case, so a fragment has to be in upper case already
    // to match. The first person that contains it wins. Without a match the result is empty, and
    // expect_species_record then expects no credited person.
    for (const demo::TDemoPerson& person : written.persons)
        if (GLB_upper_case(person.name).find(fragment) != std::string::npos)
            return person.name;
    return "";
}

// Compares one loaded subspecies statement, of a picture or of an item, with what was written. A
// failed ASSERT returns from this helper only, so the caller goes on with its next check.
void expect_statement(const Trecord_ssp_data* loaded, const std::string& name, bool probable,
                      const std::string& where)
{
    // An empty name means that no statement was written. The loader must then leave the pointer
    // null instead of attaching an empty record, and the value of probable plays no part.
    if (name.empty())
    {
        EXPECT_EQ(loaded, nullptr) << where;
        return;
    }
    // These two are ASSERTs because the lines after them dereference both pointers.
    ASSERT_NE(loaded, nullptr) << where;
    ASSERT_NE(loaded->subspecies, nullptr) << where;
    EXPECT_EQ(loaded->subspecies->name, name) << where;
    EXPECT_EQ(loaded->probable, probable) << where;
}

// Checks order 1, which follows the sequence of the written families directly. Orders 2 and 3 have
// their own check in expect_other_orders.
void expect_families(const LoadedDemo& demo)
{
    const auto families = family_chain(demo.data, 1);
    // The sizes must agree before the loop, which uses one index for both vectors. The ASSERT
    // leaves the function on a mismatch.
    ASSERT_EQ(families.size(), demo.written.families.size());
    EXPECT_EQ(demo.data.family_count(1), static_cast<int>(families.size()));
    for (std::size_t f = 0; f < families.size(); ++f)
    {
        const demo::TDemoFamily& written = demo.written.families[f];
        EXPECT_EQ(families[f]->scientific_name, written.scientific_name);
        EXPECT_EQ(families[f]->common_name, written.common_name);
        EXPECT_EQ(families[f]->folder_name, written.folder_name);
        EXPECT_EQ(families[f]->animal_group(), written.animal_group);
        // The ids are gathered in written sequence, so comparing the two vectors checks which
        // species belong to the family and also how they are sorted.
        std::vector<int> ids;
        for (const demo::TDemoSpecies& species : written.species)
            ids.push_back(species.unique_id);
        EXPECT_EQ(species_chain(*families[f], 1), ids) << written.scientific_name;
    }
}

// Compares the fields of the species itself. Its pictures and items are left to expect_pictures
// and expect_items, which expect_species calls right after this one.
void expect_species_record(const LoadedDemo& demo, const Tspecies& loaded,
                           const demo::TDemoSpecies& written)
{
    const int edition = demo.written.edition.number;
    EXPECT_EQ(loaded.scientific_name, written.scientific_name);
    EXPECT_EQ(loaded.common_name, written.common_name);
    // The written side keeps these texts as they were put into the files, while the loader
    // converts their tags. The expected value therefore goes through the same conversion; names
    // are compared as they are.
    EXPECT_EQ(loaded.other_names, GLB_convert_tags(written.other_names));
    EXPECT_EQ(loaded.species_note, GLB_convert_tags(written.species_note));
    EXPECT_EQ(loaded.distribution_text, GLB_convert_tags(written.distribution_text));
    // In order 1 the number is the id written with the species. In orders 2 and 3 it is a line
    // position instead, as expect_other_orders shows.
    EXPECT_EQ(loaded.species_number[1], written.species_id);
    EXPECT_EQ(loaded.animal_group(), written.animal_group);
    EXPECT_EQ(loaded.has_small_picture, written.has_small_picture);
    EXPECT_EQ(loaded.has_recordings, written.has_recordings());
    EXPECT_EQ(loaded.subspecies_headings, written.subspecies_headings);
    EXPECT_EQ(loaded.no_subspecies_info, written.no_subspecies_info);
    EXPECT_EQ(loaded.threatened_status, written.threatened_status);
    EXPECT_EQ(loaded.in_edition, written.in_edition);
    EXPECT_EQ(loaded.has_country_map, written.has_country_map);
    EXPECT_EQ(person_name(loaded.credited_person),
              credited_person_name(demo.written, written.credited_person));
    // The distribution pointer must be set for exactly these six editions and null for the others.
    // If an edition gains or loses this data in the loader, the list has to change with it.
    const bool has_scheme = edition == 101 || edition == 106 || edition == 111 || edition == 113 ||
                            edition == 114 || edition == 115;
    EXPECT_EQ(loaded.distribution != nullptr, has_scheme);

    // Distribution maps: the main frame comes first whatever order they were written in.
    std::vector<demo::TDemoMapReference> maps = written.map_references;
    // The swap works on a copy, so the written data stays as it was. It is needed only when there
    // are two maps and the second is the main one; otherwise the written order already is the
    // expected one.
    if (maps.size() == 2 && maps[1].is_main)
        std::swap(maps[0], maps[1]);
    // The count is asserted first because the loop indexes the loaded maps with it. That array is
    // used from entry 1, so m = 0 reads distribution_maps[1].
    ASSERT_EQ(loaded.distribution_map_count, static_cast<int>(maps.size()));
    for (std::size_t m = 0; m < maps.size(); ++m)
    {
        ASSERT_NE(loaded.distribution_maps[m + 1].map, nullptr);
        EXPECT_EQ(loaded.distribution_maps[m + 1].map->name, maps[m].map_name);
        EXPECT_EQ(loaded.distribution_maps[m + 1].is_mask, maps[m].is_mask);
    }

    std::vector<std::string> subspecies;
    for (const Tsubspecies* s = loaded.first_subspecies; s; s = s->next)
    {
        // Subspecies are numbered from 1 without gaps. The size is taken before the push, so the
        // third one sees a size of 2 and must carry number 3.
        EXPECT_EQ(s->number, static_cast<int>(subspecies.size()) + 1);
        subspecies.push_back(s->name);
    }
    EXPECT_EQ(subspecies, written.subspecies);
    EXPECT_EQ(loaded.subspecies_count, static_cast<int>(written.subspecies.size()));
}

// Walks the loaded linked list and the written vector in step. The stored count is checked as well
// as the real length of the list, since the two could disagree.
void expect_pictures(const Tspecies& loaded, const demo::TDemoSpecies& written)
{
    ASSERT_EQ(loaded.picture_count, static_cast<int>(written.pictures.size()));
    const Tbig_picture* picture = loaded.first_picture;
    bool any_in_slide_show = false;
    for (std::size_t i = 0; i < written.pictures.size(); ++i, picture = picture->next)
    {
        const demo::TDemoPicture& expected = written.pictures[i];
        const std::string where = written.scientific_name + " picture " + std::to_string(i + 1);
        // This must come before any use of the picture. It also guards the step picture->next in
        // the loop header, because a list that is too short ends the function here.
        ASSERT_NE(picture, nullptr) << where;
        EXPECT_EQ(picture->picture_number, static_cast<int>(i) + 1) << where;
        // The picture must point back to this very object, so addresses are compared and not
        // names.
        EXPECT_EQ(picture->species, &loaded) << where;
        EXPECT_EQ(person_name(picture->photographer), expected.photographer) << where;
        EXPECT_EQ(picture->picture_date, expected.date) << where;
        EXPECT_EQ(locality_key(picture->locality), expected.locality_key) << where;
        EXPECT_EQ(picture->in_slide_show, expected.in_slide_show) << where;
        EXPECT_EQ(picture->caption, GLB_convert_tags(expected.caption)) << where;
        expect_statement(picture->subspecies_data.get(), expected.subspecies, expected.probable,
                         where);
        any_in_slide_show = any_in_slide_show || expected.in_slide_show;
    }
    // After the last written picture the list has to end. With no written pictures the loop is
    // skipped, and this checks that the head itself is null.
    EXPECT_EQ(picture, nullptr);
    // The flag on the species sums up its pictures: one picture in the slide show is enough to set
    // it, and a species without pictures must have it clear.
    EXPECT_EQ(loaded.has_slide_show_picture, any_in_slide_show);
}

// Checks a species' items in the same way as expect_pictures, along next_of_species. It needs the
// whole demo because an item names its recording only by id.
void expect_items(const LoadedDemo& demo, const Tspecies& loaded, const demo::TDemoSpecies& written)
{
    ASSERT_EQ(loaded.item_count, static_cast<int>(written.items.size()));
    const Tcupaitem* item = loaded.first_item;
    bool any_file = false;
    for (std::size_t i = 0; i < written.items.size(); ++i, item = item->next_of_species)
    {
        const demo::TDemoItem& expected = written.items[i];
        const std::string where = written.scientific_name + " item " + std::to_string(i + 1);
        ASSERT_NE(item, nullptr) << where;
        ASSERT_NE(item->recording, nullptr) << where;
        EXPECT_EQ(item->recording->recording_id, expected.recording_id) << where;
        EXPECT_EQ(item->species, &loaded) << where;
        EXPECT_EQ(item->is_own, expected.is_own) << where;
        EXPECT_EQ(item->quality_class, expected.quality) << where;
        // An unknown percentage is loaded as 100, whatever number the written item holds.
        EXPECT_EQ(item->percentage, expected.percentage_unknown ? 100 : expected.percentage)
            << where;
        EXPECT_EQ(item->short_note, GLB_convert_tags(expected.short_note)) << where;
        const std::string note = GLB_convert_tags(expected.note);
        // The note may be written in two parts, which the loader joins with one space if both have
        // text: "a" and "b" give "a b". If one part is empty, the other stands alone without a
        // stray space.
        const std::string more = GLB_convert_tags(expected.note_continued);
        EXPECT_EQ(item->note, more.empty()   ? note
                              : note.empty() ? more
                                             : note + " " + more)
            << where;
        expect_statement(item->subspecies_data.get(), expected.subspecies, expected.probable,
                         where);
        // Whether a recording is a file is known only to the written recording, not to the item.
        // One such item is enough to expect has_file_recordings on the species.
        const demo::TDemoRecording* recording = demo.written.find_recording(expected.recording_id);
        ASSERT_NE(recording, nullptr) << where;
        any_file = any_file || recording->is_file;
    }
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(loaded.has_file_recordings, any_file);
}

// Goes from the written side to the loaded side, so every written species has to be found. The
// count at the end covers the other direction and catches species that nobody wrote.
void expect_species(const LoadedDemo& demo)
{
    std::size_t count = 0;
    for (const demo::TDemoFamily& family : demo.written.families)
        for (const demo::TDemoSpecies& written : family.species)
        {
            ++count;
            SCOPED_TRACE(written.scientific_name);
            const Tspecies* loaded = demo.data.find_species(written.unique_id);
            // A missing species ends the whole function, since the calls below need the object.
            // Failures inside those helpers do not stop the loop.
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->folder_name, family.folder_name);
            expect_species_record(demo, *loaded, written);
            expect_pictures(*loaded, written);
            expect_items(demo, *loaded, written);
        }
    EXPECT_EQ(demo.data.all_species().size(), count);
}

// Checks one recording. The fields before the branch and after it apply to both kinds; the branch
// separates sound files from stretches of an audio CD, which get their length and position in
// different ways.
void expect_recording(const LoadedDemo& demo, const Tcutpart& loaded,
                      const demo::TDemoRecording& written)
{
    EXPECT_EQ(loaded.tape_number, written.tape_number);
    EXPECT_EQ(loaded.tape_letter, written.tape_letter);
    EXPECT_EQ(loaded.cut_number, written.cut_number);
    EXPECT_EQ(loaded.cut_letter, written.cut_letter);
    EXPECT_EQ(loaded.is_file, written.is_file);
    if (written.is_file)
    {
        EXPECT_EQ(loaded.sound_file_kind, written.sound_file_kind);
        // A file written without a length is loaded with 99 seconds, so 0 becomes 99000 ms while
        // 12 becomes 12000 ms. In both cases the length counts as an estimate.
        EXPECT_EQ(loaded.length_ms,
                  (written.length_seconds > 0 ? written.length_seconds : 99) * 1000);
        EXPECT_TRUE(loaded.length_is_estimate);
        EXPECT_EQ(loaded.audio_cd, nullptr);
    }
    else
    {
        ASSERT_NE(loaded.audio_cd, nullptr);
        // For a recording on CD the tape number is also the number of the disc, and it finds the
        // written disc further down.
        EXPECT_EQ(loaded.audio_cd->disc_number, written.tape_number);
        EXPECT_EQ(loaded.cd_track, written.cd_track);
        // Offsets are written in tenths of a second and loaded in milliseconds, so 25 becomes
        // 2500. A negative offset is loaded as 0, the start of the track.
        EXPECT_EQ(loaded.cd_offset_ms, std::max(0, written.cd_offset_tenths) * 100);
        EXPECT_EQ(loaded.length_ms, written.cd_length_tenths * 100);
        EXPECT_FALSE(loaded.length_is_estimate);
        const demo::TDemoAudioCD* cd = demo.written.find_audio_cd(written.tape_number);
        ASSERT_NE(cd, nullptr);
        // The stretch lies within its track.
        ASSERT_LE(written.cd_track, static_cast<int>(cd->track_seconds.size()));
        // Tracks are numbered from 1, so track 1 has its length in entry 0. That length is in
        // seconds and is multiplied by 1000 to compare it with the loaded milliseconds.
        EXPECT_LE(loaded.cd_offset_ms + loaded.length_ms,
                  cd->track_seconds[static_cast<std::size_t>(written.cd_track - 1)] * 1000);
    }
    EXPECT_EQ(loaded.time_of_day, written.time_of_day);
    EXPECT_EQ(loaded.recording_date, written.date);
    EXPECT_EQ(locality_key(loaded.locality), written.locality_key);
    EXPECT_EQ(person_name(loaded.recordist), written.recordist);
    EXPECT_EQ(loaded.text_1, GLB_convert_tags(written.text_1));
    EXPECT_EQ(loaded.text_2, GLB_convert_tags(written.text_2));
    EXPECT_EQ(loaded.group_number, written.group_number);
}

// Each recording's items in order 1: in the order the species and their items were loaded.
std::map<std::string, std::vector<int>> expected_recording_chains(const TDemoCollection& written)
{
    // A species is added once for each of its items, so two items of one species in the same
    // recording give its id twice. A recording without items gets no entry here, which
    // expect_recordings relies on.
    std::map<std::string, std::vector<int>> chains;
    for (const demo::TDemoFamily& family : written.families)
        for (const demo::TDemoSpecies& species : family.species)
            for (const demo::TDemoItem& item : species.items)
                chains[item.recording_id].push_back(species.unique_id);
    return chains;
}

// Both the head and the links are chosen by order, since an item sits in a separate chain for
// each. Mixing two orders in one walk would jump between chains.
std::vector<int> recording_chain(const Tcutpart& recording, int order)
{
    std::vector<int> ids;
    for (const Tcupaitem* item = recording.first_item_in_order[order]; item;
         item = item->next_in_recording[order])
        ids.push_back(item->species->unique_id);
    return ids;
}

void expect_recordings(const LoadedDemo& demo)
{
    // Equal sizes, together with finding every written id below, rule out additional recordings on
    // the loaded side.
    EXPECT_EQ(demo.data.recordings().size(), demo.written.recordings.size());
    const auto chains = expected_recording_chains(demo.written);
    for (const demo::TDemoRecording& written : demo.written.recordings)
    {
        SCOPED_TRACE("recording " + written.id);
        const Tcutpart* loaded = demo.data.find_recording_by_key(written.id);
        ASSERT_NE(loaded, nullptr);
        expect_recording(demo, *loaded, written);
        const auto chain = chains.find(written.id);
        // Every recording must be used by at least one item. The ASSERT also protects the next
        // line, which dereferences the iterator.
        ASSERT_NE(chain, chains.end()) << "no species is heard in it";
        EXPECT_EQ(recording_chain(*loaded, 1), chain->second);
    }
}

// Checks each place by its key and counts those with a site description, which the loader also
// keeps in an index of their own.
void expect_localities(const LoadedDemo& demo)
{
    EXPECT_EQ(demo.data.locality_index().size(), demo.written.localities.size());
    std::size_t with_site_description = 0;
    for (const demo::TDemoLocality& written : demo.written.localities)
    {
        SCOPED_TRACE("locality " + written.key);
        const Tlocality* loaded = demo.data.find_locality(written.key);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name, written.name);
        EXPECT_EQ(loaded->region, written.region);
        EXPECT_EQ(loaded->country, written.country);
        EXPECT_EQ(loaded->remark, written.remark);
        EXPECT_EQ(loaded->short_description, GLB_convert_tags(written.short_description));
        EXPECT_EQ(loaded->first_coordinate.value, written.first_coordinate);
        EXPECT_EQ(loaded->first_coordinate.seconds_given, written.first_seconds);
        EXPECT_EQ(loaded->second_coordinate.value, written.second_coordinate);
        EXPECT_EQ(loaded->second_coordinate.seconds_given, written.second_seconds);
        EXPECT_EQ(loaded->site_description, written.site_description);
        // That index is searched by the text built from the loaded place and must give back the
        // same object, not an equal copy. Places without a description are not looked up, but one
        // wrongly included would upset the count below.
        if (!written.site_description.empty())
        {
            ++with_site_description;
            EXPECT_EQ(demo.data.localities_with_site_description().find(locality_text(*loaded)),
                      loaded);
        }
    }
    EXPECT_EQ(demo.data.localities_with_site_description().size(), with_site_description);
}

void expect_people_maps_and_cds(const LoadedDemo& demo)
{
    // Calling front() on an empty vector is undefined, so this has to be an ASSERT. The first
    // written person is the one the loader must use as default.
    ASSERT_FALSE(demo.written.persons.empty());
    EXPECT_EQ(person_name(demo.data.default_person()), demo.written.persons.front().name);
    EXPECT_EQ(demo.data.person_index().size(), demo.written.persons.size());
    for (const demo::TDemoPerson& written : demo.written.persons)
    {
        const Tperson* loaded = demo.data.find_person_by_name(written.name);
        ASSERT_NE(loaded, nullptr) << written.name;
        EXPECT_EQ(loaded->info_1, written.info_1);
        EXPECT_EQ(loaded->info_2, written.info_2);
        EXPECT_EQ(loaded->link, written.link);
    }
    for (const demo::TDemoMap& written : demo.written.maps)
    {
        const Tmap_data* loaded = demo.data.find_map(written.name);
        ASSERT_NE(loaded, nullptr) << written.name;
        EXPECT_EQ(loaded->number, written.number);
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so a value that
        // went through text and back need not match to the last bit.
        EXPECT_DOUBLE_EQ(loaded->west_longitude, written.west);
        EXPECT_DOUBLE_EQ(loaded->east_longitude, written.east);
        EXPECT_DOUBLE_EQ(loaded->north_latitude, written.north);
        EXPECT_DOUBLE_EQ(loaded->south_latitude, written.south);
    }
    // The discs are compared by position, so the counts must agree before the loop indexes both
    // lists.
    ASSERT_EQ(demo.data.audio_cd_count(), static_cast<int>(demo.written.audio_cds.size()));
    int not_on_disc = 0;
    for (std::size_t i = 0; i < demo.written.audio_cds.size(); ++i)
    {
        const demo::TDemoAudioCD& written = demo.written.audio_cds[i];
        const TaudioCD& loaded = *demo.data.audio_cds()[i];
        EXPECT_EQ(loaded.disc_number, written.disc_number);
        // The index is the disc's place in the list counted from 1, and is separate from its disc
        // number.
        EXPECT_EQ(loaded.disc_index, static_cast<int>(i) + 1);
        EXPECT_EQ(loaded.label, written.label);
        EXPECT_EQ(loaded.title, written.title);
        EXPECT_EQ(loaded.fourth_text, written.web_address);
        EXPECT_EQ(loaded.on_disc, written.on_disc);
        EXPECT_EQ(loaded.folder_name, written.folder_name);
        EXPECT_EQ(loaded.disc_signature, written.signature());
        not_on_disc += written.on_disc ? 0 : 1;
    }
    EXPECT_EQ(demo.data.cds_not_on_disc(), not_on_disc);
}

// Orders 2 and 3: the families that received species, each with its species in the order's
// sequence; every species numbered by its line in the order's species list.
void expect_other_orders(const LoadedDemo& demo)
{
    // The written orders are stored from 0, so order 2 is entry 0 and order 3 is entry 1. Order 1
    // is covered by expect_families.
    for (int order = 2; order <= 3; ++order)
    {
        SCOPED_TRACE("order " + std::to_string(order));
        const demo::TDemoOrder& written =
            demo.written.other_orders[static_cast<std::size_t>(order - 2)];
        // Pointers into the written order are enough here, as the demo outlives the loop and is
        // not changed.
        std::vector<const demo::TDemoOrderFamily*> kept;
        for (const demo::TDemoOrderFamily& family : written.families)
            if (!family.species.empty())
                kept.push_back(&family);
        const auto families = family_chain(demo.data, order);
        ASSERT_EQ(families.size(), kept.size());
        // The count agrees with the chain: families left without species are not counted.
        EXPECT_EQ(demo.data.family_count(order), static_cast<int>(kept.size()));
        for (std::size_t f = 0; f < kept.size(); ++f)
        {
            EXPECT_EQ(families[f]->scientific_name, kept[f]->scientific_name);
            EXPECT_EQ(families[f]->common_name, kept[f]->common_name);
            EXPECT_EQ(species_chain(*families[f], order), kept[f]->species);
        }
        // Maps each species to its line in the order's list, counted from 0, so the species on the
        // first line has number 0 and not 1.
        std::map<int, int> line_of;
        for (std::size_t line = 0; line < written.entries.size(); ++line)
            line_of[written.entries[line].unique_id] = static_cast<int>(line);
        bool complete = true;
        for (const auto& species : demo.data.all_species())
        {
            const auto line = line_of.find(species->unique_id);
            // A species missing from the list gets -1. One such species is enough to make the
            // whole order incomplete.
            const int expected = line == line_of.end() ? -1 : line->second;
            EXPECT_EQ(species->species_number[order], expected) << species->scientific_name;
            complete = complete && expected >= 0;
        }
        EXPECT_EQ(demo.data.order_complete(order), complete);

        // A recording's items in this order follow the species' numbers in it.
        for (const auto& recording : demo.data.recordings())
        {
            // The expected chain is built from the order 1 chain, not from the chain under test.
            // Each item gives a pair of number and id, and sorting by number yields the sequence:
            // items numbered 7 and 2 must come out as 2, then 7.
            std::vector<std::pair<int, int>> numbered;
            for (const Tcupaitem* item = recording->first_item_in_order[1]; item;
                 item = item->next_in_recording[1])
                numbered.emplace_back(item->species->species_number[order],
                                      item->species->unique_id);
            if (std::any_of(numbered.begin(), numbered.end(),
                            [](const auto& n) { return n.first < 0; }))
                continue; // where absent species stand is the loader's choice
            // Two items of the same species make equal pairs, so their order among themselves
            // cannot affect the comparison.
            std::sort(numbered.begin(), numbered.end());
            std::vector<int> ids;
            for (const auto& n : numbered)
                ids.push_back(n.second);
            EXPECT_EQ(recording_chain(*recording, order), ids) << recording->recording_id;
        }
    }
}

// The parameter is the edition number. The class needs no state of its own, because each test
// builds its own LoadedDemo.
class DemoCollectionEditionTest : public ::testing::TestWithParam<int>
{
};

TEST_P(DemoCollectionEditionTest, LoadsExactlyWhatWasWritten)
{
    TDemoOptions options;
    options.edition = GetParam();
    // This one line writes the collection and loads it again; everything below only compares.
    const LoadedDemo demo(options);

    // Loading a good collection must not show any message. The streamed text is evaluated only
    // when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(demo.messages.shown().empty())
        << demo.messages.shown().front().caption << ": " << demo.messages.shown().front().text;
    EXPECT_EQ(demo.written.edition.number, GetParam());
    expect_families(demo);
    expect_species(demo);
    expect_recordings(demo);
    expect_localities(demo);
    expect_people_maps_and_cds(demo);
    // An edition without the other orders must not have their table in the folder at all, not even
    // an empty one.
    if (demo.written.has_other_orders)
        expect_other_orders(demo);
    else
        EXPECT_FALSE(std::filesystem::exists(demo.dir.path() / "syst_ord.txt"));
}

// Range leaves out its upper end, so the tests run for 101 to 116. The parameter is printed into
// the test name, which lets a single edition be picked out.
INSTANTIATE_TEST_SUITE_P(EveryEdition, DemoCollectionEditionTest, ::testing::Range(101, 117),
                         ::testing::PrintToStringParamName());

// Repeats the comparison with more families and species than the edition tests ask for. The
// edition stays at its default, and expect_other_orders runs without looking at has_other_orders,
// so that default has to offer both orders.
TEST(DemoCollectionTest, LargerCollectionLoadsExactlyWhatWasWritten)
{
    TDemoOptions options;
    options.families = 12;
    options.species_per_family = 25;
    const LoadedDemo demo(options);

    EXPECT_TRUE(demo.messages.shown().empty());
    expect_families(demo);
    expect_species(demo);
    expect_recordings(demo);
    expect_localities(demo);
    expect_people_maps_and_cds(demo);
    expect_other_orders(demo);
}

// The features every line type of the species list needs are in the default collection.
TEST(DemoCollectionTest, DefaultCollectionHasEveryKindOfEntry)
{
    // The collection is only built, not written to a folder, because this test is about its
    // content alone.
    const TDemoCollection written = demo::build_demo_collection(TDemoOptions{});
    std::map<int, int> groups;
    std::map<char, int> qualities;
    std::map<int, int> threats;
    int probable = 0, percentages = 0, unknown_percentages = 0, heard = 0, grouped = 0;
    int hidden_from_slide_show = 0, monotypic_marked = 0, without_media = 0;
    for (const demo::TDemoFamily& family : written.families)
        for (const demo::TDemoSpecies& species : family.species)
        {
            ++groups[species.animal_group];
            ++threats[species.threatened_status];
            // The conditions are bools added to counters, so each species that meets one adds 1.
            // This one counts species marked as having subspecies headings although no subspecies
            // are listed.
            monotypic_marked += species.subspecies_headings && species.subspecies.empty();
            without_media += species.items.empty() && species.pictures.empty();
            for (const demo::TDemoItem& item : species.items)
            {
                ++qualities[item.quality];
                probable += item.probable;
                percentages += item.percentage < 100;
                unknown_percentages += item.percentage_unknown;
                heard += !item.is_own;
            }
            for (const demo::TDemoPicture& picture : species.pictures)
                hidden_from_slide_show += !picture.in_slide_show;
        }
    int without_place = 0, stretches_from_track_start = 0;
    for (const demo::TDemoRecording& recording : written.recordings)
    {
        grouped += recording.group_number > 0;
        // The first locality stands for an unknown place, which its name check below confirms.
        // Recordings that carry its key count as having no place.
        without_place += recording.locality_key == written.localities.front().key;
        // A negative offset marks a stretch that begins with its track, in line with the clamping
        // to 0 in expect_recording.
        stretches_from_track_start += !recording.is_file && recording.cd_offset_tenths < 0;
    }
    EXPECT_EQ(written.localities.front().name, "ZERO LOCATION");
    EXPECT_GT(without_place, 0);
    EXPECT_GT(stretches_from_track_start, 0);

    EXPECT_GT(groups[demo::demo_bird], 0);
    EXPECT_GT(groups[demo::demo_amphibian], 0);
    // Looking up a key that was never counted inserts it with 0, so a quality that is absent fails
    // the comparison instead of raising an error.
    for (char quality : {'A', 'B', 'X', ' '})
        EXPECT_GT(qualities[quality], 0) << "quality '" << quality << "'";
    for (int status = 1; status <= 4; ++status)
        EXPECT_GT(threats[status], 0) << "threat status " << status;
    EXPECT_GT(probable, 0);
    EXPECT_GT(percentages, 0);
    EXPECT_GT(unknown_percentages, 0);
    EXPECT_GT(heard, 0);
    EXPECT_GT(grouped, 0);
    EXPECT_GT(hidden_from_slide_show, 0);
    EXPECT_GT(monotypic_marked, 0);
    EXPECT_GT(without_media, 0);
    // The two lines below index the discs directly, hence the ASSERT on the number.
    ASSERT_EQ(written.audio_cds.size(), 2u);
    EXPECT_TRUE(written.audio_cds[0].on_disc);
    EXPECT_FALSE(written.audio_cds[1].on_disc);
    // A set ignores repeats, so its size is the number of different kinds and not of file
    // recordings.
    std::set<int> kinds;
    for (const demo::TDemoRecording& recording : written.recordings)
        if (recording.is_file)
            kinds.insert(recording.sound_file_kind);
    EXPECT_EQ(kinds.size(), 8u) << "every sound-file kind";
}

// Without its picture table the collection has no pictures, and nothing is said; the same table
// damaged stops loading with its message.
TEST(DemoCollectionTest, PictureTableMissingMeansNoPicturesDamagedIsFatal)
{
    TDemoOptions options;
    options.edition = 111;
    options.code = 1659; // in English
    options.families = 3;
    // Each pass starts with a fresh folder, message list and data object, so the second cannot
    // profit from what the first one loaded.
    for (const bool missing : {true, false})
    {
        SCOPED_TRACE(missing ? "missing" : "emptied");
        TempDir dir;
        ScriptedMessages messages;
        const TDemoCollection written =
            demo::generate_demo_collection(options, dir.path().string());
        int written_pictures = 0;
        for (const auto& family : written.families)
            for (const auto& species : family.species)
                written_pictures += static_cast<int>(species.pictures.size());
        // Without any written pictures the missing table would prove nothing, since the count
        // would be 0 in any case.
        ASSERT_GT(written_pictures, 0);
        // In one pass the file is gone, in the other it exists with no content. The loader has to
        // tell these two apart.
        if (missing)
            std::filesystem::remove(dir.path() / "big_pict.txt");
        else
            dir.write("big_pict.txt", "");
        TLoadingEnvironment environment(dir, written.code);
        Tdata data{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};

        if (!missing)
        {
            // The load runs inside the helper, which hands back the text of the fatal message for
            // comparison. The quoted hint is part of the expected text.
            EXPECT_EQ(test::fatal_text([&] { load_collection_into(data); }),
                      "big_pict.txt corrupt! Error 2\nhint: \"1\"");
            // After a fatal end there is no complete collection to look at, so the checks below
            // are for the missing table only.
            continue;
        }
        load_collection_into(data);
        EXPECT_TRUE(messages.shown().empty());
        for (const auto& species : data.all_species())
            EXPECT_EQ(species->picture_count, 0) << species->scientific_name;
    }
}

// Guards against anything that varies between runs, such as the time or an unseeded random source,
// finding its way into the files.
TEST(DemoCollectionTest, SameOptionsWriteTheSameBytes)
{
    TempDir first;
    TempDir second;
    TDemoOptions options;
    options.edition = 111;
    demo::generate_demo_collection(options, first.path().string());
    demo::generate_demo_collection(options, second.path().string());
    std::size_t files = 0;
    // The files are paired by name, and the complete contents are compared, not just the sizes.
    for (const auto& entry : std::filesystem::directory_iterator(first.path()))
    {
        ++files;
        const auto name = entry.path().filename();
        EXPECT_EQ(test::read_file(entry.path()), test::read_file(second.path() / name)) << name;
    }
    // A loop over an empty folder would pass without comparing anything, so a minimum number of
    // files is required.
    EXPECT_GE(files, 11u);
}

TEST(DemoCollectionTest, EditionFileHoldsTheEditionsCodeOrTheGivenOne)
{
    struct Case
    {
        int edition;
        // With nullopt the generator uses the edition's own code. The last case gives a code
        // explicitly, and that one has to appear in the file.
        std::optional<int> code;
        std::string first_line;
    };
    const Case cases[] = {{101, std::nullopt, "-18346"},
                          {113, std::nullopt, "27518"},
                          {105, std::nullopt, "8362"},
                          {104, 13734, "13734"}};
    for (const Case& c : cases)
    {
        TempDir dir;
        TDemoOptions options;
        options.edition = c.edition;
        options.code = c.code;
        options.families = 1;
        demo::generate_demo_collection(options, dir.path().string());
        // The file must hold the code and one line end, CR and LF, and nothing more.
        EXPECT_EQ(test::read_file(dir.path() / GLB_edition_file_name), c.first_line + "\r\n");
        TEdition edition;
        // The code is also decoded again and must lead back to the edition it was written for.
        // That holds for the given code too, so 13734 has to belong to edition 104.
        ASSERT_TRUE(edition_from_code(std::stoi(c.first_line), edition));
        EXPECT_EQ(edition.number, c.edition);
    }
}

TEST(DemoCollectionTest, RefusesBadOptionsAndWritesNothing)
{
    struct Case
    {
        int edition;
        int families;
        int species_per_family;
    };
    // The values lie at the edges of what is refused: editions 100 and 117 around the range 101 to
    // 116, then 0 and 301 families, then -1 and 401 species per family.
    const Case cases[] = {{100, 7, 0},   {117, 7, 0},  {101, 0, 0},
                          {101, 301, 0}, {101, 7, -1}, {101, 7, 401}};
    for (const Case& c : cases)
    {
        TempDir dir;
        TDemoOptions options;
        options.edition = c.edition;
        options.families = c.families;
        options.species_per_family = c.species_per_family;
        // Bad options are reported in two ways: the check returns a non-empty text, and the
        // generator throws by itself, so a caller that skips the check is still stopped.
        EXPECT_FALSE(demo::check_demo_options(options).empty());
        // The path names a folder that does not exist yet. If it is still absent afterwards, the
        // generator refused before creating even the folder.
        const std::string out = (dir.path() / "disc").string();
        EXPECT_THROW(demo::generate_demo_collection(options, out), std::invalid_argument);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(DemoCollectionTest, WritingAnotherEditionIntoTheFolderLeavesNoStaleTable)
{
    TempDir dir;
    TDemoOptions options;
    options.edition = 101; // offers the alternative orders
    demo::generate_demo_collection(options, dir.path().string());
    // Makes sure the table really was there after the first run; otherwise its absence later would
    // say nothing.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "syst_ord.txt"));
    options.edition = 110; // does not
    // The second run goes into the same folder on purpose. The generator has to remove a table
    // that the new edition does not have, not merely leave it unwritten.
    demo::generate_demo_collection(options, dir.path().string());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "syst_ord.txt"));
    // The edition file must be replaced as well, so that code and tables belong to the same
    // edition.
    EXPECT_EQ(test::read_file(dir.path() / GLB_edition_file_name), "-3863\r\n");
}

TEST(DemoCollectionTest, OutputFolderThatIsAFileIsAnError)
{
    TempDir dir;
    // The path given as output folder is already taken by an ordinary file, so no folder can be
    // made there.
    const std::string blocker = dir.write("disc", "not a folder");
    // The default options are valid, so the error expected is a runtime_error and not the
    // invalid_argument used for bad options. These two types do not derive from each other, which
    // keeps the cases apart.
    EXPECT_THROW(demo::generate_demo_collection(TDemoOptions{}, blocker), std::runtime_error);
    // The file in the way must keep its content after the failed attempt.
    EXPECT_EQ(test::read_file(blocker), "not a folder");
}

} // namespace
} // namespace velmora
