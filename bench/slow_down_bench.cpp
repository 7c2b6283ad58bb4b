// Slower playing through the media device service, with the dummy sound driver, beside normal
// speed: the share of one processor core that playing takes, and the time from a play command
// to the first sample handed to the output (the stretcher's start delay is made up before that).
//
// Aims: at an eighth with the pitch kept, at most 5 % of a core, and at most 50 ms more to the
// first sample than at normal speed.
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_slow_down.

#include "platform/media_devices.h"
#include "sound_bench_support.h"
#include "writers/sound_writers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;
using namespace velmora::bench;

// A minute of a trill as a PCM WAVE file, made once a run.
class TrillFile
{
  public:
    static const std::string& path()
    {
        static const TrillFile file;
        return file.path_;
    }
    ~TrillFile() { fs::remove_all(folder_); }

  private:
    TrillFile()
        : folder_(fs::temp_directory_path() /
                  ("velmora-slow-down-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        path_ = (folder_ / "trill.wav").string();
        writers::write_pcm_wave(path_,
                                writers::synthesise_call(writers::TCallKind::trill, 60000, 1));
    }
    fs::path folder_;
    std::string path_;
};

// Arguments: the divisor, and 1 to keep the pitch.
TPlaybackSpeed speed_of(const benchmark::State& state)
{
    return TPlaybackSpeed{static_cast<int>(state.range(0)),
                          state.range(1) != 0 ? TPlaybackMode::keep_pitch : TPlaybackMode::tape};
}

void name_speed(benchmark::State& state)
{
    const TPlaybackSpeed speed = speed_of(state);
    state.SetLabel(
        speed.divisor == 1
            ? "normal speed"
            : "1/" + std::to_string(speed.divisor) +
                  (speed.mode == TPlaybackMode::tape ? " on tape" : " with the pitch kept"));
}

// Open, choose the speed, play from a random place: the time to the first sample.
void BM_FirstSample(benchmark::State& state)
{
    TMediaDevices devices;
    std::mt19937 random(3);
    for (auto _ : state)
    {
        random_pause(random);
        const auto start = Clock::now();
        std::uint32_t id = 0;
        if (devices.open(mci::devtype_wave_audio, TrillFile::path(), false, id) != 0 ||
            devices.set_speed(id, speed_of(state)) != 0 ||
            devices.play(id, true, random() % 50000, false, 0) != 0)
            state.SkipWithError("cannot play");
        state.SetIterationTime(seconds_since(start));
        devices.close(id);
    }
    name_speed(state);
}
BENCHMARK(BM_FirstSample)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({2, 1})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// Playing for a few seconds: the processor time of the whole program (decoder thread with its
// stretcher, output thread) as a share of one core.
void BM_Playing(benchmark::State& state)
{
    constexpr double seconds = 6.0;
    TMediaDevices devices;
    double cpu_share = 0;
    for (auto _ : state)
    {
        std::uint32_t id = 0;
        devices.open(mci::devtype_wave_audio, TrillFile::path(), false, id);
        devices.set_speed(id, speed_of(state));
        const double cpu_before = cpu_seconds();
        const auto start = Clock::now();
        if (devices.play(id, true, 20000, false, 0) != 0)
            state.SkipWithError("cannot play");
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        cpu_share = (cpu_seconds() - cpu_before) / seconds_since(start);
        devices.close(id);
    }
    state.counters["cpu_percent_of_a_core"] = 100 * cpu_share;
    name_speed(state);
}
BENCHMARK(BM_Playing)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return run_sound_benchmarks(argc, argv);
}
