#pragma once
// MP3 frames made from samples, for sound that holds no MP3 data of its own (a stretch of an
// audio CD). The encoder is in the sound-file library, loaded when it is first needed.

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora
{

// Interleaved signed 16-bit samples of one or two channels.
struct TPcmSamples
{
    const std::int16_t* data = nullptr;
    int frame_count = 0;
    int sample_rate = 44100;
    int channels = 2;
};

struct TMp3Frames
{
    std::vector<std::uint8_t> bytes; // the frames one after the other, nothing else
    int frame_count = 0;
    int largest_frame = 0; // bytes
    int encoder_delay = 0; // samples of silence the encoder put in front
    int sample_rate = 0;
    int channels = 0;
};

// LAME's settings: 0 best and slowest .. 9 fastest.
inline constexpr int SND_mp3_best_quality = 2;

// Constant-bit-rate frames at the samples' rate (an MPEG-1 rate: 32000, 44100 or 48000 Hz);
// nullopt when encoding fails or the sound-file library cannot be loaded.
std::optional<TMp3Frames> SND_encode_mp3(const TPcmSamples& samples, int bitrate_kbps, int quality);

} // namespace velmora
