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
// A change of speed is heard from this many frames after what the output has taken: the time the
// reading thread has to make the first frames at the new speed while the output plays on.
constexpr std::uint64_t change_lead_frames = 1536;
// The first frames at a new speed made before they go into the ring.
constexpr std::size_t change_first_frames = 2048;
// The sound at the speed before fades into the sound at the new one over this many frames.
constexpr std::size_t change_fade_frames = AUDIO_sample_rate / 200;

std::size_t frames_of(const std::vector<std::int16_t>& samples)
{
    return samples.size() / AUDIO_channels;
}

// The first frames of fresh fade in while the frames old (as many or fewer) fade out.
void crossfade(const std::vector<std::int16_t>& old, std::size_t old_frames,
               std::vector<std::int16_t>& fresh)
{
    const std::size_t frames = std::min(old_frames, frames_of(fresh));
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double in = (static_cast<double>(i) + 0.5) / static_cast<double>(frames);
        for (std::size_t c = 0; c < AUDIO_channels; ++c)
        {
            const std::size_t at = i * AUDIO_channels + c;
            fresh[at] = static_cast<std::int16_t>(old[at] * (1.0 - in) + fresh[at] * in);
        }
    }
}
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
    if (plays())
    {
        {
            std::lock_guard lock(mutex_);
            speed_change_ = speed;
        }
        wake_.notify_all();
    }
    return 0;
}

void TStretchPlayer::set_loop(const std::optional<TSampleRange>& loop)
{
    if (!loop && !loop_)
        return;
    loop_ = loop;
    play_on_changed();
}

// A change of loop while playing takes effect at once: the play starts again from where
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
    fed_.clear();
    to_feed_.clear();
    next_output_frame_ = 0;
    reader_more_ = true;
    {
        std::lock_guard lock(marks_mutex_);
        marks_.assign(1, SourceMark{0, start, stage_->divisor()});
    }
    stream_.ring().reset();
    stop_reading_ = false;
    speed_change_.reset();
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
    return std::min(end_, sample_at(frames));
}

// The source's sample that the output frame plays: that of the mark before it, and the samples
// since the mark at the mark's speed.
std::int64_t TStretchPlayer::sample_at(std::int64_t output_frame) const
{
    SourceMark mark;
    {
        std::lock_guard lock(marks_mutex_);
        auto after = std::upper_bound(marks_.begin(), marks_.end(), output_frame,
                                      [](std::int64_t f, const SourceMark& m)
                                      { return f < static_cast<std::int64_t>(m.output_frame); });
        if (after != marks_.begin())
            mark = *std::prev(after);
        else
            mark = marks_.empty() ? SourceMark{0, start_, 1} : marks_.front();
    }
    const std::int64_t since =
        std::max<std::int64_t>(0, output_frame - static_cast<std::int64_t>(mark.output_frame)) /
        mark.divisor;
    return mark.sample + source_.samples_of_output_frames(since);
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
    std::vector<std::int16_t> out;
    for (;;)
    {
        const bool all_fed = !reader_more_ && to_feed_.empty();
        if (all_fed)
        {
            reached_end_ = reader_.reached_end();
            stream_.ring().mark_finished();
            signal();
        }
        TPlaybackSpeed speed;
        const Request request = next_request(all_fed, speed);
        if (request == Request::stop)
            break;
        if (request == Request::change_speed)
        {
            change_stage(speed);
            continue;
        }
        Piece piece;
        if (!next_piece(piece))
            continue;
        out.clear();
        stage_piece(piece, out);
        keep_fed(std::move(piece));
        hand_over(out); // what does not go in is past a change of speed, or the reading ends
    }
    stream_.ring().mark_finished();
    signal();
}

// Stop: halted, or the output no longer plays the stream. With wait, waits for a request.
TStretchPlayer::Request TStretchPlayer::next_request(bool wait, TPlaybackSpeed& speed)
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        if (stop_reading_ || (attached_ && !plays()))
            return Request::stop;
        if (speed_change_)
        {
            speed = *speed_change_;
            speed_change_.reset();
            return Request::change_speed;
        }
        if (!wait)
            return Request::none;
        wake_.wait_for(lock, refill_interval);
    }
}

// The next piece to give the stage: one given before a change of speed, or one read. False when
// all has been read.
bool TStretchPlayer::next_piece(Piece& piece)
{
    if (!to_feed_.empty())
    {
        piece = std::move(to_feed_.front());
        to_feed_.pop_front();
        return true;
    }
    if (!reader_more_)
        return false;
    piece.frames.clear();
    reader_more_ = reader_.read(piece.frames, piece.first_sample);
    return true;
}

// Appends the stage's sound of the piece to out, and the stage's last sound after the last piece.
void TStretchPlayer::stage_piece(const Piece& piece, std::vector<std::int16_t>& out)
{
    stage_->process(piece.frames.data(), frames_of(piece.frames), out);
    if (!reader_more_ && to_feed_.empty())
        stage_->finish(out);
}

// The piece's sound starts at the next output frame; it is kept until the output has taken it.
void TStretchPlayer::keep_fed(Piece piece)
{
    const int divisor = stage_->divisor();
    piece.output_frame = next_output_frame_;
    next_output_frame_ += frames_of(piece.frames) * static_cast<std::uint64_t>(divisor);
    add_mark(piece.output_frame, piece.first_sample, divisor);
    fed_.push_back(std::move(piece));
    const std::uint64_t played = stream_.frames_played();
    while (fed_.size() > 1 && fed_[1].output_frame <= played)
        fed_.pop_front();
}

// The sound from a little after what the output has taken is made anew at the speed, from the
// pieces given before, while the output plays on; then it takes the place of what the ring held
// from there on.
void TStretchPlayer::change_stage(TPlaybackSpeed speed)
{
    const std::uint64_t planned = std::min<std::uint64_t>(
        stream_.frames_played() + change_lead_frames, stream_.ring().write_count());
    feed_again_from(planned);
    stage_ = TSpeedStage::make(speed);
    std::vector<std::int16_t> fresh;
    std::vector<Piece> fresh_pieces;
    Piece piece;
    while (frames_of(fresh) < change_first_frames && next_piece(piece))
    {
        stage_piece(piece, fresh);
        fresh_pieces.push_back(std::move(piece));
    }
    cut_in(planned, fresh, fresh_pieces);
    hand_over(fresh);
}

// The pieces whose sound lies after the output frame go to the stage again (the one it falls in
// from the frame on), before those still to give.
void TStretchPlayer::feed_again_from(std::uint64_t output_frame)
{
    const auto divisor = static_cast<std::uint64_t>(stage_->divisor());
    auto after =
        std::upper_bound(fed_.begin(), fed_.end(), output_frame,
                         [](std::uint64_t f, const Piece& p) { return f < p.output_frame; });
    if (after != fed_.begin())
    {
        Piece& within = *std::prev(after);
        const std::size_t skipped = std::min<std::size_t>(
            (output_frame - within.output_frame) / divisor, frames_of(within.frames));
        within.frames.erase(within.frames.begin(),
                            within.frames.begin() +
                                static_cast<std::ptrdiff_t>(skipped * AUDIO_channels));
        within.first_sample += source_.samples_of_output_frames(static_cast<std::int64_t>(skipped));
        after = std::prev(after);
    }
    to_feed_.insert(to_feed_.begin(), std::make_move_iterator(after),
                    std::make_move_iterator(fed_.end()));
    fed_.clear();
}

// The fresh sound goes into the ring from the planned frame on, or from the first frame the
// output has not taken when it got there first (what it took then is heard again at the new
// speed), fading in from the sound it takes the place of; the marks follow it. Takes from fresh
// what went in.
void TStretchPlayer::cut_in(std::uint64_t planned, std::vector<std::int16_t>& fresh,
                            std::vector<Piece>& fresh_pieces)
{
    std::vector<std::int16_t> old(change_fade_frames * AUDIO_channels);
    TAudioOutput::instance().hold_device(
        [&]
        {
            TAudioRing& ring = stream_.ring();
            const std::uint64_t at = std::max<std::uint64_t>(planned, ring.read_count());
            crossfade(old, ring.peek(at, old.data(), change_fade_frames), fresh);
            ring.take_back(at);
            const std::size_t written = ring.write(fresh.data(), frames_of(fresh));
            fresh.erase(fresh.begin(),
                        fresh.begin() + static_cast<std::ptrdiff_t>(written * AUDIO_channels));
            {
                std::lock_guard lock(marks_mutex_);
                while (marks_.size() > 1 && marks_.back().output_frame >= at)
                    marks_.pop_back();
            }
            next_output_frame_ = at;
            for (Piece& piece : fresh_pieces)
                keep_fed(std::move(piece));
        });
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

void TStretchPlayer::add_mark(std::uint64_t output_frame, std::int64_t sample, int divisor)
{
    // Until the output has taken the stream, what it counts is of the stretch before.
    const std::uint64_t played = attached_ ? stream_.frames_played() : 0;
    std::lock_guard lock(marks_mutex_);
    while (marks_.size() > 1 && marks_[1].output_frame + marks_kept_frames < played)
        marks_.pop_front();
    if (!marks_.empty() && marks_.back().output_frame == output_frame)
        marks_.back() = SourceMark{output_frame, sample, divisor};
    else
        marks_.push_back(SourceMark{output_frame, sample, divisor});
}

// False when the reading is to end (halted, or the output no longer plays the stream) or to
// change its speed.
bool TStretchPlayer::wait_for_room(std::size_t frames)
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        if (stop_reading_ || (attached_ && !plays()) || speed_change_)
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
