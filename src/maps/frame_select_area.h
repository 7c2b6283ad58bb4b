#pragma once
// The area selection frames of the options dialog: a map picture whose areas the user clicks to
// choose the areas a list window shows. Each area is painted lime when chosen and white when
// not, by flood-filling from its seed points, so an area made of several shapes follows as one.
// The frame always shows the selection it holds, a click changes the one area under the
// pointer, and the pointer's area is named in a tooltip. Without the mouse the arrow keys step
// from area to area (the current one marked, and told to screen readers) and Space changes it.

#include "areas/area.h"
#include "areas/area_frame_pictures.h"

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;

namespace velmora
{

inline constexpr const char* AREA_frame_text_section = "SELECT AREA";
inline constexpr QRgb AREA_selected_colour = 0xFF00FF00u;   // lime
inline constexpr QRgb AREA_unselected_colour = 0xFFFFFFFFu; // white
// The names of the Eastrel areas, one line per area in scheme order.
inline constexpr const char* AREA_eastrel_names_section = "EASTREL AREAS";
inline constexpr const char* AREA_frame_mismatch_message = "Programming error 12730, tell Tolvek";

class TFrameSelectArea;

// One area of a frame.
struct TAreaItemHandler
{
    bool selected = false;
    std::vector<TSeedPoint> seeds; // each inside the area's white shape in the picture
};

// Fills the 4-connected surface of the colour at start with colour (nothing when the pixel at
// start has another colour or lies outside).
void flood_fill_surface(QImage& image, QPoint start, QRgb surface, QRgb colour);

class TFrameSelectArea : public QWidget
{
  public:
    explicit TFrameSelectArea(QWidget* parent = nullptr);

    // The picture from the program's bitmaps; the frame takes its size and the buttons sit
    // 50 pixels above its bottom. False when the program has no such bitmap. The same picture
    // at twice the size, when the program has it, is shown on screens with finer pixels.
    bool load_map_bitmap(const std::string& resource_name);
    void create_items(int count);
    void set_seeds(int index, std::vector<TSeedPoint> seeds);
    // Draws the picture anew and paints every selectable item.
    void paint_all();

    virtual bool can_close() const;
    virtual bool item_is_selectable(int index) const;

    int item_count() const { return static_cast<int>(items_.size()); }
    bool item_selected(int index) const;
    // The flags the frame was given (and a selection to start from); the picture shows them.
    void set_given_flags(const TAreaFlags& flags);
    // True when some item differs from the flags the frame was given.
    bool selection_changed() const;

    // The area whose shape holds the position, or -1 (the sea, a border, a shape of no area).
    int item_at(QPoint position) const;
    // The name of an area as the program names it elsewhere; empty when it has none.
    virtual std::string area_name(int index) const;
    // The name of the area under the position; empty over no area.
    std::string name_at(QPoint position) const;

    // A click on the picture changes the selectable area under it and nothing else.
    void click_at(QPoint position);
    // The area the keys stand on (-1 before they first step); Space changes it.
    int current_item() const { return current_; }
    void select_all() { set_all_selectable(true); }
    void clear_all() { set_all_selectable(false); }

    const QImage& picture() const { return picture_; }
    // The picture as shown on screens with finer pixels (null when the program has none); its
    // device pixel ratio is its scale.
    const QImage& fine_picture() const { return fine_picture_; }
    const std::string& title() const { return title_; }
    QPushButton* clear_all_button() const { return clear_all_button_; }
    QPushButton* select_all_button() const { return select_all_button_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paint_item(int index);

  private:
    void toggle_item(int index);
    // The next selectable area with a shape, forward (1) or back (-1), round the end.
    void step_current(int step);
    void tell_current();
    void set_all_selectable(bool selected);
    void mark_shapes_of(int index);
    std::size_t pixel_index(QPoint position) const;

    void load_fine_bitmap(const std::string& resource_name);
    void fill_item(int index, QRgb surface, QRgb colour);

    QImage bitmap_;  // as loaded
    QImage picture_; // as shown
    // The same at twice the size; the areas and their seeds stay in the pixels of bitmap_.
    QImage fine_bitmap_;
    QImage fine_picture_;
    std::vector<TAreaItemHandler> items_;
    // Per pixel of the picture: 1 + the area whose shape holds it, 0 for none.
    std::vector<unsigned char> area_of_pixel_;
    TAreaFlags given_;
    int current_ = -1;
    std::string title_;
    QPushButton* clear_all_button_ = nullptr;
    QPushButton* select_all_button_ = nullptr;
};

// The Westrel frame: only the three home countries count, and one of them must stay chosen.
class TFrameSelectWestrelArea : public TFrameSelectArea
{
  public:
    explicit TFrameSelectWestrelArea(QWidget* parent = nullptr);
    bool can_close() const override;
    // The scheme's own display names (the status bar's words).
    std::string area_name(int index) const override;
};

// The Eastrel frame: the four areas no window shows cannot be chosen.
class TFrameSelectEastrelArea : public TFrameSelectArea
{
  public:
    explicit TFrameSelectEastrelArea(QWidget* parent = nullptr);
    bool item_is_selectable(int index) const override;
    std::string area_name(int index) const override;
};

// The country scheme's frame (two items, no picture); the options dialog never shows it.
class TFrameSelectCountryArea : public TFrameSelectArea
{
  public:
    explicit TFrameSelectCountryArea(QWidget* parent = nullptr);
};

// The scheme's frame, placed in the host and centred there (left and top not below 0).
TFrameSelectArea* create_selection_frame(const TArea& area, QWidget& host);
// Gives the frame the scheme's flags; a frame with another number of items gets nothing but the
// programming-error message (stop icon). False then.
bool show_in_frame(const TArea& area, TFrameSelectArea& frame);
// Copies the frame's item flags into the scheme, with the same check.
bool take_from_frame(TArea& area, const TFrameSelectArea& frame);

} // namespace velmora
