#pragma once
// What the person at the keyboard reaches with Tab: the window is made the active one, Tab is
// pressed round its focus chain as often as it has controls (and a round more), and every
// enabled, visible control of it that Tab never gave the focus is named. A tool button whose
// action has keys of its own is reached through them.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

namespace velmora::test
{

// A widget the person works with keys; parts of another control (a spin box's field, a tab
// bar's scroll arrows, a table's corner button) and scroll bars and headers (the view they belong
// to takes the keys) are not.
inline bool is_keyboard_control(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    if (qobject_cast<const QScrollBar*>(&widget) || qobject_cast<const QHeaderView*>(&widget) ||
        qobject_cast<const QTabBar*>(parent) || qobject_cast<const QAbstractItemView*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
        return false;
    if (const auto* tool = qobject_cast<const QToolButton*>(&widget);
        tool && tool->defaultAction() && !tool->defaultAction()->shortcuts().isEmpty())
        return false;
    return qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) ||
           qobject_cast<const QTabBar*>(&widget) || qobject_cast<const QTextEdit*>(&widget) ||
           qobject_cast<const QPlainTextEdit*>(&widget) || (widget.focusPolicy() & Qt::TabFocus);
}

// How a control is named in a failure: its class, object name and caption.
inline std::string control_name(const QWidget& widget)
{
    std::string name = widget.metaObject()->className();
    if (!widget.objectName().isEmpty())
        name += " " + widget.objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        name += " \"" + button->text().toStdString() + "\"";
    if (!widget.accessibleName().isEmpty())
        name += " (" + widget.accessibleName().toStdString() + ")";
    return name;
}

// Radio buttons that exclude each other are one stop of Tab, the arrow keys move among them:
// one of them reached reaches all.
inline bool reached_with_its_group(const QWidget& control, const std::set<QWidget*>& reached)
{
    const auto* radio = qobject_cast<const QRadioButton*>(&control);
    if (!radio || !radio->autoExclusive())
        return false;
    for (QWidget* other : reached)
    {
        const auto* other_radio = qobject_cast<const QRadioButton*>(other);
        if (other_radio && other_radio->autoExclusive() &&
            (radio->group() ? other_radio->group() == radio->group()
                            : other_radio->parentWidget() == radio->parentWidget()))
            return true;
    }
    return false;
}

// The window's enabled, visible controls (and the further ones named, which are controls of
// the program's own drawing) that Tab does not reach, by their names.
inline std::vector<std::string> controls_tab_does_not_reach(QWidget& window,
                                                            std::vector<QWidget*> also = {})
{
    std::vector<QWidget*> controls = std::move(also);
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->window() == &window && widget->isVisibleTo(&window) && widget->isEnabled() &&
            is_keyboard_control(*widget))
            controls.push_back(widget);
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {"the window " + control_name(window) + " did not become active"};
    std::set<QWidget*> reached;
    // Tabs move on inside some controls first (the rows of a grid, the links of a text).
    const int presses = 3 * static_cast<int>(controls.size()) + 10;
    for (int press = 0; press < presses; ++press)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            QTest::keyClick(&window, Qt::Key_Tab);
        else
        {
            reached.insert(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    std::vector<std::string> not_reached;
    for (QWidget* control : controls)
    {
        // A control whose focus goes to a part of it (a combo box to its field) is reached there.
        const QWidget* takes_focus = control->focusProxy() ? control->focusProxy() : control;
        if (!reached.count(const_cast<QWidget*>(takes_focus)) &&
            !reached_with_its_group(*control, reached))
            not_reached.push_back(control_name(*control));
    }
    return not_reached;
}

} // namespace velmora::test
