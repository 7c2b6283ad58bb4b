#include "app/settings_location.h"

#include "core/edition.h"
#include "core/globals.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmora
{

namespace
{
std::string config_home()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// One installed program serves every collection, and each keeps its own Base Directory, windows
// and play list: the settings in the user's folder are kept per edition, in a folder named after
// its number. The edition file is found without the settings, so it can be read this early.
std::string edition_folder_name()
{
    const auto edition = GLB_edition_named_in_edition_file();
    return edition ? std::to_string(edition->number) : std::string("unknown");
}
} // namespace

// Asking access() is not enough: a disc image mounted through FUSE answers "writable" and then
// refuses every file.
bool takes_new_files(const std::string& folder)
{
    std::string probe = folder + ".Velmora.ini.XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string settings_file_location(const std::string& program_directory)
{
    const std::string beside = program_directory + GLB_settings_file_name;
    std::error_code ec;
    if (std::filesystem::exists(beside, ec) || takes_new_files(program_directory))
        return beside;
    const std::string folder = config_home() + "/Velmora/" + edition_folder_name();
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + GLB_settings_file_name;
}

} // namespace velmora
