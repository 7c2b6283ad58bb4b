#pragma once
// Whether a modifier key is held at this moment.

namespace velmora
{

// qt_key is Qt::Key_Shift, Qt::Key_Control or Qt::Key_Alt; every other key gives false.
bool is_key_down(int qt_key);

} // namespace velmora
