/*
 * Cuts typed text into folded terms with a scope and compares queries with each other.
 * parse_search_query runs read_prefix and read_term on the rest of the text again and again, folds
 * the term found, and at the end lets drop_needless_terms thin the list. Its terms are folded and
 * never empty, so contains can compare them byte by byte, both for the thinning and for
 * query_narrows.
 */
#include "search/search_query.h"

#include "search/search_folding.h"

#include <algorithm>
#include <array>

namespace velmora
{
namespace
{

struct TPrefix
{
    std::string_view text;
    TSearchScope scope;
};

// These have to be written as they fold, in lower case without accents, because read_prefix
// compares them with folded input; "REC:" is thus accepted too.
constexpr std::array<TPrefix, 5> prefixes{{
    {"rec:", TSearchScope::recordists},
    {"loc:", TSearchScope::localities},
    {"name:", TSearchScope::names},
    {"also:", TSearchScope::also_heard},
    {"text:", TSearchScope::texts},
}};

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The scope of a prefix at the start of the text, and its length; none: everywhere, 0.
TSearchScope read_prefix(std::string_view text, std::size_t& length)
{
    for (const TPrefix& prefix : prefixes)
        if (text.size() >= prefix.text.size() &&
            fold_for_search(text.substr(0, prefix.text.size())) == prefix.text)
        {
            length = prefix.text.size();
            return prefix.scope;
        }
    length = 0;
    return TSearchScope::everywhere;
}

// A phrase up to its closing quote (the end when none), else a word up to the next space.
std::string_view read_term(std::string_view text, std::size_t& length)
{
    if (!text.empty() && text.front() == '"')
    {
        // With "song thrush" in quotes the closing quote is at 12: length becomes 13, both quotes
        // included, and the term is the 11 bytes between them.
        const std::size_t close = text.find('"', 1);
        length = close == std::string_view::npos ? text.size() : close + 1;
        return text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1);
    }
    length = std::find_if(text.begin(), text.end(), is_space) - text.begin();
    return text.substr(0, length);
}

bool contains(const TSearchTerm& outer, const TSearchTerm& inner)
{
    return outer.scope == inner.scope && outer.folded.find(inner.folded) != std::string::npos;
}

// Terms another one contains add nothing; of the rest the longest are kept.
void drop_needless_terms(std::vector<TSearchTerm>& terms)
{
    // Longest first, so a term comes after any longer one that contains it and one pass is enough:
    // tit, wren, titmouse leaves titmouse and wren. Of equal terms in one scope the first typed
    // stays.
    std::stable_sort(terms.begin(), terms.end(),
                     [](const TSearchTerm& a, const TSearchTerm& b)
                     { return a.folded.size() > b.folded.size(); });
    std::vector<TSearchTerm> kept;
    for (TSearchTerm& term : terms)
        if (kept.size() < SEARCH_max_terms &&
            std::none_of(kept.begin(), kept.end(),
                         [&term](const TSearchTerm& other) { return contains(other, term); }))
            kept.push_back(std::move(term));
    terms = std::move(kept);
}

} // namespace

TSearchQuery parse_search_query(std::string_view cp1252)
{
    TSearchQuery query;
    std::size_t at = 0;
    while (at < cp1252.size())
    {
        if (is_space(cp1252[at]))
        {
            ++at;
            continue;
        }
        std::size_t prefix_length = 0;
        const TSearchScope scope = read_prefix(cp1252.substr(at), prefix_length);
        std::size_t term_length = 0;
        const std::string_view term = read_term(cp1252.substr(at + prefix_length), term_length);
        // This always moves on, as the byte at this point is not a space. A space right after a
        // prefix gives an empty term, so "rec: smith" looks for smith everywhere.
        at += prefix_length + term_length;
        std::string folded = fold_for_search(term);
        if (folded.empty())
            continue;
        // Filled before the thinning, so "wren wr" keeps both words here though only wren stays as
        // a term.
        if (scope == TSearchScope::everywhere)
            query.free_text += (query.free_text.empty() ? "" : " ") + folded;
        query.terms.push_back({std::move(folded), scope});
    }
    drop_needless_terms(query.terms);
    return query;
}

bool query_is_long_enough(const TSearchQuery& query)
{
    return std::any_of(query.terms.begin(), query.terms.end(),
                       [](const TSearchTerm& term)
                       { return term.folded.size() >= SEARCH_shortest_term; });
}

bool query_narrows(const TSearchQuery& earlier, const TSearchQuery& later)
{
    // all_of is true for no terms at all, so an empty earlier query has to be ruled out first.
    // From "wr" to "wren rec:smith" the result is true; from "wren" to "name:wren" it is false, as
    // the scopes differ.
    return !earlier.empty() &&
           std::all_of(earlier.terms.begin(), earlier.terms.end(),
                       [&later](const TSearchTerm& term)
                       {
                           return std::any_of(later.terms.begin(), later.terms.end(),
                                              [&term](const TSearchTerm& other)
                                              { return contains(other, term); });
                       });
}

} // namespace velmora
