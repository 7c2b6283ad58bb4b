// Search everything, keystroke by keystroke, on a realistic collection (about 1,000 species)
// and on the largest one the tables describe (300 families of 400 species): the time from a
// changed query to the ranked hits with the texts of their rows, for a query typed letter by
// letter (each keystroke one iteration; as the panel does, a first letter alone searches nothing)
// and for the single letter and the first two letters that match nearly everything; the counters
// give the records, the bytes the search data adds and the longest keystroke in milliseconds. The
// collections are made once per run in a temporary folder.
#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/recording_dates.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "search/search_snippet.h"
#include "search/searcher.h"
#include "writers/demo_collection.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

constexpr int bench_edition = 103;

std::string read_whole_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A generated collection, loaded, with its search index of order 1.
class TBenchCollection
{
  public:
    TBenchCollection(int families, int species_per_family)
        : folder_(fs::temp_directory_path() / ("velmora-search-bench-" + std::to_string(getpid()) +
                                               "-" + std::to_string(families)))
    {
        demo::TDemoOptions options;
        options.edition = bench_edition;
        options.families = families;
        options.species_per_family = species_per_family;
        fs::create_directories(folder_);
        const std::string folder = GLB_with_trailing_backslash(folder_.string());
        const demo::TDemoCollection collection = demo::build_demo_collection(options);
        demo::write_demo_edition_file(collection, folder);
        demo::write_demo_tables(collection, folder);
        TEdition edition;
        edition_from_code(collection.code, edition);
        GLB_set_edition(edition);
        GLB_set_start_directories(folder, folder);
        GLB_set_settings_file(folder + "bench-settings.ini", true);
        load_collection_into(data_);
        index_ = std::make_unique<TSearchIndex>(data_, 1, recording_date_text);
        filter_ = std::make_unique<TVisibleSpeciesAndRecordings>(data_);
    }
    ~TBenchCollection()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const Tdata& data() const { return data_; }
    const TSearchIndex& index() const { return *index_; }
    const TVisibleSpeciesAndRecordings& filter() const { return *filter_; }

  private:
    fs::path folder_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
    std::unique_ptr<TSearchIndex> index_;
    std::unique_ptr<TVisibleSpeciesAndRecordings> filter_;
};

const TBenchCollection& collection(int families, int species_per_family)
{
    static Ttextfile_handler texts = Ttextfile_handler::from_text(
        read_whole_file(fs::path(VELMORA_SOURCE_DIR) / "resources" / "Velmora.txt"));
    GLB_set_textfile(&texts);
    static std::map<int, std::unique_ptr<TBenchCollection>> made;
    auto& entry = made[families];
    if (!entry)
        entry = std::make_unique<TBenchCollection>(families, species_per_family);
    return *entry;
}

// What one keystroke costs: the search and the texts of the rows shown.
std::size_t search_and_describe(TSearcher& searcher, const TBenchCollection& bench,
                                const TSearchQuery& query)
{
    const TSearchResults results = searcher.search(query, bench.filter(), false);
    std::size_t bytes = 0;
    for (const TSearchHit& hit : results.hits)
        bytes += search_snippet(bench.index(), hit, query).text.size();
    return bytes + results.match_count;
}

std::size_t search_and_describe(TSearcher& searcher, const TBenchCollection& bench,
                                const std::string& text)
{
    return search_and_describe(searcher, bench, parse_search_query(text));
}

// A keystroke in the panel: a query of single letters waits for more.
std::size_t panel_keystroke(TSearcher& searcher, const TBenchCollection& bench,
                            const std::string& text)
{
    const TSearchQuery query = parse_search_query(text);
    return query_is_long_enough(query) ? search_and_describe(searcher, bench, query) : 0;
}

void set_counters(benchmark::State& state, const TBenchCollection& bench, double longest)
{
    state.counters["records"] = static_cast<double>(bench.index().records().size());
    state.counters["search_data_MB"] = static_cast<double>(bench.index().memory_size()) / 1e6;
    state.counters["longest_ms"] = longest * 1e3;
}

// A birder types a species' name and a recordist, letter by letter.
void BM_TypingAQuery(benchmark::State& state)
{
    const TBenchCollection& bench =
        collection(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Tdata& data = bench.data();
    const Tcutpart& recording = *data.recordings()[data.recordings().size() / 2];
    const std::string typed = data.all_species()[data.all_species().size() / 2]->common_name +
                              " rec:" + (recording.recordist ? recording.recordist->name : "x");
    TSearcher searcher(bench.index());
    std::size_t length = 0;
    double longest = 0;
    for (auto _ : state)
    {
        length = length % typed.size() + 1;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(panel_keystroke(searcher, bench, typed.substr(0, length)));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, elapsed.count());
        state.SetIterationTime(elapsed.count());
    }
    set_counters(state, bench, longest);
}
BENCHMARK(BM_TypingAQuery)
    ->Args({100, 10})
    ->Args({300, 400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Times a search of two queries in turn, so that neither narrows the other.
template <typename Search>
void time_alternating(benchmark::State& state, Search search, const char* first, const char* second)
{
    const TBenchCollection& bench =
        collection(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TSearcher searcher(bench.index());
    double longest = 0;
    bool toggle = false;
    for (auto _ : state)
    {
        toggle = !toggle;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(search(searcher, bench, toggle ? first : second));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, elapsed.count());
        state.SetIterationTime(elapsed.count());
    }
    set_counters(state, bench, longest);
}

// The first keystroke: one letter, every record looked at and most of them hits.
void BM_FirstLetter(benchmark::State& state)
{
    time_alternating(
        state,
        [](TSearcher& searcher, const TBenchCollection& bench, const char* query)
        { return search_and_describe(searcher, bench, query); },
        "a", "e");
}
BENCHMARK(BM_FirstLetter)
    ->Args({100, 10})
    ->Args({300, 400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first search the panel makes: two letters, still most records hits.
void BM_FirstTwoLetters(benchmark::State& state)
{
    time_alternating(
        state,
        [](TSearcher& searcher, const TBenchCollection& bench, const char* query)
        { return panel_keystroke(searcher, bench, query); },
        "ar", "en");
}
BENCHMARK(BM_FirstTwoLetters)
    ->Args({100, 10})
    ->Args({300, 400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
