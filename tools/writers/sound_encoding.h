#pragma once
// The FFmpeg side of the sound writers: MPEG-1 layer 3 frames through the program's LAME
// encoder, and WMA files through the WMA version 2 encoder and the ASF muxer.

#include "platform/decoding/sound_encoder.h"
#include "writers/sound_writers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::writers
{

// CBR frames at 44100 Hz (other rates are converted first); nullopt when encoding fails.
std::optional<TMp3Frames> encode_mp3(const TSamples& samples, int bitrate_kbps);

// Writes the WMA file to path directly (the caller renames it into place); false on failure.
bool encode_wma_file(const std::string& path, const TSamples& samples);

} // namespace velmora::writers
