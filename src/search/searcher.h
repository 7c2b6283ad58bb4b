#pragma once
// Matching and ranking a query over the records of a search index. Every term must match some
// text of a record (of its scope when it has a prefix) and at least one of them a text of the
// record's own; the hits are ranked exact name, leading name, name, species texts and
// descriptions, then localities, recordists, dates and species heard, and within a rank in the
// systematic order. The window's filter hides what its list hides unless asked to include it.

#include "data/visibility.h"
#include "search/search_index.h"
#include "search/search_query.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora
{

enum class TSearchRank : std::uint8_t
{
    exact_name,
    leading_name,
    name,
    text,
    place_or_person,
};

struct TSearchHit
{
    std::uint32_t record = 0; // in the index
    TSearchRank rank = TSearchRank::place_or_person;
    std::uint32_t shown_field = 0; // the record's own text the row shows: the best-ranked match
    bool hidden = false;           // the window's filter hides it from its list
};

// A result list longer than this is cut: nobody reads further, and the list stays quick.
inline constexpr std::size_t SEARCH_max_hits = 500;

// A search over many records is shared among the cores, each taking a run of records at least
// this long: below it a thread costs more than it saves.
inline constexpr std::size_t SEARCH_records_per_thread = 20000;
inline constexpr std::size_t SEARCH_max_threads = 8;

struct TSearchResults
{
    std::vector<TSearchHit> hits; // ranked, at most the number asked for
    std::size_t match_count = 0;  // every hit there was, before the cut
};

// The place's rank when a term matched there.
TSearchRank rank_of_place(TSearchPlace place);
// The term's scope takes in the place.
bool scope_takes_in(TSearchScope scope, TSearchPlace place);

class TSearcher
{
  public:
    // records_per_thread: the shortest run of records a thread of its own takes.
    explicit TSearcher(const TSearchIndex& index,
                       std::size_t records_per_thread = SEARCH_records_per_thread)
        : index_(index), records_per_thread_(std::max<std::size_t>(1, records_per_thread))
    {
    }

    const TSearchIndex& index() const { return index_; }

    // A query that narrows the last one (the user typed on) looks only at the last matches.
    TSearchResults search(const TSearchQuery& query, const TVisibleSpeciesAndRecordings& filter,
                          bool include_hidden, std::size_t max_hits = SEARCH_max_hits);

  private:
    struct TRecordMatch
    {
        bool matched = false;
        TSearchRank rank = TSearchRank::place_or_person;
        std::uint32_t shown_field = 0;
    };
    // What a run of the candidates gave: the records matched and the hits kept.
    struct TPartResult
    {
        std::vector<std::uint32_t> matches;
        std::vector<TSearchHit> hits;
    };
    TRecordMatch match(const TSearchRecord& record, const TSearchQuery& query) const;
    TPartResult search_part(std::span<const std::uint32_t> candidates, const TSearchQuery& query,
                            const TVisibleSpeciesAndRecordings& filter, bool include_hidden) const;
    // The candidates in runs, one thread each, the results in the candidates' order.
    std::vector<TPartResult> search_parts(const std::vector<std::uint32_t>& candidates,
                                          const TSearchQuery& query,
                                          const TVisibleSpeciesAndRecordings& filter,
                                          bool include_hidden) const;
    // Hidden apart from its species being hidden.
    bool is_hidden(const TSearchRecord& record, const TVisibleSpeciesAndRecordings& filter) const;

    const TSearchIndex& index_;
    std::size_t records_per_thread_;
    TSearchQuery last_query_;
    // Every record the last query matched, hidden or not.
    std::vector<std::uint32_t> last_matches_;
};

} // namespace velmora
