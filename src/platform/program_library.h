#pragma once
// The program's own libraries that it loads when it first needs them (the web engine's, the
// sound files'), because they bring large libraries most runs use late or never.

#include <string>

namespace velmora
{

struct TProgramLibrary
{
    std::string file;             // its file name
    std::string dir_from_program; // where an installation puts it, from the program's folder
    std::string build_file;       // where the build made it
    std::string function;         // the function looked up in it
    std::string without_it;       // what the program does without it, for the error output
};

// The library's function, the library looked for beside the program (the build tree), where the
// installation puts it, and where the build made it (for a test program, or a copy of the
// program run elsewhere). It stays loaded to the end. nullptr, with the reasons on the error
// output, when it cannot be loaded.
void* PLATFORM_load_library_function(const TProgramLibrary& library);

} // namespace velmora
