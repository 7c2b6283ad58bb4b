// Sound files through FFmpeg: libavformat reads (and seeks in) the container, libavcodec
// decodes, libswresample turns every kind of sample into the output's 44100 Hz stereo 16-bit.
//
// Lengths are what decoding really gives, because container headers and decoders disagree by
// a few tens of milliseconds (encoder delay, trimmed padding, WMA blocks): PCM WAVE from the
// size of its data; everything else by decoding its last second, after a seek that the frame
// index of MPEG data (media_decoder_mpeg_frames.h) makes exact and cheap.

#include "platform/decoding/ffmpeg_sound_decoder.h"

#include "platform/audio_output.h"
#include "platform/decoding/media_decoder_mpeg_frames.h"
#include "platform/media_devices.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <system_error>

namespace velmora
{

namespace
{
struct FormatCloser
{
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser
{
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser
{
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameCloser
{
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser
{
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Packets read at open to find the first decoded sample; more means the data is no sound.
constexpr int max_packets_before_sound = 64;
// MPEG layer 3 frames decoded before a seek target: the bit reservoir and the overlap of the
// previous frame must be filled for the first wanted sample to come out exact.
constexpr int mpeg_preroll_frames = 10;
// The largest block FFmpeg may allocate at once.
constexpr std::size_t max_block_bytes = 64u << 20;

// Once a run, before the first file.
void set_up_ffmpeg()
{
    // Damaged files are answered with an error code; FFmpeg's own reports would only reach a
    // terminal nobody reads.
    av_log_set_level(AV_LOG_QUIET);
    // A damaged chunk size makes FFmpeg allocate (and clear) what the chunk claims, up to
    // gigabytes; no sound file needs a single block anywhere near the limit.
    av_max_alloc(max_block_bytes);
}

bool is_pcm(AVCodecID id)
{
    const AVCodecDescriptor* d = avcodec_descriptor_get(id);
    return d && std::strncmp(d->name, "pcm_", 4) == 0;
}

bool is_wave(const AVFormatContext* format)
{
    return std::strcmp(format->iformat->name, "wav") == 0;
}

// Where the data of a WAVE file ends as its "data" chunk says (the chunk's header lies just
// before the data), even past the file's end; -1 when it does not say.
std::int64_t declared_wave_data_end(const std::string& path, std::int64_t data_begin)
{
    std::ifstream in(path, std::ios::binary);
    std::uint8_t h[8] = {};
    if (data_begin < 8 || !in.seekg(data_begin - 8) ||
        !in.read(reinterpret_cast<char*>(h), sizeof h) || std::memcmp(h, "data", 4) != 0)
        return -1;
    const std::uint32_t size =
        h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24);
    if (size == 0 || size == 0xFFFFFFFF) // written while recording: the data runs to the end
        return -1;
    return data_begin + static_cast<std::int64_t>(size);
}

// Where the data of a WAVE file ends: as declared, but never past the file's end.
std::int64_t wave_data_end(const std::string& path, std::int64_t data_begin, std::int64_t file_size)
{
    const std::int64_t declared = declared_wave_data_end(path, data_begin);
    return declared < 0 ? file_size : std::min(file_size, declared);
}
} // namespace

struct TFFmpegSoundDecoder::Impl
{
    std::string path;
    std::int64_t file_size = 0;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    AVStream* stream = nullptr;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler;
    std::unique_ptr<AVFrame, FrameCloser> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketCloser> packet{av_packet_alloc()};

    int rate = 0;
    std::int64_t header_end = 0;                    // where the container's header ended
    std::int64_t first_packet_pts = AV_NOPTS_VALUE; // the start, for seeking back to it
    std::int64_t first_packet_pos = -1;
    std::int64_t origin_pts = 0; // the first sample that plays
    std::int64_t length = 0;
    std::int64_t declared_length = 0; // at least length
    std::int64_t preroll = 0;
    // Frames of this codec begin on multiples of this many samples from the first one (0: no
    // such grid is used). It puts the first frame after a seek where counting from the start
    // would, when the container's timestamps are rounded (ASF: to milliseconds).
    std::int64_t frame_grid = 0;
    std::int64_t first_frame_samples = 0;
    std::int64_t mpeg_end_estimate = -1; // from the frame index

    // The stretch under way.
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t next_sample = 0;
    bool next_known = false;
    std::int64_t seek_landing = 0;
    bool input_ended = false;
    bool over = false;
    bool at_end = false;

    // Resampler input, to make a new one when the frames change kind.
    int in_format = -1;
    int in_rate = 0;
    AVChannelLayout in_layout{};

    ~Impl() { av_channel_layout_uninit(&in_layout); }

    int open(bool wave_only);
    int open_decoder(bool wave_only);
    bool find_first_sample();
    void index_mpeg_frames();
    std::int64_t find_length();
    std::int64_t find_declared_length() const;
    std::int64_t decoded_end(std::int64_t seek_from);
    std::int64_t on_grid(std::int64_t sample) const;

    enum class Next
    {
        frame,
        end,
        failed
    };
    Next next_frame();
    std::int64_t frame_start();
    void seek_to(std::int64_t sample);
    void restart_stretch(std::int64_t from_sample, std::int64_t to_sample);
    bool set_up_resampler();
    void convert(std::int64_t offset, std::int64_t count, std::vector<std::int16_t>& out);
    void drain_resampler(std::vector<std::int16_t>& out);

    std::int64_t to_samples(std::int64_t pts) const
    {
        return av_rescale_q(pts, stream->time_base, AVRational{1, rate});
    }
    std::int64_t to_pts(std::int64_t samples) const
    {
        return av_rescale_q(samples, AVRational{1, rate}, stream->time_base);
    }
};

int TFFmpegSoundDecoder::Impl::open(bool wave_only)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return mci::error::file_not_found;
    if (!std::filesystem::is_regular_file(status))
        return mci::error::invalid_file;
    file_size = static_cast<std::int64_t>(std::filesystem::file_size(path, ec));
    if (ec)
        return mci::error::file_not_found;

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return mci::error::cannot_load_driver;
    const AVInputFormat* forced = wave_only ? av_find_input_format("wav") : nullptr;
    const int r = avformat_open_input(&raw, path.c_str(), forced, nullptr);
    if (r < 0) // avformat_open_input frees the context on failure
        return r == AVERROR(ENOENT) || r == AVERROR(EACCES) ? mci::error::file_not_found
                                                            : mci::error::invalid_file;
    format.reset(raw);
    header_end = avio_tell(format->pb);
    // 16-bit PCM data is checked for other data disguised as PCM before its first packet comes
    // out; over the default 32 packets that check costs more than the rest of the open. The
    // first packet tells as much.
    format->probesize = 4096;
    if (const int error = open_decoder(wave_only))
        return error;
    if (!find_first_sample())
        return mci::error::invalid_file;
    if (stream->codecpar->codec_id == AV_CODEC_ID_MP3)
        index_mpeg_frames();
    length = find_length();
    declared_length = std::max(length, find_declared_length());
    if (length <= 0)
        return mci::error::invalid_file;
    return mci::error::none;
}

int TFFmpegSoundDecoder::Impl::open_decoder(bool wave_only)
{
    // The first sound stream: without reading packets (slow on a disc, unbounded on a damaged
    // file) its rate and channels may still be unknown, which av_find_best_stream refuses.
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams && index < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            index = static_cast<int>(i);
    if (index < 0)
        return mci::error::invalid_file;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard =
            static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    stream = format->streams[index];
    const AVCodecID id = stream->codecpar->codec_id;
    if (id == AV_CODEC_ID_NONE || (wave_only && id != AV_CODEC_ID_MP3 && !is_pcm(id)))
        return mci::error::invalid_file;
    const AVCodec* decoder = avcodec_find_decoder(id);
    if (!decoder)
        return mci::error::cannot_load_driver;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return mci::error::cannot_load_driver;
    codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return mci::error::invalid_file;
    return mci::error::none;
}

// Decodes up to the first sample, which fixes the rate and where the sound begins.
bool TFFmpegSoundDecoder::Impl::find_first_sample()
{
    int packets = 0;
    for (;;)
    {
        const int r = avcodec_receive_frame(codec.get(), frame.get());
        if (r == 0)
            break;
        if (r != AVERROR(EAGAIN) || packets++ == max_packets_before_sound)
            return false;
        if (av_read_frame(format.get(), packet.get()) < 0)
        {
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream->index && first_packet_pos < 0)
        {
            first_packet_pos = packet->pos;
            first_packet_pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        }
        const int sent = packet->stream_index == stream->index
                             ? avcodec_send_packet(codec.get(), packet.get())
                             : 0;
        av_packet_unref(packet.get());
        if (sent < 0)
            return false;
    }
    rate = frame->sample_rate;
    first_frame_samples = frame->nb_samples;
    if (rate <= 0 || frame->nb_samples <= 0 || frame->ch_layout.nb_channels <= 0)
        return false;
    origin_pts = frame->best_effort_timestamp != AV_NOPTS_VALUE
                     ? frame->best_effort_timestamp
                     : (first_packet_pts != AV_NOPTS_VALUE ? first_packet_pts : 0);
    if (first_packet_pts == AV_NOPTS_VALUE)
        first_packet_pts = origin_pts;
    if (is_pcm(stream->codecpar->codec_id))
        preroll = 0;
    else if (stream->codecpar->codec_id == AV_CODEC_ID_MP3)
        preroll = std::int64_t{mpeg_preroll_frames} * frame->nb_samples;
    else
        preroll = std::max<std::int64_t>(4LL * frame->nb_samples, rate / 5);
    av_frame_unref(frame.get());
    return true;
}

// Gives libavformat the place of every few frames, so a seek goes straight to its frame
// instead of reading the file from the start.
void TFFmpegSoundDecoder::Impl::index_mpeg_frames()
{
    if (first_packet_pos < 0)
        return;
    const std::int64_t end =
        is_wave(format.get()) ? wave_data_end(path, header_end, file_size) : file_size;
    TMpegFrames frames;
    if (!MPEG_find_frames(path, first_packet_pos, end, frames) || frames.offsets.empty() ||
        frames.sample_rate != rate)
        return;
    constexpr std::size_t every = 4;
    for (std::size_t k = 0; k < frames.offsets.size(); k += every)
    {
        const std::int64_t ts =
            first_packet_pts + to_pts(static_cast<std::int64_t>(k) * frames.samples_per_frame);
        av_add_index_entry(stream, frames.offsets[k], ts, 0, 0, AVINDEX_KEYFRAME);
    }
    mpeg_end_estimate = to_samples(first_packet_pts - origin_pts) +
                        static_cast<std::int64_t>(frames.offsets.size()) * frames.samples_per_frame;
}

std::int64_t TFFmpegSoundDecoder::Impl::find_length()
{
    const AVCodecParameters* p = stream->codecpar;
    if (is_wave(format.get()) && is_pcm(p->codec_id) && p->block_align > 0)
    {
        const std::int64_t end = wave_data_end(path, header_end, file_size);
        return std::max<std::int64_t>(0, end - header_end) / p->block_align;
    }
    std::int64_t estimate = mpeg_end_estimate;
    if (estimate < 0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        estimate = to_samples(stream->duration);
    if (estimate < 0 && format->duration != AV_NOPTS_VALUE && format->duration > 0)
        estimate = av_rescale(format->duration, rate, AV_TIME_BASE);
    std::int64_t end = -1;
    if (estimate > 0)
        end = decoded_end(std::max<std::int64_t>(0, estimate - rate - preroll));
    if (end <= 0)
        end = decoded_end(0); // no usable estimate: decode it all
    return end;
}

// A WAVE file's length as its header says, which a truncated file no longer holds. Other data
// than PCM (MP3 in a WAVE file) lasts as long a byte as the data that is there.
std::int64_t TFFmpegSoundDecoder::Impl::find_declared_length() const
{
    const AVCodecParameters* p = stream->codecpar;
    if (!is_wave(format.get()))
        return 0;
    const std::int64_t declared_bytes =
        std::max<std::int64_t>(0, declared_wave_data_end(path, header_end) - header_end);
    if (is_pcm(p->codec_id))
        return p->block_align > 0 ? declared_bytes / p->block_align : 0;
    const std::int64_t present_bytes = std::min(file_size - header_end, declared_bytes);
    if (present_bytes <= 0)
        return 0;
    return length * declared_bytes / present_bytes;
}

// The end of the sound: decodes from the seek point to the end of the file.
// Also learns the frame grid of codecs whose timestamps are not exact, from the sizes of the
// frames decoded (the last one may be short).
std::int64_t TFFmpegSoundDecoder::Impl::decoded_end(std::int64_t seek_from)
{
    restart_stretch(seek_from, INT64_MAX);
    std::int64_t first_start = 0;
    std::int64_t counted = 0;
    std::int64_t grid = first_frame_samples;
    std::int64_t previous = 0;
    while (next_frame() == Next::frame)
    {
        const std::int64_t start = frame_start();
        if (counted == 0)
            first_start = start;
        counted += frame->nb_samples;
        if (previous > 0)
            grid = std::gcd(grid, previous);
        previous = frame->nb_samples;
        av_frame_unref(frame.get());
    }
    if (counted == 0)
        return -1;
    const AVCodecID id = stream->codecpar->codec_id;
    constexpr std::int64_t smallest_grid = 64; // well above a millisecond's rounding
    if (!is_pcm(id) && id != AV_CODEC_ID_MP3 && grid >= smallest_grid)
        frame_grid = grid;
    return on_grid(first_start) + counted;
}

std::int64_t TFFmpegSoundDecoder::Impl::on_grid(std::int64_t sample) const
{
    if (frame_grid == 0)
        return sample;
    const std::int64_t half = frame_grid / 2;
    const std::int64_t shifted = sample + half;
    const std::int64_t cells =
        shifted >= 0 ? shifted / frame_grid : -((-shifted + frame_grid - 1) / frame_grid);
    return cells * frame_grid;
}

void TFFmpegSoundDecoder::Impl::restart_stretch(std::int64_t from_sample, std::int64_t to_sample)
{
    from = from_sample;
    to = to_sample;
    next_known = false;
    input_ended = false;
    over = from >= to;
    at_end = over;
    avcodec_flush_buffers(codec.get());
    resampler.reset();
    if (!over)
        seek_to(std::max<std::int64_t>(0, from - preroll));
}

void TFFmpegSoundDecoder::Impl::seek_to(std::int64_t sample)
{
    seek_landing = sample;
    const std::int64_t ts = sample > 0 ? origin_pts + to_pts(sample) : first_packet_pts;
    if (avformat_seek_file(format.get(), stream->index, INT64_MIN, ts, ts, 0) >= 0)
        return;
    // No seek to the point: from the start, dropping what comes before it.
    seek_landing = 0;
    if (avformat_seek_file(format.get(), stream->index, INT64_MIN, first_packet_pts,
                           first_packet_pts, 0) >= 0)
        return;
    avformat_seek_file(format.get(), -1, INT64_MIN, first_packet_pos, first_packet_pos,
                       AVSEEK_FLAG_BYTE);
}

TFFmpegSoundDecoder::Impl::Next TFFmpegSoundDecoder::Impl::next_frame()
{
    for (;;)
    {
        const int r = avcodec_receive_frame(codec.get(), frame.get());
        if (r == 0)
            return Next::frame;
        if (r == AVERROR_EOF)
            return Next::end;
        if (r != AVERROR(EAGAIN) || input_ended)
            return Next::failed;
        if (av_read_frame(format.get(), packet.get()) < 0)
        {
            input_ended = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        const int sent = packet->stream_index == stream->index
                             ? avcodec_send_packet(codec.get(), packet.get())
                             : 0;
        av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN))
            return Next::failed;
    }
}

// Where the frame just decoded begins: its timestamp for the first frame after a seek, then
// counted, since some containers (ASF) round timestamps to milliseconds.
std::int64_t TFFmpegSoundDecoder::Impl::frame_start()
{
    if (!next_known)
    {
        next_sample = frame->best_effort_timestamp != AV_NOPTS_VALUE
                          ? on_grid(to_samples(frame->best_effort_timestamp - origin_pts))
                          : seek_landing;
        next_known = true;
    }
    const std::int64_t start = next_sample;
    next_sample += frame->nb_samples;
    return start;
}

bool TFFmpegSoundDecoder::Impl::set_up_resampler()
{
    if (resampler && in_format == frame->format && in_rate == frame->sample_rate &&
        av_channel_layout_compare(&in_layout, &frame->ch_layout) == 0)
        return true;
    resampler.reset();
    if (av_channel_layout_copy(&in_layout, &frame->ch_layout) < 0)
        return false;
    in_format = frame->format;
    in_rate = frame->sample_rate;
    AVChannelLayout layout{};
    if (in_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, in_layout.nb_channels);
    else
        av_channel_layout_copy(&layout, &in_layout);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* s = nullptr;
    const int r = swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_S16, AUDIO_sample_rate, &layout,
                                      static_cast<AVSampleFormat>(in_format), in_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (r < 0)
        return false;
    resampler.reset(s);
    // A mono recording plays at its own level on both sides (a plain upmix would lower it by
    // 3 dB).
    const double both_sides[2] = {1.0, 1.0};
    if (in_layout.nb_channels == 1)
        swr_set_matrix(s, both_sides, 1);
    if (swr_init(s) < 0)
    {
        resampler.reset();
        return false;
    }
    return true;
}

void TFFmpegSoundDecoder::Impl::convert(std::int64_t offset, std::int64_t count,
                                        std::vector<std::int16_t>& out)
{
    if (!set_up_resampler())
        return;
    const auto fmt = static_cast<AVSampleFormat>(frame->format);
    const int bytes = av_get_bytes_per_sample(fmt);
    const int channels = frame->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(fmt) != 0;
    std::vector<const std::uint8_t*> planes(planar ? static_cast<std::size_t>(channels) : 1);
    for (std::size_t c = 0; c < planes.size(); ++c)
        planes[c] = frame->extended_data[c] + offset * bytes * (planar ? 1 : channels);
    const int room = swr_get_out_samples(resampler.get(), static_cast<int>(count));
    if (room <= 0)
        return;
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(room) * AUDIO_channels);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + old);
    const int made =
        swr_convert(resampler.get(), &target, room, planes.data(), static_cast<int>(count));
    out.resize(old + static_cast<std::size_t>(std::max(made, 0)) * AUDIO_channels);
}

void TFFmpegSoundDecoder::Impl::drain_resampler(std::vector<std::int16_t>& out)
{
    if (!resampler)
        return;
    const int room = swr_get_out_samples(resampler.get(), 0);
    if (room <= 0)
        return;
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(room) * AUDIO_channels);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + old);
    const int made = swr_convert(resampler.get(), &target, room, nullptr, 0);
    out.resize(old + static_cast<std::size_t>(std::max(made, 0)) * AUDIO_channels);
}

TFFmpegSoundDecoder::TFFmpegSoundDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TFFmpegSoundDecoder::~TFFmpegSoundDecoder() = default;

std::unique_ptr<TSoundDecoder> TFFmpegSoundDecoder::open(const std::string& path, bool wave_only,
                                                         int& error)
{
    static std::once_flag settings;
    std::call_once(settings, &set_up_ffmpeg);
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    error = impl->open(wave_only);
    if (error != mci::error::none)
        return nullptr;
    return std::unique_ptr<TSoundDecoder>(new TFFmpegSoundDecoder(std::move(impl)));
}

int TFFmpegSoundDecoder::sample_rate() const
{
    return impl_->rate;
}

std::int64_t TFFmpegSoundDecoder::length_samples() const
{
    return impl_->length;
}

std::int64_t TFFmpegSoundDecoder::declared_length_samples() const
{
    return impl_->declared_length;
}

std::int64_t TFFmpegSoundDecoder::samples_of_output_frames(std::int64_t frames) const
{
    return av_rescale(frames, impl_->rate, AUDIO_sample_rate);
}

void TFFmpegSoundDecoder::start(std::int64_t from, std::int64_t to)
{
    impl_->restart_stretch(from, std::min(to, impl_->length));
}

bool TFFmpegSoundDecoder::decode(std::vector<std::int16_t>& out)
{
    Impl& d = *impl_;
    while (!d.over)
    {
        if (d.next_frame() != Impl::Next::frame)
        {
            d.over = true;
            break;
        }
        const std::int64_t start = d.frame_start();
        const std::int64_t count = d.frame->nb_samples;
        const std::int64_t begin = std::max(start, d.from);
        const std::int64_t finish = std::min(start + count, d.to);
        if (finish > begin)
            d.convert(begin - start, finish - begin, out);
        av_frame_unref(d.frame.get());
        if (start + count >= d.to)
        {
            d.over = true;
            d.at_end = true;
            break;
        }
        if (finish > begin)
            return true;
    }
    d.drain_resampler(out);
    return false;
}

bool TFFmpegSoundDecoder::reached_end() const
{
    return impl_->at_end;
}

} // namespace velmora

extern "C" __attribute__((visibility("default"))) velmora::TSoundDecoder*
velmora_open_sound_file(const std::string& path, bool wave_only, int& error)
{
    return velmora::TFFmpegSoundDecoder::open(path, wave_only, error).release();
}
