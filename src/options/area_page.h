#pragma once
// The area page of the options dialog: the selection frame of the window's area scheme, made
// at first use and centred on the page.

#include <QSize>
#include <QWidget>

namespace velmora
{

class TArea;
class TFrameSelectArea;

inline constexpr const char* OPT_select_area_frame_section = "SELECT AREA FRAME";

class TFrameSelectAreaForOptions : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameSelectAreaForOptions(QWidget* parent = nullptr);
    // Shows the scheme's selection; the size the page needs.
    QSize show_area(const TArea& area);
    // The user's check (one home country must stay chosen, ...).
    bool can_close() const;
    bool selection_changed() const;
    // Copies the frame's choice into the scheme.
    void take_selection(TArea& area) const;
    TFrameSelectArea* selection_frame() const { return frame_; }
    // The size of the selection frame (none before the first show).
    QSize needed_size() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void centre();
    TFrameSelectArea* frame_ = nullptr;
};

} // namespace velmora
