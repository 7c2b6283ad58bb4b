#pragma once
// Sound encoded through FFmpeg's encoders: MPEG-1 layer 3 frames through LAME for the MP3 files
// of sound that holds no MP3 data of its own (a stretch of an audio CD), and any other encoder
// for those who write files of other kinds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AVCodecContext;
struct AVPacket;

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

class TSoundEncoder
{
  public:
    // The encoder of the name for the samples' rate and channels (planar 32-bit float samples
    // or planar 16-bit ones); nullptr when FFmpeg has no such encoder or it does not open.
    static std::unique_ptr<TSoundEncoder> open(const char* name, bool float_samples,
                                               int sample_rate, int channels, int bit_rate,
                                               int compression_level);
    ~TSoundEncoder();
    TSoundEncoder(const TSoundEncoder&) = delete;
    TSoundEncoder& operator=(const TSoundEncoder&) = delete;

    const AVCodecContext& context() const { return *context_; }

    // Feeds every sample through the encoder and hands each packet to the sink, which returns
    // false to stop. An encoder that cannot take a short last frame gets it filled up with
    // silence. False when encoding failed or the sink stopped it.
    using TPacketSink = std::function<bool(AVPacket&)>;
    bool encode(const TPcmSamples& samples, const TPacketSink& sink);

  private:
    explicit TSoundEncoder(AVCodecContext* context);
    AVCodecContext* context_;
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
// nullopt when encoding fails.
std::optional<TMp3Frames> SND_encode_mp3(const TPcmSamples& samples, int bitrate_kbps, int quality);

} // namespace velmora
