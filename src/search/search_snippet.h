#pragma once
// What a result row says: the entry that matched and the stretch of its text that holds the
// match, with the matched words marked.

#include "data/visibility.h"
#include "search/searcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

// A marked stretch of a snippet's text, in bytes.
struct TSearchMark
{
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

struct TSearchSnippet
{
    std::string text;               // Windows-1252, without markup
    std::vector<TSearchMark> marks; // in text order, not overlapping
};

// Characters of context before the first mark when the text is cut, and the longest snippet.
inline constexpr std::size_t SEARCH_context_before = 30;
inline constexpr std::size_t SEARCH_snippet_length = 120;

// The shown field's text around its first match ("..." where it was cut), with every match of
// the query's terms that may lie there marked.
TSearchSnippet search_snippet(const TSearchIndex& index, const TSearchHit& hit,
                              const TSearchQuery& query);

// The family's or species' names as the list shows them.
std::string search_hit_title(const TSearchIndex& index, const TSearchHit& hit,
                             const TNameSettings& names);

} // namespace velmora
