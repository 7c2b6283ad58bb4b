/*
 * Turns a stretch of sound into columns of levels by sliding a window over the samples and
 * transforming each frame. Pieces from the reader are gathered in one buffer, and each whole frame
 * found there adds one column to the result. The expected number of columns serves to reserve room
 * and, when data runs out early, to pad the result to its full length. The parameters are checked
 * before anything is opened.
 */
#include "sonogram/sonogram.h"

#include "platform/fft.h"
#include "sonogram/sample_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora
{

// A frame of 512 with 75 percent overlap gives 512 * 25 / 100 = 128. The lower bound keeps the hop
// usable as a divisor even for an overlap of 100, which valid() refuses.
int TSonogramParams::hop_samples() const
{
    return std::max(1, fft_size * (100 - overlap_percent) / 100);
}

bool TSonogramParams::valid() const
{
    const bool power_of_two = fft_size > 0 && (fft_size & (fft_size - 1)) == 0;
    return power_of_two && fft_size >= 64 && fft_size <= 8192 && overlap_percent >= 0 &&
           overlap_percent <= 95 && floor_db >= -200 && floor_db <= -10;
}

TSonogramSource TSonogramSource::sound_file(std::string path, int start_ms, int length_ms)
{
    return {TKind::sound_file, std::move(path), 0, start_ms, length_ms};
}

TSonogramSource TSonogramSource::audio_cd(std::string drive, int track, int start_ms, int length_ms)
{
    return {TKind::audio_cd, std::move(drive), track, start_ms, length_ms};
}

int TSonogram::loudest_bin(int column) const
{
    int loudest = 0;
    for (int bin = 1; bin < bins; ++bin)
        if (level(column, bin) > level(column, loudest))
            loudest = bin;
    return loudest;
}

namespace
{

// Counts only frames that fit whole, as the loop in compute_sonogram does: 44100 samples with a
// frame of 512 and a hop of 128 give 43588 / 128 + 1 = 341 columns.
std::int64_t columns_of(std::int64_t samples, const TSonogramParams& params)
{
    return samples < params.fft_size ? 0 : (samples - params.fft_size) / params.hop_samples() + 1;
}

// Frames of samples to levels: the window, the transform and the fixed scale of decibels.
class TColumnMaker
{
  public:
    TColumnMaker(const TSonogramParams& params, std::unique_ptr<TRealFft> fft)
        : params_(params), fft_(std::move(fft)), window_(static_cast<std::size_t>(params.fft_size))
    {
        // The window's sum is half its size, so 512 samples give 256 and a full-scale power of 256
        // * 256 / 4 = 16384.
        double window_sum = 0;
        for (std::size_t i = 0; i < window_.size(); ++i)
        {
            window_[i] = static_cast<float>(
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                     static_cast<double>(window_.size())));
            window_sum += window_[i];
        }
        // A full-scale sine on a bin gives the magnitude of half the window's sum there.
        full_scale_power_ = static_cast<float>(window_sum * window_sum / 4.0);
        levels_per_db_ = 255.0F / static_cast<float>(-params.floor_db);
    }

    void make(const float* samples, std::uint8_t* levels)
    {
        frame_.resize(window_.size());
        for (std::size_t i = 0; i < window_.size(); ++i)
            frame_[i] = samples[i] * window_[i];
        fft_->power_spectrum(frame_, power_);
        for (std::size_t bin = 0; bin < power_.size(); ++bin)
            levels[bin] = level_of(power_[bin]);
    }

  private:
    std::uint8_t level_of(float power) const
    {
        // Zero has no finite logarithm, and the negated test also sends NaN to level 0. With a
        // floor of -90, a bin at -30 dB gets 60 * 255 / 90 = 170.
        if (!(power > 0.0F))
            return 0;
        const float db = 10.0F * std::log10(power / full_scale_power_);
        const float level = (db - static_cast<float>(params_.floor_db)) * levels_per_db_;
        return static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
    }

    TSonogramParams params_;
    std::unique_ptr<TRealFft> fft_;
    std::vector<float> window_;
    std::vector<float> frame_;
    std::vector<float> power_;
    float full_scale_power_ = 1;
    float levels_per_db_ = 1;
};

} // namespace

TSonogramOutcome compute_sonogram(const TSonogramSource& source, const TSonogramParams& params,
                                  const TSonogramProgress& progress, TSonogram& result)
{
    // The columns are counted only after the loop, so a stopped run leaves levels partly filled
    // with columns still at 0, and its result must not be used.
    result = TSonogram();
    auto fft = params.valid() ? TRealFft::make(params.fft_size) : nullptr;
    auto reader = fft ? open_mono_sample_reader(source) : nullptr;
    if (!reader)
        return TSonogramOutcome::no_samples;
    TColumnMaker maker(params, std::move(fft));
    result.bins = params.bins();
    result.seconds_per_column = static_cast<double>(params.hop_samples()) / SON_sample_rate;
    result.hz_per_bin = static_cast<double>(SON_sample_rate) / params.fft_size;
    const std::int64_t expected = std::max<std::int64_t>(reader->expected_samples(), 0);
    result.levels.reserve(static_cast<std::size_t>(columns_of(expected, params)) *
                          static_cast<std::size_t>(result.bins));

    const auto size = static_cast<std::size_t>(params.fft_size);
    const auto hop = static_cast<std::size_t>(params.hop_samples());
    std::vector<float> samples;
    std::size_t next_frame = 0; // in samples
    std::int64_t samples_read = 0;
    for (;;)
    {
        const std::size_t kept = samples.size();
        if (!reader->read(samples))
            break;
        samples_read += static_cast<std::int64_t>(samples.size() - kept);
        // A buffer of 1000 samples with a size of 512 and a hop of 128 gives frames at 0, 128, 256
        // and 384, and the 488 samples from 512 on stay for the next piece. As the hop never
        // exceeds the size, next_frame cannot pass the buffer's end.
        for (; next_frame + size <= samples.size(); next_frame += hop)
        {
            result.levels.resize(result.levels.size() + static_cast<std::size_t>(result.bins));
            maker.make(samples.data() + next_frame,
                       result.levels.data() + result.levels.size() - result.bins);
        }
        // Only what later frames still need is kept.
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(next_frame));
        next_frame = 0;
        // More samples than expected may come, hence the cap below; with none expected the share
        // stays 0.
        const double done = expected > 0 ? static_cast<double>(samples_read) / expected : 0.0;
        if (progress && !progress(std::min(done, 1.0)))
            return TSonogramOutcome::stopped;
    }
    // Leftover samples too few for a frame give no column, so a complete stretch shorter than one
    // frame ends as done with 0 columns.
    result.columns = static_cast<int>(result.levels.size() / static_cast<std::size_t>(result.bins));
    result.decodable_columns = result.columns;
    result.cut_short = reader->cut_short();
    if (result.cut_short)
    {
        // The stretch keeps its length; where no data came the columns stay 0.
        result.columns = std::max(result.columns, static_cast<int>(columns_of(expected, params)));
        result.levels.resize(static_cast<std::size_t>(result.columns) *
                             static_cast<std::size_t>(result.bins));
    }
    return TSonogramOutcome::done;
}

} // namespace velmora
