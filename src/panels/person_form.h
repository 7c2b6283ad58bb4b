#pragma once
// The small borderless panel that shows a person of the collection (a photographer or
// recordist) inside the window that opened it: the name, two lines of information and a web or
// mail address, each value after its label. A click on the address opens it.

#include "core/gui/list_fonts.h"
#include "data/records.h"
#include "panels/form_with_underlined_items.h"

#include <array>
#include <string>

namespace velmora
{

// The labels before info 1, info 2 and the address: lines 1 to 3.
inline constexpr const char* PF_texts_section = "PERSONAL";

class TPersonForm final : public TFormWithUnderlinedItems
{
  public:
    static constexpr int narrow_width = 300;
    static constexpr int wide_width = 400;
    // A value longer than this many characters makes the panel wide.
    static constexpr int longest_narrow_value = 49;
    // Room kept between the panel and the owner's right and bottom edges.
    static constexpr int edge_room = 5;
    static constexpr int text_left = 10;

    // The three values in the order they are shown.
    enum TValue
    {
        info_1 = 0,
        info_2 = 1,
        address = 2,
    };

    explicit TPersonForm(QWidget* owner, const TListFonts& fonts = GLB_list_fonts());

    // Lays the panel out for the person at the point (the owner's client coordinates), moved
    // left and up so that it ends 5 pixels inside the owner. The caller shows it. credit_mark:
    // the name is preceded by "(c) ".
    void show_person(QPoint at, Tperson& person, bool credit_mark);

    const Tperson* person() const { return person_; }
    bool credit_mark() const { return credit_mark_; }
    // Lines of a value after wrapping; 0 for an empty one.
    int line_count(TValue value) const { return values_[value].line_count; }
    int line_height() const { return line_height_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    struct TShownValue
    {
        std::string label; // with its space
        int label_width = 0;
        std::string text; // wrapped, with markup
        int line_count = 0;
        int widest_line = 0; // label and text
    };

    void lay_out_values(int width);
    // Baseline of the first line of the value.
    int first_baseline(TValue value) const;
    void collect_underlined_items();
    std::string name_text() const;

    const TListFonts& fonts_;
    Tperson* person_ = nullptr;
    bool credit_mark_ = false;
    std::array<TShownValue, 3> values_{};
    int line_height_ = 0;
};

// The person panel of an owner, made at its first use; the owner keeps it.
TPersonForm& PF_person_form_of(QWidget& owner);
// Closes the owner's person panel, when it has one.
void PF_close_person_form_of(QWidget& owner);

} // namespace velmora
