/*
 * Turns 16-bit samples into MP3 frames in memory or a WMA file on disk, both through
 * TSoundEncoder. The MP3 path resamples to one fixed rate first, while the WMA path keeps the
 * source rate and passes each packet from the encoder's callback straight to the muxer. Both
 * refuse anything but mono or stereo and report failure through the return value.
 */
#include "writers/sound_encoding.h"

#include "writers/sound_conversion.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <functional>
#include <memory>

namespace velmora::writers
{

namespace
{

constexpr int mp3_sample_rate = 44100;
constexpr int mp3_quality = 7; // LAME: 0 best and slowest .. 9 fastest

struct TFormatContextFree
{
    void operator()(AVFormatContext* format) const
    {
        // Freeing the context does not close its file; pb is null before avio_open and after
        // avio_closep, so nothing is closed twice.
        if (format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
using TFormatContext = std::unique_ptr<AVFormatContext, TFormatContextFree>;

TPcmSamples pcm_of(const TSamples& samples)
{
    // Passes a pointer into samples, which must outlive the encoding; frame_count() divides by
    // channels, so callers reject zero first.
    return {samples.data.data(), samples.frame_count(), samples.sample_rate, samples.channels};
}

} // namespace

std::optional<TMp3Frames> encode_mp3(const TSamples& source, int bitrate_kbps)
{
    const TSamples samples =
        source.sample_rate == mp3_sample_rate
            ? source
            : converted(source, mp3_sample_rate, std::clamp(source.channels, 1, 2));
    if (samples.channels < 1 || samples.channels > 2)
        return std::nullopt;
    // LAME's faster settings: the demo collection encodes many files, and its calls need no
    // more care than that.
    return TSoundEncoder::encode_mp3(pcm_of(samples), bitrate_kbps, mp3_quality);
}

bool encode_wma_file(const std::string& path, const TSamples& samples)
{
    if (samples.channels < 1 || samples.channels > 2)
        return false;
    AVFormatContext* raw_format = nullptr;
    if (avformat_alloc_output_context2(&raw_format, nullptr, "asf", path.c_str()) < 0)
        return false;
    TFormatContext format(raw_format);
    const std::unique_ptr<TSoundEncoder> encoder =
        TSoundEncoder::open("wmav2", true, samples.sample_rate, samples.channels,
                            64000 * samples.channels, FF_COMPRESSION_DEFAULT);
    if (!encoder)
        return false;
    const AVCodecContext& context = encoder->context();
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, &context) < 0)
        return false;
    // Only a hint: avformat_write_header may replace it, hence the rescaling of each packet. From
    // 1/44100 to 1/1000, timestamp 44100 becomes 1000.
    stream->time_base = context.time_base;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(format.get(), nullptr) < 0)
        return false;
    const bool encoded =
        encoder->encode(pcm_of(samples),
                        [&](AVPacket& packet)
                        {
                            av_packet_rescale_ts(&packet, context.time_base, stream->time_base);
                            packet.stream_index = stream->index;
                            return av_interleaved_write_frame(format.get(), &packet) >= 0;
                        });
    // The trailer needs the file still open, and closing here rather than in the deleter lets a
    // failed final flush return false.
    return encoded && av_write_trailer(format.get()) >= 0 && avio_closep(&format->pb) >= 0;
}

} // namespace velmora::writers
