// The demo collection's distribution drawings, below "distmaps/", one for each map frame a
// species names (number 1 for the main frame), stored in turn as a plain bitmap, a run-length
// bitmap and in the compressed file format; and the site description pages below
// "localities/", with an anchor for each locality that names one.

#include "core/globals.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "writers/bitmap_writer.h"
#include "writers/demo_collection.h"
#include "writers/lzw_compressor.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

constexpr int mask_width = 64;
constexpr int mask_height = 48;
constexpr int area_width = 320;
constexpr int area_height = 240;
// Colour indices of the drawings: white, the range (red) and the water courses (blue).
constexpr std::uint8_t white = 0;
constexpr std::uint8_t range = 1;
constexpr std::uint8_t river = 2;

// A range shaped like an ellipse that differs from species to species, a river across it.
std::vector<std::uint8_t> drawing_rows(int width, int height, int seed)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height), white);
    const double cx = width * (0.35 + (seed % 5) * 0.07);
    const double cy = height * (0.4 + (seed % 3) * 0.1);
    const double rx = width * (0.2 + (seed % 4) * 0.05);
    const double ry = height * (0.25 + (seed % 2) * 0.1);
    for (int y = 0; y < height; ++y) // bottom row first
        for (int x = 0; x < width; ++x)
        {
            const double dx = (x - cx) / rx;
            const double dy = (y - cy) / ry;
            std::uint8_t& pixel = rows[static_cast<std::size_t>(y * width + x)];
            if (dx * dx + dy * dy <= 1)
                pixel = range;
            if (y == height / 3 + x / 4)
                pixel = river;
        }
    return rows;
}

std::vector<std::uint8_t> drawing_file(int width, int height, int seed, bool run_length)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.colours = {0xFFFFFF, 0xFF0000, 0x0000FF};
    bitmap.clr_used = 3;
    const std::vector<std::uint8_t> rows = drawing_rows(width, height, seed);
    bitmap.compression = run_length ? 1 : 0;
    bitmap.pixels = run_length ? writers::rle8_encode(rows, width, height)
                               : writers::pad_rows(rows, width, height);
    return writers::bitmap_file_bytes(bitmap);
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write the distribution map " + path);
}

std::string drawing_path(const std::string& folder, const TDemoCollection& collection,
                         const TDemoFamily& family, const TDemoSpecies& demo_species, int n)
{
    Tspecies species;
    species.folder_name = family.folder_name;
    species.unique_id = demo_species.unique_id;
    const char* extension = collection.edition.number == 111 ? "xxx" : "bmp";
    return folder + species_media_file_name(
                        species, std::string(GLB_distribution_maps_folder) + GLB_separator,
                        "-" + std::to_string(n) + "." + extension);
}

// The references in the order the program numbers their drawings: the main one first.
std::vector<TDemoMapReference> numbered_references(const TDemoSpecies& species)
{
    std::vector<TDemoMapReference> references = species.map_references;
    if (references.size() == 2 && references[1].is_main)
        std::swap(references[0], references[1]);
    return references;
}

} // namespace

void write_demo_distribution_maps(const TDemoCollection& collection, const std::string& folder)
{
    int written = 0;
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& species : family.species)
        {
            std::vector<TDemoMapReference> references = numbered_references(species);
            if (references.empty() && species.has_country_map)
                references.push_back({"", true, true});
            for (std::size_t i = 0; i < references.size(); ++i)
            {
                const bool mask = references[i].is_mask;
                const int n = static_cast<int>(i) + 1;
                const int seed = species.unique_id + n;
                const int form = written++ % 3;
                const std::vector<std::uint8_t> bytes =
                    drawing_file(mask ? mask_width : area_width, mask ? mask_height : area_height,
                                 seed, form == 1);
                const std::string path = drawing_path(folder, collection, family, species, n);
                if (form == 2)
                {
                    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                    writers::write_compressed_file(path, bytes);
                }
                else
                    write_file(path, bytes);
            }
        }
}

void write_demo_site_descriptions(const TDemoCollection& collection, const std::string& folder)
{
    std::map<std::string, std::string> pages; // page: its body
    for (const TDemoLocality& locality : collection.localities)
    {
        if (locality.site_description.empty())
            continue;
        const std::string page =
            locality.site_description.substr(0, locality.site_description.find('#'));
        pages[page] += "<h2 id=\"" + locality.key + "\"><a name=\"" + locality.key + "\"></a>" +
                       locality.name + "</h2>\n<p>" + locality.short_description + "</p>\n";
    }
    for (const auto& [page, body] : pages)
    {
        const std::string text = "<html><head><title>Site descriptions</title></head><body>\n" +
                                 body + "</body></html>\n";
        write_file(folder + GLB_localities_folder + GLB_separator + page,
                   std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

} // namespace velmora::demo
