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
#include <vector>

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
    // From the next play on, and while playing within a tenth of a second of sound, without a
    // gap: the reading thread changes its stage and makes the sound not yet played anew at the
    // speed. outofrange for a divisor not offered.
    int set_speed(TPlaybackSpeed speed);
    // The loop (samples) or none, at once while playing.
    void set_loop(const std::optional<TSampleRange>& loop);
    bool looping() const { return loop_.has_value(); }

  private:
    // What the reading thread is to do next.
    enum class Request
    {
        none,
        stop,
        change_speed,
    };

    // A piece of the stretch as read, and the output frame where its sound starts.
    struct Piece
    {
        std::vector<std::int16_t> frames;
        std::int64_t first_sample = 0;
        std::uint64_t output_frame = 0;
    };

    // An output frame of the stretch under way, the source's sample it plays, and the divisor
    // of the speed from there on.
    struct SourceMark
    {
        std::uint64_t output_frame = 0;
        std::int64_t sample = 0;
        int divisor = 1;
    };

    int start(std::int64_t start, std::int64_t end);
    void halt();
    void play_on_changed();
    std::int64_t stretch_position() const;
    std::int64_t sample_at(std::int64_t output_frame) const;
    void read_stretch();
    Request next_request(bool wait, TPlaybackSpeed& speed);
    bool next_piece(Piece& piece);
    void stage_piece(const Piece& piece, std::vector<std::int16_t>& out);
    void keep_fed(Piece piece);
    void change_stage(TPlaybackSpeed speed);
    void feed_again_from(std::uint64_t output_frame);
    void cut_in(std::uint64_t planned, std::vector<std::int16_t>& fresh,
                std::vector<Piece>& fresh_pieces);
    bool hand_over(const std::vector<std::int16_t>& frames);
    void add_mark(std::uint64_t output_frame, std::int64_t sample, int divisor);
    bool wait_for_room(std::size_t frames);
    void signal();

    TFrameSource& source_;
    const TStretchPrime prime_;
    TStretchReader reader_;
    TAudioStream stream_;
    // Of the reading thread (made by start() before it runs): the stage, the pieces it was given
    // whose sound the output may not have taken yet, those to give it (again, after a change of
    // speed) before reading on, and the output frame where the next piece's sound starts.
    std::unique_ptr<TSpeedStage> stage_;
    std::deque<Piece> fed_;
    std::deque<Piece> to_feed_;
    std::uint64_t next_output_frame_ = 0;
    bool reader_more_ = false;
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
    // A speed the reading thread is to change to.
    std::optional<TPlaybackSpeed> speed_change_;
    // The output has taken the stream: from then on a stream it no longer plays (another play
    // took the output) ends the reading.
    std::atomic<bool> attached_{false};
    std::atomic<bool> reached_end_{false};
};

} // namespace velmora
