#pragma once
// One sound file decoded with FFmpeg into the output's format (44100 Hz, stereo, signed 16-bit),
// from any sample to any sample. Samples are counted in the file's own rate from the first
// sample that plays (after the encoder delay that the file itself says to skip). Used by one
// thread at a time.

#include "platform/frame_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

class TSoundDecoder final : public TFrameSource
{
  public:
    // wave_only: only a WAVE file holding PCM or MPEG layer 3 data is taken. error: 0, or
    // mci::error file_not_found, invalid_file (nothing in it decodes, or not the kind asked
    // for) or cannot_load_driver (no decoder for its data).
    static std::unique_ptr<TSoundDecoder> open(const std::string& path, bool wave_only, int& error);
    ~TSoundDecoder() override;
    TSoundDecoder(const TSoundDecoder&) = delete;
    TSoundDecoder& operator=(const TSoundDecoder&) = delete;

    int sample_rate() const override;
    // What playing from the first sample to the end plays.
    std::int64_t length_samples() const override;
    // The length the file says it has: above length_samples() for a WAVE file cut short
    // (its header still counting the lost data), else the same.
    std::int64_t declared_length_samples() const;
    // Output frames (44100 Hz) as samples of the file's rate.
    std::int64_t samples_of_output_frames(std::int64_t frames) const override;

    // Makes decode() give the stretch from..to (samples, to <= length).
    void start(std::int64_t from, std::int64_t to) override;
    // Appends the next piece of the stretch to out (interleaved stereo). False when the stretch
    // is over: its end reached, the file ended, or the data failed to decode; the last piece
    // may come with that false.
    bool decode(std::vector<std::int16_t>& out) override;
    // The last stretch ended at its end (not cut short by the file or an error).
    bool reached_end() const override;

  private:
    struct Impl;
    explicit TSoundDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
