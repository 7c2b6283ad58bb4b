// The species list on the largest collection the tables can describe (300 families of 400
// species): unfolding every family, unfolding one family and then each of its species (and
// folding them again, one by one or all at once), painting a full-HD list view while scrolling
// through that family, and finding the last species by name.
//
// Every benchmark times its operations alone (manual time): the setting up around them is not
// counted. One iteration is one operation unless its name says otherwise; the counters give
// the median and the longest single operation of a run in milliseconds, and how many took
// longer than they should (10 ms to fold or unfold, 4 ms to paint, 50 ms to find), both by the
// clock and in the processor time of the benchmark's thread ("_cpu"), which leaves out the time
// other programs on a busy machine took.
//
// The collection is made once per run in a temporary folder (its tables only: the list reads no
// media files). Set VELMORA_BENCH_LARGE_COLLECTION to a folder made by `make-demo-disc
// --edition 103 --families 300 --species-per-family 400 --no-sounds --out FOLDER` to use that
// instead. Edition 103 has only its own order, so its list shows every family at the top
// level; a folder of an edition with regions works too (the regions are unfolded first).

#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "data/visibility.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "writers/demo_collection.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

constexpr int large_edition = 103;
// The family the single-family benchmarks open: one in the middle, with as many lines below it
// as above.
constexpr int opened_family = 150;
// The families unfolded above it in the painting benchmark's second case.
constexpr int families_unfolded_above = 100;
constexpr int frame_count = 200;
const QSize frame_size(1920, 1080);
// What a single operation should stay under.
constexpr double fold_aim_ms = 10;
constexpr double frame_aim_ms = 4;
constexpr double find_aim_ms = 50;

// --- The collection.

// The large collection's folder: given, or made in a temporary folder removed at the end.
class TLargeCollectionFolder
{
  public:
    TLargeCollectionFolder()
    {
        const char* given = std::getenv("VELMORA_BENCH_LARGE_COLLECTION");
        if (given && *given)
        {
            path_ = given;
            return;
        }
        path_ = fs::temp_directory_path() / ("velmora-list-bench-" + std::to_string(getpid()));
        made_ = true;
        demo::TDemoOptions options;
        options.edition = large_edition;
        options.families = demo::demo_max_families;
        options.species_per_family = demo::demo_max_species_per_family;
        fs::create_directories(path_);
        const demo::TDemoCollection collection = demo::build_demo_collection(options);
        const std::string folder = GLB_with_trailing_backslash(path_.string());
        demo::write_demo_edition_file(collection, folder);
        demo::write_demo_tables(collection, folder);
    }
    ~TLargeCollectionFolder()
    {
        if (made_)
        {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TLargeCollectionFolder(const TLargeCollectionFolder&) = delete;
    TLargeCollectionFolder& operator=(const TLargeCollectionFolder&) = delete;

    std::string path() const { return GLB_with_trailing_backslash(path_.string()); }

  private:
    fs::path path_;
    bool made_ = false;
};

std::string read_whole_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The edition of the folder's edition file, as the program identifies it.
TEdition edition_of_folder(const std::string& folder)
{
    std::ifstream edition_file(folder + GLB_edition_file_name);
    int code = 0;
    edition_file >> code;
    TEdition edition;
    if (!edition_from_code(code, edition))
        throw std::runtime_error("no edition file in " + folder);
    return edition;
}

// The loaded collection with the globals the list reads: the program's text file, the edition,
// a settings file that is only read, and a list window's default settings.
class TLargeCollection
{
  public:
    TLargeCollection()
        : texts_(Ttextfile_handler::from_text(
              read_whole_file(fs::path(VELMORA_SOURCE_DIR) / "resources" / "Velmora.txt")))
    {
        GLB_set_textfile(&texts_);
        GLB_set_edition(edition_of_folder(folder_.path()));
        GLB_set_start_directories(folder_.path(), folder_.path());
        GLB_set_settings_file(folder_.path() + "bench-settings.ini", true);
        load_collection_into(data_);
        settings_ = std::make_unique<SHST_TShowStringsData>(data_, SHST_window_section(1));
    }
    TLargeCollection(const TLargeCollection&) = delete;
    TLargeCollection& operator=(const TLargeCollection&) = delete;

    const Tdata& data() const { return data_; }
    const SHST_TShowStringsData& settings() const { return *settings_; }
    const TListFonts& fonts() const { return fonts_; }

  private:
    TLargeCollectionFolder folder_;
    Ttextfile_handler texts_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
    TListFonts fonts_{GLB_default_text_size};
    std::unique_ptr<SHST_TShowStringsData> settings_;
};

const TLargeCollection& large_collection()
{
    static const TLargeCollection collection;
    return collection;
}

int visible_family_count()
{
    const SHST_TShowStringsData& settings = large_collection().settings();
    return count_visible_families(large_collection().data(), *settings.visible, animal_group::all,
                                  settings.systematic_order)
        .count;
}

// --- Timing.

// The time this thread has run on a processor, in seconds: on a shared machine it leaves out
// the time other programs had the processor.
double thread_processor_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The durations of single operations within one run of a benchmark, by the clock and in
// processor time.
class TOperationTimes
{
  public:
    // Runs the operation and gives its duration by the clock in seconds.
    double measure(const std::function<void()>& operation)
    {
        const double processor_start = thread_processor_seconds();
        const auto start = std::chrono::steady_clock::now();
        operation();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        processor_seconds_.push_back(thread_processor_seconds() - processor_start);
        seconds_.push_back(elapsed.count());
        return elapsed.count();
    }
    // Counters: the median and the longest of the operations in milliseconds and how many took
    // longer than the aim, by the clock; the same in processor time ("_cpu").
    void report(benchmark::State& state, const std::string& name, double aim_ms) const
    {
        report(state, name, aim_ms, seconds_);
        report(state, name + "_cpu", aim_ms, processor_seconds_);
    }

  private:
    static void report(benchmark::State& state, const std::string& name, double aim_ms,
                       std::vector<double> seconds)
    {
        if (seconds.empty())
            return;
        std::sort(seconds.begin(), seconds.end());
        state.counters[name + "_median_ms"] = 1000 * seconds[seconds.size() / 2];
        state.counters[name + "_max_ms"] = 1000 * seconds.back();
        state.counters[name + "_over_aim"] = static_cast<double>(
            seconds.end() - std::upper_bound(seconds.begin(), seconds.end(), aim_ms / 1000));
    }

    std::vector<double> seconds_;
    std::vector<double> processor_seconds_;
};

// --- Lists.

// A list engine showing the collection at the top level, with regions unfolded in editions
// that have them, wrapping its texts as a full-HD view does.
std::unique_ptr<TShowStrings> make_list(const TListViewport& viewport)
{
    const TLargeCollection& collection = large_collection();
    auto list = std::make_unique<TShowStrings>(collection.data(), collection.fonts());
    list->set_viewport(viewport);
    list->build_from_settings(collection.settings());
    return list;
}

TListViewport full_hd_viewport()
{
    TListViewport viewport;
    viewport.client_width = frame_size.width();
    viewport.client_height = frame_size.height();
    return viewport;
}

using TTimedStep = std::function<void(const std::function<void()>& step)>;

// Unfolds every folded line of the type from the top down (each new run is passed over too),
// handing each unfold to run.
void unfold_every(
    TShowStrings& list, int type, int first = 0, int end = -1,
    const TTimedStep& run = [](const std::function<void()>& step) { step(); })
{
    for (int i = first; i < (end < 0 ? list.line_count() : end); ++i)
    {
        const Tshow_string_data& line = list.line(i);
        if (line.type != type || line.unfolded())
            continue;
        const int count_before = list.line_count();
        run([&list, i] { list.unfold_or_fold(i, TFoldMode::unfold_only); });
        if (end >= 0)
            end += list.line_count() - count_before;
    }
}

// Editions with regions show their families under unfolded regions only.
void build_with_regions_unfolded(TShowStrings& list)
{
    list.build_top_level();
    unfold_every(list, line_type::region_fold);
}

bool is_family_or_region_fold(int type)
{
    return type == line_type::family_fold || type == line_type::region_fold;
}

// The fold line of the family with this number in the list.
int family_fold_line(const TShowStrings& list, int family_number)
{
    const TEntryPosition entry = list.find_entry(family_number, 0);
    if (!entry.found())
        throw std::runtime_error("the list shows no family " + std::to_string(family_number));
    return entry.family_header - 1;
}

// The line after the family's last one.
int end_of_family(const TShowStrings& list, int family_fold)
{
    int end = family_fold + 1;
    while (end < list.line_count() && !is_family_or_region_fold(list.line(end).type))
        ++end;
    return end;
}

void unfold_family(TShowStrings& list, int family_number)
{
    list.unfold_or_fold(family_fold_line(list, family_number), TFoldMode::unfold_only);
}

// Unfolds every species of the (unfolded) family, handing each unfold to run; the number of
// species.
int unfold_species_of(TShowStrings& list, int family_number, const TTimedStep& run)
{
    const int fold = family_fold_line(list, family_number);
    int species = 0;
    unfold_every(list, line_type::species_fold, fold + 1, end_of_family(list, fold),
                 [&species, &run](const std::function<void()>& step)
                 {
                     ++species;
                     run(step);
                 });
    return species;
}

void unfold_species_of(TShowStrings& list, int family_number)
{
    unfold_species_of(list, family_number, [](const std::function<void()>& step) { step(); });
}

// --- Folding.

// Top level to every family unfolded, one family after the other. One iteration unfolds them
// all.
void BM_UnfoldAllFamilies(benchmark::State& state)
{
    const auto list = make_list(full_hd_viewport());
    TOperationTimes family_times;
    int families = 0;
    for (auto _ : state)
    {
        build_with_regions_unfolded(*list);
        double seconds = 0;
        families = 0;
        unfold_every(*list, line_type::family_fold, 0, -1,
                     [&](const std::function<void()>& step)
                     {
                         ++families;
                         seconds += family_times.measure(step);
                     });
        state.SetIterationTime(seconds);
    }
    state.counters["families"] = families;
    state.counters["lines"] = list->line_count();
    family_times.report(state, "family", fold_aim_ms);
}

// A list for unfolding and folding the opened family: the top level (argument 0) or every
// other family unfolded as well (1).
std::unique_ptr<TShowStrings> list_around_opened_family(benchmark::State& state)
{
    auto list = make_list(full_hd_viewport());
    build_with_regions_unfolded(*list);
    if (state.range(0) != 0)
        unfold_every(*list, line_type::family_fold);
    return list;
}

void BM_UnfoldFamily(benchmark::State& state)
{
    const auto list = list_around_opened_family(state);
    const int fold = family_fold_line(*list, opened_family);
    list->unfold_or_fold(fold, TFoldMode::fold_only);
    TOperationTimes times;
    for (auto _ : state)
    {
        state.SetIterationTime(
            times.measure([&] { list->unfold_or_fold(fold, TFoldMode::unfold_only); }));
        list->unfold_or_fold(fold, TFoldMode::fold_only);
    }
    state.counters["lines"] = list->line_count();
    times.report(state, "unfold", fold_aim_ms);
}

void BM_FoldFamily(benchmark::State& state)
{
    const auto list = list_around_opened_family(state);
    const int fold = family_fold_line(*list, opened_family);
    list->unfold_or_fold(fold, TFoldMode::unfold_only);
    TOperationTimes times;
    for (auto _ : state)
    {
        state.SetIterationTime(
            times.measure([&] { list->unfold_or_fold(fold, TFoldMode::fold_only); }));
        list->unfold_or_fold(fold, TFoldMode::unfold_only);
    }
    state.counters["lines"] = list->line_count();
    times.report(state, "fold", fold_aim_ms);
}

// The opened family unfolded, then each of its species one after the other. One iteration
// unfolds every species.
void BM_UnfoldEachSpeciesOfFamily(benchmark::State& state)
{
    const auto list = make_list(full_hd_viewport());
    TOperationTimes species_times;
    int species = 0;
    for (auto _ : state)
    {
        build_with_regions_unfolded(*list);
        unfold_family(*list, opened_family);
        double seconds = 0;
        species = unfold_species_of(*list, opened_family,
                                    [&](const std::function<void()>& step)
                                    { seconds += species_times.measure(step); });
        state.SetIterationTime(seconds);
    }
    state.counters["species"] = species;
    state.counters["lines"] = list->line_count();
    species_times.report(state, "species", fold_aim_ms);
}

// From every family unfolded back to the top level with the list's own command (the view's "fold
// all"), which builds the top level again and frees every other line.
void BM_FoldAllFromEveryFamilyUnfolded(benchmark::State& state)
{
    // With the opened family's species unfolded too, their sound-bar lines are reported gone one
    // by one, so fold all reads the lines down to the last of them.
    const bool species_unfolded = state.range(0) != 0;
    const auto list = make_list(full_hd_viewport());
    TOperationTimes times;
    int lines_removed = 0;
    for (auto _ : state)
    {
        build_with_regions_unfolded(*list);
        unfold_every(*list, line_type::family_fold);
        if (species_unfolded)
            unfold_species_of(*list, opened_family);
        const int before = list->line_count();
        state.SetIterationTime(times.measure([&] { list->fold_all(); }));
        lines_removed = before - list->line_count();
    }
    state.counters["lines_removed"] = lines_removed;
    times.report(state, "fold_all", fold_aim_ms);
}

// Folding the opened family again after every species in it was unfolded.
void BM_FoldFamilyWithSpeciesUnfolded(benchmark::State& state)
{
    const auto list = make_list(full_hd_viewport());
    build_with_regions_unfolded(*list);
    const int fold = family_fold_line(*list, opened_family);
    TOperationTimes times;
    int lines_removed = 0;
    for (auto _ : state)
    {
        unfold_family(*list, opened_family);
        unfold_species_of(*list, opened_family);
        const int before = list->line_count();
        state.SetIterationTime(
            times.measure([&] { list->unfold_or_fold(fold, TFoldMode::fold_only); }));
        lines_removed = before - list->line_count();
    }
    state.counters["lines_removed"] = lines_removed;
    times.report(state, "fold", fold_aim_ms);
}

// --- Painting.

// A full-HD list view, shown offscreen, holding the opened family with every species unfolded
// and, when asked, the first families unfolded above it; and the scroll positions of frames
// evenly spread from the family's top to its last screenful.
class TPaintedList
{
  public:
    explicit TPaintedList(int families_above)
        : view_(large_collection().data(), nullptr, large_collection().fonts()),
          image_(frame_size, QImage::Format_ARGB32_Premultiplied)
    {
        view_.resize(frame_size);
        view_.fill_from_settings(large_collection().settings(), std::string());
        view_.show();
        QApplication::processEvents();
        const auto list = make_list(view_.engine().viewport());
        build_with_regions_unfolded(*list);
        for (int number = 1; number <= families_above; ++number)
            unfold_family(*list, number);
        unfold_family(*list, opened_family);
        unfold_species_of(*list, opened_family);
        view_.fill_as_copy(*list);
        QApplication::processEvents();
        spread_frames();
    }

    // Frames are numbered from 0; past the last one they start again.
    void scroll_to_frame(int frame) { view_.scroll_to(positions_.at(frame % positions_.size())); }
    void paint() { view_.render(&image_); }
    // The last paint pass covered the whole view at the current scroll position, and the
    // family fills the view.
    bool painted_the_family() const
    {
        const TShowStrings& list = view_.engine();
        const QRect area = list.paint_state().painted_area;
        const int top = view_.scroll_position();
        const int bottom = top + view_.viewport()->height();
        return area.top() == top && area.bottom() + 1 >= bottom &&
               list.first_line_reaching(top + 1) >= family_fold_ &&
               list.first_line_reaching(bottom) < family_end_;
    }
    int family_height() const { return family_height_; }
    int line_count() const { return view_.engine().line_count(); }

  private:
    void spread_frames()
    {
        const TShowStrings& list = view_.engine();
        family_fold_ = family_fold_line(list, opened_family);
        family_end_ = end_of_family(list, family_fold_);
        const int top = list.line_y(family_fold_);
        const int last = list.line_y(family_end_ - 1) - view_.viewport()->height();
        family_height_ = list.line_y(family_end_ - 1) - top;
        for (int frame = 0; frame < frame_count; ++frame)
            positions_.push_back(top + (last - top) * frame / (frame_count - 1));
    }

    TShowForm view_;
    QImage image_;
    std::vector<int> positions_;
    int family_fold_ = 0;
    int family_end_ = 0;
    int family_height_ = 0;
};

// One iteration paints one frame; a run paints each of the frames once. The argument: families
// unfolded above the opened one.
void BM_PaintFrame(benchmark::State& state)
{
    TPaintedList painted(static_cast<int>(state.range(0)));
    if (painted.family_height() < frame_size.height())
    {
        state.SkipWithError("the unfolded family is shorter than the view");
        return;
    }
    TOperationTimes frame_times;
    int frame = 0;
    for (auto _ : state)
    {
        painted.scroll_to_frame(frame++);
        state.SetIterationTime(frame_times.measure([&] { painted.paint(); }));
        if (!painted.painted_the_family())
        {
            state.SkipWithError("a frame showed no line of the family");
            break;
        }
    }
    state.counters["lines"] = painted.line_count();
    state.counters["family_height_px"] = painted.family_height();
    frame_times.report(state, "frame", frame_aim_ms);
}

// --- Find.

// A name of the last species of the list that no family or species before it holds; empty when
// it has none.
std::string name_of_last_species_only()
{
    const TLargeCollection& collection = large_collection();
    const SHST_TShowStringsData& settings = collection.settings();
    const TVisibleSpeciesAndRecordings& filter = *settings.visible;
    const int family_number = visible_family_count();
    const Tfamily* family =
        nth_visible_family(collection.data(), settings.systematic_order, filter, family_number);
    const int species_index = visible_species_count(family, filter);
    if (!family || species_index == 0)
        return {};
    const Tspecies* species = nth_visible_species(*family, species_index, filter);
    for (const std::string& name : {species->scientific_name, species->common_name})
    {
        const TFindResult found = find_name(collection.data(), name, settings.systematic_order,
                                            settings.names(), filter, TFindPosition{1, 0});
        if (found.found && found.position.family_number == family_number &&
            found.position.species_index == species_index)
            return name;
    }
    return {};
}

// The search of the find dialog from the top to the last species.
void BM_FindLastSpecies(benchmark::State& state)
{
    const TLargeCollection& collection = large_collection();
    const SHST_TShowStringsData& settings = collection.settings();
    const std::string name = name_of_last_species_only();
    if (name.empty())
    {
        state.SkipWithError("the last species has no name of its own to find");
        return;
    }
    TOperationTimes times;
    for (auto _ : state)
        state.SetIterationTime(times.measure(
            [&]
            {
                benchmark::DoNotOptimize(find_name(collection.data(), name,
                                                   settings.systematic_order, settings.names(),
                                                   *settings.visible, TFindPosition{1, 0}));
            }));
    state.SetLabel(name);
    times.report(state, "find", find_aim_ms);
}

// The same search through the list view: it also unfolds the last family, makes the species
// current and scrolls to it.
void BM_FindLastSpeciesInView(benchmark::State& state)
{
    const std::string name = name_of_last_species_only();
    if (name.empty())
    {
        state.SkipWithError("the last species has no name of its own to find");
        return;
    }
    TShowForm view(large_collection().data(), nullptr, large_collection().fonts());
    view.resize(frame_size);
    view.fill_from_settings(large_collection().settings(), std::string());
    view.show();
    QApplication::processEvents();
    TOperationTimes times;
    for (auto _ : state)
    {
        bool found = false;
        state.SetIterationTime(times.measure([&] { found = view.find(name, true); }));
        if (!found)
        {
            state.SkipWithError("the view did not find the last species");
            break;
        }
        view.fold_all();
    }
    times.report(state, "find", find_aim_ms);
}

void measure_operations(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark->ReportAggregatesOnly(true);
}

BENCHMARK(BM_UnfoldAllFamilies)->Apply(measure_operations)->Iterations(1);
// A fixed count: each timed fold is followed by an untimed unfold (and the other way round)
// hundreds of times longer, and a run that went on until the timed part alone reached the
// benchmark's minimum time would take hours.
constexpr int fold_pairs = 200;
BENCHMARK(BM_UnfoldFamily)
    ->Apply(measure_operations)
    ->ArgName("others_unfolded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(fold_pairs);
BENCHMARK(BM_FoldFamily)
    ->Apply(measure_operations)
    ->ArgName("others_unfolded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(fold_pairs);
BENCHMARK(BM_UnfoldEachSpeciesOfFamily)->Apply(measure_operations)->Iterations(1);
BENCHMARK(BM_FoldFamilyWithSpeciesUnfolded)->Apply(measure_operations)->Iterations(5);
BENCHMARK(BM_FoldAllFromEveryFamilyUnfolded)
    ->ArgName("species_of_one_family_unfolded")
    ->Arg(0)
    ->Arg(1)
    ->Apply(measure_operations)
    ->Iterations(1);
BENCHMARK(BM_PaintFrame)
    ->Apply(measure_operations)
    ->ArgName("families_above")
    ->Arg(0)
    ->Arg(families_unfolded_above)
    ->Iterations(frame_count);
BENCHMARK(BM_FindLastSpecies)->Apply(measure_operations);
BENCHMARK(BM_FindLastSpeciesInView)->Apply(measure_operations)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The view paints into images; no window appears.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try
    {
        const int needed = std::max(opened_family, families_unfolded_above);
        if (visible_family_count() < needed)
        {
            std::fprintf(stderr, "bench_list: the collection lists fewer than %d families\n",
                         needed);
            return 1;
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "bench_list: %s\n", error.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
