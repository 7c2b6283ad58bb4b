/*
 * Turns a sonogram's level bytes into indexed images and keeps the view settings behind them. A
 * pixel holds the loudest level among the columns and bins it covers, and the colour table from
 * SONV_colour_table() gives that level its colour, so gain, range and colour map act on the table
 * alone and leave the levels as they are. SONV_picture() does the drawing; SONV_fitted_picture()
 * and TSonogramLevels::picture() only work out a stretch for it, the latter also picking a halved
 * copy when zoomed out.
 */
#include "sonogram/gui/sonogram_picture.h"

#include "core/settings.h"
#include "core/text_section.h"
#include "data/records.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velmora
{

namespace
{

// Stops of viridis, evenly spaced; the table interpolates between them.
constexpr std::array<QRgb, 9> viridis_stops{0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                            0x28ae80, 0x5ec962, 0xaddc30, 0xfde725};
constexpr std::array<QRgb, 4> heat_stops{0x000000, 0xd01010, 0xffd020, 0xffffff};

// v must lie in 0..1. With four stops, v = 0.5 gives at = 1.5, halfway between stops 1 and 2.
// Capping i at N - 2 lets v = 1 use the last pair with f = 1 instead of reading past the end.
template <std::size_t N> QRgb between_stops(const std::array<QRgb, N>& stops, double v)
{
    const double at = v * (N - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), N - 2);
    const double f = at - static_cast<double>(i);
    const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    const QRgb a = stops[i];
    const QRgb b = stops[i + 1];
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

QRgb colour_of(TSonogramColours colours, double v)
{
    const int grey = static_cast<int>(std::lround(v * 255));
    switch (colours)
    {
    case TSonogramColours::grey:
        return qRgb(255 - grey, 255 - grey, 255 - grey);
    case TSonogramColours::inverted_grey:
        return qRgb(grey, grey, grey);
    case TSonogramColours::viridis:
        return between_stops(viridis_stops, v);
    case TSonogramColours::heat:
        return between_stops(heat_stops, v);
    }
    return qRgb(grey, grey, grey);
}

// Output rows from the top: the bins [first, end) each covers.
struct TBinRange
{
    int first = 0;
    int end = 1;
};

// A row's edges are rounded to the nearest bin number. With 50 Hz bins and 110 Hz rows from 11000
// Hz, row 0 spans 11000 to 10890 Hz and covers bins 218 and 219. The next row ends where this one
// begins, so no bin is left out between them. The height and the number of bins must be above 0.
std::vector<TBinRange> bin_ranges(const TSonogram& sonogram, const TSonogramStretch& stretch,
                                  int height)
{
    std::vector<TBinRange> rows(static_cast<std::size_t>(height));
    const double hz_per_row = (stretch.high_hz - stretch.low_hz) / height;
    for (int y = 0; y < height; ++y)
    {
        const double top = stretch.high_hz - y * hz_per_row;
        const double bottom = top - hz_per_row;
        int first = static_cast<int>(std::floor(bottom / sonogram.hz_per_bin + 0.5));
        int end = static_cast<int>(std::floor(top / sonogram.hz_per_bin + 0.5));
        first = std::clamp(first, 0, sonogram.bins - 1);
        // Rows narrower than a bin would come out empty, so a row gets at least one bin and
        // neighbouring rows repeat it. Rows above the highest bin show that bin.
        end = std::clamp(std::max(end, first + 1), 1, sonogram.bins);
        rows[static_cast<std::size_t>(y)] = {first, end};
    }
    return rows;
}

// read() and write() share these keys; after a change to one, values saved under the old key are
// no longer found.
constexpr const char* shown_key = "Show Strips";
constexpr const char* height_key = "Strip Height";
constexpr const char* bird_key = "Birds kHz";
constexpr const char* amphibian_key = "Frogs and Toads kHz";
constexpr const char* mammal_key = "Mammals kHz";
constexpr const char* reptile_key = "Reptiles kHz";
constexpr const char* colours_key = "Colours";
constexpr const char* gain_key = "Gain";
constexpr const char* range_key = "Range";

int read_clamped(const char* key, int value, int low, int high)
{
    return std::clamp(GLB_read_ini_integer(SONV_settings_section, key, value), low, high);
}

} // namespace

int TSonogramViewSettings::strip_khz(const Tspecies* species) const
{
    // A null species, like a group without a case here, gets the birds' limit.
    switch (species ? species->animal_group() : animal_group::bird)
    {
    case animal_group::amphibian:
        return amphibian_khz;
    case animal_group::mammal:
        return mammal_khz;
    case animal_group::reptile:
        return reptile_khz;
    default:
        return bird_khz;
    }
}

TSonogramViewSettings TSonogramViewSettings::read()
{
    TSonogramViewSettings s;
    s.strips_shown = GLB_read_ini_bool(SONV_settings_section, shown_key, s.strips_shown);
    s.strip_height = read_clamped(height_key, s.strip_height, 24, 400);
    s.bird_khz = read_clamped(bird_key, s.bird_khz, 1, 22);
    s.amphibian_khz = read_clamped(amphibian_key, s.amphibian_khz, 1, 22);
    s.mammal_khz = read_clamped(mammal_key, s.mammal_khz, 1, 22);
    s.reptile_khz = read_clamped(reptile_key, s.reptile_khz, 1, 22);
    // Clamped before the cast, so the result is one of the enumerators. The settings hold the
    // enumerator's number: reordering the enum would change the meaning of saved settings, and a
    // new map needs SONV_colour_map_count raised.
    s.colours = static_cast<TSonogramColours>(
        read_clamped(colours_key, static_cast<int>(s.colours), 0, SONV_colour_map_count - 1));
    s.gain_db = read_clamped(gain_key, s.gain_db, 0, 80);
    s.range_db = read_clamped(range_key, s.range_db, 10, 150);
    return s;
}

// Values are written as they stand; the limits are applied when they are read back.
void TSonogramViewSettings::write() const
{
    GLB_write_ini_bool(SONV_settings_section, shown_key, strips_shown);
    GLB_write_ini_integer(SONV_settings_section, height_key, strip_height);
    GLB_write_ini_integer(SONV_settings_section, bird_key, bird_khz);
    GLB_write_ini_integer(SONV_settings_section, amphibian_key, amphibian_khz);
    GLB_write_ini_integer(SONV_settings_section, mammal_key, mammal_khz);
    GLB_write_ini_integer(SONV_settings_section, reptile_key, reptile_khz);
    GLB_write_ini_integer(SONV_settings_section, colours_key, static_cast<int>(colours));
    GLB_write_ini_integer(SONV_settings_section, gain_key, gain_db);
    GLB_write_ini_integer(SONV_settings_section, range_key, range_db);
}

QVector<QRgb> SONV_colour_table(const TSonogramViewSettings& settings,
                                const TSonogramParams& params)
{
    QVector<QRgb> table(256);
    const double top = -settings.gain_db;
    // The range is held at 1 or more because settings need not come from read(), and a range of 0
    // would divide by zero below.
    const double bottom = top - std::max(1, settings.range_db);
    for (int level = 0; level < 256; ++level)
    {
        // Levels run evenly from floor_db at 0 to 0 dB at 255. With gain 20 and range 70 the
        // colours span -90 to -20 dB: a level at -55 dB gets v = 0.5, and anything louder than -20
        // dB gets the loudest colour.
        const double db = params.floor_db * (1.0 - level / 255.0);
        const double v = std::clamp((db - bottom) / (top - bottom), 0.0, 1.0);
        // Level 0 takes the faintest colour even if floor_db lies above the bottom of the range,
        // so silence and the picture's unfilled parts look the same.
        table[level] = colour_of(settings.colours, level == 0 ? 0.0 : v);
    }
    return table;
}

QImage SONV_picture(const TSonogram& sonogram, const TSonogramStretch& stretch, QSize size,
                    const QVector<QRgb>& colours)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable(colours);
    // Pixels outside the sonogram's columns are skipped below and keep this level 0.
    image.fill(0);
    if (size.isEmpty() || sonogram.columns == 0 || sonogram.bins == 0 ||
        stretch.high_hz <= stretch.low_hz || stretch.columns_per_pixel <= 0)
        return image;
    const int width = size.width();
    const int height = size.height();
    const std::vector<TBinRange> rows = bin_ranges(sonogram, stretch, height);
    std::vector<std::uint8_t> loudest(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
    {
        const double from = stretch.first_column + x * stretch.columns_per_pixel;
        // floor() and not a plain cast, because a stretch may start before column 0 and a cast
        // would round -0.5 up to 0. At 2.5 columns a pixel, pixel 0 covers columns 0 and 1, and
        // pixel 1 covers 2 to 4, without a gap.
        const int first = static_cast<int>(std::floor(from));
        int end = static_cast<int>(std::floor(from + stretch.columns_per_pixel));
        // Zoomed in, several pixels fall within one column; at 0.25 columns a pixel, pixels 0 to 3
        // all show column 0.
        end = std::max(end, first + 1);
        if (first >= sonogram.columns || end <= 0)
            continue;
        std::fill(loudest.begin(), loudest.end(), std::uint8_t{0});
        for (int c = std::max(first, 0); c < std::min(end, sonogram.columns); ++c)
        {
            // Levels lie column after column, lowest bin first. Going through the columns outside
            // and the rows inside keeps the reads close together in memory. The product is formed
            // in size_t so that a long sonogram does not overflow an int.
            const std::uint8_t* column =
                sonogram.levels.data() +
                static_cast<std::size_t>(c) * static_cast<std::size_t>(sonogram.bins);
            for (int y = 0; y < height; ++y)
            {
                const TBinRange& bins = rows[static_cast<std::size_t>(y)];
                std::uint8_t level = loudest[static_cast<std::size_t>(y)];
                for (int b = bins.first; b < bins.end; ++b)
                    level = std::max(level, column[b]);
                loudest[static_cast<std::size_t>(y)] = level;
            }
        }
        for (int y = 0; y < height; ++y)
            image.scanLine(y)[x] = loudest[static_cast<std::size_t>(y)];
    }
    return image;
}

QImage SONV_fitted_picture(const TSonogram& sonogram, double top_hz, QSize size,
                           const QVector<QRgb>& colours)
{
    TSonogramStretch stretch;
    // 1000 columns on 200 pixels give 5 columns a pixel. A width of 0 would divide by zero, so it
    // gets 1, and SONV_picture() then returns the empty image.
    stretch.columns_per_pixel =
        size.width() > 0 ? static_cast<double>(sonogram.columns) / size.width() : 1;
    stretch.high_hz = top_hz;
    return SONV_picture(sonogram, stretch, size, colours);
}

void SONV_paint_data_end(QPainter& painter, const QRect& area, int end_x)
{
    // right() is the last pixel inside the area, so an end exactly at left + width draws nothing.
    if (end_x > area.right())
        return;
    const QRect rest(QPoint(std::max(end_x, area.left()), area.top()), area.bottomRight());
    painter.fillRect(rest, SONV_no_data_colour);
    // The pattern brush leaves the gaps between its lines unpainted, so the plain colour has to be
    // laid first.
    painter.fillRect(rest, QBrush(SONV_no_data_hatch_colour, Qt::BDiagPattern));
    // The mark stands at the end when the end is in view (a whole mark, even at the right edge).
    if (end_x >= area.left())
        painter.fillRect(QRect(std::min(end_x, area.right() + 1 - SONV_data_end_width), area.top(),
                               SONV_data_end_width, area.height()),
                         SONV_data_end_colour);
}

std::optional<int> SONV_fitted_data_end(const TSonogram& sonogram, const QRect& area)
{
    if (!sonogram.cut_short || sonogram.columns <= 0)
        return std::nullopt;
    // With half the columns decodable in an area 300 wide starting at 10, the end is at 160. The
    // cast to double keeps the division from being cut to a whole number.
    return area.left() +
           static_cast<int>(std::lround(static_cast<double>(sonogram.decodable_columns) /
                                        sonogram.columns * area.width()));
}

// The sonogram must not be null. Halving goes on while there are at least 4 columns, so 16 columns
// give copies of 8, 4 and 2. Taking the louder of each pair keeps a short call visible in the
// coarser copies.
TSonogramLevels::TSonogramLevels(std::shared_ptr<const TSonogram> sonogram)
    : full_(std::move(sonogram))
{
    const TSonogram* last = full_.get();
    while (last->columns >= 4)
    {
        TSonogram half;
        half.bins = last->bins;
        half.columns = last->columns / 2;
        half.hz_per_bin = last->hz_per_bin;
        half.seconds_per_column = last->seconds_per_column * 2;
        half.decodable_columns = last->decodable_columns / 2;
        half.levels.resize(static_cast<std::size_t>(half.columns) * half.bins);
        const std::size_t bins = static_cast<std::size_t>(half.bins);
        for (std::size_t c = 0; c < static_cast<std::size_t>(half.columns); ++c)
            for (std::size_t b = 0; b < bins; ++b)
                half.levels[c * bins + b] =
                    std::max(last->levels[2 * c * bins + b], last->levels[(2 * c + 1) * bins + b]);
        halvings_.push_back(std::move(half));
        // push_back() may move the vector's elements and leave the old pointer dangling, so last
        // is taken anew from the vector before it is read again.
        last = &halvings_.back();
    }
}

QImage TSonogramLevels::picture(const TSonogramStretch& stretch, QSize size,
                                const QVector<QRgb>& colours) const
{
    std::size_t level = 0;
    double factor = 1;
    // Going up a level only while at least 4 columns a pixel remain leaves 2 or more after the
    // step. For 10 columns a pixel, level 2 with factor 4 is chosen and 2.5 remain. If the
    // halvings run out first, the coarsest is used with more.
    while (level < halvings_.size() && stretch.columns_per_pixel >= factor * 4)
    {
        ++level;
        factor *= 2;
    }
    // The stretch is converted to the chosen level's wider columns; the frequencies stay, since
    // halving leaves the bins alone. Level 0 is the full sonogram, so level k is found at index k
    // - 1.
    TSonogramStretch scaled = stretch;
    scaled.first_column /= factor;
    scaled.columns_per_pixel /= factor;
    return SONV_picture(level == 0 ? *full_ : halvings_[level - 1], scaled, size, colours);
}

std::string SONV_text(int line)
{
    return TTextSection(SONV_text_section).line(line);
}

} // namespace velmora
