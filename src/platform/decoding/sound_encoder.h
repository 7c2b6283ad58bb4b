#pragma once
// Sound encoded through FFmpeg's encoders: MPEG-1 layer 3 frames through LAME for the MP3 files
// of sound that holds no MP3 data of its own (a stretch of an audio CD), and any other encoder
// for those who write files of other kinds. Part of the sound-file library; the program reaches
// the MP3 encoding through platform/mp3_encoding.h.

#include "platform/mp3_encoding.h"

#include <functional>
#include <memory>
#include <optional>

struct AVCodecContext;
struct AVPacket;

namespace velmora
{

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

    // Constant-bit-rate MPEG layer 3 frames through LAME at the samples' rate (an MPEG-1 rate:
    // 32000, 44100 or 48000 Hz); nullopt when encoding fails.
    static std::optional<TMp3Frames> encode_mp3(const TPcmSamples& samples, int bitrate_kbps,
                                                int quality);

  private:
    explicit TSoundEncoder(AVCodecContext* context);
    AVCodecContext* context_;
};

} // namespace velmora
