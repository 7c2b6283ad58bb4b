#pragma once
// The samples of a sonogram's stretch, one channel at 44100 Hz (the average of the two), piece by
// piece: from a sound file through the program's decoder, or from an audio CD through libcdio.

#include "sonogram/sonogram.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora
{

class TMonoSampleReader
{
  public:
    virtual ~TMonoSampleReader() = default;
    // How many samples the stretch should give.
    virtual std::int64_t expected_samples() const = 0;
    // Appends the next piece (full scale is 1.0). False when the stretch is over.
    virtual bool read(std::vector<float>& out) = 0;
    // The stretch ended before its end: the file or the disc gave no more data.
    virtual bool cut_short() const = 0;
};

// nullptr when the file or the disc's track cannot be opened.
std::unique_ptr<TMonoSampleReader> open_mono_sample_reader(const TSonogramSource& source);

} // namespace velmora
