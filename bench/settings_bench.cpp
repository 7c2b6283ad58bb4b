// Writing the settings of one shut-down with one list window and two audio CDs: 22 values in
// all (the window's section and the number of windows, the volume window, the text size, the
// base directory, the audio-CD settings). Value by value, as without batches, the file is
// replaced 19 times (the window's place, state and view went in one replacement already); in
// the two batches of closing the window and shutting down, twice. Every replacement waits for
// the disk (fsync), so the figures are the disk's: run it in a folder on a real disk, not tmpfs.
//
// Run: build with -DVELMORA_BENCH=ON, then from a folder on the disk
//   VELMORA_BENCH_DIR=/some/folder/on/disk bench/bench_settings
// (without VELMORA_BENCH_DIR the current folder is used).

#include "core/settings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;

// A settings file as one run of the program leaves it.
constexpr const char* settings_of_a_run = "[GENERAL]\n"
                                          "Windows=1\n"
                                          "Show Volume Control=Yes\n"
                                          "Volume Control Coordinates=960,540\n"
                                          "Output Volume=100\n"
                                          "Text Size=15\n"
                                          "Just Installed=No\n"
                                          "Base Directory=/media/cdrom/\n"
                                          "\n"
                                          "[WINDOW 1]\n"
                                          "Coord=240,135,1680,945\n"
                                          "Maximized=Yes\n"
                                          "Visible=3,12,17\n"
                                          "Other Language=Yes\n"
                                          "Scientific=Yes\n"
                                          "Main=Other Language\n"
                                          "Systematic Order=2\n"
                                          "Show Threatened Bird Indications=Yes\n"
                                          "Used Audio CDs=1-2\n"
                                          "Selected Area=\n"
                                          "\n"
                                          "[AUDIO CDS]\n"
                                          "CDs on Hard Disk=\n"
                                          "Short Name 1=CD1\n"
                                          "Hard Disk Directory 1=\n"
                                          "Short Name 2=CD2\n"
                                          "Hard Disk Directory 2=\n";

void close_the_window(bool batched)
{
    {
        // Written together already before there were batches.
        const TIniWriteBatch window_place;
        GLB_write_ini_integer("GENERAL", "Windows", 1);
        GLB_write_ini_string("WINDOW 1", "Coord", "240,135,1680,945");
        GLB_write_ini_bool("WINDOW 1", "Maximized", true);
        GLB_write_ini_string("WINDOW 1", "Visible", "3,12,17");
    }
    const std::optional<TIniWriteBatch> batch =
        batched ? std::optional<TIniWriteBatch>(std::in_place) : std::nullopt;
    GLB_write_ini_bool("WINDOW 1", "Other Language", true);
    GLB_write_ini_bool("WINDOW 1", "Scientific", true);
    GLB_write_ini_string("WINDOW 1", "Main", "Other Language");
    GLB_write_ini_integer("WINDOW 1", "Systematic Order", 2);
    GLB_write_ini_bool("WINDOW 1", "Show Threatened Bird Indications", true);
    GLB_write_ini_string("WINDOW 1", "Used Audio CDs", "1-2");
    GLB_write_ini_string("WINDOW 1", "Selected Area", "");
}

void shut_down(bool batched)
{
    const std::optional<TIniWriteBatch> batch =
        batched ? std::optional<TIniWriteBatch>(std::in_place) : std::nullopt;
    GLB_write_ini_bool("GENERAL", "Show Volume Control", true);
    GLB_write_ini_string("GENERAL", "Volume Control Coordinates", "960,540");
    GLB_write_ini_integer("GENERAL", "Output Volume", 100);
    GLB_write_ini_integer("GENERAL", "Text Size", 15);
    GLB_write_ini_bool("GENERAL", "Just Installed", false);
    GLB_write_ini_string("GENERAL", "Base Directory", "/media/cdrom/");
    GLB_write_ini_string("AUDIO CDS", "CDs on Hard Disk", "");
    for (const char* n : {"1", "2"})
    {
        GLB_write_ini_string("AUDIO CDS", std::string("Short Name ") + n, std::string("CD") + n);
        GLB_write_ini_string("AUDIO CDS", std::string("Hard Disk Directory ") + n, "");
    }
}

fs::path bench_folder()
{
    const char* chosen = std::getenv("VELMORA_BENCH_DIR");
    return fs::path(chosen ? chosen : ".") /
           ("velmora-settings-bench-" + std::to_string(::getpid()));
}

void BM_ShutDownSettings(benchmark::State& state)
{
    const bool batched = state.range(0) != 0;
    const fs::path folder = bench_folder();
    fs::create_directories(folder);
    const std::string file = (folder / "Velmora.ini").string();
    std::ofstream(file, std::ios::binary) << settings_of_a_run;
    GLB_set_settings_file(file, false);
    for (auto _ : state)
    {
        close_the_window(batched);
        shut_down(batched);
    }
    state.SetLabel(batched ? "2 replacements (batches)" : "19 replacements (value by value)");
    GLB_set_settings_file("", false);
    fs::remove_all(folder);
}
BENCHMARK(BM_ShutDownSettings)
    ->ArgName("batched")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
