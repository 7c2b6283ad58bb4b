// A play list of the demo collection, as the play list window saves one: the first three own
// recordings that are sound files, the second of them twice, with spoken names before the sounds.

#include "writers/demo_collection.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

std::string id_text(const TDemoRecording& recording)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.5d%c%.5d%c", recording.tape_number, recording.tape_letter,
                  recording.cut_number, recording.cut_letter);
    return text;
}

} // namespace

void write_demo_play_list(const TDemoCollection& collection, const std::string& path)
{
    std::string rows;
    int row = 0;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& species : family.species)
            for (const TDemoItem& item : species.items)
            {
                const TDemoRecording* recording = collection.find_recording(item.recording_id);
                if (row == 3 || !item.is_own || !recording || !recording->is_file)
                    continue;
                ++row;
                rows += "R" + std::to_string(row) + "=" + std::to_string(species.unique_id) + "," +
                        id_text(*recording) + "," + (row == 2 ? "2" : "1") + "\r\n";
            }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "[GENERAL]\r\nCDROM=" << collection.edition.english_title
         << "\r\nVersion=" << collection.edition.version
         << "\r\nSeconds between Sounds=1\r\nTell Species Names=Yes\r\nTell names Afterwards=No"
            "\r\nSeconds after Spoken Names=1\r\nEndless Loop=No\r\n\r\n[RECORDINGS]\r\n"
         << rows;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace velmora::demo
