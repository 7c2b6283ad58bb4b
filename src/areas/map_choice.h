#pragma once
// Which built-in map pictures a distribution map window shows: the main map by edition,
// locality country and position and the species' map number, and the overview drawn beside the
// main map (or, for one country map, onto it).

#include "areas/map_pictures.h"

#include <optional>
#include <string>

namespace velmora
{

struct TMapQuestion
{
    int edition = 0;
    std::string country;  // of the locality; empty when there is none
    double longitude = 0; // of the locality; (0, 0) when there is none or it has no position
    double latitude = 0;
    int map_number = 0; // of the species' first map frame; 0 when there is none
};

int choose_main_map(const TMapQuestion& question);
// The overview row of a main map; nullopt for main maps without one.
std::optional<int> choose_overview(int main_row, double latitude);
// Where the overview's picture goes: right of the main map area, vertically centred, or onto
// the picture of the one country map that carries its overviews.
struct TOffset
{
    int dx = 0;
    int dy = 0;
    bool operator==(const TOffset&) const = default;
};
TOffset overview_offset(int main_row, const TMapRecord& overview);
// True when the overview lies on the main map's picture rather than beside it.
bool overview_on_main_map(int main_row);

// The maps of one window.
struct TMapChoice
{
    int main_row = 0;
    TMapRecord main;
    std::optional<int> inset_row;
    TMapRecord inset; // already shifted by inset_offset
    TOffset inset_offset;
    int picture_width = 0; // the main map, and the overview when it lies beside it
    int picture_height = 0;
};
TMapChoice choose_maps(const TMapQuestion& question);

// A locality's pixel on the main map, with the shifts the country maps need near their edges.
TMapPixel locality_pixel_on_main(const TMapChoice& maps, double longitude, double latitude);
// A locality's pixel on the overview.
TMapPixel locality_pixel_on_inset(const TMapChoice& maps, double longitude, double latitude);

// The built-in country names the rules compare with (data of the editions).
namespace map_countries
{
// Edition 104: the country of the second map and the one split at 1.5 degrees north.
inline constexpr const char* thornwing_first = "Korrinia";
inline constexpr const char* thornwing_second = "Coldera";
inline constexpr double thornwing_split_latitude = 1.5;
} // namespace map_countries

} // namespace velmora
