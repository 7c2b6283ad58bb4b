#include "platform/folder_dialog.h"

namespace velmora
{

namespace
{
// Used until the program installs a real dialog: nobody can choose, so it cancels.
class CancellingFolderDialog final : public TFolderDialog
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

TFolderDialog* installed_dialog = nullptr;
} // namespace

void GLB_set_folder_dialog(TFolderDialog* dialog)
{
    installed_dialog = dialog;
}

TFolderDialog& GLB_folder_dialog()
{
    return installed_dialog ? *installed_dialog : fallback_dialog();
}

} // namespace velmora
