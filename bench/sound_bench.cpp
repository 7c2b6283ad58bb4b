// Playing sound files through the media device service, with the dummy sound driver: how long
// from a play command until the first sample is handed to the output (open included or not),
// seeking in a ten-minute MP3-in-WAVE file, the share of one processor core that playing takes,
// how far the shown position lags behind the time played, and the same time to the first
// sample for a stretch of an audio CD (a CD image as the drive).
//
// Aims: under 50 ms to sound, under 20 ms a seek, under 3 % of a core.
//
// The play figures include waiting for the output's next period (1024 frames, 23 ms): a play
// returns only once its first sample has been taken. The decoder figures leave that wait out.
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_sound (the sound files are made first,
// which takes some seconds).

#include "platform/audio_output.h"
#include "platform/cd_drive.h"
#include "platform/media_decoder.h"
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

// The sound files, made once a run in a temporary folder.
class Sounds
{
  public:
    static const Sounds& get()
    {
        static const Sounds sounds;
        return sounds;
    }
    ~Sounds() { fs::remove_all(folder_); }

    std::string pcm_wave;    // one minute
    std::string mp3_in_wave; // ten minutes, 128 kbit/s

  private:
    Sounds()
        : folder_(fs::temp_directory_path() / ("velmora-sound-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        pcm_wave = (folder_ / "minute.wav").string();
        mp3_in_wave = (folder_ / "ten_minutes_mp3.wav").string();
        writers::write_pcm_wave(pcm_wave,
                                writers::synthesise_call(writers::TCallKind::trill, 60000, 1));
        writers::write_mp3_in_wave(mp3_in_wave, writers::synthesise_tone(440.0, 600000));
    }
    fs::path folder_;
};

const std::string& sound_of(const benchmark::State& state)
{
    return state.range(0) == 0 ? Sounds::get().pcm_wave : Sounds::get().mp3_in_wave;
}

void name_sound(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "PCM WAVE, 1 min" : "MP3-in-WAVE, 10 min");
}

// Open, then play from the start: the time to the first sample handed to the output.
void BM_OpenAndPlay(benchmark::State& state)
{
    const std::string& path = sound_of(state);
    TMediaDevices devices;
    std::mt19937 random(3);
    for (auto _ : state)
    {
        random_pause(random);
        const auto start = Clock::now();
        std::uint32_t id = 0;
        if (devices.open(mci::devtype_wave_audio, path, false, id) != 0 ||
            devices.play(id, true, 0, false, 0) != 0)
            state.SkipWithError("cannot play");
        state.SetIterationTime(seconds_since(start));
        devices.close(id);
    }
    name_sound(state);
}
BENCHMARK(BM_OpenAndPlay)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// A seek to a random place of the open file, then play: the time to the first sample there.
void BM_SeekAndPlay(benchmark::State& state)
{
    const std::string& path = sound_of(state);
    TMediaDevices devices;
    std::uint32_t id = 0;
    std::uint32_t length = 0;
    devices.open(mci::devtype_wave_audio, path, false, id);
    devices.status(id, 0, mci::status_length, length);
    std::mt19937 random(5);
    for (auto _ : state)
    {
        const std::uint32_t to = random() % (length - 1000);
        random_pause(random);
        const auto start = Clock::now();
        if (devices.seek(id, to) != 0 || devices.play(id, false, 0, false, 0) != 0)
            state.SkipWithError("cannot play");
        state.SetIterationTime(seconds_since(start));
    }
    devices.close(id);
    name_sound(state);
}
BENCHMARK(BM_SeekAndPlay)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The decoder alone: a seek to a random place and the first piece of sound decoded there.
void BM_DecoderSeek(benchmark::State& state)
{
    int error = 0;
    auto decoder = TSoundDecoder::open(sound_of(state), true, error);
    if (!decoder)
    {
        state.SkipWithError("cannot open");
        return;
    }
    std::mt19937 random(9);
    std::vector<std::int16_t> piece;
    for (auto _ : state)
    {
        const std::int64_t from = random() % (decoder->length_samples() - 44100);
        decoder->start(from, decoder->length_samples());
        piece.clear();
        decoder->decode(piece);
        benchmark::DoNotOptimize(piece.data());
    }
    name_sound(state);
}
BENCHMARK(BM_DecoderSeek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The decoder alone: opening, which finds the exact length.
void BM_DecoderOpen(benchmark::State& state)
{
    for (auto _ : state)
    {
        int error = 0;
        auto decoder = TSoundDecoder::open(sound_of(state), true, error);
        benchmark::DoNotOptimize(decoder.get());
    }
    name_sound(state);
}
BENCHMARK(BM_DecoderOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Playing for a few seconds: the processor time of the whole program (decoder thread, output
// thread, nothing else runs) as a share of one core, and the shown position against the time
// played (the clock since the first sample).
void BM_Playing(benchmark::State& state)
{
    constexpr double seconds = 4.0;
    const std::string& path = sound_of(state);
    TMediaDevices devices;
    double cpu_share = 0;
    double lag_sum = 0;
    double lag_max = 0;
    int lag_samples = 0;
    for (auto _ : state)
    {
        std::uint32_t id = 0;
        devices.open(mci::devtype_wave_audio, path, false, id);
        const double cpu_before = cpu_seconds();
        const std::uint32_t from = 20000;
        if (devices.play(id, true, from, false, 0) != 0)
            state.SkipWithError("cannot play");
        const auto start = Clock::now();
        while (seconds_since(start) < seconds)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::uint32_t position = 0;
            devices.status(id, 0, mci::status_position, position);
            const double lag = 1000 * seconds_since(start) - (position - from);
            lag_sum += lag;
            lag_max = std::max(lag_max, lag);
            ++lag_samples;
        }
        cpu_share = (cpu_seconds() - cpu_before) / seconds_since(start);
        devices.close(id);
    }
    state.counters["cpu_percent_of_a_core"] = 100 * cpu_share;
    state.counters["position_lag_mean_ms"] = lag_sum / lag_samples;
    state.counters["position_lag_max_ms"] = lag_max;
    state.counters["output_latency_ms"] =
        1000.0 * TAudioOutput::instance().latency_frames() / AUDIO_sample_rate;
    name_sound(state);
}
BENCHMARK(BM_Playing)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Audio-CD stretches, a CUE/BIN image acting as the drive: twenty tracks of twenty seconds
// (70 MB), made once a run.
class CdImage
{
  public:
    static const CdImage& get()
    {
        static const CdImage image;
        return image;
    }
    ~CdImage() { fs::remove_all(folder_); }

    std::string cue; // empty when it could not be written

  private:
    CdImage()
        : folder_(fs::temp_directory_path() / ("velmora-cd-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        std::vector<writers::TCdImageTrack> tracks;
        for (int i = 0; i < 20; ++i)
            tracks.push_back(writers::cd_track_of_length(20000, 220.0 + 20 * i));
        cue = (folder_ / "disc.cue").string();
        if (!writers::write_cd_image(cue, (folder_ / "disc.bin").string(), tracks))
            cue.clear();
    }
    fs::path folder_;
};

// The image as the last CD drive: the device type a player opens it by.
std::uint32_t cd_image_device_type(benchmark::State& state)
{
    if (CdImage::get().cue.empty())
    {
        state.SkipWithError("cannot write the CD image");
        return 0;
    }
    CD_set_image_list({CdImage::get().cue});
    const auto ordinal = static_cast<std::uint32_t>(CD_audio_drives().size() - 1);
    return mci::devtype_cd_audio + (ordinal << 16);
}

// A five-second stretch of a track (range 0: track 1 or 20), asked for in TMSF as the player
// does; range 1 = 1: the drive is opened (its table of contents read) for every play, as when a
// sound bar is first clicked. The time to the first sample handed to the output.
void BM_CdImagePlay(benchmark::State& state)
{
    const std::uint32_t device_type = cd_image_device_type(state);
    const int track = static_cast<int>(state.range(0));
    const bool open_each_time = state.range(1) != 0;
    TMediaDevices devices;
    std::uint32_t id = 0;
    std::mt19937 random(11);
    for (auto _ : state)
    {
        random_pause(random);
        const int second = static_cast<int>(random() % 15);
        const auto start = Clock::now();
        if (open_each_time || id == 0)
        {
            if (devices.open(device_type, "", true, id) != 0 ||
                devices.set_time_format(id, mci::format_tmsf) != 0)
            {
                state.SkipWithError("cannot open the image");
                break;
            }
        }
        if (devices.play(id, true, mci_make_tmsf(track, 0, second, 0), true,
                         mci_make_tmsf(track, 0, second + 5, 0)) != 0)
            state.SkipWithError("cannot play");
        state.SetIterationTime(seconds_since(start));
        devices.stop(id);
        if (open_each_time)
            devices.close(id);
    }
    if (!open_each_time)
        devices.close(id);
    state.SetLabel("CD image, track " + std::to_string(track) +
                   (open_each_time ? ", opened each time" : ""));
}
BENCHMARK(BM_CdImagePlay)
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The image alone: the reads of the first sectors of a stretch, here and there on the disc.
void BM_CdImageRead(benchmark::State& state)
{
    auto disc = CdImage::get().cue.empty() ? nullptr : TCdDisc::open(CdImage::get().cue);
    if (!disc)
    {
        state.SkipWithError("cannot open the CD image");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> sectors(static_cast<std::size_t>(count) * CD_bytes_per_sector);
    std::int32_t lba = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(disc->read_audio(lba, count, sectors.data()));
        lba = (lba + 997) % (disc->end() - count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sectors.size()));
}
BENCHMARK(BM_CdImageRead)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return run_sound_benchmarks(argc, argv);
}
