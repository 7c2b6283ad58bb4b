// The media device of a sound file: a decoder thread fills the ring of the device's stream
// through the speed stage, the sound output drains it. Positions come from what the output has
// taken, never from what was decoded ahead: the decoder thread marks which sample of the file
// each piece it hands over starts with, so a slowed stretch still shows the recording's own time.

#include "platform/media_file_device.h"

#include "platform/audio_output.h"
#include "platform/media_decoder.h"
#include "platform/speed_stage.h"
#include "platform/stretch_reader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace velmora
{

namespace
{
// Frames decoded ahead before the output is started, so its first period is sound.
constexpr std::size_t prime_frames = 2048;
constexpr auto prime_limit = std::chrono::seconds(5);
// How often a decoder waiting for room in the ring looks again.
constexpr auto refill_interval = std::chrono::milliseconds(40);
// The shortest loop taken: shorter ones could not be joined without a click.
constexpr std::uint32_t shortest_loop_ms = 20;
// Marks older than this many frames behind the output are no longer asked about.
constexpr std::uint64_t marks_kept_frames = 16384;

// An output frame of the stretch under way and the file's sample it plays.
struct SourceMark
{
    std::uint64_t output_frame = 0;
    std::int64_t sample = 0;
};

class MediaFileDevice final : public TMediaDevice
{
  public:
    explicit MediaFileDevice(std::unique_ptr<TSoundDecoder> decoder)
        : decoder_(std::move(decoder)), length_ms_(to_ms(decoder_->length_samples())),
          reader_(*decoder_)
    {
    }
    ~MediaFileDevice() override { halt(); }

    int set_time_format(int format) override;
    int status(int track, int item, std::uint32_t& value) override;
    int play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to) override;
    int seek(std::uint32_t to) override;
    int stop() override;
    int set_speed(const TPlaybackSpeed& speed) override;
    int set_loop(std::uint32_t from, std::uint32_t to) override;
    int clear_loop() override;

  private:
    std::uint32_t to_ms(std::int64_t samples) const
    {
        return static_cast<std::uint32_t>(samples * 1000 / decoder_->sample_rate());
    }
    // The first sample at or after the millisecond (so that to_ms gives the millisecond back).
    std::int64_t to_sample(std::uint32_t ms) const
    {
        if (ms >= length_ms_)
            return decoder_->length_samples();
        const std::int64_t rate = decoder_->sample_rate();
        return (static_cast<std::int64_t>(ms) * rate + 999) / 1000;
    }
    bool output_plays() const { return TAudioOutput::instance().is_playing(stream_); }
    std::int64_t stretch_position() const;
    std::int64_t position();
    void halt();
    int start_stretch(std::int64_t start, std::int64_t end);
    void play_on_changed();
    void decode_stretch();
    bool hand_over(const std::vector<std::int16_t>& frames);
    void add_mark(std::uint64_t output_frame, std::int64_t sample);
    bool wait_for_room(std::size_t frames);
    // Wakes a waiter of wake_ after a change it waits for (made outside the mutex).
    void signal()
    {
        {
            std::lock_guard lock(mutex_);
        }
        wake_.notify_all();
    }

    std::unique_ptr<TSoundDecoder> decoder_;
    const std::uint32_t length_ms_;
    TStretchReader reader_;
    TAudioStream stream_;
    TPlaybackSpeed speed_;
    std::optional<TSampleRange> loop_;
    // Of the stretch under way, made by play and used by its decoder thread.
    std::unique_ptr<TSpeedStage> stage_;
    mutable std::mutex marks_mutex_;
    std::deque<SourceMark> marks_;

    // Where the next play without a start begins while no stretch is under way (samples).
    std::int64_t position_ = 0;
    // The stretch under way, from the play that started it until halt().
    bool stretch_active_ = false;
    std::int64_t stretch_start_ = 0;
    std::int64_t stretch_end_ = 0;
    std::int64_t play_end_ = 0; // where the play asked to end, loop or not

    std::thread decoder_thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_decoding_ = false;
    // The output has taken the stream: from then on a stream it no longer plays (another play
    // took the output) ends the decoding.
    std::atomic<bool> attached_{false};
    std::atomic<bool> reached_end_{false};
};

int MediaFileDevice::set_time_format(int format)
{
    return format == mci::format_milliseconds ? mci::error::none : mci::error::bad_time_format;
}

int MediaFileDevice::status(int track, int item, std::uint32_t& value)
{
    if (track > 1)
        return mci::error::outofrange;
    switch (item)
    {
    case mci::status_length:
        value = length_ms_;
        return mci::error::none;
    case mci::status_position:
        value = to_ms(position());
        return mci::error::none;
    case mci::status_number_of_tracks:
        value = 1;
        return mci::error::none;
    case mci::status_mode:
        value = stretch_active_ && output_plays() ? mci::mode_play : mci::mode_stop;
        return mci::error::none;
    case mci::status_media_present:
        value = 1;
        return mci::error::none;
    default:
        return mci::error::unsupported_function;
    }
}

int MediaFileDevice::play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to)
{
    halt();
    if ((use_from && from > length_ms_) || (use_to && to > length_ms_))
        return mci::error::outofrange;
    const std::int64_t start = use_from ? to_sample(from) : position_;
    const std::int64_t end = use_to ? to_sample(to) : decoder_->length_samples();
    if (start > end)
        return mci::error::outofrange;
    return start_stretch(start, end);
}

// A loop starts at its start when the play starts outside it, and plays until halted.
int MediaFileDevice::start_stretch(std::int64_t start, std::int64_t end)
{
    if (loop_ && (start < loop_->from || start >= loop_->to))
        start = loop_->from;
    position_ = start;
    if (start == end && !loop_)
        return mci::error::none;

    reader_.start(start, end, loop_);
    stage_ = TSpeedStage::make(speed_);
    {
        std::lock_guard lock(marks_mutex_);
        marks_.assign(1, SourceMark{0, start});
    }
    stream_.ring().reset();
    stop_decoding_ = false;
    attached_ = false;
    reached_end_ = false;
    stretch_active_ = true;
    stretch_start_ = start;
    stretch_end_ = loop_ ? loop_->to : end;
    play_end_ = end;
    decoder_thread_ = std::thread(&MediaFileDevice::decode_stretch, this);
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, prime_limit,
                       [this] {
                           return stream_.ring().queued_frames() >= prime_frames ||
                                  stream_.ring().finished();
                       });
    }
    if (const int error = TAudioOutput::instance().start(stream_))
    {
        halt();
        position_ = start;
        return error;
    }
    attached_ = true;
    signal();
    return mci::error::none;
}

// A change of speed or loop while playing takes effect at once: the play starts again from where
// the output is.
void MediaFileDevice::play_on_changed()
{
    if (!stretch_active_ || !output_plays())
        return;
    const std::int64_t end = play_end_;
    halt();
    start_stretch(position_, end);
}

int MediaFileDevice::set_speed(const TPlaybackSpeed& speed)
{
    if (!PLAYBACK_is_offered_divisor(speed.divisor))
        return mci::error::outofrange;
    if (speed == speed_)
        return mci::error::none;
    speed_ = speed;
    play_on_changed();
    return mci::error::none;
}

int MediaFileDevice::set_loop(std::uint32_t from, std::uint32_t to)
{
    if (from >= to || to > length_ms_ || to - from < shortest_loop_ms)
        return mci::error::outofrange;
    loop_ = TSampleRange{to_sample(from), to_sample(to)};
    play_on_changed();
    return mci::error::none;
}

int MediaFileDevice::clear_loop()
{
    if (!loop_)
        return mci::error::none;
    loop_.reset();
    play_on_changed();
    return mci::error::none;
}

int MediaFileDevice::seek(std::uint32_t to)
{
    halt();
    if (to > length_ms_)
        return mci::error::outofrange;
    position_ = to_sample(to);
    return mci::error::none;
}

int MediaFileDevice::stop()
{
    halt();
    return mci::error::none;
}

// Samples played of the stretch under way: the mark of what the output took, less what it holds
// unheard while it still plays, and the samples since the mark at the stretch's speed.
std::int64_t MediaFileDevice::stretch_position() const
{
    const bool plays = output_plays();
    if (!plays && stream_.played_out() && reached_end_ && !loop_)
        return stretch_end_;
    auto frames = static_cast<std::int64_t>(stream_.frames_played());
    if (plays)
        frames = std::max<std::int64_t>(0, frames - TAudioOutput::instance().latency_frames());
    SourceMark mark;
    {
        std::lock_guard lock(marks_mutex_);
        auto after = std::upper_bound(marks_.begin(), marks_.end(), frames,
                                      [](std::int64_t f, const SourceMark& m)
                                      { return f < static_cast<std::int64_t>(m.output_frame); });
        if (after != marks_.begin())
            mark = *std::prev(after);
        else
            mark = marks_.empty() ? SourceMark{0, stretch_start_} : marks_.front();
    }
    const std::int64_t since =
        std::max<std::int64_t>(0, frames - static_cast<std::int64_t>(mark.output_frame)) /
        (stage_ ? stage_->divisor() : 1);
    return std::min(stretch_end_, mark.sample + decoder_->samples_of_output_frames(since));
}

std::int64_t MediaFileDevice::position()
{
    if (!stretch_active_)
        return position_;
    if (!output_plays())
    {
        halt(); // played out, or another play took the output
        return position_;
    }
    return stretch_position();
}

// Ends the stretch under way: the output lets go of the stream, the decoder thread ends, and the
// position stays where the output was.
void MediaFileDevice::halt()
{
    if (!stretch_active_)
        return;
    TAudioOutput::instance().stop(stream_);
    position_ = stretch_position();
    {
        std::lock_guard lock(mutex_);
        stop_decoding_ = true;
    }
    wake_.notify_all();
    decoder_thread_.join();
    stretch_active_ = false;
}

void MediaFileDevice::decode_stretch()
{
    std::vector<std::int16_t> piece;
    std::vector<std::int16_t> out;
    std::uint64_t frames_in = 0;
    bool more = true;
    while (more)
    {
        piece.clear();
        std::int64_t first_sample = 0;
        more = reader_.read(piece, first_sample);
        add_mark(frames_in * static_cast<std::uint64_t>(stage_->divisor()), first_sample);
        const std::size_t frames = piece.size() / AUDIO_channels;
        frames_in += frames;
        out.clear();
        stage_->process(piece.data(), frames, out);
        if (!more)
            stage_->finish(out);
        if (!hand_over(out))
        {
            stream_.ring().mark_finished();
            signal();
            return;
        }
    }
    reached_end_ = reader_.reached_end();
    stream_.ring().mark_finished();
    signal();
}

// False when the decoding is to end before all is in the ring.
bool MediaFileDevice::hand_over(const std::vector<std::int16_t>& samples)
{
    const std::size_t frames = samples.size() / AUDIO_channels;
    std::size_t written = 0;
    while (written < frames)
    {
        written +=
            stream_.ring().write(samples.data() + written * AUDIO_channels, frames - written);
        signal();
        if (written < frames && !wait_for_room(frames - written))
            return false;
    }
    return true;
}

void MediaFileDevice::add_mark(std::uint64_t output_frame, std::int64_t sample)
{
    // Until the output has taken the stream, what it counts is of the stretch before.
    const std::uint64_t played = attached_ ? stream_.frames_played() : 0;
    std::lock_guard lock(marks_mutex_);
    while (marks_.size() > 1 && marks_[1].output_frame + marks_kept_frames < played)
        marks_.pop_front();
    if (!marks_.empty() && marks_.back().output_frame == output_frame)
        marks_.back().sample = sample;
    else
        marks_.push_back(SourceMark{output_frame, sample});
}

// False when the decoding is to end: halted, or the output no longer plays the stream.
bool MediaFileDevice::wait_for_room(std::size_t frames)
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        if (stop_decoding_ || (attached_ && !output_plays()))
            return false;
        if (stream_.ring().free_frames() >= std::min(frames, prime_frames))
            return true;
        wake_.wait_for(lock, refill_interval);
    }
}
} // namespace

std::unique_ptr<TMediaDevice> make_file_device(std::uint32_t device_type, const std::string& path,
                                               int& error)
{
    auto decoder = TSoundDecoder::open(path, device_type == mci::devtype_wave_audio, error);
    if (!decoder)
        return nullptr;
    return std::make_unique<MediaFileDevice>(std::move(decoder));
}

} // namespace velmora
