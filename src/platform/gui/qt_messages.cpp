/*
 * Shows modal Qt message boxes described by the program's own flags. Both public calls go through
 * ask(), which turns the flags into Qt's buttons, icon and default button, runs the box and turns
 * the clicked button back into one of the program's ids. The mappings in and out must agree: a
 * button offered by standard_buttons() needs its own case in result_id().
 */
#include "platform/gui/qt_messages.h"

#include "platform/gui/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>

namespace velmora
{

namespace
{
// The button choice is one value inside the flags, so it is masked out and compared whole, not
// tested bit by bit. An unlisted value gets a lone OK.
QMessageBox::StandardButtons standard_buttons(int flags)
{
    switch (flags & mb::buttons_mask)
    {
    case mb::ok_cancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::yes_no:
        return QMessageBox::Yes | QMessageBox::No;
    case mb::yes_no_cancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon box_icon(int flags)
{
    switch (flags & mb::icon_mask)
    {
    case mb::icon_stop:
        return QMessageBox::Critical;
    case mb::icon_question:
        return QMessageBox::Question;
    case mb::icon_exclamation:
        return QMessageBox::Warning;
    case mb::icon_information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton standard_button(int id)
{
    switch (id)
    {
    case mb::id_cancel:
        return QMessageBox::Cancel;
    case mb::id_yes:
        return QMessageBox::Yes;
    case mb::id_no:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// A box closed without a button (its window closed) counts as Cancel when it has one, else as
// its default button.
int result_id(int clicked, int flags)
{
    // exec() returns the value of the standard button that was clicked.
    switch (clicked)
    {
    case QMessageBox::Ok:
        return mb::id_ok;
    case QMessageBox::Cancel:
        return mb::id_cancel;
    case QMessageBox::Yes:
        return mb::id_yes;
    case QMessageBox::No:
        return mb::id_no;
    default:
        return standard_buttons(flags).testFlag(QMessageBox::Cancel) ? mb::id_cancel
                                                                     : mb::default_answer(flags);
    }
}
} // namespace

QWidget* GLB_dialog_owner()
{
    // The modal window comes first, since it blocks input to the program's other windows.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

int TQtMessages::show(const std::string& caption, const std::string& text, int flags)
{
    // The null pointer makes ask() leave out the check box.
    return ask(caption, text, flags, nullptr).button;
}

TCheckedAnswer TQtMessages::show_with_check(const std::string& caption, const std::string& text,
                                            int flags, const std::string& check_text)
{
    return ask(caption, text, flags, &check_text);
}

TCheckedAnswer TQtMessages::ask(const std::string& caption, const std::string& text, int flags,
                                const std::string* check_text)
{
    // The box goes with its owner should that be closed while it shows.
    QPointer<QMessageBox> box =
        new QMessageBox(box_icon(flags), to_qstring(caption), to_qstring(text),
                        standard_buttons(flags), parent_ ? parent_ : GLB_dialog_owner());
    // Texts hold file names and disc data: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(standard_button(mb::default_answer(flags)));
    if (check_text)
        box->setCheckBox(new QCheckBox(to_qstring(*check_text)));
    const int clicked = box->exec();
    // exec() runs an event loop in which the owner may be destroyed and the box with it. The
    // QPointer is null then, the answer counts as unchecked, and the delete below does nothing.
    const bool checked = box && box->checkBox() && box->checkBox()->isChecked();
    delete box;
    return {result_id(clicked, flags), checked};
}

} // namespace velmora
