/*
 * Maps a modifier's key code to Qt's modifier flag and tests it.
 */
#include "platform/gui/qt_keyboard.h"

#include <QGuiApplication>

namespace velmora
{

bool is_key_down(int qt_key)
{
    Qt::KeyboardModifier modifier = Qt::NoModifier;
    switch (qt_key)
    {
    case Qt::Key_Shift:
        modifier = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        modifier = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        modifier = Qt::AltModifier;
        break;
    default:
        return false;
    }
    // Asks the window system for the present state; keyboardModifiers() would only reflect the
    // events received so far.
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

} // namespace velmora
