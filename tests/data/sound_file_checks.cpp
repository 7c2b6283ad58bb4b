/*
 * Helpers for tests that check sound files and cue sheets. One path runs ffprobe on a file, has it
 * write key=value lines to a report and turns them into a map, from which the lookups take a text
 * or the duration. The other parses a cue sheet strictly and gives no result as soon as something
 * unexpected appears.
 */
#include "sound_file_checks.h"

#include "platform/os.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora::test
{

std::map<std::string, std::string> probe_sound_file(const std::string& file,
                                                    const std::string& report_file)
{
    // Removes an old report first, so its values cannot pass for those of this file.
    std::filesystem::remove(report_file);
    const os::TStartResult result =
        os::start_program("ffprobe",
                          {"-v", "error", "-show_entries",
                           "format=format_name,duration:stream=codec_name,sample_rate,channels",
                           "-of", "default=noprint_wrappers=1", "-o", report_file, file},
                          true);
    EXPECT_TRUE(result.started) << "ffprobe (package ffmpeg) is needed";
    EXPECT_EQ(result.exit_code, 0) << file;
    std::map<std::string, std::string> values;
    // The EXPECT checks above record a failure but go on, so the function must leave here itself,
    // with an empty map.
    if (!result.started || result.exit_code != 0)
        return values;
    std::istringstream lines(read_file(report_file));
    std::string line;
    while (std::getline(lines, line))
    {
        const auto equals = line.find('=');
        // Splits at the first equals sign, so a value may contain others; emplace keeps the first
        // value when a key comes twice.
        if (equals != std::string::npos)
            values.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return values;
}

std::string probed(const std::map<std::string, std::string>& values, const std::string& key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

double probed_duration(const std::map<std::string, std::string>& values)
{
    const std::string duration = probed(values, "duration");
    // ffprobe writes N/A for an unknown duration, which std::stod would throw on; -1 cannot be
    // mistaken for a real length.
    return duration.empty() || duration == "N/A" ? -1.0 : std::stod(duration);
}

// Reads word by word, so indentation and line breaks do not matter. Empty text gives an empty
// sheet, not nullopt.
std::optional<TCueSheet> parse_cue(const std::string& text)
{
    TCueSheet cue;
    std::istringstream lines(text);
    std::string word;
    while (lines >> word)
    {
        if (word == "FILE")
        {
            std::string name;
            std::string type;
            // get() does not skip white space, so the blanks before the quote must go first.
            // Reading up to the closing quote allows spaces in the name.
            lines >> std::ws;
            if (lines.get() != '"' || !std::getline(lines, name, '"') || !(lines >> type) ||
                type != "BINARY")
                return std::nullopt;
            cue.file = name;
        }
        else if (word == "TRACK")
        {
            int number = 0;
            std::string type;
            if (!(lines >> number >> type) || type != "AUDIO")
                return std::nullopt;
            cue.track_numbers.push_back(number);
        }
        else if (word == "INDEX")
        {
            int index = 0;
            int minutes = 0;
            int seconds = 0;
            int frames = 0;
            char colon_1 = 0;
            char colon_2 = 0;
            if (!(lines >> index >> minutes >> colon_1 >> seconds >> colon_2 >> frames) ||
                index != 1 || colon_1 != ':' || colon_2 != ':' || seconds >= 60 || frames >= 75)
                return std::nullopt;
            // Starts are counted in frames, 75 to the second: 01:02:03 gives 62 * 75 + 3 = 4653.
            cue.starts.push_back((minutes * 60 + seconds) * 75 + frames);
        }
        else
            return std::nullopt;
    }
    return cue;
}

} // namespace velmora::test
