#include "platform/media_decoder.h"

#include "platform/media_devices.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace velmora
{

namespace
{

constexpr const char* library_file = "velmora_sound_files.so";
constexpr const char* open_function = "velmora_open_sound_file";

using TOpenFunction = TSoundDecoder* (*)(const std::string& path, bool wave_only, int& error);

// Beside the program (the build tree), where the installation puts it, and where the build made
// it (for a test program, or a copy of the program run elsewhere).
std::vector<std::filesystem::path> library_candidates()
{
    std::error_code error;
    const std::filesystem::path program_folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    return {program_folder / library_file,
            program_folder / VELMORA_SOUND_FILES_DIR_FROM_PROGRAM / library_file,
            VELMORA_SOUND_FILES_BUILD_FILE};
}

TOpenFunction load_open_function()
{
    std::string failures;
    for (const std::filesystem::path& candidate : library_candidates())
    {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Kept loaded to the end: decoders are opened as long as the program runs.
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* function = library ? dlsym(library, open_function) : nullptr;
        if (function)
            return reinterpret_cast<TOpenFunction>(function);
        const char* reason = dlerror();
        failures += "\n  " + candidate.string() + ": " +
                    (reason ? reason : "no " + std::string(open_function));
        if (library)
            dlclose(library);
    }
    std::cerr << "velmora: the sound-file library " << library_file
              << " could not be loaded; no sound file can be played." << failures << '\n';
    return nullptr;
}

} // namespace

TSoundDecoder::~TSoundDecoder() = default;

std::unique_ptr<TSoundDecoder> TSoundDecoder::open(const std::string& path, bool wave_only,
                                                   int& error)
{
    static const TOpenFunction open_file = load_open_function();
    if (!open_file)
    {
        error = mci::error::cannot_load_driver;
        return nullptr;
    }
    return std::unique_ptr<TSoundDecoder>(open_file(path, wave_only, error));
}

} // namespace velmora
