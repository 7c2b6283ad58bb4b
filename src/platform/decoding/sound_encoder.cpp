/*
 * Turns interleaved 16-bit samples into compressed packets through libavcodec. open() sets up a
 * codec context, encode() cuts the samples into frames, lays each out in planes and passes the
 * packets that come out to a sink, and encode_mp3() joins the two with a sink that gathers the
 * packets into one byte buffer. encode() ends by flushing the encoder, after which the context
 * takes no more frames, so each object encodes one piece of sound. The exported function at the
 * end reports failure as false and leaves its output argument untouched then.
 */
#include "platform/decoding/sound_encoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace velmora
{

namespace
{

// FFmpeg's free functions take the address of a pointer in order to null it; here that is only the
// deleter's own parameter.
struct TFrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;

// Copies frames [first, first + count) of the interleaved samples into the planar frame.
void fill_planar(AVFrame& frame, const TPcmSamples& samples, int first, int count)
{
    const int channels = samples.channels;
    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < frame.nb_samples; ++i)
        {
            // For stereo with first = 1152, i = 1 and c = 1 the index is 1153 * 2 + 1 = 2307. The
            // cast comes before the multiplication, so long recordings do not overflow an int.
            // Positions from count on become silence.
            const std::int16_t value =
                i < count ? samples.data[static_cast<std::size_t>(first + i) * channels + c] : 0;
            // Dividing by 32768 maps -32768 to exactly -1.0 and keeps 32767 just below 1.0.
            if (frame.format == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame.extended_data[c])[i] = value / 32768.0f;
            else
                reinterpret_cast<std::int16_t*>(frame.extended_data[c])[i] = value;
        }
    }
}

// Hands over the packets that are ready. EAGAIN (the encoder wants more input) and EOF (flushed
// empty) are both the normal end; other negative results are failures.
bool drain(AVCodecContext& context, AVPacket& packet, const TSoundEncoder::TPacketSink& sink)
{
    for (;;)
    {
        const int result = avcodec_receive_packet(&context, &packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        const bool taken = sink(packet);
        // Released before the sink's answer is looked at, so stopping leaks nothing. A sink must
        // copy the data it wants to keep.
        av_packet_unref(&packet);
        if (!taken)
            return false;
    }
}

} // namespace

TSoundEncoder::TSoundEncoder(AVCodecContext* context) : context_(context) {}

TSoundEncoder::~TSoundEncoder()
{
    avcodec_free_context(&context_);
}

std::unique_ptr<TSoundEncoder> TSoundEncoder::open(const char* name, bool float_samples,
                                                   int sample_rate, int channels, int bit_rate,
                                                   int compression_level)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec || channels < 1 || channels > 2 || sample_rate <= 0)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // Owned from here on, so a failed avcodec_open2 below also frees the context.
    std::unique_ptr<TSoundEncoder> encoder(new TSoundEncoder(context));
    context->sample_fmt = float_samples ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16P;
    context->sample_rate = sample_rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = bit_rate;
    // One tick is one sample, which lets encode() use sample positions as timestamps.
    context->time_base = AVRational{1, sample_rate};
    context->compression_level = compression_level;
    if (avcodec_open2(context, codec, nullptr) < 0)
        return nullptr;
    return encoder;
}

bool TSoundEncoder::encode(const TPcmSamples& samples, const TPacketSink& sink)
{
    TFrame frame(av_frame_alloc());
    TPacket packet(av_packet_alloc());
    // fill_planar() writes samples.channels planes into a frame laid out for the context's
    // channels, so the two counts must agree.
    if (!frame || !packet || samples.channels != context_->ch_layout.nb_channels)
        return false;
    // A frame_size of 0 means the encoder takes frames of any length; 1152 is used then.
    const int frame_size = context_->frame_size > 0 ? context_->frame_size : 1152;
    const bool short_last_frame =
        (context_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    const int total = samples.frame_count;
    for (int first = 0; first < total; first += frame_size)
    {
        // With 3000 samples and a frame size of 1152 the counts are 1152, 1152 and 696; an encoder
        // without short last frames gets 456 silent samples after the 696.
        const int count = std::min(frame_size, total - first);
        // Length, format and layout must be set before av_frame_get_buffer, which sizes the planes
        // by them.
        frame->nb_samples = short_last_frame ? count : frame_size;
        frame->format = context_->sample_fmt;
        frame->sample_rate = context_->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &context_->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        fill_planar(*frame, samples, first, count);
        frame->pts = first;
        const bool sent = avcodec_send_frame(context_, frame.get()) >= 0;
        // The encoder holds its own reference if it needs the data. This clears the frame so that
        // the next round can allocate new buffers, which is also why its fields are set anew each
        // time.
        av_frame_unref(frame.get());
        if (!sent || !drain(*context_, *packet, sink))
            return false;
    }
    // A null frame starts the flush; without it the packets still held back in the encoder would
    // be lost.
    return avcodec_send_frame(context_, nullptr) >= 0 && drain(*context_, *packet, sink);
}

std::optional<TMp3Frames> TSoundEncoder::encode_mp3(const TPcmSamples& samples, int bitrate_kbps,
                                                    int quality)
{
    const std::unique_ptr<TSoundEncoder> encoder = TSoundEncoder::open(
        "libmp3lame", false, samples.sample_rate, samples.channels, bitrate_kbps * 1000, quality);
    if (!encoder)
        return std::nullopt;
    TMp3Frames frames;
    frames.sample_rate = samples.sample_rate;
    frames.channels = samples.channels;
    // Read after open(), since the encoder sets its padding while it is being opened.
    frames.encoder_delay = encoder->context().initial_padding;
    const bool encoded = encoder->encode(
        samples,
        [&frames](AVPacket& packet)
        {
            frames.bytes.insert(frames.bytes.end(), packet.data, packet.data + packet.size);
            frames.largest_frame = std::max(frames.largest_frame, packet.size);
            ++frames.frame_count;
            return true;
        });
    if (!encoded)
        return std::nullopt;
    return frames;
}

} // namespace velmora

// What the program calls through platform/mp3_encoding.h.
extern "C" __attribute__((visibility("default"))) bool
velmora_encode_mp3(const velmora::TPcmSamples& samples, int bitrate_kbps, int quality,
                   velmora::TMp3Frames& frames)
{
    std::optional<velmora::TMp3Frames> encoded =
        velmora::TSoundEncoder::encode_mp3(samples, bitrate_kbps, quality);
    if (!encoded)
        return false;
    frames = std::move(*encoded);
    return true;
}
