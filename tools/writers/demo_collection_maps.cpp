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

#include <cmath>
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
// Colour indices of the drawings. A mask is white where the map shows through, red for the
// range and blue for the water courses; a whole-picture drawing paints sea and land around them.
constexpr std::uint8_t white_or_sea = 0;
constexpr std::uint8_t range = 1;
constexpr std::uint8_t river = 2;
constexpr std::uint8_t land = 3;

bool inside_ellipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// A range shaped like an ellipse that differs from species to species, a river across it. A
// whole-picture drawing puts them on a stretch of land with a wavy coast, the range hatched.
std::vector<std::uint8_t> drawing_rows(int width, int height, int seed, bool mask)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height), white_or_sea);
    const double cx = width * (0.35 + (seed % 5) * 0.07);
    const double cy = height * (0.4 + (seed % 3) * 0.1);
    const double rx = width * (0.2 + (seed % 4) * 0.05);
    const double ry = height * (0.25 + (seed % 2) * 0.1);
    for (int y = 0; y < height; ++y) // bottom row first
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t& pixel = rows[static_cast<std::size_t>(y * width + x)];
            const double coast = width * (0.88 + 0.05 * std::sin(y * 0.09 + seed));
            const bool on_land = mask || x < coast;
            if (!mask && on_land)
                pixel = land;
            if (on_land && inside_ellipse(x, y, cx, cy, rx, ry) && (mask || (x + y) % 3 != 0))
                pixel = range;
            // A mask's river runs through the range only; a whole picture's to the coast.
            const bool near_range = inside_ellipse(x, y, cx, cy, rx * 1.4, ry * 1.4);
            if (on_land && (!mask || near_range) && y == height / 3 + x / 4)
                pixel = river;
        }
    return rows;
}

std::vector<std::uint8_t> drawing_file(int width, int height, int seed, bool mask, bool run_length)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.colours = mask ? std::vector<std::uint32_t>{0xFFFFFF, 0xFF0000, 0x0000FF}
                          : std::vector<std::uint32_t>{0xA6CBE8, 0xC8553D, 0x0000FF, 0xEDE6C8};
    bitmap.clr_used = static_cast<std::uint32_t>(bitmap.colours.size());
    const std::vector<std::uint8_t> rows = drawing_rows(width, height, seed, mask);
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
                references.push_back({"", false, true}); // the whole picture
            for (std::size_t i = 0; i < references.size(); ++i)
            {
                const bool mask = references[i].is_mask;
                const int n = static_cast<int>(i) + 1;
                const int seed = species.unique_id + n;
                const int form = written++ % 3;
                const std::vector<std::uint8_t> bytes =
                    drawing_file(mask ? mask_width : area_width, mask ? mask_height : area_height,
                                 seed, mask, form == 1);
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
