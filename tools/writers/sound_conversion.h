#pragma once
// Changing the sample rate and channel count of synthesised samples, for the file kinds and
// encoders that need a particular form.

#include "writers/sound_writers.h"

namespace velmora::writers
{

// The samples at the given rate (linear interpolation) and channel count (a mono source is
// copied into every channel, more channels are averaged into mono).
TSamples converted(const TSamples& samples, int sample_rate, int channels);

} // namespace velmora::writers
