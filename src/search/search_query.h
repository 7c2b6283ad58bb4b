#pragma once
// A typed search: words that must all match, "quoted phrases" that match as they stand, and
// field prefixes (rec:, loc:, name:, also:, text:) that limit one word or phrase to one kind of
// text. Every term is folded as the collection's texts are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// The kinds of text a term may be limited to.
enum class TSearchScope : std::uint8_t
{
    everywhere,
    names,      // name: main, other and scientific names, family names
    texts,      // text: species texts and recording descriptions
    localities, // loc:
    recordists, // rec:
    also_heard, // also: the other species heard in a recording
};

struct TSearchTerm
{
    std::string folded;
    TSearchScope scope = TSearchScope::everywhere;
};

// More terms than this narrow nothing a birder would notice; the longest are kept, so a pasted
// page of text cannot make every keystroke scan the collection thousands of times.
inline constexpr std::size_t SEARCH_max_terms = 32;

struct TSearchQuery
{
    std::vector<TSearchTerm> terms;
    // The words without a prefix, folded and joined by one space: what an exact or leading name
    // match is measured against.
    std::string free_text;

    bool empty() const { return terms.empty(); }
};

// Any bytes (Windows-1252) give a query; one left without terms finds nothing. A quote left open
// runs to the end; a term that another term of the same scope contains is dropped.
TSearchQuery parse_search_query(std::string_view cp1252);

// A query whose terms are all shorter than this matches nearly everything: the panel waits for
// more letters before it searches the collection.
inline constexpr std::size_t SEARCH_shortest_term = 2;
// Some term of the query has at least SEARCH_shortest_term letters.
bool query_is_long_enough(const TSearchQuery& query);

// Every record the earlier query matched is among those the later one can match: each term of
// the earlier one lies inside a term of the same scope of the later one.
bool query_narrows(const TSearchQuery& earlier, const TSearchQuery& later);

} // namespace velmora
