#pragma once
// The help's keys page against the keys a window really takes: the menu items' and shortcuts'
// keys it registers, and the keys its own key handling accepts (each key of a probe list, alone
// and with Shift, Ctrl, Ctrl+Shift and Alt, sent to a window of its own). Every one of them
// must stand in the window's section of the page, written as the page writes keys:
// <kbd>Ctrl</kbd>+<kbd>Page Up</kbd>.

#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test
{

// The section of the keys page from its heading <h2 id="ID"> to the next heading.
inline std::string keys_page_section(const std::string& id)
{
    const std::string page = read_file(source_dir() / "help" / "keys.html");
    const std::size_t start = page.find("<h2 id=\"" + id + "\">");
    if (start == std::string::npos)
        return {};
    const std::size_t end = page.find("<h2", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline std::string key_name(int key)
{
    const QString portable = QKeySequence(key).toString(QKeySequence::PortableText);
    const std::pair<const char*, const char*> names[] = {{"PgUp", "Page Up"},
                                                         {"PgDown", "Page Down"},
                                                         {"Return", "Enter"},
                                                         {"Del", "Delete"},
                                                         {"Ins", "Insert"}};
    for (const auto& [qt, page] : names)
        if (portable == QLatin1String(qt))
            return page;
    return portable.toStdString();
}

// The key as the page writes it.
inline std::string page_notation(QKeyCombination keys)
{
    std::string written;
    const std::pair<Qt::KeyboardModifier, const char*> modifiers[] = {
        {Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"}, {Qt::ShiftModifier, "Shift"}};
    for (const auto& [modifier, name] : modifiers)
        if (keys.keyboardModifiers() & modifier)
            written += std::string("<kbd>") + name + "</kbd>+";
    return written + "<kbd>" + key_name(keys.key()) + "</kbd>";
}

// Whether the section lists the key as written: with its modifiers, or a plain key somewhere
// not after a "+".
inline bool section_lists_as_written(const std::string& section, QKeyCombination keys)
{
    const std::string written = page_notation(keys);
    if (keys.keyboardModifiers() != Qt::NoModifier)
        return section.find(written) != std::string::npos;
    for (std::size_t at = section.find(written); at != std::string::npos;
         at = section.find(written, at + 1))
        if (at == 0 || section[at - 1] != '+')
            return true;
    return false;
}

// Whether the section lists the key with its modifiers or with some of them: a window that
// takes Left and does the same with Ctrl+Left need not say so.
inline bool section_lists(const std::string& section, QKeyCombination keys)
{
    const int modifiers = keys.keyboardModifiers().toInt();
    // Every subset of the modifiers, the full set first.
    for (int subset = modifiers;; subset = (subset - 1) & modifiers)
    {
        if (section_lists_as_written(
                section, QKeyCombination(Qt::KeyboardModifiers::fromInt(subset), keys.key())))
            return true;
        if (subset == 0)
            return false;
    }
}

// The keys of the window's menu items and shortcuts that the section does not list.
inline std::vector<std::string> registered_keys_not_listed(const QWidget& window,
                                                           const std::string& section)
{
    std::vector<QKeySequence> registered;
    for (const QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& keys : action->shortcuts())
            registered.push_back(keys);
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        registered.push_back(shortcut->key());
    std::vector<std::string> missing;
    for (const QKeySequence& keys : registered)
        for (int i = 0; i < keys.count(); ++i)
            if (!section_lists(section, keys[i]))
                missing.push_back(page_notation(keys[i]));
    return missing;
}

// The keys a window's own key handling may take.
inline std::vector<Qt::Key> probe_keys()
{
    std::vector<Qt::Key> keys = {
        Qt::Key_Escape, Qt::Key_Return,    Qt::Key_Space,       Qt::Key_Delete,
        Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Left,        Qt::Key_Right,
        Qt::Key_Up,     Qt::Key_Down,      Qt::Key_PageUp,      Qt::Key_PageDown,
        Qt::Key_Home,   Qt::Key_End,       Qt::Key_Plus,        Qt::Key_Minus,
        Qt::Key_Comma,  Qt::Key_Period,    Qt::Key_BracketLeft, Qt::Key_BracketRight};
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        keys.push_back(static_cast<Qt::Key>(key));
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys.push_back(static_cast<Qt::Key>(key));
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
        keys.push_back(static_cast<Qt::Key>(key));
    return keys;
}

// The keys that a window made afresh for each (by open, null when it cannot be made) accepts
// and the section does not list.
inline std::vector<std::string>
taken_keys_not_listed(const std::function<std::unique_ptr<QWidget>()>& open,
                      const std::string& section)
{
    const Qt::KeyboardModifiers modifier_sets[] = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
        Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier};
    std::vector<std::string> missing;
    for (const Qt::Key key : probe_keys())
        for (const Qt::KeyboardModifiers modifiers : modifier_sets)
        {
            // A sign is written as it is typed, whatever Shift its keyboard needs.
            const bool sign = key < 0x80 && !QChar(key).isLetterOrNumber() && key != ' ';
            if (sign && modifiers != Qt::NoModifier)
                continue;
            const std::unique_ptr<QWidget> window = open();
            if (!window)
                return {"the window could not be made"};
            const QString text = key < 0x80 && !(modifiers & Qt::ControlModifier)
                                     ? QString(QChar(key)).toLower()
                                     : QString();
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(window.get(), &press);
            if (press.isAccepted() && !section_lists(section, QKeyCombination(modifiers, key)))
                missing.push_back(page_notation(QKeyCombination(modifiers, key)));
        }
    return missing;
}

} // namespace velmora::test
