#pragma once
// Finding the program's own files: in the current folder, then in the working directory at
// start, then beside the program; in each, a name that differs only in letter case is found too.

#include <string>

namespace velmora
{

// True when found; path is the file found (its names as they are on the disc), or the last
// candidate tried. An absolute name is looked for only there.
bool GLB_find_file(const std::string& name, std::string& path);
// An absolute name: starts with a separator or with a letter and ':'.
bool GLB_is_absolute_name(const std::string& name);
// The installed copy of one of the program's data files (the text files, the help pages), by
// its name below the data folder: first the data folder that lies beside the program's own
// folder (<prefix>/bin/velmora with <prefix>/share/velmora, wherever the prefix was moved),
// then the data folder the program was built for. Empty when neither holds it.
std::string GLB_installed_data_file(const std::string& relative);
// The folder part of a path, ending in a separator; empty for a bare name.
std::string GLB_folder_of(const std::string& path);

} // namespace velmora
