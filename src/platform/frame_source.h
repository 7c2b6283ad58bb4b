#pragma once
// What a stretch is read from: a sound file's decoder or an audio CD's sectors. Samples are
// counted in the source's own rate; what it gives is in the output's format (44100 Hz,
// interleaved stereo, signed 16-bit). Used by one thread at a time.

#include <cstdint>
#include <vector>

namespace velmora
{

class TFrameSource
{
  public:
    virtual ~TFrameSource() = default;

    virtual int sample_rate() const = 0;
    // One past the last sample that can be read.
    virtual std::int64_t length_samples() const = 0;
    // Output frames (44100 Hz) as samples of the source's rate.
    virtual std::int64_t samples_of_output_frames(std::int64_t frames) const = 0;
    // Makes decode() give the stretch from..to (samples, to <= length).
    virtual void start(std::int64_t from, std::int64_t to) = 0;
    // Appends the next piece of the stretch to out. False when the stretch is over: its end
    // reached, or the source failed or ended early; the last piece may come with that false.
    virtual bool decode(std::vector<std::int16_t>& out) = 0;
    // The last stretch ended at its end (not cut short).
    virtual bool reached_end() const = 0;
};

} // namespace velmora
