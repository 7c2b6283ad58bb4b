// A panel of the main window's status bar: one line of text that, in a panel too narrow for it,
// ends in "…" inside its own room instead of running into the next panel.
#pragma once

#include <QLabel>
#include <QString>

namespace velmora
{

class TStatusPanel : public QLabel
{
  public:
    explicit TStatusPanel(QWidget* parent);

    void set_whole_text(const QString& text);
    const QString& whole_text() const { return whole_text_; }
    // The room the whole text asks for, so that the status bar's layout can make room for it.
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void shorten_to_room();

    QString whole_text_;
};

} // namespace velmora
