/*
 * Fetches the sound-file library's open function by name and hands the decoder it returns to the
 * caller as a unique_ptr.
 */
#include "platform/media_decoder.h"

#include "platform/media_devices.h"
#include "platform/sound_files_library.h"

namespace velmora
{

namespace
{

using TOpenFunction = TSoundDecoder* (*)(const std::string& path, bool wave_only, int& error);

TOpenFunction load_open_function()
{
    return reinterpret_cast<TOpenFunction>(
        SND_sound_files_function("velmora_open_sound_file", "no sound file can be played"));
}

} // namespace

TSoundDecoder::~TSoundDecoder() = default;

std::unique_ptr<TSoundDecoder> TSoundDecoder::open(const std::string& path, bool wave_only,
                                                   int& error)
{
    // Looked up on the first call only. A failed lookup is kept too, so later calls give
    // cannot_load_driver without another try.
    static const TOpenFunction open_file = load_open_function();
    if (!open_file)
    {
        error = mci::error::cannot_load_driver;
        return nullptr;
    }
    return std::unique_ptr<TSoundDecoder>(open_file(path, wave_only, error));
}

} // namespace velmora
