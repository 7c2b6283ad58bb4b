#pragma once
// A framed column of radio buttons of which one is chosen, known by its index.

#include <QGroupBox>
#include <QString>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace velmora
{

class TRadioGroup : public QGroupBox
{
  public:
    TRadioGroup(const QString& caption, const std::vector<QString>& items,
                QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int item_count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* item(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    // The user chose an item.
    void set_on_click(std::function<void(int index)> on_click);

    // Places the items one under the other from the given top, `step` pixels apart, and makes
    // the frame as high as they need.
    void lay_out_items(int left, int top, int step);

  private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
    std::function<void(int)> on_click_;
};

} // namespace velmora
