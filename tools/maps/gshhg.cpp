/*
 * Loads binned coastlines, borders and rivers from netCDF files and answers two questions from
 * memory: is a position land, and which lines lie in a box. The constructors copy the arrays they
 * need through TNetcdfFile, which closes the file when they end; the queries then only read. Bins
 * are numbered row by row from the north, and eastwards from longitude 0 within a row. Points stay
 * stored as offsets from the south-west corner of their bin and become degrees only when lines are
 * handed out.
 */
#include "gshhg.h"

#include <algorithm>
#include <cmath>
#include <netcdf.h>
#include <stdexcept>

namespace velmora::mapmaker
{

namespace
{

// The offset that stands for a full bin width or height. In a bin of 5 degrees an offset of 13107
// is a fifth of it, so 1 degree.
constexpr double bin_units = 65535.0;
// Each bin is cut into this many horizontal strips, so that a land test looks only at the edges in
// the strip of its point.
constexpr int band_count = 64;

// Owns the open netCDF handle. Copying is ruled out because two owners would close the same id.
// When opening fails the constructor throws, so the destructor does not run on an id that was not
// opened.
class TNetcdfFile
{
  public:
    explicit TNetcdfFile(const std::string& file_name) : name_(file_name)
    {
        if (nc_open(file_name.c_str(), NC_NOWRITE, &id_) != NC_NOERR)
            throw std::runtime_error("cannot open " + file_name);
    }
    ~TNetcdfFile() { nc_close(id_); }
    TNetcdfFile(const TNetcdfFile&) = delete;
    TNetcdfFile& operator=(const TNetcdfFile&) = delete;

    // Reads the whole variable and takes its first value; at() throws when the variable is empty.
    int scalar(const char* variable) const { return ints(variable).at(0); }
    std::vector<int> ints(const char* variable) const
    {
        std::vector<int> values(length(variable));
        check(nc_get_var_int(id_, varid(variable), values.data()), variable);
        return values;
    }
    std::vector<short> shorts(const char* variable) const
    {
        std::vector<short> values(length(variable));
        check(nc_get_var_short(id_, varid(variable), values.data()), variable);
        return values;
    }
    std::vector<signed char> bytes(const char* variable) const
    {
        std::vector<signed char> values(length(variable));
        check(nc_get_var_schar(id_, varid(variable), values.data()), variable);
        return values;
    }

  private:
    int varid(const char* variable) const
    {
        int id = 0;
        check(nc_inq_varid(id_, variable, &id), variable);
        return id;
    }
    // Works for variables of one dimension only: nc_inq_vardimid writes one id for each dimension,
    // and there is room for a single one here.
    std::size_t length(const char* variable) const
    {
        int dimension = 0;
        check(nc_inq_vardimid(id_, varid(variable), &dimension), variable);
        std::size_t size = 0;
        check(nc_inq_dimlen(id_, dimension, &size), variable);
        return size;
    }
    // Turns a netCDF status into an exception that names file and variable, so an array that could
    // not be read does not get to the caller.
    void check(int status, const char* variable) const
    {
        if (status != NC_NOERR)
            throw std::runtime_error(name_ + ": " + variable + ": " + nc_strerror(status));
    }
    std::string name_;
    int id_ = 0;
};

// Longitudes of the bins run from 0 to 360.
double east_of_greenwich(double longitude)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 below, while 370
    // becomes 10 and 360 becomes 0.
    double lon = std::fmod(longitude, 360.0);
    return lon < 0 ? lon + 360.0 : lon;
}

double west_of_180(double longitude)
{
    // Brings 0..360 back to the usual range: 295 becomes -65, while 180 itself stays as it is.
    return longitude > 180 ? longitude - 360 : longitude;
}

// The bins whose square touches the box (longitudes in any turn of the globe).
std::vector<int> bins_in_box(int bins_across, double bin_size, double west, double east,
                             double south, double north)
{
    std::vector<int> result;
    // Rounded, because the quotient may fall just short of a whole number; bins of 5 degrees give
    // 36 rows.
    const int rows = static_cast<int>(std::lround(180 / bin_size));
    for (int row = 0; row < rows; ++row)
    {
        const double bin_south = 90 - (row + 1) * bin_size;
        if (bin_south > north || bin_south + bin_size < south)
            continue;
        // Starts at the bin edge at or west of the box. With 5 degree bins and a box from -62 to
        // -50 it visits -65, -60 and -55, which are columns 59, 60 and 61 of 72.
        for (double lon = std::floor(west / bin_size) * bin_size; lon < east; lon += bin_size)
        {
            // Rounding absorbs small errors of the repeated addition. A longitude a hair below 360
            // rounds up to bins_across, and the remainder brings it back to column 0.
            const int column =
                static_cast<int>(std::lround(east_of_greenwich(lon) / bin_size)) % bins_across;
            result.push_back(row * bins_across + column);
        }
    }
    return result;
}

// The file's 16-bit offsets run to 65535 but are read as signed shorts, so the upper half arrives
// negative: -1 stands for 65535.
unsigned unsigned_of(short value)
{
    return static_cast<std::uint16_t>(value);
}

} // namespace

TShoreBins::TShoreBins(const std::string& file_name)
{
    // The arrays form a chain: a bin gives its first segment and their number, a segment gives its
    // first point, and dx and dy are indexed by point.
    const TNetcdfFile file(file_name);
    bin_size_ = file.scalar("Bin_size_in_minutes") / 60.0;
    bins_across_ = file.scalar("N_bins_in_360_longitude_range");
    const std::vector<short> corner_levels = file.shorts("Embedded_node_levels_in_a_bin");
    const std::vector<short> segment_counts = file.shorts("N_segments_in_a_bin");
    const std::vector<int> first_segments = file.ints("Id_of_first_segment_in_a_bin");
    const std::vector<int> segment_info =
        file.ints("Embedded_npts_levels_exit_entry_for_a_segment");
    const std::vector<int> first_points = file.ints("Id_of_first_point_in_a_segment");
    const std::vector<signed char> antarctic = file.bytes("Embedded_ANT_flag");
    const std::vector<short> dx = file.shorts("Relative_longitude_from_SW_corner_of_bin");
    const std::vector<short> dy = file.shorts("Relative_latitude_from_SW_corner_of_bin");

    bins_.resize(corner_levels.size());
    for (std::size_t b = 0; b < bins_.size(); ++b)
    {
        TBin& bin = bins_[b];
        // The south-west corner's level sits in the three bits from bit 9 upwards. Only odd or
        // even is kept, since that decides between land and water.
        bin.corner_parity = ((unsigned_of(corner_levels[b]) >> 9) & 7) % 2;
        bin.bands.resize(band_count);
        for (int s = first_segments[b]; s < first_segments[b] + segment_counts[b]; ++s)
        {
            // One number packs four values: exit side in bits 0 to 2, entry side in bits 3 to 5,
            // level in bits 6 to 8 and the point count above. So 2648 means 5 points, level 1,
            // entry 3 and exit 0.
            const int info = segment_info[static_cast<std::size_t>(s)];
            const int level = (info >> 6) & 7;
            // Antarctica's two coastlines (ice front, grounding line) lie south of every map.
            if (level > 4 || antarctic[static_cast<std::size_t>(s)] != 0)
                continue;
            const int count = info >> 9;
            std::vector<std::pair<std::uint16_t, std::uint16_t>> piece;
            for (int p = 0; p < count; ++p)
            {
                const std::size_t i = static_cast<std::size_t>(first_points[s] + p);
                piece.emplace_back(unsigned_of(dx[i]), unsigned_of(dy[i]));
            }
            // A piece without points has no front or back for the lines below.
            if (piece.empty())
                continue;
            const int entry = (info >> 3) & 7;
            const int exit = info & 7;
            constexpr int west_side = 3;
            // Only ends on the west edge are noted, because level_parity walks up that edge before
            // it turns east.
            if (entry == west_side)
                bin.west_entries.push_back(piece.front().second);
            if (exit == west_side)
                bin.west_entries.push_back(piece.back().second);
            for (std::size_t p = 1; p < piece.size(); ++p)
            {
                const TEdge edge{double(piece[p - 1].first), double(piece[p - 1].second),
                                 double(piece[p].first), double(piece[p].second)};
                // Dividing by 65536 keeps the topmost height, 65535, in band 63. An edge from
                // height 1000 to 3000 goes into bands 0, 1 and 2, so a point finds it from
                // whichever of these strips it lies in.
                const int low =
                    static_cast<int>(std::min(edge.y1, edge.y2) * band_count / (bin_units + 1));
                const int high =
                    static_cast<int>(std::max(edge.y1, edge.y2) * band_count / (bin_units + 1));
                for (int band = low; band <= high; ++band)
                    bin.bands[static_cast<std::size_t>(band)].push_back(edge);
            }
            bin.pieces.push_back(std::move(piece));
        }
        // level_parity searches these heights with lower_bound, which needs them in order.
        std::sort(bin.west_entries.begin(), bin.west_entries.end());
    }
}

// Finds the bin of a position and sets x and y to its place there in bin units. With 5 degree
// bins, longitude -62.5 and latitude 12.5 give column 59, row 15 and 32767.5 for both. The pointer
// refers into bins_.
const TShoreBins::TBin* TShoreBins::bin_at(double longitude, double latitude, double& x,
                                           double& y) const
{
    const double lon = east_of_greenwich(longitude);
    const int column = std::min(bins_across_ - 1, static_cast<int>(lon / bin_size_));
    // Clamped because latitude -90 would otherwise give a row one past the last.
    const int row = std::clamp(static_cast<int>((90 - latitude) / bin_size_), 0,
                               static_cast<int>(bins_.size()) / bins_across_ - 1);
    x = (lon - column * bin_size_) / bin_size_ * bin_units;
    y = (latitude - (90 - (row + 1) * bin_size_)) / bin_size_ * bin_units;
    return &bins_[static_cast<std::size_t>(row * bins_across_ + column)];
}

// Each coastline crossed changes the level by one, so the corner's parity plus the number of
// crossings tells land from water. A sea corner (0) with one crossing on the west edge and two on
// the way east gives 3, which is odd: land.
int TShoreBins::level_parity(double longitude, double latitude) const
{
    // Pictures drawn at whole pixels per degree put pixels exactly on bin edges, where a ray
    // along the edge would meet the coastlines' end points; a nudge far below a pixel avoids it.
    constexpr double nudge = 1.37e-7;
    double x = 0;
    double y = 0;
    const TBin* bin = bin_at(longitude + nudge, latitude + nudge, x, y);
    // Up the west edge from the south-west corner, then east to the point.
    int crossings =
        static_cast<int>(std::lower_bound(bin->west_entries.begin(), bin->west_entries.end(), y) -
                         bin->west_entries.begin());
    // Has to be the same formula as in the constructor, or edges would be looked up in the wrong
    // strip.
    const int band =
        std::clamp(static_cast<int>(y * band_count / (bin_units + 1)), 0, band_count - 1);
    for (const TEdge& e : bin->bands[static_cast<std::size_t>(band)])
    {
        // An edge counts only when its ends lie on different sides of the height. A point shared
        // by two edges of a rising line is thus counted once, and level edges drop out before the
        // division by their height difference.
        if ((e.y1 > y) == (e.y2 > y))
            continue;
        const double crossing_x = e.x1 + (y - e.y1) * (e.x2 - e.x1) / (e.y2 - e.y1);
        if (crossing_x < x)
            ++crossings;
    }
    return (bin->corner_parity + crossings) % 2;
}

std::vector<TGeoLine> TShoreBins::coastlines(double west, double east, double south,
                                             double north) const
{
    std::vector<TGeoLine> result;
    for (const int b : bins_in_box(bins_across_, bin_size_, west, east, south, north))
    {
        // A bin starting at 295 degrees is placed at -65; all points of its pieces are added to
        // that edge. Pieces are returned whole, so they can reach beyond the box.
        const double bin_west = west_of_180((b % bins_across_) * bin_size_);
        const double bin_south = 90 - (b / bins_across_ + 1) * bin_size_;
        for (const auto& piece : bins_[static_cast<std::size_t>(b)].pieces)
        {
            TGeoLine line;
            for (const auto& [px, py] : piece)
                line.push_back({bin_west + px / bin_units * bin_size_,
                                bin_south + py / bin_units * bin_size_});
            result.push_back(std::move(line));
        }
    }
    return result;
}

// Here count and level have arrays of their own instead of being packed. The lines go into one
// flat list, each with its bin number, which is needed later to turn its offsets into degrees.
TLineBins::TLineBins(const std::string& file_name)
{
    const TNetcdfFile file(file_name);
    bin_size_ = file.scalar("Bin_size_in_minutes") / 60.0;
    bins_across_ = file.scalar("N_bins_in_360_longitude_range");
    const std::vector<short> segment_counts = file.shorts("N_segments_in_a_bin");
    const std::vector<int> first_segments = file.ints("Id_of_first_segment_in_a_bin");
    const std::vector<short> point_counts = file.shorts("N_points_for_a_segment");
    const std::vector<short> levels = file.shorts("Hierarchial_level_of_a_segment");
    const std::vector<int> first_points = file.ints("Id_of_first_point_in_a_segment");
    const std::vector<short> dx = file.shorts("Relative_longitude_from_SW_corner_of_bin");
    const std::vector<short> dy = file.shorts("Relative_latitude_from_SW_corner_of_bin");
    for (std::size_t b = 0; b < segment_counts.size(); ++b)
        for (int s = first_segments[b]; s < first_segments[b] + segment_counts[b]; ++s)
        {
            const std::size_t si = static_cast<std::size_t>(s);
            TLine line{static_cast<int>(b), levels[si], {}};
            for (int p = 0; p < point_counts[si]; ++p)
            {
                const std::size_t i = static_cast<std::size_t>(first_points[si] + p);
                line.points.emplace_back(unsigned_of(dx[i]), unsigned_of(dy[i]));
            }
            lines_.push_back(std::move(line));
        }
}

std::vector<TGeoLine> TLineBins::lines(double west, double east, double south, double north,
                                       int max_level) const
{
    const std::vector<int> wanted = bins_in_box(bins_across_, bin_size_, west, east, south, north);
    std::vector<TGeoLine> result;
    for (const TLine& line : lines_)
    {
        // The cheap level test comes first and spares the search through the wanted bins. A
        // max_level of 2 lets levels 1 and 2 through.
        if (line.level > max_level ||
            std::find(wanted.begin(), wanted.end(), line.bin) == wanted.end())
            continue;
        const double bin_west = west_of_180((line.bin % bins_across_) * bin_size_);
        const double bin_south = 90 - (line.bin / bins_across_ + 1) * bin_size_;
        TGeoLine points;
        for (const auto& [px, py] : line.points)
            points.push_back(
                {bin_west + px / bin_units * bin_size_, bin_south + py / bin_units * bin_size_});
        result.push_back(std::move(points));
    }
    return result;
}

} // namespace velmora::mapmaker
