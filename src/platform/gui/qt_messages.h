#pragma once
// The real message box: a modal Qt box with the caption, text, buttons and icon of the flags,
// owned by the window it is opened from, so that the window manager keeps it above that window
// even when it stays on top or is modal.

#include "platform/messages.h"

class QWidget;

namespace velmora
{

// The window a dialog or box opened now belongs to: the program's active modal dialog, else its
// active window; nullptr when none of its windows is active.
QWidget* GLB_dialog_owner();

class TQtMessages final : public TMessages
{
  public:
    // The boxes belong to parent, or, without one, to the window active when each opens.
    explicit TQtMessages(QWidget* parent = nullptr) : parent_(parent) {}

    int show(const std::string& caption, const std::string& text, int flags) override;
    TCheckedAnswer show_with_check(const std::string& caption, const std::string& text, int flags,
                                   const std::string& check_text) override;

  private:
    TCheckedAnswer ask(const std::string& caption, const std::string& text, int flags,
                       const std::string* check_text);
    QWidget* parent_;
};

} // namespace velmora
