/*
 * Runs a parsed query over the index's records and returns the ranked hits. search picks the
 * candidates, search_parts cuts them into runs for several threads, search_part tests each record
 * with match and asks the filter whether it is hidden, and search then joins, sorts and cuts the
 * hits. The last query and its matched records are kept from one search to the next, so two
 * searches must not run at once on the same searcher.
 */
#include "search/searcher.h"

#include "data/collection.h"

#include <algorithm>
#include <numeric>
#include <thread>

namespace velmora
{
namespace
{

constexpr std::uint32_t no_field = UINT32_MAX;

bool is_name_place(TSearchPlace place)
{
    return place == TSearchPlace::scientific_name || place == TSearchPlace::other_language_name;
}

// Where a term matched in a record: the best-ranked field, and the best-ranked of the record's
// own fields.
struct TTermMatch
{
    std::uint32_t best = no_field;
    std::uint32_t best_own = no_field;
};

} // namespace

// The names and texts scopes are defined through this rank, so moving a place to another rank also
// changes what those scopes search. A place without a case of its own ranks lowest.
TSearchRank rank_of_place(TSearchPlace place)
{
    switch (place)
    {
    case TSearchPlace::scientific_name:
    case TSearchPlace::other_language_name:
    case TSearchPlace::other_names:
    case TSearchPlace::family_name:
        return TSearchRank::name;
    case TSearchPlace::species_text:
    case TSearchPlace::description:
        return TSearchRank::text;
    default:
        return TSearchRank::place_or_person;
    }
}

bool scope_takes_in(TSearchScope scope, TSearchPlace place)
{
    switch (scope)
    {
    case TSearchScope::everywhere:
        return true;
    case TSearchScope::names:
        return rank_of_place(place) == TSearchRank::name;
    case TSearchScope::texts:
        return rank_of_place(place) == TSearchRank::text;
    case TSearchScope::localities:
        return place == TSearchPlace::locality;
    case TSearchScope::recordists:
        return place == TSearchPlace::recordist;
    case TSearchScope::also_heard:
        return place == TSearchPlace::also_heard;
    }
    return false;
}

namespace
{

// The fields of a record lie in rank order, so the first field holding the term is its best.
TTermMatch match_term(const TSearchIndex& index, const TSearchRecord& record,
                      const TSearchTerm& term)
{
    TTermMatch found;
    for (std::uint32_t i = record.first_field; i < record.first_field + record.field_count; ++i)
    {
        const TSearchField& field = index.field(i);
        if (!scope_takes_in(term.scope, field.place) ||
            index.folded(field).find(term.folded) == std::string_view::npos)
            continue;
        // Only the first find counts as the best, but the loop goes on to the first of the
        // record's own fields. With fields 10 (not own) and 12 (own) holding the term, best is 10
        // and best_own is 12.
        if (found.best == no_field)
            found.best = i;
        if (field.own)
        {
            found.best_own = i;
            break;
        }
    }
    return found;
}

// A term with no prefix is looked for in the record's whole text at once, which is quicker
// than field by field when it is nowhere.
bool may_hold(const TSearchIndex& index, const TSearchRecord& record, const TSearchTerm& term)
{
    return term.scope != TSearchScope::everywhere ||
           index.folded(record).find(term.folded) != std::string_view::npos;
}

} // namespace

TSearcher::TRecordMatch TSearcher::match(const TSearchRecord& record,
                                         const TSearchQuery& query) const
{
    TRecordMatch result;
    std::uint32_t shown = no_field;
    // All terms pass the quick test before any is looked up field by field, so a record that lacks
    // the last term is dropped before its fields are walked for the first.
    for (const TSearchTerm& term : query.terms)
        if (!may_hold(index_, record, term))
            return {};
    for (const TSearchTerm& term : query.terms)
    {
        const TTermMatch found = match_term(index_, record, term);
        if (found.best == no_field)
            return {};
        // Ranks run from best to worst, so the smallest wins: one term in a description (text) and
        // another in a name give the record the rank name.
        result.rank = std::min(result.rank, rank_of_place(index_.field(found.best).place));
        // The row shows the own field with the lowest place among all terms, so the order of the
        // TSearchPlace values matters here. On a tie the earlier term's field stays.
        if (found.best_own != no_field &&
            (shown == no_field || index_.field(found.best_own).place < index_.field(shown).place))
            shown = found.best_own;
    }
    if (shown == no_field)
        return {};
    result.matched = true;
    result.shown_field = shown;
    // Empty free text is a prefix of every name and would lift each record to leading_name, so
    // such queries leave here.
    if (record.kind == TSearchRecordKind::recording || query.free_text.empty())
        return result;
    for (std::uint32_t i = record.first_field; i < record.first_field + record.field_count; ++i)
    {
        const TSearchField& field = index_.field(i);
        if (!field.own || !is_name_place(field.place))
            continue;
        const std::string_view name = index_.folded(field);
        if (name == query.free_text)
            result.rank = TSearchRank::exact_name;
        else if (name.starts_with(query.free_text))
            result.rank = std::min(result.rank, TSearchRank::leading_name);
        else
            continue;
        result.shown_field = i;
    }
    return result;
}

bool TSearcher::is_hidden(const TSearchRecord& record,
                          const TVisibleSpeciesAndRecordings& filter) const
{
    switch (record.kind)
    {
    case TSearchRecordKind::family:
        return !family_has_visible_species(*record.family, filter);
    // search_part combines this answer with the species' own visibility, which it has already
    // worked out.
    case TSearchRecordKind::species:
        return false;
    case TSearchRecordKind::recording:
        return !Tdata::recording_is_playable(*record.item->recording, filter.used_audio_cds);
    }
    return true;
}

TSearcher::TPartResult TSearcher::search_part(std::span<const std::uint32_t> candidates,
                                              const TSearchQuery& query,
                                              const TVisibleSpeciesAndRecordings& filter,
                                              bool include_hidden) const
{
    TPartResult part;
    const std::vector<TSearchRecord>& records = index_.records();
    // A species' records lie together: its visibility is worked out once for them all.
    const Tspecies* last_species = nullptr;
    bool species_hidden = false;
    for (const std::uint32_t index : candidates)
    {
        const TSearchRecord& record = records[index];
        const TRecordMatch found = match(record, query);
        if (!found.matched)
            continue;
        // Hidden records are noted too, so a narrower query that starts from these matches can
        // still find them if include_hidden has been switched on meanwhile.
        part.matches.push_back(index);
        if (record.species && record.species != last_species)
        {
            last_species = record.species;
            species_hidden = !species_is_visible(*record.species, filter);
        }
        const bool hidden = record.species ? species_hidden || is_hidden(record, filter)
                                           : is_hidden(record, filter);
        if (!hidden || include_hidden)
            part.hits.push_back({index, found.rank, found.shown_field, hidden});
    }
    return part;
}

std::vector<TSearcher::TPartResult>
TSearcher::search_parts(const std::vector<std::uint32_t>& candidates, const TSearchQuery& query,
                        const TVisibleSpeciesAndRecordings& filter, bool include_hidden) const
{
    // hardware_concurrency may give 0 when the number is unknown; the clamp below needs an upper
    // bound of at least 1.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t count =
        std::clamp<std::size_t>(candidates.size() / records_per_thread_, 1,
                                std::min<std::size_t>(cores, SEARCH_max_threads));
    std::vector<TPartResult> parts(count);
    const std::span<const std::uint32_t> all(candidates);
    // Rounded up so that the runs cover every candidate. On three or more cores 70000 candidates
    // at 20000 per thread make 3 runs with a step of 23334, the last run holding 23332.
    const std::size_t step = (candidates.size() + count - 1) / count;
    const auto run = [&](std::size_t n)
    {
        // Rounding up can put a late run past the end: 5 candidates in 4 runs have a step of 2, so
        // the last would begin at 6 and becomes an empty run at 5.
        const std::size_t begin = std::min(candidates.size(), n * step);
        const std::size_t length = std::min(step, candidates.size() - begin);
        parts[n] = search_part(all.subspan(begin, length), query, filter, include_hidden);
    };
    {
        // The jthreads join when this block ends, so all parts are finished before they are
        // returned. No lock is needed, as parts has its full size already and each thread writes
        // only its own element.
        std::vector<std::jthread> helpers;
        for (std::size_t n = 1; n < count; ++n)
            helpers.emplace_back(run, n);
        run(0);
    }
    return parts;
}

TSearchResults TSearcher::search(const TSearchQuery& query,
                                 const TVisibleSpeciesAndRecordings& filter, bool include_hidden,
                                 std::size_t max_hits)
{
    std::vector<std::uint32_t> candidates;
    if (query_narrows(last_query_, query))
        candidates = std::move(last_matches_);
    else
    {
        candidates.resize(index_.records().size());
        std::iota(candidates.begin(), candidates.end(), 0U);
    }
    // The candidates may have been moved out of last_matches_, so it is emptied before being
    // filled again. An empty query leaves it empty, so query_narrows must not accept an empty last
    // query as a starting point.
    last_matches_.clear();
    last_query_ = query;
    TSearchResults results;
    if (query.empty())
        return results;
    // The parts lie in the order of the candidates, so joined they keep the systematic order.
    for (TPartResult& part : search_parts(candidates, query, filter, include_hidden))
    {
        last_matches_.insert(last_matches_.end(), part.matches.begin(), part.matches.end());
        results.hits.insert(results.hits.end(), part.hits.begin(), part.hits.end());
    }
    results.match_count = results.hits.size();
    // The record number settles equal ranks, which partial_sort, not being stable, would otherwise
    // leave in an unspecified order.
    const auto ranked = [](const TSearchHit& a, const TSearchHit& b)
    { return a.rank != b.rank ? a.rank < b.rank : a.record < b.record; };
    const std::size_t kept = std::min(max_hits, results.hits.size());
    std::partial_sort(results.hits.begin(),
                      results.hits.begin() + static_cast<std::ptrdiff_t>(kept), results.hits.end(),
                      ranked);
    results.hits.resize(kept);
    return results;
}

} // namespace velmora
