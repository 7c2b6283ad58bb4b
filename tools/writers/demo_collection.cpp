// Making the demo collection on disc: the edition file, the data tables and (step by step, one
// function per kind) the media files.

#include "writers/demo_collection.h"

#include "core/globals.h"
#include "writers/table_writers.h"

#include <filesystem>
#include <stdexcept>

namespace velmora::demo
{

void write_demo_edition_file(const TDemoCollection& collection, const std::string& folder)
{
    writers::write_file_atomically(folder + GLB_edition_file_name,
                                   std::to_string(collection.code) + "\r\n");
}

TDemoCollection generate_demo_collection(const TDemoOptions& options, const std::string& out_dir)
{
    TDemoCollection collection = build_demo_collection(options);
    if (options.sounds &&
        collection.recordings.size() > static_cast<std::size_t>(demo_max_recordings_with_sounds))
        throw std::invalid_argument(
            "a collection of " + std::to_string(collection.recordings.size()) +
            " recordings is too large for sound files (at most " +
            std::to_string(demo_max_recordings_with_sounds) + "); leave the sounds out");
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (!std::filesystem::is_directory(out_dir))
        throw std::runtime_error("cannot make the folder " + out_dir +
                                 (error ? ": " + error.message() : std::string()));
    const std::string folder = GLB_with_trailing_backslash(out_dir);
    write_demo_edition_file(collection, folder);
    write_demo_tables(collection, folder);
    write_demo_distribution_maps(collection, folder);
    write_demo_site_descriptions(collection, folder);
    if (options.sounds)
    {
        write_demo_sounds(collection, folder);
        write_demo_voices(collection, folder);
        write_demo_small_pictures(collection, folder);
        write_demo_photographs(collection, folder);
    }
    // Each kind of media file is one more step here, written from the same description by its
    // own function (sounds, audio-CD tracks, pictures, maps, site descriptions, voices).
    return collection;
}

} // namespace velmora::demo
