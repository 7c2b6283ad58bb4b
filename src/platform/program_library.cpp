/*
 * Tries a library's possible places in order and returns the wanted function from the first that
 * yields it. A place without the file is passed over silently. One that fails to load or lacks the
 * function adds its reason to a list, printed only when no place works.
 */
#include "platform/program_library.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace velmora
{

namespace
{

std::vector<std::filesystem::path> candidates(const TProgramLibrary& library)
{
    std::error_code error;
    const std::filesystem::path program_folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    return {program_folder / library.file, program_folder / library.dir_from_program / library.file,
            library.build_file};
}

} // namespace

void* PLATFORM_load_library_function(const TProgramLibrary& library)
{
    std::string failures;
    for (const std::filesystem::path& candidate : candidates(library))
    {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Every symbol resolved now: a library that does not fit the program fails here.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* function = handle ? dlsym(handle, library.function.c_str()) : nullptr;
        // The handle stays open, because closing it could unmap the code this pointer leads to.
        if (function)
            return function;
        // Read before dlclose, which could replace the message; null when the symbol exists but
        // its address is null.
        const char* reason = dlerror();
        failures +=
            "\n  " + candidate.string() + ": " + (reason ? reason : "no " + library.function);
        if (handle)
            dlclose(handle);
    }
    std::cerr << "velmora: the library " << library.file << " could not be loaded; "
              << library.without_it << '.' << failures << '\n';
    return nullptr;
}

} // namespace velmora
