/*
 * Asks for a folder with Qt's own directory dialog, converting the title and paths between the
 * program's strings and Qt's.
 */
#include "platform/gui/qt_folder_dialog.h"

#include "platform/gui/qt_text.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velmora
{

std::optional<std::string> TQtFolderDialog::choose_folder(const std::string& title,
                                                          const std::string& start_folder)
{
    const QString start = path_to_qstring(start_folder);
    const QString folder = QFileDialog::getExistingDirectory(
        parent_, to_qstring(title), QFileInfo(start).isDir() ? start : QString(),
        QFileDialog::ShowDirsOnly);
    // Qt gives a null string when the user cancels, which becomes nullopt here.
    if (folder.isEmpty())
        return std::nullopt;
    return path_from_qstring(folder);
}

} // namespace velmora
