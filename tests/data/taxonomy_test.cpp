// The taxonomy tables: map frames, people, families, species and their texts, localities and the
// alternative systematic orders, each with its edition rules and fatal messages.

#include "areas/area.h"
#include "core/edition.h"
#include "core/globals.h"
#include "data/collection.h"
#include "data/taxonomy_loader.h"
#include "support/test_support.h"
#include "writers/line_scrambler.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::fatal_text;

using test::ScriptedMessages;
using test::TempDir;
using TLines = std::vector<std::string>;

const TMissingSectionTexts missing_texts{"Missing section in ", "Searched", "."};

// The two arguments must be different vectors: inserting a range of a vector into itself is
// undefined, since growing it moves the elements the iterators point to.
void append(TLines& lines, const TLines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// A names_sc.txt species record.
TLines species_record(const std::string& name, const std::string& ids,
                      const std::string& status = "", const std::string& codes = "",
                      const std::string& credited = "", const TLines& subspecies = {})
{
    // Fields are told apart by position alone, so an empty status, code or credit still takes its
    // line. The ids line holds two numbers: "10 1001" is species number 10 of the collection's
    // order and unique ID 1001. Whatever follows the credit line is read as subspecies names.
    TLines lines{"@#[]", name, ids, status, codes, credited};
    append(lines, subspecies);
    return lines;
}

// Gives each test an empty temporary folder, a recorder for messages and an unloaded collection. A
// test first sets the edition if 105 does not suit it, then writes its tables, then calls the
// loaders, because the edition rules are applied while loading.
class TaxonomyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Both start directories point to the temporary folder, so the loaders find there what
        // table() writes and the paths in fatal messages equal dir.file(name).
        const std::string folder = GLB_with_trailing_backslash(dir.path().string());
        GLB_set_start_directories(folder, folder);
        set_edition(105);
    }
    // The edition is global state. Without this reset the number, language or home countries of
    // one test would still hold in the next one.
    void TearDown() override { GLB_set_edition(fallback_edition()); }

    // Starts from a new TEdition, so nothing of the former edition stays, such as home countries.
    // English and Spanish exclude each other here; a test that needs Portuguese fills a TEdition
    // itself.
    static void set_edition(int number, bool spanish = false)
    {
        TEdition edition;
        edition.number = number;
        edition.english = !spanish;
        edition.spanish = spanish;
        GLB_set_edition(edition);
    }

    // Writes one table in the scrambled form the loaders read, with a header line of its own. A
    // second call with the same name replaces the table, which lets a test call
    // write_two_families() first and then exchange a single file.
    void table(const std::string& name, const TLines& lines)
    {
        writers::write_scrambled_table(dir.file(name), "header of " + name, lines);
    }

    // Two families; the first with two species, the second with one.
    void write_two_families(TLines first_family_species = {}, TLines taxa_species_1 = {})
    {
        // CreditedPersonsAndSubspecies depends on these two names, and the map WORLD is what the
        // distribution references in the status lines look up.
        table("people.txt", {"@#[]", "Anna Tolvek", "info", "", "", "@#[]", "Bert Mirren"});
        table("mapsdata.txt", {"@#[]", "WORLD", "1", "-10,10,20,-20"});
        // In names_sc.txt the family section holds two lines for a family, scientific name and
        // folder name. Each family then has a species section numbered by its place in that list,
        // from 1.
        TLines names{"@#[FAMILIES]", "Turdidae", "THRUSHES_FOLDER",
                     "Ranidae",      "FROGS",    "@#[SPECIES 1]"};
        // An empty argument stands for the default species, so this helper cannot write a first
        // family without species; a test that needs one writes the tables itself.
        if (first_family_species.empty())
        {
            append(first_family_species, species_record("Turdus merula", "10 1001", "SC"));
            append(first_family_species, species_record("Turdus philomelos", "11 1002", "E"));
        }
        append(names, first_family_species);
        append(names, {"@#[SPECIES 2]"});
        append(names, species_record("Rana temporaria", "20 2001", "A"));
        table("names_sc.txt", names);
        // In taxa.txt a family has a single line, its common name, and a species has four: common
        // name, other names, note and distribution. They carry no ID, so texts are matched to
        // species by their order within the section.
        TLines taxa{"@#[FAMILIES]", "Thrushes", "Frogs", "@#[SPECIES 1]"};
        if (taxa_species_1.empty())
            taxa_species_1 = {"Blackbird", "<I>Merle</I>", "note", "dist", "Song Thrush"};
        // The default texts break off after "Song Thrush", three lines short of a full species.
        // When a test passes just one species, that name is left over instead and is ignored.
        append(taxa, taxa_species_1);
        append(taxa, {"@#[SPECIES 2]", "Common Frog", "", "", ""});
        table("taxa.txt", taxa);
    }

    // The order matters: a species record refers to maps by name and to a credited person, and its
    // section belongs to a family, so load_species() needs the three other tables in place. An
    // unknown map would be fatal in most editions used here.
    void load_taxa()
    {
        load_maps(data);
        load_people(data);
        load_families(data);
        load_species(data);
    }

    // The fatal message of running step, or "" when it ran through.

    TempDir dir;
    // Records the messages shown while a test runs, so that a test can demand that bad input was
    // passed over silently or that exactly one warning came.
    ScriptedMessages messages;
    // For tests that load once. Tests that run through a list of cases make their own Tdata for
    // each, since the cases reuse the same IDs and keys.
    Tdata data{missing_texts};
};

// Unreadable numbers become 0 without any message, and of two records with the same name the first
// one counts.
TEST_F(TaxonomyTest, MapFrames)
{
    // "x7" is no number, and the frame "a,,1.2.3" has a word, an empty part, a number with two
    // points and no fourth part. "1.2.3" must give 0, not the 1.2 it starts with. The third record
    // repeats WORLD in lower case with number 9.
    table("mapsdata.txt", {"@#[]", "WORLD", "7", "-10.5,20.25,30,-40", "@#[]", "BAD", "x7",
                           "a,,1.2.3", "@#[]", "world", "9", "1,2,3,4"});
    load_maps(data);
    // The lookup ignores letter case, and the result must be 7 from the first record, not 9 from
    // the later "world".
    const Tmap_data* world = data.find_map("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->number, 7);
    // The file gives west, east, north, south.
    EXPECT_DOUBLE_EQ(world->west_longitude, -10.5);
    EXPECT_DOUBLE_EQ(world->east_longitude, 20.25);
    EXPECT_DOUBLE_EQ(world->north_latitude, 30);
    EXPECT_DOUBLE_EQ(world->south_latitude, -40);
    const Tmap_data* bad = data.find_map("BAD");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->number, 0);
    EXPECT_EQ(bad->west_longitude, 0);
    EXPECT_EQ(bad->north_latitude, 0);
    // A damaged frame is no reason to stop or to warn, unlike a damaged species ID.
    EXPECT_TRUE(messages.shown().empty());
}

// The first person in the file is the default person; the names are not sorted, or Anna would come
// before Zoe. A record may end after the name.
TEST_F(TaxonomyTest, PeopleAndTheDefaultPerson)
{
    table("people.txt", {"@#[]", "Zoe Quastberg", "a", "b", "http://x", "@#[]", "Anna Tolvek",
                         "@#[]", "Ben Tolvek"});
    load_people(data);
    ASSERT_NE(data.default_person(), nullptr);
    EXPECT_EQ(data.default_person()->name, "Zoe Quastberg");
    EXPECT_EQ(data.default_person()->link, "http://x");
    // The number chooses among the people whose name contains the text, counted from 1 in file
    // order and in any letter case: Anna is the first Tolvek and Ben the second, so asking for a
    // third gives null.
    EXPECT_EQ(data.find_person("tolvek", 1)->name, "Anna Tolvek");
    EXPECT_EQ(data.find_person("TOLVEK", 2)->name, "Ben Tolvek");
    EXPECT_EQ(data.find_person("tolvek", 3), nullptr);
}

TEST_F(TaxonomyTest, FamiliesAndSpeciesOfTheCollectionsOrder)
{
    write_two_families();
    load_taxa();
    ASSERT_EQ(data.family_count(1), 2);
    const Tfamily* thrushes = data.first_family(1);
    EXPECT_EQ(thrushes->scientific_name, "Turdidae");
    EXPECT_EQ(thrushes->folder_name, "THRUSHES_FOLDER");
    EXPECT_EQ(thrushes->common_name, "Thrushes");
    EXPECT_EQ(thrushes->order, 1);
    // None of the thrushes has a group letter in its status, which makes the family birds. The
    // frog's "A" makes the next family amphibians, so a family's group comes from its species.
    EXPECT_EQ(thrushes->animal_group(), animal_group::bird);
    const Tfamily* frogs = thrushes->next;
    EXPECT_EQ(frogs->animal_group(), animal_group::amphibian);
    EXPECT_EQ(frogs->next, nullptr);

    const Tspecies* blackbird = thrushes->first_species;
    ASSERT_NE(blackbird, nullptr);
    EXPECT_EQ(blackbird->scientific_name, "Turdus merula");
    // "10 1001" was split here: 10 became the number in order 1 and 1001 the ID that stays the
    // same in each order.
    EXPECT_EQ(blackbird->species_number[1], 10);
    EXPECT_EQ(blackbird->unique_id, 1001);
    // The species record has no folder field; the folder is taken over from the family.
    EXPECT_EQ(blackbird->folder_name, "THRUSHES_FOLDER");
    EXPECT_EQ(blackbird->family_in_order[1], thrushes);
    EXPECT_EQ(blackbird->common_name, "Blackbird");
    // The opening and the closing italic tag both become the same byte 0B, so the byte switches
    // italics on and off. The search of the find dialog has to step over it.
    EXPECT_EQ(blackbird->other_names, "\x0BMerle\x0B");
    EXPECT_EQ(blackbird->species_note, "note");
    EXPECT_EQ(blackbird->distribution_text, "dist");
    const Tspecies* song_thrush = blackbird->next_in_order[1];
    ASSERT_NE(song_thrush, nullptr);
    // Its texts stop after the common name: the rest is empty.
    EXPECT_EQ(song_thrush->common_name, "Song Thrush");
    EXPECT_EQ(song_thrush->other_names, "");
    EXPECT_EQ(song_thrush->next_in_order[1], nullptr);
    EXPECT_EQ(data.find_species(2001)->common_name, "Common Frog");
    EXPECT_EQ(data.find_species(9999), nullptr);
}

// Each case is the status line of species 1001 and what the loader makes of it. The letters before
// the first comma are flags; the part after it only gives details, such as T(EN), for a flag that
// is set.
TEST_F(TaxonomyTest, StatusLetters)
{
    struct TStatusCase
    {
        const char* status;
        int edition;
        int group;
        bool small_picture, recordings, headings, no_info;
        int threat;
    };
    // Of M, R and A together, A decides the group. T(EN) counts only with a T before the comma, so
    // "M,T(EN)" gives no threat and "MT,T(EN)" does. The code in brackets may be lower case or
    // lack its closing bracket, and an unknown one means none. In edition 105 N means no
    // subspecies information unless E stands with it; in 104 it gives headings. Lower-case flags
    // and letters after the comma, as in ",ACSE", do nothing.
    const TStatusCase cases[] = {
        {"", 105, animal_group::bird, false, false, false, false, threat::none},
        {"ACT,T(vu", 105, animal_group::amphibian, false, true, false, false, threat::vulnerable},
        {"RS", 105, animal_group::reptile, true, false, false, false, threat::none},
        {"MRA", 105, animal_group::amphibian, false, false, false, false, threat::none},
        {"M,T(EN)", 105, animal_group::mammal, false, false, false, false, threat::none},
        {"MT,T(EN)", 105, animal_group::mammal, false, false, false, false, threat::endangered},
        {"T,x T(CR)", 105, animal_group::bird, false, false, false, false, threat::critical},
        {"T,T(EX", 105, animal_group::bird, false, false, false, false, threat::extinct},
        {"T,T(zz)", 105, animal_group::bird, false, false, false, false, threat::none},
        {"T,T(", 105, animal_group::bird, false, false, false, false, threat::none},
        {"N", 105, animal_group::bird, false, false, false, true, threat::none},
        {"EN", 105, animal_group::bird, false, false, true, false, threat::none},
        {"N", 104, animal_group::bird, false, false, true, false, threat::none},
        {"a,c,s,e", 105, animal_group::bird, false, false, false, false, threat::none},
        {",ACSE", 105, animal_group::bird, false, false, false, false, threat::none},
    };
    for (const TStatusCase& c : cases)
    {
        SCOPED_TRACE(c.status);
        // Has to come before the loading below, because the same status "N" is read differently in
        // editions 104 and 105.
        set_edition(c.edition);
        TLines species = species_record("Turdus merula", "10 1001", c.status);
        append(species, species_record("Turdus philomelos", "11 1002"));
        write_two_families(species);
        // A collection of its own for each case, as species 1001 is loaded anew with another
        // status every time.
        Tdata fresh(missing_texts);
        load_maps(fresh);
        load_people(fresh);
        load_families(fresh);
        load_species(fresh);
        const Tspecies& s = *fresh.find_species(1001);
        EXPECT_EQ(s.animal_group(), c.group);
        EXPECT_EQ(s.has_small_picture, c.small_picture);
        EXPECT_EQ(s.has_recordings, c.recordings);
        EXPECT_EQ(s.subspecies_headings, c.headings);
        EXPECT_EQ(s.no_subspecies_info, c.no_info);
        EXPECT_EQ(s.threatened_status, c.threat);
    }
}

// Tests how the D(...) list of a status line becomes distribution maps, and in which editions an
// unknown map name is tolerated.
TEST_F(TaxonomyTest, DistributionMapReferences)
{
    struct TMapCase
    {
        const char* status;
        int edition;
        int count;
        const char* first;
        bool first_mask;
        const char* second;
    };
    // A list counts only with a D flag before the comma and directly inside D(...), so the x(...)
    // part adds nothing. A map marked Main moves to the front: WORLD,Mask---- and EUROPE,----Main
    // give EUROPE first. Without any Main the file order stays. Names may stand in single or
    // double quotes. The unknown NOWHERE is dropped in 111 and 112, while an unknown map in
    // edition 105 is fatal.
    const TMapCase cases[] = {
        {"D,D(\"WORLD\",MaskMain)", 105, 1, "WORLD", true, ""},
        {"D,D(\"WORLD\",----Main)x(\"EUROPE\",Mask----)", 105, 1, "WORLD", false, ""},
        {"D,D(\"WORLD\",Mask----,\"EUROPE\",----Main)", 105, 2, "EUROPE", false, "WORLD"},
        {"D,D('EUROPE',--------,'WORLD',Mask----)", 105, 2, "EUROPE", false, "WORLD"},
        {"S,D(\"WORLD\",MaskMain)", 105, 0, "", false, ""},
        {"D", 105, 0, "", false, ""},
        {"D,D(\"NOWHERE\",MaskMain)", 112, 0, "", false, ""},
        {"D,D(\"NOWHERE\",MaskMain)", 111, 0, "", false, ""},
    };
    for (const TMapCase& c : cases)
    {
        SCOPED_TRACE(c.status);
        set_edition(c.edition);
        TLines species = species_record("Turdus merula", "10 1001", c.status);
        write_two_families(species);
        // Replaces the table written just before, which knows only WORLD; without EUROPE the cases
        // naming it would end in a fatal error.
        table("mapsdata.txt", {"@#[]", "WORLD", "1", "0,0,0,0", "@#[]", "EUROPE", "2", "0,0,0,0"});
        Tdata fresh(missing_texts);
        load_maps(fresh);
        load_people(fresh);
        load_families(fresh);
        load_species(fresh);
        const Tspecies& s = *fresh.find_species(1001);
        // Of the editions tried here only 111 sets this flag, and it does so although the named
        // map does not exist and the list of maps stays empty.
        EXPECT_EQ(s.has_country_map, c.edition == 111);
        ASSERT_EQ(s.distribution_map_count, c.count);
        if (c.count >= 1)
        {
            // The maps are numbered from 1, so index 1 is the first one and index 2 the second.
            EXPECT_EQ(s.distribution_maps[1].map->name, c.first);
            EXPECT_EQ(s.distribution_maps[1].is_mask, c.first_mask);
        }
        if (c.count == 2)
        {
            EXPECT_EQ(s.distribution_maps[2].map->name, c.second);
        }
    }
}

// Faults in the IDs or the map list of a species stop the loading with a message, in contrast to
// the map frames and localities, where unreadable numbers just become 0.
TEST_F(TaxonomyTest, SpeciesRecordErrorsAreFatal)
{
    struct TErrorCase
    {
        TLines record;
        const char* message;
    };
    // The unique ID must be there and be a number to its last character: "10", "10 " and "10 1x"
    // all fail, and so does 99999999999, which is beyond a 32-bit integer. For maps, an unknown
    // name, a name cut off before its closing quote and a comma with no further name after it give
    // the same message, the last one even though WORLD itself was found.
    const TErrorCase cases[] = {
        {species_record("A b", "x 1001"), "Error occured when converting species ID!"},
        {species_record("A b", "10 "), "Error occured when converting unique ID!"},
        {species_record("A b", "10"), "Error occured when converting unique ID!"},
        {species_record("A b", "10 1x"), "Error occured when converting unique ID!"},
        {species_record("A b", "10 99999999999"), "Error occured when converting unique ID!"},
        {species_record("A b", "10 1001", "D,D(\"ATLANTIS\",MaskMain)"),
         "Inconsistency in the file with scientific names: can't find map!"},
        {species_record("A b", "10 1001", "D,D(\"WOR"),
         "Inconsistency in the file with scientific names: can't find map!"},
        {species_record("A b", "10 1001", "D,D(\"WORLD\",MaskMain,"),
         "Inconsistency in the file with scientific names: can't find map!"},
    };
    for (const TErrorCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        write_two_families(c.record);
        Tdata fresh(missing_texts);
        load_maps(fresh);
        load_people(fresh);
        load_families(fresh);
        // Only load_species() is watched, so the three loaders before it have to accept the same
        // tables; a fatal error there would not be compared with the expected text.
        EXPECT_EQ(fatal_text([&] { load_species(fresh); }), c.message);
    }
}

TEST_F(TaxonomyTest, InvalidDistributionCodesStopWithTheSchemesMessage)
{
    set_edition(101);
    write_two_families(species_record("Turdus merula", "10 1001", "", "PE-XX"));
    load_maps(data);
    load_people(data);
    load_families(data);
    // Searching with rfind from position 0 can only match at the very start, so the result 0 means
    // "begins with". What the area scheme adds after the species name is left open.
    EXPECT_EQ(fatal_text([&] { load_species(data); })
                  .rfind("Error in distribution data for Turdus merula", 0),
              0u);
}

// Membership in the edition and having a distribution are decided separately: a species may have
// one without the other, both or neither.
TEST_F(TaxonomyTest, EditionMembershipAndDistribution)
{
    struct TEditionCase
    {
        int edition;
        const char* ids;
        const char* status;
        const char* codes;
        bool in_edition;
        bool has_distribution;
    };
    // What decides depends on the edition: in 104 a species number from 52000 to 55500, both
    // included; in 111 a capital V in the codes, so "v" is not enough; in 112 a C or P, even
    // inside "xP"; in 113 an M; in 114 an L in the status line; in 115 a number below 1000000. The
    // cases for 104, 108, 112 and 116 create no distribution.
    const TEditionCase cases[] = {
        {101, "10 1001", "", "PE-BO", true, true},     {104, "51999 1001", "", "", false, false},
        {104, "52000 1001", "", "", true, false},      {104, "55500 1001", "", "", true, false},
        {104, "55501 1001", "", "", false, false},     {106, "10 1001", "", "IN-SR", true, true},
        {108, "10 1001", "", "", true, false},         {111, "10 1001", "", "v", false, true},
        {111, "10 1001", "", "V", true, true},         {112, "10 1001", "", "C", true, false},
        {112, "10 1001", "", "xP", true, false},       {112, "10 1001", "", "V", false, false},
        {113, "10 1001", "", "B-O", false, true},      {113, "10 1001", "", "M", true, true},
        {114, "10 1001", "S", "", false, true},        {114, "10 1001", "SL", "", true, true},
        {115, "999999 1001", "", "", true, true},      {115, "1000000 1001", "", "", false, true},
        {116, "10 1001", "", "anything", true, false},
    };
    for (const TEditionCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.edition) + " " + c.ids + " " + c.codes);
        set_edition(c.edition);
        write_two_families(species_record("Turdus merula", c.ids, c.status, c.codes));
        Tdata fresh(missing_texts);
        load_maps(fresh);
        load_people(fresh);
        load_families(fresh);
        load_species(fresh);
        const Tspecies& s = *fresh.find_species(1001);
        // A species outside the edition is still loaded and can be found by its ID; it is merely
        // marked.
        EXPECT_EQ(s.in_edition, c.in_edition);
        EXPECT_EQ(s.distribution != nullptr, c.has_distribution);
    }
}

TEST_F(TaxonomyTest, CountrySchemeDistributionFollowsTheEditionLetter)
{
    set_edition(113);
    write_two_families(species_record("Turdus merula", "10 1001", "", "m-o"));
    load_taxa();
    const TArea* area = data.find_species(1001)->distribution.get();
    ASSERT_NE(area, nullptr);
    // The codes "m-o" must set both areas of the country scheme. The indexes are looked up by
    // code, so the test does not depend on the order of the areas.
    EXPECT_TRUE(area->is_set(area->index_of("IN")));
    EXPECT_TRUE(area->is_set(area->index_of("OU")));
}

TEST_F(TaxonomyTest, CreditedPersonsAndSubspecies)
{
    // Fragments 1 and 3 ("TOLVEK", "MIRREN") match people of people.txt; 2 and 4 match nobody.
    TLines species = species_record("Turdus merula", "10 1001", "", "", "1",
                                    {"merula", "mauritanicus", "", "after empty"});
    append(species, species_record("Turdus philomelos", "11 1002", "", "", "3"));
    append(species, species_record("Turdus pilaris", "12 1003", "", "", "2"));
    append(species, species_record("Turdus iliacus", "13 1004", "", "", "5"));
    append(species, species_record("Turdus viscivorus", "14 1005", "", "", "x"));
    write_two_families(species);
    load_taxa();
    // The credit line holds the number of a name fragment, not a name: 1 leads to Anna Tolvek and
    // 3 to Bert Mirren. A fragment without a matching person (2), a number that leads to nobody
    // (5) and a text that is no number (x) all leave the pointer null and stop nothing.
    const Tspecies& merula = *data.find_species(1001);
    ASSERT_NE(merula.credited_person, nullptr);
    EXPECT_EQ(merula.credited_person->name, "Anna Tolvek");
    EXPECT_EQ(data.find_species(1002)->credited_person->name, "Bert Mirren");
    EXPECT_EQ(data.find_species(1003)->credited_person, nullptr);
    EXPECT_EQ(data.find_species(1004)->credited_person, nullptr);
    EXPECT_EQ(data.find_species(1005)->credited_person, nullptr);

    // Four subspecies lines were written, but the third is empty and ends the list, so "after
    // empty" is never taken. The numbers start at 1.
    ASSERT_EQ(merula.subspecies_count, 2);
    EXPECT_EQ(merula.first_subspecies->name, "merula");
    EXPECT_EQ(merula.first_subspecies->number, 1);
    EXPECT_EQ(merula.first_subspecies->next->name, "mauritanicus");
    EXPECT_EQ(merula.first_subspecies->next->number, 2);
    EXPECT_EQ(merula.first_subspecies->next->next, nullptr);
    EXPECT_EQ(data.find_species(1002)->subspecies_count, 0);
}

// Covers sections that are shorter or longer than expected: a family with no species, lines before
// the first record, too few family names and too many species texts.
TEST_F(TaxonomyTest, FamilySectionFollowedByTheNextFamilysSection)
{
    table("people.txt", {"@#[]", "Anna"});
    table("mapsdata.txt", {});
    // Family A's section is directly followed by the next header. "ignored field" stands in
    // section 2 before any record header, so it belongs to no species and is skipped.
    TLines names{"@#[FAMILIES]", "A", "a", "B", "b", "C", "c", "@#[SPECIES 1]", "@#[SPECIES 2]",
                 "ignored field"};
    append(names, species_record("B one", "1 1"));
    append(names, {"@#[SPECIES 3]"});
    append(names, species_record("C one", "2 2"));
    append(names, species_record("C two", "3 3"));
    table("names_sc.txt", names);
    // Only two common names for three families, so C gets an empty one. In section 3 the three
    // empty lines after "c1" are needed to keep the count of four lines per species; without them
    // "c2" would be read as the other names of c1. "surplus" belongs to no species.
    table("taxa.txt", {"@#[FAMILIES]", "Aa", "Bb", "@#[SPECIES 1]", "@#[SPECIES 2]", "b1",
                       "@#[SPECIES 3]", "c1", "", "", "", "c2", "o", "n", "d", "surplus"});
    load_taxa();
    const Tfamily* a = data.first_family(1);
    EXPECT_EQ(a->first_species, nullptr);
    // With no species there is nothing to take a group from, so the family reports a value of its
    // own rather than counting as birds.
    EXPECT_EQ(a->animal_group(), animal_group::no_species);
    EXPECT_EQ(a->next->first_species->scientific_name, "B one");
    EXPECT_EQ(a->next->next->common_name, "");
    EXPECT_EQ(data.find_species(3)->distribution_text, "d");
    EXPECT_EQ(data.find_species(2)->common_name, "c1");
}

TEST_F(TaxonomyTest, MissingTablesAndSections)
{
    write_two_families();
    Tdata complete(missing_texts);
    // The text fatal_text() returns when the step ran through. This first run shows that the
    // tables are complete, so the failure below can only come from the removed file.
    EXPECT_EQ(fatal_text([&] { load_families(complete); }), "(no fatal error)");

    // The families need both tables: names_sc.txt for the scientific names and taxa.txt for the
    // common ones.
    std::filesystem::remove(dir.file("taxa.txt"));
    Tdata fresh(missing_texts);
    EXPECT_EQ(fatal_text([&] { load_families(fresh); }),
              "File \"" + dir.file("taxa.txt") + "\" could not be loaded!");

    // Both tables now lack the section of species family 1. load_families() still succeeds, as it
    // needs only the family sections; load_species() fails and names names_sc.txt, the table it
    // misses the section in first.
    table("names_sc.txt", {"@#[FAMILIES]", "A", "a", "@#[SPECIES 2]"});
    table("taxa.txt", {"@#[FAMILIES]", "Aa"});
    Tdata other(missing_texts);
    load_families(other);
    EXPECT_EQ(fatal_text([&] { load_species(other); }),
              "Missing section in " + dir.file("names_sc.txt") + "\nSearched \"@#[SPECIES 1]\" .");
}

TEST_F(TaxonomyTest, ATableOfNothingButRecordHeadersIsRefused)
{
    // One header more than the limit. A header counts as a record even when no field follows it,
    // so the number of records is limited and not just the amount of text.
    table("people.txt", TLines(GLB_max_table_records + 1, "@#[]"));
    EXPECT_EQ(fatal_text([&] { load_people(data); }),
              "File \"" + dir.file("people.txt") +
                  "\" holds more records than a collection can have!");
}

TEST_F(TaxonomyTest, Localities)
{
    set_edition(111, true);
    // Changes a copy of the current edition so that number 111 and the Spanish language set above
    // are kept.
    TEdition edition = GLB_edition();
    edition.home_countries = {"Orvania", ""};
    GLB_set_edition(edition);
    // The fields are key, name, region, country, remark, short description, coordinates, an unused
    // line and the site description; a record may end early, as L3 and the last one do. The
    // coordinates are two numbers with loose spaces around them, and a D directly after a number
    // marks that its seconds were given.
    table("locality.txt", {"@#[]",
                           "L1",
                           "Marsh",
                           "North",
                           "Brazil",
                           "remark",
                           "<B>short</B>",
                           " -120006D  360000 ",
                           "unused",
                           "page.htm#top",
                           "@#[]",
                           "L2",
                           "Home",
                           "",
                           "Orvania",
                           "",
                           "",
                           "garbage",
                           "",
                           "",
                           "@#[]",
                           "L3",
                           "Hill",
                           "",
                           "Peru",
                           "@#[]",
                           "l1",
                           "Duplicate"});
    load_localities(data);
    const Tlocality& marsh = *data.find_locality("L1");
    EXPECT_EQ(marsh.name, "Marsh");
    // The Spanish edition stores its own spelling of the country, and texts built from it later,
    // such as the index key checked at the end, use that spelling too.
    EXPECT_EQ(marsh.country, "Brasil");
    EXPECT_TRUE(marsh.shows_country);
    // The bold tags both become byte 0C, as the italic tags of the species texts become 0B.
    EXPECT_EQ(marsh.short_description, "\x0Cshort\x0C");
    EXPECT_EQ(marsh.first_coordinate.value, -120006);
    EXPECT_TRUE(marsh.first_coordinate.seconds_given);
    EXPECT_EQ(marsh.second_coordinate.value, 360000);
    EXPECT_FALSE(marsh.second_coordinate.seconds_given);
    EXPECT_EQ(marsh.site_description, "page.htm#top");
    const Tlocality& home = *data.find_locality("L2");
    // Orvania is a home country of this edition, so it is not shown with the locality. "garbage"
    // as coordinates leaves both numbers at 0, which counts as having no position.
    EXPECT_FALSE(home.shows_country);
    EXPECT_EQ(home.first_coordinate.value, 0);
    EXPECT_FALSE(home.has_position());
    EXPECT_EQ(data.find_locality("L3")->country, "Per\xFA");
    // First record with a key wins, whatever the case.
    EXPECT_EQ(data.find_locality("l1")->name, "Marsh");
    // Only L1 has a site description, so only it is in this index. The key is put together as
    // "name (region, country). remark", and the entry points to the locality itself, not to a
    // copy.
    ASSERT_EQ(data.localities_with_site_description().size(), 1u);
    EXPECT_EQ(data.localities_with_site_description().find("Marsh (North, Brasil). remark"),
              &marsh);
}

TEST_F(TaxonomyTest, LocalityCountryRenamesFollowTheLanguage)
{
    struct TRenameCase
    {
        bool spanish;
        bool portuguese;
        const char* country;
        const char* stored;
    };
    // Spanish renames Brazil and Peru, Portuguese only Brazil, and with neither flag the name
    // stays as written. The comparison is exact: "BRAZIL" is not renamed. Byte FA is the accented
    // u of the single-byte code page, not UTF-8.
    const TRenameCase cases[] = {
        {false, false, "Brazil", "Brazil"}, {false, true, "Brazil", "Brasil"},
        {true, false, "Brazil", "Brasil"},  {false, true, "Peru", "Peru"},
        {true, false, "Peru", "Per\xFA"},   {true, false, "BRAZIL", "BRAZIL"},
    };
    for (const TRenameCase& c : cases)
    {
        TEdition edition;
        edition.number = 113;
        edition.spanish = c.spanish;
        edition.portuguese = c.portuguese;
        GLB_set_edition(edition);
        table("locality.txt", {"@#[]", "K", "Name", "", c.country});
        // Key K is the same in each case and the first record with a key wins, so each case needs
        // a collection of its own.
        Tdata fresh(missing_texts);
        load_localities(fresh);
        EXPECT_EQ(fresh.find_locality("K")->country, c.stored) << c.country;
    }
}

// All five editions have Orvania as home country, but only 111, 113 and 115 hide it; 112 and 114
// show it like any other country.
TEST_F(TaxonomyTest, HomeCountryIsHiddenOnlyInItsEditions)
{
    for (int number : {111, 112, 113, 114, 115})
    {
        TEdition edition;
        edition.number = number;
        edition.home_countries = {"Orvania", ""};
        GLB_set_edition(edition);
        table("locality.txt", {"@#[]", "K", "Name", "", "Orvania"});
        Tdata fresh(missing_texts);
        load_localities(fresh);
        EXPECT_EQ(fresh.find_locality("K")->shows_country, number == 112 || number == 114)
            << number;
    }
}

// --- syst_ord.txt.

class OrderTest : public TaxonomyTest
{
  protected:
    // Three species of family 1 (unique IDs 1001, 1002, 1003), one of family 2 (2001).
    void SetUp() override
    {
        // GoogleTest runs only the most derived SetUp(), so the base one is called here, and
        // first: it sets the folder and the edition that the tables and loaders below need.
        TaxonomyTest::SetUp();
        TLines species = species_record("Turdus merula", "10 1001");
        append(species, species_record("Turdus philomelos", "11 1002"));
        append(species, species_record("Turdus pilaris", "12 1003"));
        write_two_families(species);
        // The alternative orders name species by unique ID, so the species must be loaded before
        // load_systematic_orders() can place them.
        load_taxa();
    }

    // The section numbers are one less than the order they fill: the arguments become order 2, and
    // the fixed 2_ sections become order 3. Order 3 is complete, with the four species in one
    // family, because both orders must be in the file even when a test looks only at order 2.
    void write_orders(const TLines& families_2, const TLines& species_2)
    {
        TLines lines{"@#[1_FAMILIES]"};
        append(lines, families_2);
        append(lines, {"@#[1_SPECIES]"});
        append(lines, species_2);
        append(lines, {"@#[2_FAMILIES]", "Only,Everything", "@#[2_SPECIES]", "1,1001", "1,1002",
                       "1,1003", "1,2001"});
        table("syst_ord.txt", lines);
    }

    // Follows the links of an order and writes each family as its name, a colon and its species'
    // IDs, such as "F1: 1001 1003"; an empty family gives "F5:". One comparison thus checks the
    // order, the families removed and where the chains end.
    static std::vector<std::string> chain(const Tdata& d, int order)
    {
        std::vector<std::string> families;
        for (const Tfamily* f = d.first_family(order); f; f = f->next)
        {
            std::string text = f->scientific_name + ":";
            for (const Tspecies* s = f->first_species; s; s = s->next_in_order[order])
                text += " " + std::to_string(s->unique_id);
            families.push_back(text);
        }
        return families;
    }
};

TEST_F(OrderTest, FamiliesWithoutSpeciesBeforeALaterFamilyAreRemoved)
{
    write_orders({"F1,One", "F2,Two", "F3,Three", "F4,Four", "F5,Five"},
                 {"1,1001", "1,1003", "4,2001", "2,1002"});
    load_systematic_orders(data);
    // Families 2 and 3 got no species before family 4 was reached; a lower number later stays
    // in the current family; family 5 is never stepped past, so it stays.
    EXPECT_EQ(chain(data, 2), (std::vector<std::string>{"F1: 1001 1003", "F4: 2001 1002", "F5:"}));
    EXPECT_EQ(data.family_count(2), 3);
    EXPECT_EQ(data.first_family(2)->common_name, "One");
    EXPECT_EQ(data.first_family(2)->order, 2);
    // The number in an alternative order is the position of the species' line in the section,
    // counted from 0 across all families: 1001 is 0, 1003 is 1, 2001 is 2 and 1002 is 3.
    EXPECT_EQ(data.find_species(1003)->species_number[2], 1);
    EXPECT_EQ(data.find_species(1002)->species_number[2], 3);
    EXPECT_EQ(data.find_species(2001)->family_in_order[2]->scientific_name, "F4");
    EXPECT_TRUE(data.order_complete(2));
    EXPECT_EQ(chain(data, 3), (std::vector<std::string>{"Only: 1001 1002 1003 2001"}));
    EXPECT_TRUE(data.order_complete(3));
}

TEST_F(OrderTest, UnknownAndRepeatedSpeciesAndTheFirstEmptyField)
{
    // "F1" has no comma, so it becomes the common name and the scientific name stays empty. Of the
    // species lines, 9999 is unknown, the second 1001 is ignored because the species already has
    // its place, and "1," names no species. The empty line ends the section, so 1003 is never
    // read.
    write_orders({"F1", "F2,Two"}, {"1,9999", "1,1001", "2,1001", "1,", "2,1002", "", "2,1003"});
    load_systematic_orders(data);
    EXPECT_EQ(chain(data, 2), (std::vector<std::string>{": 1001", "F2: 1002"}));
    const Tfamily* f1 = data.first_family(2);
    EXPECT_EQ(f1->common_name, "F1");
    EXPECT_EQ(f1->first_species->unique_id, 1001);
    // The unknown 9999 took position 0, so 1001 gets 1. A species that was not placed keeps -1 and
    // has no family in this order.
    EXPECT_EQ(data.find_species(1001)->species_number[2], 1);
    EXPECT_EQ(data.find_species(1003)->species_number[2], -1);
    EXPECT_EQ(data.find_species(1003)->family_in_order[2], nullptr);
    EXPECT_FALSE(data.order_complete(2));
    // Drops whatever was shown before, so the count below covers the two warning calls alone.
    // Order 3 is complete and stays silent, which leaves one message for order 2.
    messages.clear();
    data.warn_if_order_incomplete(2);
    data.warn_if_order_incomplete(3);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Warning");
    EXPECT_EQ(messages.shown()[0].text, "There is at least one species not in the Clements order.");
}

// Once line "7,1002" has led past the only family there is no way back: the later lines with
// family number 1 place nothing either, so 1003 and 2001 are missing as well.
TEST_F(OrderTest, FamilyNumbersPastTheLastFamilyPlaceNothing)
{
    write_orders({"F1,One"}, {"1,1001", "7,1002", "1,1003", "1,2001"});
    load_systematic_orders(data);
    EXPECT_EQ(chain(data, 2), (std::vector<std::string>{"F1: 1001"}));
    EXPECT_EQ(data.find_species(1002)->species_number[2], -1);
    EXPECT_FALSE(data.order_complete(2));
}

TEST_F(OrderTest, BadFamilyNumberIsFatal)
{
    // A family number that is no number is fatal, while a line with a good family number and no
    // usable ID is just passed over.
    write_orders({"F1"}, {"1,1001", "one,1002"});
    EXPECT_EQ(fatal_text([&] { load_systematic_orders(data); }),
              "Error in file \"" + dir.file("syst_ord.txt") + "\": error converting family nr");
}

// The first pair of sections is complete, yet the loading stops, because the sections of both
// alternative orders are required.
TEST_F(OrderTest, MissingOrderSectionIsFatal)
{
    table("syst_ord.txt", {"@#[1_FAMILIES]", "F1", "@#[1_SPECIES]", "1,1001"});
    EXPECT_EQ(fatal_text([&] { load_systematic_orders(data); }),
              "Missing section in " + dir.file("syst_ord.txt") + "\nSearched \"@#[2_FAMILIES]\" .");
}

TEST_F(OrderTest, RecordingsChainTheirItemsInEachOrder)
{
    auto recording = std::make_unique<Tcutpart>();
    recording->recording_id = "1A0001";
    // The collection takes over ownership and the local pointer is empty afterwards, so the test
    // goes on with the returned reference.
    Tcutpart& r = data.add_recording(std::move(recording));
    // Items in order 1: 1001, 1002, 2001, 1003.
    for (int id : {1001, 1002, 2001, 1003})
    {
        auto item = std::make_unique<Tcupaitem>();
        item->species = data.find_species(id);
        item->recording = &r;
        data.append_item(std::move(item));
    }
    // Order 2 lacks 1002 and 1003; order 3 puts 2001 first.
    table("syst_ord.txt",
          {"@#[1_FAMILIES]", "F1", "F2", "@#[1_SPECIES]", "2,1001", "1,2001", "@#[2_FAMILIES]", "G",
           "@#[2_SPECIES]", "1,2001", "1,1003", "1,1002", "1,1001"});
    // The items are already in the recording, so this call has to chain them for orders 2 and 3.
    // In order 2 both 1002 and 1003 have number -1, below 0 for 1001 and 1 for 2001, and only one
    // of the two equal numbers stays in the chain.
    load_systematic_orders(data);
    auto order_chain = [&](int order)
    {
        std::vector<int> ids;
        for (const Tcupaitem* i = r.first_item_in_order[order]; i; i = i->next_in_recording[order])
            ids.push_back(i->species->unique_id);
        return ids;
    };
    EXPECT_EQ(order_chain(1), (std::vector<int>{1001, 1002, 2001, 1003}));
    // Of the two species missing from order 2 only the first stays, before the others.
    EXPECT_EQ(order_chain(2), (std::vector<int>{1002, 1001, 2001}));
    // Order 3 contains all four species, so none is lost and the chain follows the lines of the
    // section, not the order in which the items were appended.
    EXPECT_EQ(order_chain(3), (std::vector<int>{2001, 1003, 1002, 1001}));
}

} // namespace
} // namespace velmora
