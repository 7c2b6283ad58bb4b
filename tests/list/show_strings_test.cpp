// The list engine on demo collections loaded with the real loaders: the folded top level with
// regions or families, the names of a row, unfolding families and species and their recording
// details, folding back, the scroll amount, the small picture and the room kept below it, the
// sound bars below a change, name changes, copies, and the display settings of a list.

#include "core/gui/marked_up_text.h"
#include "list/recording_texts.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "support/case_names.h"
#include "support/list_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace velmora
{
namespace
{

using test::TCountedSmallPictures;
using test::TDemoEnvironment;
using test::TPlacedSoundBars;

// The fixtures differ just in edition and number of families; the remaining options keep the
// defaults of TDemoOptions. Edition 112 gives a list that starts with families, 101 one that
// starts with regions.
demo::TDemoOptions options_for(int edition, int families = 7)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = families;
    return options;
}

// What two lists are compared by when a test says the lines are unchanged. Indent, height, font
// and data are left out, so a change in those alone passes here; expect_same_lines looks at them.
struct TLineSummary
{
    int type;
    int y;
    std::string text;
    bool operator==(const TLineSummary&) const = default;
};

// Copies the texts and positions out of the list, so a summary taken before a change stays valid
// after lines are inserted or removed.
std::vector<TLineSummary> summary(const TShowStrings& list)
{
    std::vector<TLineSummary> lines;
    for (int i = 0; i < list.line_count(); ++i)
        lines.push_back({list.line(i).type, list.line_y(i), list.line(i).text});
    return lines;
}

// Returns a line index, or -1 when nothing matches. The index holds only until lines are inserted
// or removed above it, so tests search again after such a change.
int find_line(const TShowStrings& list, int type,
              const std::function<bool(const Tshow_string_data&)>& wanted, int from = 0)
{
    // A negative start counts as 0, so the -1 of an earlier failed search begins at the top
    // instead of reading before the first line.
    for (int i = std::max(from, 0); i < list.line_count(); ++i)
        if (list.line(i).type == type && wanted(list.line(i)))
            return i;
    return -1;
}

// Works out the expected top level from the collection itself, not from the list under test: the
// family chain of the chosen order, less the families without a visible species.
std::vector<Tfamily*> visible_families(const Tdata& data, const SHST_TShowStringsData& settings)
{
    std::vector<Tfamily*> families;
    for (Tfamily* f = data.first_family(settings.systematic_order); f; f = f->next)
        if (family_has_visible_species(*f, *settings.visible))
            families.push_back(f);
    return families;
}

// A details fold is not counted, because it lies inside the content of a species; a search for the
// end of that content has to pass over it.
bool is_level_fold(int type)
{
    return type == line_type::region_fold || type == line_type::family_fold ||
           type == line_type::species_fold;
}

// The next fold line of a region, family or species after a line; -1 when none.
int next_level_fold(const TShowStrings& list, int after)
{
    // Starts one line further on, so a fold line passed in is not returned as its own successor.
    for (int i = after + 1; i < list.line_count(); ++i)
        if (is_level_fold(list.line(i).type))
            return i;
    return -1;
}

// A list of one demo collection, with the collaborators a view gives it.
class ListTest : public ::testing::Test
{
  protected:
    // Loads the collection only. The list is made by build(), which leaves a test room to change
    // species or write ini keys first.
    explicit ListTest(int edition = 112, int families = 7)
        : environment_(options_for(edition, families))
    {
    }

    // Can be called again within a test after other ini keys were written: the settings are read
    // anew from the section of window 1 and a new, folded list replaces the old one.
    void build(TSmallPictures* pictures = nullptr)
    {
        settings_ = std::make_unique<SHST_TShowStringsData>(data(), SHST_window_section(1));
        list_ = std::make_unique<TShowStrings>(data(), fonts_, pictures);
        auto bars = std::make_unique<TPlacedSoundBars>();
        // The plain pointer has to be taken before the move, since the unique_ptr is empty
        // afterwards. It stays usable for as long as the list keeps the bars.
        bars_ = bars.get();
        list_->set_sound_bars(std::move(bars));
        list_->build_from_settings(*settings_);
    }

    Tdata& data() { return environment_.data(); }
    TShowStrings& list() { return *list_; }

    // Unfolds the species' family and the species; the species header line.
    int open_species(const Tspecies& species)
    {
        // The family a species belongs to depends on the systematic order. The order number is
        // itself the index, so order 2 reads family_in_order[2].
        const Tfamily* family =
            species.family_in_order[static_cast<std::size_t>(list().settings().systematic_order)];
        const int family_header =
            find_line(list(), line_type::family_header,
                      [&](const auto& line) { return line.family == family; });
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns int.
        EXPECT_GE(family_header, 0);
        // With unfold_only a family that is already open stays open, so the helper works from
        // either state; a toggle would close it.
        list().unfold_or_fold(family_header, TFoldMode::unfold_only);
        // Searched only now, because a folded family has no species lines. Unfolding the species
        // adds lines below its header, so the index returned is still right.
        const int header = find_line(list(), line_type::species_header,
                                     [&](const auto& line) { return line.species == &species; });
        EXPECT_GE(header, 0);
        list().unfold_or_fold(header, TFoldMode::unfold_only);
        return header;
    }

    // The showcase species of the demo: subspecies headings, four recordings in two groups.
    Tspecies& first_species() { return *data().all_species().front(); }

    // Every bar the collection keeps stands where its line is.
    void expect_bars_in_place()
    {
        // Looks from the bars to the lines, not the other way round: a line whose record has no
        // bar yet is not reported. Tests that unfold something therefore call place_all first if
        // the new bars are to be checked.
        std::map<TSoundBarId, int> actual;
        for (int i = 0; i < list().line_count(); ++i)
            if (const TSoundBarRecord* record = list().line(i).sound_bar.get())
                actual[record->id] = list().line_y(i);
        for (const auto& [id, y] : bars_->bars)
        {
            // The count is asserted before the lookup, because operator[] would add a missing id
            // with position 0 and hide the real reason of the failure.
            ASSERT_TRUE(actual.count(id)) << "bar " << id << " has no line";
            EXPECT_EQ(actual[id], y) << "bar " << id;
        }
    }

    // Thumbnails for the list (they outlive it).
    TCountedSmallPictures& pictures(QSize size)
    {
        // Has to be called before build(), which hands the address on to the list. A second call
        // would destroy the object a built list still points to.
        pictures_ = std::make_unique<TCountedSmallPictures>(size);
        return *pictures_;
    }

    // The order of the members matters: they are destroyed from the last to the first, so the list
    // goes before the settings, thumbnails, fonts and collection it was built with.
    TDemoEnvironment environment_;
    TListFonts fonts_{15};
    std::unique_ptr<TCountedSmallPictures> pictures_;
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::unique_ptr<TShowStrings> list_;
    // Not owned; build() points it at the collection of bars it gave to the list.
    TPlacedSoundBars* bars_ = nullptr;
};

// Walks the list in steps of four lines: fold line, header and two names. They form one row, and
// the fold line alone carries its height, so family n, counted from 0, starts at n * fold_height.
TEST_F(ListTest, FoldedListHasAFoldLineHeaderAndNamesPerVisibleFamily)
{
    build();
    const std::vector<Tfamily*> families = visible_families(data(), list().settings());
    ASSERT_FALSE(families.empty());
    // One and a half text heights, but at least 30: a text height of 18 gives 27 and so 30, one of
    // 24 gives 36.
    const int fold_height = std::max(30, list().text_height() * 3 / 2);
    int line = 0;
    for (std::size_t n = 0; n < families.size(); ++n)
    {
        SCOPED_TRACE(families[n]->scientific_name);
        // Ends the test before the four reads below if the list is too short for another whole
        // family.
        ASSERT_LT(line + 3, list().line_count());
        EXPECT_EQ(list().line(line).type, line_type::family_fold);
        EXPECT_FALSE(list().line(line).unfolded());
        EXPECT_EQ(list().line(line).indent, 25);
        EXPECT_EQ(list().line(line).height, fold_height);
        EXPECT_EQ(list().line_y(line), static_cast<int>(n) * fold_height);
        const Tshow_string_data& header = list().line(line + 1);
        EXPECT_EQ(header.type, line_type::family_header);
        // Families are numbered from 1, while n counts from 0.
        EXPECT_EQ(header.data, n + 1);
        EXPECT_EQ(header.family, families[n]);
        // Default names: the other-language name first, then the scientific one.
        EXPECT_EQ(list().line(line + 2).type, line_type::family_other_name);
        EXPECT_EQ(list().line(line + 2).text, families[n]->common_name);
        EXPECT_TRUE(list().line(line + 2).separator);
        EXPECT_EQ(list().line(line + 3).type, line_type::family_scientific_name);
        EXPECT_EQ(list().line(line + 3).text, families[n]->scientific_name);
        EXPECT_FALSE(list().line(line + 3).separator);
        // Four lines hold because both names are shown by default; with one name a family would
        // take three.
        line += 4;
    }
    // No line may be left over after the last family.
    EXPECT_EQ(line, list().line_count());
    EXPECT_EQ(list().total_height(), static_cast<int>(families.size()) * fold_height);
    EXPECT_EQ(list().current_line(), 2);
}

// Opens the second family in each order and compares its species with the collection, then closes
// it and expects the folded list back line for line.
TEST_F(ListTest, UnfoldingAFamilyInsertsItsVisibleSpeciesInTheListsOrder)
{
    for (int order : {1, 2, 3})
    {
        SCOPED_TRACE(order);
        // Written before build(), because the order is read from the ini section when the settings
        // are constructed.
        GLB_write_ini_integer(SHST_window_section(1), SHST_systematic_order_key, order);
        build();
        // Order 1 is offered by no edition of this kind: the list falls back to order 2.
        EXPECT_EQ(list().settings().systematic_order, order == 1 ? 2 : order);
        const std::vector<Tfamily*> families = visible_families(data(), list().settings());
        const Tfamily& family = *families[1];
        const std::vector<TLineSummary> folded = summary(list());

        // The header is passed in, but the result names the fold line above it, which holds the
        // state.
        const TFoldResult result = list().unfold_or_fold(5, TFoldMode::toggle);
        ASSERT_TRUE(result.changed);
        EXPECT_EQ(result.fold_line, 4);
        EXPECT_TRUE(list().line(4).unfolded());
        const int count = visible_species_count(&family, *list().settings().visible);
        int line = 8; // after the family's row
        for (int n = 1; n <= count; ++n)
        {
            ASSERT_EQ(list().line(line).type, line_type::species_fold);
            const int header = line + 1;
            EXPECT_EQ(list().line(header).type, line_type::species_header);
            // Both the position asked for and the number in the header count visible species only
            // and start at 1 in the family.
            EXPECT_EQ(list().line(header).species,
                      nth_visible_species(family, n, *list().settings().visible));
            EXPECT_EQ(list().line(header).data, static_cast<std::uint32_t>(n));
            EXPECT_EQ(list().line(header).text, std::to_string(n) + ". ");
            line = header + 1;
            // Skips the names of a species that is still folded. The number of names is not
            // assumed, and the bound covers a species at the very end of the list.
            while (line < list().line_count() &&
                   list().line(line).type != line_type::species_fold &&
                   list().line(line).type != line_type::family_fold)
                ++line;
        }
        // After the last species the next family has to follow directly, with no line in between.
        EXPECT_EQ(list().line(line).type, line_type::family_fold);
        EXPECT_EQ(list().line(line + 1).family, families[2]);
        EXPECT_EQ(result.height_change, list().line_y(line) - folded[8].y);

        const TFoldResult folding = list().unfold_or_fold(6, TFoldMode::toggle);
        EXPECT_TRUE(folding.changed);
        EXPECT_EQ(folding.height_change, -result.height_change);
        EXPECT_EQ(summary(list()), folded);
    }
}

// Runs one family through its states: folded, open, still open, folded by way of its name line,
// and opened again by way of its fold line.
TEST_F(ListTest, UnfoldOnlyAndFoldOnlyLeaveEntriesInThatStateAlone)
{
    build();
    // The family starts folded, so there is nothing to do and the result has to say so.
    EXPECT_FALSE(list().unfold_or_fold(1, TFoldMode::fold_only).changed);
    EXPECT_TRUE(list().unfold_or_fold(1, TFoldMode::unfold_only).changed);
    const std::vector<TLineSummary> unfolded = summary(list());
    EXPECT_FALSE(list().unfold_or_fold(1, TFoldMode::unfold_only).changed);
    EXPECT_EQ(summary(list()), unfolded);
    // A name line stands for its header; a fold line for itself.
    EXPECT_TRUE(list().unfold_or_fold(2, TFoldMode::fold_only).changed);
    // The call before left the family folded, so the toggle opens it.
    EXPECT_TRUE(list().unfold_or_fold(0, TFoldMode::toggle).changed);
    // The family opened a second time has to give the same lines as the first time.
    EXPECT_EQ(summary(list()), unfolded);
}

// One setting of the names and the name lines a species row should have under it. A main_name of 1
// puts the scientific name first, 2 the other-language name.
struct TNamesCase
{
    const char* name;
    bool show_scientific;
    bool show_other_language;
    int main_name;
    bool empty_other_name;
    std::vector<int> types; // the name lines of the species row
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TNamesCase; otherwise a failure prints the bytes of the struct.
void PrintTo(const TNamesCase& names_case, std::ostream* out)
{
    *out << names_case.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test, so
// the cases share the helpers of ListTest.
class NamesTest : public ListTest, public ::testing::WithParamInterface<TNamesCase>
{
};

// Changes the names while the list is still folded and unfolds afterwards, so the new species rows
// have to follow the changed names and not those of the ini section.
TEST_P(NamesTest, RowShowsTheNamesOfItsPlacesWithSeparators)
{
    const TNamesCase& c = GetParam();
    Tspecies& species = first_species();
    // GoogleTest makes a new fixture, and with it a new collection, for each case, so the cleared
    // name does not reach the others.
    if (c.empty_other_name)
        species.common_name.clear();
    build();
    list().change_names(TNameSettings{c.show_scientific, c.show_other_language, c.main_name});
    // Index 2 is the default order, which applies here because the test writes no order key.
    const Tfamily* family = species.family_in_order[2];
    const int family_header = find_line(list(), line_type::family_header,
                                        [&](const auto& l) { return l.family == family; });
    list().unfold_or_fold(family_header);
    const int header = find_line(list(), line_type::species_header,
                                 [&](const auto& l) { return l.species == &species; });
    ASSERT_GE(header, 0);
    std::vector<int> types;
    // The name lines directly follow the header, so the first line of another type ends the row.
    for (int i = header + 1; i < list().line_count() && SHST_is_name_type(list().line(i).type); ++i)
    {
        const Tshow_string_data& line = list().line(i);
        types.push_back(line.type);
        EXPECT_EQ(line.text, line.type == line_type::species_scientific_name
                                 ? species.scientific_name
                                 : species.common_name);
        // Only a name followed by another name gets the ". ".
        const bool followed =
            i + 1 < list().line_count() && SHST_is_name_type(list().line(i + 1).type);
        EXPECT_EQ(line.separator, followed);
        EXPECT_EQ(line.font,
                  &fonts_.font(line.type == line_type::species_scientific_name ? TFontStyle::italic
                                                                               : TFontStyle::normal,
                               0, TFontColour::standard));
    }
    // Compares the whole sequence, so a missing name, an extra one and a wrong order all fail.
    EXPECT_EQ(types, c.types);
    // The number comes from the line's own data, as the place of the species among the visible
    // ones is not fixed by the test.
    EXPECT_EQ(list().line(header).text, std::to_string(list().line(header).data) + ". ");
}

// The last two cases clear the other-language name. An empty name gets no line, and if the
// scientific name is switched off it is shown after all, so the row is not left without a name.
INSTANTIATE_TEST_SUITE_P(
    Places, NamesTest,
    ::testing::Values(
        TNamesCase{"OtherFirstThenScientific",
                   true,
                   true,
                   2,
                   false,
                   {line_type::species_other_name, line_type::species_scientific_name}},
        TNamesCase{"ScientificFirstThenOther",
                   true,
                   true,
                   1,
                   false,
                   {line_type::species_scientific_name, line_type::species_other_name}},
        TNamesCase{"OnlyScientific", true, false, 1, false, {line_type::species_scientific_name}},
        TNamesCase{"OnlyOther", false, true, 2, false, {line_type::species_other_name}},
        TNamesCase{"EmptyOtherFallsBackToScientific",
                   false,
                   true,
                   2,
                   true,
                   {line_type::species_scientific_name}},
        TNamesCase{"EmptyOtherLeavesScientificAlone",
                   true,
                   true,
                   2,
                   true,
                   {line_type::species_scientific_name}}),
    test::CaseName{});

// Checks the content of the showcase species in three strands: the text, the row of each recording
// compared with the collection, and the order of the subspecies headings.
TEST_F(ListTest, UnfoldingASpeciesBuildsItsTextHeadingsAndRecordingRows)
{
    build();
    Tspecies& species = first_species();
    const int header = open_species(species);
    // The two numbers shown in the list are also parts of the sound bar ids checked below.
    const int family_number = static_cast<int>(list().line(list().family_header_of(header)).data);
    const int species_number = static_cast<int>(list().line(header).data);
    int line = header + 1;
    // Further lines of types 9 to species_note may come between the header and the text. They are
    // skipped by type, since their number is not fixed here.
    while (list().line(line).type <= line_type::species_note && list().line(line).type >= 9)
        ++line;
    // The text with the credited person comes first.
    ASSERT_EQ(list().line(line).type, line_type::species_text);
    EXPECT_NE(list().line(line).text.find(species.credited_person->name), std::string::npos);
    EXPECT_EQ(list().line(line).indent, 145);

    // The collection gives the expected recordings in order; the one numbered n in the list is
    // nodes[n - 1].
    const std::vector<Tcupaitem*> nodes =
        visible_recording_nodes(species, *list().settings().visible);
    ASSERT_EQ(nodes.size(), 4u);
    std::vector<const Tsubspecies*> headings;
    std::vector<bool> heading_pictures;
    int recording = 0;
    const int end = list().line_count();
    // Steps past the text first and stops at the next region, family or species. A details fold
    // does not end the loop, because it belongs to a recording.
    for (++line; line < end && !is_level_fold(list().line(line).type); ++line)
    {
        const Tshow_string_data& l = list().line(line);
        // Relies on the numeric order of the line types: those inside the content are not below
        // species_text, so a name or header turning up here is an error.
        ASSERT_GE(l.type, line_type::species_text) << line;
        if (l.type == line_type::subspecies_heading)
        {
            headings.push_back(l.subspecies);
            // A pictures line, if there is one, stands directly below its heading, so looking one
            // line ahead is enough.
            heading_pictures.push_back(list().line(line + 1).type ==
                                       line_type::subspecies_pictures);
        }
        if (l.type != line_type::recording_number)
            continue;
        // Counts on across the subspecies headings; the numbers do not start again in each group.
        ++recording;
        const Tcupaitem& node = *nodes[static_cast<std::size_t>(recording - 1)];
        EXPECT_EQ(l.node, &node);
        EXPECT_EQ(l.text, std::to_string(recording) + ". ");
        const Tshow_string_data& bar = list().line(line + 1);
        ASSERT_EQ(bar.type, line_type::sound_bar);
        ASSERT_TRUE(bar.sound_bar);
        // The id is made from the family, species and recording numbers, so the same recording in
        // the same list has the same id again after folding and unfolding.
        EXPECT_EQ(bar.sound_bar->id, SHST_sound_bar_id(family_number, species_number, recording));
        EXPECT_EQ(bar.sound_bar->recording_number, recording);
        // Unfolding creates the record only. The bar itself is still missing until the view places
        // it.
        EXPECT_EQ(bar.sound_bar->bar, nullptr);
        // The rest of the recording's row.
        std::vector<int> row;
        // Begins two lines on, after the number and the bar. The sonogram strip may stand within
        // the row; it is let through by name and not collected.
        for (int i = line + 2; i < end && list().line(i).type > line_type::sound_bar &&
                               (list().line(i).type <= line_type::part_percentage ||
                                list().line(i).type == line_type::sonogram_strip);
             ++i)
            if (list().line(i).type != line_type::sonogram_strip)
                row.push_back(list().line(i).type);
        // The letter and the description are expected for any recording, the fold line only if
        // there are details to open, and the percentage only if the node has one.
        std::vector<int> expected;
        if (!recording_details(node, list().settings()).empty())
            expected.push_back(line_type::details_fold);
        expected.push_back(line_type::quality_letter);
        expected.push_back(line_type::recording_description);
        if (node.percentage != GLB_no_percentage)
            expected.push_back(line_type::part_percentage);
        EXPECT_EQ(row, expected) << "recording " << recording;
    }
    EXPECT_EQ(recording, 4);
    // Headings for the two subspecies recorded, then the two with pictures but no recording.
    const Tsubspecies* s1 = species.first_subspecies;
    const Tsubspecies* s2 = s1->next;
    const Tsubspecies* s3 = s2->next;
    const Tsubspecies* s4 = s3->next;
    EXPECT_EQ(headings, (std::vector<const Tsubspecies*>{s1, s2, s3, s4}));
    // Runs parallel to the headings: the second subspecies has recordings but no pictures line
    // below its heading.
    EXPECT_EQ(heading_pictures, (std::vector<bool>{true, false, true, true}));
}

// Runs the same species twice, with no audio CD marked as used and with all of them, because this
// decides how many of its recordings are visible.
TEST_F(ListTest, RecordingsOnAudioCDsGetTheirNoteAndATallerRow)
{
    // The demo's fourth species plays from two audio CDs; only the first is on the disc.
    Tspecies& species = *data().all_species()[3];
    struct TCase
    {
        bool every_cd;
        int recordings;
    };
    for (const TCase c : {TCase{false, 1}, TCase{true, 2}})
    {
        SCOPED_TRACE(c.every_cd);
        // Starts empty, so in the first case no CD is marked and just the recording that is also
        // on the disc remains.
        TByteSet cds;
        if (c.every_cd)
            for (const auto& cd : data().audio_cds())
                cds.set(static_cast<std::size_t>(cd->disc_index));
        // The used CDs are read with the settings, so the key has to be written before build().
        GLB_write_ini_byte_set(SHST_window_section(1), GLB_used_audio_cds_key, cds);
        build();
        const int header = open_species(species);
        const int th = list().text_height();
        int recordings = 0;
        for (int i = header; i < list().line_count(); ++i)
        {
            const Tshow_string_data& line = list().line(i);
            // The loop starts at the header and ends at the next species or family, so recordings
            // of another species are not counted.
            if (i > header + 1 &&
                (line.type == line_type::species_fold || line.type == line_type::family_fold))
                break;
            if (line.type != line_type::recording_number)
                continue;
            ++recordings;
            // Only the first recording, and only without a heading directly above it, gets the 5
            // extra pixels.
            const bool first_row =
                list().line(i - 1).type != line_type::subspecies_heading && recordings == 1;
            // With a text height of 18 this is 16 + 18 - 3 = 31, or 36 for the first row.
            EXPECT_EQ(line.height, 16 + th - 3 + (first_row ? 5 : 0));
            const Tcutpart& recording = *line.node->recording;
            ASSERT_FALSE(recording.is_file);
            // The lines of such a recording follow in a fixed order after its number at i: sound
            // bar at i + 1, note at i + 2, sonogram strip at i + 3 and the row of the letter at i
            // + 4.
            const Tshow_string_data& note = list().line(i + 2);
            ASSERT_EQ(note.type, line_type::audio_cd_note);
            // The first underline mark is wrapped in a string because adding a char to a literal
            // would move the pointer instead of joining text. The marks switch underlining on
            // before the title and off after it.
            EXPECT_EQ(note.text, "       CD " + std::string(1, markup::underline) +
                                     recording.audio_cd->title + markup::underline);
            // The note takes no height of its own, so the lines after it are not pushed down.
            EXPECT_EQ(note.height, 0);
            // The row of the quality letter (after the sonogram strip) is one pixel taller than
            // for a sound file.
            EXPECT_EQ(list().line(i + 3).type, line_type::sonogram_strip);
            // The row starts with the fold line if the recording has details and otherwise with
            // the letter. Whichever comes first carries the height of the row.
            const Tshow_string_data& row = list().line(i + 4);
            EXPECT_TRUE(row.type == line_type::details_fold ||
                        row.type == line_type::quality_letter);
            EXPECT_EQ(row.height, list().details_row_height(true));
            EXPECT_EQ(list().details_row_height(true), list().details_row_height(false) + 1);
            // Seven sixths of the bold font's height, but at least 19: a height of 16 gives 18 and
            // so 19, one of 18 gives 21.
            EXPECT_EQ(list().details_row_height(false),
                      std::max(19, fonts_.font(TFontStyle::bold, 1, TFontColour::standard).height *
                                       7 / 6));
        }
        EXPECT_EQ(recordings, c.recordings);
    }
}

// Collects the texts in list order, so the letters also show the order of the four recordings.
TEST_F(ListTest, QualityLettersAndPercentagesReadAsTheListShowsThem)
{
    build();
    const int header = open_species(first_species());
    std::vector<std::string> letters;
    std::vector<std::string> parts;
    for (int i = header; i < list().line_count(); ++i)
    {
        if (list().line(i).type == line_type::quality_letter)
            letters.push_back(list().line(i).text);
        if (list().line(i).type == line_type::part_percentage)
            parts.push_back(list().line(i).text);
        // If the species were the last of its family, the loop would run on into the next
        // families. Those are folded and have no letters, so the result would be the same.
        if (i > header + 1 && list().line(i).type == line_type::species_fold)
            break;
    }
    // A, B, X and no class: X reads AAA, a blank three spaces.
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "AAA", "   "}));
    // One of the four recordings has a percentage; the others get no line for it rather than an
    // empty one.
    EXPECT_EQ(parts, (std::vector<std::string>{"Share of the recording: 60%"}));
}

// Folds a species while its bars are placed and the current line lies inside it, which shows that
// both are cleared away with the lines.
TEST_F(ListTest, FoldingASpeciesRemovesItsContentAndItsBars)
{
    build();
    const Tfamily* family = first_species().family_in_order[2];
    list().unfold_or_fold(find_line(list(), line_type::family_header,
                                    [&](const auto& l) { return l.family == family; }));
    // Taken with the family open and the species still folded, the state that folding the species
    // has to bring back.
    const std::vector<TLineSummary> before = summary(list());
    const int header = open_species(first_species());
    bars_->place_all(list());
    // Kept before folding, because the collection is empty afterwards.
    const std::size_t bar_count = bars_->bars.size();
    EXPECT_EQ(bar_count, 4u);
    list().set_current_line(
        find_line(list(), line_type::quality_letter, [](const auto&) { return true; }));
    const TFoldResult result = list().unfold_or_fold(header);
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.scroll_wanted);
    EXPECT_EQ(summary(list()), before);
    // The bars have to be taken out through the collection, one removal for each bar placed.
    EXPECT_EQ(bars_->removed.size(), bar_count);
    EXPECT_TRUE(bars_->bars.empty());
    // The current line was removed with the content.
    EXPECT_EQ(list().current_line(), -1);
}

// Unfolds the same species in three views and compares the scroll amount with the two limits it
// has to respect: the bottom of the new content and the header near the top.
TEST_F(ListTest, UnfoldingBelowTheViewAsksToScrollButKeepsTheHeaderInView)
{
    build();
    Tspecies& species = first_species();
    const Tfamily* family = species.family_in_order[2];
    const int family_header = find_line(list(), line_type::family_header,
                                        [&](const auto& l) { return l.family == family; });
    list().unfold_or_fold(family_header);
    const int header = find_line(list(), line_type::species_header,
                                 [&](const auto& l) { return l.species == &species; });
    // The content is inserted below the header, so this position stays right through all the
    // cases.
    const int header_y = list().line_y(header);

    struct TCase
    {
        int client_height;
        int scroll_position;
    };
    // The header near the view's bottom edge, in a small and a tall view; the header at the top.
    for (const TCase c :
         {TCase{header_y + 40, 0}, TCase{header_y + 300, 0}, TCase{2000, header_y - 10}})
    {
        SCOPED_TRACE(c.client_height);
        TListViewport viewport;
        viewport.client_height = c.client_height;
        viewport.scroll_position = c.scroll_position;
        // Set before unfolding, since the scroll amount is worked out from the view during that
        // call.
        list().set_viewport(viewport);
        const TFoldResult result = list().unfold_or_fold(header, TFoldMode::unfold_only);
        ASSERT_TRUE(result.changed);
        // Walks to the last line of the unfolded species, which ends just before the next region,
        // family or species.
        int last = header;
        while (last + 1 < list().line_count() && !is_level_fold(list().line(last + 1).type))
            ++last;
        const int content_bottom = list().line_reach(last);
        const int view_bottom = c.scroll_position + c.client_height;
        // No scrolling if the content, 10 pixels and the horizontal scroll bar fit into the view,
        // or if the header is at most 10 pixels from the top. The third case meets the second
        // condition: header_y - (header_y - 10) = 10.
        if (content_bottom + 10 + viewport.horizontal_scroll_bar_height <= view_bottom ||
            header_y - c.scroll_position <= 10)
            EXPECT_FALSE(result.scroll_wanted);
        else
        {
            ASSERT_TRUE(result.scroll_wanted);
            // With the header at 200, content down to 600, a view 240 high and no horizontal
            // scroll bar, showing everything needs 600 + 10 - 240 = 370. The header allows only
            // 200 - 10 = 190, so 190 is the amount.
            const int top = c.scroll_position + result.scroll_amount;
            // Scrolled just far enough to show the new lines, or to keep the header 10 pixels
            // below the top.
            EXPECT_GE(header_y - top, 10);
            // One of the two limits has to be met exactly; anything else would scroll too far or
            // not far enough.
            EXPECT_TRUE(header_y - top == 10 ||
                        content_bottom + 10 + viewport.horizontal_scroll_bar_height ==
                            top + c.client_height);
        }
        // Restores the folded state, so the next case starts from the same lines and the unfolding
        // reports a change again.
        list().unfold_or_fold(header, TFoldMode::fold_only);
    }
}

// Opens and closes the details of the first recording that has a fold line, with the bars placed,
// so that the recordings below have to move down and back.
TEST_F(ListTest, RecordingDetailsUnfoldUnderTheirRecordingAndFoldAway)
{
    build();
    const int header = open_species(first_species());
    const int fold = find_line(
        list(), line_type::details_fold, [](const auto&) { return true; }, header);
    ASSERT_GT(fold, 0);
    // The node belongs to the collection and not to the line, so the reference survives the
    // changes to the list.
    const Tcupaitem& node = *list().line(fold).node;
    const std::vector<TLineSummary> before = summary(list());
    bars_->place_all(list());

    // Called with the quality letter after the fold line, as the keys do.
    const TFoldResult result = list().unfold_or_fold(fold + 1);
    ASSERT_TRUE(result.changed);
    // The details are inserted below the fold line, so its index is still right.
    EXPECT_TRUE(list().line(fold).unfolded());
    // The details come after the whole row, so the description and the percentage behind the
    // letter are skipped first.
    int line = fold + 2;
    while (list().line(line).type == line_type::recording_description ||
           list().line(line).type == line_type::part_percentage)
        ++line;
    const TRecordingDetails details = recording_details(node, list().settings());
    std::vector<int> types;
    // Relies on the detail types having the highest numbers among the lines that can follow; the
    // next lower type ends the details.
    for (; line < list().line_count() && list().line(line).type >= line_type::recording_facts;
         ++line)
    {
        types.push_back(list().line(line).type);
        EXPECT_EQ(list().line(line).indent, 235);
        EXPECT_EQ(list().line(line).node, &node);
    }
    // A part without text gets no line, so the expected types depend on what the collection holds
    // for this recording.
    std::vector<int> expected;
    if (!details.facts.empty())
        expected.push_back(line_type::recording_facts);
    if (!details.place_and_time.empty())
        expected.push_back(line_type::recording_place);
    if (!details.other_species.empty())
        expected.push_back(line_type::other_species);
    EXPECT_EQ(types, expected);
    expect_bars_in_place();

    list().unfold_or_fold(fold);
    EXPECT_EQ(summary(list()), before);
    expect_bars_in_place();
}

// Opens two neighbouring families, places the bars and then makes changes between them, checking
// after each step that the bars kept still match their lines.
TEST_F(ListTest, BarsBelowAChangeMoveWithTheirLines)
{
    build();
    const std::vector<Tfamily*> families = visible_families(data(), list().settings());
    // Two families open, and in each every species with recordings.
    for (int f : {2, 1})
    {
        // Searched by family each time, because the lines of a family opened before may have moved
        // the header.
        const int family_header = find_line(list(), line_type::family_header,
                                            [&](const auto& l) { return l.family == families[f]; });
        list().unfold_or_fold(family_header);
    }
    std::vector<int> species_headers;
    // The flag for content is kept in the fold line just above the species header. Species without
    // it are left out.
    for (int i = 0; i < list().line_count(); ++i)
        if (list().line(i).type == line_type::species_header &&
            (list().line(i - 1).data & SHST_has_content_flag))
            species_headers.push_back(i);
    ASSERT_GE(species_headers.size(), 3u);
    // Unfold from the bottom up so the headers found stay where they are.
    for (auto it = species_headers.rbegin(); it != species_headers.rend(); ++it)
        list().unfold_or_fold(*it, TFoldMode::unfold_only);
    // Placed once after all the unfolding; the changes further down then have to move these bars
    // along.
    bars_->place_all(list());
    ASSERT_GE(bars_->bars.size(), 4u);
    expect_bars_in_place();

    // Ids sort in list order.
    TSoundBarId previous = 0;
    // Strictly rising ids also rule out duplicates, and starting from 0 requires the first id to
    // be above 0.
    for (int i = 0; i < list().line_count(); ++i)
        if (const TSoundBarRecord* record = list().line(i).sound_bar.get())
        {
            EXPECT_GT(record->id, previous);
            previous = record->id;
        }

    // Changes in the middle of the list: the details of a recording with bars above and below
    // it, its species folded and unfolded again, then the first family folded. After each
    // change every bar left stands by its line.
    // The last details of a second or later recording in the first family open.
    const int second_family = find_line(list(), line_type::family_header,
                                        [&](const auto& l) { return l.family == families[2]; });
    int details = -1;
    int recording_number = 0;
    // Stops at the second open family, so only the folded family above and the first open one are
    // searched.
    for (int i = 0; i < second_family; ++i)
    {
        // The sound bar precedes the details fold in a recording's lines, so the number remembered
        // is that of the recording the fold line belongs to.
        if (const TSoundBarRecord* record = list().line(i).sound_bar.get())
            recording_number = record->recording_number;
        // Overwritten on each match, which leaves the last one. A number of 2 or more makes sure
        // that a bar of the same species stands above the change.
        if (list().line(i).type == line_type::details_fold && recording_number >= 2)
            details = i;
    }
    ASSERT_GT(details, 0);
    // The last species with bars of that family, after another one with bars.
    std::vector<int> species_with_bars;
    // The bars of one species follow each other without a break, so comparing with the last header
    // entered is enough to list it once.
    for (int i = 0; i < second_family; ++i)
        if (list().line(i).sound_bar &&
            (species_with_bars.empty() || species_with_bars.back() != list().species_header_of(i)))
            species_with_bars.push_back(list().species_header_of(i));
    ASSERT_GE(species_with_bars.size(), 2u);
    // The species is kept instead of its line index, because opening the details may move the
    // line.
    const Tspecies* species_record = list().line(species_with_bars.back()).species;
    // Serves as a fixed point: this bar is expected to keep its place through the changes that
    // follow.
    const TSoundBarId first_id = bars_->bars.begin()->first;
    const int first_y = bars_->bars.begin()->second;
    ASSERT_TRUE(list().unfold_or_fold(details).changed);
    expect_bars_in_place();
    const int species = find_line(list(), line_type::species_header,
                                  [&](const auto& l) { return l.species == species_record; });
    ASSERT_TRUE(list().unfold_or_fold(species, TFoldMode::fold_only).changed);
    expect_bars_in_place();
    ASSERT_TRUE(list().unfold_or_fold(species, TFoldMode::unfold_only).changed);
    // The bars of the species went away with its lines. The new lines have records without bars,
    // so they have to be placed again before the check means anything.
    bars_->place_all(list());
    expect_bars_in_place();
    // The changes so far lie below this bar, so its position must be the one noted at the start.
    EXPECT_EQ(bars_->bars.at(first_id), first_y);
    const std::size_t before = bars_->bars.size();
    const int first_family = find_line(list(), line_type::family_header,
                                       [&](const auto& l) { return l.family == families[1]; });
    list().unfold_or_fold(first_family, TFoldMode::fold_only);
    expect_bars_in_place();
    // The bars of the folded family are gone, while those of the family below it have to remain.
    EXPECT_LT(bars_->bars.size(), before);
    EXPECT_FALSE(bars_->bars.empty());
}

TEST(SoundBarIds, SortInListOrderUpToTheLargestFamilies)
{
    // The last recording of the 400th species of a family lies before the next family's bars.
    const std::vector<TSoundBarId> in_list_order{
        SHST_family_bar_threshold(7),     SHST_species_bar_threshold(7, 1),
        SHST_sound_bar_id(7, 1, 1),       SHST_sound_bar_id(7, 1, 500),
        SHST_species_bar_threshold(7, 2), SHST_sound_bar_id(7, 2, 1),
        SHST_sound_bar_id(7, 400, 500),   SHST_family_bar_threshold(8),
        SHST_sound_bar_id(8, 1, 1),       SHST_sound_bar_id(300, 400, 500)};
    // Comparing neighbours is enough, since a strict order carries over from pair to pair. A
    // threshold thus lies above the bars before its family or species and below the bars in it.
    for (std::size_t i = 1; i < in_list_order.size(); ++i)
        EXPECT_LT(in_list_order[i - 1], in_list_order[i]) << i;
}

// Gives the species a text of a single line, so the picture is far taller than the text and the
// room below it has to come from the next row.
TEST_F(ListTest, SmallPictureStandsBesideTheTextAndTheNextSpeciesBelowIt)
{
    Tspecies& species = first_species();
    species.species_note = "One short line.";
    species.credited_person = nullptr;
    species.has_small_picture = true;
    // Made before build(), because the list gets the thumbnails when it is constructed.
    TCountedSmallPictures& thumbnails = pictures(QSize(120, 160));
    build(&thumbnails);
    const int header = open_species(species);
    const int text = find_line(
        list(), line_type::species_text, [](const auto&) { return true; }, header);
    ASSERT_EQ(list().line(text + 1).type, line_type::small_picture);
    const int picture = text + 1;
    const int th = list().text_height();
    // The text moves 35 pixels further right than the 145 it has without a picture.
    EXPECT_EQ(list().line(text).indent, 145 + 35);
    EXPECT_EQ(list().line(text).height, th);
    EXPECT_EQ(list().line(picture).indent, 20);
    // The picture starts on the text's row.
    const int picture_top = list().line_y(picture) + list().line(picture).height;
    // The text line is one text height tall and the picture line follows it, so both sums meet at
    // the text's lower edge.
    EXPECT_EQ(picture_top, list().line_y(text) + th);
    // The next species' row starts at least 10 pixels below the picture.
    const int next_fold = next_level_fold(list(), picture);
    ASSERT_GT(next_fold, 0);
    // The room is put into the height of the next fold line. With the picture's top at 500, its
    // row must not end above 500 + 160 + 10 = 670.
    EXPECT_GE(list().line_y(next_fold) + list().line(next_fold).height, picture_top + 160 + 10);
    EXPECT_GE(list().line_reach(next_fold), picture_top + 160);
    EXPECT_EQ(thumbnails.uses[&species], 1);

    // A copied list shares the picture; folding and freeing give every use back.
    {
        // The copy takes a second use of the same picture. Its destructor at the end of the block
        // gives it back, so the count returns to 1.
        TShowStrings copy(data(), fonts_, &thumbnails);
        copy.build_as_copy(list());
        EXPECT_EQ(thumbnails.uses[&species], 2);
    }
    EXPECT_EQ(thumbnails.uses[&species], 1);
    list().unfold_or_fold(header, TFoldMode::fold_only);
    EXPECT_EQ(thumbnails.total_uses(), 0);
    const int fold_after = next_level_fold(list(), header);
    // With the picture gone, the next row must not keep the extra height it had been given.
    EXPECT_EQ(list().line(fold_after).height, list().fold_height());
}

// Compares the fast search with a plain walk from the top. Halving works only if line_reach does
// not fall from one line to the next, which the picture puts to the test.
TEST_F(ListTest, LineAtAPositionIsFoundByHalving)
{
    Tspecies& species = first_species();
    species.has_small_picture = true;
    build(&pictures(QSize(100, 200)));
    open_species(species);
    // Begins above the list and ends below it. A position past the last line has to give
    // line_count().
    for (int y = -5; y < list().total_height() + 50; y += 7)
    {
        int expected = 0;
        while (expected < list().line_count() && list().line_reach(expected) < y)
            ++expected;
        ASSERT_EQ(list().first_line_reaching(y), expected) << y;
    }
    // A picture's lines reach down to the picture's bottom.
    const int picture =
        find_line(list(), line_type::small_picture, [](const auto&) { return true; });
    ASSERT_GE(picture, 0);
    // The reach is at least that of the line before. This running maximum keeps the values in
    // rising order although a picture extends past the lines after it.
    EXPECT_EQ(list().line_reach(picture),
              std::max(list().line_reach(picture - 1),
                       list().line_y(picture) + list().line(picture).height + 200));
}

// Switches an open list to one name and back to two, and follows the current line through both
// changes.
TEST_F(ListTest, ChangedNamesReplaceEveryNameLine)
{
    build();
    open_species(first_species());
    const std::vector<TLineSummary> before = summary(list());
    list().set_current_line(
        find_line(list(), line_type::quality_letter, [](const auto&) { return true; }));
    // The address is kept because the index changes when name lines above are removed. The check
    // below expects the same line object, not an equal one.
    const Tshow_string_data* current = &list().line(list().current_line());

    list().change_names(TNameSettings{true, false, 1});
    int headers = 0;
    for (int i = 0; i < list().line_count(); ++i)
    {
        const Tshow_string_data& line = list().line(i);
        EXPECT_NE(line.type, line_type::family_other_name);
        EXPECT_NE(line.type, line_type::species_other_name);
        if (line.type == line_type::family_header || line.type == line_type::species_header)
        {
            ++headers;
            ASSERT_LT(i + 1, list().line_count());
            const int name_type = line.type == line_type::family_header
                                      ? line_type::family_scientific_name
                                      : line_type::species_scientific_name;
            EXPECT_EQ(list().line(i + 1).type, name_type);
            EXPECT_FALSE(list().line(i + 1).separator);
        }
    }
    // Two names become one under each header, so the list loses exactly one line per header.
    EXPECT_EQ(list().line_count(), static_cast<int>(before.size()) - headers);
    // Positions of the other lines stay; the current line stays the same line.
    EXPECT_EQ(list().total_height(), before.back().y);
    EXPECT_EQ(&list().line(list().current_line()), current);

    // A removed current name line gives way to the first entry.
    list().set_current_line(list().first_entry() + 0);
    list().change_names(TNameSettings{true, true, 2});
    EXPECT_EQ(list().current_line(), list().first_entry());
    // With both names back the list has to be the same as at the start, including the order of the
    // names.
    EXPECT_EQ(summary(list()), before);
}

TEST_F(ListTest, CopiedListHasEqualLinesAndBarsWithoutTheirBars)
{
    build();
    open_species(first_species());
    TShowStrings copy(data(), fonts_);
    copy.build_as_copy(list());
    // Asserted first, because the loop below reads both lists with the same index.
    ASSERT_EQ(summary(copy), summary(list()));
    for (int i = 0; i < copy.line_count(); ++i)
    {
        const Tshow_string_data& original = list().line(i);
        const Tshow_string_data& line = copy.line(i);
        EXPECT_EQ(line.data, original.data);
        EXPECT_EQ(line.indent, original.indent);
        EXPECT_EQ(line.font, original.font);
        EXPECT_EQ(line.separator, original.separator);
        // The copy gets its own record with the same id and node. The pointer to the bar stays
        // empty, as the bar of the original must not be used by two lists.
        if (original.sound_bar)
        {
            ASSERT_TRUE(line.sound_bar);
            EXPECT_NE(line.sound_bar.get(), original.sound_bar.get());
            EXPECT_EQ(line.sound_bar->id, original.sound_bar->id);
            EXPECT_EQ(line.sound_bar->node, original.sound_bar->node);
            EXPECT_EQ(line.sound_bar->bar, nullptr);
        }
    }
    // Selection and paint state start as in a new list and are not taken from the original.
    EXPECT_EQ(copy.current_line(), copy.first_entry());
    EXPECT_EQ(copy.paint_state().anchor_line, 0);
    // The copy folds on its own.
    copy.fold_all();
    // The original still has its species open, so equal summaries would mean that folding the copy
    // had changed it too.
    EXPECT_NE(summary(copy), summary(list()));
}

// Folds from a state with an open species and placed bars, so lines, bars and selection all have
// something to undo.
TEST_F(ListTest, FoldAllFoldsEveryFamilyAndSelectsTheFirstEntry)
{
    build();
    const std::vector<TLineSummary> folded = summary(list());
    open_species(first_species());
    bars_->place_all(list());
    list().fold_all();
    EXPECT_EQ(summary(list()), folded);
    EXPECT_TRUE(bars_->bars.empty());
    EXPECT_EQ(list().current_line(), list().first_entry());
}

// Every field of every line, the view's x included.
void expect_same_lines(const TShowStrings& actual, const TShowStrings& expected)
{
    // ASSERT leaves only this helper, not the calling test; it keeps the loop from reading past
    // the shorter list.
    ASSERT_EQ(actual.line_count(), expected.line_count());
    for (int i = 0; i < actual.line_count(); ++i)
    {
        const Tshow_string_data& a = actual.line(i);
        const Tshow_string_data& e = expected.line(i);
        SCOPED_TRACE("line " + std::to_string(i) + " of type " + std::to_string(e.type));
        EXPECT_EQ(a.type, e.type);
        EXPECT_EQ(a.font, e.font);
        EXPECT_EQ(a.separator, e.separator);
        EXPECT_EQ(a.indent, e.indent);
        EXPECT_EQ(a.x, e.x);
        EXPECT_EQ(a.height, e.height);
        EXPECT_EQ(a.text, e.text);
        EXPECT_EQ(a.data, e.data);
        EXPECT_EQ(a.family, e.family);
        EXPECT_EQ(a.species, e.species);
        EXPECT_EQ(a.node, e.node);
        EXPECT_EQ(a.subspecies, e.subspecies);
        EXPECT_EQ(actual.line_y(i), expected.line_y(i));
        // Asserted before the records are read, so a record on one side only ends the comparison
        // instead of being dereferenced.
        ASSERT_EQ(a.sound_bar != nullptr, e.sound_bar != nullptr);
        if (e.sound_bar)
        {
            EXPECT_EQ(a.sound_bar->node, e.sound_bar->node);
            EXPECT_EQ(a.sound_bar->recording_number, e.sound_bar->recording_number);
            EXPECT_EQ(a.sound_bar->id, e.sound_bar->id);
            // Compared with the starting values and not with the other list, so a value left over
            // from an earlier use is noticed.
            EXPECT_EQ(a.sound_bar->saved_position, 0);
            EXPECT_EQ(a.sound_bar->bar, nullptr);
        }
        ASSERT_EQ(a.picture != nullptr, e.picture != nullptr);
        if (e.picture)
        {
            // Each line may have its own picture object, so the species shown is compared and not
            // the address.
            EXPECT_EQ(&a.picture->species(), &e.picture->species());
        }
    }
}

// Writes marks into the lines, folds everything and opens entries again. The result has to equal a
// list that never held other lines, so nothing written before may show up.
TEST_F(ListTest, LinesBuiltAfterFoldingAllStartAsNewOnes)
{
    Tspecies& species = first_species();
    species.has_small_picture = true;
    TCountedSmallPictures& thumbnails = pictures(QSize(100, 120));
    build(&thumbnails);
    // Every kind of line once, with what the view and the bars write into them.
    const int header = open_species(species);
    // Runs from the bottom up, because opening details inserts lines below and would shift the
    // indexes still to be visited.
    for (int i = list().line_count() - 1; i > header; --i)
        if (list().line(i).type == line_type::details_fold)
            list().unfold_or_fold(i, TFoldMode::unfold_only);
    list().change_names(TNameSettings{true, true, 1});
    bars_->place_all(list());
    const std::size_t bar_count = bars_->bars.size();
    ASSERT_GT(bar_count, 0u);
    for (int i = 0; i < list().line_count(); ++i)
    {
        // Gives each line a different x and each record a saved position, so a leftover would show
        // in expect_same_lines.
        list().set_line_x(i, 100 + i);
        if (TSoundBarRecord* record = list().line(i).sound_bar.get())
            record->saved_position = 77;
    }

    list().fold_all();
    EXPECT_EQ(thumbnails.total_uses(), 0);
    EXPECT_TRUE(bars_->bars.empty());
    // Each bar is removed once, with no removal missing or doubled.
    EXPECT_EQ(bars_->removed.size(), bar_count);

    // The same entries opened again, in another order, and in a list that never had lines.
    const std::vector<Tfamily*> families = visible_families(data(), list().settings());
    list().unfold_or_fold(find_line(list(), line_type::family_header,
                                    [&](const auto& line)
                                    { return line.family == families.back(); }),
                          TFoldMode::unfold_only);
    // Opens the first species after the last family, while the new list below does it the other
    // way round; the order must make no difference.
    open_species(species);
    const Tfamily* family =
        species.family_in_order[static_cast<std::size_t>(list().settings().systematic_order)];
    // Uses the same fonts and thumbnails, because expect_same_lines compares font addresses.
    TShowStrings fresh(data(), fonts_, &thumbnails);
    // Takes the settings of the list itself, so the names changed above apply to both lists.
    fresh.build_from_settings(list().settings());
    fresh.unfold_or_fold(find_line(fresh, line_type::family_header,
                                   [&](const auto& line) { return line.family == family; }),
                         TFoldMode::unfold_only);
    fresh.unfold_or_fold(find_line(fresh, line_type::family_header,
                                   [&](const auto& line)
                                   { return line.family == families.back(); }),
                         TFoldMode::unfold_only);
    // The species header exists only after its family was opened, so this search has to come last.
    fresh.unfold_or_fold(find_line(fresh, line_type::species_header,
                                   [&](const auto& line) { return line.species == &species; }),
                         TFoldMode::unfold_only);
    expect_same_lines(list(), fresh);
    // One use for each of the two lists; the use from before fold_all was given back.
    EXPECT_EQ(thumbnails.uses[&species], 2);
}

TEST_F(ListTest, EntriesAndTheDisplayNameOfTheCurrentOne)
{
    build();
    const int header = open_species(first_species());
    const int family_header = list().family_header_of(header);
    const int quality =
        find_line(list(), line_type::quality_letter, [](const auto&) { return true; });
    // A line deep inside the species, from which both headers have to be found by looking upwards.
    list().set_current_line(quality);
    EXPECT_EQ(list().species_header_of(quality), header);
    EXPECT_EQ(list().family_header_of(quality), family_header);
    // The name consists of the first name line of the family and that of the species, joined by a
    // comma.
    EXPECT_EQ(list().current_entry_display_name(),
              list().line(family_header + 1).text + ", " + list().line(header + 1).text);
    // From the first species' name line back to the family's, and on to the first sound bar.
    const int first = find_line(
        list(), line_type::species_header, [](const auto& l) { return l.data == 1; },
        family_header);
    // Entries are reached by their first name line, so moving up from the first species lands on
    // the family's name and not on its header or second name.
    EXPECT_EQ(list().previous_entry(first + 1), family_header + 1);
    EXPECT_EQ(list().next_entry(family_header + 1), first + 1);
    // From the name of an open species the next entry is its first sound bar; the second name and
    // the text are passed over.
    EXPECT_EQ(list().next_entry(header + 1),
              find_line(
                  list(), line_type::sound_bar, [](const auto&) { return true; }, header));
    list().set_current_line(family_header + 1);
    // On a family's own name there is no species to add, so the comma is missing too.
    EXPECT_EQ(list().current_entry_display_name(), list().line(family_header + 1).text);
    // At both ends the answer is -1 and the selection does not wrap around.
    EXPECT_EQ(list().previous_entry(list().first_entry()), -1);
    EXPECT_EQ(list().next_entry(list().last_entry()), -1);
}

class RegionListTest : public ListTest
{
  protected:
    // Edition 101 with nine families, enough for at least two regions with visible families, which
    // the test asserts.
    RegionListTest() : ListTest(101, 9) {}
};

TEST_F(RegionListTest, RegionsComeFirstAndOpenToTheirFamilies)
{
    build();
    std::vector<int> regions;
    // A folded region has two lines, its fold line and its header. The header carries the name
    // itself, so there are no name lines to step over.
    for (int i = 0; i < list().line_count(); i += 2)
    {
        EXPECT_EQ(list().line(i).type, line_type::region_fold);
        EXPECT_EQ(list().line(i).indent, 10);
        ASSERT_EQ(list().line(i + 1).type, line_type::region_header);
        EXPECT_EQ(list().line(i + 1).text,
                  Tdata::animal_group_name(static_cast<int>(list().line(i + 1).data)));
        regions.push_back(static_cast<int>(list().line(i + 1).data));
    }
    std::vector<int> expected;
    // A region without a visible family gets no line, so the expected list is worked out from the
    // collection.
    for (int region : {3, 4, 5, 6})
        if (first_family_of_group(data(), region, *list().settings().visible,
                                  list().settings().systematic_order))
            expected.push_back(region);
    EXPECT_EQ(regions, expected);
    ASSERT_GE(regions.size(), 2u);
    EXPECT_EQ(list().current_line(), 1);

    // The second region's families carry their numbers among all visible families.
    list().unfold_or_fold(3);
    const TFamilyGroupCount families = count_visible_families(
        data(), *list().settings().visible, regions[1], list().settings().systematic_order);
    std::vector<int> numbers;
    for (int i = 4; i < list().line_count() && list().line(i).type != line_type::region_fold; ++i)
        if (list().line(i).type == line_type::family_header)
        {
            numbers.push_back(static_cast<int>(list().line(i).data));
            EXPECT_EQ(list().line(i).family->animal_group(), regions[1]);
        }
    ASSERT_EQ(static_cast<int>(numbers.size()), families.count);
    // The numbers go on from the regions before: with three visible families in the first region,
    // the second starts at 4.
    EXPECT_EQ(numbers.front(), families.first_number);
    // Folding the region takes its families away again.
    const int lines = list().line_count();
    // The fold line at 2 closes the region and opens it again, which has to give the same number
    // of lines.
    list().unfold_or_fold(2);
    list().unfold_or_fold(2);
    EXPECT_EQ(list().line_count(), lines);
    list().unfold_or_fold(3);
    // All regions are closed again, with two lines for each.
    EXPECT_EQ(list().line_count(), static_cast<int>(regions.size()) * 2);
}

TEST(ListBitmaps, AMissingBitmapEndsTheProgramWithItsName)
{
    test::ScriptedMessages messages;
    // With all the bitmaps present the check simply returns; an exception here would fail the
    // test.
    SHST_check_list_bitmaps([](const std::string&) { return true; });
    try
    {
        SHST_check_list_bitmaps([](const std::string& name)
                                { return name != "LITTLE_MAP_BITMAP"; });
        // Reached only if the check returned in spite of the missing bitmap.
        FAIL() << "no fatal error";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.text, "Bitmap LITTLE_MAP_BITMAP resource missing");
    }
}

// --- The display settings of a list.

class SettingsTest : public ::testing::Test
{
  protected:
    // Three families are enough, as most of these tests need the collection only to construct
    // settings.
    SettingsTest() : environment_(options_for(112, 3)) {}
    const std::string section = SHST_window_section(4);
    TDemoEnvironment environment_;
};

TEST_F(SettingsTest, MissingKeysGiveTheDefaults)
{
    // No key of this section was written, so the values come from the defaults alone.
    const SHST_TShowStringsData settings(environment_.data(), section);
    EXPECT_TRUE(settings.show_scientific);
    EXPECT_TRUE(settings.show_other_language);
    EXPECT_EQ(settings.main_name, 2);
    EXPECT_EQ(settings.systematic_order, 2);
    EXPECT_TRUE(settings.show_threatened);
    ASSERT_TRUE(settings.visible);
    EXPECT_EQ(section, "WINDOW 4");
}

// Each case writes all four keys, so nothing is carried over from the case before.
TEST_F(SettingsTest, ReadsTheWindowsKeys)
{
    struct TCase
    {
        const char* other_language;
        const char* scientific;
        const char* main;
        const char* order;
        bool show_scientific;
        bool show_other_language;
        int main_name;
        int systematic_order;
    };
    // The words for the main name are accepted in any mix of capitals used here, as "scientific"
    // and "OTHER LANGUAGE" show. An unknown word or order gives the default and not an error.
    const TCase cases[] = {
        {"Yes", "No", "scientific", "3", false, true, 1, 3},
        {"No", "No", "OTHER LANGUAGE", "2", true, false, 2, 2}, // scientific forced on
        {"Yes", "Yes", "Latin", "7", true, true, 2, 2},         // unknown values: defaults
        {"Yes", "Yes", "Scientific", "1", true, true, 1, 2},    // order 1 not offered
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.main);
        GLB_write_ini_string(section, SHST_other_language_key, c.other_language);
        GLB_write_ini_string(section, SHST_scientific_key, c.scientific);
        GLB_write_ini_string(section, SHST_main_key, c.main);
        GLB_write_ini_string(section, SHST_systematic_order_key, c.order);
        const SHST_TShowStringsData settings(environment_.data(), section);
        EXPECT_EQ(settings.show_scientific, c.show_scientific);
        EXPECT_EQ(settings.show_other_language, c.show_other_language);
        EXPECT_EQ(settings.main_name, c.main_name);
        EXPECT_EQ(settings.systematic_order, c.systematic_order);
    }
}

// Writes values that mostly differ from the defaults, so a key that is not written or not read
// shows up as a default value.
TEST_F(SettingsTest, WrittenSettingsReadBackAndCopiesAreEqual)
{
    // The first flag is for the scientific name and the second for the other-language name, as the
    // checks at the end show.
    SHST_TShowStringsData settings(environment_.data(), false, true);
    settings.main_name = 1;
    settings.systematic_order = 3;
    settings.show_threatened = false;
    settings.write(section);
    // The main name is stored as a word, so 1 becomes "Scientific".
    EXPECT_EQ(GLB_read_ini_string(section, SHST_main_key, ""), "Scientific");
    const SHST_TShowStringsData read(environment_.data(), section);
    const auto copy = read.clone();
    // The copy is checked against the same values as the settings read from the section, which
    // covers both in one loop.
    for (const SHST_TShowStringsData* s :
         {&read, static_cast<const SHST_TShowStringsData*>(copy.get())})
    {
        EXPECT_FALSE(s->show_scientific);
        EXPECT_TRUE(s->show_other_language);
        EXPECT_EQ(s->main_name, 1);
        EXPECT_EQ(s->systematic_order, 3);
        EXPECT_FALSE(s->show_threatened);
    }
}

TEST(SettingsOrder, EditionsWithOnlyTheirOwnOrderUseIt)
{
    for (int edition : {103, 110, 102})
    {
        SCOPED_TRACE(edition);
        // Declared inside the loop, so each edition gets its own collection.
        TDemoEnvironment environment(options_for(edition, 2));
        // Asks for an order these editions do not offer, so the result shows that the edition
        // decides and not the key.
        GLB_write_ini_integer(SHST_window_section(1), SHST_systematic_order_key, 3);
        const SHST_TShowStringsData settings(environment.data(), SHST_window_section(1));
        // 102 has no alternative orders on its disc: its own order stands in.
        EXPECT_EQ(settings.systematic_order, 1);
        TListFonts fonts(15);
        TShowStrings list(environment.data(), fonts);
        list.build_from_settings(settings);
        // A list with lines shows that the families can really be walked in the order chosen.
        EXPECT_GT(list.line_count(), 0);
    }
}

} // namespace
} // namespace velmora
