/*
 * A framed group of radio buttons, addressed by their position in the list of items.
 */
#include "shows/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace velmora
{

namespace
{

// Below the last item, inside the frame.
constexpr int bottom_margin = 8;

} // namespace

TRadioGroup::TRadioGroup(const QString& caption, const std::vector<QString>& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    // Ids count from 0 in item order, which makes checkedId the item's index.
    int id = 0;
    for (const QString& text : items)
    {
        auto* button = new QRadioButton(text, this);
        group_->addButton(button, id++);
        buttons_.push_back(button);
    }
    // idClicked comes from clicks, not from setChecked, so SetItemIndex does not call the handler.
    connect(group_, &QButtonGroup::idClicked, this,
            [this](int index)
            {
                if (on_click_)
                    on_click_(index);
            });
}

int TRadioGroup::ItemIndex() const
{
    // Gives -1 while no button is checked.
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index without a button leaves the choice unchanged.
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

void TRadioGroup::set_on_click(std::function<void(int index)> on_click)
{
    on_click_ = std::move(on_click);
}

void TRadioGroup::lay_out_items(int left, int top, int step)
{
    int y = top;
    int bottom = top;
    for (QRadioButton* button : buttons_)
    {
        button->adjustSize();
        button->move(left, y);
        bottom = y + button->height();
        y += step;
    }
    // With top 20, step 24 and three buttons 18 high, the last ends at 86 and the frame becomes 94
    // high.
    resize(width(), bottom + bottom_margin);
}

} // namespace velmora
