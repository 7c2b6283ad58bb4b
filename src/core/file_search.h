#pragma once
// Finding the program's own files: the name as such, then beside the working directory at
// start, then beside the program.

#include <string>

namespace velmora
{

// True when found; path is the candidate that exists, or the last one tried.
bool GLB_find_file(const std::string& name, std::string& path);
// An absolute name: starts with a separator or with a letter and ':'.
bool GLB_is_absolute_name(const std::string& name);

} // namespace velmora
