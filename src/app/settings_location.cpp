#include "app/settings_location.h"

#include "core/globals.h"

#include <cstdlib>
#include <filesystem>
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
} // namespace

std::string settings_file_location(const std::string& program_directory)
{
    const std::string beside = program_directory + GLB_settings_file_name;
    std::error_code ec;
    if (std::filesystem::exists(beside, ec) || ::access(program_directory.c_str(), W_OK) == 0)
        return beside;
    const std::string folder = config_home() + "/Velmora";
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + GLB_settings_file_name;
}

} // namespace velmora
