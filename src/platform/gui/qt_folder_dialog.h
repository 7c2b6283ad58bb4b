#pragma once
// The real folder-selection dialog.

#include "platform/folder_dialog.h"

class QWidget;

namespace velmora
{

class TQtFolderDialog final : public TFolderDialog
{
  public:
    // The dialog is shown over parent (may be nullptr); the caller keeps it alive.
    explicit TQtFolderDialog(QWidget* parent = nullptr) : parent_(parent) {}

    // Opens at start_folder when it exists.
    std::optional<std::string> choose_folder(const std::string& title,
                                             const std::string& start_folder) override;

  private:
    QWidget* parent_;
};

} // namespace velmora
