#include "platform/media_decoder.h"

#include "platform/media_devices.h"
#include "platform/program_library.h"

namespace velmora
{

namespace
{

using TOpenFunction = TSoundDecoder* (*)(const std::string& path, bool wave_only, int& error);

TOpenFunction load_open_function()
{
    return reinterpret_cast<TOpenFunction>(PLATFORM_load_library_function({
        .file = "velmora_sound_files.so",
        .dir_from_program = VELMORA_SOUND_FILES_DIR_FROM_PROGRAM,
        .build_file = VELMORA_SOUND_FILES_BUILD_FILE,
        .function = "velmora_open_sound_file",
        .without_it = "no sound file can be played",
    }));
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
