#pragma once
// Sound files for the sonogram tests: tones and sweeps of a given level, written with the
// collection's writers.

#include "writers/sound_writers.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace velmora::test
{

// Stereo samples at 44100 Hz whose value at second t is amplitude * sin(phase(t)), full scale
// being 1.
inline writers::TSamples synthesised(int length_ms, double amplitude,
                                     const std::function<double(double)>& phase)
{
    writers::TSamples samples;
    const int frames = length_ms * 44100 / 1000;
    for (int i = 0; i < frames; ++i)
    {
        const double value = amplitude * 32767.0 * std::sin(phase(i / 44100.0));
        const auto sample = static_cast<std::int16_t>(std::lround(value));
        samples.data.insert(samples.data.end(), {sample, sample});
    }
    return samples;
}

inline writers::TSamples tone(double frequency, int length_ms, double amplitude = 1.0)
{
    return synthesised(length_ms, amplitude,
                       [frequency](double t) { return 2 * std::numbers::pi * frequency * t; });
}

// A linear sweep from low to high Hz over the whole length.
inline writers::TSamples sweep(double low, double high, int length_ms)
{
    const double seconds = length_ms / 1000.0;
    return synthesised(
        length_ms, 0.5,
        [=](double t)
        { return 2 * std::numbers::pi * (low * t + (high - low) * t * t / (2 * seconds)); });
}

} // namespace velmora::test
