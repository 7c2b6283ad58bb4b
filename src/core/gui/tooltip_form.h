#pragma once
// A small borderless, stay-on-top window that describes what lies under the mouse pointer and
// closes itself once the pointer has left the "hot" screen rectangle it belongs to.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace velmora
{

// Draws the tooltip's text. position: x 5, y the top of the last line's cell ((lines - 1) x
// line height + 2), so with top alignment the lines fill the client area; the painter has the
// tooltip's font.
using TTooltipDrawing = std::function<void(QPainter& painter, QPoint position, int line_height,
                                           const std::string& text)>;

class TTooltipForm final : public QWidget
{
  public:
    // Where the mouse pointer is on the screen; tests give their own.
    using TPointerPosition = std::function<QPoint()>;

    TTooltipForm(QWidget* owner, const QFont& font, QPoint screen_position, int client_width,
                 int line_count, QRect hot_rectangle, TTooltipDrawing drawing, std::string text,
                 TPointerPosition pointer_position = {});

    // Height of the sample text "abcdefghj" in the font + 2.
    int line_height() const { return line_height_; }
    const std::string& text() const { return text_; }
    static constexpr int check_interval_ms = 100;

    // The timer's check: closes the window when the pointer is outside the hot rectangle.
    void check_pointer();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int line_count_;
    int line_height_;
    QRect hot_rectangle_;
    TTooltipDrawing drawing_;
    std::string text_;
    TPointerPosition pointer_position_;
    QTimer timer_;
};

} // namespace velmora
