#pragma once
// The folder-selection dialog, behind an interface so the program's automation and tests can
// answer it.

#include <optional>
#include <string>

namespace velmora
{

class TFolderDialog
{
  public:
    virtual ~TFolderDialog() = default;
    // The chosen folder, or nullopt when the user cancelled.
    virtual std::optional<std::string> choose_folder(const std::string& title,
                                                     const std::string& start_folder) = 0;
};

// Installs the dialog used by the program (caller keeps ownership); nullptr restores the default,
// which always cancels.
void GLB_set_folder_dialog(TFolderDialog* dialog);
TFolderDialog& GLB_folder_dialog();

} // namespace velmora
