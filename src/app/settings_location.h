#pragma once

#include <string>

namespace velmora
{

// "Velmora.ini" beside the program when that folder is writable or the file is already there
// (a portable copy, or the disc); otherwise $XDG_CONFIG_HOME/Velmora/Velmora.ini.
std::string settings_file_location(const std::string& program_directory);

} // namespace velmora
