// The stretch player: its reading thread, the marks of which source sample each piece starts
// with, and the position worked out from them.

#include "platform/stretch_player.h"

#include "platform/frame_source.h"
#include "platform/media_devices.h"

#include <algorithm>

namespace velmora
{

namespace
{
// How often a reader waiting for room in the ring looks again.
constexpr auto refill_interval = std::chrono::milliseconds(40);
// Marks older than this many frames behind the output are no longer asked about.
constexpr std::uint64_t marks_kept_frames = 16384;
} // namespace

TStretchPlayer::TStretchPlayer(TFrameSource& source, TStretchPrime prime)
    : source_(source), prime_(prime), reader_(source)
{
}

TStretchPlayer::~TStretchPlayer()
{
    halt();
}

int TStretchPlayer::play(std::int64_t start, std::int64_t end)
{
    halt();
    if (loop_ && (start < loop_->from || start >= loop_->to))
        start = loop_->from;
    position_ = start;
    play_end_ = end;
    if (start == end && !loop_)
        return 0;
    return this->start(start, end);
}

void TStretchPlayer::pause()
{
    halt();
}

void TStretchPlayer::seek(std::int64_t sample)
{
    halt();
    position_ = sample;
}

std::int64_t TStretchPlayer::position()
{
    if (!active_)
        return position_;
    if (!plays())
    {
        halt(); // played out, or another play took the output
        return position_;
    }
    return stretch_position();
}

int TStretchPlayer::set_speed(TPlaybackSpeed speed)
{
    if (!PLAYBACK_is_offered_divisor(speed.divisor))
        return mci::error::outofrange;
    if (speed == speed_)
        return 0;
    speed_ = speed;
    play_on_changed();
    return 0;
}

void TStretchPlayer::set_loop(const std::optional<TSampleRange>& loop)
{
    if (!loop && !loop_)
        return;
    loop_ = loop;
    play_on_changed();
}

// A change of speed or loop while playing takes effect at once: the play starts again from where
// the output is.
void TStretchPlayer::play_on_changed()
{
    if (!active_ || !plays())
        return;
    halt();
    play(position_, play_end_);
}

int TStretchPlayer::start(std::int64_t start, std::int64_t end)
{
    reader_.start(start, end, loop_);
    stage_ = TSpeedStage::make(speed_);
    {
        std::lock_guard lock(marks_mutex_);
        marks_.assign(1, SourceMark{0, start});
    }
    stream_.ring().reset();
    stop_reading_ = false;
    attached_ = false;
    reached_end_ = false;
    active_ = true;
    start_ = start;
    end_ = loop_ ? loop_->to : end;
    stretch_loops_ = loop_.has_value();
    thread_ = std::thread(&TStretchPlayer::read_stretch, this);
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, prime_.limit,
                       [this] {
                           return stream_.ring().queued_frames() >= prime_.frames ||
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
    return 0;
}

bool TStretchPlayer::plays() const
{
    return active_ && TAudioOutput::instance().is_playing(stream_);
}

// Samples played of the stretch under way: the mark of what the output took, less what it holds
// unheard while it still plays, and the samples since the mark at the stretch's speed.
std::int64_t TStretchPlayer::stretch_position() const
{
    const bool playing = plays();
    if (!playing && stream_.played_out() && reached_end_ && !stretch_loops_)
        return end_;
    auto frames = static_cast<std::int64_t>(stream_.frames_played());
    if (playing)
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
            mark = marks_.empty() ? SourceMark{0, start_} : marks_.front();
    }
    const std::int64_t since =
        std::max<std::int64_t>(0, frames - static_cast<std::int64_t>(mark.output_frame)) /
        (stage_ ? stage_->divisor() : 1);
    return std::min(end_, mark.sample + source_.samples_of_output_frames(since));
}

// The output lets go of the stream, the reading thread ends, and the position stays where the
// output was.
void TStretchPlayer::halt()
{
    if (!active_)
        return;
    TAudioOutput::instance().stop(stream_);
    position_ = stretch_position();
    {
        std::lock_guard lock(mutex_);
        stop_reading_ = true;
    }
    wake_.notify_all();
    thread_.join();
    active_ = false;
}

void TStretchPlayer::read_stretch()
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

// False when the reading is to end before all is in the ring.
bool TStretchPlayer::hand_over(const std::vector<std::int16_t>& samples)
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

void TStretchPlayer::add_mark(std::uint64_t output_frame, std::int64_t sample)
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

// False when the reading is to end: halted, or the output no longer plays the stream.
bool TStretchPlayer::wait_for_room(std::size_t frames)
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        if (stop_reading_ || (attached_ && !plays()))
            return false;
        if (stream_.ring().free_frames() >= std::min(frames, prime_.frames))
            return true;
        wake_.wait_for(lock, refill_interval);
    }
}

// Wakes a waiter of wake_ after a change it waits for (made outside the mutex).
void TStretchPlayer::signal()
{
    {
        std::lock_guard lock(mutex_);
    }
    wake_.notify_all();
}

} // namespace velmora
