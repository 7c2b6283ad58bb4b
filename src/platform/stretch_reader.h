#pragma once
// The frames of a stretch of a sound file, read piece by piece from its decoder, with each
// piece's first sample; or a loop: from the start to the loop's end, then the loop over and over.
// At each return to the loop's start the frames just after its end fade into the loop's first
// frames, so the seam has no click and every round is the loop's own length.

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora
{

class TSoundDecoder;

// Samples of the file's rate, from..to.
struct TSampleRange
{
    std::int64_t from = 0;
    std::int64_t to = 0;
};

class TStretchReader
{
  public:
    explicit TStretchReader(TSoundDecoder& decoder) : decoder_(decoder) {}

    // Reads from..to; with a loop (within the file, from inside it) from..loop.to, then the loop.
    void start(std::int64_t from, std::int64_t to, std::optional<TSampleRange> loop);
    // Appends the next piece (interleaved stereo) to out and says where it starts. False when the
    // stretch is over (a loop is over only when the file fails); the last piece may come with it.
    bool read(std::vector<std::int16_t>& out, std::int64_t& first_sample);
    // The stretch ended at its end (not cut short by the file or an error).
    bool reached_end() const;

  private:
    void start_segment(std::int64_t from);
    void emit(std::size_t frames, std::vector<std::int16_t>& out, std::int64_t& first_sample);
    void join_seam();

    TSoundDecoder& decoder_;
    std::optional<TSampleRange> loop_;
    // Where the decoder's segment ends: the stretch's end, or a little after the loop's end.
    std::int64_t segment_end_ = 0;
    std::int64_t segment_start_ = 0;
    std::int64_t emitted_frames_ = 0; // of the segment
    bool decoder_more_ = false;
    // Decoded, not yet handed out; with a loop, its last seam_frames_ are held back until the
    // segment ends, as they fade into the loop's start.
    std::vector<std::int16_t> pending_;
    std::size_t seam_frames_ = 0;
};

} // namespace velmora
