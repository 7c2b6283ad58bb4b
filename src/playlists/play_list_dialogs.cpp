/*
 * Shows Qt's file dialogs for the play list window and turns the answer into a path. Each method
 * builds its dialog on the stack, lets set_up or set_up_exchange fill in folder, suffix and
 * filters, sets whether it opens or saves, and ends in run, which blocks until the user has
 * answered. No file is read or written here.
 */
#include "playlists/play_list_dialogs.h"

#include "platform/gui/qt_text.h"
#include "playlists/play_list_exchange.h"
#include "playlists/play_list_file.h"

#include <QFileDialog>

namespace velmora
{

namespace
{

std::optional<std::string> run(QFileDialog& dialog)
{
    // Cancelling and accepting without a chosen file both give no path, so callers have one case
    // to handle.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return path_from_qstring(dialog.selectedFiles().front());
}

void set_up(QFileDialog& dialog, const std::string& folder)
{
    dialog.setDirectory(path_to_qstring(folder));
    // Qt adds this suffix to a typed name that has none: "birds" becomes "birds.pl".
    dialog.setDefaultSuffix(QString::fromLatin1(PL_file_extension));
    dialog.setNameFilter(QStringLiteral("*.") + QString::fromLatin1(PL_file_extension));
}

// XSPF first: the kind a new name gets.
void set_up_exchange(QFileDialog& dialog, const std::string& folder)
{
    dialog.setDirectory(path_to_qstring(folder));
    dialog.setDefaultSuffix(QString::fromLatin1(PLF_xspf_extension));
    // Qt starts with the first filter selected, so it matches the default suffix above.
    dialog.setNameFilters({to_qstring(PLF_text(13)) + QStringLiteral(" (*.xspf)"),
                           to_qstring(PLF_text(14)) + QStringLiteral(" (*.m3u8 *.m3u)")});
}

} // namespace

std::optional<std::string> TQtPlayListDialogs::open_file(const std::string& title,
                                                         const std::string& folder)
{
    QFileDialog dialog(parent_, to_qstring(title));
    set_up(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts a single file that is already there.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<std::string> TQtPlayListDialogs::save_file(const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& file_name)
{
    QFileDialog dialog(parent_, to_qstring(title));
    set_up(dialog, folder);
    // In save mode Qt itself asks before a file is replaced, which the interface promises its
    // callers.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Proposes the name in the folder set_up has chosen.
    dialog.selectFile(path_to_qstring(file_name));
    return run(dialog);
}

std::optional<std::string> TQtPlayListDialogs::open_exchange_file(const std::string& title,
                                                                  const std::string& folder)
{
    QFileDialog dialog(parent_, to_qstring(title));
    set_up_exchange(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<std::string> TQtPlayListDialogs::save_exchange_file(const std::string& title,
                                                                  const std::string& folder)
{
    QFileDialog dialog(parent_, to_qstring(title));
    set_up_exchange(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog);
}

} // namespace velmora
