// The demo collection's thumbnails: a JPEG picture for every species the tables say has one,
// below "smalpict/" as the species list looks them up; every third one scrambled, as discs
// store some of their pictures.

#include "core/globals.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "writers/demo_collection.h"
#include "writers/jpeg_writer.h"
#include "writers/picture_scrambler.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

constexpr int thumbnail_width = 96;
constexpr int thumbnail_height = 64;

void write_plain(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write the picture " + path);
}

} // namespace

void write_demo_small_pictures(const TDemoCollection& collection, const std::string& folder)
{
    int written = 0;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& demo_species : family.species)
        {
            if (!demo_species.has_small_picture)
                continue;
            // The species as the program names its media files.
            Tspecies species;
            species.folder_name = family.folder_name;
            species.unique_id = demo_species.unique_id;
            const std::string path =
                folder +
                species_media_file_name(
                    species, std::string(GLB_small_pictures_folder) + GLB_separator, ".jpg");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            const auto picture = writers::encode_jpeg(
                writers::photo_like_rgb(thumbnail_width, thumbnail_height,
                                        static_cast<unsigned>(demo_species.unique_id)),
                thumbnail_width, thumbnail_height);
            if (++written % 3 == 0)
                writers::write_scrambled_picture(path, picture);
            else
                write_plain(path, picture);
        }
}

} // namespace velmora::demo
