#pragma once
// The find dialog: it asks for part of a family or species name and whether to search from the
// top of the list. The main window keeps the last search and runs it on its list view.

#include <QDialog>
#include <string>

class QCheckBox;
class QFont;
class QLineEdit;
class QPushButton;

namespace velmora
{

// The dialog's texts: 1 its caption, 2 the check box's caption.
inline constexpr const char* FIND_text_section = "FIND_DB";

// The find dialog: one instance, made at start-up, asked by every main window.
class TFindInShowStringsDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit TFindInShowStringsDialog(QWidget* parent = nullptr);

    // Shows the dialog modally above the owner's window (none: on its own) with the font for
    // the edit field, the text (selected) and the check box state; on OK the edited text and the
    // check box state are stored back. True on OK.
    bool ask(QWidget* owner, const QFont& font, std::string& text, bool& from_top);

    QLineEdit* Edit_control = nullptr;
    QCheckBox* CheckBox_search_from_top = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace velmora
