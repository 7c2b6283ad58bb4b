// The big pictures:
// - opening the big picture window on a 10-megapixel JPEG photograph until its first painting
//   is done (load, decode, show maximized on the offscreen 800 x 600 screen, paint fitted);
// - decompressing a 20 MB bitmap stored in the program's compressed file format (the read of
//   the file, the decoding and the bitmap's check), in megabytes of picture a second, against
//   `cat` of the same file to /dev/null in the same run.
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_big_pictures.

#include "big_picture/big_picture_form.h"
#include "core/base_directory.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "data/collection.h"
#include "gui_bench_main.h"
#include "pictures/bitmap_files.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "writers/bitmap_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/lzw_compressor.h"

#include <QApplication>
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

constexpr int photo_width = 3872;
constexpr int photo_height = 2592;
// An 8-bit map of 5,000 x 4,000 pixels is 20 MB.
constexpr int map_width = 5000;
constexpr int map_height = 4000;
constexpr double megabyte = 1024.0 * 1024.0;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A disc with one species and its one photograph, and a settings file of its own.
class TPhotoDisc
{
  public:
    TPhotoDisc()
    {
        folder_ = fs::temp_directory_path() / ("velmora-big-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        GLB_set_settings_file((folder_ / "Velmora.ini").string(), false);
        GLB_set_base_directory(folder_.string() + "/");
        species_.folder_name = "Turdidae";
        species_.unique_id = 4711;
        auto picture = std::make_unique<Tbig_picture>();
        picture->species = &species_;
        Tbig_picture& added = data_.append_picture(std::move(picture));
        write_file(folder_ / big_picture_relative_path(added),
                   writers::encode_jpeg(writers::photo_like_rgb(photo_width, photo_height, 7),
                                        photo_width, photo_height, 85));
        photo_bytes_ = fs::file_size(folder_ / big_picture_relative_path(added));
    }
    ~TPhotoDisc()
    {
        GLB_set_base_directory({});
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Tspecies& species() { return species_; }
    std::uintmax_t photo_bytes() const { return photo_bytes_; }
    // Written on first use.
    const std::string& map_file()
    {
        if (map_file_.empty())
            write_compressed_map();
        return map_file_;
    }
    std::size_t map_bytes() const { return map_bytes_; }

  private:
    // Land, sea and borders, with the grain of a scanned map on the land so that the file does
    // not shrink to almost nothing.
    void write_compressed_map()
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(map_width) * map_height);
        unsigned noise = 12345;
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                const bool land = (x - 2500) * (x - 2500) / 4 + (y - 2000) * (y - 2000) < 3000000;
                const bool border = land && (x % 617 == 0 || y % 433 == 0);
                const auto grain = static_cast<std::uint8_t>((noise >> 29) % 4);
                pixels[static_cast<std::size_t>(y) * map_width + static_cast<std::size_t>(x)] =
                    border ? 3
                    : land ? static_cast<std::uint8_t>(4 + grain)
                           : 0;
            }
        writers::TBitmapDescription description;
        description.width = map_width;
        description.height = map_height;
        description.colours = {0x3060C0, 0x70A050, 0x90B060, 0x202020,
                               0x68A048, 0x70A050, 0x78A858, 0x80B060};
        description.pixels = writers::pad_rows(pixels, map_width, map_height);
        const std::vector<std::uint8_t> bitmap = writers::bitmap_file_bytes(description);
        map_bytes_ = bitmap.size();
        map_file_ = (folder_ / "distmaps" / "map.bmp").string();
        fs::create_directories(folder_ / "distmaps");
        writers::write_compressed_file(map_file_, bitmap);
    }

    fs::path folder_;
    Tdata data_;
    Tspecies species_;
    std::uintmax_t photo_bytes_ = 0;
    std::string map_file_;
    std::size_t map_bytes_ = 0;
};

TPhotoDisc& disc()
{
    static TPhotoDisc made;
    return made;
}

void BM_BigPictureWindowToFirstPaint(benchmark::State& state)
{
    TPhotoDisc& photo_disc = disc();
    TBigPictureShared shared;
    double loading = 0;
    for (auto _ : state)
    {
        // The folder listings are read again each time, as at the first opening in a run.
        GLB_media_resolver().forget();
        const Clock::time_point start = Clock::now();
        TBigPictureForm window(shared);
        TBigPictureOpening opening;
        opening.species = &photo_disc.species();
        if (!window.init_big_picture(opening))
        {
            state.SkipWithError("the photograph did not open");
            break;
        }
        loading += seconds_since(start);
        window.showMaximized();
        // The first painting comes with the window's exposure, from the event loop.
        while (window.drawn_rect().isEmpty() && seconds_since(start) < 5)
            QApplication::processEvents();
        state.SetIterationTime(seconds_since(start));
        if (window.drawn_rect().isEmpty())
            state.SkipWithError("nothing was painted");
    }
    state.counters["loading_ms"] = 1000 * loading / static_cast<double>(state.iterations());
    state.counters["megapixels"] = photo_width * photo_height / 1e6;
    state.counters["jpeg_MB"] = static_cast<double>(photo_disc.photo_bytes()) / megabyte;
}
BENCHMARK(BM_BigPictureWindowToFirstPaint)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_CompressedPictureAgainstCat(benchmark::State& state)
{
    TPhotoDisc& photo_disc = disc();
    photo_disc.map_file();
    double program = 0, cat = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        TMemoryBlock block;
        if (load_dib_file(photo_disc.map_file(), false, block) != 0)
            state.SkipWithError("the compressed bitmap did not load");
        const double seconds = seconds_since(start);
        program += seconds;
        benchmark::DoNotOptimize(block.data());
        start = Clock::now();
        const os::TStartResult result =
            os::start_program("sh", {"-c", "cat \"$0\" > /dev/null", photo_disc.map_file()}, true);
        if (!result.started || result.exit_code != 0)
            state.SkipWithError("cat failed");
        cat += seconds_since(start);
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double compressed_bytes = static_cast<double>(fs::file_size(photo_disc.map_file()));
    state.counters["picture_MB"] = static_cast<double>(photo_disc.map_bytes()) / megabyte;
    state.counters["file_MB"] = compressed_bytes / megabyte;
    state.counters["program_MB_per_s"] =
        iterations * static_cast<double>(photo_disc.map_bytes()) / megabyte / program;
    state.counters["cat_file_MB_per_s"] = iterations * compressed_bytes / megabyte / cat;
    state.counters["program_file_MB_per_s"] = iterations * compressed_bytes / megabyte / program;
}
BENCHMARK(BM_CompressedPictureAgainstCat)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::run_gui_benchmarks(argc, argv);
}
