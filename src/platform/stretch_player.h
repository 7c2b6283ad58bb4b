#pragma once
// Plays a stretch of a frame source (or a loop within it) at a speed through the program's sound
// output: a thread of its own reads the stretch, passes it through the speed stage and fills the
// ring of the player's stream, which the output drains. Positions come from what the output has
// taken, never from what was read ahead: the thread marks which sample of the source each piece
// it hands over starts with, so a slowed stretch still shows the recording's own time. Used by
// the media devices of sound files and of audio CDs.

#include "platform/audio_output.h"
#include "platform/speed_stage.h"
#include "platform/stretch_reader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace velmora
{

class TFrameSource;

// How much is read ahead before the output starts, and how long that may take at most (a drive
// may take seconds to spin up).
struct TStretchPrime
{
    std::size_t frames = 0;
    std::chrono::milliseconds limit{0};
};

class TStretchPlayer
{
  public:
    TStretchPlayer(TFrameSource& source, TStretchPrime prime);
    ~TStretchPlayer();
    TStretchPlayer(const TStretchPlayer&) = delete;
    TStretchPlayer& operator=(const TStretchPlayer&) = delete;

    // Plays start..end (samples) at the speed; with a loop, from its start when start is outside
    // it, to the loop's end and then the loop until paused. 0, or the output's error (nothing
    // then plays). An empty stretch without a loop plays nothing.
    int play(std::int64_t start, std::int64_t end);
    // Ends the play; the position stays where the output was.
    void pause();
    // Ends the play; the next play without a start begins at the sample.
    void seek(std::int64_t sample);
    // The sample the output has got to, or where the next play begins.
    std::int64_t position();
    // The output plays the stretch.
    bool plays() const;
    // From the next play on, and at once while playing (from where it is). outofrange for a
    // divisor not offered.
    int set_speed(TPlaybackSpeed speed);
    // The loop (samples) or none, at once while playing.
    void set_loop(const std::optional<TSampleRange>& loop);
    bool looping() const { return loop_.has_value(); }

  private:
    int start(std::int64_t start, std::int64_t end);
    void halt();
    void play_on_changed();
    std::int64_t stretch_position() const;
    void read_stretch();
    bool hand_over(const std::vector<std::int16_t>& frames);
    void add_mark(std::uint64_t output_frame, std::int64_t sample);
    bool wait_for_room(std::size_t frames);
    void signal();

    // An output frame of the stretch under way and the source's sample it plays.
    struct SourceMark
    {
        std::uint64_t output_frame = 0;
        std::int64_t sample = 0;
    };

    TFrameSource& source_;
    const TStretchPrime prime_;
    TStretchReader reader_;
    TAudioStream stream_;
    std::unique_ptr<TSpeedStage> stage_;
    mutable std::mutex marks_mutex_;
    std::deque<SourceMark> marks_;

    TPlaybackSpeed speed_;
    std::optional<TSampleRange> loop_;
    // Where the next play without a start begins while no stretch is under way.
    std::int64_t position_ = 0;

    // The stretch under way, from the play that started it until halt().
    bool active_ = false;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;      // where positions stop: the stretch's end, or the loop's
    std::int64_t play_end_ = 0; // where the play asked to end, loop or not
    bool stretch_loops_ = false;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_reading_ = false;
    // The output has taken the stream: from then on a stream it no longer plays (another play
    // took the output) ends the reading.
    std::atomic<bool> attached_{false};
    std::atomic<bool> reached_end_{false};
};

} // namespace velmora
