// Copying the collection to the hard disk: a generated disc scaled up with large sound files
// (2 GB by default) copied by the command's worker with its window, against `cp -r` of the same
// folders into a folder of its own; then the copy run again onto the complete copy, against
// `rsync -a` onto a complete copy of its own (both find everything there already).
//
// Each iteration runs both sides once; the counters give megabytes per second of each side over
// all iterations, the ratio (the program's throughput over the other's: above 1, the program is
// faster) and the block size of the copy routine. The page cache holds the disc for both sides;
// written data is synced to the disk before each side starts. The disk of a shared machine
// varies from run to run: compare the figures of one run.
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_copy. VELMORA_BENCH_COPY_MB sets the size
// of the disc in megabytes; the disc and the copies (four times that) go to the system's
// temporary folder, or to VELMORA_BENCH_COPY_DIR. Needs rsync.

#include "copying/copy_files_thread.h"
#include "copying/media_folders.h"
#include "copying/message_while_copying_form.h"
#include "core/edition.h"
#include "core/files.h"
#include "core/textfile.h"
#include "gui_bench_main.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "writers/demo_collection.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t megabyte = 1024 * 1024;
constexpr std::uint64_t large_file_megabytes = 64;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::uint64_t wanted_megabytes()
{
    const char* text = std::getenv("VELMORA_BENCH_COPY_MB");
    return text ? std::strtoull(text, nullptr, 10) : 2048;
}

fs::path work_folder()
{
    const char* folder = std::getenv("VELMORA_BENCH_COPY_DIR");
    return fs::path(folder ? folder : fs::temp_directory_path().string()) /
           ("velmora-copy-bench-" + std::to_string(getpid()));
}

// The demo disc with its sound files, and tapes of large recordings until it holds the size
// asked for.
class TScaledDisc
{
  public:
    TScaledDisc() : folder_(work_folder())
    {
        demo::TDemoOptions options;
        options.sounds = true;
        demo::generate_demo_collection(options, disc());
        std::string block(large_file_megabytes * megabyte, '\0');
        std::mt19937_64 random(20240611);
        for (std::size_t i = 0; i + 8 <= block.size(); i += 8)
        {
            const std::uint64_t value = random();
            block.replace(i, 8, reinterpret_cast<const char*>(&value), 8);
        }
        for (int n = 1; GLB_size_of_folder_tree(disc()) < wanted_megabytes() * megabyte; ++n)
        {
            const fs::path tape = fs::path(disc()) / "tapes" / ("L" + std::to_string(n / 10));
            fs::create_directories(tape);
            block[0] = static_cast<char>(n);
            std::ofstream(tape / (std::to_string(n) + "_MF.WAV"), std::ios::binary) << block;
        }
        for (const TMediaFolder& folder : CPY_media_folders_to_copy(disc(), disc()))
        {
            media_folders_.push_back(folder.source);
            media_bytes_ += GLB_size_of_folder_tree(folder.source);
        }
    }
    ~TScaledDisc()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    TScaledDisc(const TScaledDisc&) = delete;
    TScaledDisc& operator=(const TScaledDisc&) = delete;

    std::string disc() const { return (folder_ / "disc").string() + "/"; }
    // An empty folder of that name.
    std::string fresh(const std::string& name) const
    {
        const fs::path path = folder_ / name;
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::create_directories(path);
        return path.string() + "/";
    }
    const std::vector<std::string>& media_folders() const { return media_folders_; }
    double media_megabytes() const { return static_cast<double>(media_bytes_) / megabyte; }

  private:
    fs::path folder_;
    std::vector<std::string> media_folders_;
    std::uint64_t media_bytes_ = 0;
};

TScaledDisc& scaled_disc()
{
    static TScaledDisc made;
    return made;
}

// The copy as the command makes it, with its window; the seconds it took, or -1 on failure.
double program_copy(const std::string& target)
{
    ::sync();
    const auto start = Clock::now();
    TCopyFilesToHardDiskThread thread(scaled_disc().disc(), target);
    TMessageWhileCopyingForm window(thread, GLB_count_files(scaled_disc().disc(), true));
    window.exec();
    thread.wait_for_end();
    return window.succeeded() ? seconds_since(start) : -1;
}

// The other program on the media folders; the seconds it took, or -1 on failure.
double peer_copy(const std::string& program, const std::vector<std::string>& options,
                 const std::string& target)
{
    std::vector<std::string> arguments = options;
    for (const std::string& folder : scaled_disc().media_folders())
        arguments.push_back(folder);
    arguments.push_back(target);
    ::sync();
    const auto start = Clock::now();
    const os::TStartResult result = os::start_program(program, arguments, true);
    const double seconds = seconds_since(start);
    return result.started && result.exit_code == 0 ? seconds : -1;
}

void report(benchmark::State& state, double program_seconds, double peer_seconds,
            const std::string& peer)
{
    const double megabytes =
        scaled_disc().media_megabytes() * static_cast<double>(state.iterations());
    state.counters["MB"] = scaled_disc().media_megabytes();
    state.counters["program_MB_per_s"] = megabytes / program_seconds;
    state.counters[peer + "_MB_per_s"] = megabytes / peer_seconds;
    state.counters["ratio"] = peer_seconds / program_seconds;
    state.counters["block_size"] = static_cast<double>(GLB_copy_block_size);
}

void BM_CopyAgainstCp(benchmark::State& state)
{
    double program_total = 0;
    double peer_total = 0;
    bool program_first = true;
    for (auto _ : state)
    {
        // The sides take turns at going first, so that neither always meets the disk as the
        // other left it.
        double program = 0;
        double peer = 0;
        if (program_first)
            program = program_copy(scaled_disc().fresh("program"));
        peer = peer_copy("cp", {"-r"}, scaled_disc().fresh("cp"));
        if (!program_first)
            program = program_copy(scaled_disc().fresh("program"));
        program_first = !program_first;
        if (program < 0 || peer < 0)
        {
            state.SkipWithError("a copy failed");
            return;
        }
        state.SetIterationTime(program);
        program_total += program;
        peer_total += peer;
    }
    report(state, program_total, peer_total, "cp");
}
BENCHMARK(BM_CopyAgainstCp)->UseManualTime()->Iterations(6)->Unit(benchmark::kSecond);

void BM_SecondRunAgainstRsync(benchmark::State& state)
{
    const std::string program_target = scaled_disc().fresh("program-again");
    const std::string rsync_target = scaled_disc().fresh("rsync");
    if (program_copy(program_target) < 0 || peer_copy("rsync", {"-a"}, rsync_target) < 0)
    {
        state.SkipWithError("the first copy failed");
        return;
    }
    double program_total = 0;
    double peer_total = 0;
    for (auto _ : state)
    {
        const double program = program_copy(program_target);
        const double peer = peer_copy("rsync", {"-a"}, rsync_target);
        if (program < 0 || peer < 0)
        {
            state.SkipWithError("a copy failed");
            return;
        }
        state.SetIterationTime(program);
        program_total += program;
        peer_total += peer;
    }
    report(state, program_total, peer_total, "rsync");
}
BENCHMARK(BM_SecondRunAgainstRsync)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    velmora::bench::TQuietMessages quiet;
    GLB_set_messages(&quiet);
    const Ttextfile_handler texts = Ttextfile_handler::from_text(
        read_text(fs::path(VELMORA_SOURCE_DIR) / "resources" / "Velmora.txt"));
    GLB_set_textfile(&texts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GLB_set_textfile(nullptr);
    return 0;
}
