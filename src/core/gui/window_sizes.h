#pragma once
// The size of a window that fits what it shows, as a window manager keeps it. On a screen of a
// fractional device pixel ratio (1.5) Qt asks the window manager for window sizes in steps of
// the ratio rounded (2 device pixels), and a window manager that honours the steps (openbox)
// cuts any other size down: a window would lose a device pixel, show less than what it fits,
// and scroll. A size from here is one of those steps, never smaller than the size asked for.

#include <QSize>

class QWidget;

namespace velmora
{

// The smallest size at least size (in points) whose device size at the ratio is a whole number
// of the window manager's steps.
QSize GLB_kept_window_size(QSize size, double ratio);
// The same on the screen the window is shown on.
QSize GLB_kept_window_size(const QWidget& window, QSize size);

} // namespace velmora
