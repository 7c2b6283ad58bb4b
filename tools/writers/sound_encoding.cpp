/*
 * Turns interleaved 16-bit samples into MP3 frames in memory or into a WMA file, using FFmpeg.
 * Both routes open an encoder with the same helper and run the same feeding loop; they differ in
 * the sink, which either appends packets to a byte vector or passes them to the muxer. FFmpeg
 * objects are held by owning pointers, so each early return releases what was made so far.
 */
#include "writers/sound_encoding.h"

#include "writers/sound_conversion.h"

// These are C headers, so their functions must be declared with C linkage to link from C++.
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

struct TCodecContextFree
{
    // FFmpeg's free functions take the address of the pointer to null it; here that is just the
    // deleter's own copy.
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TFrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TFormatContextFree
{
    void operator()(AVFormatContext* format) const
    {
        // Freeing the format context does not close its file, so that comes first. After a
        // successful run pb is already null and this is skipped.
        if (format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
using TCodecContext = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;
using TFormatContext = std::unique_ptr<AVFormatContext, TFormatContextFree>;

using TPacketSink = std::function<bool(AVPacket&)>;

// An opened encoder for the samples' rate and channels, or null.
TCodecContext open_encoder(const char* name, AVSampleFormat format, const TSamples& samples,
                           int bit_rate, int compression_level = FF_COMPRESSION_DEFAULT)
{
    // The lookup is by encoder name, so it gives null when the FFmpeg build in use lacks that
    // encoder.
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
        return nullptr;
    TCodecContext context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;
    context->sample_fmt = format;
    context->sample_rate = samples.sample_rate;
    av_channel_layout_default(&context->ch_layout, samples.channels);
    context->bit_rate = bit_rate;
    // One tick is one sample frame, which lets encode_all use plain frame numbers as timestamps.
    context->time_base = AVRational{1, samples.sample_rate};
    context->compression_level = compression_level;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// Copies frames [first, first + count) of the interleaved samples into the planar frame.
void fill_planar(AVFrame& frame, const TSamples& samples, int first, int count)
{
    const int channels = samples.channels;
    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < frame.nb_samples; ++i)
        {
            // Positions past count become zeros, so a frame longer than the remaining sound ends
            // in silence without reading beyond the data.
            const std::int16_t value =
                i < count ? samples.data[static_cast<std::size_t>(first + i) * channels + c] : 0;
            // Floating-point encoders expect -1 to 1: -32768 becomes -1.0 and 16384 becomes 0.5.
            // Any other format is written as 16-bit planar.
            if (frame.format == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame.extended_data[c])[i] = value / 32768.0f;
            else
                reinterpret_cast<std::int16_t*>(frame.extended_data[c])[i] = value;
        }
    }
}

bool drain(AVCodecContext& context, AVPacket& packet, const TPacketSink& sink)
{
    for (;;)
    {
        const int result = avcodec_receive_packet(&context, &packet);
        // Both codes are normal ends: the encoder wants more input, or it has given its last
        // packet after the flush.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        const bool taken = sink(packet);
        // The packet is released before the sink's answer is looked at, so a refused packet does
        // not keep its buffer.
        av_packet_unref(&packet);
        if (!taken)
            return false;
    }
}

// Feeds every sample through the encoder and hands each packet to the sink. An encoder that
// cannot take a short last frame gets it filled up with silence.
bool encode_all(AVCodecContext& context, const TSamples& samples, const TPacketSink& sink)
{
    TFrame frame(av_frame_alloc());
    TPacket packet(av_packet_alloc());
    if (!frame || !packet)
        return false;
    // An encoder that takes frames of any length reports zero, which would leave the loop below
    // without a step.
    const int frame_size = context.frame_size > 0 ? context.frame_size : 1152;
    const bool short_last_frame =
        (context.codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    const int total = samples.frame_count();
    for (int first = 0; first < total; first += frame_size)
    {
        const int count = std::min(frame_size, total - first);
        // With 3000 frames and a frame size of 1152 the loop starts at 0, 1152 and 2304. The last
        // round has 696 real frames and, unless the encoder takes short ones, is sent as 1152.
        frame->nb_samples = short_last_frame ? count : frame_size;
        frame->format = context.sample_fmt;
        frame->sample_rate = context.sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &context.ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        fill_planar(*frame, samples, first, count);
        frame->pts = first;
        const bool sent = avcodec_send_frame(&context, frame.get()) >= 0;
        // Sending gives the encoder its own reference, so the frame can be emptied here and get a
        // fresh buffer in the next round.
        av_frame_unref(frame.get());
        if (!sent || !drain(context, *packet, sink))
            return false;
    }
    // A null frame tells the encoder that the input has ended; without it the packets it still
    // holds back would be lost.
    return avcodec_send_frame(&context, nullptr) >= 0 && drain(context, *packet, sink);
}

} // namespace

std::optional<TMp3Frames> encode_mp3(const TSamples& source, int bitrate_kbps)
{
    const TSamples samples =
        source.sample_rate == mp3_sample_rate
            ? source
            : converted(source, mp3_sample_rate, std::clamp(source.channels, 1, 2));
    // Tested after the conversion, because a source already at 44100 Hz keeps its own channel
    // count.
    if (samples.channels < 1 || samples.channels > 2)
        return std::nullopt;
    // LAME's faster settings: the demo collection encodes many files, and its calls need no
    // more care than that.
    TCodecContext context =
        open_encoder("libmp3lame", AV_SAMPLE_FMT_S16P, samples, bitrate_kbps * 1000, mp3_quality);
    if (!context)
        return std::nullopt;
    TMp3Frames frames;
    frames.sample_rate = samples.sample_rate;
    frames.channels = samples.channels;
    frames.encoder_delay = context->initial_padding;
    const bool encoded = encode_all(
        *context, samples,
        [&frames](AVPacket& packet)
        {
            frames.bytes.insert(frames.bytes.end(), packet.data, packet.data + packet.size);
            // The largest packet is kept because the WAVE header for MP3 data states a block size.
            frames.largest_frame = std::max(frames.largest_frame, packet.size);
            ++frames.frame_count;
            return true;
        });
    if (!encoded)
        return std::nullopt;
    return frames;
}

bool encode_wma_file(const std::string& path, const TSamples& samples)
{
    if (samples.channels < 1 || samples.channels > 2)
        return false;
    AVFormatContext* raw_format = nullptr;
    if (avformat_alloc_output_context2(&raw_format, nullptr, "asf", path.c_str()) < 0)
        return false;
    // Ownership passes to the smart pointer at once, so every return from here on frees the
    // context.
    TFormatContext format(raw_format);
    TCodecContext context =
        open_encoder("wmav2", AV_SAMPLE_FMT_FLTP, samples, 64000 * samples.channels);
    if (!context)
        return false;
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, context.get()) < 0)
        return false;
    // Only a wish: writing the header may let the muxer choose another time base. The sink
    // therefore rescales each packet from the encoder's ticks to the stream's.
    stream->time_base = context->time_base;
    // The header has to be written before the first packet reaches the sink.
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(format.get(), nullptr) < 0)
        return false;
    const bool encoded =
        encode_all(*context, samples,
                   [&](AVPacket& packet)
                   {
                       av_packet_rescale_ts(&packet, context->time_base, stream->time_base);
                       packet.stream_index = stream->index;
                       return av_interleaved_write_frame(format.get(), &packet) >= 0;
                   });
    // The order matters: the trailer completes the file, and closing it explicitly reports write
    // errors that the deleter would swallow. Closing also nulls pb, so the deleter does not close
    // it again.
    return encoded && av_write_trailer(format.get()) >= 0 && avio_closep(&format->pb) >= 0;
}

} // namespace velmora::writers
