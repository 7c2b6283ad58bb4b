#pragma once
// The distribution map window: a built-in map picture with the species' distribution drawn over
// it, the locality of a recording or picture marked, a small overview beside the main map, and
// under the map the distribution text and the locality's description. The species list and the
// picture information panel open it; the localities map is a map window too.

#include "areas/map_choice.h"
#include "core/gui/list_fonts.h"
#include "data/lzw.h"
#include "data/records.h"
#include "maps/map_composition.h"
#include "panels/form_with_underlined_items.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QScrollBar;

namespace velmora
{

// The labels of the window's text block, lines 1 to 15.
inline constexpr const char* MAP_texts_section = "QL_MAPWN";

class TMapForm : public TFormWithUnderlinedItems
{
  public:
    // Room between the separator line and the texts around it.
    static constexpr int separator_room = 7;
    static constexpr int scroll_delay_ms = 100;

    explicit TMapForm(QWidget* owner, const TListFonts& fonts = GLB_list_fonts());
    ~TMapForm() override;

    // Chooses the maps, composes the picture and lays the window out; the caller shows it.
    // caption: Windows-1252, shown when the species has a map.
    void show_map(Tspecies* species, Tlocality* locality, bool release_on_close,
                  const std::string& caption);

    // Where the picture lies in the window (before scrolling).
    QPoint map_origin() const;

    const TMapChoice& maps() const { return maps_; }
    const QImage& picture() const { return picture_; }
    // The same picture with finer pixels, shown on screens with more than one pixel to a
    // point; null when the maps have none.
    const QImage& fine_picture() const { return fine_picture_; }
    bool locality_on_main_map() const { return locality_pixel_.inside; }
    TMapPixel locality_pixel() const { return locality_pixel_; }
    TMapPixel inset_locality_pixel() const { return inset_pixel_; }
    bool has_text_block() const { return !text_lines_.empty(); }
    bool has_separator() const { return separator_; }
    // The size of everything the window shows: the picture area and the text block.
    QSize content_size() const;
    // The text block's lines as drawn (label and text, Windows-1252 with markup).
    std::vector<std::string> text_block() const;
    QPoint scroll_offset() const;

    bool is_on_link(int x, int y) const override;

  protected:
    // The picture area's size: margins, picture and the separator's room.
    QSize picture_area() const;
    const TListFonts& fonts() const { return fonts_; }
    Tlocality* locality() const { return locality_; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    int vertical_scroll_position() const override;
    // Draws on the picture after the map window's own drawing (the painter has the scrolling).
    virtual void paint_over_map(QPainter& painter);

  private:
    struct TTextLine
    {
        std::string label;
        std::string text; // wrapped
        int line_count = 1;
        bool bold = false;
    };

    // What the window's picture is made of, loaded once and drawn at every scale.
    struct TMapLayers
    {
        QImage own_drawing; // a species' drawing shown instead of the maps
        bool with_overview = true;
        bool distribution = false; // the drawings are laid over the maps
        std::vector<TMemoryBlock> blocks;
        std::vector<TDistributionDrawing> drawings; // of the blocks
        std::optional<QPoint> overview_marker;      // where a range too small to see is marked
    };

    void compose_picture();
    TMapLayers load_layers() const;
    void load_distribution(TMapLayers& layers) const;
    // The window's picture, scale pixels to a pixel of the map; null when a map has no picture
    // at that scale.
    QImage picture_at(const TMapLayers& layers, int scale) const;
    void draw_legend_cover(QImage& picture) const;
    void write_spanish_legend(QPainter& painter, QPoint reference) const;
    void build_text_block(int width);
    void lay_out_window();
    void place_scroll_bars();
    void paint_ticks(QPainter& painter, QPoint origin) const;
    void paint_text_block(QPainter& painter, QPoint scroll);
    int text_top() const;
    // The top of a line of the text block (content coordinates).
    int line_top(std::size_t index) const;
    // The link of the locality line, for the hit test.
    void collect_links();
    std::string caption_text(const std::string& caption) const;

    const TListFonts& fonts_;
    bool release_on_close_ = false;
    TMapChoice maps_;
    QImage picture_;
    QImage fine_picture_;
    Tspecies* species_ = nullptr;
    Tlocality* locality_ = nullptr;
    bool has_species_map_ = false;
    TMapPixel locality_pixel_;
    TMapPixel inset_pixel_;
    std::vector<TTextLine> text_lines_;
    int distribution_lines_ = 0; // how many of text_lines_ are the distribution text's
    bool separator_ = false;
    int locality_line_bottom_ = 0; // content y below which no link is looked for
    QPushButton* ok_button_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QTimer scroll_timer_;
};

} // namespace velmora
