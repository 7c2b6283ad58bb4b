// The collection: its indexes, lookups over the chains, the texts derived from records, the
// audio-CD settings it writes, and a whole load of small collections.

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/catalogue_loader.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "support/test_support.h"
#include "writers/demo_collection.h"
#include "writers/line_scrambler.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::ScriptedMessages;
using test::TempDir;
using TLines = std::vector<std::string>;

// Builds small bird-and-sound collections and checks what the collection code makes of them. Most
// tests fill a Tdata in memory through the fixture's helpers, which hand over ownership of each
// record and return a reference into the collection, so a test can compare addresses. The load
// tests instead write scrambled text tables into a temporary folder, run load_collection_into and
// follow the links between the resulting records. Text file, edition and settings file are
// process-wide state reached through the GLB_ functions, so they are set before a test's work and
// put back afterwards.
const TMissingSectionTexts missing_texts{"Missing ", "section", "."};

// Sections start with a $[...] line and are read by position, so the order of the lines matters.
// The words start with a capital here, while the expected subspecies statements below have them in
// lower case.
const char* const test_texts = "$[SSP]\n"
                               "Subspecies\n"
                               "probably\n"
                               "Probably this subspecies\n"
                               "$[QL_MAPWN]\n"
                               "1\n2\n3\n4\n5\n6\n7\n8\n9\n"
                               "N\nS\nE\nW\n";

// An edition as its row of the edition table gives it.
void set_real_edition(int number)
{
    int code = 0;
    TEdition edition;
    // An ASSERT in a helper leaves only the helper, not the test that called it. If the number has
    // no code, the test goes on with the edition that SetUp chose.
    ASSERT_TRUE(demo::demo_edition_code(number, code));
    ASSERT_TRUE(edition_from_code(code, edition));
    GLB_set_edition(edition);
}

// Fills in only the number and the language, of which exactly one is true; the other fields keep
// the defaults of TEdition. Tests that need a full edition, such as the whole loads, use
// set_real_edition instead.
void set_edition(int number, bool spanish = false)
{
    TEdition edition;
    edition.number = number;
    edition.english = !spanish;
    edition.spanish = spanish;
    GLB_set_edition(edition);
}

// Googletest makes a new fixture object for each test, so each one starts with an empty
// collection. The members exist before SetUp and outlive TearDown, which is why SetUp may pass out
// the address of one of them.
class CollectionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GLB_set_textfile(&texts);
        // The edition for tests that don't choose their own. Tests whose result depends on the
        // language set it again.
        set_edition(105);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it has to be cleared before
        // that member is destroyed; otherwise the next reader of a text would follow a dangling
        // pointer.
        GLB_set_textfile(nullptr);
        GLB_set_edition(fallback_edition());
    }

    // Replaces the families of order 1 by a single one, so a test calls it once, before it adds
    // species. The reference is fetched from the collection because the local vector has been
    // moved away.
    Tfamily& one_family()
    {
        std::vector<std::unique_ptr<Tfamily>> families;
        families.push_back(std::make_unique<Tfamily>());
        families.back()->folder_name = "FOLDER";
        data.set_families(1, std::move(families));
        return *data.first_family(1);
    }

    // Sets the key only as text and leaves unique_id alone. That lets a test give keys such as
    // "42" and "042", which differ as text but are the same number.
    Tspecies& species(Tfamily& family, const std::string& key, const std::string& name = "A b")
    {
        auto s = std::make_unique<Tspecies>();
        s->unique_id_text = key;
        s->scientific_name = name;
        return data.add_species(family, std::move(s));
    }

    // The id text and its parts are passed separately and nothing here compares them.
    // FindRecordingReadsTheIdTextBack uses this to make two records with the same parts under
    // different ids.
    Tcutpart& recording(const std::string& id, int tape, char tape_letter, int cut,
                        char cut_letter = ' ')
    {
        auto r = std::make_unique<Tcutpart>();
        r->recording_id = id;
        r->tape_number = tape;
        r->tape_letter = tape_letter;
        r->cut_number = cut;
        r->cut_letter = cut_letter;
        return data.add_recording(std::move(r));
    }

    // Points the item at its species and its recording before handing it over, as append_item puts
    // it at the end of both their chains. The order of the calls is therefore the order the chain
    // tests expect.
    Tcupaitem& item(Tspecies& s, Tcutpart& r, bool own)
    {
        auto i = std::make_unique<Tcupaitem>();
        i->species = &s;
        i->recording = &r;
        i->is_own = own;
        return data.append_item(std::move(i));
    }

    // Can make three kinds of picture: without a statement (subspecies_data stays null), with a
    // statement naming a subspecies, and with a statement whose subspecies is null. The subspecies
    // filter has to deal with all three.
    Tbig_picture& picture(Tspecies& s, const Tsubspecies* ssp, bool with_statement = true)
    {
        auto p = std::make_unique<Tbig_picture>();
        p->species = &s;
        if (with_statement)
        {
            p->subspecies_data = std::make_unique<Trecord_ssp_data>();
            // The field is a pointer to non-const, while the tests hold their subspecies by const
            // reference. The cast only bridges that; nothing is written through it here.
            p->subspecies_data->subspecies = const_cast<Tsubspecies*>(ssp);
        }
        return data.append_picture(std::move(p));
    }

    Ttextfile_handler texts = Ttextfile_handler::from_text(test_texts);
    // Collects the messages the code under test would show, so that the load tests can require
    // that there were none.
    ScriptedMessages messages;
    Tdata data{missing_texts};
};

// --- Indexes.

TEST_F(CollectionTest, IndexesFindTheFirstRecordOfAKeyWhateverItsCase)
{
    Tfamily& family = one_family();
    Tspecies& first = species(family, "42", "First");
    Tspecies& second = species(family, "042", "Leading zero");
    species(family, "42", "Duplicate");
    // The third species repeats the key "42", so the index keeps the first and ends up with two
    // entries, "42" and "042". The family chain still has all three.
    EXPECT_EQ(data.find_species(42), &first);
    EXPECT_EQ(data.find_species_by_key("042"), &second);
    EXPECT_EQ(data.species_index().size(), 2u);
    // Every species is in the family's chain, the duplicate too.
    EXPECT_EQ(family.first_species->next_in_order[1]->next_in_order[1]->scientific_name,
              "Duplicate");

    // Three spellings of one key: the first one added keeps its place in the index, so a fourth
    // spelling finds "Mapa".
    for (const char* name : {"Mapa", "MAPA", "mapa"})
    {
        auto map = std::make_unique<Tmap_data>();
        map->name = name;
        data.add_map(std::move(map));
    }
    EXPECT_EQ(data.find_map("mApA")->name, "Mapa");

    auto person = [&](const std::string& name)
    {
        auto p = std::make_unique<Tperson>();
        p->name = name;
        return &data.add_person(std::move(p));
    };
    Tperson* zoe = person("Zoe");
    person("anna");
    person("ZOE");
    // The default person is the first one added, not the first in index order, which would be
    // anna.
    EXPECT_EQ(data.default_person(), zoe);
    EXPECT_EQ(data.find_person_by_name("zoe"), zoe);
    // Index order is case-insensitive: anna before Zoe.
    EXPECT_EQ(data.find_person("", 1)->name, "anna");
    // With an empty name the number picks a person by position, counted from 1. "ZOE" has the same
    // key as "Zoe" and takes no position, so 3 is already past the end.
    EXPECT_EQ(data.find_person("", 2), zoe);
    EXPECT_EQ(data.find_person("", 3), nullptr);
}

TEST_F(CollectionTest, IndexOrderFoldsWindows1252Letters)
{
    // The bytes C9 and E9 are capital and small e acute in Windows-1252. Two keys are equal when
    // neither is less than the other, hence both directions. "abc" before "ABCD" needs folding
    // too, because by plain byte values small letters come after capitals.
    const TCaseInsensitiveLess less;
    EXPECT_FALSE(less("\xC9tang", "\xE9TANG"));
    EXPECT_FALSE(less("\xE9TANG", "\xC9tang"));
    EXPECT_TRUE(less("abc", "ABCD"));
    EXPECT_TRUE(less("B", "c"));
}

TEST_F(CollectionTest, FindRecordingReadsTheIdTextBack)
{
    Tcutpart& a = recording("5A0007", 5, 'A', 7);
    Tcutpart& b = recording("12B0100x", 12, 'B', 100, 'x');
    recording("5a0007", 5, 'A', 7);                // same key: not in the index
    Tcutpart& c = recording("05A0007", 5, 'A', 7); // same parts, earlier in index order
    recording("7 0003b", 7, ' ', 3, 'b');
    // The id text is the tape number in five digits, the tape letter, the cut number in five
    // digits and the cut letter, with a blank for a missing letter. Tape 12, B, cut 100, x gives
    // "00012B00100x".
    EXPECT_EQ(recording_id_text(a), "00005A00007 ");
    EXPECT_EQ(recording_id_text(b), "00012B00100x");
    // Both a and c have the parts 5, A, 7. The search by parts returns the earlier one in index
    // order, and "05A0007" sorts before "5A0007", although it was added later.
    EXPECT_EQ(data.find_recording("00005A00007 "), &c);
    EXPECT_EQ(data.find_recording_by_key("5A0007"), &a);
    EXPECT_EQ(data.find_recording("00012B00100x"), &b);
    // The padding zeros are not needed when reading back, as the numbers are compared by value.
    EXPECT_EQ(data.find_recording("12B100x"), &b);
    EXPECT_EQ(data.find_recording("00007 00003b")->recording_id, "7 0003b");
    // A blank cut letter lost at the end of a settings value.
    EXPECT_EQ(data.find_recording("00005A00007"), &c);
    // In turn: empty, no tape number, no tape letter, no cut number, a letter where the cut number
    // should start, one character too many, a tape number too large for an int, and a well-formed
    // id that no recording has. Each must give null rather than a near match.
    for (const char* bad : {"", "A00007 ", "00005", "00005A", "00005AX", "00005A00007  ",
                            "99999999999A1 ", "00005A00008 "})
        EXPECT_EQ(data.find_recording(bad), nullptr) << bad;
}

// --- Chains.

TEST_F(CollectionTest, ItemPositionsCountOwnItemsOnly)
{
    Tfamily& family = one_family();
    Tspecies& s = species(family, "1");
    Tcutpart& r1 = recording("1A0001", 1, 'A', 1);
    Tcutpart& r2 = recording("1A0002", 1, 'A', 2);
    Tcutpart& r3 = recording("1A0003", 1, 'A', 3);
    Tcupaitem& i1 = item(s, r1, true);
    Tcupaitem& i2 = item(s, r2, true);
    Tcupaitem& i3 = item(s, r3, false);
    // The count covers all the items of the species, own or not.
    EXPECT_EQ(s.item_count, 3);
    EXPECT_EQ(data.item_position(s, r2).item, &i2);
    EXPECT_EQ(data.item_position(s, r2).position, 2);
    EXPECT_EQ(data.item_position(s, r1).position, 1);
    // The only item for r3 is not an own item, so the lookup by recording doesn't find it.
    // position_of_item below counts along the whole chain and does give it a place, 3.
    EXPECT_EQ(data.item_position(s, r3).item, nullptr);
    EXPECT_EQ(Tdata::position_of_item(i1), 1);
    EXPECT_EQ(Tdata::position_of_item(i3), 3);
    EXPECT_EQ(r1.first_item_in_order[1], &i1);
}

TEST_F(CollectionTest, RecordingItemsChainInLoadOrder)
{
    Tfamily& family = one_family();
    Tspecies& a = species(family, "1");
    Tspecies& b = species(family, "2");
    Tcutpart& r = recording("1A0001", 1, 'A', 1);
    // The item of the second species is added first. The chain of the recording must keep that
    // order instead of sorting by species, while each species still has a chain of its own.
    Tcupaitem& first = item(b, r, false);
    Tcupaitem& second = item(a, r, true);
    EXPECT_EQ(r.first_item_in_order[1], &first);
    EXPECT_EQ(first.next_in_recording[1], &second);
    EXPECT_EQ(second.next_in_recording[1], nullptr);
    EXPECT_EQ(a.first_item, &second);
}

TEST_F(CollectionTest, PicturesAndTheSubspeciesFilter)
{
    Tfamily& family = one_family();
    Tspecies& s = species(family, "1");
    const Tsubspecies& ssp1 = data.add_subspecies(s, "one");
    const Tsubspecies& ssp2 = data.add_subspecies(s, "two");
    Tbig_picture& p1 = picture(s, &ssp1);
    Tbig_picture& p2 = picture(s, nullptr, false);
    Tbig_picture& p3 = picture(s, &ssp2);
    Tbig_picture& p4 = picture(s, &ssp1);
    Tbig_picture& p5 = picture(s, nullptr); // a statement whose name matched nothing
    EXPECT_EQ(s.picture_count, 5);
    EXPECT_EQ(p3.picture_number, 3);
    EXPECT_EQ(p3.previous, &p2);
    EXPECT_EQ(Tdata::position_of_picture(p4), 4);
    // Numbers out of range are clamped: 9 gives the last of the five pictures and 0 gives the
    // first.
    EXPECT_EQ(Tdata::nth_picture(s, 2), &p2);
    EXPECT_EQ(Tdata::nth_picture(s, 9), &p5);
    EXPECT_EQ(Tdata::nth_picture(s, 0), &p1);

    // One call of next_picture with its expected result. A null "from" means that no picture is
    // shown yet, and ssp matters only when filter is true.
    struct TStep
    {
        bool filter;
        const Tsubspecies* ssp;
        bool backwards;
        const Tbig_picture* from;
        const Tbig_picture* expected;
    };
    // Without a starting picture the search begins at the front, even when going backwards. With a
    // filter it skips what doesn't match: from p1 the next of ssp1 is p4. Filtering on a null
    // subspecies picks p2, which has no statement, and p5, whose statement has no subspecies.
    // Running off either end gives null.
    const TStep steps[] = {
        {false, nullptr, false, nullptr, &p1}, {false, nullptr, true, nullptr, &p1},
        {false, nullptr, false, &p1, &p2},     {false, nullptr, true, &p1, nullptr},
        {false, nullptr, true, &p3, &p2},      {true, &ssp1, false, &p1, &p4},
        {true, &ssp1, true, &p4, &p1},         {true, &ssp2, false, nullptr, &p3},
        {true, &ssp2, false, &p3, nullptr},    {true, nullptr, false, nullptr, &p2},
        {true, nullptr, false, &p2, &p5},      {true, &ssp1, false, &p4, nullptr},
    };
    for (const TStep& step : steps)
        EXPECT_EQ(Tdata::next_picture(s, step.filter, step.ssp, step.backwards, step.from),
                  step.expected)
            << step.filter << step.backwards << (step.from ? step.from->picture_number : 0);
}

TEST_F(CollectionTest, PlayableRecordings)
{
    auto cd = std::make_unique<TaudioCD>();
    cd->disc_index = 3;
    TaudioCD& on_set = data.add_audio_cd(std::move(cd));
    Tcutpart& file = recording("1A0001", 1, 'A', 1);
    Tcutpart& stretch = recording("2A0001", 2, 'A', 1);
    // The stretch is not a file but part of an audio CD. It is playable only while the index of
    // its CD, 3, is in the set, and never without a CD; the file needs neither.
    stretch.is_file = false;
    stretch.audio_cd = &on_set;
    TByteSet set;
    EXPECT_TRUE(Tdata::recording_is_playable(file, set));
    EXPECT_FALSE(Tdata::recording_is_playable(stretch, set));
    set.set(3);
    EXPECT_TRUE(Tdata::recording_is_playable(stretch, set));
    stretch.audio_cd = nullptr;
    EXPECT_FALSE(Tdata::recording_is_playable(stretch, set));
}

TEST_F(CollectionTest, AnimalGroups)
{
    struct TGroupCase
    {
        int code;
        const char* english;
        const char* spanish;
    };
    // Code 2 has no name here, so the text passed by the caller comes back in both languages. The
    // Spanish word for mammals is split into two literals because a hex escape takes every hex
    // digit that follows, and the "fe" of "feros" would become part of it.
    const TGroupCase cases[] = {
        {3, "Birds", "Aves"},
        {4, "Mammals",
         "Mam\xED"
         "feros"},
        {5, "Reptiles", "Reptiles"},
        {6, "Frogs and Toads", "Ranas y Sapos"},
        {2, "all", "all"},
    };
    for (const TGroupCase& c : cases)
    {
        set_edition(101, false);
        EXPECT_EQ(Tdata::animal_group_name(c.code, "all"), c.english);
        set_edition(101, true);
        EXPECT_EQ(Tdata::animal_group_name(c.code, "all"), c.spanish);
    }
    Tspecies s;
    // Several flags may be set at once, so their precedence matters: reptile wins over mammal, and
    // amphibian over reptile.
    s.is_mammal = s.is_reptile = true;
    EXPECT_EQ(s.animal_group(), animal_group::reptile);
    s.is_amphibian = true;
    EXPECT_EQ(s.animal_group(), animal_group::amphibian);
}

TEST_F(CollectionTest, ForgettingMissingSmallPictures)
{
    Tfamily& family = one_family();
    Tspecies& a = species(family, "1");
    Tspecies& b = species(family, "2");
    a.small_picture_missing = b.small_picture_missing = true;
    data.reset_cached_media_state();
    EXPECT_FALSE(a.small_picture_missing);
    EXPECT_FALSE(b.small_picture_missing);
}

// --- Derived texts.

TEST_F(CollectionTest, FolderAndFileNames)
{
    // Up to eight characters stay as they are. In longer names a dot follows the eighth character
    // and at most three more are kept: "FOURTEEN_CHARS" becomes "FOURTEEN._CH" and loses "ARS".
    const std::pair<const char*, const char*> folders[] = {
        {"SHORT", "SHORT"},
        {"EIGHT_CH", "EIGHT_CH"},
        {"NINE_CHAR", "NINE_CHA.R"},
        {"FOURTEEN_CHARS", "FOURTEEN._CH"},
        {"", ""},
    };
    for (const auto& [folder, expected] : folders)
    {
        Tspecies s;
        s.folder_name = folder;
        EXPECT_EQ(folder_name_8_3(s), expected);
    }
    Tspecies s;
    s.folder_name = "FOURTEEN_CHARS";
    s.unique_id = 4711;
    EXPECT_EQ(species_media_file_name(s, "big_pict/", picture_file_suffix(2)),
              "big_pict/FOURTEEN._CH/4711.jp2");

    // The suffix always has three characters after the dot. The number replaces "jp" from the
    // right as it grows: 1 gives .jp1, 10 gives .j10 and 100 leaves no letter at all.
    const std::pair<int, const char*> suffixes[] = {
        {1, ".jp1"}, {10, ".j10"}, {12, ".j12"}, {100, ".100"}, {123, ".123"}};
    for (const auto& [number, suffix] : suffixes)
        EXPECT_EQ(picture_file_suffix(number), suffix);
}

TEST_F(CollectionTest, RecordingFileNames)
{
    struct TFileCase
    {
        int tape;
        char tape_letter;
        int cut;
        char cut_letter;
        int kind;
        const char* expected;
    };
    // Tape and cut numbers get at least two digits, and blank letters are left out, as in
    // "07/03b". The kind selects the ending; 0 and the unknown 200 add none, and 7 also changes
    // the extension to WMA.
    const TFileCase cases[] = {
        {5, 'A', 7, ' ', 2, "05/A07_MF.WAV"},   {7, ' ', 3, 'b', 2, "07/03b_MF.WAV"},
        {12, 'A', 15, ' ', 7, "12/A15_WM.WMA"}, {123, 'C', 100, ' ', 0, "123/C100.WAV"},
        {1, 'A', 5, ' ', 1, "01/A05_R.WAV"},    {1, 'A', 5, ' ', 3, "01/A05_MC.WAV"},
        {1, 'A', 5, ' ', 4, "01/A05_MT.WAV"},   {1, 'A', 5, ' ', 5, "01/A05_M4.WAV"},
        {1, 'A', 5, ' ', 6, "01/A05_M2.WAV"},   {1, 'A', 5, ' ', 200, "01/A05.WAV"},
    };
    for (const TFileCase& c : cases)
    {
        Tcutpart r;
        r.tape_number = c.tape;
        r.tape_letter = c.tape_letter;
        r.cut_number = c.cut;
        r.cut_letter = c.cut_letter;
        r.sound_file_kind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(recording_file_name(r), c.expected);
    }
}

TEST_F(CollectionTest, AbbreviatedScientificNames)
{
    // The first word is written with a capital and the second in small letters, whatever the
    // input. "Ph" and "Th" keep both letters. A single word is treated as the second one, a third
    // word is dropped, and a name without letters comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Turdus merula", "T. m."},
        {"turdus Merula", "T. m."},
        {"Phylloscopus Thalassina", "Ph. th."},
        {"THRAUPIS phoenicea", "Th. ph."},
        {"?? ??", "?? ??"},
        {"Merula", "m."},
        {"Phasianus", "ph."},
        {"Turdus merula merula", "T. m."},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(abbreviated_scientific_name(name), expected) << name;
}

TEST_F(CollectionTest, LocalityTexts)
{
    struct TLocalityCase
    {
        const char* name;
        const char* region;
        const char* country;
        bool shows_country;
        const char* remark;
        const char* expected;
    };
    // The brackets hold the region, the country if it is to be shown, or both; with neither, the
    // brackets and their full stop go away. A remark follows after a blank. The name "zero
    // location" suppresses the whole text, including the remark.
    const TLocalityCase cases[] = {
        {"Marsh", "North", "Orvania", true, "", "Marsh (North, Orvania)."},
        {"Marsh", "", "Orvania", true, "at dawn", "Marsh (Orvania). at dawn"},
        {"Marsh", "North", "Orvania", false, "", "Marsh (North)."},
        {"Marsh", "", "Orvania", false, "", "Marsh"},
        {"Marsh", "", "Orvania", false, "wet", "Marsh wet"},
        {"zero location", "North", "Orvania", true, "x", ""},
    };
    for (const TLocalityCase& c : cases)
    {
        Tlocality l;
        l.name = c.name;
        l.region = c.region;
        l.country = c.country;
        l.shows_country = c.shows_country;
        l.remark = c.remark;
        EXPECT_EQ(locality_text(l), c.expected);
    }
}

TEST_F(CollectionTest, Coordinates)
{
    struct TCoordinateCase
    {
        int first;
        bool first_seconds;
        int second;
        bool second_seconds;
        const char* text;
    };
    // A coordinate is one integer: degrees times 6000, plus minutes times 100, plus seconds.
    // 312530 is 52 * 6000 + 530, so 52 degrees, 5 minutes, 30 seconds; without the seconds flag
    // the 30 is dropped, not rounded. The sign selects S or W, and zero counts as N or E. Nothing
    // is carried over: a remainder of 67 prints as 67 seconds.
    const TCoordinateCase cases[] = {
        {-1200067, true, 0, false,
         "200\xB0"
         "00'67'' S, 0\xB0"
         "00' E"},
        {312530, false, -7204512, true,
         "52\xB0"
         "05' N, 1200\xB0"
         "45'12'' W"},
    };
    for (const TCoordinateCase& c : cases)
    {
        Tlocality l;
        l.first_coordinate = {c.first, c.first_seconds};
        l.second_coordinate = {c.second, c.second_seconds};
        EXPECT_EQ(coordinates_text(l), c.text);
    }
    EXPECT_DOUBLE_EQ(decimal_degrees(312530), 52 + 530.0 / 6000);
    // The sign applies to the whole value, so the negative coordinate must be the exact mirror of
    // the positive one.
    EXPECT_DOUBLE_EQ(decimal_degrees(-312530), -(52 + 530.0 / 6000));
    EXPECT_DOUBLE_EQ(decimal_degrees(0), 0);
}

TEST_F(CollectionTest, SubspeciesNamesAndStatements)
{
    struct TNameCase
    {
        const char* name;
        bool spanish;
        const char* expected;
    };
    // Names are wrapped in \x0B characters. "Undescribed Taxon" is replaced by a Spanish text in a
    // Spanish edition only, and "unnamed form" goes without the marks. The capital in "Unnamed
    // form" is enough to get them back, so that comparison is case-sensitive.
    const TNameCase names[] = {
        {"merula", false, "\x0Bmerula\x0B"},
        {"Undescribed Taxon", false, "\x0BUndescribed Taxon\x0B"},
        {"Undescribed Taxon", true, "\x0Btaxon no descrito\x0B"},
        {"unnamed form", false, "unnamed form"},
        {"Unnamed form", false, "\x0BUnnamed form\x0B"},
    };
    for (const TNameCase& c : names)
    {
        set_edition(101, c.spanish);
        Tsubspecies ssp;
        ssp.name = c.name;
        EXPECT_EQ(subspecies_display_name(ssp), c.expected);
    }
    // The statements below are expected in English, whichever case the loop above ends with.
    set_edition(101);

    Tsubspecies merula;
    merula.name = "merula";
    struct TStatementCase
    {
        const char* before;
        const Tsubspecies* ssp;
        bool probable;
        bool naming;
        const char* expected;
    };
    // Without naming, only a probable subspecies adds a sentence. With naming, the name is given,
    // followed by "(probably)" if it applies, and a null subspecies gives an error text in place
    // of the name. A blank separates the statement from earlier text, but not when that text is
    // empty or ends in a line break.
    const TStatementCase statements[] = {
        {"Song.", &merula, false, false, "Song."},
        {"Song.", &merula, false, true, "Song. subspecies \x0Bmerula\x0B."},
        {"", &merula, true, true, "subspecies \x0Bmerula\x0B (probably)."},
        {"Song.\n", nullptr, false, true, "Song.\nsubspecies error with subspecies name."},
        {"Song.", &merula, true, false, "Song. probably this subspecies."},
    };
    for (const TStatementCase& c : statements)
    {
        std::string text = c.before;
        append_subspecies_statement(
            text, Trecord_ssp_data{const_cast<Tsubspecies*>(c.ssp), c.probable}, c.naming);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(CollectionTest, CdShortNameKeys)
{
    // The key joins two pieces of at most 15 characters between asterisks. The first starts at the
    // fifth character of the title, the second 16 characters before its end. For the 34-character
    // title these are characters 5 to 19 and 19 to 33, which is why the "n" of "Orvane" appears
    // twice.
    const std::pair<const char*, const char*> cases[] = {
        {"", "**"},
        // Shorter than 16 characters: the second part starts at the first character.
        {"Short", "*tShort*"},
        {"0123456789ABCDEF", "*456789ABCDEF0123456789ABCDE*"},
        {"Sounds of the Orvane Coast, disc 2", "*ds of the Orvanne Coast, disc *"},
    };
    for (const auto& [title, key] : cases)
        EXPECT_EQ(cd_short_name_key(title), key) << title;
}

// --- Audio-CD settings.

TEST_F(CollectionTest, AudioCdSettingsAreWrittenForEveryCd)
{
    TempDir dir;
    const std::string ini = dir.file("Velmora.ini");
    GLB_set_settings_file(ini, false);
    for (int i = 1; i <= 3; ++i)
    {
        auto cd = std::make_unique<TaudioCD>();
        // The disc number is kept different from the index, so the checks below show that the set
        // and the key names use the index: CD 3, not CD 103.
        cd->disc_number = 100 + i;
        cd->disc_index = i;
        cd->title = "Sounds of the Orvane Coast, disc " + std::to_string(i);
        // CD 2 is the one that is not copied and has no directory. It must be missing from the
        // set, yet still be handled like the others.
        cd->copied_to_hard_disk = i != 2;
        cd->hard_disk_directory = i == 2 ? "" : "/music/cd" + std::to_string(i) + "/";
        data.add_audio_cd(std::move(cd));
    }
    data.write_audio_cd_settings();
    const TByteSet copied =
        GLB_read_ini_byte_set(GLB_audio_cds_section, GLB_cds_on_hard_disk_key, {});
    TByteSet expected;
    expected.set(1);
    expected.set(3);
    EXPECT_EQ(copied, expected);
    // The "?" is the fallback text and can't be a real value, so a key that was not written would
    // show up. The empty directory of CD 2 must come back as empty, not as "?".
    EXPECT_EQ(GLB_read_ini_string(GLB_audio_cds_section, "Part of short name CD 3", "?"),
              cd_short_name_key("Sounds of the Orvane Coast, disc 3"));
    EXPECT_EQ(GLB_read_ini_string(GLB_audio_cds_section, "Directory on hard disk CD 3", "?"),
              "/music/cd3/");
    EXPECT_EQ(GLB_read_ini_string(GLB_audio_cds_section, "Directory on hard disk CD 2", "?"), "");

    // Read back by the next start, the copies are known again.
    Tdata next(missing_texts);
    // The new records get only the index and the title, from which the short-name key is derived.
    // The copied flag and the directory can therefore only come from the settings file.
    for (const auto& cd : data.audio_cds())
    {
        auto copy = std::make_unique<TaudioCD>();
        copy->disc_index = cd->disc_index;
        copy->title = cd->title;
        next.add_audio_cd(std::move(copy));
    }
    load_audio_cd_settings(next);
    EXPECT_TRUE(next.audio_cds()[0]->copied_to_hard_disk);
    EXPECT_EQ(next.audio_cds()[0]->hard_disk_directory, "/music/cd1/");
    EXPECT_FALSE(next.audio_cds()[1]->copied_to_hard_disk);
    // The settings path is global and its file is deleted along with dir at the end of this test.
    // The checks above are all EXPECTs, so a failing one doesn't skip this line.
    GLB_set_settings_file("", false);
}

// --- Whole loads.

class LoadTest : public CollectionTest
{
  protected:
    // Adds a temporary folder to the base fixture, which goes first because a load needs the text
    // file in place. Both start directories are the same folder, so the tables are found there.
    void SetUp() override
    {
        CollectionTest::SetUp();
        folder = GLB_with_trailing_backslash(dir.path().string());
        GLB_set_start_directories(folder, folder);
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
    }
    void TearDown() override
    {
        // Lets go of the settings file while its folder still exists; dir is destroyed only after
        // TearDown.
        GLB_set_settings_file("", false);
        CollectionTest::TearDown();
    }

    // Writes a table in the scrambled form the loader reads, below a header line. An existing
    // table of that name is replaced, which lets a test restore a file it has removed.
    void table(const std::string& name, const TLines& lines)
    {
        writers::write_scrambled_table(dir.file(name), "header", lines);
    }

    // Three species in two families, with records that refer to each other across tables by key
    // text or by position. Changing a key, a name or the order of lines in one table therefore
    // breaks links checked in the tests below.
    void write_small_collection()
    {
        table("mapsdata.txt", {"@#[]", "WORLD", "1", "-10,10,20,-20"});
        table("people.txt", {"@#[]", "Anna Tolvek", "recordist", "", "", "@#[]", "Bert"});
        table("names_sc.txt", {"@#[FAMILIES]",
                               "Turdidae",
                               "THRUSHES",
                               "Ranidae",
                               "FROGS",
                               "@#[SPECIES 1]",
                               "@#[]",
                               "Turdus merula",
                               "10 1001",
                               "SCED,D(\"WORLD\",MaskMain)",
                               "",
                               "1",
                               "merula",
                               "@#[]",
                               "Turdus philomelos",
                               "11 1002",
                               "C",
                               "",
                               "",
                               "@#[SPECIES 2]",
                               "@#[]",
                               "Rana temporaria",
                               "20 2001",
                               "AS",
                               ""});
        // There are no species keys here: the names belong to the species of names_sc.txt by their
        // order, four lines for each. The last species has only its first line and must load all
        // the same.
        table("taxa.txt", {"@#[FAMILIES]", "Thrushes", "Frogs", "@#[SPECIES 1]", "Blackbird", "",
                           "", "", "Song Thrush", "", "", "", "@#[SPECIES 2]", "Common Frog"});
        table("locality.txt", {"@#[]", "L1", "Marsh", "North", "Orvania", "", "",
                               "  312530D -7204512 ", "", "marsh.htm"});
        table("big_pict.txt", {"@#[]", "1001", "merula", "Bert", "010305", "L1", "", "<I>A</I>",
                               "@#[]", "2001", "", "", "", "", "NSS", ""});
        table("othermedia.txt", {"@#[]", "7", "Disc seven", "Sounds of the Orvane Coast, disc 7",
                                 "", "false", "sig", "CD7"});
        // One recording of each kind: 1A0001 is a sound file, and 7A0002 is a stretch of the audio
        // CD with number 7, found through its tape number.
        table("cutparts.txt",
              {"@#[]", "1A0001", "2", "30", "0730", "10305", "L1", "Anna Tolvek", "", "", "3",
               "@#[]", "7A0002", "CD track 02 offset 00005 length 00300", "", "", "", "L1"});
        // The section name gives family and species by position, so 1_2 is the song thrush. Each
        // item takes eight lines and ends with the key of its recording. 1A0001 is used by both
        // thrushes, which gives its chain two items to order.
        table("cupaitem.txt",
              {"@#[1_1]", "A", "80", "merula (P)", "",  "P", "note", "more",   "1A0001",
               "B",       "?", "",   "",           "P", "",  "",     "7A0002", "@#[1_2]",
               "X",       "",  "",   "heard",      "",  "",  "",     "1A0001"});
        // The sections starting with 1_ describe order 2 and those starting with 2_ describe order
        // 3. A species line holds the family's position and the species id. Order 3 leaves out the
        // frog 2001 on purpose, so that it is incomplete.
        table("syst_ord.txt", {"@#[1_FAMILIES]", "Ranidae,Frogs", "Turdidae,Thrushes",
                               "@#[1_SPECIES]", "1,2001", "2,1002", "2,1001", "@#[2_FAMILIES]",
                               "Turdidae,Thrushes", "@#[2_SPECIES]", "1,1001", "1,1002"});
    }

    TempDir dir;
    std::string folder;
};

TEST_F(LoadTest, ASmallCollectionIsLinkedAcrossItsTables)
{
    set_real_edition(101);
    write_small_collection();
    load_collection_into(data);
    EXPECT_TRUE(messages.shown().empty());
    // All lines of the last table were used up, so the reader did not stop early.
    EXPECT_FALSE(data.reader().lines_remain());

    const Tspecies& blackbird = *data.find_species(1001);
    EXPECT_EQ(blackbird.common_name, "Blackbird");
    // The species table names no person for the blackbird; the expected one is the first record of
    // people.txt.
    EXPECT_EQ(blackbird.credited_person->name, "Anna Tolvek");
    EXPECT_EQ(blackbird.distribution_maps[1].map, data.find_map("WORLD"));
    ASSERT_NE(blackbird.distribution, nullptr);
    EXPECT_EQ(blackbird.picture_count, 1);
    // Compares pointers, not names: the "merula" of the picture table must lead to the very record
    // the species owns.
    EXPECT_EQ(blackbird.first_picture->subspecies_data->subspecies, blackbird.first_subspecies);
    EXPECT_TRUE(blackbird.has_slide_show_picture);
    EXPECT_EQ(blackbird.item_count, 2);
    EXPECT_TRUE(blackbird.has_file_recordings);

    const Tcutpart& file = *data.find_recording_by_key("1A0001");
    EXPECT_EQ(file.locality, data.find_locality("L1"));
    EXPECT_EQ(file.recordist, data.find_person_by_name("Anna Tolvek"));
    EXPECT_EQ(recording_file_name(file), "01/A01_MF.WAV");
    // Goes from the key to the id text and back, so the text made from the parsed parts must find
    // the same recording again.
    const Tcutpart& stretch =
        *data.find_recording(recording_id_text(*data.find_recording_by_key("7A0002")));
    EXPECT_FALSE(stretch.is_file);
    EXPECT_EQ(stretch.audio_cd, data.find_audio_cd(7));
    EXPECT_EQ(data.cds_not_on_disc(), 1);

    EXPECT_EQ(data.item_position(blackbird, stretch).position, 2);
    // The recording 1A0001 holds the blackbird and the song thrush; in order 2 the song thrush
    // (number 1) comes before the blackbird (number 2).
    EXPECT_EQ(file.first_item_in_order[1]->species, &blackbird);
    ASSERT_NE(file.first_item_in_order[2], nullptr);
    EXPECT_EQ(file.first_item_in_order[2]->species->unique_id, 1002);
    EXPECT_EQ(file.first_item_in_order[2]->next_in_recording[2]->species, &blackbird);
    EXPECT_EQ(data.first_family(2)->common_name, "Frogs");
    // Order 2 lists all three species. Order 3 lacks the frog, and one missing species is enough
    // to make it incomplete.
    EXPECT_TRUE(data.order_complete(2));
    EXPECT_FALSE(data.order_complete(3));
    ASSERT_EQ(data.localities_with_site_description().size(), 1u);
}

TEST_F(LoadTest, EditionsWithoutTheThirdOrderDoNotReadSystOrd)
{
    set_real_edition(103);
    write_small_collection();
    // With the file gone, a load that tried to read it would end in a fatal exit, as the next test
    // shows for edition 101. Getting through proves that it is not opened.
    std::filesystem::remove(dir.file("syst_ord.txt"));
    load_collection_into(data);
    EXPECT_EQ(data.first_family(2), nullptr);
    EXPECT_FALSE(data.order_complete(2));
}

TEST_F(LoadTest, EveryRequiredTableIsRequired)
{
    set_real_edition(101);
    // big_pict.txt is left out of this list because it is optional; it is checked after the loop.
    for (const char* name :
         {"mapsdata.txt", "people.txt", "names_sc.txt", "taxa.txt", "locality.txt",
          "othermedia.txt", "cutparts.txt", "cupaitem.txt", "syst_ord.txt"})
    {
        // Each round removes one table, so all are written again first. Otherwise the next round
        // could fail on the file missing from the round before.
        write_small_collection();
        std::filesystem::remove(dir.file(name));
        // A load that is cut short may leave records behind, so each round gets its own
        // collection.
        Tdata fresh(missing_texts);
        try
        {
            load_collection_into(fresh);
            // Reached only if the load returned in spite of the missing table; the expected way
            // out is the TFatalExit caught below.
            ADD_FAILURE() << name << " was not required";
        }
        catch (const TFatalExit& exit)
        {
            EXPECT_EQ(exit.text, "File \"" + dir.file(name) + "\" could not be loaded!");
        }
    }
    write_small_collection();
    std::filesystem::remove(dir.file("big_pict.txt"));
    Tdata without_pictures(missing_texts);
    load_collection_into(without_pictures);
    // Without the picture table the load still succeeds, and the species simply has no pictures.
    EXPECT_EQ(without_pictures.find_species(1001)->picture_count, 0);
}

TEST_F(LoadTest, TheDemoCollectionLoadsAsItWasDescribed)
{
    demo::TDemoOptions options;
    // The demo collection is built for the same edition that is set before loading. The two must
    // agree, as in_edition is compared for each species below.
    options.edition = 101;
    const demo::TDemoCollection demo = demo::build_demo_collection(options);
    demo::write_demo_tables(demo, folder);
    set_real_edition(101);
    load_collection_into(data);
    EXPECT_TRUE(messages.shown().empty());

    int family_number = 0;
    // Walks the loaded chains of order 1 side by side with the demo description, so the order of
    // families and species is checked along with their contents.
    const Tfamily* family = data.first_family(1);
    for (const auto& demo_family : demo.families)
    {
        ++family_number;
        ASSERT_NE(family, nullptr) << family_number;
        EXPECT_EQ(family->scientific_name, demo_family.scientific_name);
        const Tspecies* s = family->first_species;
        for (const auto& demo_species : demo_family.species)
        {
            // Has to be an ASSERT: if the chain is shorter than the description, the lines below
            // would follow a null pointer.
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->unique_id, demo_species.unique_id);
            EXPECT_EQ(s->scientific_name, demo_species.scientific_name);
            EXPECT_EQ(s->common_name, demo_species.common_name);
            EXPECT_EQ(s->subspecies_count, static_cast<int>(demo_species.subspecies.size()));
            EXPECT_EQ(s->picture_count, static_cast<int>(demo_species.pictures.size()));
            EXPECT_EQ(s->item_count, static_cast<int>(demo_species.items.size()));
            EXPECT_EQ(s->animal_group(), demo_species.animal_group);
            EXPECT_EQ(s->in_edition, demo_species.in_edition);
            s = s->next_in_order[1];
        }
        // The chain must end where the description ends, which catches species that were added
        // twice or put in the wrong family. The same check for the families follows the loop.
        EXPECT_EQ(s, nullptr);
        family = family->next;
    }
    EXPECT_EQ(family, nullptr);
    EXPECT_EQ(data.recordings().size(), demo.recordings.size());
    // Equal counts alone would not show a wrong key, so each described recording is also looked up
    // by its id.
    for (const auto& r : demo.recordings)
        EXPECT_NE(data.find_recording_by_key(r.id), nullptr) << r.id;
}

} // namespace
} // namespace velmora
