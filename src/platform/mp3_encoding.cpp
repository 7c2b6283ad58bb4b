/*
 * Passes samples to an encoder function looked up in the sound-file library and turns its success
 * flag into an optional.
 */
#include "platform/mp3_encoding.h"

#include "platform/sound_files_library.h"

namespace velmora
{

namespace
{

using TEncodeFunction = bool (*)(const TPcmSamples& samples, int bitrate_kbps, int quality,
                                 TMp3Frames& frames);

TEncodeFunction load_encode_function()
{
    return reinterpret_cast<TEncodeFunction>(
        SND_sound_files_function("velmora_encode_mp3", "no MP3 file can be made from an audio CD"));
}

} // namespace

std::optional<TMp3Frames> SND_encode_mp3(const TPcmSamples& samples, int bitrate_kbps, int quality)
{
    // Looked up once, on the first call; a failed load is kept too, so later calls return nullopt
    // without another try.
    static const TEncodeFunction encode = load_encode_function();
    TMp3Frames frames;
    if (!encode || !encode(samples, bitrate_kbps, quality, frames))
        return std::nullopt;
    return frames;
}

} // namespace velmora
