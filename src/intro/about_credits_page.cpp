/*
 * Shows the credits of an edition beside an optional picture, with known persons and the web
 * address as underlined links. The constructor builds lines_ once; lay_out then measures them,
 * records the links and fixes the widget's size. Painting takes its positions from the same
 * functions as the layout, so the drawn words lie where the links were recorded. The base class
 * holds the link runs and item_targets_ holds what they open; both lists must keep the same order,
 * since a click is resolved by index.
 */
#include "intro/about_credits_page.h"

#include "core/gui/legible_colours.h"
#include "core/gui/text_renderer.h"
#include "core/text_section.h"
#include "panels/person_form.h"
#include "pictures/fine_pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{
// How far down from a click the link test looks at all.
constexpr int link_search_limit = 10000;
// Space between the widest role and the texts to its right.
constexpr int role_gap = 8;

constexpr TTextSection about_texts{ABOUT_texts_section};

// The same mark switches underlining on and off, so it has to stand on both sides.
std::string underlined(const std::string& words)
{
    return markup::underline + words + markup::underline;
}
} // namespace

// collection may be null; the names then appear as plain text. build_lines has to run before
// lay_out, which measures what it stored.
TAboutCreditsPage::TAboutCreditsPage(QWidget* owner, const TEdition& edition,
                                     const Tdata* collection, TAboutPicture picture,
                                     const TListFonts& fonts)
    : TFormWithUnderlinedItems(owner), collection_(collection), fonts_(fonts),
      picture_(std::move(picture))
{
    // Makes Qt fill the widget with the palette's window colour before paintEvent, which therefore
    // draws no background itself.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    build_lines(edition);
    lay_out();
}

// Adds one target for each underlined name, in text order, and none for a plain one. For A, B and
// C with B unknown the text is "A, B, C" and the targets are A and C, so the second link leads to
// C.
std::string TAboutCreditsPage::names_text(const std::vector<std::string>& names,
                                          std::vector<TItemTarget>& targets) const
{
    std::string text;
    for (const std::string& name : names)
    {
        if (!text.empty())
            text += ", ";
        Tperson* person = collection_ ? collection_->find_person_by_name(name) : nullptr;
        if (person)
        {
            text += underlined(name);
            targets.push_back({person, {}});
        }
        else
            text += name;
    }
    return text;
}

void TAboutCreditsPage::build_lines(const TEdition& edition)
{
    const TEditionCredits& credits = edition_credits(edition.number);
    const std::string years = credit_years(credits);
    columns_ = credits.about_columns;
    text_lines_ = credits.about_lines;
    lines_.push_back(
        {{},
         markup::bold + edition.title + " " + edition.version + ", " + years + markup::bold,
         {}});
    lines_.push_back({{}, corrected_version_note(edition), {}});
    lines_.push_back({});
    for (const TCreditLine& credit : credits.lines)
    {
        TCreditText line{about_texts.line(credit.role), {}, {}};
        line.text = names_text(credit.names, line.targets);
        lines_.push_back(std::move(line));
    }
    lines_.push_back({});
    // A target with a null person and an address is a web link; mousePressEvent tells the two
    // kinds apart by the person pointer.
    lines_.push_back({about_texts.line(about_role::web_site),
                      underlined(CREDITS_maker_web_address),
                      {{nullptr, CREDITS_maker_web_address}}});
    lines_.push_back({about_texts.line(about_role::copyright),
                      "\xA9 " + years + " " + CREDITS_maker + ". " + all_rights_reserved(edition),
                      {}});
}

// With a picture the text starts at its width plus three margins: one to its left and two between
// picture and text.
int TAboutCreditsPage::text_left() const
{
    return picture_.picture.isNull() ? margin : margin + picture_.picture.width() + 2 * margin;
}

// The y value is the line's baseline, not its top. Lines without a role start at the left edge of
// the text, the others after the role column, so role_column_width_ must be known first.
QPoint TAboutCreditsPage::text_position(int line) const
{
    const bool has_role = !lines_[static_cast<std::size_t>(line)].role.empty();
    return {text_left() + (has_role ? role_column_width_ : 0), baseline(line)};
}

// The width replaces any earlier room instead of adding to it, and the fixed size is worked out
// anew.
void TAboutCreditsPage::set_button_room(int width)
{
    button_room_ = width;
    lay_out();
}

// Can run again, so it resets the role column and the targets. The roles are measured in a pass of
// their own because text_position needs the final column width before any text is laid out.
void TAboutCreditsPage::lay_out()
{
    const TListFont& font = fonts_.list_font();
    const QFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard).font;
    line_height_ = fonts_.text_height();
    role_column_width_ = 0;
    for (const TCreditText& line : lines_)
        if (!line.role.empty())
            role_column_width_ =
                std::max(role_column_width_, marked_up_line_width(line.role, bold) + role_gap);
    std::vector<TLinkRun> links;
    item_targets_.clear();
    int widest = 0;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
    {
        const TCreditText& line = lines_[static_cast<std::size_t>(i)];
        const QPoint at = text_position(i);
        const TTextLayout layout =
            layout_marked_up_text(line.text, at, line_height_, font.font, font.colour);
        // Measured from the left edge of the text, so the role column counts as part of the line's
        // width.
        widest = std::max(widest, at.x() - text_left() + layout.widest_line);
        for (const TLinkRun& run : layout.links)
        {
            links.push_back(run);
            // link_index counts within its line, while item_targets_ runs over all lines. A
            // negative index becomes a huge unsigned number and fails the bounds test; the empty
            // target stored then keeps both lists equally long.
            const auto index = static_cast<std::size_t>(run.link_index);
            item_targets_.push_back(index < line.targets.size() ? line.targets[index]
                                                                : TItemTarget{});
        }
    }
    set_underlined_items(std::move(links), font.height);
    // The edition's text area, widened when a line of the credits needs more.
    const int text_width = std::max(
        static_cast<int>(std::lround(columns_ * fonts_.average_character_width())), widest);
    // The edition's line count is a minimum: 12 lines asked for and 15 present give room for 15.
    const int text_height = std::max(text_lines_, static_cast<int>(lines_.size())) * line_height_;
    const int width = text_left() + text_width + margin + button_room_;
    const int height =
        std::max(text_height, picture_.picture.isNull() ? 0 : picture_.picture.height()) +
        2 * margin;
    setFixedSize(width, height);
}

// Blank lines stay as empty strings, so an index here is also an index into lines_.
std::vector<std::string> TAboutCreditsPage::plain_lines() const
{
    std::vector<std::string> plain;
    for (const TCreditText& line : lines_)
    {
        std::string text = line.role.empty() ? line.text : line.role + " " + line.text;
        std::erase_if(text, [](char c) { return markup::is_run_mark(c); });
        plain.push_back(text);
    }
    return plain;
}

// Takes the first run with these words whose top lies within the line's height above its baseline:
// with height 16 and baseline 40, tops 24 to 39 match. The same name may stand in several lines,
// hence the line number. Without a match the rectangle is null.
QRect TAboutCreditsPage::item_rect(int line, const std::string& words) const
{
    const int top = baseline(line) - line_height_;
    // A QRect made from two points includes both corners, so the right edge is moved back by one.
    for (const TLinkRun& run : underlined_items())
        if (run.text == words && run.top >= top && run.top < baseline(line))
            return QRect(QPoint(run.left, run.top), QPoint(run.right - 1, run.underline_y));
    return {};
}

void TAboutCreditsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!picture_.picture.isNull())
        PIC_draw_picture(painter, QRect(QPoint(margin, margin), picture_.picture.size()),
                         picture_.picture, picture_.fine);
    const TListFont& font = fonts_.list_font();
    // The same bold font as in lay_out, so a role fits the column measured for it.
    const QFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard).font;
    TTextPaintOptions transparent;
    transparent.transparent = true;
    transparent.window_colour = GLB_background_of(*this);
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
    {
        const TCreditText& line = lines_[static_cast<std::size_t>(i)];
        if (!line.role.empty())
            draw_marked_up_text(painter, QPoint(text_left(), baseline(i)), line_height_, line.role,
                                bold, GLB_text_colour_of(*this), transparent);
        draw_marked_up_text(painter, text_position(i), line_height_, line.text, font.font,
                            GLB_text_colour_of(*this), transparent);
    }
}

void TAboutCreditsPage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Comes before the link test, so a click beside the links also closes an open person panel.
    PF_close_person_form_of(*this);
    const QPoint at = event->position().toPoint();
    const TLinkHit hit =
        find_link(underlined_items(), at.x(), at.y(), fonts_.list_font().height, link_search_limit);
    if (!hit.found)
        return;
    // hit.link points into the vector of runs, so the distance from its start is the link's number
    // and picks the matching target. at() throws if the two lists ever differ in length and the
    // number is out of range.
    const auto index = static_cast<std::size_t>(hit.link - underlined_items().data());
    const TItemTarget& target = item_targets_.at(index);
    if (target.person)
    {
        TPersonForm& panel = PF_person_form_of(*this);
        panel.show_person(at + QPoint(0, person_panel_drop), *target.person, false);
        panel.show();
        panel.raise();
    }
    else if (!target.address.empty() && open_web_page_)
        open_web_page_(target.address);
}

} // namespace velmora
