#pragma once
// The small borderless panels over the species list that explain what was clicked: a wrapped
// marked-up text in the list font, with one underlined link, inside a black frame. The panel
// is a child of its owner and keeps 5 pixels from the owner's right and bottom edges.

#include "core/gui/list_fonts.h"
#include "intro/link_opening.h"
#include "panels/form_with_underlined_items.h"

#include <QPoint>
#include <string>

namespace velmora
{

class TTextPanel : public TFormWithUnderlinedItems
{
  public:
    static constexpr int panel_width = 300;
    static constexpr int text_left = 10;
    static constexpr int edge_room = 5;

    TTextPanel(QWidget* owner, const TListFonts& fonts);

    void set_link_opener(TLinkOpener opener) { open_web_page_ = std::move(opener); }
    // The text as laid out, with line breaks where it wraps.
    const std::string& wrapped_text() const { return text_; }
    int line_count() const { return line_count_; }
    int line_height() const { return line_height_; }

  protected:
    // Wraps the text, sizes the panel to it, places it at the point (the owner's client
    // coordinates) and remembers the address its underlined words open.
    void lay_out(QPoint at, const std::string& text, const std::string& address);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Baseline of the last line.
    QPoint text_end() const { return {text_left, line_count_ * line_height_}; }

    const TListFonts& fonts_;
    TLinkOpener open_web_page_ = INTRO_web_page_opener();
    std::string text_;
    int line_count_ = 0;
    int line_height_ = 0;
};

// The panel of type Panel among the owner's children, made at its first use; the owner keeps it.
template <class Panel> Panel& INTRO_panel_of(QWidget& owner)
{
    for (QObject* child : owner.children())
        if (auto* panel = dynamic_cast<Panel*>(child))
            return *panel;
    return *new Panel(&owner);
}

// Closes the owner's panel of type Panel, when it has one.
template <class Panel> void INTRO_close_panel_of(QWidget& owner)
{
    for (QObject* child : owner.children())
        if (auto* panel = dynamic_cast<Panel*>(child))
            panel->close();
}

} // namespace velmora
