// The "Make mp3s" window: run offscreen over the recordings of a generated collection until it
// has finished, against the export code alone making the same files (MakeOne over the same
// walk, as the window calls it). The person answers the first failure with "go on without
// asking again".
//
// Reports the window's and the export code's seconds and their ratio (the window's time over
// the export's: 1 is as fast as its own export).
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_make_all_mp3s.

#include "core/edition.h"
#include "core/globals.h"
#include "export/make_all_mp3_files_form.h"
#include "export/mp3_files.h"
#include "export/mp3_recording_walk.h"
#include "export_collection.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace
{

using namespace velmora;
using namespace velmora::bench;

// Goes on at every failure, without being asked again.
class TGoOnMessages final : public TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return mb::default_answer(flags);
    }
    TCheckedAnswer show_with_check(const std::string&, const std::string&, int,
                                   const std::string&) override
    {
        return {mb::id_no, true};
    }
};

std::string fresh_mp3_folder()
{
    const std::string folder = GLB_default_folder("MP3/" + GLB_edition().english_title + " 1");
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_MakeAllMP3sWindowAgainstItsExport(benchmark::State& state)
{
    TExportCollection& made = collection();
    TGoOnMessages go_on;
    GLB_set_messages(&go_on);
    const int order = made.settings().systematic_order;
    const TVisibleSpeciesAndRecordings& filter = *made.settings().visible;
    for (auto _ : state)
    {
        // The export code alone, over the same recordings.
        fresh_mp3_folder();
        TMP3FileMaker export_maker;
        TMP3RecordingWalk walk(made.data(), order, filter);
        int files = 0;
        std::string failure;
        auto start = Clock::now();
        for (walk.start(); !walk.done(); walk.step())
            if (export_maker.MakeOne(*walk.current(), false, failure, made.descriptions()) ==
                TMP3FileMaker::TResult::made)
                ++files;
        const double export_seconds = seconds_since(start);

        fresh_mp3_folder();
        TMP3FileMaker window_maker;
        start = Clock::now();
        {
            TMakeAllMP3FilesForm form(made.data(), window_maker);
            form.init_additional(order, filter, made.descriptions());
            form.show();
            while (form.running())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (form.made() != files)
                state.SkipWithError("the window made other files than its export");
            state.counters["recordings"] = form.total();
        }
        const double window_seconds = seconds_since(start);

        state.SetIterationTime(window_seconds);
        state.counters["files"] = files;
        state.counters["window_s"] = window_seconds;
        state.counters["export_s"] = export_seconds;
        state.counters["window_over_export"] = window_seconds / export_seconds;
    }
    GLB_set_messages(nullptr);
}
BENCHMARK(BM_MakeAllMP3sWindowAgainstItsExport)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::run_gui_benchmarks(argc, argv);
}
