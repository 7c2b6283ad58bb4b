/*
 * Checks the area schemes, in which an area set is a row of flags addressed by index and named by
 * two-letter codes: how codes are parsed, sets compared, countries named, and selections stored
 * and read back. The tests build sets with a helper and compare them as plain index sets, so the
 * numbers in the tables stand for positions in the code order that the first test pins down.
 * Edition and settings file are global state, which the fixture sets before each test. Parsing
 * either ends the program on a bad code or falls back to selecting all, depending on its last
 * argument.
 */
#include "areas/area_schemes.h"
#include "core/edition.h"
#include "core/settings.h"
#include "support/edition_for_tests.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora
{
namespace
{

// The indexes of the set areas.
std::set<int> set_areas(const TArea& area)
{
    std::set<int> result;
    for (int i = 0; i < area.count(); ++i)
        if (area.is_set(i))
            result.insert(i);
    return result;
}

// The expected result of a select-all. With count 21 and nothing left out it is 0 to 20; with
// count 20 and {12, 13, 14, 15} left out it is 0 to 11 and 16 to 19.
std::set<int> all_but(int count, std::set<int> left_out)
{
    std::set<int> result;
    for (int i = 0; i < count; ++i)
        if (!left_out.count(i))
            result.insert(i);
    return result;
}

template <class Area> Area area_with(const std::set<int>& indexes)
{
    Area area;
    // Makes the result independent of what the constructor sets; a country scheme, for one, starts
    // with its inside area set.
    area.clear_all();
    for (const int i : indexes)
        area.set(i, true);
    return area;
}

class AreasTest : public ::testing::Test
{
  protected:
    AreasTest()
    {
        // The edition is global and outlives the fixture, so the destructor puts the fallback
        // edition back. The settings file lies in the test's own temporary folder, and the calls
        // below that give only a section and a key work on it.
        GLB_set_edition(test::edition_with_number(101));
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
    }
    ~AreasTest() override { GLB_set_edition(fallback_edition()); }

    void use_spanish()
    {
        // Changes a copy and sets it as a whole, so number and title stay those of edition 101.
        // Both language flags have to change together, or the edition would claim two languages.
        TEdition edition = GLB_edition();
        edition.english = false;
        edition.spanish = true;
        GLB_set_edition(edition);
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

// ---------------------------------------------------------------- code tables

TEST_F(AreasTest, SchemesHaveTheirCodesInOrder)
{
    const TWestrelArea westrel;
    const TEastrelArea eastrel;
    const TCountryArea country(111);
    const auto codes = [](const TArea& area)
    {
        // A blank follows each code, the last one too, hence the trailing blank in the expected
        // texts.
        std::string text;
        for (int i = 0; i < area.count(); ++i)
            text += area.code(i) + " ";
        return text;
    };
    // Counting from 0, PE, BO and PA are 13, 14 and 15 here and OT is 20. A code inserted or moved
    // would shift the index sets used throughout the tests.
    EXPECT_EQ(codes(westrel), "ME GA ES BE HO NI CR PN VE TR GU CO EC PE BO PA BR AR UR CH OT ");
    EXPECT_EQ(codes(eastrel), "IN SR NE BU TH IC MA SI BO SU JA BA LE SW HA MO CH HK TA PH ");
    EXPECT_EQ(codes(country), "IN OU ");
    EXPECT_EQ(westrel.frame_kind(), TAreaFrameKind::westrel);
    EXPECT_EQ(eastrel.frame_kind(), TAreaFrameKind::eastrel);
    EXPECT_EQ(country.frame_kind(), TAreaFrameKind::country);
    EXPECT_TRUE(set_areas(westrel).empty());
    EXPECT_TRUE(set_areas(eastrel).empty());
    // Unlike the other two schemes, the country scheme does not start empty.
    EXPECT_EQ(set_areas(country), std::set<int>{TCountryArea::inside});
}

TEST_F(AreasTest, EachEditionGetsItsScheme)
{
    const struct
    {
        int edition;
        int count; // 0: no scheme
        // Compared only for the country schemes, so the 0 of editions 101 and 106 is just a
        // filler.
        char letter;
    } cases[] = {{101, 21, 0},  {106, 20, 0},  {111, 2, 'V'}, {113, 2, 'M'},
                 {114, 2, 'B'}, {115, 2, 'E'}, {102, 0, 0},   {104, 0, 0},
                 {108, 0, 0},   {112, 0, 0},   {116, 0, 0}};
    for (const auto& c : cases)
    {
        const auto area = create_area_scheme(c.edition);
        EXPECT_EQ(edition_has_area_scheme(c.edition), c.count != 0) << c.edition;
        if (c.count == 0)
        {
            EXPECT_EQ(area, nullptr) << c.edition;
            // An edition without a scheme gives a null pointer, which the checks below would
            // dereference.
            continue;
        }
        ASSERT_NE(area, nullptr) << c.edition;
        EXPECT_EQ(area->count(), c.count) << c.edition;
        if (const auto* country = dynamic_cast<const TCountryArea*>(area.get()))
        {
            EXPECT_EQ(country->edition_letter(), c.letter) << c.edition;
        }
    }
    TEdition edition = GLB_edition();
    edition.number = 113;
    GLB_set_edition(edition);
    // Without an argument the constructor takes the number of the current global edition, here
    // 113.
    EXPECT_EQ(TCountryArea().edition_letter(), 'M');
}

// ---------------------------------------------------------------- parsing

struct ParseCase
{
    const char* text;
    // Indexes in the scheme's code order. The order in the text does not matter: OT-ME-CH-UR-PA
    // sets 20, 0, 19, 18 and 15.
    std::set<int> areas;
};

TEST_F(AreasTest, StrictParsingSetsTheNamedAreas)
{
    const ParseCase cases[] = {
        {"", {}},
        {"PE", {13}},
        {"pe-bo-ot", {13, 14, 20}},
        {"Me-Ga", {0, 1}},
        {"PE-", {13}}, // a trailing minus is accepted
        {"OT-ME-CH-UR-PA", {0, 15, 18, 19, 20}},
    };
    for (const ParseCase& c : cases)
    {
        TWestrelArea area;
        area.parse_codes(c.text, "Tinamus major", true);
        EXPECT_EQ(set_areas(area), c.areas) << c.text;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AreasTest, ParsingAddsToTheAreasAlreadySet)
{
    TEastrelArea area;
    area.parse_codes("IN", "x", true);
    area.parse_codes("ph-ja", "x", true);
    // IN is 0 from the first call, PH 19 and JA 10 from the second, which clears nothing.
    EXPECT_EQ(set_areas(area), (std::set<int>{0, 10, 19}));
}

struct BadCodeCase
{
    const char* text;
    // The message shows the item in upper case, whatever the case in the text. Items are taken two
    // characters at a time with a minus expected between them: in PE--BO the second item is
    // therefore "-B", while PEBO fails at the missing minus.
    const char* message;
};

TEST_F(AreasTest, StrictParsingEndsTheProgramOnABadCode)
{
    const BadCodeCase cases[] = {
        {"XX", "Error in distribution data for Crax rubra: item \"XX\" is invalid!"},
        {"PE-xx", "Error in distribution data for Crax rubra: item \"XX\" is invalid!"},
        {"P", "Error in distribution data for Crax rubra: item \"P\" is invalid!"},
        {"PE-BO-pe", "Error in distribution data for Crax rubra: item \"PE\" occurs twice!"},
        {"PE BO", "Error in distribution data for Crax rubra: missing \"-\""},
        {"PEBO", "Error in distribution data for Crax rubra: missing \"-\""},
        {"PE--BO", "Error in distribution data for Crax rubra: item \"-B\" is invalid!"},
    };
    for (const BadCodeCase& c : cases)
    {
        // The message log belongs to the fixture and is shared by all cases; without clearing it,
        // the check for exactly one message would fail from the second case on.
        messages.clear();
        TWestrelArea area;
        try
        {
            area.parse_codes(c.text, "Crax rubra", true);
            ADD_FAILURE() << "no fatal error for " << c.text;
        }
        catch (const TFatalExit& exit)
        {
            // The same text must reach the user twice over: in the exception that ends the program
            // and in the stop box shown before the handler runs.
            EXPECT_EQ(exit.exit_code, 1);
            EXPECT_EQ(exit.text, c.message);
        }
        ASSERT_EQ(messages.shown().size(), 1u) << c.text;
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_stop);
    }
}

TEST_F(AreasTest, LenientParsingSelectsAllOnABadCode)
{
    for (const char* text : {"XX", "PE BO", "PE-PE", "ME-GA-?"})
    {
        TWestrelArea westrel;
        westrel.parse_codes(text, "", false);
        EXPECT_EQ(set_areas(westrel), all_but(21, {})) << text;

        TEastrelArea eastrel;
        eastrel.parse_codes(text, "", false);
        // The texts are bad for this scheme as well, PE being no Eastrel code. Selecting all still
        // leaves out 12 to 15.
        EXPECT_EQ(set_areas(eastrel), all_but(20, {12, 13, 14, 15})) << text;
    }
    TCountryArea country(111);
    // The last argument also switches how a country scheme reads: as codes here, as single letters
    // when true. Letters would leave only IN set, since the text holds neither V nor O; as codes,
    // XX is bad and both areas get selected.
    country.parse_codes("in-xx", "", false);
    EXPECT_EQ(set_areas(country), (std::set<int>{0, 1}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AreasTest, CountrySchemeReadsLettersAnywhereInSpeciesData)
{
    const struct
    {
        int edition;
        // An O in either case sets the outside area, even within a word such as "Forest" or
        // "nothing". Other letters are ignored, so XX-YY raises no error although parsing is
        // strict.
        const char* text;
        bool outside;
    } cases[] = {
        {113, "M", false},     {113, "m-o", true}, {113, "Forest", true},  {111, "V", false},
        {111, "XX-YY", false}, {114, "b,o", true}, {115, "nothing", true}, {115, "E", false},
    };
    for (const auto& c : cases)
    {
        TCountryArea area(c.edition);
        area.parse_codes(c.text, "Rana sp.", true);
        // IN stays set from the start whatever the letters say.
        EXPECT_TRUE(area.is_set(TCountryArea::inside)) << c.text;
        EXPECT_EQ(area.is_set(TCountryArea::outside), c.outside) << c.edition << " " << c.text;
        EXPECT_EQ(area.is_endemic(), !c.outside) << c.text;
        EXPECT_FALSE(area.needs_country_name());
    }
    // A species without the letter: the set starts with IN, the letter only confirms it.
    TCountryArea without_letter(113);
    // Takes away the IN set at the start, so that the effect of the letters shows. V is the letter
    // of edition 111, not of 113, so "VO" sets only the outside area; the "m" then adds IN to it.
    without_letter.clear_all();
    without_letter.parse_codes("VO", "Rana sp.", true);
    EXPECT_EQ(set_areas(without_letter), std::set<int>{TCountryArea::outside});
    without_letter.parse_codes("m", "Rana sp.", true);
    EXPECT_EQ(set_areas(without_letter), (std::set<int>{0, 1}));
    EXPECT_TRUE(messages.shown().empty());
}

// ---------------------------------------------------------------- overlaps

TEST_F(AreasTest, BaseOverlapNeedsACommonArea)
{
    const auto species = area_with<TEastrelArea>({3, 12});
    EXPECT_TRUE(species.overlaps(area_with<TEastrelArea>({12})));
    EXPECT_TRUE(species.overlaps(area_with<TEastrelArea>({0, 3})));
    EXPECT_FALSE(species.overlaps(area_with<TEastrelArea>({0, 4, 19})));
    // An empty set overlaps nothing.
    EXPECT_FALSE(area_with<TEastrelArea>({}).overlaps(area_with<TEastrelArea>({0, 1, 2})));
}

TEST_F(AreasTest, WestrelOverlapTreatsOtherRegionsAsOne)
{
    const struct
    {
        std::set<int> species;
        std::set<int> selected;
        bool overlaps;
    } cases[] = {
        {{13}, {13, 14}, true},
        {{14, 20}, {14}, true},
        {{13}, {14, 15}, false},
        {{20}, {20}, true},
        {{0, 5}, {20}, true}, // any area outside the home countries counts as "other"
        {{0, 5}, {13, 14, 15}, false},
        {{0, 5}, {0, 5}, false}, // only the home countries and OT are compared directly
        {{13}, {20}, false},
        {{}, {13, 14, 15, 20}, false},
    };
    for (const auto& c : cases)
    {
        const auto species = area_with<TWestrelArea>(c.species);
        // The species is the object and the selection the argument, and the order matters: species
        // {0, 5} overlaps selection {20}, because areas other than 13, 14 and 15 are matched
        // through OT.
        EXPECT_EQ(species.overlaps(area_with<TWestrelArea>(c.selected)), c.overlaps)
            << testing::PrintToString(c.species) << " in " << testing::PrintToString(c.selected);
    }
}

// ---------------------------------------------------------------- Westrel questions

TEST_F(AreasTest, WestrelEndemicAndCountryNames)
{
    const struct
    {
        std::set<int> areas;
        // True for exactly one area other than OT: {3} is endemic although it has no name to show,
        // {20} and the empty set are not.
        bool endemic;
        // With several named areas the last one wins: {11, 12} gives Ecuvera and {13, 15} gives
        // Palandra. The name is meaningful as that of an endemic species only when the endemic
        // check holds.
        const char* name;
        // True when none of 13, 14 and 15 is set, which includes the empty set.
        bool outside_home;
        const char* selection;
    } cases[] = {
        {{13}, true, "Pelessa", false, "Pelessa"},
        {{14}, true, "Borvania", false, "Borvania"},
        {{17}, true, "Arvenna", true, "Arvenna"},
        {{3}, true, "", true, ""},
        {{13, 20}, false, "Pelessa", false, "Pelessa"},
        {{20}, false, "", true, ""},
        {{11, 12}, false, "Ecuvera", true, "Coldera, Ecuvera"},
        {{13, 15}, false, "Palandra", false, "Pelessa, Palandra"},
        {{}, false, "", true, ""},
    };
    for (const auto& c : cases)
    {
        const auto area = area_with<TWestrelArea>(c.areas);
        const std::string what = testing::PrintToString(c.areas);
        EXPECT_EQ(area.is_endemic(), c.endemic) << what;
        EXPECT_EQ(area.needs_country_name(), !c.endemic) << what;
        EXPECT_EQ(area.endemic_country_name(), c.name) << what;
        EXPECT_EQ(area.only_outside_home_countries(), c.outside_home) << what;
        EXPECT_EQ(area.selection_text(), c.selection) << what;
    }
}

TEST_F(AreasTest, WestrelFirstHomeCountryHasASpanishName)
{
    use_spanish();
    const auto area = area_with<TWestrelArea>({13, 14});
    EXPECT_EQ(area.selection_text(), "Pelesa, Borvania");
    EXPECT_EQ(area_with<TWestrelArea>({13}).endemic_country_name(), "Pelesa");
}

TEST_F(AreasTest, WestrelCountryIsSelected)
{
    // Pelessa has two spellings, and "pel" is enough for it while "Pe" is too short. Palandra has
    // to match in full apart from case, so a trailing blank fails. Borvania fails only because 14
    // is not selected.
    const auto selected = area_with<TWestrelArea>({13, 15});
    const struct
    {
        const char* country;
        bool selected;
    } cases[] = {
        {"Pelessa", true},   {"PELESA", true},   {"pel", true},      {"Pe", false},
        {"Borvania", false}, {"Palandra", true}, {"palandra", true}, {"Palandra ", false},
        {"Coldera", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selected.country_is_selected(c.country), c.selected) << c.country;
    EXPECT_TRUE(area_with<TWestrelArea>({14}).country_is_selected("BORVANIA"));
    EXPECT_FALSE(area_with<TEastrelArea>({0}).country_is_selected("Pelessa"));
}

// ---------------------------------------------------------------- settings

struct LoadCase
{
    const char* stored; // nullptr: key missing
    // Westrel keeps only 13, 14 and 15 from what was parsed. For "bo-ja" JA is no Westrel code, so
    // all areas get selected and the filter leaves these three; Eastrel knows both codes and gets
    // 8 and 10.
    std::set<int> westrel;
    std::set<int> eastrel;
};

TEST_F(AreasTest, LoadSelectionFromTheWindowSection)
{
    const std::set<int> eastrel_all = all_but(20, {12, 13, 14, 15});
    const LoadCase cases[] = {
        {nullptr, {13, 14, 15}, eastrel_all},
        {"", {13, 14, 15}, eastrel_all},
        {"PE", {13}, eastrel_all},
        {"me-bo-ot", {14}, eastrel_all},
        {"ME-GA", {13, 14, 15}, eastrel_all}, // no home country left: all three
        {"bo-ja", {13, 14, 15}, {8, 10}},
        {"nonsense", {13, 14, 15}, eastrel_all},
        {"IN-LE-PH", {13, 14, 15}, {0, 12, 19}}, // clearing 12..15 is the filter's task
    };
    for (const LoadCase& c : cases)
    {
        const std::string what = c.stored ? c.stored : "(missing)";
        // Removes the value of the case before, so that a case without a stored value really finds
        // the key missing.
        GLB_erase_ini_section(GLB_settings_file(), "WINDOW 1");
        if (c.stored)
            GLB_write_ini_string("WINDOW 1", "Selected Area", c.stored);
        TWestrelArea westrel;
        westrel.load_selection("WINDOW 1");
        EXPECT_EQ(set_areas(westrel), c.westrel) << what;
        TEastrelArea eastrel;
        eastrel.load_selection("WINDOW 1");
        EXPECT_EQ(set_areas(eastrel), c.eastrel) << what;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AreasTest, CountrySelectionIgnoresTheSettings)
{
    GLB_write_ini_string("WINDOW 2", "Selected Area", "OU");
    TCountryArea area(115);
    // Set beforehand to show that loading resets the selection to the inside area, rather than
    // merely skipping the stored OU.
    area.set(TCountryArea::outside, true);
    area.load_selection("WINDOW 2");
    EXPECT_EQ(set_areas(area), std::set<int>{TCountryArea::inside});
}

TEST_F(AreasTest, SaveSelectionWritesCodesJoinedByMinus)
{
    area_with<TWestrelArea>({13, 14, 20}).save_selection("WINDOW 3");
    EXPECT_EQ(GLB_read_ini_string("WINDOW 3", "Selected Area", "?"), "PE-BO-OT");

    area_with<TEastrelArea>({}).save_selection("WINDOW 3");
    // The default "?" tells a key written with an empty value from a key that is missing. Loading
    // such an empty value selects all again, so an empty selection does not survive a save and
    // load.
    EXPECT_EQ(GLB_read_ini_string("WINDOW 3", "Selected Area", "?"), "");

    // What is saved loads back.
    auto saved = area_with<TEastrelArea>({0, 7, 19});
    saved.save_selection("WINDOW 4");
    TEastrelArea loaded;
    loaded.load_selection("WINDOW 4");
    EXPECT_EQ(set_areas(loaded), set_areas(saved));
}

TEST_F(AreasTest, SelectAllAndCopy)
{
    TEastrelArea eastrel;
    eastrel.select_all();
    EXPECT_EQ(set_areas(eastrel), all_but(20, {12, 13, 14, 15}));
    // Setting one of the areas 12 to 15 directly is possible; only the call after it takes them
    // out again.
    eastrel.set(13, true);
    eastrel.clear_never_selected_areas();
    EXPECT_EQ(set_areas(eastrel), all_but(20, {12, 13, 14, 15}));

    TWestrelArea westrel;
    westrel.select_all();
    EXPECT_EQ(set_areas(westrel), all_but(21, {}));

    auto copy = area_with<TWestrelArea>({1});
    copy.copy_from(area_with<TWestrelArea>({13, 20}));
    // Copying replaces the set instead of adding to it, so area 1 is gone.
    EXPECT_EQ(set_areas(copy), (std::set<int>{13, 20}));
}

} // namespace
} // namespace velmora
