// What a list says about a recording (its description with the marks of recordings that belong
// together, its detail lines, the nine texts handed to sound bars and MP3 files) and the view
// state a list window saves under "Visible" and restores.

#include "core/gui/marked_up_text.h"
#include "core/gui/recording_dates.h"
#include "list/list_texts.h"
#include "list/recording_texts.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "support/demo_environment.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

demo::TDemoOptions options_for(int edition, int families = 7)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = families;
    return options;
}

// The same mark switches underlining on and off, so it stands at both ends.
std::string underlined(const std::string& text)
{
    return markup::underline + text + markup::underline;
}

// Characters 10 to 17 count as markup. That range includes line feed (10) and carriage return
// (13), so a text with line ends must have them taken out before it is checked. Bytes above 127 do
// not match, whether char is signed or not.
bool has_markup(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 10 && c <= 17; });
}

// The sizes are compared first because the subtraction would wrap around for a text shorter than
// its ending.
bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Builds the marks of the group with the given number: for 2, two steps larger, bold, "* * ", then
// bold off and two steps smaller. The space after the last star stays. A count of 0 would still
// give the markup, so tests expect an empty text where there is no group.
std::string marks(int count)
{
    std::string text{markup::larger, markup::larger, markup::bold};
    for (int i = 0; i < count; ++i)
        text += "* ";
    return text + std::string{markup::bold, markup::smaller, markup::smaller};
}

// A demo collection with a list's settings and a list built from them.
class RecordingTextsTest : public ::testing::Test
{
  protected:
    explicit RecordingTextsTest(int edition = 112) : environment_(options_for(edition)) {}

    Tdata& data() { return environment_.data(); }
    // Made on first use and then kept, so a change a test makes, such as set_names(), is still
    // there on the next call.
    SHST_TShowStringsData& settings()
    {
        if (!settings_)
            settings_ = std::make_unique<SHST_TShowStringsData>(data(), SHST_window_section(1));
        return *settings_;
    }
    // Built once, creating the settings if need be. Later calls return the same list with the
    // folding and current line that earlier steps left in it.
    TShowStrings& list()
    {
        if (!list_)
        {
            list_ = std::make_unique<TShowStrings>(data(), fonts_);
            list_->build_from_settings(settings());
        }
        return *list_;
    }
    // The showcase species: four recordings, two groups of two, each quality class.
    Tspecies& first_species() { return *data().all_species().front(); }
    // The pointers lead to the collection's own items, so what a test changes through them is what
    // the text functions read next.
    std::vector<Tcupaitem*> first_nodes()
    {
        return visible_recording_nodes(first_species(), *settings().visible);
    }

    // The order of these members matters: the list is destroyed first, then the settings, the
    // fonts and last the collection they were made from.
    TDemoEnvironment environment_;
    TListFonts fonts_{15};
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::unique_ptr<TShowStrings> list_;
};

TEST_F(RecordingTextsTest, RecordingsThatBelongTogetherAreMarkedByGroup)
{
    const std::vector<Tcupaitem*> nodes = first_nodes();
    ASSERT_EQ(nodes.size(), 4u);
    // This locality has no known place, so no note about a country joins the description and the
    // marks alone follow the short note.
    for (Tcupaitem* node : nodes)
        node->recording->locality = data().find_locality(environment_.written().localities[0].key);
    // Groups 1, 1, 2, 2 in list order.
    const int expected[] = {1, 1, 2, 2};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(recording_description(*nodes[i], settings()),
                  nodes[i]->short_note + marks(expected[i]))
            << i;
    // A group left with one recording is no group; the next one is numbered 1.
    nodes[1]->recording->group_number = 9;
    // The second recording is now alone in group 9 and has left the first alone in its group, so
    // neither gets a mark. The pair after them moves from two stars to one: the stars count the
    // groups in the list and do not show group_number.
    EXPECT_EQ(recording_description(*nodes[0], settings()), nodes[0]->short_note);
    EXPECT_EQ(recording_description(*nodes[1], settings()), nodes[1]->short_note);
    EXPECT_EQ(recording_description(*nodes[2], settings()), nodes[2]->short_note + marks(1));
}

TEST_F(RecordingTextsTest, ElevenGroupsAreToldApartUpToTheTenth)
{
    // Eleven pairs of recordings of one species, each pair a group.
    Tspecies& species = first_species();
    // Both ends of the species' chain are kept because the items added below are linked in behind
    // old_last.
    Tcupaitem* const rest = species.first_item;
    Tcupaitem* const old_last = species.last_item;
    std::vector<Tcupaitem*> nodes;
    for (int i = 0; i < 22; ++i)
    {
        auto recording = std::make_unique<Tcutpart>();
        recording->recording_id = "900A" + std::to_string(1000 + i);
        recording->tape_number = 900;
        recording->cut_number = 1000 + i;
        // Integer division gives pairs: 0 and 1 get group 100, 18 and 19 get 109, 20 and 21 get
        // 110.
        recording->group_number = 100 + i / 2;
        recording->locality = data().find_locality(environment_.written().localities[0].key);
        // The collection takes over the recording, so the item below has to point to the returned
        // reference and not to the emptied pointer.
        Tcutpart& added = data().add_recording(std::move(recording));
        auto item = std::make_unique<Tcupaitem>();
        item->is_own = true;
        item->quality_class = 'A';
        item->species = &species;
        item->recording = &added;
        nodes.push_back(&data().append_item(std::move(item)));
    }
    // The species' own items must come first: the new ones go to the front.
    old_last->next_of_species = nullptr;
    // The chain ran from rest to old_last and on to the new items. Now it runs through the new
    // items first and then from rest to old_last. The link behind old_last had to be cut, or the
    // chain would lead back to its own start in a circle.
    species.first_item = nodes.front();
    nodes.back()->next_of_species = rest;
    species.last_item = old_last;
    // Index 18 lies in the tenth pair, which gets ten stars. The new items have no short note, so
    // the marks are the whole description.
    EXPECT_EQ(recording_description(*nodes[18], settings()), marks(10));
    // Index 20 lies in the eleventh pair, which gets no marks at all.
    EXPECT_EQ(recording_description(*nodes[20], settings()), "");
}

TEST(RecordingOutsideHome, DescriptionNamesTheCountryOfARecordingMadeAbroad)
{
    struct TCase
    {
        int edition;
        const char* country;
        // Whether the description must end with the note about the country.
        bool noted;
    };
    const TCase cases[] = {
        {112, "Estrelia", true}, {112, "Tamselia", false}, {112, "LOWER TAMSEL", false},
        {112, "", false},        {116, "Estrelia", false}, // no home countries
        {101, "Estrelia", true},                           // outside the selected areas
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.edition) + " " + c.country);
        // A new collection for each case, since the edition changes and the case adds a locality
        // to the data.
        TDemoEnvironment environment(options_for(c.edition, 2));
        const SHST_TShowStringsData settings(environment.data(), SHST_window_section(1));
        const Tspecies& species = *environment.data().all_species().front();
        Tcupaitem& node = *visible_recording_nodes(species, *settings.visible).front();
        auto locality = std::make_unique<Tlocality>();
        locality->key = "TEST";
        locality->name = "Far Hill";
        locality->country = c.country;
        node.recording->locality = &environment.data().add_locality(std::move(locality));
        // Without a group there are no marks, so nothing but the note can follow the short note.
        node.recording->group_number = 0;
        // The first part has to be a std::string: adding a single character to a literal would
        // move a pointer instead of joining texts.
        const std::string note = std::string(1, markup::smaller) + "   " + markup::bold +
                                 "Recorded in " + c.country + "." + markup::bold;
        EXPECT_EQ(recording_description(node, settings),
                  node.short_note + (c.noted ? note : std::string()));
    }
}

TEST_F(RecordingTextsTest, FactsTellSubspeciesRemarksAndRecordist)
{
    const std::vector<Tcupaitem*> nodes = first_nodes();
    const Tcupaitem& first = *nodes[0];
    // Taken while the species still has its subspecies headings; the switches further down change
    // what the same call returns.
    const TRecordingDetails details = recording_details(first, settings());
    // Headings name the subspecies: the text does not; remarks follow with a space.
    std::string expected = first.note + " " + first.recording->text_1;
    if (!first.recording->text_2.empty())
        expected += " " + first.recording->text_2;
    // The second remark and the recordist are optional in the tables, so the expected sentence
    // grows by the parts this recording has.
    if (first.recording->recordist)
        expected += " Recorded by " + underlined(first.recording->recordist->name) + ".";
    EXPECT_EQ(details.facts, expected);
    // The fourth recording's subspecies is only probable: that much is said.
    EXPECT_EQ(recording_details(*nodes[3], settings()).facts.rfind("subspecies not certain.", 0),
              0u);

    // A species without headings names the subspecies in its recordings.
    first_species().subspecies_headings = false;
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the text begins with these words.
    EXPECT_EQ(recording_details(first, settings()).facts.rfind("subspecies ", 0), 0u);
    EXPECT_NE(
        recording_details(first, settings()).facts.find(first.subspecies_data->subspecies->name),
        std::string::npos);
    first_species().no_subspecies_info = true;
    // The species still has no headings, yet the subspecies is gone from the text again:
    // no_subspecies_info outweighs the missing headings.
    EXPECT_EQ(recording_details(first, settings()).facts, expected);
}

TEST_F(RecordingTextsTest, PlaceAndTimeUnderlineTheLocality)
{
    const std::vector<Tcupaitem*> nodes = first_nodes();
    Tcutpart& recording = *nodes[0]->recording;
    recording.locality = data().find_locality(environment_.written().localities[5].key);
    // Hours and minutes in one number: 730 is shown as 07 and 30, with a leading zero.
    recording.time_of_day = 730;
    // Day, month and year in pairs of digits from the left: 1, 03, 05 is shown as 01-03-2005.
    recording.recording_date = 10305;
    const std::string place = underlined(locality_text(*recording.locality));
    EXPECT_EQ(recording_details(*nodes[0], settings()).place_and_time,
              place + " 07" + GLB_time_separator() + "30h, 01-03-2005.");
    // Without a time its comma goes too, and the date follows the place directly.
    recording.time_of_day = GLB_not_given;
    EXPECT_EQ(recording_details(*nodes[0], settings()).place_and_time, place + " 01-03-2005.");
    // With neither time nor date the place stands alone, without a full stop.
    recording.recording_date = GLB_not_given;
    EXPECT_EQ(recording_details(*nodes[0], settings()).place_and_time, place);
    // With coordinates for the texts handed out of the list.
    EXPECT_EQ(recording_details(*nodes[0], settings(), true).place_and_time,
              place + " " + coordinates_text(*recording.locality));
    // No known place and no time: nothing.
    recording.locality = data().find_locality(environment_.written().localities[0].key);
    // Time and date were taken away above and this locality has no known place, so all three parts
    // are empty.
    EXPECT_EQ(recording_details(*nodes[0], settings()).place_and_time, "");
}

TEST_F(RecordingTextsTest, OtherSpeciesAreListedWithTheirShareAndDescription)
{
    // A recording of the showcase species in which two more species are heard.
    Tcupaitem& node = *first_nodes()[0];
    Tcutpart& recording = *node.recording;
    Tspecies& heard = *data().all_species()[1];
    Tspecies& also = *data().all_species()[2];
    // Adds an item for another species to the same recording. A share of 100 and a blank quality
    // class are values the text leaves out, as the second call shows.
    auto add_heard = [&](Tspecies& species, int percentage, char quality, const std::string& note)
    {
        auto item = std::make_unique<Tcupaitem>();
        item->species = &species;
        item->recording = &recording;
        item->percentage = static_cast<std::uint8_t>(percentage);
        item->quality_class = quality;
        item->short_note = note;
        return &data().append_item(std::move(item));
    };
    // The recording holds only its own species and the two added; the order-1 chain stands in
    // when the list's order has none for the recording.
    recording.first_item_in_order = {nullptr, &node, nullptr, nullptr};
    // The links are reset before the two species are added; doing it afterwards would cut them off
    // again.
    node.next_in_recording = {};
    recording.last_item = &node;
    add_heard(heard, 20, 'B', "calls.");
    add_heard(also, 100, ' ', "a long description of the song in the background.");
    // Set before the text is asked for, because the expected line gives the common name first and
    // then the scientific name in italics.
    settings().set_names(TNameSettings{true, true, 2});
    const std::string text = recording_details(node, settings()).other_species;
    // The names of species the list shows are links.
    const std::string expected =
        "Other species heard: " +
        underlined(heard.common_name + ". " + markup::italic + heard.scientific_name +
                   markup::italic) +
        " (background. 20%. B. calls), " +
        underlined(also.common_name + ". " + markup::italic + also.scientific_name +
                   markup::italic) +
        " (background. a long description of the song in the background.).";
    // The first species shows its share and class, and its short note loses the full stop before
    // the bracket. The second shows neither share nor class, and its long description keeps the
    // full stop.
    EXPECT_EQ(text, expected);
}

TEST_F(RecordingTextsTest, NoOtherSpeciesLeavesTheLineOut)
{
    Tcupaitem& node = *first_nodes()[0];
    // All three orders start at the recording's own item, and with no next item behind it the
    // chain holds no other species in any of them. Element 0 is not touched.
    for (std::size_t order = 1; order <= 3; ++order)
        node.recording->first_item_in_order[order] = &node;
    node.next_in_recording = {};
    EXPECT_EQ(recording_details(node, settings()).other_species, "");
}

TEST(OtherSpeciesNone, EditionWithFileRecordingsSaysNoneWereHeard)
{
    TDemoEnvironment environment(options_for(101, 2));
    const SHST_TShowStringsData settings(environment.data(), SHST_window_section(1));
    Tcupaitem& node =
        *visible_recording_nodes(*environment.data().all_species().front(), *settings.visible)
             .front();
    // The sentence "none" is expected for a recording that is a file; edition 112 leaves the line
    // empty for the same chain in the test above.
    ASSERT_TRUE(node.recording->is_file);
    for (std::size_t order = 1; order <= 3; ++order)
        node.recording->first_item_in_order[order] = &node;
    node.next_in_recording = {};
    EXPECT_EQ(recording_details(node, settings).other_species, "Other species heard: none.");
}

TEST_F(RecordingTextsTest, NineTextsOfEveryRecordingCarryNoMarkup)
{
    const TEdition& edition = GLB_edition();
    int described = 0;
    // Goes through the whole collection and not one sample, so unusual recordings, such as those
    // without a recordist, are checked too.
    for (const auto& species : data().all_species())
        for (Tcupaitem* node : visible_recording_nodes(*species, *settings().visible))
        {
            SCOPED_TRACE(species->scientific_name);
            const TRecordingTexts texts = list().describe_recording(*node);
            EXPECT_EQ(texts.publisher, "Quenlow");
            EXPECT_EQ(texts.album, edition.title + " " + edition.version + " (1994-2009)");
            EXPECT_EQ(texts.scientific_name, species->scientific_name);
            EXPECT_EQ(texts.recordist,
                      node->recording->recordist ? node->recording->recordist->name : "");
            EXPECT_FALSE(texts.species_name.empty());
            EXPECT_NE(texts.species_name.front(), ' ');
            EXPECT_EQ(texts.species_name.rfind(species->common_name, 0), 0u);
            // The comment legitimately holds line ends, which has_markup() would take for markup,
            // so a copy without them is checked.
            std::string comment_parts = texts.comment;
            std::erase(comment_parts, '\r');
            std::erase(comment_parts, '\n');
            // The cast gives all four pointers the same type, without which the list in braces
            // could not be deduced: comment_parts is not const, while the members of texts are.
            for (const std::string* text :
                 {static_cast<const std::string*>(&comment_parts), &texts.other_species,
                  &texts.description, &texts.family_name})
                EXPECT_FALSE(has_markup(*text)) << *text;
            // Description, facts, place and time, other species.
            std::size_t line_ends = 0;
            // Steps over both characters of each line end. Four parts need three line ends, and
            // they must be there even when a part is empty.
            for (std::size_t at = texts.comment.find("\r\n"); at != std::string::npos;
                 at = texts.comment.find("\r\n", at + 2))
                ++line_ends;
            EXPECT_EQ(line_ends, 3u);
            EXPECT_EQ(texts.comment.rfind(texts.description + "\r\n", 0), 0u);
            EXPECT_TRUE(ends_with(texts.comment, texts.other_species));
            // The family depends on the systematic order in the settings, so the expected name is
            // looked up by that order.
            EXPECT_EQ(
                texts.family_name,
                species->family_in_order[static_cast<std::size_t>(settings().systematic_order)]
                    ->common_name);
            ++described;
        }
    // Guards against a loop that found hardly anything and so checked nothing.
    EXPECT_GT(described, 10);
}

// --- The view state.

struct TParseCase
{
    // Not owned: the last case points into a local string, which must stay unchanged while the
    // cases are used.
    const char* text;
    // Indexed by region number from 1 to 6; element 0 is not compared.
    std::array<bool, 7> regions;
    // In the order of the text: top region, top family, top species, current family, current
    // species.
    int numbers[5];
    std::vector<int> families;
};

TEST(ViewStateText, ReadsFlagsNumbersAndFamilies)
{
    const std::array<bool, 7> all{false, true, true, true, true, true, true};
    std::string many = "1,1,0,1,0";
    std::vector<int> twenty;
    // The text names 25 families, but the expected result ends with the twentieth, the most that
    // are read.
    for (int f = 1; f <= 25; ++f)
    {
        many += "," + std::to_string(f);
        if (f <= 20)
            twenty.push_back(f);
    }
    // A number that cannot be read keeps its default, and so does all that follows, so
    // "1,x,2,1,0,3,5" loses even its families. The top region is brought into 1 to 6: 9 becomes 6
    // and -2 becomes 1. Six leading digits are the region flags; without them all regions are
    // unfolded. A bad family is merely skipped.
    const TParseCase cases[] = {
        {"1,3,2,1,0,3,5", all, {1, 3, 2, 1, 0}, {3, 5}},
        {"", all, {1, 1, 0, 1, 0}, {}},
        {"1,x,2,1,0,3,5", all, {1, 1, 0, 1, 0}, {}}, // stops at the bad number
        {"1,3,2,1", all, {1, 3, 2, 1, 0}, {}},
        {"001100,4,2,0,2,0,2",
         {false, false, false, true, true, false, false},
         {4, 2, 0, 2, 0},
         {2}},
        {"9,1,0,1,0", all, {6, 1, 0, 1, 0}, {}},
        {"-2,1,0,1,0", all, {1, 1, 0, 1, 0}, {}},
        {"1,1,0,1,0,3,a,,7", all, {1, 1, 0, 1, 0}, {3, 7}}, // bad families skipped
        {many.c_str(), all, {1, 1, 0, 1, 0}, twenty},
    };
    for (const TParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TViewState state = parse_view_state(c.text);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(state.region_unfolded[static_cast<std::size_t>(k)],
                      c.regions[static_cast<std::size_t>(k)])
                << k;
        EXPECT_EQ(state.top_region, c.numbers[0]);
        EXPECT_EQ(state.top_family, c.numbers[1]);
        EXPECT_EQ(state.top_species, c.numbers[2]);
        EXPECT_EQ(state.current_family, c.numbers[3]);
        EXPECT_EQ(state.current_species, c.numbers[4]);
        EXPECT_EQ(state.unfolded_families, c.families);
    }
}

TEST(ViewStateText, WrittenTextReadsBack)
{
    TViewState state;
    // Regions 3 and 5 are set, which is written as 001010; element 0 has no place in the text.
    state.region_unfolded = {false, false, false, true, false, true, false};
    state.top_region = 5;
    state.top_family = 12;
    state.top_species = 3;
    state.current_family = 13;
    state.current_species = 0;
    state.unfolded_families = {12, 13, 40};
    EXPECT_EQ(view_state_text(state, true), "001010,5,12,3,13,0,12,13,40");
    EXPECT_EQ(view_state_text(state, false), "5,12,3,13,0,12,13,40");
    const TViewState read = parse_view_state(view_state_text(state, true));
    EXPECT_EQ(read.region_unfolded, state.region_unfolded);
    // Comparing the texts covers the remaining fields of the state without naming each of them.
    EXPECT_EQ(view_state_text(read, true), view_state_text(state, true));
}

// Species 0 stands for the family itself, and its fold line is the one above its header. Callers
// add 1 to get back to the header. A number the list does not have gives -1.
int family_fold_line(const TShowStrings& list, int number)
{
    const TEntryPosition position = list.find_entry(number, 0);
    return position.found() ? position.family_header - 1 : -1;
}

TEST_F(RecordingTextsTest, SavedExampleUnfoldsItsFamiliesScrollsAndSelects)
{
    // Top family 3 with its species 2, current family 1 without a species, and families 3 and 5 to
    // unfold.
    const int scroll = restore_view_state(list(), "1,3,2,1,0,3,5");
    std::vector<int> unfolded;
    // The number of a family is kept in its header, the line after the fold line, hence i + 1.
    for (int i = 0; i < list().line_count(); ++i)
        if (list().line(i).type == line_type::family_fold && list().line(i).unfolded())
            unfolded.push_back(static_cast<int>(list().line(i + 1).data));
    EXPECT_EQ(unfolded, (std::vector<int>{3, 5}));
    const int family_3 = family_fold_line(list(), 3) + 1;
    int species_2 = -1;
    // Species are numbered within their family, so the search starts at family 3 and takes the
    // first match; the species of family 5 come later.
    for (int i = family_3; i < list().line_count() && species_2 < 0; ++i)
        if (list().line(i).type == line_type::species_header && list().line(i).data == 2)
            species_2 = i;
    // Also fails when nothing was found, as species_2 is then still -1.
    ASSERT_GT(species_2, family_3);
    EXPECT_EQ(scroll, list().line_y(species_2));
    // The first name line of family 1.
    EXPECT_EQ(list().current_line(), 2);
    EXPECT_EQ(list().line(2).type, line_type::family_other_name);
}

TEST_F(RecordingTextsTest, UnknownCurrentEntryFallsBackToTheFirstEntry)
{
    // The collection has seven families, so neither 99 nor 98 exists: the list stays at the top
    // and the first entry becomes current.
    EXPECT_EQ(restore_view_state(list(), "1,99,0,98,3"), 0);
    EXPECT_EQ(list().current_line(), list().first_entry());
    // Numbers out of every range, and a text that is not a view state at all.
    for (const char* text : {"-5,-7,-9,-1,-2,-3,-4,2147483647,-2147483648",
                             "1,1,0,1,0,99999999999,3", "\x01\xff,,,,,,,,", "111111111111111"})
    {
        SCOPED_TRACE(text);
        // The same list is used for all these texts, so each one also meets the state that the one
        // before it left.
        restore_view_state(list(), text);
        EXPECT_EQ(list().current_line(), list().first_entry());
        EXPECT_GT(list().line_count(), 0);
    }
    // A species of a family the state leaves folded.
    restore_view_state(list(), "1,1,0,2,1");
    EXPECT_EQ(list().current_line(), list().first_entry());
    // The same current entry, but now family 2 is among those to unfold, so its first species has
    // lines and can be selected.
    restore_view_state(list(), "1,1,0,2,1,2");
    // The current line is a name line, so it is compared by the header it belongs to.
    EXPECT_EQ(list().species_header_of(list().current_line()),
              list().find_entry(2, 1).species_header);
}

TEST_F(RecordingTextsTest, WrittenStateRestoresTheSameList)
{
    TShowStrings& original = list();
    // Any order would do here, because the fold line is looked up again after each change.
    for (int family : {4, 2, 1})
        original.unfold_or_fold(family_fold_line(original, family) + 1);
    // Looked up once family 2 is open; its species have no lines before that.
    const TEntryPosition current = original.find_entry(2, 2);
    ASSERT_GE(current.species_header, 0);
    original.set_current_line(original.selectable_line(current.species_header));
    TListViewport viewport;
    viewport.scroll_position = original.line_y(family_fold_line(original, 2) + 1);
    viewport.client_height = 2000;
    // The text depends on what the view shows, so the viewport must be set before the state is
    // written.
    original.set_viewport(viewport);
    const std::string text = write_view_state(original);
    // Region 1, family 2 without a species at the top, then species 2 of family 2 as the current
    // entry, then the unfolded families 2 and 4. Family 1 is open too, but it lies above the view
    // and is left out.
    EXPECT_EQ(text, "1,2,0,2,2,2,4");

    // The restored list scrolls to family 2, which stands higher: family 1 stays folded.
    TShowStrings restored(data(), fonts_);
    restored.build_from_settings(settings());
    const int scroll = restore_view_state(restored, text);
    EXPECT_EQ(scroll, restored.find_entry(2, 0).y);
    // The lines of family 1 are not in the restored list, so the same family lies further up.
    EXPECT_LT(scroll, viewport.scroll_position);
    TListViewport restored_view = viewport;
    restored_view.scroll_position = scroll;
    restored.set_viewport(restored_view);
    // The two lists differ in family 1, yet they give the same text, so saving and restoring again
    // changes nothing more.
    EXPECT_EQ(write_view_state(restored), text);

    // Only what the view reaches is kept: a short view ends before family 4.
    viewport.client_height = 20;
    original.set_viewport(viewport);
    EXPECT_EQ(write_view_state(original), "1,2,0,2,2,2");
    // No current line: family 1, no species.
    original.set_current_line(-1);
    // The fourth and fifth numbers fall back to 1 and 0, while the scroll position and the
    // unfolded families stay as they were.
    EXPECT_EQ(write_view_state(original), "1,2,0,1,0,2");
}

class RegionViewStateTest : public RecordingTextsTest
{
  protected:
    // Edition 101 has regions, so its view state begins with the six flags.
    RegionViewStateTest() : RecordingTextsTest(101) {}
};

TEST_F(RegionViewStateTest, RegionFlagsAreSavedAndRestored)
{
    // Birds (region 3) unfolded, the rest folded.
    const std::string text = "001000,3,1,0,1,0";
    restore_view_state(list(), text);
    int unfolded_regions = 0;
    // Starts at 1 because the fold line is read from the line before the header.
    for (int i = 1; i < list().line_count(); ++i)
        if (list().line(i).type == line_type::region_header && list().line(i - 1).unfolded())
        {
            // The data of a region header is the region's number, which here must match the third
            // flag.
            EXPECT_EQ(list().line(i).data, 3u);
            ++unfolded_regions;
        }
    EXPECT_EQ(unfolded_regions, 1);
    // The text comes back with its flags, which the states of the edition without regions do not
    // have.
    EXPECT_EQ(write_view_state(list()), text);
    // A text without flags unfolds every region.
    restore_view_state(list(), "1,1,0,1,0");
    // Lines other than region folds pass at once, so the check concerns just the folds of the
    // regions.
    for (int i = 0; i < list().line_count(); ++i)
        EXPECT_TRUE(list().line(i).type != line_type::region_fold || list().line(i).unfolded())
            << i;
}

} // namespace
} // namespace velmora
