#pragma once
// The geometry of the big picture window, apart from the window: how the photograph fits the
// window, the zoom steps, the scroll ranges, the size of a restored window and where the small
// controls over the picture go.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace velmora::big_picture
{

inline constexpr double enlarge_step = 4.0 / 3.0;
inline constexpr double shrink_step = 3.0 / 4.0;
// A factor below 0: not chosen yet, the picture is fitted to the window.
inline constexpr double fit = -1.0;
// The range of an axis that needs no scrolling.
inline constexpr int no_scroll_range = 10;
// A scroll position that was never remembered.
inline constexpr int no_position = -1;
// The side of a picture button.
inline constexpr int button_size = 20;
// Drawn sizes stay within these, so that shrinking never reaches a size enlarging cannot leave
// and enlarging never leaves the range of the window system's coordinates.
inline constexpr int min_drawn_size = 1;
inline constexpr int max_drawn_size = 1 << 20;

// The factor that shows the whole picture in the client area, never above 1.
double fit_factor(QSize client, QSize picture);
// old_factor times step, stopping exactly at 1 or 2 when the step crosses or nearly reaches it.
double zoomed_factor(double old_factor, double step);
// Small: one and a half times the picture still fits the screen in both directions.
bool is_small_picture(QSize picture, QSize screen);

// The picture's rectangle in the paint area: left, top, drawn width and height.
struct TPicturePlacement
{
    QRect rect;
    double factor = 1.0; // drawn width / picture width
};
// Maximized window: the picture at the factor, centred, never above or left of the origin.
TPicturePlacement zoomed_placement(QSize area, QSize picture, double factor);
// Normal window: the picture fills the area with its aspect (height / width) kept.
TPicturePlacement stretched_placement(QSize area, QSize picture);
// The colour button hides only when it would take a large part of the border on both axes.
bool colour_button_visible(QSize button, QSize client, QSize drawn);

struct TScrollBarSizes
{
    int vertical_width = 0;
    int horizontal_height = 0;
};
struct TScrollRanges
{
    int horizontal = no_scroll_range;
    int vertical = no_scroll_range;
    bool horizontal_needed = false;
    bool vertical_needed = false;
};
// The ranges of a maximized window showing the picture at the factor in the area.
TScrollRanges scroll_ranges(QSize area, QSize picture, double factor, TScrollBarSizes bars);
// The centred position: (range - client size) div 2 on each axis that scrolls, else 0.
QPoint centred_position(const TScrollRanges& ranges, QSize client);
// Where an axis scrolls to after a zoom so that the centre of the view stays put.
double view_centre_ratio(int position, int range, int client);
int position_for_ratio(double ratio, int range, int client);

// The size of the window when it leaves the maximized state.
QSize normal_window_size(QSize picture, QSize screen);
// A restored window moved back into the work area.
QPoint position_in_work_area(QRect window, QRect work_area);
// The client width (or height) of a normal window after a zoom, kept centred on the old one:
// returns the new start and size of the window on that axis.
struct TAxisSpan
{
    int start = 0;
    int size = 0;
};
TAxisSpan zoomed_window_axis(int start, int old_client, int wanted_client, int frame, int minimum,
                             int maximum, int desktop);

// The small controls over the picture.
enum class TButton
{
    previous,
    next,
    shrink,
    enlarge,
    information,
    photographer,
};
inline constexpr int button_count = 6;

struct TOverlayState
{
    QRect client;
    bool navigation_on = true;
    bool previous_reachable = false; // a previous picture exists and its file is there
    bool next_reachable = false;
    bool info_allowed = true;
    bool has_information = false; // a locality, a date or a text
    bool has_photographer = false;
    QSize colour_button;
    QSize size_label;
};
struct TOverlayControl
{
    QRect rect;
    bool may_show = false;
};
struct TOverlayLayout
{
    std::array<TOverlayControl, button_count> buttons{};
    QRect colour_button;
    QRect size_label;
    const TOverlayControl& button(TButton which) const
    {
        return buttons[static_cast<std::size_t>(which)];
    }
};
TOverlayLayout overlay_layout(const TOverlayState& state);

// The colour warning of displays with few colours.
inline constexpr int warning_colour_limit = 300;
bool colour_warning_due(int colour_count, int current_month, int next_warning_month);
int month_after(int month);

} // namespace velmora::big_picture
