// Thumbnails: 20 photographs of 640 x 480 decoded to a quarter of their size, as the species list
// shows them, against `djpeg -scale 1/4` on the same files (one run per file, its output thrown
// away); and, for comparison, the same pictures decoded whole and then shrunk.
//
// Each iteration decodes every file on both sides; the counters give milliseconds per thumbnail
// of each side and the ratio (above 1: the program is faster).
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_pictures. Needs djpeg
// (libjpeg-turbo-progs).

#include "pictures/jpeg_pictures.h"
#include "platform/os.h"
#include "writers/jpeg_writer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int photo_count = 20;
constexpr int photo_width = 640;
constexpr int photo_height = 480;
const QSize thumbnail_size(photo_width / 4, photo_height / 4);

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The photographs, written once into a temporary folder.
class TPhotos
{
  public:
    TPhotos()
    {
        folder_ =
            fs::temp_directory_path() / ("velmora-pictures-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        for (int i = 0; i < photo_count; ++i)
        {
            const std::vector<std::uint8_t> jpeg = writers::encode_jpeg(
                writers::photo_like_rgb(photo_width, photo_height, static_cast<unsigned>(i)),
                photo_width, photo_height, 85);
            const fs::path file = folder_ / ("photo" + std::to_string(i) + ".jpg");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()),
                       static_cast<std::streamsize>(jpeg.size()));
            files_.push_back(file.string());
        }
    }
    ~TPhotos()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const std::vector<std::string>& files() const { return files_; }

  private:
    fs::path folder_;
    std::vector<std::string> files_;
};

const TPhotos& photos()
{
    static const TPhotos made;
    return made;
}

bool decode_thumbnails()
{
    for (const std::string& file : photos().files())
    {
        const std::optional<QImage> image = load_jpeg_file(file, thumbnail_size);
        if (!image || image->size() != thumbnail_size)
            return false;
        benchmark::DoNotOptimize(image->constBits());
    }
    return true;
}

bool djpeg_thumbnails()
{
    for (const std::string& file : photos().files())
    {
        const os::TStartResult result =
            os::start_program("djpeg", {"-scale", "1/4", "-outfile", "/dev/null", file}, true);
        if (!result.started || result.exit_code != 0)
            return false;
    }
    return true;
}

bool decode_whole_and_shrink()
{
    for (const std::string& file : photos().files())
    {
        const std::optional<QImage> image = load_jpeg_file(file);
        if (!image)
            return false;
        const QImage shrunk =
            image->scaled(thumbnail_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shrunk.constBits());
    }
    return true;
}

void report(benchmark::State& state, const char* peer, double program_seconds, double peer_seconds)
{
    const double thumbnails = static_cast<double>(state.iterations()) * photo_count;
    state.counters["program_ms_per_thumbnail"] = 1000 * program_seconds / thumbnails;
    state.counters[std::string(peer) + "_ms_per_thumbnail"] = 1000 * peer_seconds / thumbnails;
    state.counters["ratio"] = peer_seconds / program_seconds;
}

// The program's thumbnails against a peer doing the same work on the same files.
void BM_ThumbnailsAgainst(benchmark::State& state, const char* peer_name, bool (*peer_work)(),
                          const char* peer_failure)
{
    photos();
    double program = 0, peer = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        if (!decode_thumbnails())
            state.SkipWithError("a thumbnail did not decode");
        const double seconds = seconds_since(start);
        program += seconds;
        start = Clock::now();
        if (!peer_work())
            state.SkipWithError(peer_failure);
        peer += seconds_since(start);
        state.SetIterationTime(seconds);
    }
    report(state, peer_name, program, peer);
}
BENCHMARK_CAPTURE(BM_ThumbnailsAgainst, Djpeg, "djpeg", djpeg_thumbnails,
                  "djpeg failed (is libjpeg-turbo-progs installed?)")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThumbnailsAgainst, WholeDecodeAndShrink, "whole_and_shrink",
                  decode_whole_and_shrink, "a picture did not decode")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
