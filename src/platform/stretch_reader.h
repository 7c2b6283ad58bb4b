#pragma once
// The frames of a stretch of a sound file or an audio CD, read piece by piece from its source,
// with each piece's first sample; or a loop: from the start to the loop's end, then the loop over
// and over. At each return to the loop's start the frames just after its end fade into the loop's
// first frames, so the seam has no click and every round is the loop's own length. A loop that
// ends where its source ends has no frames after its end: its last frames fade out and its first
// ones fade in.

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora
{

class TFrameSource;

// Samples of the file's rate, from..to.
struct TSampleRange
{
    std::int64_t from = 0;
    std::int64_t to = 0;
};

class TStretchReader
{
  public:
    explicit TStretchReader(TFrameSource& source) : source_(source) {}

    // Reads from..to; with a loop (within the source, from inside it) from..loop.to, then the
    // loop.
    void start(std::int64_t from, std::int64_t to, std::optional<TSampleRange> loop);
    // Appends the next piece (interleaved stereo) to out and says where it starts. False when the
    // stretch is over (a loop is over only when the source fails); the last piece may come with it.
    bool read(std::vector<std::int16_t>& out, std::int64_t& first_sample);
    // The stretch ended at its end (not cut short by the source).
    bool reached_end() const;

  private:
    void start_segment(std::int64_t from);
    void emit(std::size_t frames, std::vector<std::int16_t>& out, std::int64_t& first_sample);
    void join_seam();
    void fade_out_last_frames();

    TFrameSource& source_;
    std::optional<TSampleRange> loop_;
    // Where the source's segment ends: the stretch's end, or a little after the loop's end.
    std::int64_t segment_end_ = 0;
    std::int64_t segment_start_ = 0;
    std::int64_t emitted_frames_ = 0; // of the segment
    bool source_more_ = false;
    // Decoded, not yet handed out; with a loop, its last seam_frames_ are held back until the
    // segment ends, as they fade into the loop's start (or out, at the source's end).
    std::vector<std::int16_t> pending_;
    std::size_t seam_frames_ = 0;
    // The loop ends at the source's end: its seam fades out and in rather than across.
    bool seam_through_silence_ = false;
};

} // namespace velmora
