#include "core/gui/window_sizes.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmora
{

namespace
{

// Qt's steps start at minus one step, so a device length is kept when it is a whole number of
// steps.
int kept_length(int length, double ratio)
{
    const int step = std::max(1, qRound(ratio));
    int kept = length;
    while (qRound(kept * ratio) % step != 0)
        ++kept;
    return kept;
}

} // namespace

QSize GLB_kept_window_size(QSize size, double ratio)
{
    return {kept_length(size.width(), ratio), kept_length(size.height(), ratio)};
}

QSize GLB_kept_window_size(const QWidget& window, QSize size)
{
    const QScreen* screen = window.screen();
    return GLB_kept_window_size(size, screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace velmora
