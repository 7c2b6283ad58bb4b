/*
 * Finds, reads and changes the external program used to edit sounds. The stored setting comes
 * first; its fallback is a search for known editors along PATH, made anew at each read. A choice
 * in the dialog is written back to the same setting, where the next read finds it.
 */
#include "core/gui/sound_editor.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/gui/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdlib>

namespace velmora
{

namespace
{

QString program_filter()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Programs (*.exe)");
#else
    // Programs here carry no extension.
    return QStringLiteral("Programs (*)");
#endif
}

} // namespace

std::string GLB_default_sound_editing_program(const std::string& search_path)
{
    // The order of names decides before the order of folders, so audacity in the last folder beats
    // tenacity in the first.
    for (const char* name : GLB_common_sound_editors)
        for (const QString& folder : path_to_qstring(search_path).split(QLatin1Char(':')))
        {
            // An empty entry, as from "::", would make QDir search the current directory.
            if (folder.isEmpty())
                continue;
            const QFileInfo program{QDir(folder), QLatin1String(name)};
            // isFile() is needed because folders usually carry the execute permission as well.
            if (program.isFile() && program.isExecutable())
                return path_from_qstring(program.absoluteFilePath());
        }
    return GLB_usual_sound_editing_program;
}

std::string GLB_sound_editing_program()
{
    const char* path = std::getenv("PATH");
    // getenv() returns null for an unset variable, and a std::string must not be made from null.
    return GLB_read_ini_string(GLB_general_section, GLB_sound_editing_program_key,
                               GLB_default_sound_editing_program(path ? path : ""));
}

bool GLB_maximize_sound_editing_program()
{
    return GLB_read_ini_bool(GLB_general_section, GLB_maximize_sound_editing_program_key, false);
}

std::optional<std::string> TQtProgramChooser::choose_program(const std::string& title,
                                                             const std::string& current_program)
{
    const QFileInfo current(path_to_qstring(current_program));
    // A missing program still opens the dialog in its folder: /usr/bin/audacity gives /usr/bin.
    const QString start = current.exists() ? current.absoluteFilePath() : current.absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(parent_, to_qstring(title), start, program_filter());
    if (chosen.isEmpty())
        return std::nullopt;
    return path_from_qstring(chosen);
}

bool choose_sound_editor(TProgramChooser& chooser, const std::string& title,
                         std::string& program_path)
{
    const std::optional<std::string> chosen = chooser.choose_program(title, program_path);
    if (!chosen)
        return false;
    program_path = *chosen;
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, program_path);
    return true;
}

} // namespace velmora
