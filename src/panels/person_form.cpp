/*
 * Lays out one person's name and labelled values in a panel placed inside its owner, and opens the
 * address on a click. show_person wraps the values first, since the panel's size, the baselines
 * and the links given to the base class all follow from the line counts. Painting and clicks later
 * work from that stored layout, and the free functions at the end find, create or close the panel
 * among an owner's children.
 */
#include "panels/person_form.h"

#include "core/gui/frames.h"
#include "core/gui/legible_colours.h"
#include "core/gui/text_renderer.h"
#include "core/textfile.h"
#include "web/web_pages.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{
const char* const credit_sign = "\xA9 ";
// The room of a panel without an owner.
constexpr int unbounded = 1 << 20;
} // namespace

TPersonForm::TPersonForm(QWidget* owner, const TListFonts& fonts)
    : TFormWithUnderlinedItems(owner, Qt::FramelessWindowHint), fonts_(fonts)
{
    setAutoFillBackground(true);
    hide();
}

std::string TPersonForm::name_text() const
{
    return person_ ? (credit_mark_ ? credit_sign : "") + person_->name : std::string();
}

void TPersonForm::show_person(QPoint at, Tperson& person, bool credit_mark)
{
    // Kept by pointer and read again when painting and on a click, so the person must live as long
    // as the panel can do either. Changed values need another call to be laid out.
    person_ = &person;
    credit_mark_ = credit_mark;
    line_height_ = fonts_.text_height();
    const std::array<const std::string*, 3> given = {&person.info_1, &person.info_2, &person.link};
    const bool long_value =
        std::any_of(given.begin(), given.end(),
                    [](const std::string* value) { return value->size() > longest_narrow_value; });
    int width = long_value ? wide_width : narrow_width;
    lay_out_values(width);

    const bool one_line_each = std::all_of(values_.begin(), values_.end(),
                                           [](const TShownValue& v) { return v.line_count <= 1; });
    // Every line gets the name's margin on both sides, so no text touches the frame.
    int widest = 0;
    for (const TShownValue& value : values_)
        widest = std::max(widest, value.widest_line + 2 * text_left);
    // Short values shrink the panel: a name 120 wide and a widest line of 150 give max(140, 170),
    // so 170 instead of 300.
    if (one_line_each)
    {
        const QFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard).font;
        width = std::min(width,
                         std::max(marked_up_line_width(name_text(), bold) + 2 * text_left, widest));
    }
    const QSize owner = parentWidget() ? parentWidget()->size() : QSize(unbounded, unbounded);
    // A word longer than a line (a long address) widens the panel rather than being cut off,
    // as far as the owner allows.
    if (widest - text_left > width)
        width = std::max(width, std::min(widest, owner.width() - 2 * edge_room));
    int lines = 1;
    for (const TShownValue& value : values_)
        lines += value.line_count;
    // Half a line is left below the text: four lines of 16 give a height of 72.
    const int height = static_cast<int>(std::lround((lines + 0.5) * line_height_));
    // At x 290 in an owner 400 wide, a panel of 300 moves left to 95.
    setGeometry(std::min(at.x(), owner.width() - width - edge_room),
                std::min(at.y(), owner.height() - height - edge_room), width, height);
    collect_underlined_items();
    update();
}

void TPersonForm::lay_out_values(int width)
{
    const QFont& font = fonts_.list_font().font;
    const std::array<std::string, 3> given = {person_->info_1, person_->info_2, person_->link};
    for (int i = 0; i < 3; ++i)
    {
        TShownValue& shown = values_[static_cast<std::size_t>(i)];
        // The reset also serves empty values: line_count 0 is what the other methods take as
        // absent, and nothing of the previous person stays.
        shown = {};
        if (given[static_cast<std::size_t>(i)].empty())
            continue;
        shown.label = GLB_textfile().get_line(PF_texts_section, i + 1) + " ";
        shown.label_width = marked_up_line_width(shown.label, font);
        std::string value = given[static_cast<std::size_t>(i)];
        // The marks around the whole address are what make it a link for collect_underlined_items.
        if (i == address)
            value = markup::underline + value + markup::underline;
        // Lines wrap beside the label, so the label and the left margin come off: width 300 and a
        // label of 60 leave 230.
        const TWrappedText wrapped =
            wrap_marked_up_text(value, width - text_left - shown.label_width, font);
        shown.text = wrapped.text;
        shown.line_count = wrapped.line_count;
        shown.widest_line = shown.label_width + wrapped.widest_line;
    }
}

int TPersonForm::first_baseline(TValue value) const
{
    int line = 1; // the name's line comes first
    for (int i = 0; i < value; ++i)
        line += values_[static_cast<std::size_t>(i)].line_count;
    // With line height 16, two lines of info_1 and an empty info_2, line is 3 for the address and
    // its baseline 3 * 16 + 16 + 1 = 65.
    return line * line_height_ + line_height_ + 1;
}

void TPersonForm::collect_underlined_items()
{
    const TListFont& font = fonts_.list_font();
    std::vector<TLinkRun> links;
    for (int i = 0; i < 3; ++i)
    {
        const TShownValue& shown = values_[static_cast<std::size_t>(i)];
        if (shown.line_count == 0)
            continue;
        // The text is placed by the baseline of its last line: three lines starting at 33 are
        // passed 65 at line height 16. Text, point, line height and font must match those in
        // paintEvent, or clicks miss the painted words.
        const QPoint last_line(text_left + shown.label_width,
                               first_baseline(static_cast<TValue>(i)) +
                                   (shown.line_count - 1) * line_height_);
        const TTextLayout layout =
            layout_marked_up_text(shown.text, last_line, line_height_, font.font, font.colour);
        links.insert(links.end(), layout.links.begin(), layout.links.end());
    }
    set_underlined_items(std::move(links), font.height);
}

void TPersonForm::paintEvent(QPaintEvent*)
{
    if (!person_)
        return;
    QPainter painter(this);
    const TListFont& font = fonts_.list_font();
    TTextPaintOptions transparent;
    transparent.transparent = true;
    transparent.window_colour = GLB_background_of(*this);
    const std::string name =
        std::string(credit_mark_ ? credit_sign : "") + markup::bold + person_->name + markup::bold;
    draw_marked_up_text(painter, QPoint(text_left, line_height_ + 1), line_height_, name, font.font,
                        GLB_text_colour_of(*this), transparent);
    for (int i = 0; i < 3; ++i)
    {
        const TShownValue& shown = values_[static_cast<std::size_t>(i)];
        if (shown.line_count == 0)
            continue;
        const int baseline = first_baseline(static_cast<TValue>(i));
        draw_marked_up_text(painter, QPoint(text_left, baseline), line_height_, shown.label,
                            font.font, GLB_text_colour_of(*this), transparent);
        draw_marked_up_text(
            painter,
            QPoint(text_left + shown.label_width, baseline + (shown.line_count - 1) * line_height_),
            line_height_, shown.text, font.font, GLB_text_colour_of(*this), transparent);
    }
    draw_window_frame(painter, rect(), *this);
}

void TPersonForm::mousePressEvent(QMouseEvent* event)
{
    TFormWithUnderlinedItems::mousePressEvent(event);
    if (!person_ || values_[address].line_count == 0)
        return;
    const QPoint at = event->position().toPoint();
    // Only the address's lines at the bottom open it; the information may hold underlines too.
    const int address_top = first_baseline(address) - line_height_;
    // address_top is the baseline of the line above: with the address's first baseline at 65 and
    // line height 16 it is 49, so presses count from y 50 down.
    if (at.y() > address_top && is_on_link(at.x(), at.y()))
        open_web_page(this, person_->link);
}

namespace
{
// The owner's person panel among its children (the owner of a list has others, such as the
// sound bars).
TPersonForm* person_form_among_children(QWidget& owner)
{
    // Looks through direct children only, with dynamic_cast because the class declares no
    // Q_OBJECT, which qobject_cast needs.
    for (QObject* child : owner.children())
        if (auto* form = dynamic_cast<TPersonForm*>(child))
            return form;
    return nullptr;
}
} // namespace

TPersonForm& PF_person_form_of(QWidget& owner)
{
    if (TPersonForm* form = person_form_among_children(owner))
        return *form;
    // The owner, as Qt parent, deletes the panel; later calls find it among the children.
    return *new TPersonForm(&owner);
}

void PF_close_person_form_of(QWidget& owner)
{
    // Hides the panel without deleting it, as nothing here sets WA_DeleteOnClose, so the next
    // opening reuses it.
    if (TPersonForm* form = person_form_among_children(owner))
        form->close();
}

} // namespace velmora
