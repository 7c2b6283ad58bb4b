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
// The folder part of a path, ending in a separator; empty for a bare name.
std::string GLB_folder_of(const std::string& path);

} // namespace velmora
