#pragma once
// Checking written sound files and CD images with readers that are not ours: what FFmpeg's
// prober (the ffprobe program of the ffmpeg package) says about a sound file, and a plain
// reading of a CUE sheet.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test
{

// The container's format_name and duration and the first stream's codec_name, sample_rate and
// channels, as key=value pairs; report_file is where ffprobe writes them. Empty when ffprobe
// could not be started or failed (the test is then failed with the reason).
std::map<std::string, std::string> probe_sound_file(const std::string& file,
                                                    const std::string& report_file);

// The value of a key of a probe; empty when it is missing.
std::string probed(const std::map<std::string, std::string>& values, const std::string& key);
// The probed duration in seconds; -1 when it is missing.
double probed_duration(const std::map<std::string, std::string>& values);

// The CUE sheet's FILE name, the numbers of its TRACKs and the start sector of each track's
// INDEX 01; nullopt when a line is not of the form the audio-CD images use.
struct TCueSheet
{
    std::string file;
    std::vector<int> track_numbers;
    std::vector<int> starts;
};
std::optional<TCueSheet> parse_cue(const std::string& text);

} // namespace velmora::test
