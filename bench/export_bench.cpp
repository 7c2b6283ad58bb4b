// Making MP3 files: 1,000 recordings of a generated collection exported one by one as the "Make
// mp3s" window does, against `cp` of the files made (the same bytes, one run per folder) and,
// when python3-mutagen is installed, against bench/export_peer.py doing the same work in one
// Python process; and a play list of 60 rows prepared for an audio CD, against
// `cp --parents` of the same sound files.
//
// Each benchmark runs every side once per iteration and reports files per second of each and
// the ratio to each peer (above 1: the program is faster).
//
// Run: build with -DVELMORA_BENCH=ON, then bench/bench_export (the collection with its sound
// files is made first, which takes a minute).

#include "core/base_directory.h"
#include "core/edition.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "data/media_paths.h"
#include "export/mp3_files.h"
#include "export/prepare_for_audio_cd.h"
#include "export_collection.h"
#include "gui_bench_main.h"
#include "list/recording_texts.h"
#include "list/show_strings_data.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "platform/text_encoding.h"
#include "sound/id3_tag.h"
#include "writers/demo_collection.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using namespace velmora;
using namespace velmora::bench;

constexpr int exported_recordings = 1000;
constexpr int play_list_rows = 60;

// A text as a JSON string.
std::string json_string(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        }
        else
            out += c;
    }
    return out + "\"";
}

// The peer's job for one recording: the same source, the same tag texts (in UTF-8, as Python
// takes them), its own output file.
std::string peer_job(const Tcupaitem& item, const std::string& output)
{
    TMP3TagTexts tag = MP3_tag_texts(item, collection().descriptions().describe_recording(item));
    for (std::string* text : {&tag.title_name, &tag.title_note, &tag.artist, &tag.album, &tag.genre,
                              &tag.publisher, &tag.comment})
        *text = cp1252_to_utf8(*text);
    const std::pair<const char*, std::string> fields[] = {
        {"source", recording_own_file_path(*item.recording)},
        {"output", output},
        {"title", tag.title_name + ". " + tag.title_note},
        {"artist", tag.artist},
        {"album", tag.album},
        {"genre", tag.genre},
        {"publisher", tag.publisher},
        {"comment", tag.comment},
        {"species_number", std::to_string(tag.species_number)},
    };
    std::string job;
    for (const auto& [name, value] : fields)
        job += (job.empty() ? "{" : ", ") + json_string(name) + ": " + json_string(value);
    return job + "}\n";
}

// A Python with mutagen, or "" when there is none.
std::string python_with_mutagen()
{
    for (const char* python : {"/usr/bin/python3", "python3"})
    {
        const os::TStartResult found = os::start_program(python, {"-c", "import mutagen"}, true);
        if (found.started && found.exit_code == 0)
            return python;
    }
    return {};
}

// Seconds a program run takes; negative when it failed.
double seconds_of_run(const std::string& program, const std::vector<std::string>& arguments)
{
    const auto start = Clock::now();
    const os::TStartResult result = os::start_program(program, arguments, true);
    const double seconds = seconds_since(start);
    return result.started && result.exit_code == 0 ? seconds : -1;
}

void report(benchmark::State& state, int files, double program_seconds, double peer_seconds,
            const std::string& peer)
{
    state.counters["program_files_per_s"] = files / program_seconds;
    state.counters[peer + "_files_per_s"] = files / peer_seconds;
    // Above 1: the program is faster.
    state.counters[peer + "_ratio"] = peer_seconds / program_seconds;
}

// The collection's MP3 recordings, over again until there are 1,000: each round goes to a
// folder of its own.
std::vector<std::vector<const Tcupaitem*>> export_rounds()
{
    std::vector<std::vector<const Tcupaitem*>> rounds;
    int left = exported_recordings;
    while (left > 0 && !collection().items().empty())
    {
        rounds.emplace_back();
        for (const Tcupaitem* item : collection().items())
            if (left-- > 0)
                rounds.back().push_back(item);
    }
    return rounds;
}

void BM_MakeOneAgainstPythonAndCp(benchmark::State& state)
{
    TExportCollection& made = collection();
    const auto rounds = export_rounds();
    const std::string program_folder =
        GLB_default_folder("MP3/" + GLB_edition().english_title + " 1");
    const std::string python = python_with_mutagen();
    for (auto _ : state)
    {
        double program = 0;
        double cp = 0;
        int files = 0;
        std::string jobs;
        for (const auto& round : rounds)
        {
            // A new run of the program: its folder is settled by its first file.
            TMP3FileMaker maker;
            fs::remove_all(program_folder);
            fs::create_directories(program_folder);
            std::string failure;
            const auto start = Clock::now();
            for (const Tcupaitem* item : round)
                if (maker.MakeOne(*item, false, failure, made.descriptions()) !=
                    TMP3FileMaker::TResult::made)
                    state.SkipWithError("a recording was not made");
            program += seconds_since(start);
            files += static_cast<int>(round.size());

            // cp writes the same bytes: the files just made.
            std::vector<std::string> arguments =
                GLB_list_folder(program_folder, TListWhat::files, true, false);
            arguments.push_back(made.fresh_folder("cp"));
            const double copied = seconds_of_run("cp", arguments);
            if (copied < 0)
                state.SkipWithError("cp failed");
            cp += copied;

            const std::string peer_folder = made.fresh_folder("python");
            int n = 0;
            for (const Tcupaitem* item : round)
                jobs += peer_job(*item, peer_folder + "/" + std::to_string(++n) + ".mp3");
        }
        state.SetIterationTime(program);
        report(state, files, program, cp, "cp");
        state.counters["files"] = files;
        if (python.empty())
        {
            made.remove_fresh_folders();
            continue; // no mutagen: the cp figures only
        }
        const std::string jobs_file = made.fresh_folder("jobs") + "/jobs.json";
        std::ofstream(jobs_file, std::ios::binary) << jobs;
        const double peer = seconds_of_run(
            python, {std::string(VELMORA_SOURCE_DIR) + "/bench/export_peer.py", jobs_file});
        if (peer < 0)
            state.SkipWithError("the Python peer failed");
        report(state, files, program, peer, "python");
        made.remove_fresh_folders();
    }
}
BENCHMARK(BM_MakeOneAgainstPythonAndCp)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_PrepareForAudioCDAgainstCp(benchmark::State& state)
{
    TExportCollection& made = collection();
    std::vector<TPlayListInfo> rows;
    std::vector<std::string> texts;
    // Sound files of different tapes share names: cp keeps their folders.
    std::vector<std::string> cp_arguments{"--parents"};
    for (int i = 0; i < play_list_rows && i < static_cast<int>(made.items().size()); ++i)
    {
        Tcupaitem* item = made.items()[static_cast<std::size_t>(i)];
        rows.push_back({item, 1, 1});
        texts.push_back(made.descriptions().describe_recording(*item).species_name + " # 1");
        cp_arguments.push_back(recording_own_file_path(*item->recording));
    }
    fs::create_directories(GLB_default_folder(PREP_default_folder));
    for (auto _ : state)
    {
        const std::string target = made.fresh_folder("cd");
        const TPrepareForAudioCDContext context{made.descriptions(), [&](std::string& folder, int)
                                                {
                                                    folder = target;
                                                    return true;
                                                }};
        auto start = Clock::now();
        PREP_prepare_for_audio_cd(rows, texts, context);
        const double program = seconds_since(start);

        std::vector<std::string> arguments = cp_arguments;
        arguments.push_back(made.fresh_folder("cp"));
        start = Clock::now();
        const os::TStartResult copied = os::start_program("cp", arguments, true);
        const double peer = seconds_since(start);
        if (!copied.started || copied.exit_code != 0)
            state.SkipWithError("cp failed");
        state.SetIterationTime(program);
        report(state, static_cast<int>(rows.size()), program, peer, "cp_parents");
        made.remove_fresh_folders();
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PrepareForAudioCDAgainstCp)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::run_gui_benchmarks(argc, argv);
}
