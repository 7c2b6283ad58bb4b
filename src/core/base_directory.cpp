/*
 * Holds one folder string and moves it between the settings, the folder dialog and its readers. At
 * start settle_base_directory fills it from the setting, the just-installed rule or a fallback;
 * ask_for_base_directory may replace it later, and write_base_directory_settings stores it at the
 * end. Both ways of setting it go through base_directory_with_separator, so once settled it is not
 * empty and ends in a separator.
 */
#include "core/base_directory.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "platform/folder_dialog.h"
#include "platform/os.h"

#include <filesystem>
#include <system_error>

namespace velmora
{

namespace
{
std::string base_directory;
std::function<void()> changed_handler;

bool has_drive_letter(const std::string& folder)
{
    return folder.size() >= 2 && folder[1] == ':';
}
} // namespace

const std::string& GLB_base_directory()
{
    return base_directory;
}

void GLB_set_base_directory(const std::string& folder)
{
    base_directory = base_directory_with_separator(folder);
}

std::string base_directory_with_separator(const std::string& folder)
{
    if (folder.empty())
        return std::string(1, GLB_separator);
    if (folder.back() == '/' || folder.back() == '\\')
        return folder;
    // A folder written by a Windows installation keeps its own kind of separator.
    return folder + (has_drive_letter(folder) ? '\\' : GLB_separator);
}

std::string just_installed_root(const std::string& folder)
{
    // "D:\Sounds" becomes "D:", still without a separator, and that is what settle_base_directory
    // writes to the settings; the string in memory becomes "D:\".
    if (has_drive_letter(folder))
        return folder.substr(0, 2);
    if (folder.empty())
        return folder;
    return os::mount_root(folder);
}

void settle_base_directory(const std::string& collection_root)
{
    std::string folder = GLB_read_ini_path(GLB_general_section, GLB_base_directory_key, "");
    if (GLB_read_ini_bool(GLB_general_section, GLB_just_installed_key, false))
    {
        folder = just_installed_root(folder);
        GLB_write_ini_string(GLB_general_section, GLB_base_directory_key, folder);
    }
    // The root of the current drive, on Linux: where the collection was found.
    if (folder.empty())
        folder = collection_root.empty() ? GLB_working_directory_at_start() : collection_root;
    GLB_set_base_directory(folder);
}

void write_base_directory_settings()
{
    const TIniWriteBatch settings;
    GLB_write_ini_bool(GLB_general_section, GLB_just_installed_key, false);
    GLB_write_ini_string(GLB_general_section, GLB_base_directory_key, base_directory);
}

bool ask_for_base_directory()
{
    std::error_code ec;
    const std::string start =
        std::filesystem::is_directory(base_directory, ec) ? base_directory : std::string();
    const auto chosen =
        GLB_folder_dialog().choose_folder(GLB_textfile().get_line("BASEDIR", 1), start);
    if (!chosen)
        return false;
    const std::string folder = base_directory_with_separator(*chosen);
    // Compared after the separator was added, so choosing "/media/disc" matches a stored
    // "/media/disc/". The same folder counts as success but causes no write and no call of the
    // handler.
    if (folder == base_directory)
        return true;
    base_directory = folder;
    GLB_write_ini_string(GLB_general_section, GLB_base_directory_key, base_directory);
    if (changed_handler)
        changed_handler();
    return true;
}

void GLB_set_base_directory_changed_handler(std::function<void()> handler)
{
    changed_handler = std::move(handler);
}

bool base_directory_is_on_CD_ROM()
{
    // A lone separator is too short to pass, so the root folder gives false without asking the
    // system.
    return base_directory.size() >= 2 && os::is_on_cd_rom(base_directory);
}

} // namespace velmora
