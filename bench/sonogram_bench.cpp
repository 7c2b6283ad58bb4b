// Sonograms: the first sonogram of a 20-second recording, decoding included, on one thread (aim:
// at most 50 ms), and a 5-minute recording computed side by side with
// `sox FILE -n spectrogram -x W -y H -o out.png` on the same file.
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_sonogram (the sound files are made first).

#include "platform/os.h"
#include "sonogram/sonogram.h"
#include "writers/sound_writers.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

const std::string& folder()
{
    static const std::string path = []
    {
        const fs::path made =
            fs::temp_directory_path() / ("velmora-sonogram-bench-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made.string();
    }();
    return path;
}

// A call over a hiss, as the collection's recordings are.
std::string recording_of(int seconds)
{
    const std::string path = folder() + "/call_" + std::to_string(seconds) + ".wav";
    if (!fs::exists(path))
        writers::write_pcm_wave(
            path, writers::synthesise_call(writers::TCallKind::trill, seconds * 1000, 3));
    return path;
}

void compute(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        TSonogram sonogram;
        if (compute_sonogram(TSonogramSource::sound_file(path), {}, nullptr, sonogram) !=
            TSonogramOutcome::done)
            state.SkipWithError("no sonogram");
        benchmark::DoNotOptimize(sonogram.levels.data());
        state.counters["columns"] = sonogram.columns;
    }
}

void BM_FirstSonogramOf20Seconds(benchmark::State& state)
{
    compute(state, recording_of(20));
}
BENCHMARK(BM_FirstSonogramOf20Seconds)->Unit(benchmark::kMillisecond);

void BM_SonogramOf5Minutes(benchmark::State& state)
{
    compute(state, recording_of(300));
}
BENCHMARK(BM_SonogramOf5Minutes)->Unit(benchmark::kMillisecond);

// sox draws a picture of the same size as our matrix would fill (columns x bins, capped by sox).
void BM_SoxSpectrogramOf5Minutes(benchmark::State& state)
{
    const std::string path = recording_of(300);
    const std::string picture = folder() + "/sox.png";
    for (auto _ : state)
    {
        const auto run = os::start_program(
            "sox", {path, "-n", "spectrogram", "-x", "5000", "-y", "257", "-o", picture}, true);
        if (!run.started || run.exit_code != 0)
            state.SkipWithError("sox did not run");
    }
}
BENCHMARK(BM_SoxSpectrogramOf5Minutes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
