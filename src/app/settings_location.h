#pragma once

#include <string>

namespace velmora
{

// "Velmora.ini" beside the program when that folder is writable or the file is already there
// (a portable copy, or the disc); otherwise $XDG_CONFIG_HOME/Velmora/<edition number>/Velmora.ini
// for the edition that the edition file names ("unknown" instead of the number when it names
// none). Needs the start directories, by which the edition file is found.
std::string settings_file_location(const std::string& program_directory);
// True when a file can be made in the folder (which ends in a separator).
bool takes_new_files(const std::string& folder);

} // namespace velmora
