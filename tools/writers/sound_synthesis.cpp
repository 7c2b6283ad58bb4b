// Synthesised sounds: calls that resemble field recordings (a call repeated with silences
// between, over a faint background hiss), plain tones and quick CD tracks. Everything follows
// from the seed through one small random source, so a seed gives the same samples everywhere.

#include "writers/sound_writers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::writers
{

namespace
{

constexpr int call_sample_rate = 44100;
constexpr double two_pi = 2.0 * std::numbers::pi;

// splitmix64: the same numbers on every platform and standard library.
class TSoundRandom
{
  public:
    explicit TSoundRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        // The state is just a counter moved on by a fixed step; the lines below scramble a copy of
        // it. Unsigned arithmetic wraps, which the algorithm relies on.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    double between(double low, double high)
    {
        // The top 53 bits are as many as a double holds exactly; scaled by 2 to the power -53 they
        // give a value from 0 to just below 1.
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    int whole_between(int low, int high) // both included
    {
        // For 6 to 16 the remainder is taken by 11, giving 0 to 10. high must not be below low.
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

  private:
    std::uint64_t state_;
};

// The shape of one animal's call; each repetition varies it a little.
struct TCallShape
{
    TCallKind kind = TCallKind::sweep;
    double duration = 0.5;   // seconds
    double frequency = 3000; // start (sweep), note (trill) or carrier (croak)
    double glide = 1.0;      // sweep: end frequency / start frequency
    double note_length = 0.04;
    double note_gap = 0.02;
    double pulse_rate = 30; // croak pulses a second
    double pan = 0.5;       // 0 left .. 1 right
};

// Draws the features that all calls of one recording share. The order of the draws is part of the
// result: adding, removing or swapping one changes the sound that a seed gives.
TCallShape random_shape(TCallKind kind, TSoundRandom& random)
{
    TCallShape shape;
    shape.kind = kind;
    shape.pan = random.between(0.25, 0.75);
    switch (kind)
    {
    case TCallKind::sweep:
        shape.duration = random.between(0.3, 0.9);
        shape.frequency = random.between(2000, 4500);
        // The first draw chooses falling or rising. The range from 0.8 to 1.25 is left out, so a
        // sweep does not stay near one pitch.
        shape.glide =
            random.between(0, 1) < 0.5 ? random.between(0.55, 0.8) : random.between(1.25, 1.7);
        break;
    case TCallKind::trill:
        shape.frequency = random.between(3000, 6000);
        shape.note_length = random.between(0.03, 0.06);
        shape.note_gap = random.between(0.015, 0.035);
        // A whole number of note-and-gap periods, so no note is cut off: ten periods of 0.04 +
        // 0.02 seconds last 0.6 seconds.
        shape.duration = random.whole_between(6, 16) * (shape.note_length + shape.note_gap);
        break;
    case TCallKind::croak:
        shape.duration = random.between(0.25, 0.6);
        shape.frequency = random.between(250, 700);
        shape.pulse_rate = random.between(25, 45);
        break;
    }
    return shape;
}

// A rise and fall over u in [0, 1].
double envelope(double u)
{
    // The result is never negative, which the square root in the croak depends on.
    return u <= 0 || u >= 1 ? 0.0 : std::sin(std::numbers::pi * u);
}

// Adds one call, starting at frame start, to the mono buffer.
void add_call(std::vector<float>& out, std::size_t start, const TCallShape& shape, double loudness,
              TSoundRandom& random)
{
    const double rate = call_sample_rate;
    const auto frames = static_cast<std::size_t>(shape.duration * rate);
    // One draw for the whole call, so repetitions differ slightly in pitch while keeping their
    // shape.
    const double detune = random.between(0.97, 1.03);
    // The phase is summed up step by step because the frequency changes during a call; computing
    // it from time times frequency would make the wave jump.
    double phase = 0;
    // A call that runs over the end of the buffer is cut there.
    for (std::size_t i = 0; i < frames && start + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double u = t / shape.duration;
        double value = 0;
        switch (shape.kind)
        {
        case TCallKind::sweep:
        {
            // The pitch moves by equal ratios: from 3000 Hz with a glide of 0.6 it passes about
            // 2324 Hz halfway and ends at 1800 Hz. The sine adds a waver of 1.5 percent, 18 times
            // a second.
            const double frequency = shape.frequency * detune * std::pow(shape.glide, u) *
                                     (1.0 + 0.015 * std::sin(two_pi * 18 * t));
            phase += two_pi * frequency / rate;
            value = envelope(u) * (std::sin(phase) + 0.2 * std::sin(2 * phase));
            break;
        }
        case TCallKind::trill:
        {
            const double period = shape.note_length + shape.note_gap;
            // The position within the period, measured in note lengths; 1 or more means the gap.
            // With a 0.04 second note and a 0.02 second gap, 0.05 seconds gives 1.25, so the value
            // stays 0 and the phase rests.
            const double in_note = std::fmod(t, period) / shape.note_length;
            if (in_note < 1)
            {
                const double frequency = shape.frequency * detune * (1.1 - 0.2 * in_note);
                phase += two_pi * frequency / rate;
                value = envelope(in_note) * std::sin(phase) * (0.6 + 0.4 * envelope(u));
            }
            break;
        }
        case TCallKind::croak:
        {
            // Seconds since the current pulse began: at 30 pulses a second, time 0.05 is halfway
            // through a pulse, about 0.0167 seconds in. The exponential below has by then fallen
            // to about an eighth.
            const double in_pulse = std::fmod(t * shape.pulse_rate, 1.0) / shape.pulse_rate;
            phase += two_pi * shape.frequency * detune / rate;
            const double tone =
                std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase);
            value = std::exp(-in_pulse / 0.008) * tone * 0.6 * std::sqrt(envelope(u));
            break;
        }
        }
        out[start + i] += static_cast<float>(value * loudness);
    }
}

std::int16_t clamped(double value)
{
    // Rounding comes before clamping, so loud sums stop at the 16-bit limits instead of wrapping.
    // The L suffixes match the long that lround returns.
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

} // namespace

TSamples synthesise_call(TCallKind kind, int length_ms, std::uint32_t seed)
{
    // The seed is moved up to leave the low eight bits for the kind, so one seed starts a
    // different number sequence for each kind.
    TSoundRandom random(0x5EED0000ull ^ (static_cast<std::uint64_t>(seed) << 8) ^
                        static_cast<std::uint64_t>(kind));
    // A negative length counts as zero and gives no frames; the 64-bit product keeps long
    // recordings from overflowing. 1500 ms gives 66150 frames.
    const auto frames = static_cast<std::size_t>(static_cast<std::int64_t>(std::max(length_ms, 0)) *
                                                 call_sample_rate / 1000);
    const TCallShape shape = random_shape(kind, random);

    std::vector<float> calls(frames, 0.0f);
    double at = random.between(0.2, 0.8);
    while (at * call_sample_rate < static_cast<double>(frames))
    {
        const double loudness = 12000 * random.between(0.5, 1.0);
        add_call(calls, static_cast<std::size_t>(at * call_sample_rate), shape, loudness, random);
        // The pause counts from the end of the call just added, so calls do not overlap.
        at += shape.duration + random.between(0.6, 2.0);
    }

    // A faint hiss of wind and distant water, independent in each ear.
    TSamples samples;
    // The data is laid out as left and right pairs while the rate and channel count stay at the
    // defaults of TSamples, so those must describe 44100 Hz stereo.
    samples.data.resize(frames * 2);
    // The two gains add up to 1.4: a pan of 0.5 gives 0.7 on both sides, 0.25 gives 0.85 left and
    // 0.55 right.
    const double left_gain = 1.0 - shape.pan * 0.6;
    const double right_gain = 0.4 + shape.pan * 0.6;
    double hiss_left = 0;
    double hiss_right = 0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        // Each value keeps nine tenths of the one before, which softens the noise. It stays within
        // 600 either way, since 60 / (1 - 0.9) = 600.
        hiss_left = 0.9 * hiss_left + random.between(-60, 60);
        hiss_right = 0.9 * hiss_right + random.between(-60, 60);
        samples.data[2 * i] = clamped(calls[i] * left_gain + hiss_left);
        samples.data[2 * i + 1] = clamped(calls[i] * right_gain + hiss_right);
    }
    return samples;
}

TSamples synthesise_tone(double frequency, int length_ms, int sample_rate, int channels)
{
    TSamples samples;
    samples.sample_rate = sample_rate;
    samples.channels = channels;
    const auto frames = static_cast<std::size_t>(static_cast<std::int64_t>(std::max(length_ms, 0)) *
                                                 sample_rate / 1000);
    samples.data.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto value =
            clamped(16384.0 * std::sin(two_pi * frequency * static_cast<double>(i) / sample_rate));
        for (int c = 0; c < channels; ++c)
            samples.data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                value;
    }
    return samples;
}

TCdImageTrack cd_track_of_length(int length_ms, double frequency)
{
    constexpr int frames_per_sector = 588;
    // Rounded up to whole sectors, 75 a second: 1000 ms gives 75 and 1001 ms gives 76.
    const std::int64_t sectors =
        (static_cast<std::int64_t>(std::max(length_ms, 0)) * 75 + 999) / 1000;
    TCdImageTrack track;
    // The track starts out as silence, so the loop below has to write just the tones.
    track.samples.data.assign(static_cast<std::size_t>(sectors * frames_per_sector * 2), 0);
    // A tenth of a second of tone at the start of every second, silence for the rest.
    const std::size_t frames = track.samples.data.size() / 2;
    for (std::size_t second = 0; second * call_sample_rate < frames; ++second)
    {
        for (std::size_t i = 0; i < call_sample_rate / 10; ++i)
        {
            const std::size_t frame = second * call_sample_rate + i;
            if (frame >= frames)
                break;
            // The angle uses i and not the frame number, so each beep starts at phase zero and
            // sounds the same.
            const auto value = clamped(
                8000.0 * std::sin(two_pi * frequency * static_cast<double>(i) / call_sample_rate));
            track.samples.data[2 * frame] = value;
            track.samples.data[2 * frame + 1] = value;
        }
    }
    return track;
}

} // namespace velmora::writers
