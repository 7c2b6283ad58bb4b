// The per-window filter of visible species and recordings: its settings, the visibility rule,
// the recording filters, the navigation and counting queries, the slide-show and sound-show
// selections with their guard messages, and the name search of the find dialog.

#include "areas/area_schemes.h"
#include "core/edition.h"
#include "core/settings.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "support/byte_sets.h"
#include "support/case_names.h"
#include "support/edition_for_tests.h"
#include "support/test_support.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::edition_with_number;
using test::fatal_text;

using test::ScriptedMessages;
using test::set_of;
using test::TempDir;

// A small collection made record by record: families first, then what they hold.
class TModel
{
  public:
    // Keeps plain pointers to the families before their owners are moved into the collection.
    // Moving a unique_ptr does not move the object, so the pointers stay valid for as long as data
    // exists.
    explicit TModel(std::initializer_list<const char*> family_names)
    {
        std::vector<std::unique_ptr<Tfamily>> families;
        for (const char* name : family_names)
        {
            families.push_back(std::make_unique<Tfamily>());
            families.back()->scientific_name = name;
            families_.push_back(families.back().get());
        }
        data.set_families(GLB_first_order, std::move(families));
    }

    // Numbers start at 1. For 0 the subtraction gives -1, which becomes a huge index, so at()
    // throws for it just as for a number past the last family.
    Tfamily& family(int number) { return *families_.at(static_cast<std::size_t>(number - 1)); }

    // Unique IDs run from 1 in the order of the calls, which for fixtures is the order their
    // members are declared in. Species are marked as part of the edition, since without that the
    // filter would hide them whatever media they have.
    Tspecies& species(int family_number, const std::string& scientific_name,
                      const std::string& common_name = {})
    {
        auto species = std::make_unique<Tspecies>();
        species->unique_id = ++last_unique_id_;
        species->unique_id_text = std::to_string(species->unique_id);
        species->scientific_name = scientific_name;
        species->common_name = common_name;
        species->in_edition = true;
        return data.add_species(family(family_number), std::move(species));
    }

    TaudioCD& cd(bool on_disc)
    {
        auto cd = std::make_unique<TaudioCD>();
        // The index is taken before the CD is added, so the first CD gets 1. It is the number the
        // filter's CD sets use; the disc number, 41 for the first CD, only serves for recording
        // IDs.
        cd->disc_index = data.audio_cd_count() + 1;
        cd->disc_number = 40 + cd->disc_index;
        cd->title = "CD " + std::to_string(cd->disc_index);
        cd->on_disc = on_disc;
        return data.add_audio_cd(std::move(cd));
    }

    // A recording: a sound file, or a stretch of the CD's track when a CD is given.
    Tcutpart& recording(TaudioCD* cd = nullptr)
    {
        auto recording = std::make_unique<Tcutpart>();
        // Gives IDs such as "1A1" for a file and "41A2" for a recording on the first CD. The cut
        // number counts all recordings of the collection, so no two have the same ID.
        recording->tape_number = cd ? cd->disc_number : 1;
        recording->tape_letter = 'A';
        recording->cut_number = static_cast<int>(data.recordings().size()) + 1;
        recording->recording_id =
            std::to_string(recording->tape_number) + "A" + std::to_string(recording->cut_number);
        recording->is_file = cd == nullptr;
        recording->audio_cd = cd;
        return data.add_recording(std::move(recording));
    }

    // Appends to the end of the species' chain of items, and that order matters: counting own
    // recordings stops at the first item that is not own. is_own false stands for a species that
    // is merely heard on the recording.
    Tcupaitem& item(Tspecies& species, Tcutpart& recording, char quality_class = 'A',
                    bool is_own = true)
    {
        auto item = std::make_unique<Tcupaitem>();
        item->species = &species;
        item->recording = &recording;
        item->quality_class = quality_class;
        item->is_own = is_own;
        // The model fills its records without the loaders, so the flag on the species is kept in
        // step with its items by hand here.
        if (recording.is_file)
            species.has_file_recordings = true;
        return data.append_item(std::move(item));
    }

    Tcupaitem& own_file_recording(Tspecies& species, char quality_class = 'A')
    {
        return item(species, recording(), quality_class);
    }

    // A picture outside the slide show still makes a species visible, but it leaves the slide-show
    // flag alone; the show tests need that difference.
    Tbig_picture& picture(Tspecies& species, bool in_slide_show = true)
    {
        auto picture = std::make_unique<Tbig_picture>();
        picture->species = &species;
        picture->in_slide_show = in_slide_show;
        if (in_slide_show)
            species.has_slide_show_picture = true;
        return data.append_picture(std::move(picture));
    }

    // The message texts stay empty, as no table is read into this collection.
    Tdata data{TMissingSectionTexts{}};

  private:
    // Not owned: the families belong to data.
    std::vector<Tfamily*> families_;
    int last_unique_id_ = 0;
};

// Sets the edition and a temporary settings file for each test, and restores them.
class VisibilityTest : public ::testing::Test
{
  protected:
    // In the constructor, so that the members of derived fixtures see the edition.
    VisibilityTest() : saved_edition(GLB_edition()), saved_settings_file(GLB_settings_file())
    {
        // Edition 103 has no area scheme, so a filter made under it has no selected area and the
        // visibility depends on the media alone. The former values were saved in the initializer
        // list, before these lines replace them.
        GLB_set_edition(edition_with_number(103));
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
    }

    // Runs after the members of a derived fixture are gone, so filters and models live and die
    // under the test's edition. The settings file is switched back before dir, a member, is
    // destroyed.
    ~VisibilityTest() override
    {
        GLB_set_edition(saved_edition);
        GLB_set_settings_file(saved_settings_file, false);
    }

    static void use_edition(int number) { GLB_set_edition(edition_with_number(number)); }

  private:
    TEdition saved_edition;
    std::string saved_settings_file;

  protected:
    ScriptedMessages messages;
    TempDir dir;
};

// --- Recording filters.

struct TClassCase
{
    char quality_class;
    // Indexed with level - 1.
    bool passes[3]; // levels 1, 2, 3
};

TEST(RecordingFilterTest, ClassPassesLevels)
{
    // A and X pass at each level, B from level 2 on, and anything else, including a blank and a
    // lower-case b, only at level 3.
    const TClassCase cases[] = {{'A', {true, true, true}},   {'X', {true, true, true}},
                                {'B', {false, true, true}},  {'C', {false, false, true}},
                                {' ', {false, false, true}}, {'b', {false, false, true}}};
    for (const TClassCase& c : cases)
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(class_passes(c.quality_class, level), c.passes[level - 1])
                << "class '" << c.quality_class << "' level " << level;
}

class RecordingCountTest : public VisibilityTest
{
  protected:
    // The chain mixes what the filters look at: quality class, file or CD, own or merely heard.
    // The item numbers in the comments are the ones the tests below count with. The CD has index
    // 1.
    void SetUp() override
    {
        VisibilityTest::SetUp();
        TaudioCD& cd = model.cd(false);
        model.item(bird, model.recording(), 'A');        // 1: own, file
        model.item(bird, model.recording(&cd), 'B');     // 2: own, CD 1
        model.item(bird, model.recording(), 'C');        // 3: own, file
        model.item(bird, model.recording(), 'A', false); // 4: heard only
        model.item(bird, model.recording(), 'A');        // 5: own, but after a heard-only item
    }

    TModel model{{"Turdidae"}};
    // Must be declared after model, since it refers to a species created in it.
    Tspecies& bird = model.species(1, "Turdus merula");
};

// The count covers items 1 to 3 and stops at item 4; item 5 is own and of class A, but never
// counted.
TEST_F(RecordingCountTest, OwnRecordingsEndAtTheFirstItemThatIsNotOwn)
{
    struct TCase
    {
        TByteSet cds;
        int level;
        bool files_only;
        int count;
    };
    // With CD 1 allowed, level 1 takes item 1, level 2 adds item 2 on the CD and level 3 adds item
    // 3. Files only, or no CD allowed, loses item 2 and leaves 2. Allowing CD 2 does not help an
    // item on CD 1.
    const TCase cases[] = {
        {set_of({1}), 1, false, 1}, {set_of({1}), 2, false, 2}, {set_of({1}), 3, false, 3},
        {set_of({1}), 3, true, 2},  {set_of({}), 3, false, 2},  {set_of({2}), 2, false, 1},
    };
    // The text of a bit set has the lowest bit last, so cutting off the front leaves the low CD
    // numbers used here.
    for (const TCase& c : cases)
        EXPECT_EQ(own_recording_count(bird, c.cds, c.level, c.files_only), c.count)
            << "level " << c.level << " files only " << c.files_only << " CDs "
            << c.cds.to_string().substr(250);
}

// The extreme case of the same rule: the chain ends before it begins, although an own file
// follows.
TEST_F(RecordingCountTest, FirstItemNotOwnMeansNoOwnRecordings)
{
    Tspecies& frog = model.species(1, "Rana temporaria");
    model.item(frog, model.recording(), 'A', false);
    model.own_file_recording(frog);

    EXPECT_EQ(own_recording_count(frog, set_of({}), 3, false), 0);
}

// Unlike the count of own recordings, this walk does not stop at items that are not own and counts
// them as well. At level 1 the playable items are 1, 4 and 5, so the second is the one merely
// heard. Numbers below 1 or past the end give null.
TEST_F(RecordingCountTest, NthPlayableItemWalksEveryItem)
{
    const Tcupaitem* first = bird.first_item;
    const Tcupaitem* fourth = first->next_of_species->next_of_species->next_of_species;
    const Tcupaitem* fifth = fourth->next_of_species;

    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 1, 1), first);
    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 1, 2), fourth);
    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 1, 3), fifth);
    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 1, 4), nullptr);
    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 1, 0), nullptr);
    // The B item on CD 1 counts only when CD 1 may be played.
    EXPECT_EQ(nth_playable_item(bird, set_of({1}), 2, 2), first->next_of_species);
    EXPECT_EQ(nth_playable_item(bird, set_of({}), 2, 2), fourth);
}

// --- The visibility rule.

enum class TMedia
{
    none,
    own_file,
    own_cd_owned,
    own_cd_not_owned,
    heard_then_own_file,
};

// The defaults describe a species of the edition without distribution or media, seen through a
// window on PE, and expected to be hidden. A case names only what differs. Designated initializers
// must follow the order of the fields, so new fields have to be placed with that in mind.
struct TVisibilityCase
{
    const char* description;
    bool in_edition = true;
    const char* distribution = nullptr; // Westrel codes of the species; none without
    const char* selection = "PE";       // Westrel codes of the window
    bool picture = false;
    TMedia media = TMedia::none;
    bool shows_all = false;
    int unique_id = 1;
    bool visible = false;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print the
// parameter of a failed case; without it the report would show raw bytes.
void PrintTo(const TVisibilityCase& c, std::ostream* out)
{
    *out << c.description;
}

class VisibilityRuleTest : public VisibilityTest,
                           public ::testing::WithParamInterface<TVisibilityCase>
{
};

TEST_P(VisibilityRuleTest, DecidesInOrder)
{
    const TVisibilityCase& c = GetParam();
    // Comes before the filter is made, because the edition decides whether the filter gets an area
    // selection and of which scheme.
    use_edition(101);
    TModel model{{"Turdidae"}};
    TaudioCD& owned = model.cd(true);
    TaudioCD& not_owned = model.cd(false);
    Tspecies& species = model.species(1, "Turdus merula");
    species.in_edition = c.in_edition;
    // Replaces the ID given by the model, as the rule treats a few IDs in a special way.
    species.unique_id = c.unique_id;
    // Without codes the pointer stays null, which the rule takes as no restriction by area.
    if (c.distribution)
    {
        species.distribution = create_area_scheme(101);
        species.distribution->parse_codes(c.distribution, species.scientific_name, true);
    }
    if (c.picture)
        model.picture(species);
    // The CD cases differ in whether the CD's tracks are on the disc. The filter made below allows
    // such a CD by default and not the other one, so the sets of CDs need no setting here.
    switch (c.media)
    {
    case TMedia::none:
        break;
    case TMedia::own_file:
        model.own_file_recording(species);
        break;
    case TMedia::own_cd_owned:
        model.item(species, model.recording(&owned));
        break;
    case TMedia::own_cd_not_owned:
        model.item(species, model.recording(&not_owned));
        break;
    case TMedia::heard_then_own_file:
        model.item(species, model.recording(), 'A', false);
        model.own_file_recording(species);
        break;
    }
    // Made after both CDs exist, since the default set of usable CDs is worked out from the
    // collection at this point.
    TVisibleSpeciesAndRecordings filter(model.data);
    ASSERT_NE(filter.selected_area, nullptr);
    filter.selected_area->parse_codes(c.selection, "", false);
    filter.shows_all_species = c.shows_all;

    EXPECT_EQ(species_is_visible(species, filter), c.visible);
}

// The cases show the order of the rule. Edition and area come first, and not even a picture
// overrides them. Then a picture or an own playable recording is enough. Only without these does
// the setting to show all species decide, and it leaves out species found only outside the home
// countries (BR here) and the three special IDs. A picture still makes 4328 and the BR species
// visible.
INSTANTIATE_TEST_SUITE_P(
    Visibility, VisibilityRuleTest,
    ::testing::Values(
        TVisibilityCase{.description = "not in the edition",
                        .in_edition = false,
                        .picture = true,
                        .shows_all = true},
        TVisibilityCase{.description = "distribution outside the selection",
                        .distribution = "BO",
                        .selection = "PE",
                        .picture = true,
                        .shows_all = true},
        TVisibilityCase{.description = "distribution inside the selection",
                        .distribution = "PE-BO",
                        .selection = "BO",
                        .picture = true,
                        .visible = true},
        TVisibilityCase{.description = "a picture is enough", .picture = true, .visible = true},
        TVisibilityCase{
            .description = "own sound file", .media = TMedia::own_file, .visible = true},
        TVisibilityCase{.description = "own recording on an owned CD",
                        .media = TMedia::own_cd_owned,
                        .visible = true},
        TVisibilityCase{.description = "own recording on a CD not owned",
                        .media = TMedia::own_cd_not_owned},
        TVisibilityCase{.description = "CD not owned, all species shown",
                        .media = TMedia::own_cd_not_owned,
                        .shows_all = true,
                        .visible = true},
        TVisibilityCase{.description = "first item not own hides later own items",
                        .media = TMedia::heard_then_own_file},
        TVisibilityCase{.description = "all shown, home country, no media",
                        .distribution = "PE",
                        .selection = "PE",
                        .shows_all = true,
                        .visible = true},
        TVisibilityCase{.description = "all shown, only outside the home countries",
                        .distribution = "BR",
                        .selection = "PE-OT",
                        .shows_all = true},
        TVisibilityCase{.description = "only outside the home countries, with a picture",
                        .distribution = "BR",
                        .selection = "PE-OT",
                        .picture = true,
                        .visible = true},
        TVisibilityCase{.description = "all shown, no distribution, no media",
                        .shows_all = true,
                        .visible = true},
        TVisibilityCase{.description = "species 4328 is never listed for itself",
                        .shows_all = true,
                        .unique_id = 4328},
        TVisibilityCase{.description = "species 4614", .shows_all = true, .unique_id = 4614},
        TVisibilityCase{.description = "species 2350", .shows_all = true, .unique_id = 2350},
        TVisibilityCase{.description = "species 4328 with a picture",
                        .picture = true,
                        .unique_id = 4328,
                        .visible = true}),
    test::CaseNameFrom<&TVisibilityCase::description>{});

// --- Navigation and counting.

class NavigationTest : public VisibilityTest
{
  protected:
    // Visible in the end are blackbird, song thrush, toad and owl. The silent thrush and the frog
    // have no media and the last family has no species, so families 1, 3 and 4 are the visible
    // ones.
    void SetUp() override
    {
        VisibilityTest::SetUp();
        model.picture(blackbird);
        model.own_file_recording(song_thrush);
        hidden_frog.is_amphibian = true;
        toad.is_amphibian = true;
        model.picture(toad);
        model.picture(owl);
    }

    TModel model{{"Turdidae", "Ranidae", "Bufonidae", "Strigidae", "Emptyidae"}};
    Tspecies& blackbird = model.species(1, "Turdus merula");
    Tspecies& silent_thrush = model.species(1, "Turdus tacitus");
    Tspecies& song_thrush = model.species(1, "Turdus philomelos");
    Tspecies& hidden_frog = model.species(2, "Rana silentia");
    Tspecies& toad = model.species(3, "Bufo bufo");
    Tspecies& owl = model.species(4, "Strix aluco");
    // Exists before SetUp() adds the pictures and recordings. That is no problem, because
    // visibility is worked out from the species at each query and not stored in the filter.
    const TVisibleSpeciesAndRecordings filter{model.data};
};

// Numbers count visible species only: the song thrush is third in its family but second here.
// Number 0, a number past the end and a null family are all allowed and give null or 0.
TEST_F(NavigationTest, VisibleSpeciesOfAFamily)
{
    EXPECT_TRUE(family_has_visible_species(model.family(1), filter));
    EXPECT_FALSE(family_has_visible_species(model.family(2), filter));
    EXPECT_FALSE(family_has_visible_species(model.family(5), filter));
    EXPECT_EQ(visible_species_count(&model.family(1), filter), 2);
    EXPECT_EQ(visible_species_count(&model.family(2), filter), 0);
    EXPECT_EQ(visible_species_count(nullptr, filter), 0);
    EXPECT_EQ(nth_visible_species(model.family(1), 1, filter), &blackbird);
    EXPECT_EQ(nth_visible_species(model.family(1), 2, filter), &song_thrush);
    EXPECT_EQ(nth_visible_species(model.family(1), 3, filter), nullptr);
    EXPECT_EQ(nth_visible_species(model.family(1), 0, filter), nullptr);
}

TEST_F(NavigationTest, FamiliesWithVisibleSpeciesByGroup)
{
    struct TCase
    {
        int group;
        int count;
        int first_number;
    };
    // The first number is a place among the visible families of any group, not within the group:
    // the toads are family 3 of the list but visible family 2, and the only one of the amphibians.
    // A group without visible families gives 0 for both.
    const TCase cases[] = {{animal_group::all, 3, 1},
                           {animal_group::bird, 2, 1},
                           {animal_group::amphibian, 1, 2},
                           {animal_group::mammal, 0, 0}};
    for (const TCase& c : cases)
    {
        const TFamilyGroupCount counted = count_visible_families(model.data, filter, c.group, 1);
        EXPECT_EQ(counted.count, c.count) << "group " << c.group;
        EXPECT_EQ(counted.first_number, c.first_number) << "group " << c.group;
    }
    EXPECT_EQ(first_family_of_group(model.data, animal_group::amphibian, filter, 1),
              &model.family(3));
    EXPECT_EQ(first_family_of_group(model.data, animal_group::bird, filter, 1), &model.family(1));
    EXPECT_EQ(first_family_of_group(model.data, animal_group::mammal, filter, 1), nullptr);
    // Family 2 is hidden, so visible numbers 2 and 3 lead to families 3 and 4.
    EXPECT_EQ(nth_visible_family(model.data, 1, filter, 2), &model.family(3));
    EXPECT_EQ(nth_visible_family(model.data, 1, filter, 3), &model.family(4));
    EXPECT_EQ(nth_visible_family(model.data, 1, filter, 4), nullptr);
}

// Builds order 2 with a family holding only the hidden thrush and one mixing birds and a frog, to
// show that the queries follow the links of the order asked for.
TEST_F(NavigationTest, AnotherOrderUsesItsOwnChains)
{
    std::vector<std::unique_ptr<Tfamily>> families;
    families.push_back(std::make_unique<Tfamily>());
    families.push_back(std::make_unique<Tfamily>());
    // The references are taken before the vector is moved away; the families themselves stay where
    // they are.
    Tfamily& hidden = *families[0];
    Tfamily& mixed = *families[1];
    model.data.set_families(2, std::move(families));
    // Linking appends, so the order of these calls is the order within a family. The families must
    // already be set for order 2.
    model.data.link_species_in_order(2, hidden, silent_thrush);
    model.data.link_species_in_order(2, mixed, owl);
    model.data.link_species_in_order(2, mixed, hidden_frog);
    model.data.link_species_in_order(2, mixed, blackbird);

    EXPECT_EQ(nth_visible_family(model.data, 2, filter, 1), &mixed);
    EXPECT_EQ(nth_visible_family(model.data, 2, filter, 2), nullptr);
    EXPECT_EQ(visible_species_count(&mixed, filter), 2);
    // No order is passed here; it comes from the family, which belongs to order 2. The hidden frog
    // between owl and blackbird is skipped.
    EXPECT_EQ(nth_visible_species(mixed, 1, filter), &owl);
    EXPECT_EQ(nth_visible_species(mixed, 2, filter), &blackbird);
    EXPECT_EQ(count_visible_families(model.data, filter, animal_group::all, 2).count, 1);
}

// --- Slide show and sound show.

class ShowSelectionTest : public VisibilityTest
{
  protected:
    // Each species lacks something different, as noted at its declaration, so each condition of
    // the shows removes a different one of them. The CD is added without its tracks on the disc,
    // and the tests allow it themselves where they need it.
    void SetUp() override
    {
        VisibilityTest::SetUp();
        TaudioCD& cd = model.cd(false);
        model.picture(a);
        model.own_file_recording(a, 'A');
        model.picture(b, false);
        model.own_file_recording(b, 'C');
        model.picture(c);
        model.picture(d);
        model.item(d, model.recording(&cd), 'A');
        model.own_file_recording(e, 'B');
    }

    TModel model{{"Turdidae", "Strigidae"}};
    Tspecies& a = model.species(1, "Turdus a"); // slide, own file A
    Tspecies& b = model.species(1, "Turdus b"); // picture outside the slide show, own file C
    Tspecies& c = model.species(1, "Turdus c"); // slide, no recordings
    Tspecies& d = model.species(2, "Strix d");  // slide, own recording on CD 1 (not on disc)
    Tspecies& e = model.species(2, "Strix e");  // no picture, own file B
    TVisibleSpeciesAndRecordings filter{model.data};
};

// b has a picture, but not one for the slide show, so it is left out. The numbers run on across
// families: d, the first species of family 2, is number 3.
TEST_F(ShowSelectionTest, SlideShowSpeciesInOrderOne)
{
    ASSERT_EQ(slide_show_species_count(model.data, filter), 3);
    EXPECT_EQ(&nth_slide_show_species(model.data, 1, filter), &a);
    EXPECT_EQ(&nth_slide_show_species(model.data, 2, filter), &c);
    EXPECT_EQ(&nth_slide_show_species(model.data, 3, filter), &d);
}

TEST_F(ShowSelectionTest, PlayableSpeciesByLevelPicturesAndFiles)
{
    struct TCase
    {
        TByteSet cds;
        int level;
        bool pictures_required;
        bool files_only;
        int count;
    };
    // c never counts, having no recording. The level removes b (class C) below 3 and e (class B)
    // below 2. d needs CD 1 and drops out when only files are allowed. Requiring pictures removes
    // e, which has none, and b, whose picture is outside the slide show.
    const TCase cases[] = {
        {set_of({}), 3, false, false, 3},  // a, b, e
        {set_of({}), 1, false, false, 1},  // a
        {set_of({}), 2, false, false, 2},  // a, e
        {set_of({}), 3, true, false, 1},   // a
        {set_of({1}), 3, false, false, 4}, // a, b, d, e
        {set_of({1}), 3, false, true, 3},  // a, b, e
        {set_of({1}), 3, true, false, 2},  // a, d
    };
    for (const TCase& t : cases)
    {
        // The filter is shared by the cases, so each one replaces the set left by the one before.
        filter.used_audio_cds = t.cds;
        EXPECT_EQ(
            playable_species_count(model.data, filter, t.level, t.pictures_required, t.files_only),
            t.count)
            << "level " << t.level << " pictures " << t.pictures_required << " files "
            << t.files_only << " CD 1 " << t.cds.test(1);
    }
}

TEST_F(ShowSelectionTest, NthPlayableSpeciesSkipsWholeFamilies)
{
    filter.used_audio_cds = set_of({1});
    // With CD 1 allowed the playable species are a, b, d and e. Number 3 has to pass both in
    // family 1 and then count on in family 2. With pictures required only a and d remain, so d
    // becomes number 2.
    EXPECT_EQ(&nth_playable_species(model.data, filter, 3, 1, false), &a);
    EXPECT_EQ(&nth_playable_species(model.data, filter, 3, 2, false), &b);
    EXPECT_EQ(&nth_playable_species(model.data, filter, 3, 3, false), &d);
    EXPECT_EQ(&nth_playable_species(model.data, filter, 3, 4, false), &e);
    EXPECT_EQ(&nth_playable_species(model.data, filter, 3, 2, true), &d);
}

// These functions return a reference and cannot report "none" to the caller, so a number out of
// range is fatal. Callers have to stay within 1 and the matching count, taken with the same filter
// and conditions.
TEST_F(ShowSelectionTest, GuardMessagesNameTheNumberAskedFor)
{
    EXPECT_EQ(fatal_text([&] { nth_slide_show_species(model.data, 4, filter); }),
              "Error!!, xabfg, n_store = 4");
    EXPECT_EQ(fatal_text([&] { nth_playable_species(model.data, filter, 3, 7, false); }),
              "Error!!, xabfg, n_store = 7");
    EXPECT_EQ(fatal_text([&] { nth_playable_species(model.data, filter, 3, 0, false); }),
              "Error!!, cfrsg, n_store = 0");
    ASSERT_FALSE(messages.shown().empty());
    // The message box must carry the stop icon; the mask cuts the icon out of the other flags.
    EXPECT_EQ(messages.shown().back().flags & mb::icon_mask, mb::icon_stop);
}

TEST_F(ShowSelectionTest, SlideShowSpeciesWithoutPictureIsAnError)
{
    // Marked for the slide show although no picture was loaded for it.
    Tspecies& marked = model.species(1, "Turdus marked");
    marked.has_slide_show_picture = true;
    // Makes the species visible. Without it the species would be skipped and number 3 would be d,
    // which has a picture. With it the slide-show species are a, c, the marked one and d.
    model.own_file_recording(marked);

    EXPECT_EQ(fatal_text([&] { nth_slide_show_species(model.data, 3, filter); }), "nil!!!");
}

// --- Find.

class FindTest : public VisibilityTest
{
  protected:
    // The silent thrush and the toad get no picture and are hidden, and with its only species
    // hidden the whole toad family is too. Positions in results therefore count blackbird 1 and
    // song thrush 2 in family 1, and the frogs as family 2.
    void SetUp() override
    {
        VisibilityTest::SetUp();
        model.family(1).common_name = "Thrushes";
        model.family(2).common_name = "Toads";
        model.family(3).common_name = "True Frogs";
        blackbird.other_names = "Common \x0bOuzel\x0b";
        model.picture(blackbird);
        model.picture(song_thrush);
        common_frog.is_amphibian = true;
        model.picture(common_frog);
    }

    // Searches in order 1. A start position is a visible family number and an index in it, where 0
    // is the family's own name and 1 its first visible species. The caller continues a search by
    // passing the last hit's index plus one.
    TFindResult find(const std::string& text, TFindPosition start,
                     TNameSettings names = TNameSettings{})
    {
        return find_name(model.data, text, 1, names, filter, start);
    }

    TModel model{{"Turdidae", "Bufonidae", "Ranidae"}};
    Tspecies& blackbird = model.species(1, "Turdus merula", "Blackbird");
    Tspecies& hidden_thrush = model.species(1, "Turdus tacitus", "Silent Thrush");
    Tspecies& song_thrush = model.species(1, "Turdus philomelos", "Song Thrush");
    Tspecies& hidden_toad = model.species(2, "Bufo bufo", "Common Toad");
    Tspecies& common_frog = model.species(3, "Rana temporaria", "Common Frog");
    const TVisibleSpeciesAndRecordings filter{model.data};
};

TEST_F(FindTest, FamilyHitThenItsSpecies)
{
    // Index 0 includes the family name, so "Thrushes" is hit before any species. matched_name 2
    // means the common name; 1 would be the scientific one.
    const TFindResult family = find("thrush", {1, 0});
    ASSERT_TRUE(family.found);
    EXPECT_EQ(family.position.family_number, 1);
    EXPECT_EQ(family.position.species_index, 0);
    EXPECT_EQ(family.matched_name, 2);
    EXPECT_EQ(family.animal_group_code, animal_group::bird);

    // The next search starts with the family's species; the hidden thrush is skipped.
    const TFindResult species = find("thrush", {1, 1});
    ASSERT_TRUE(species.found);
    EXPECT_EQ(species.position.species_index, 2);
    EXPECT_FALSE(species.matched_in_other_names);

    // The family has two visible species, so index 3 is past its end, and no later family contains
    // the text.
    EXPECT_FALSE(find("thrush", {1, 3}).found);
}

// Three species have "common" in a name: the blackbird in its other names, the hidden toad and the
// frog. Only the first and the last may be found.
TEST_F(FindTest, ContinuesAfterAHitIntoLaterFamilies)
{
    const TFindResult first = find("COMMON", {1, 0});
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.position.family_number, 1);
    EXPECT_EQ(first.position.species_index, 1);
    EXPECT_TRUE(first.matched_in_other_names);
    // A hit in the other names also reports 2, so matched_in_other_names is needed to tell it from
    // a hit in the common name.
    EXPECT_EQ(first.matched_name, 2);

    // The toad family has no visible species, so the frogs are visible family 2.
    const TFindResult next = find("COMMON", {1, 2});
    ASSERT_TRUE(next.found);
    EXPECT_EQ(next.position.family_number, 2);
    EXPECT_EQ(next.position.species_index, 1);
    EXPECT_FALSE(next.matched_in_other_names);
    EXPECT_EQ(next.animal_group_code, animal_group::amphibian);

    EXPECT_FALSE(find("COMMON", {2, 2}).found);
}

// In the stored text a markup byte stands between "Common " and "Ouzel", so a plain comparison
// would miss this.
TEST_F(FindTest, OtherNamesAreSearchedWithoutTheirMarkup)
{
    const TFindResult hit = find("common ouzel", {1, 0});
    ASSERT_TRUE(hit.found);
    EXPECT_TRUE(hit.matched_in_other_names);
}

TEST_F(FindTest, OnlyTheNamesTheListShows)
{
    struct TCase
    {
        const char* text;
        // Whether scientific names are shown, whether common names are shown, and which of the two
        // is the main name: 1 scientific, 2 common.
        TNameSettings names;
        int matched_name; // 0: not found
    };
    const TCase cases[] = {
        // Scientific main name, other-language names hidden: neither common nor other names.
        {"blackbird", {true, false, 1}, 0},
        {"ouzel", {true, false, 1}, 0},
        {"blackbird", {true, true, 1}, 2},
        // Other-language main name with the scientific name hidden.
        {"merula", {false, true, 2}, 0},
        {"merula", {true, true, 2}, 1},
        // The main name is searched whatever its show flag says.
        {"merula", {false, false, 1}, 1},
        {"tUrDuS mErUlA", {true, true, 2}, 1},
    };
    for (const TCase& c : cases)
    {
        // Starts at index 1 to leave the family name out, so a result can only come from species.
        const TFindResult result = find(c.text, {1, 1}, c.names);
        EXPECT_EQ(result.found ? result.matched_name : 0, c.matched_name)
            << c.text << " main " << c.names.main_name;
    }
}

// The names of a hidden family are not searched either, though it is called "Toads". A search from
// family 2 does not return to the blackbird in family 1, and a start past the last visible family
// simply finds nothing.
TEST_F(FindTest, HiddenSpeciesAreNotFoundAndSearchDoesNotWrap)
{
    EXPECT_FALSE(find("silent", {1, 0}).found);
    EXPECT_FALSE(find("toad", {1, 0}).found);
    EXPECT_FALSE(find("blackbird", {2, 0}).found);
    EXPECT_FALSE(find("blackbird", {5, 0}).found);
}

TEST_F(FindTest, NamesMatchInAnyLetterCaseAndOtherNamesAcrossTheirMarkup)
{
    struct TCase
    {
        const char* common_name;
        const char* other_names;
        const char* text;
        int matched; // 0 not found in the species, 2 in its name, 3 in its other names
    };
    // The accented pairs lie at different distances: E0 and C0 differ by 20 hex, 9A and 8A by 10,
    // FF and 9F by 60, so no single offset will do. F7 and D7 also differ by 20 but are no
    // letters. The markup cases cover each byte from 0A to 11, and 09 and 12 mark the limits. In
    // "Ou, 0B, zou, 0B, zel" the first "ouz" fails at the next letter and the hit begins at the
    // second "ou".
    const TCase cases[] = {
        // Letter case of the accented letters of the code page, both ways.
        {"Merle \xE0 ailes", "", "\xC0 AILES", 2},
        {"MERLE \xC0 AILES", "", "\xE0 ailes", 2},
        {"\x9A\x9C\x9E\xFF", "", "\x8A\x8C\x8E\x9F", 2},
        {"\xF7 sign", "", "\xD7 sign", 0}, // not letters: no case to ignore
        // Where a hit starts and ends.
        {"Blackbird", "", "blackbird", 2},
        {"Blackbird", "", "BIRD", 2},
        {"Blackbird", "", "blackbirds", 0},
        {"Blackbird", "", "bird ", 0},
        {"Bla Blackbird", "", "black", 2}, // a false start is left for a later one
        // Markup inside other names is passed over wherever it stands.
        {"Blackbird", "Ou\x0bzel", "ouzel", 3},
        {"Blackbird", "\x0c\x0bOuzel\x0b\x0c", "OUZEL", 3},
        {"Blackbird", "Ou\x0d\x0e\x0f\x10\x11zel", "uzel", 3},
        {"Blackbird", "Common\x0aOuzel", "commonouzel", 3},
        {"Blackbird", "Ou\x0bzou\x0bzel", "ouzel", 3},
        {"Blackbird", "Ouze\x0b", "ouzel", 0},
        {"Blackbird", "Ouzel", "ou zel", 0},
        // Other characters below and above the markup stay.
        {"Blackbird", "Ou\x09zel", "ouzel", 0},
        {"Blackbird", "Ou\x12zel", "ouzel", 0},
    };
    for (const TCase& c : cases)
    {
        // Renames the one species in place; the filter holds no names, so it need not be made
        // again.
        blackbird.common_name = c.common_name;
        blackbird.other_names = c.other_names;
        const TFindResult result = find(c.text, {1, 1});
        // A hit in another species or a later family counts as not found here, so the other names
        // of the fixture cannot disturb a case.
        const bool in_blackbird = result.found && result.position.family_number == 1 &&
                                  result.position.species_index == 1;
        // Both kinds of hit report matched_name 2, so hits in the other names are given their own
        // number 3.
        const int matched =
            !in_blackbird ? 0 : (result.matched_in_other_names ? 3 : result.matched_name);
        EXPECT_EQ(matched, c.matched) << c.common_name << " / " << c.other_names << " / " << c.text;
    }
}

// The hidden silent thrush matches first but must be passed over, and the search must go on past
// its family. The new frog is the second species of the frogs, which are visible family 2.
TEST_F(FindTest, AHiddenSpeciesWithTheNameDoesNotStopTheSearch)
{
    Tspecies& silent_frog = model.species(3, "Rana silens", "Silent Frog");
    model.picture(silent_frog);

    // The thrush family holds a name with the text, but only in its hidden species.
    const TFindResult found = find("silent", {1, 0});
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.position.family_number, 2);
    EXPECT_EQ(found.position.species_index, 2);
}

// --- The filter and its settings.

class FilterSettingsTest : public VisibilityTest
{
  protected:
    // Three CDs; the first has its tracks on the disc.
    void add_cds(bool first_on_disc = true)
    {
        model.cd(first_on_disc);
        model.cd(false);
        model.cd(false);
    }

    TModel model{{"Turdidae"}};
    // Each window keeps its filter in a section of its own in the settings file; the tests write
    // and read this one.
    const std::string section = "WINDOW 2";
};

// The type of the area object shows which scheme the edition chose; 103 has none and the pointer
// stays null. Of the three CDs only the one whose tracks are on the disc is allowed from the
// start.
TEST_F(FilterSettingsTest, DefaultFilterOfTheEdition)
{
    add_cds();
    use_edition(101);
    const TVisibleSpeciesAndRecordings westrel(model.data);
    ASSERT_NE(dynamic_cast<TWestrelArea*>(westrel.selected_area.get()), nullptr);
    EXPECT_FALSE(westrel.shows_all_species);
    EXPECT_EQ(westrel.used_audio_cds, set_of({1}));

    use_edition(106);
    EXPECT_NE(
        dynamic_cast<TEastrelArea*>(TVisibleSpeciesAndRecordings(model.data).selected_area.get()),
        nullptr);
    use_edition(113);
    EXPECT_NE(
        dynamic_cast<TCountryArea*>(TVisibleSpeciesAndRecordings(model.data).selected_area.get()),
        nullptr);
    use_edition(103);
    EXPECT_EQ(TVisibleSpeciesAndRecordings(model.data).selected_area, nullptr);
}

// Saves with one filter and loads with another from the same section, under the same edition.
TEST_F(FilterSettingsTest, RoundTripThroughTheWindowSection)
{
    add_cds();
    use_edition(101);
    TVisibleSpeciesAndRecordings saved(model.data);
    saved.selected_area->parse_codes("PE-BO", "", false);
    saved.used_audio_cds = set_of({1, 3});
    saved.save(section);

    EXPECT_EQ(GLB_read_ini_string(section, AREA_selected_area_key, ""), "PE-BO");
    // The hyphen separates single numbers and is no range: "1-3" stands for CDs 1 and 3 without 2,
    // just as "PE-BO" is two areas.
    EXPECT_EQ(GLB_read_ini_string(section, GLB_used_audio_cds_key, ""), "1-3");
    const TVisibleSpeciesAndRecordings loaded(model.data, section);
    EXPECT_EQ(loaded.selected_area->flags(), saved.selected_area->flags());
    EXPECT_EQ(loaded.used_audio_cds, set_of({1, 3}));
    // Not a stored value coming back: the saved filter had the flag off, and loading from a
    // section under edition 101 turns it on.
    EXPECT_TRUE(loaded.shows_all_species);
}

// The collection has three CDs, so 7 and 300 are dropped. CD 1 was not stored, but it joins the
// set because its tracks are on the disc.
TEST_F(FilterSettingsTest, StoredCdsAreLimitedToTheCollection)
{
    add_cds();
    GLB_write_ini_string(section, GLB_used_audio_cds_key, "2-7-300");
    EXPECT_EQ(TVisibleSpeciesAndRecordings(model.data, section).used_audio_cds, set_of({1, 2}));
}

TEST_F(FilterSettingsTest, WithoutAudioCdsTheSetIsEmpty)
{
    // Stored numbers from another collection must not name CDs that do not exist here.
    GLB_write_ini_string(section, GLB_used_audio_cds_key, "1-2");
    EXPECT_TRUE(TVisibleSpeciesAndRecordings(model.data, section).used_audio_cds.none());
}

struct TCdDefaultCase
{
    int edition;
    bool first_on_disc;
    // A missing key and an empty value are different cases: in edition 105 the missing key allows
    // all three CDs, while the empty value allows none.
    const char* stored; // nullptr: no key
    TByteSet expected;
};

TEST_F(FilterSettingsTest, CdDefaultsOfEditions105And109)
{
    // Edition 109 falls back to all CDs when the set would be empty: "" without a CD on the disc
    // gives 1, 2 and 3, but "2" stays 2, and "" with CD 1 on the disc gives just 1. Edition 105
    // keeps the empty set, and 103 allows CD 1 without any stored key.
    const TCdDefaultCase cases[] = {
        {103, true, nullptr, set_of({1})}, {105, true, nullptr, set_of({1, 2, 3})},
        {105, false, "", set_of({})},      {109, false, "", set_of({1, 2, 3})},
        {109, false, "2", set_of({2})},    {109, true, "", set_of({1})},
    };
    for (const TCdDefaultCase& c : cases)
    {
        TModel fresh{{"Turdidae"}};
        fresh.cd(c.first_on_disc);
        fresh.cd(false);
        fresh.cd(false);
        // Removes the key of the former case. Otherwise a case with nullptr would read that value
        // instead of finding no key.
        GLB_erase_ini_section(GLB_settings_file(), section);
        if (c.stored)
            GLB_write_ini_string(section, GLB_used_audio_cds_key, c.stored);
        use_edition(c.edition);
        EXPECT_EQ(TVisibleSpeciesAndRecordings(fresh.data, section).used_audio_cds, c.expected)
            << "edition " << c.edition << " stored " << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(FilterSettingsTest, LoadedSelectionFollowsTheScheme)
{
    // The same stored text is read twice, by two schemes that each take from it the codes they
    // know.
    GLB_write_ini_string(section, AREA_selected_area_key, "IN-LE-MO");
    use_edition(106);
    const TVisibleSpeciesAndRecordings eastrel(model.data, section);
    EXPECT_TRUE(eastrel.selected_area->is_set(0));
    // These areas must be off after loading whatever the stored text says.
    for (int area = TEastrelArea::first_never_selected; area <= TEastrelArea::last_never_selected;
         ++area)
        EXPECT_FALSE(eastrel.selected_area->is_set(area)) << area;
    // Loading turns the flag on in editions 101 and 111 but not here, so it depends on the edition
    // and not on the section.
    EXPECT_FALSE(eastrel.shows_all_species);

    use_edition(111);
    const TVisibleSpeciesAndRecordings country(model.data, section);
    EXPECT_TRUE(country.selected_area->is_set(TCountryArea::inside));
    EXPECT_TRUE(country.shows_all_species);
}

TEST_F(FilterSettingsTest, EditionWithoutSchemeSavesOnlyTheCds)
{
    add_cds();
    TVisibleSpeciesAndRecordings filter(model.data, section);
    EXPECT_EQ(filter.selected_area, nullptr);
    filter.used_audio_cds = set_of({2});
    filter.save(section);

    // "(none)" is the default passed to the read, so getting it back shows that save() wrote no
    // area key at all.
    EXPECT_EQ(GLB_read_ini_string(section, AREA_selected_area_key, "(none)"), "(none)");
    // Only CD 2 was saved; CD 1 is added again on loading, being on the disc.
    EXPECT_EQ(TVisibleSpeciesAndRecordings(model.data, section).used_audio_cds, set_of({1, 2}));
}

TEST_F(FilterSettingsTest, CopyTakesAreasFlagAndCds)
{
    add_cds();
    use_edition(101);
    TVisibleSpeciesAndRecordings source(model.data);
    source.selected_area->parse_codes("PA", "", false);
    source.shows_all_species = true;
    source.used_audio_cds = set_of({2, 3});
    TVisibleSpeciesAndRecordings copy(model.data);

    copy.copy_from(source);

    EXPECT_EQ(copy.selected_area->flags(), source.selected_area->flags());
    // Each filter must own its area object. If they shared one, a later change of the selection in
    // one window would show in the other.
    EXPECT_NE(copy.selected_area.get(), source.selected_area.get());
    EXPECT_TRUE(copy.shows_all_species);
    EXPECT_EQ(copy.used_audio_cds, set_of({2, 3}));
}

} // namespace
} // namespace velmora
