// The distribution map window:
// - composing a map with a species' 1-megapixel distribution drawing (read from the disc,
//   stretched onto the main map and the overview, merged as the hatch);
// - opening the window to its first painting (composing, laying out, showing, painting).
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_map_window.

#include "core/base_directory.h"
#include "core/edition.h"
#include "core/media_files.h"
#include "data/records.h"
#include "gui_bench_main.h"
#include "maps/map_form.h"
#include "platform/messages.h"
#include "writers/bitmap_writer.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

constexpr int drawing_side = 1000; // one megapixel

// A species whose two mask drawings of a megapixel each lie in a folder of their own.
class TMapDisc
{
  public:
    TMapDisc()
        : folder_(fs::temp_directory_path() / ("velmora-map-bench-" + std::to_string(getpid())))
    {
        TEdition edition;
        edition.number = 104;
        GLB_set_edition(edition);
        GLB_set_base_directory(folder_.string() + "/");
        species_.unique_id = 4711;
        species_.folder_name = "PSITTACI";
        species_.distribution_map_count = 2;
        species_.distribution_maps[1] = {true, &north_};
        species_.distribution_maps[2] = {true, &west_};
        for (int n = 1; n <= 2; ++n)
            write(folder_ / "distmaps" / "PSITTACI" / ("4711-" + std::to_string(n) + ".bmp"));
    }
    ~TMapDisc() { fs::remove_all(folder_); }
    Tspecies& species() { return species_; }

  private:
    static void write(const fs::path& path)
    {
        writers::TBitmapDescription bitmap;
        bitmap.width = drawing_side;
        bitmap.height = drawing_side;
        bitmap.colours = {0xFFFFFF, 0xFF0000, 0x0000FF};
        bitmap.clr_used = 3;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(drawing_side * drawing_side));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<std::uint8_t>((i / drawing_side + i % drawing_side) % 3);
        bitmap.pixels = writers::pad_rows(rows, drawing_side, drawing_side);
        const std::vector<std::uint8_t> bytes = writers::bitmap_file_bytes(bitmap);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
    Tmap_data north_{"North", 2, -78, 12, -70, 4};
    Tmap_data west_{"West", 9, -82, 13, -60, -20};
    Tspecies species_;
};

TMapDisc& disc()
{
    static TMapDisc map_disc;
    return map_disc;
}

void BM_ComposeMapWithMegapixelDrawing(benchmark::State& state)
{
    Tspecies& species = disc().species();
    TMapForm window(nullptr);
    for (auto _ : state)
        window.show_map(&species, nullptr, false, "Species");
    benchmark::DoNotOptimize(window.picture().constBits());
}
BENCHMARK(BM_ComposeMapWithMegapixelDrawing)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MapWindowToFirstPaint(benchmark::State& state)
{
    Tspecies& species = disc().species();
    for (auto _ : state)
    {
        TMapForm window(nullptr);
        window.show_map(&species, nullptr, false, "Species");
        window.show();
        // Painting the window once, as its exposure does.
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_MapWindowToFirstPaint)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::run_gui_benchmarks(argc, argv);
}
