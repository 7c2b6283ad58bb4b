#pragma once
// The small borderless panel with the description of a photograph (subspecies, caption text,
// locality, date) that the big picture window shows over itself. The underlined locality opens
// the map of that locality.

#include "core/gui/list_fonts.h"
#include "data/records.h"
#include "panels/form_with_underlined_items.h"

#include <QPointer>
#include <functional>
#include <string>

namespace velmora
{

// Makes the map window of a locality for the species, captioned with the name text, and gives
// it back unshown; the panel (the map window's owner) shows it and closes it with itself.
using TLocalityMapOpener = std::function<QWidget*(
    QWidget& panel, Tspecies& species, Tlocality& locality, const std::string& name_text)>;

class TPictureInfoForm final : public TFormWithUnderlinedItems
{
  public:
    static constexpr int narrow_width = 300;
    static constexpr int wide_width = 400;
    // A description longer than this many characters makes the panel wide.
    static constexpr int longest_narrow_text = 149;
    static constexpr int edge_room = 5;
    static constexpr int text_left = 10;

    explicit TPictureInfoForm(QWidget* owner, TLocalityMapOpener map_opener = {},
                              const TListFonts& fonts = GLB_list_fonts());

    // Places and sizes the panel at the anchor (the owner's client coordinates), inside the
    // owner with 5 pixels to spare; the caller shows it. text: the description with markup.
    void show_picture_info(QPoint anchor, const std::string& text, Tlocality* locality,
                           const std::string& name_text, Tspecies* species);
    // Opens the map on the picture's locality, unless there is none or the map is showing.
    void show_locality_map();

    const std::string& wrapped_text() const { return wrapped_; }
    int line_count() const { return line_count_; }
    int line_height() const { return line_height_; }
    QWidget* map_window() const { return map_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Where the last line's baseline lies: the lines are centred in the panel's height.
    QPoint last_line_position() const;

    const TListFonts& fonts_;
    TLocalityMapOpener map_opener_;
    std::string text_;
    std::string wrapped_;
    std::string name_text_;
    Tlocality* locality_ = nullptr;
    Tspecies* species_ = nullptr;
    int line_count_ = 1;
    int line_height_ = 0;
    QPointer<QWidget> map_;
};

} // namespace velmora
