#pragma once
// The base of the small windows whose texts hold underlined items (links): the mouse cursor
// becomes a hand over a link, and a click on a link opens the window's link. The windows lay
// their texts out themselves and tell the base where the underlined words lie. Without the
// mouse, Tab steps over the underlined items (the current one framed, and told to screen
// readers) before it goes on to the next control, and Return or Space opens the current one as
// a click on it does.

#include "core/gui/marked_up_text.h"

#include <QWidget>
#include <string>
#include <vector>

namespace velmora
{

class TFormWithUnderlinedItems : public QWidget
{
  public:
    explicit TFormWithUnderlinedItems(QWidget* owner, Qt::WindowFlags flags = {});

    // Whether (x, y) lies on an underlined word: its underline at most one font height below
    // the point.
    virtual bool is_on_link(int x, int y) const;

    // The address a click on a link opens; none by default.
    void set_link(std::string address);
    bool has_link() const { return !link_.empty(); }
    const std::string& link() const { return link_; }

    // The cursor is the hand over a link.
    bool shows_hand_cursor() const { return hand_cursor_; }
    // The underlined item Tab stands on (-1: none).
    int current_item() const { return current_item_; }

  protected:
    // The underlined words of the window's laid-out texts (client coordinates) and the height
    // of the font they are in, which bounds how far above its underline a word reacts.
    void set_underlined_items(std::vector<TLinkRun> links, int font_height);
    const std::vector<TLinkRun>& underlined_items() const { return links_; }
    // How far the window's content is scrolled down; links are tested in content coordinates.
    virtual int vertical_scroll_position() const { return 0; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Paints the current item's frame over what the window painted.
    bool event(QEvent* event) override;

  private:
    void set_hand_cursor(bool hand);
    void make_current(int item);
    // Where the current item lies in the window.
    QRect current_item_rect() const;

    std::vector<TLinkRun> links_;
    int font_height_ = 0;
    std::string link_;
    bool hand_cursor_ = false;
    int current_item_ = -1;
};

} // namespace velmora
