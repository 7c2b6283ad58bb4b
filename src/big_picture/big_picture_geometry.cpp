/*
 * Works out, from sizes and factors alone, where a photograph and the controls over it go and how
 * zooming and scrolling move them. The functions keep no state: what they need comes in as
 * arguments and the result goes back by value. Zoomed placements and scroll ranges both pass the
 * same product through drawn_length, so the drawn picture and its ranges agree to the pixel.
 */
#include "big_picture/big_picture_geometry.h"

#include <algorithm>
#include <cmath>

namespace velmora::big_picture
{

namespace
{

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

int drawn_length(double length)
{
    // Clamping before rounding keeps the result within int however large the factor grows, and a
    // tiny one still gives 1 pixel.
    return rounded(std::clamp(length, double(min_drawn_size), double(max_drawn_size)));
}

double aspect_of(QSize picture)
{
    return double(picture.height()) / double(picture.width());
}

bool usable(QSize picture)
{
    return picture.width() > 0 && picture.height() > 0;
}

} // namespace

double fit_factor(QSize client, QSize picture)
{
    if (!usable(picture))
        return 1.0;
    const double by_height = double(client.height()) / picture.height();
    const double by_width = double(client.width()) / picture.width();
    // A 4000 x 3000 picture in a 1000 x 800 client gives 0.267 by height and 0.25 by width, so
    // 0.25 is used.
    return std::min({by_height, by_width, 1.0});
}

double zoomed_factor(double old_factor, double step)
{
    const double wanted = old_factor * step;
    // The margins 0.9999 and 1.0001 let a zoom leave 1 again: 1.0 times 4/3 gives 1.333, while 0.8
    // times 4/3 gives 1.067 and stops at 1. The same holds around 2.
    if ((old_factor < 0.9999 && wanted > 0.95) || (wanted < 1.05 && old_factor > 1.0001))
        return 1.0;
    if ((old_factor < 1.9999 && wanted > 1.9) || (wanted < 2.1 && old_factor > 2.0001))
        return 2.0;
    return wanted;
}

bool is_small_picture(QSize picture, QSize screen)
{
    return picture.width() * 1.5 < screen.width() && picture.height() * 1.5 < screen.height();
}

TPicturePlacement zoomed_placement(QSize area, QSize picture, double factor)
{
    if (!usable(picture))
        return {};
    const int width = drawn_length(picture.width() * factor);
    const int height = drawn_length(picture.height() * factor);
    const int left = std::max(0, (area.width() - width) / 2);
    const int top = std::max(0, (area.height() - height) / 2);
    return {QRect(left, top, width, height), double(width) / picture.width()};
}

TPicturePlacement stretched_placement(QSize area, QSize picture)
{
    if (!usable(picture))
        return {};
    const double aspect = aspect_of(picture);
    const int area_width = std::max(area.width(), 0);
    const int area_height = std::max(area.height(), 0);
    int width = 0;
    int height = 0;
    // An area taller in proportion than the picture is filled across, any other one down. A 300 x
    // 300 area with a 400 x 200 picture has 1 > 0.5 and gives 301 x 152. A zero width must not
    // reach the division.
    if (area_width > 0 && double(area_height) / area_width > aspect)
    {
        width = area_width + 1;
        height = drawn_length(aspect * width) + 1;
    }
    else
    {
        height = area_height + 1;
        width = drawn_length(height / aspect) + 1;
    }
    const QRect rect((area_width - width) / 2, (area_height - height) / 2, width, height);
    return {rect, double(width) / picture.width()};
}

bool colour_button_visible(QSize button, QSize client, QSize drawn)
{
    // For a 100 x 25 button, a border of 200 x 50 hides it (300 >= 200 and 100 >= 50), while one
    // of 400 x 0 leaves it visible.
    const bool wide = button.width() * 3 >= client.width() - drawn.width();
    const bool tall = button.height() * 4 >= client.height() - drawn.height();
    return !(wide && tall);
}

TScrollRanges scroll_ranges(QSize area, QSize picture, double factor, TScrollBarSizes bars)
{
    const double width = factor * picture.width();
    const double height = factor * picture.height();
    TScrollRanges ranges;
    // Each bar takes room from the other axis, so the vertical need is tested twice. With an 800 x
    // 600 area, 16 pixel bars and an 815 x 605 drawing, 605 > 610 fails, 815 > 810 holds, and then
    // 605 > 594 holds too. The second test adds a vertical bar only when the horizontal one is
    // already needed, so the width needs no further test.
    ranges.vertical_needed = height > area.height() + no_scroll_range;
    ranges.horizontal_needed =
        width > area.width() - (ranges.vertical_needed ? bars.vertical_width : 0) + no_scroll_range;
    ranges.vertical_needed = height > area.height() -
                                          (ranges.horizontal_needed ? bars.horizontal_height : 0) +
                                          no_scroll_range;
    if (ranges.horizontal_needed)
        ranges.horizontal = drawn_length(width);
    if (ranges.vertical_needed)
        ranges.vertical = drawn_length(height);
    return ranges;
}

QPoint centred_position(const TScrollRanges& ranges, QSize client)
{
    return {ranges.horizontal_needed ? (ranges.horizontal - client.width()) / 2 : 0,
            ranges.vertical_needed ? (ranges.vertical - client.height()) / 2 : 0};
}

double view_centre_ratio(int position, int range, int client)
{
    // Short ranges, no_scroll_range among them, count as centred; this also keeps a zero range out
    // of the division.
    if (range <= 99)
        return 0.5;
    return (position + client / 2) / double(range);
}

int position_for_ratio(double ratio, int range, int client)
{
    // Inverse of view_centre_ratio: position 300 with client 800 and range 2000 gives 0.35, which
    // at range 4000 leads to 1000.
    return rounded(range * ratio - client / 2);
}

QSize normal_window_size(QSize picture, QSize screen)
{
    if (!usable(picture))
        return {};
    const double aspect = aspect_of(picture);
    int width = is_small_picture(picture, screen) ? picture.width()
                                                  : std::min(screen.width() / 2, picture.width());
    int height = rounded(width * aspect);
    // Three fifths of the screen width on purpose: a restored window stays wider than tall.
    const int limit = screen.width() * 3 / 5;
    // A 3000 x 4000 picture on a 1920 x 1080 screen starts as 960 x 1280; the limit of 1152 turns
    // it into 864 x 1152.
    if (height > limit)
    {
        height = limit;
        width = rounded(height / aspect);
    }
    return {width, height};
}

QPoint position_in_work_area(QRect window, QRect work_area)
{
    const int left =
        std::max(work_area.left(), std::min(window.left(), work_area.width() - window.width() - 5));
    const int top = std::max(work_area.top(),
                             std::min(window.top(), work_area.height() - window.height() - 10));
    return {left, top};
}

TAxisSpan zoomed_window_axis(int start, int old_client, int wanted_client, int frame, int minimum,
                             int maximum, int desktop)
{
    // std::clamp needs its bounds in order, so the minimum wins over a smaller maximum.
    const int client = std::clamp(wanted_client, minimum, std::max(minimum, maximum));
    int new_start = std::max(0, start + (old_client - client) / 2);
    // Growing from 600 to 800 at start 300 gives 200; with a frame of 16 on a desktop of 1000 the
    // start becomes 184.
    new_start = std::min(new_start, desktop - (client + frame));
    return {new_start, client};
}

TOverlayLayout overlay_layout(const TOverlayState& state)
{
    const int right = state.client.right() + 1;
    const int bottom = state.client.bottom() + 1;
    const int top = bottom - 30;
    // With information present, previous and next move one 25 pixel place to the left: next goes
    // from right - 160 to right - 185.
    const int h = state.has_information ? 1 : 0;
    auto at = [top](int left) { return QRect(left, top, button_size, button_size); };

    TOverlayLayout layout;
    auto set = [&layout](TButton which, QRect rect, bool may_show) {
        layout.buttons[static_cast<std::size_t>(which)] = {rect, may_show};
    };
    set(TButton::previous, at(right - 25 * (h + 7) - 10),
        state.navigation_on && state.previous_reachable);
    set(TButton::next, at(right - 25 * (h + 6) - 10), state.navigation_on && state.next_reachable);
    set(TButton::shrink, at(right - 110), true);
    set(TButton::enlarge, at(right - 85), true);
    set(TButton::information, at(right - 60), state.info_allowed && state.has_information);
    set(TButton::photographer, at(right - 35), state.has_photographer);

    layout.colour_button = QRect(
        QPoint(10, state.client.height() - state.colour_button.height() - 10), state.colour_button);
    const int label_left = layout.colour_button.right() + 1 + 10;
    const int label_top = layout.colour_button.bottom() + 1 - state.size_label.height();
    layout.size_label = QRect(QPoint(label_left, label_top), state.size_label);
    return layout;
}

bool colour_warning_due(int colour_count, int current_month, int next_warning_month)
{
    return colour_count < warning_colour_limit && current_month >= next_warning_month;
}

int month_after(int month)
{
    return month >= 12 ? 1 : month + 1;
}

} // namespace velmora::big_picture
