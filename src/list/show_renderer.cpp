/*
 * Lays out and paints the lines of the species list, and works out the rectangles of the icons,
 * small pictures and sonogram strips. Several lines can share a row: a line with an indent starts
 * at that x, while one without continues where the line before it ended, so places must be worked
 * out from left to right. A paint pass finds the first line near the area, recovers its x from the
 * start of its row, then places, paints and records line after line. Sound bars and strips share
 * one time line, which comes from the host or, without one, from the placeholder's formula.
 */
#include "list/show_renderer.h"

#include "core/gui/device_pictures.h"
#include "core/gui/legible_colours.h"
#include "core/gui/text_renderer.h"
#include "list/show_form_actions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

// Counted into the icon's end, so that whatever continues the row starts this far to its right.
constexpr int gap_after_icon = 5;
// Used both for the time line and for the drawn outline; the two must agree, or strips would no
// longer lie under the placeholder's slider.
constexpr int sound_bar_gap = 2;
constexpr int smallest_slider = 50;

// Lines of other types are painted plain even when they are the highlighted line.
bool is_highlightable(int type)
{
    return SHST_is_name_type(type) || type == line_type::species_note ||
           type == line_type::quality_letter;
}

// Decides whether a line gets a text layout. Placing and painting both ask here, so a type that is
// added must have the same answer in both; a family header neither draws text nor takes any width.
bool draws_text(int type)
{
    return !SHST_is_icon_type(type) && type != line_type::sound_bar &&
           type != line_type::small_picture && type != line_type::family_header &&
           type != line_type::sonogram_strip;
}

// A line without a font of its own falls back to the list's general font. The result is a
// reference, so it must not be kept longer than the line or the list's fonts.
const TListFont& font_of(const TListPaintContext& context, const Tshow_string_data& line)
{
    return line.font ? *line.font : context.list.fonts().list_font();
}

// A placeholder's slider has no arrows: the times lie across all of it.
TSoundBarTimeLine placeholder_time_line(const Tcupaitem& node)
{
    // A missing recording or a length of 0 gives 0 seconds, which leaves the slider at its
    // smallest width and keeps the logarithm below from being taken of 0.
    const double seconds = node.recording ? node.recording->length_ms / 1000.0 : 0;
    int slider = smallest_slider;
    // The width grows with the natural logarithm of the length, so long recordings stay on the
    // row: 10 seconds give 2.303 * 60 + 20 = 158 pixels and 60 seconds only 266. One second would
    // give 20 and is raised to 50.
    if (seconds > 0)
        slider =
            std::max(smallest_slider, static_cast<int>(std::lround(std::log(seconds) * 60 + 20)));
    return {SHST_sound_bar_height + sound_bar_gap, slider};
}

// The host's answer goes first, as its bars may be laid out differently from the placeholder.
// Without a host, a record that has no node gets a default time line.
TSoundBarTimeLine bar_time_line(const TListPaintContext& context, const TSoundBarRecord& record)
{
    if (context.sound_bars)
        return context.sound_bars->bar_time_line(record);
    return record.node ? placeholder_time_line(*record.node) : TSoundBarTimeLine{};
}

// A line without a record takes no width. The width sets where the row continues, so it must come
// from the same source, host or placeholder, as what is shown there.
int sound_bar_width(const TListPaintContext& context, const Tshow_string_data& line)
{
    if (!line.sound_bar)
        return 0;
    if (context.sound_bars)
        return context.sound_bars->bar_width(*line.sound_bar);
    return line.sound_bar->node ? SHST_sound_bar_width(*line.sound_bar->node) : 0;
}

// The grey of the placeholders' outlines, where it stands out from the background it lies on.
QColor placeholder_outline(const QColor& background)
{
    return GLB_legible_colour(QColor(160, 160, 160), background, GLB_least_mark_contrast);
}

// Until the sound bar is put on its line: the outline of its button and slider.
void paint_sound_bar_placeholder(QPainter& painter, QPoint at, int width, const QColor& background)
{
    painter.save();
    // The button's face a shade off the background (a light grey on white).
    const QColor face =
        GLB_mixed_colour(background, QGuiApplication::palette().color(QPalette::Text), 0.06);
    painter.setPen(placeholder_outline(background));
    painter.setBrush(face);
    const int size = SHST_sound_bar_height;
    // With a thin pen drawRect covers one pixel more than the width and height it is given, hence
    // the -1 here and for the slider: a slider of 158 pixels is drawn with 157.
    painter.drawRect(at.x(), at.y(), size - 1, size - 1);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(at.x() + size + sound_bar_gap, at.y(), width - size - sound_bar_gap - 1,
                     size - 1);
    // The play sign on the button.
    const QColor sign = placeholder_outline(face);
    painter.setPen(sign);
    painter.setBrush(sign);
    const QPoint play[] = {QPoint(at.x() + 5, at.y() + 4), QPoint(at.x() + 5, at.y() + 11),
                           QPoint(at.x() + 11, at.y() + 7)};
    painter.drawPolygon(play, 3);
    painter.restore();
}

void paint_icon(QPainter& painter, const TListPaintContext& context, const TLinePlace& place)
{
    // Number 0 means no icon, as for a media indicator with neither pictures nor recordings.
    const int number = SHST_icon_number(context.list.line(place.line));
    if (number == 0)
        return;
    // Only the composition mode is changed, so it alone is put back at the end. Left as it is, it
    // would blend everything painted afterwards with the background.
    const QPainter::CompositionMode mode = painter.compositionMode();
    const double ratio = device_ratio(painter);
    const QPoint at = place.content + TListBitmaps::offset(number);
    if (GLB_is_dark(context.window_colour))
    {
        // The icons are drawn dark on white, which lets the background through where it is
        // light; on a dark one they are turned to light on black, which lets it through there.
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(at, context.bitmaps.inverted_bitmap(number, ratio));
    }
    else
    {
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(at, context.bitmaps.bitmap(number, ratio));
    }
    painter.setCompositionMode(mode);
}

void paint_small_picture(QPainter& painter, const TListPaintContext& context,
                         const TLinePlace& place)
{
    const Tshow_string_data& line = context.list.line(place.line);
    const QRect rect = SHST_small_picture_rect(context, place);
    if (rect.isEmpty())
        return;
    // Drawing is handed over only when there is both a drawing function and a species; otherwise
    // an outline of the same size marks the place.
    if (context.small_picture && line.species)
    {
        context.small_picture(painter, rect.topLeft(), *line.species);
        return;
    }
    painter.save();
    painter.setPen(placeholder_outline(context.window_colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void paint_strip(QPainter& painter, const TListPaintContext& context, const TLinePlace& place)
{
    const QRect rect = SHST_strip_rect(context, place);
    // Empty when the strip has no height or no sound bar belongs to it; then not even the
    // placeholder is painted.
    if (rect.isEmpty())
        return;
    const Tshow_string_data& line = context.list.line(place.line);
    if (context.sonogram_strips && line.node)
        context.sonogram_strips->paint_strip(painter, *line.node, rect);
    else
        SHST_paint_strip_placeholder(painter, rect);
}

// Where the line lies; a text line's layout is handed out when asked for, so that painting
// lays each text out once.
TLinePlace place_line(const TListPaintContext& context, int line, QPoint position,
                      TTextLayout* text_layout)
{
    const Tshow_string_data& data = context.list.line(line);
    TLinePlace place;
    place.line = line;
    // An indent of 0 means "go on in this row": after a line that ended at x 120, a line with
    // indent 0 starts at 120 and one with indent 40 starts at 40. Only the x of the position
    // counts; the y comes from the list.
    const int x = data.indent != 0 ? data.indent : position.x();
    const int top = context.list.line_y(line);
    place.start = QPoint(x, top);
    // A line's height is the distance from its top down to its content, so a line with top 200 and
    // height 18 has its content at y 218.
    place.content = QPoint(x, top + data.height);
    place.end_x = x;
    if (SHST_is_icon_type(data.type))
    {
        // Without an icon the end stays at the start, and the next line of the row moves up into
        // the free room.
        if (const int number = SHST_icon_number(data))
            place.end_x = x + TListBitmaps::offset(number).x() +
                          context.bitmaps.bitmap(number).width() + gap_after_icon;
    }
    else if (data.type == line_type::sound_bar)
        place.end_x = x + sound_bar_width(context, data);
    else if (draws_text(data.type))
    {
        // The layout reads only the line number and the content point of the place, so both must
        // be set before this call; the end is known only afterwards.
        TTextLayout layout = SHST_line_text_layout(context, place);
        place.end_x = layout.end.x();
        if (text_layout)
            *text_layout = std::move(layout);
    }
    return place;
}

// The runs of one of the layout's links (a link in several fonts has several).
TTextLayout runs_of_link(const TTextLayout& layout, int link_index)
{
    // A run belongs to a link part when it starts at the part's left edge and its baseline is one
    // pixel above the part's underline. The y test keeps apart runs that start at the same x on
    // different rows of wrapped text. Only the runs are filled in; the result serves for painting,
    // not for finding links.
    TTextLayout link;
    for (const TLinkRun& part : layout.links)
        if (part.link_index == link_index)
            for (const TTextRun& run : layout.runs)
                if (run.underlined && run.x == part.left && run.baseline + 1 == part.underline_y)
                    link.runs.push_back(run);
    return link;
}

void paint_line(QPainter& painter, const TListPaintContext& context, const TLinePlace& place,
                const TTextLayout& text_layout)
{
    const Tshow_string_data& line = context.list.line(place.line);
    if (SHST_is_icon_type(line.type))
        paint_icon(painter, context, place);
    else if (line.type == line_type::sound_bar)
    {
        // With a host nothing is painted here, because the host puts its own bar on the line.
        if (!context.sound_bars)
            paint_sound_bar_placeholder(painter, place.content, place.end_x - place.content.x(),
                                        context.window_colour);
    }
    else if (line.type == line_type::small_picture)
        paint_small_picture(painter, context, place);
    else if (line.type == line_type::sonogram_strip)
        paint_strip(painter, context, place);
    else if (draws_text(line.type))
    {
        TTextPaintOptions options;
        options.highlight = place.line == context.highlighted_line && is_highlightable(line.type);
        options.window_colour = context.window_colour;
        paint_text_layout(painter, text_layout, options);
        // The focused link is painted a second time, highlighted, over the finished text; painted
        // earlier, it would be covered by the plain runs.
        if (place.line == context.focused_link_line)
            paint_text_layout(painter, runs_of_link(text_layout, context.focused_link),
                              {.highlight = true, .window_colour = context.window_colour});
    }
}

} // namespace

bool SHST_is_icon_type(int type)
{
    return SHST_is_fold_type(type) || type == line_type::map_indicator ||
           type == line_type::media_indicator || type == line_type::subspecies_pictures;
}

// Adds up the same time line that places the strips, so the placeholder's width and its slider
// cannot drift apart. For 10 seconds it is the button's size + 2 + 158.
int SHST_sound_bar_width(const Tcupaitem& node)
{
    const TSoundBarTimeLine time_line = placeholder_time_line(node);
    return time_line.left + time_line.width;
}

// Gives the number under which the bitmaps and their offsets are looked up; 0 stands for no icon.
// Placing, painting and the icon's rectangle all ask here, which keeps them in agreement.
int SHST_icon_number(const Tshow_string_data& line)
{
    switch (line.type)
    {
    case line_type::region_fold:
    case line_type::family_fold:
        return line.unfolded() ? 2 : 1;
    case line_type::species_fold:
        // A species without content gets its own icon whether or not the line counts as unfolded,
        // so this test must come before the fold state.
        if ((line.data & SHST_has_content_flag) == 0)
            return 5;
        return line.unfolded() ? 4 : 3;
    case line_type::map_indicator:
        return 11;
    case line_type::media_indicator:
    {
        const bool pictures = (line.data & SHST_has_pictures_flag) != 0;
        const bool recordings = (line.data & SHST_has_recordings_flag) != 0;
        if (pictures && recordings)
            return 8;
        if (pictures)
            return 6;
        return recordings ? 7 : 0;
    }
    case line_type::subspecies_pictures:
        return 6;
    case line_type::details_fold:
        return line.unfolded() ? 10 : 9;
    default:
        return 0;
    }
}

// The text as it is laid out, still with its markup. Headers, recording numbers and percentages
// ignore the separator; other text lines with a separator get ". " added, so "abc" becomes "abc. "
// and the next text can follow directly.
std::string SHST_line_text(const Tshow_string_data& line)
{
    switch (line.type)
    {
    case line_type::family_header:
    case line_type::small_picture:
    case line_type::sound_bar:
        return {};
    case line_type::region_header:
    case line_type::species_header:
    case line_type::recording_number:
    case line_type::part_percentage:
        return line.text;
    default:
        if (SHST_is_icon_type(line.type))
            return {};
        return line.separator ? line.text + ". " : line.text;
    }
}

QPoint SHST_position_before(const TListPaintContext& context, int line)
{
    const TShowStrings& list = context.list;
    if (line <= 0 || line >= list.line_count())
        return QPoint(0, line >= 0 && line < list.line_count() ? list.line_y(line) : 0);
    int row = line;
    while (row > 0 && list.line(row).indent == 0)
        --row;
    QPoint position(0, list.line_y(row));
    for (int i = row; i < line; ++i)
    {
        const TLinePlace place = SHST_place_line(context, i, position);
        position = QPoint(place.end_x, place.content.y());
    }
    return QPoint(position.x(), list.line_y(line));
}

TLinePlace SHST_place_line(const TListPaintContext& context, int line, QPoint position)
{
    return place_line(context, line, position, nullptr);
}

// Uses only the line and content point of the place, so it also works on a place whose end is not
// yet known.
TTextLayout SHST_line_text_layout(const TListPaintContext& context, const TLinePlace& place)
{
    const Tshow_string_data& line = context.list.line(place.line);
    const TListFont& font = font_of(context, line);
    const QPoint baseline(place.content.x(), place.content.y() + SHST_baseline_offset);
    return layout_marked_up_text(SHST_line_text(line), baseline, context.list.text_height(),
                                 font.font, font.colour);
}

// Has the same corner as the painted icon, and is empty when the line shows none.
QRect SHST_icon_rect(const TListPaintContext& context, const TLinePlace& place)
{
    const int number = SHST_icon_number(context.list.line(place.line));
    if (number == 0)
        return {};
    return QRect(place.content + TListBitmaps::offset(number),
                 context.bitmaps.bitmap(number).size());
}

QRect SHST_small_picture_rect(const TListPaintContext& context, const TLinePlace& place)
{
    const Tshow_string_data& line = context.list.line(place.line);
    if (line.type != line_type::small_picture || !line.picture)
        return {};
    return QRect(place.content, line.picture->size());
}

void SHST_paint_strip_placeholder(QPainter& painter, const QRect& rect)
{
    painter.save();
    // A shade and a little more off the list's background: light greys on white, dark ones on
    // black.
    const QPalette& colours = QGuiApplication::palette();
    const QColor background = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    painter.setPen(GLB_mixed_colour(background, text, 0.16));
    painter.setBrush(GLB_mixed_colour(background, text, 0.035));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QRect SHST_strip_rect(const TListPaintContext& context, const TLinePlace& place)
{
    const Tshow_string_data& line = context.list.line(place.line);
    // For a strip line the data field holds the strip's height in pixels, and 0 means that it
    // takes no room.
    if (line.type != line_type::sonogram_strip || line.data == 0)
        return {};
    // The strip's times line up with its bar's: the playhead stands under the bar's thumb.
    const int bar_line = SHST_bar_line_of_strip(context.list, place.line);
    if (bar_line < 0)
        return {};
    // The record is there to dereference, because the search returns only lines that have one.
    const TSoundBarRecord& bar = *context.list.line(bar_line).sound_bar;
    const TSoundBarTimeLine time_line = bar_time_line(context, bar);
    const int bar_left = SHST_place_line(context, bar_line).content.x();
    // The horizontal extent comes from the bar and the vertical one from the strip's own line.
    // With the bar at x 40 and a time line with left 20 and width 158, the strip starts at x 60
    // and is 158 wide.
    return QRect(bar_left + time_line.left, place.start.y() + SHST_strip_top_offset,
                 time_line.width, static_cast<int>(line.data));
}

int SHST_bar_line_of_strip(const TShowStrings& list, int strip_line)
{
    const Tcupaitem* node = list.line(strip_line).node;
    // Looks upwards only through lines of the same node, so a strip is never matched to another
    // recording's bar; -1 when there is none above it.
    for (int line = strip_line - 1; line >= 0 && list.line(line).node == node; --line)
        if (list.line(line).sound_bar)
            return line;
    return -1;
}

void SHST_paint_line(QPainter& painter, const TListPaintContext& context, const TLinePlace& place)
{
    const Tshow_string_data& line = context.list.line(place.line);
    // Lays the text out anew for this one line; a whole pass reuses the layout made while placing.
    paint_line(painter, context, place,
               draws_text(line.type) ? SHST_line_text_layout(context, place) : TTextLayout{});
}

TPaintPass SHST_paint_lines(QPainter& painter, const TListPaintContext& context, const QRect& area)
{
    TPaintPass pass;
    const TShowStrings& list = context.list;
    // The search starts above the area and the loop ends below it by the two margins, so that
    // content reaching out of its own line into the area is painted as well.
    const int first = list.first_line_reaching(area.top() - SHST_paint_margin_above);
    if (first >= list.line_count())
        return pass;
    // The first line may stand in the middle of a row, so its x has to be worked out from the
    // lines before it, which are placed but not painted.
    QPoint position = SHST_position_before(context, first);
    for (int i = first; i < list.line_count(); ++i)
    {
        TTextLayout text_layout;
        const TLinePlace place = place_line(context, i, position, &text_layout);
        paint_line(painter, context, place, text_layout);
        pass.places.push_back(place);
        // Set for each line that has a picture, even where only the outline was drawn in its
        // place.
        if (list.line(i).type == line_type::small_picture && list.line(i).picture)
            pass.picture_drawn = true;
        position = QPoint(place.end_x, place.content.y());
        // Tested after painting, so the first line past the limit is still painted and recorded:
        // with a limit at y 450, lines starting at 430 and 460 are both in the pass and the loop
        // ends there.
        if (place.start.y() > area.bottom() + SHST_paint_margin_below)
            break;
    }
    return pass;
}

} // namespace velmora
