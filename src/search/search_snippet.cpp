/*
 * Builds the excerpt and the title of a search hit. search_snippet fetches the field's text,
 * marks_in folds it again to find the terms and maps the matches back to source bytes, and
 * cut_around_first_mark shortens the text and moves the marks along. Marks are byte offsets with
 * the end not included, in rising order and without overlap.
 */
#include "search/search_snippet.h"

#include "data/display_names.h"
#include "search/search_folding.h"

#include <algorithm>

namespace velmora
{
namespace
{

// Windows-1252 for "...".
constexpr char ellipsis = '\x85';

// Every match of the terms in the folded text, as stretches of the source text.
std::vector<TSearchMark> marks_in(const std::string& source, TSearchPlace place,
                                  const TSearchQuery& query)
{
    std::vector<std::uint32_t> positions;
    const std::string folded = fold_for_search(source, &positions);
    std::vector<TSearchMark> marks;
    for (const TSearchTerm& term : query.terms)
    {
        if (!scope_takes_in(term.scope, place))
            continue;
        // An empty term would keep this loop from moving on; parse_search_query leaves none.
        // Searching "ss" in "Große" finds folded bytes 3 and 4, both from source byte 3, so the
        // mark is 3 to 4.
        for (std::size_t at = folded.find(term.folded); at != std::string::npos;
             at = folded.find(term.folded, at + term.folded.size()))
            marks.push_back({positions[at], positions[at + term.folded.size() - 1] + 1});
    }
    std::sort(marks.begin(), marks.end(),
              [](const TSearchMark& a, const TSearchMark& b) { return a.begin < b.begin; });
    std::vector<TSearchMark> merged;
    // Sorted by begin, a mark need only be compared with the last merged one; touching marks are
    // joined too. A nested mark must not shorten it: 2 to 6 and 4 to 5 stay 2 to 6.
    for (const TSearchMark& mark : marks)
        if (!merged.empty() && mark.begin <= merged.back().end)
            merged.back().end = std::max(merged.back().end, mark.end);
        else
            merged.push_back(mark);
    return merged;
}

// The stretch of the text from a little before the first mark, marks moved along with it.
TSearchSnippet cut_around_first_mark(std::string text, std::vector<TSearchMark> marks)
{
    std::size_t start = 0;
    if (!marks.empty() && marks.front().begin > SEARCH_context_before)
    {
        start = marks.front().begin - SEARCH_context_before;
        // Starts after a space so that no word is cut in front, but only if that space lies before
        // the mark; otherwise the cut may fall inside a word.
        const std::size_t space = text.find(' ', start);
        if (space != std::string::npos && space < marks.front().begin)
            start = space + 1;
    }
    const std::size_t length = std::min(SEARCH_snippet_length, text.size() - start);
    TSearchSnippet snippet;
    const std::uint32_t shift = start > 0 ? 1 : 0;
    if (start > 0)
        snippet.text += ellipsis;
    snippet.text += text.substr(start, length);
    if (start + length < text.size())
        snippet.text += ellipsis;
    const auto end = static_cast<std::uint32_t>(start + length);
    // With a cut at 40, a mark 52 to 56 becomes 13 to 17, 1 being added for the ellipsis byte in
    // front. Marks that begin past the end drop out, and one that crosses it is shortened.
    for (const TSearchMark& mark : marks)
        if (mark.begin >= start && mark.begin < end)
            snippet.marks.push_back(
                {static_cast<std::uint32_t>(mark.begin - start + shift),
                 static_cast<std::uint32_t>(std::min(mark.end, end) - start + shift)});
    return snippet;
}

} // namespace

TSearchSnippet search_snippet(const TSearchIndex& index, const TSearchHit& hit,
                              const TSearchQuery& query)
{
    const TSearchRecord& record = index.records().at(hit.record);
    const TSearchField& field = index.field(hit.shown_field);
    std::string text = index.source_text(record, field);
    std::vector<TSearchMark> marks = marks_in(text, field.place, query);
    return cut_around_first_mark(std::move(text), std::move(marks));
}

std::string search_hit_title(const TSearchIndex& index, const TSearchHit& hit,
                             const TNameSettings& names)
{
    const TSearchRecord& record = index.records().at(hit.record);
    // Recordings carry a species too and get its name as their title; only family records go on
    // from here.
    if (record.species)
        return trimmed_species_display_name(*record.species, names);
    const Tfamily& family = *record.family;
    const TNamePlaces places = name_places(names, family.scientific_name, family.common_name);
    const std::string first =
        name_of_kind(places.first, family.scientific_name, family.common_name);
    const std::string second =
        name_of_kind(places.second, family.scientific_name, family.common_name);
    // Either name may be empty; the other then stands alone, without brackets.
    if (first.empty())
        return second;
    return second.empty() ? first : first + " (" + second + ")";
}

} // namespace velmora
