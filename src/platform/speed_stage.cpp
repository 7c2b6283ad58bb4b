// The speed stage: a copy at normal speed, libswresample for tape speed, Rubber Band's finer
// engine in real-time mode (standard window) for the pitch kept: it keeps the notes of a fast
// trill apart where the older engine repeats each short note.

#include "platform/speed_stage.h"

#include <rubberband/RubberBandStretcher.h>

extern "C"
{
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora
{

namespace
{
constexpr int rate = 44100;
constexpr int channels = 2;
// The most frames the stretcher is handed at once.
constexpr std::size_t stretch_block = 1024;
// Blocks of silence at most put in at the end to get the stretcher's last frames out.
constexpr std::size_t max_flush_rounds = 64;
// The rate the stretcher is told. Its windows are sized from the rate: told 32 kHz, they are half
// as long as at 44.1 kHz (46, 23 and 12 ms), short enough to follow a chirp of 20 ms slowed
// eight times down its sweep instead of smearing it across the note; the frames themselves are
// untouched and at a pitch scale of 1 nothing is resampled, so the pitch stays.
constexpr int stretcher_rate = 32000;

class CopyStage final : public TSpeedStage
{
  public:
    int divisor() const override { return 1; }
    void process(const std::int16_t* frames, std::size_t count,
                 std::vector<std::int16_t>& out) override
    {
        out.insert(out.end(), frames, frames + count * channels);
    }
    void finish(std::vector<std::int16_t>&) override {}
};

struct ResamplerCloser
{
    void operator()(SwrContext* c) const { swr_free(&c); }
};

// The frames are taken as sound of 1 / divisor of the rate and resampled up to it: each frame
// becomes divisor frames, and the sound plays slower and lower.
class TapeStage final : public TSpeedStage
{
  public:
    explicit TapeStage(int divisor) : divisor_(divisor)
    {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* s = nullptr;
        if (swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_S16, rate * divisor, &stereo,
                                AV_SAMPLE_FMT_S16, rate, 0, nullptr) >= 0 &&
            swr_init(s) >= 0)
            resampler_.reset(s);
        else
            swr_free(&s);
    }
    int divisor() const override { return divisor_; }
    void process(const std::int16_t* frames, std::size_t count,
                 std::vector<std::int16_t>& out) override
    {
        convert(reinterpret_cast<const std::uint8_t*>(frames), static_cast<int>(count), out);
    }
    void finish(std::vector<std::int16_t>& out) override { convert(nullptr, 0, out); }

  private:
    void convert(const std::uint8_t* in, int count, std::vector<std::int16_t>& out)
    {
        if (!resampler_)
            return;
        const int room = swr_get_out_samples(resampler_.get(), count);
        if (room <= 0)
            return;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(room) * channels);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const std::uint8_t* source[1] = {in};
        const int made = swr_convert(resampler_.get(), &target, room, in ? source : nullptr, count);
        out.resize(at + static_cast<std::size_t>(std::max(made, 0)) * channels);
    }

    int divisor_;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
};

// Stretches the time by the divisor at the same pitch. The stretcher is first given its preferred
// padding of silence, and the frames of its start delay are dropped from what it gives, so its
// first frame out is the first frame put in.
class KeepPitchStage final : public TSpeedStage
{
  public:
    explicit KeepPitchStage(int divisor)
        : divisor_(divisor), stretcher_(stretcher_rate, channels,
                                        RubberBand::RubberBandStretcher::OptionEngineFiner |
                                            RubberBand::RubberBandStretcher::OptionProcessRealTime,
                                        divisor, 1.0)
    {
        stretcher_.setMaxProcessSize(stretch_block);
        for (auto& plane : in_)
            plane.resize(stretch_block, 0.0F);
        for (auto& plane : out_)
            plane.resize(stretch_block);
        for (std::size_t pad = stretcher_.getPreferredStartPad(); pad > 0;)
        {
            const std::size_t n = std::min(pad, stretch_block);
            const float* const planes[channels] = {in_[0].data(), in_[1].data()};
            stretcher_.process(planes, n, false);
            pad -= n;
        }
        to_drop_ = stretcher_.getStartDelay();
    }
    int divisor() const override { return divisor_; }

    void process(const std::int16_t* frames, std::size_t count,
                 std::vector<std::int16_t>& out) override
    {
        while (count > 0)
        {
            const std::size_t n = std::min(count, stretch_block);
            for (std::size_t i = 0; i < n; ++i)
            {
                in_[0][i] = static_cast<float>(frames[i * channels]) / 32768.0F;
                in_[1][i] = static_cast<float>(frames[i * channels + 1]) / 32768.0F;
            }
            const float* const planes[channels] = {in_[0].data(), in_[1].data()};
            stretcher_.process(planes, n, false);
            frames_in_ += n;
            take(out);
            frames += n * channels;
            count -= n;
        }
    }

    // In real-time mode the stretcher gives its last frames only as more comes in: silence is
    // put in until it has given the input's length times the divisor, where the output is cut.
    void finish(std::vector<std::int16_t>& out) override
    {
        const std::size_t wanted = frames_in_ * static_cast<std::size_t>(divisor_);
        std::fill(in_[0].begin(), in_[0].end(), 0.0F);
        std::fill(in_[1].begin(), in_[1].end(), 0.0F);
        const float* const planes[channels] = {in_[0].data(), in_[1].data()};
        for (std::size_t rounds = 0; frames_out_ < wanted && rounds < max_flush_rounds; ++rounds)
        {
            stretcher_.process(planes, stretch_block, false);
            take(out);
        }
        if (frames_out_ > wanted)
            out.resize(out.size() -
                       std::min(frames_out_ - wanted, out.size() / channels) * channels);
        frames_out_ = wanted;
    }

  private:
    void take(std::vector<std::int16_t>& out)
    {
        for (;;)
        {
            const int available = stretcher_.available();
            if (available <= 0)
                return;
            const std::size_t n = std::min(static_cast<std::size_t>(available), stretch_block);
            float* const planes[channels] = {out_[0].data(), out_[1].data()};
            const std::size_t got = stretcher_.retrieve(planes, n);
            const std::size_t dropped = std::min(got, to_drop_);
            to_drop_ -= dropped;
            frames_out_ += got - dropped;
            for (std::size_t i = dropped; i < got; ++i)
                for (int c = 0; c < channels; ++c)
                    out.push_back(to_sample(out_[static_cast<std::size_t>(c)][i]));
        }
    }

    static std::int16_t to_sample(float v)
    {
        return static_cast<std::int16_t>(
            std::lround(std::clamp(v, -1.0F, 32767.0F / 32768.0F) * 32768.0F));
    }

    int divisor_;
    RubberBand::RubberBandStretcher stretcher_;
    std::array<std::vector<float>, channels> in_;
    std::array<std::vector<float>, channels> out_;
    std::size_t to_drop_ = 0;
    std::size_t frames_in_ = 0;
    std::size_t frames_out_ = 0;
};
} // namespace

bool PLAYBACK_is_offered_divisor(int divisor)
{
    return divisor == 1 || divisor == 2 || divisor == 4 || divisor == 8;
}

std::unique_ptr<TSpeedStage> TSpeedStage::make(TPlaybackSpeed speed)
{
    if (!PLAYBACK_is_offered_divisor(speed.divisor) || speed.divisor == 1)
        return std::make_unique<CopyStage>();
    if (speed.mode == TPlaybackMode::keep_pitch)
        return std::make_unique<KeepPitchStage>(speed.divisor);
    return std::make_unique<TapeStage>(speed.divisor);
}

} // namespace velmora
