// Search everything on a generated collection: a recordist's recordings against a walk of the
// collection, accents and letter case folded away, a prefix that keeps to its field, what the
// window hides found only when asked, the exact name ranked first, typing on giving what a fresh
// search gives, and queries of any bytes and length answered with a list or none.

#include "core/gui/recording_dates.h"
#include "data/collection.h"
#include "search/search_folding.h"
#include "search/search_positions.h"
#include "search/search_snippet.h"
#include "search/searcher.h"
#include "support/demo_environment.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// Runs queries through parse_search_query and TSearcher over one generated collection and checks
// the hits against the collection itself or against a second searcher. A hit carries only numbers
// into the index, so record() and index().field() turn it back into the species, item or place it
// stands for. The index is built by the first search of a test, after any change the test makes to
// the collection. Several tests first assert that there is something to find, as comparing two
// empty results would prove nothing.
constexpr std::size_t every_hit = 1000000;

demo::TDemoOptions collection_options()
{
    demo::TDemoOptions options;
    // An edition whose windows do not list species without playable media, so some are hidden.
    options.edition = 102;
    // Tests reach for species by number up to 11, so the collection must hold at least 12 species.
    options.families = 12;
    return options;
}

// Holds the collection, the filter of what the window shows, and the index for one test; each test
// gets fresh ones.
class SearchTest : public testing::Test
{
  protected:
    // Makes a new searcher for each call, so nothing is carried over from an earlier query. The
    // limit is every_hit, so that whole sets can be compared.
    TSearchResults search(const std::string& query, bool include_hidden = true)
    {
        TSearcher searcher(index());
        return searcher.search(parse_search_query(query), filter_, include_hidden, every_hit);
    }
    // Builds the index on the first call and returns the same one afterwards. A test that changes
    // a name must do it before its first search, as AccentedTextsAreFoundWithoutTheirAccents does.
    const TSearchIndex& index()
    {
        if (!index_)
            index_ = std::make_unique<TSearchIndex>(env_.data(), 1, recording_date_text);
        return *index_;
    }
    const TSearchRecord& record(const TSearchHit& hit) { return index().records().at(hit.record); }
    Tspecies& some_species(int n) { return *env_.data().all_species().at(n); }

    // Stays first: filter_ and the index are made from its data, and members are destroyed in
    // reverse order, so the data outlives both.
    TDemoEnvironment env_{collection_options()};
    TVisibleSpeciesAndRecordings filter_{env_.data()};
    std::unique_ptr<TSearchIndex> index_;
};

TEST(SearchFolding, FoldsCaseAccentsMarkupAndSpaces)
{
    EXPECT_EQ(fold_for_search("\xC9tang  du\r\n Lac"), "etang du lac");
    // The vertical tabs vanish, and one byte may become two letters. The literal is split after
    // \xDF because a hex escape takes every hex digit that follows, so the e would become part of
    // the number.
    EXPECT_EQ(fold_for_search("\x0BStra\xDF"
                              "e\x0B \xC6sop \x8C"
                              "uvre"),
              "strasse aesop oeuvre");
    // One entry for each folded letter, giving the byte it came from: the leading space at 0 is
    // dropped, the sharp s at 1 gives two letters that both point to 1, and the a is at 2.
    std::vector<std::uint32_t> positions;
    EXPECT_EQ(fold_for_search(" \xDF"
                              "a",
                              &positions),
              "ssa");
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{1, 1, 2}));
}

TEST_F(SearchTest, RecordistPrefixGivesExactlyThatRecordistsRecordings)
{
    std::set<const Tperson*> recordists;
    for (const auto& recording : env_.data().recordings())
        if (recording->recordist)
            recordists.insert(recording->recordist);
    // With a single recordist, a search that ignored the name would pass too.
    ASSERT_GE(recordists.size(), 2U);
    for (const Tperson* recordist : recordists)
    {
        // Compared as a folded part of the name, not by pointer: a recordist whose name contains
        // this one is rightly found as well.
        const std::string wanted = fold_for_search(recordist->name);
        std::set<const Tcupaitem*> walked;
        for (const auto& species : env_.data().all_species())
            for (Tcupaitem* item = species->first_item; item && item->is_own;
                 item = item->next_of_species)
                if (item->recording && item->recording->recordist &&
                    fold_for_search(item->recording->recordist->name).find(wanted) !=
                        std::string::npos)
                    walked.insert(item);
        ASSERT_FALSE(walked.empty()) << recordist->name;
        std::set<const Tcupaitem*> found;
        for (const TSearchHit& hit : search("rec:\"" + recordist->name + "\"").hits)
        {
            EXPECT_EQ(record(hit).kind, TSearchRecordKind::recording);
            EXPECT_EQ(index().field(hit.shown_field).place, TSearchPlace::recordist);
            found.insert(record(hit).item);
        }
        // Equal sets rule out both missed recordings and extra ones.
        EXPECT_EQ(found, walked) << recordist->name;
    }
}

TEST_F(SearchTest, AccentedTextsAreFoundWithoutTheirAccents)
{
    Tspecies& species = some_species(3);
    // Changed before the first search, so that the index is built with this name.
    species.common_name = "Grive d'\xC9tang";
    for (const std::string query : {"etang", "ETANG", "\xE9tang", "grive d'\xC9TANG"})
    {
        const TSearchResults results = search(query);
        ASSERT_FALSE(results.hits.empty()) << query;
        EXPECT_EQ(record(results.hits.front()).species, &species) << query;
        const TSearchSnippet snippet =
            search_snippet(index(), results.hits.front(), parse_search_query(query));
        ASSERT_FALSE(snippet.marks.empty()) << query;
        // Whichever query is used, the last mark must end with the accented word, in its original
        // spelling. It is 5 bytes long, as the accented letter is one byte: in the name alone it
        // runs from 8 to 13, and 13 - 5 = 8.
        EXPECT_EQ(snippet.text.substr(snippet.marks.back().end - 5, 5), "\xC9tang") << query;
    }
    // The generator's accented locality.
    EXPECT_FALSE(search("loc:\"rio celeste\"").hits.empty());
}

TEST_F(SearchTest, LocalityPrefixFindsOnlyLocalities)
{
    // A word of a species name: without the prefix it finds that species, with it only
    // localities that hold it.
    const std::string word = fold_for_search(some_species(0).common_name.substr(0, 4));
    ASSERT_FALSE(search(word).hits.empty());
    const std::string place = fold_for_search(env_.data().recordings().front()->locality->name);
    // For a name without a space find gives npos, and substr then takes the whole name.
    const std::string place_word = place.substr(0, place.find(' '));
    for (const std::string& query : {"loc:" + word, "loc:" + place_word})
        for (const TSearchHit& hit : search(query).hits)
        {
            const TSearchField& field = index().field(hit.shown_field);
            EXPECT_EQ(field.place, TSearchPlace::locality) << query;
            // substr(4) cuts off "loc:", leaving the word that the shown field must contain.
            EXPECT_NE(index().folded(field).find(query.substr(4)), std::string::npos) << query;
        }
    // The loop above checks nothing when there are no hits; this makes sure that it had some.
    EXPECT_FALSE(search("loc:" + place_word).hits.empty());
}

TEST_F(SearchTest, HiddenSpeciesAreFoundOnlyWithTheSwitch)
{
    const Tspecies* hidden = nullptr;
    for (const auto& species : env_.data().all_species())
        if (!species_is_visible(*species, filter_))
            hidden = species.get();
    ASSERT_NE(hidden, nullptr);
    // Returns the hit's own hidden flag, so with the switch on the species must be both found and
    // marked as hidden.
    const auto finds_hidden = [&](bool include_hidden)
    {
        for (const TSearchHit& hit : search(hidden->scientific_name, include_hidden).hits)
            if (record(hit).species == hidden && record(hit).kind == TSearchRecordKind::species)
                return hit.hidden;
        return false;
    };
    EXPECT_FALSE(finds_hidden(false));
    EXPECT_TRUE(finds_hidden(true));
    // The list cannot show it, so it has no place in the list.
    for (const TSearchHit& hit : search(hidden->scientific_name, true).hits)
        if (record(hit).species == hidden)
        {
            EXPECT_FALSE(search_hit_position(env_.data(), index(), hit, filter_, 2).found);
        }
}

TEST_F(SearchTest, TheExactNameRanksFirst)
{
    for (int n : {0, 5, 11})
    {
        const Tspecies& species = some_species(n);
        // Lower case and its first word alone: the name leads, others only hold the word.
        const TSearchResults exact = search(fold_for_search(species.common_name));
        ASSERT_FALSE(exact.hits.empty());
        EXPECT_EQ(record(exact.hits.front()).species, &species);
        EXPECT_EQ(record(exact.hits.front()).kind, TSearchRecordKind::species);
        EXPECT_EQ(exact.hits.front().rank, TSearchRank::exact_name);
        // Better ranks have lower values, so they may stay equal or rise down the list but not
        // fall.
        for (std::size_t i = 1; i < exact.hits.size(); ++i)
            EXPECT_LE(exact.hits[i - 1].rank, exact.hits[i].rank);
    }
}

TEST_F(SearchTest, TypingOnGivesWhatAFreshSearchGives)
{
    // Grows a byte at a time from "r" through the unfinished prefix "rec" and the bare "rec:" to
    // the whole query.
    const std::string typed =
        "rec:" + env_.data().recordings().front()->recordist->name.substr(0, 3) + " " +
        some_species(2).scientific_name;
    // Kept for the whole loop, unlike the searcher inside search(), so each query follows the
    // shorter one before it.
    TSearcher typing(index());
    for (std::size_t length = 1; length <= typed.size(); ++length)
    {
        const std::string query = typed.substr(0, length);
        const TSearchResults typed_results =
            typing.search(parse_search_query(query), filter_, false, every_hit);
        const TSearchResults fresh = search(query, false);
        // Stops the test on a difference, as the loop below indexes both lists by the same number.
        ASSERT_EQ(typed_results.hits.size(), fresh.hits.size()) << query;
        for (std::size_t i = 0; i < fresh.hits.size(); ++i)
            EXPECT_EQ(typed_results.hits[i].record, fresh.hits[i].record) << query;
    }
    // Deleting back widens again.
    const TSearchResults wider = typing.search(parse_search_query("a"), filter_, false, every_hit);
    EXPECT_EQ(wider.hits.size(), search("a", false).hits.size());
}

// A search shared among threads gives, hit for hit, what one thread gives, typing on too.
TEST_F(SearchTest, ASearchSharedAmongThreadsGivesWhatOneThreadGives)
{
    // hardware_concurrency() may also give 0 when the number is unknown; the test then fails here.
    ASSERT_GT(std::thread::hardware_concurrency(), 1U);
    // The two searchers differ only in their second argument, and both are kept through all the
    // queries. When include_hidden changes, they also go from the full text back to its first
    // letter.
    TSearcher one_thread(index(), every_hit);
    TSearcher many_threads(index(), 7);
    const std::string typed =
        "a " + fold_for_search(some_species(4).scientific_name.substr(0, 2)) +
        " rec:" + env_.data().recordings().back()->recordist->name.substr(0, 2);
    for (bool include_hidden : {false, true})
        for (std::size_t length = 1; length <= typed.size(); ++length)
        {
            const TSearchQuery query = parse_search_query(typed.substr(0, length));
            // At most 50 hits are asked for, so the two must also agree on which come first.
            const TSearchResults one = one_thread.search(query, filter_, include_hidden, 50);
            const TSearchResults many = many_threads.search(query, filter_, include_hidden, 50);
            SCOPED_TRACE(typed.substr(0, length));
            ASSERT_GT(one.match_count, 0U);
            EXPECT_EQ(many.match_count, one.match_count);
            ASSERT_EQ(many.hits.size(), one.hits.size());
            for (std::size_t i = 0; i < one.hits.size(); ++i)
            {
                EXPECT_EQ(many.hits[i].record, one.hits[i].record);
                EXPECT_EQ(many.hits[i].rank, one.hits[i].rank);
                EXPECT_EQ(many.hits[i].shown_field, one.hits[i].shown_field);
                EXPECT_EQ(many.hits[i].hidden, one.hits[i].hidden);
            }
        }
}

TEST_F(SearchTest, AnyQueryGivesAListOrNone)
{
    // The fixed seed gives the same noise in every run.
    std::mt19937 random(7);
    std::string noise(10000, ' ');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    std::string many_words;
    for (int i = 0; i < 2000; ++i)
        many_words += std::to_string(i) + "a ";
    const struct
    {
        std::string query;
        // When false, the query may find something or nothing; only the limits are checked.
        bool finds_nothing;
    } cases[] = {
        {"", true},
        {"      \t\r\n  ", true},
        {"\"", true},
        {"\"\"", true},
        {"rec:", true},
        {"loc:\"", true},
        {"\"dawn chorus", false},
        {"a\"b\"c\"", false},
        {std::string(10000, 'a'), true},
        {std::string(10000, '"'), true},
        {noise, true},
        {"\xFF\xFE\xC3\x28\xE2\x82", false},
        {many_words, true},
        {std::string("a\0b", 3), true},
    };
    // One searcher takes all the cases in turn, so each query follows an unrelated one.
    TSearcher searcher(index());
    for (const auto& c : cases)
    {
        const TSearchQuery query = parse_search_query(c.query);
        EXPECT_LE(query.terms.size(), SEARCH_max_terms);
        const TSearchResults results = searcher.search(query, filter_, true);
        EXPECT_LE(results.hits.size(), SEARCH_max_hits);
        if (c.finds_nothing)
        {
            EXPECT_TRUE(results.hits.empty()) << c.query.substr(0, 40);
        }
        for (const TSearchHit& hit : results.hits)
            EXPECT_LE(search_snippet(index(), hit, query).text.size(), SEARCH_snippet_length + 2);
    }
}

} // namespace
} // namespace velmora
