// Loading the collection at start-up: the default demo collection and the largest one the
// tables can describe (300 families of 400 species), each against reading the same table files
// without unscrambling or parsing them.
//
// The large collection takes a while to make; set VELMORA_BENCH_LARGE_COLLECTION to a folder
// made by `make-demo-disc --families 300 --species-per-family 400 --no-sounds --out FOLDER` to
// use that instead (and to measure the loading process alone, e.g. with /usr/bin/time -v).

#include "data/load_collection.h"

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "data/collection.h"
#include "writers/demo_collection.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

const char* const table_files[] = {"mapsdata.txt", "people.txt",   "names_sc.txt",   "taxa.txt",
                                   "locality.txt", "big_pict.txt", "othermedia.txt", "cutparts.txt",
                                   "cupaitem.txt", "syst_ord.txt"};

// A collection folder: given, or made in a temporary folder that is removed at the end.
class TCollectionFolder
{
  public:
    TCollectionFolder(const demo::TDemoOptions& options, const char* given_variable)
    {
        const char* given = std::getenv(given_variable);
        if (given && *given)
        {
            path_ = given;
            return;
        }
        path_ = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()) + "-" +
                                             std::to_string(options.families) + "x" +
                                             std::to_string(options.species_per_family));
        made_ = true;
        // The tables alone: the media files play no part in loading.
        fs::create_directories(path_);
        const demo::TDemoCollection collection = demo::build_demo_collection(options);
        const std::string folder = GLB_with_trailing_backslash(path_.string());
        demo::write_demo_edition_file(collection, folder);
        demo::write_demo_tables(collection, folder);
    }
    ~TCollectionFolder()
    {
        if (made_)
        {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TCollectionFolder(const TCollectionFolder&) = delete;
    TCollectionFolder& operator=(const TCollectionFolder&) = delete;

    const fs::path& path() const { return path_; }

    std::int64_t table_bytes() const
    {
        std::int64_t bytes = 0;
        for (const char* name : table_files)
        {
            std::error_code error;
            const auto size = fs::file_size(path_ / name, error);
            bytes += error ? 0 : static_cast<std::int64_t>(size);
        }
        return bytes;
    }

  private:
    fs::path path_;
    bool made_ = false;
};

const TCollectionFolder& default_collection()
{
    static const TCollectionFolder folder(demo::TDemoOptions{}, "VELMORA_BENCH_DEFAULT_COLLECTION");
    return folder;
}

const TCollectionFolder& large_collection()
{
    static const TCollectionFolder folder(
        []
        {
            demo::TDemoOptions options;
            options.families = demo::demo_max_families;
            options.species_per_family = demo::demo_max_species_per_family;
            return options;
        }(),
        "VELMORA_BENCH_LARGE_COLLECTION");
    return folder;
}

// The globals loading reads: the edition of the folder's edition file and the folder as the
// place the file search looks in.
void prepare_loading(const TCollectionFolder& folder)
{
    std::ifstream edition_file(folder.path() / GLB_edition_file_name);
    int code = 0;
    edition_file >> code;
    TEdition edition;
    edition_from_code(code, edition);
    GLB_set_edition(edition);
    const std::string path = GLB_with_trailing_backslash(folder.path().string());
    GLB_set_start_directories(path, path);
    GLB_set_settings_file(path + "bench-settings.ini", true);
}

// Start-up time: loading only. Freeing the collection happens when the program ends, so it is
// left out of the timing (but not out of the process, for /usr/bin/time).
void load(benchmark::State& state, const TCollectionFolder& folder)
{
    prepare_loading(folder);
    for (auto _ : state)
    {
        auto data = std::make_unique<Tdata>(TMissingSectionTexts{"", "", ""});
        load_collection_into(*data);
        benchmark::DoNotOptimize(data->all_species().size());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * folder.table_bytes());
}

// The baseline: the same files read into memory, nothing else.
void read_tables(benchmark::State& state, const TCollectionFolder& folder)
{
    for (auto _ : state)
    {
        std::size_t total = 0;
        for (const char* name : table_files)
        {
            std::ifstream in(folder.path() / name, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * folder.table_bytes());
}

void BM_LoadDefaultCollection(benchmark::State& state)
{
    load(state, default_collection());
}
void BM_ReadDefaultCollectionTables(benchmark::State& state)
{
    read_tables(state, default_collection());
}
void BM_LoadLargeCollection(benchmark::State& state)
{
    load(state, large_collection());
}
void BM_ReadLargeCollectionTables(benchmark::State& state)
{
    read_tables(state, large_collection());
}

BENCHMARK(BM_LoadDefaultCollection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDefaultCollectionTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargeCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeCollectionTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
