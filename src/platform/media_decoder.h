#pragma once
// One sound file decoded with FFmpeg into the output's format (44100 Hz, stereo, signed 16-bit),
// from any sample to any sample. Samples are counted in the file's own rate from the first
// sample that plays (after the encoder delay that the file itself says to skip). Used by one
// thread at a time.
//
// FFmpeg's libraries for reading and decoding files are large, and the first window plays
// nothing: the decoder lives in the program's sound-file library (platform/decoding), loaded
// when the first file is opened.

#include "platform/frame_source.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora
{

class TSoundDecoder : public TFrameSource
{
  public:
    // wave_only: only a WAVE file holding PCM or MPEG layer 3 data is taken. error: 0, or
    // mci::error file_not_found, invalid_file (nothing in it decodes, or not the kind asked
    // for) or cannot_load_driver (no decoder for its data, or the sound-file library cannot be
    // loaded).
    static std::unique_ptr<TSoundDecoder> open(const std::string& path, bool wave_only, int& error);
    ~TSoundDecoder() override;

    // What playing from the first sample to the end plays: length_samples().
    // The length the file says it has: above length_samples() for a WAVE file cut short
    // (its header still counting the lost data), else the same.
    virtual std::int64_t declared_length_samples() const = 0;
};

} // namespace velmora
