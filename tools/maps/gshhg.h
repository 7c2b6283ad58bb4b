#pragma once
// The coastlines, borders and rivers of the GSHHG data set in the binned netCDF form the
// Generic Mapping Tools ship (Debian: gmt-gshhg-low). The world is cut into square bins; each
// bin holds the levels of its corners (0 sea, 1 land, 2 lake, 3 island in a lake, 4 pond) and
// the pieces of coastline inside it, so whether a point is land follows from the level of the
// bin's south-west corner and the coastlines crossed on the way from there.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::mapmaker
{

struct TGeoPoint
{
    double longitude = 0;
    double latitude = 0;
};
using TGeoLine = std::vector<TGeoPoint>;

class TShoreBins
{
  public:
    // Throws std::runtime_error when the file cannot be read.
    explicit TShoreBins(const std::string& file_name);

    // The level of a position: odd levels are land, even levels water (sea, lakes, ponds).
    int level_parity(double longitude, double latitude) const;
    bool is_land(double longitude, double latitude) const
    {
        return level_parity(longitude, latitude) == 1;
    }
    // The coastline pieces of the bins that touch the box, in degrees (longitudes west of
    // 0 negative when west is).
    std::vector<TGeoLine> coastlines(double west, double east, double south, double north) const;

  private:
    struct TEdge
    {
        double x1, y1, x2, y2; // bin units, 0..65535
    };
    struct TBin
    {
        int corner_parity = 0;            // of the south-west corner
        std::vector<double> west_entries; // heights where coastlines meet the west edge
        std::vector<std::vector<TEdge>> bands;
        std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> pieces;
    };
    int bins_across_ = 0;
    double bin_size_ = 0; // degrees
    std::vector<TBin> bins_;

    const TBin* bin_at(double longitude, double latitude, double& x, double& y) const;
};

// Borders or rivers: lines with a level (borders: 1 national; rivers: 1 to 4 permanent rivers,
// larger numbers for smaller ones).
class TLineBins
{
  public:
    explicit TLineBins(const std::string& file_name);
    std::vector<TGeoLine> lines(double west, double east, double south, double north,
                                int max_level) const;

  private:
    struct TLine
    {
        int bin;
        int level;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> points;
    };
    int bins_across_ = 0;
    double bin_size_ = 0;
    std::vector<TLine> lines_;
};

} // namespace velmora::mapmaker
