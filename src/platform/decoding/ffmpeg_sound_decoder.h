/*
 * Decodes a chosen stretch of a sound file: open() measures the file, start() sets the stretch in
 * the file's own samples, and decode() is called until it returns false.
 */
#pragma once
// The sound decoder on FFmpeg (platform/media_decoder.h), in the program's sound-file library.

#include "platform/media_decoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

class TFFmpegSoundDecoder final : public TSoundDecoder
{
  public:
    static std::unique_ptr<TSoundDecoder> open(const std::string& path, bool wave_only, int& error);
    ~TFFmpegSoundDecoder() override;
    TFFmpegSoundDecoder(const TFFmpegSoundDecoder&) = delete;
    TFFmpegSoundDecoder& operator=(const TFFmpegSoundDecoder&) = delete;

    int sample_rate() const override;
    std::int64_t length_samples() const override;
    std::int64_t declared_length_samples() const override;
    std::int64_t samples_of_output_frames(std::int64_t frames) const override;
    // An end past the measured length is cut to it; an empty stretch counts as reached at once.
    void start(std::int64_t from, std::int64_t to) override;
    // Appends to out; the call that returns false may still add the resampler's last samples.
    bool decode(std::vector<std::int16_t>& out) override;
    // Stays false when decoding fails or the data runs out before the stretch's end.
    bool reached_end() const override;

  private:
    struct Impl;
    explicit TFFmpegSoundDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
