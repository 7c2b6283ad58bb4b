/*
 * These tests pin down how a species gets its name on screen, first the choice of places and then
 * the finished text. name_places decides from the settings and the two names which kind of name
 * stands first and which second. species_display_name then has to turn such a choice into text,
 * with the second name in brackets and an optional subspecies statement behind it. Words such as
 * "subspecies" come from a global text table that the fixture sets before a test and clears after
 * it.
 */
#include "core/edition.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

struct PlacesCase
{
    // Also the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    TNameSettings settings;
    const char* scientific;
    const char* other;
    TNameKind first;
    TNameKind second;
};

void PrintTo(const PlacesCase& c, std::ostream* out)
{
    *out << c.name;
}

class NamePlaces : public testing::TestWithParam<PlacesCase>
{
};

TEST_P(NamePlaces, FollowTheNamesSettings)
{
    const PlacesCase& c = GetParam();
    const TNamePlaces places = name_places(c.settings, c.scientific, c.other);
    EXPECT_EQ(places.first, c.first);
    EXPECT_EQ(places.second, c.second);
}

constexpr auto S = TNameKind::scientific;
constexpr auto O = TNameKind::other_language;
constexpr auto N = TNameKind::none;

// In the rows with both names shown, the number is the place of the scientific name: 2 gives other
// then scientific, 1 the reverse. An empty other name keeps its first place but brings the
// scientific name into the second, even where the settings hide it, so that there is still a name
// to show.
INSTANTIATE_TEST_SUITE_P(
    Settings, NamePlaces,
    testing::Values(
        PlacesCase{"OtherThenScientific", {true, true, 2}, "Turdus merula", "Blackbird", O, S},
        PlacesCase{"ScientificThenOther", {true, true, 1}, "Turdus merula", "Blackbird", S, O},
        PlacesCase{"ScientificAlone", {true, false, 1}, "Turdus merula", "Blackbird", S, N},
        PlacesCase{"OtherAlone", {false, true, 2}, "Turdus merula", "Blackbird", O, N},
        PlacesCase{"NoOtherNameFallsBack", {false, true, 2}, "Turdus merula", "", O, S},
        PlacesCase{"NoOtherNameWithScientificShown", {true, true, 2}, "Turdus merula", "", O, S}),
    test::CaseName{});

class SpeciesDisplayName : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The global keeps a pointer to this fixture's member, so TearDown must reset it before
        // the member is destroyed.
        GLB_set_textfile(&texts_);
        species_.scientific_name = "Turdus merula";
        species_.common_name = "Blackbird";
    }
    void TearDown() override { GLB_set_textfile(nullptr); }

    // The numbers are fillers that keep "subspecies" on the ninth line and "probably" on the
    // twelfth line after the section heading.
    Ttextfile_handler texts_ = Ttextfile_handler::from_text(
        "$[QL_SHSTR]\n1\n2\n3\n4\n5\n6\n7\n8\nsubspecies\n10\n11\nprobably\n");
    Tspecies species_;
};

TEST_F(SpeciesDisplayName, ShowsBothPlacesWithTheSecondInBrackets)
{
    EXPECT_EQ(species_display_name(species_, {true, true, 2}), "  Blackbird (Turdus merula)");
    EXPECT_EQ(species_display_name(species_, {true, true, 1}), "  Turdus merula (Blackbird)");
    EXPECT_EQ(trimmed_species_display_name(species_, {true, true, 1}), "Turdus merula (Blackbird)");
}

TEST_F(SpeciesDisplayName, LeavesOutEmptyBrackets)
{
    EXPECT_EQ(species_display_name(species_, {true, false, 1}), "  Turdus merula");
    EXPECT_EQ(species_display_name(species_, {false, true, 2}), "  Blackbird");
}

TEST_F(SpeciesDisplayName, FallsBackToTheScientificName)
{
    species_.common_name.clear();
    // The empty first place leaves no gap, and the name that stands in for it gets no brackets.
    EXPECT_EQ(species_display_name(species_, {false, true, 2}), "  Turdus merula");
}

TEST_F(SpeciesDisplayName, NamesTheSubspeciesOfTheStatement)
{
    Tsubspecies race;
    race.name = "azorensis";
    // This link is what makes the statement count; without it the name stays bare, as the last
    // test shows.
    species_.first_subspecies = &race;
    Trecord_ssp_data statement{&race, false};
    EXPECT_EQ(species_display_name(species_, {true, false, 1}, &statement),
              "  Turdus merula, subspecies azorensis");
    statement.probable = true;
    EXPECT_EQ(species_display_name(species_, {true, false, 1}, &statement),
              "  Turdus merula, subspecies azorensis (probably)");
    // A statement without a subspecies must give an error text, and "probably" stays because the
    // flag is still set.
    statement.subspecies = nullptr;
    EXPECT_EQ(species_display_name(species_, {true, false, 1}, &statement),
              "  Turdus merula, subspecies error with subspecies name (probably)");
}

TEST_F(SpeciesDisplayName, ASpeciesWithoutSubspeciesIgnoresTheStatement)
{
    Tsubspecies race;
    race.name = "azorensis";
    const Trecord_ssp_data statement{&race, true};
    EXPECT_EQ(species_display_name(species_, {true, false, 1}, &statement), "  Turdus merula");
}

} // namespace
} // namespace velmora
