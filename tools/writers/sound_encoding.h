#pragma once
// The FFmpeg side of the sound writers: MPEG-1 layer 3 frames through LAME, and WMA files
// through the WMA version 2 encoder and the ASF muxer.

#include "writers/sound_writers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::writers
{

struct TMp3Frames
{
    std::vector<std::uint8_t> bytes; // the frames one after the other, nothing else
    int frame_count = 0;
    int largest_frame = 0; // bytes
    int encoder_delay = 0; // samples of silence the encoder put in front
    int sample_rate = 0;
    int channels = 0;
};

// CBR frames at 44100 Hz (other rates are converted first); nullopt when encoding fails.
std::optional<TMp3Frames> encode_mp3(const TSamples& samples, int bitrate_kbps);

// Writes the WMA file to path directly (the caller renames it into place); false on failure.
bool encode_wma_file(const std::string& path, const TSamples& samples);

} // namespace velmora::writers
