#pragma once
// The map of the collection's recording sites: every locality with a site description page is a
// red marker on the edition's main map (or its overview). The mouse over a marker shows a
// tooltip naming the locality and its page; a click opens the page.

#include "core/gui/tooltip_form.h"
#include "data/collection.h"
#include "maps/map_form.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace velmora
{

// Line 1: the window's caption; line 2: the text before the page in the tooltip.
inline constexpr const char* LM_texts_section = "SITE DESCRIPTIONS";

// One marker, in window coordinates before scrolling (map pixel plus the main map's margins).
struct Txy
{
    bool on_main_map = false;
    bool on_overview = false;
    QPoint main;
    QPoint overview;
};

class TLocalitiesMapForm final : public TMapForm
{
  public:
    // A marker reacts within this distance horizontally (and dx² + dy² < reach_squared).
    static constexpr int reach = 3;
    static constexpr int reach_squared = 7;

    TLocalitiesMapForm(QWidget* owner, const Tdata& collection,
                       const TListFonts& fonts = GLB_list_fonts());
    ~TLocalitiesMapForm() override;

    // The bare map, captioned; the caller shows it (open_localities_map shows it modally).
    void show_localities_map();

    // Builds the markers now (showing the window does it the first time).
    void build_markers();
    const std::vector<Txy>& markers() const { return markers_; }
    Tlocality* marker_locality(int index) const;
    // The first marker within reach of (x, y) (window coordinates including the scrolling);
    // -1 for none.
    int marker_at(int x, int y) const;
    int hovered_marker() const { return hovered_; }
    TTooltipForm* tooltip() const { return tooltip_; }
    // The tooltip's text (Windows-1252 with markup) for a marker.
    std::string tooltip_text(int index) const;

    bool is_on_link(int x, int y) const override;

  protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paint_over_map(QPainter& painter) override;

  private:
    void show_tooltip(int index, QPoint mouse);
    void close_tooltip();

    const Tdata& data_;
    std::vector<Tlocality*> localities_; // in index order
    std::vector<Txy> markers_;
    bool markers_built_ = false;
    int hovered_ = -1;
    QPointer<TTooltipForm> tooltip_;
};

// Opens the localities map over owner as a modal window and returns when it is closed.
void open_localities_map(QWidget* owner, const Tdata& collection);

} // namespace velmora
