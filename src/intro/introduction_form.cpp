/*
 * Shows a frameless, modal window with the edition's title and credits, and closes it at a key or
 * mouse press. The constructor does the work that is needed once: it takes the layout for the
 * edition and display, breaks the title, loads the pictures, fixes the size and picks the title
 * font. Painting then runs from top to bottom, with the title handing its end position to the
 * credits.
 */
#include "intro/introduction_form.h"

#include "big_picture/big_picture_form.h"
#include "core/text_section.h"
#include "intro/edition_credits.h"
#include "pictures/fine_pictures.h"
#include "pictures/jpeg_pictures.h"
#include "platform/gui/qt_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace velmora
{

namespace
{
constexpr int text_left = 20;
constexpr int title_top = 14;
constexpr int text_pixel_height = 15;
const QColor title_colour(0, 0, 255);

// The height is set in pixels, not points, so the text keeps its proportion to a layout that is
// also given in pixels.
QFont arial(int pixel_height, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_height);
    font.setBold(bold);
    return font;
}
} // namespace

TIntroductionSetup INTRO_setup_for_screen()
{
    TIntroductionSetup setup;
    setup.edition = GLB_edition();
    setup.colour_count = BP_display_colour_count();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        setup.screen = screen->size();
        setup.work_area = screen->availableGeometry();
    }
    return setup;
}

TIntroductionForm::TIntroductionForm(QWidget* owner, const TIntroductionSetup& setup)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), edition_(setup.edition),
      layout_(introduction_layout(setup.edition.number, setup.colour_count, setup.screen))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    const std::string title = title_with_version(edition_);
    setWindowTitle(to_qstring(title));
    title_lines_ = break_title(title, layout_.title_break_length);
    if (layout_.picture_shown)
    {
        // When the picture cannot be loaded it stays null, and the window is painted as one
        // without a picture.
        picture_ = jpeg_from_resource(INTRO_picture_name).value_or(QImage());
        fine_picture_ = PIC_fine_picture(jpeg_from_resource(INTRO_fine_picture_name),
                                         picture_.size(), INTRO_fine_picture_scale);
    }
    setFixedSize(layout_.client_size);
    // The font is measured against width() and the broken title lines, so this must follow both
    // break_title and setFixedSize.
    title_font_ = fitting_title_font();
    move(centred_in(layout_.client_size, setup.work_area));
}

// Tries heights in steps of 2 and stops at the first where every title line fits between the two
// margins. In a window 400 wide a line may take 400 - 2 * 20 = 360 pixels. Starting from 60, the
// last height tried is 14, which is kept even if a line is still too wide.
QFont TIntroductionForm::fitting_title_font() const
{
    QFont font = arial(layout_.title_pixel_height);
    // A long title in a narrow window is made smaller rather than cut off at the edge.
    for (int height = layout_.title_pixel_height; height > 12; height -= 2)
    {
        font.setPixelSize(height);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const std::string& line : title_lines_)
            fits = fits && metrics.horizontalAdvance(to_qstring(line)) <= width() - 2 * text_left;
        if (fits)
            break;
    }
    return font;
}

void TIntroductionForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull())
    {
        // An unstretched picture keeps its own size at the layout's offset; the white fill above
        // shows wherever it does not reach.
        const QRect target =
            layout_.picture_stretched ? rect() : QRect(layout_.picture_offset, picture_.size());
        PIC_draw_picture(painter, target, picture_, fine_picture_);
    }
    int y = title_top;
    draw_title(painter, y);
    draw_credits(painter, y);
}

// Moves y from the top of the title to its bottom, where draw_credits goes on. With an ascent of
// 54 and a descent of 13, a start at 14 puts the first baseline at 68, the bottom at 81 and a
// second baseline at 135.
void TIntroductionForm::draw_title(QPainter& painter, int& y) const
{
    painter.setFont(title_font_);
    painter.setPen(title_colour);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const std::string& line : title_lines_)
    {
        y += metrics.ascent();
        painter.drawText(text_left, y, to_qstring(line));
        y += metrics.descent();
    }
}

void TIntroductionForm::draw_credits(QPainter& painter, int y) const
{
    const TEditionCredits& credits = edition_credits(edition_.number);
    constexpr TTextSection intro_texts{INTRO_texts_section};
    constexpr TTextSection about_texts{ABOUT_texts_section};
    const QFont plain = arial(text_pixel_height);
    const QFont bold = arial(text_pixel_height, true);
    const int line_height = QFontMetrics(plain).height() + 2;
    painter.setPen(Qt::black);
    // Moves y down before drawing, so y is the baseline of the line drawn last, and adding to it
    // between calls leaves a gap.
    const auto line = [&](const std::string& text, const QFont& font)
    {
        painter.setFont(font);
        y += line_height;
        painter.drawText(text_left, y, to_qstring(text));
    };
    y += line_height / 2;
    line(intro_texts.line(1), bold);
    // The edition's first credit: the recordists.
    if (!credits.lines.empty())
    {
        // Joins the names with commas, as in "A, B"; an edition without credit lines skips this
        // line and the following ones move up.
        std::string names;
        for (const std::string& name : credits.lines.front().names)
            names += (names.empty() ? "" : ", ") + name;
        line(about_texts.line(credits.lines.front().role) + " " + names, plain);
    }
    y += line_height / 2;
    // The blank after \xA9 also ends the hex escape, which would otherwise take in any hex digits
    // that follow.
    line(credit_years(credits) + "  \xA9 " + CREDITS_maker, plain);
    line(all_rights_reserved(edition_), plain);
    line(intro_texts.line(2), plain);
    // The invitation to go on stands alone at the bottom, light on the picture's dark hills.
    painter.setFont(bold);
    if (has_picture())
        painter.setPen(Qt::white);
    // Placed from the window's bottom edge, not from y, so the length of the title and credits
    // does not move it.
    painter.drawText(text_left, height() - line_height, to_qstring(intro_texts.line(3)));
}

// QDialog's own handling is not called, so Escape and Enter have no special meaning here and close
// the window like other keys.
void TIntroductionForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

void TIntroductionForm::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

// Qt reports the second press of a quick pair as a double click instead of a press, so it needs
// its own handler to close the window.
void TIntroductionForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

void INTRO_show_introduction(QWidget& owner)
{
    // The form must be created with new and not touched after exec: WA_DeleteOnClose makes it
    // delete itself once closed.
    auto* form = new TIntroductionForm(&owner, INTRO_setup_for_screen());
    form->exec();
}

} // namespace velmora
