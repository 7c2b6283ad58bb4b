#include "platform/folder_dialog.h"

namespace velmora
{

namespace
{
// Used until the program installs a real dialog: nobody can choose, so it cancels.
class CancellingFolderDialog final : public FolderDialog
{
  public:
    std::optional<std::string> choose_folder(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

CancellingFolderDialog& fallback_dialog()
{
    static CancellingFolderDialog dialog;
    return dialog;
}

FolderDialog* installed_dialog = nullptr;
} // namespace

void GLB_set_folder_dialog(FolderDialog* dialog)
{
    installed_dialog = dialog;
}

FolderDialog& GLB_folder_dialog()
{
    return installed_dialog ? *installed_dialog : fallback_dialog();
}

} // namespace velmora
