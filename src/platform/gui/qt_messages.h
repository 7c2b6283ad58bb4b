#pragma once
// The real message box: a modal Qt box with the caption, text, buttons and icon of the flags.

#include "platform/messages.h"

class QWidget;

namespace velmora
{

class TQtMessages final : public TMessages
{
  public:
    // The boxes are centred on parent (may be nullptr); the caller keeps it alive.
    explicit TQtMessages(QWidget* parent = nullptr) : parent_(parent) {}

    int show(const std::string& caption, const std::string& text, int flags) override;

  private:
    QWidget* parent_;
};

} // namespace velmora
