/*
 * Builds the find dialog once and runs it again with exec() for each question. ask() loads the
 * caller's font, text and check box state into the widgets and reads them back after OK, so each
 * call starts from what the caller passes and not from what was typed last time.
 */
#include "list/find_dialog.h"

#include "core/text_section.h"
#include "platform/gui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace velmora
{

TFindInShowStringsDialog::TFindInShowStringsDialog(QWidget* parent) : QDialog(parent)
{
    constexpr TTextSection texts{FIND_text_section};
    setWindowTitle(to_qstring(texts.line(1)));
    setObjectName(QStringLiteral("TFindInShowStringsDialog"));

    Edit_control = new QLineEdit(this);
    Edit_control->setObjectName(QStringLiteral("Edit_control"));
    CheckBox_search_from_top = new QCheckBox(to_qstring(texts.line(2)), this);
    CheckBox_search_from_top->setObjectName(QStringLiteral("CheckBox_search_from_top"));

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The button box turns the two roles into accepted and rejected; accept() and reject() then
    // end exec() with the result that ask() tests.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit_control);
    layout->addWidget(CheckBox_search_from_top);
    layout->addWidget(buttons);
}

bool TFindInShowStringsDialog::ask(QWidget* owner, const QFont& font, std::string& text,
                                   bool& from_top)
{
    // Above the asking window, which may stay on top of the others; the dialog itself belongs to
    // no window, since it outlives every one but the first.
    winId();
    // windowHandle() is null until the widget has a native window, which the winId() call creates.
    // A null owner clears the parent set by an earlier call.
    windowHandle()->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    Edit_control->setFont(font);
    Edit_control->setText(to_qstring(text));
    Edit_control->selectAll();
    Edit_control->setFocus();
    CheckBox_search_from_top->setChecked(from_top);
    // Cancel or Escape leaves text and from_top as the caller passed them.
    if (exec() != QDialog::Accepted)
        return false;
    text = from_qstring(Edit_control->text());
    from_top = CheckBox_search_from_top->isChecked();
    return true;
}

} // namespace velmora
