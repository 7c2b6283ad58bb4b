// The demo collection's pictures: a JPEG thumbnail for every species the tables say has one,
// below "smalpict/", and a photograph for every picture of the tables, below "big_pict/", as the
// program looks them up; every third one scrambled, as discs store some of their pictures.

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
// Photographs come in a few sizes, landscape and portrait.
constexpr int photograph_sizes[][2] = {{640, 480}, {800, 533}, {480, 640}, {1024, 768}};
// One photograph is as large as a modern camera's (10 megapixels): the second picture of the
// first species that has two, so that a user reaches it with "next".
constexpr int large_photograph_size[2] = {3872, 2592};
constexpr int large_photograph_number = 2;

// Where the program looks for a species' picture: the media folder, the species' folder and
// its unique ID with the suffix.
std::string picture_path(const std::string& folder, const char* media_folder,
                         const TDemoFamily& family, const TDemoSpecies& demo_species,
                         const std::string& suffix)
{
    Tspecies species;
    species.folder_name = family.folder_name;
    species.unique_id = demo_species.unique_id;
    return folder +
           species_media_file_name(species, std::string(media_folder) + GLB_separator, suffix);
}

void write_plain(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write the picture " + path);
}

// Every third picture written is scrambled.
void write_picture(const std::string& path, int width, int height, unsigned seed, int& written)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto picture =
        writers::encode_jpeg(writers::photo_like_rgb(width, height, seed), width, height);
    if (++written % 3 == 0)
        writers::write_scrambled_picture(path, picture);
    else
        write_plain(path, picture);
}

} // namespace

void write_demo_small_pictures(const TDemoCollection& collection, const std::string& folder)
{
    int written = 0;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& species : family.species)
            if (species.has_small_picture)
                write_picture(
                    picture_path(folder, GLB_small_pictures_folder, family, species, ".jpg"),
                    thumbnail_width, thumbnail_height, static_cast<unsigned>(species.unique_id),
                    written);
}

void write_demo_photographs(const TDemoCollection& collection, const std::string& folder)
{
    int written = 0;
    bool large_written = false;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& species : family.species)
            for (int n = 1; n <= static_cast<int>(species.pictures.size()); ++n)
            {
                const bool large = !large_written && n == large_photograph_number;
                large_written = large_written || large;
                const auto& size = large ? large_photograph_size
                                         : photograph_sizes[static_cast<std::size_t>(written) %
                                                            std::size(photograph_sizes)];
                write_picture(picture_path(folder, GLB_big_pictures_folder, family, species,
                                           picture_file_suffix(n)),
                              size[0], size[1], static_cast<unsigned>(species.unique_id * 10 + n),
                              written);
            }
}

} // namespace velmora::demo
