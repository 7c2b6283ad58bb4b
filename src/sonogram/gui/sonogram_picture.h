#pragma once
// Pictures of sonograms: the colour maps, the settings the pictures are drawn with, and the
// picture of a stretch of a sonogram at a given size, each pixel the loudest level it covers so a
// short call stays visible however far the picture is zoomed out.

#include "sonogram/sonogram.h"

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QVector>

class QPainter;
class QRect;
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

struct Tspecies;

// The section of the text file with the sonograms' words, and of the settings.
inline constexpr const char* SONV_text_section = "SONOGRAMS";
inline constexpr const char* SONV_settings_section = "SONOGRAMS";

// The shade over a selected stretch, over the stretch a bar loops, and the line of the playing
// position, in strips and windows.
inline constexpr QColor SONV_selection_shade(60, 120, 255, 70);
inline constexpr QColor SONV_loop_shade(255, 150, 0, 90);
inline constexpr QColor SONV_playhead_colour(230, 30, 30);

// Where a damaged or truncated file's data ends: a mark, and after it a plain hatch that shows
// nothing was there to draw.
inline constexpr QColor SONV_data_end_colour(40, 40, 40);
inline constexpr int SONV_data_end_width = 2;
inline constexpr QColor SONV_no_data_colour(238, 238, 238);
inline constexpr QColor SONV_no_data_hatch_colour(200, 200, 200);

enum class TSonogramColours
{
    grey,          // loud is black on white: for printing
    inverted_grey, // loud is white on black
    viridis,       // perceptually uniform, dark blue to yellow
    heat,          // black, red, yellow, white
};
inline constexpr int SONV_colour_map_count = 4;

// What the strips and the window draw with, kept in the settings.
struct TSonogramViewSettings
{
    bool strips_shown = true;
    int strip_height = 64;
    // The highest frequency a strip shows, by the species' group (kHz).
    int bird_khz = 11;
    int amphibian_khz = 6;
    int mammal_khz = 8;
    int reptile_khz = 5;
    TSonogramColours colours = TSonogramColours::grey;
    int gain_db = 20;  // raises every level: the loudest colour stands at -gain dBFS
    int range_db = 70; // how far below the loudest colour the faintest one stands

    // The highest frequency of a strip of the species (its group's).
    int strip_khz(const Tspecies* species) const;
    static TSonogramViewSettings read();
    void write() const;
};

// The 256 colours of the levels 0..255 of sonograms of the parameters, with the gain and range.
QVector<QRgb> SONV_colour_table(const TSonogramViewSettings& settings,
                                const TSonogramParams& params = {});

// Which stretch of a sonogram a picture shows: columns from first_column, columns_per_pixel of
// them to a pixel (below 1: a column spreads over several pixels), from low_hz at the bottom to
// high_hz at the top.
struct TSonogramStretch
{
    double first_column = 0;
    double columns_per_pixel = 1;
    double low_hz = 0;
    double high_hz = 11000;
};

// The picture (8 bits a pixel, the colour table given) of the stretch at the size.
QImage SONV_picture(const TSonogram& sonogram, const TSonogramStretch& stretch, QSize size,
                    const QVector<QRgb>& colours);
// The whole sonogram from 0 Hz to top_hz, fitted to the size.
QImage SONV_fitted_picture(const TSonogram& sonogram, double top_hz, QSize size,
                           const QVector<QRgb>& colours);

// Marks the end of the data at end_x and draws the area's rest as holding nothing.
void SONV_paint_data_end(QPainter& painter, const QRect& area, int end_x);
// The x where the data of a sonogram fitted to the area ends; none when nothing is missing.
std::optional<int> SONV_fitted_data_end(const TSonogram& sonogram, const QRect& area);

// A sonogram with its halvings (level k has a column for every 2^k of the sonogram's, the
// loudest of them), so a picture zoomed far out reads about two columns a pixel instead of
// hundreds.
class TSonogramLevels
{
  public:
    explicit TSonogramLevels(std::shared_ptr<const TSonogram> sonogram);
    const TSonogram& full() const { return *full_; }
    // As SONV_picture of the full sonogram, from the level with at most two columns a pixel.
    QImage picture(const TSonogramStretch& stretch, QSize size, const QVector<QRgb>& colours) const;

  private:
    std::shared_ptr<const TSonogram> full_;
    std::vector<TSonogram> halvings_; // level 1, 2, ...
};

// A sonogram's words (section SONOGRAMS, line 1..).
std::string SONV_text(int line);

} // namespace velmora
