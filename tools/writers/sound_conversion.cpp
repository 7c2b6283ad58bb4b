/*
 * Brings samples to a wanted form in two passes: the channel count is changed first, then the
 * rate. Each pass builds a new interleaved buffer, or returns a copy when its property already
 * matches. Mixing comes first, so a reduction to mono leaves the interpolation fewer values to
 * work out.
 */
#include "writers/sound_conversion.h"

#include <cmath>
#include <cstdint>

namespace velmora::writers
{

namespace
{

TSamples with_channels(const TSamples& samples, int channels)
{
    if (samples.channels == channels)
        return samples;
    TSamples result;
    result.sample_rate = samples.sample_rate;
    result.channels = channels;
    const int frames = samples.frame_count();
    result.data.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int frame = 0; frame < frames; ++frame)
    {
        const std::size_t from = static_cast<std::size_t>(frame) * samples.channels;
        // The sum is an int, so adding 16-bit channels cannot wrap; the division then drops the
        // fraction towards zero, so -3 over two channels gives -1.
        int sum = 0;
        for (int c = 0; c < samples.channels; ++c)
            sum += samples.data[from + static_cast<std::size_t>(c)];
        const auto mixed = static_cast<std::int16_t>(sum / samples.channels);
        for (int c = 0; c < channels; ++c)
        {
            const std::size_t to = static_cast<std::size_t>(frame) * channels + c;
            // With more target channels than source channels the source repeats: stereo into four
            // gives 0, 1, 0, 1.
            result.data[to] = samples.channels == 1 ? samples.data[from]
                              : channels == 1       ? mixed
                                                    : samples.data[from + c % samples.channels];
        }
    }
    return result;
}

TSamples with_rate(const TSamples& samples, int sample_rate)
{
    if (samples.sample_rate == sample_rate || samples.frame_count() == 0)
    {
        TSamples result = samples;
        result.sample_rate = sample_rate;
        return result;
    }
    const int channels = samples.channels;
    const int frames_in = samples.frame_count();
    // The product needs 64 bits: one minute at 44100 Hz times 44100 no longer fits an int.
    const auto frames_out =
        static_cast<int>(static_cast<std::int64_t>(frames_in) * sample_rate / samples.sample_rate);
    TSamples result;
    result.sample_rate = sample_rate;
    result.channels = channels;
    result.data.resize(static_cast<std::size_t>(frames_out) * static_cast<std::size_t>(channels));
    const double step = static_cast<double>(samples.sample_rate) / sample_rate;
    for (int frame = 0; frame < frames_out; ++frame)
    {
        const double position = frame * step;
        const int left = static_cast<int>(position);
        // The last input frame has no right neighbour and is held instead: doubling two frames
        // reads positions 0, 0.5, 1 and 1.5, and the last yields frame 1 again.
        const int right = left + 1 < frames_in ? left + 1 : left;
        const double weight = position - left;
        for (int c = 0; c < channels; ++c)
        {
            const double a = samples.data[static_cast<std::size_t>(left) * channels + c];
            const double b = samples.data[static_cast<std::size_t>(right) * channels + c];
            result.data[static_cast<std::size_t>(frame) * channels + c] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * weight));
        }
    }
    return result;
}

} // namespace

TSamples converted(const TSamples& samples, int sample_rate, int channels)
{
    return with_rate(with_channels(samples, channels), sample_rate);
}

} // namespace velmora::writers
