/*
 * Feeds the sonogram with one-channel samples, from a decoded sound file or from raw audio-CD
 * sectors, behind one reading interface. The opening function picks the reader by the source's
 * kind and hands it an opened decoder or disc, which the reader then owns. The caller reads piece
 * after piece until it gets false, and only then is cut_short settled. The expected length is
 * fixed at the start, so a stretch that ends early can be recognised.
 */
#include "sonogram/sample_reader.h"

#include "platform/cd_drive.h"
#include "platform/media_decoder.h"

#include <algorithm>

namespace velmora
{

namespace
{

constexpr float full_scale = 32768.0F;

// Averages each pair of samples and scales it: 16384 and 0 give 16384 / 65536 = 0.25. What out
// already holds is kept, since compute_sonogram leaves samples for later frames there.
void append_mono(const std::int16_t* stereo, std::size_t frames, std::vector<float>& out)
{
    const std::size_t first = out.size();
    out.resize(first + frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[first + i] =
            (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) /
            (2.0F * full_scale);
}

// Computed in 64 bits, because 60000 ms at 44100 Hz is 2646000000 before the division, too much
// for a 32-bit int.
std::int64_t samples_of_ms(std::int64_t ms, int rate)
{
    return ms * rate / 1000;
}

class TFileSampleReader final : public TMonoSampleReader
{
  public:
    TFileSampleReader(std::unique_ptr<TSoundDecoder> decoder, int start_ms, int length_ms)
        : decoder_(std::move(decoder))
    {
        const int rate = decoder_->sample_rate();
        // A file cut short keeps the length its header says; only what is left is decoded.
        const std::int64_t length = decoder_->declared_length_samples();
        // With 480000 samples declared at 48000 Hz, 300000 of them decodable, a start of 5000 ms
        // and no length, from is 240000 and to is 480000. That makes 240000 * 44100 / 48000 =
        // 220500 expected samples, though decoding ends at 300000.
        const std::int64_t from = std::min(samples_of_ms(std::max(start_ms, 0), rate), length);
        const std::int64_t to =
            length_ms > 0 ? std::min(from + samples_of_ms(length_ms, rate), length) : length;
        const std::int64_t decodable_to = std::min(to, decoder_->length_samples());
        expected_ = (to - from) * SON_sample_rate / std::max(rate, 1);
        data_missing_ = decodable_to < to;
        // The start is held to the decodable end, so a stretch lying wholly in the missing part
        // becomes an empty range.
        decoder_->start(std::min(from, decodable_to), decodable_to);
    }

    std::int64_t expected_samples() const override { return expected_; }

    bool read(std::vector<float>& out) override
    {
        if (over_)
            return false;
        stereo_.clear();
        if (!decoder_->decode(stereo_))
        {
            // Samples delivered along with the final false are still appended below; the next call
            // then returns at once.
            over_ = true;
            cut_short_ = data_missing_ || !decoder_->reached_end();
        }
        append_mono(stereo_.data(), stereo_.size() / 2, out);
        return !stereo_.empty();
    }

    bool cut_short() const override { return cut_short_; }

  private:
    std::unique_ptr<TSoundDecoder> decoder_;
    std::vector<std::int16_t> stereo_;
    std::int64_t expected_ = 0;
    bool data_missing_ = false;
    bool over_ = false;
    bool cut_short_ = false;
};

// Sectors are read a few at a time so a stop request is seen soon.
constexpr int sectors_a_read = 32;

class TCdSampleReader final : public TMonoSampleReader
{
  public:
    TCdSampleReader(std::unique_ptr<TCdDisc> disc, std::int32_t first, std::int32_t end)
        : disc_(std::move(disc)), next_(first), end_(end),
          expected_(std::int64_t{end - first} * CD_frames_per_sector),
          bytes_(static_cast<std::size_t>(sectors_a_read) * CD_bytes_per_sector)
    {
    }

    std::int64_t expected_samples() const override { return expected_; }

    bool read(std::vector<float>& out) override
    {
        if (next_ >= end_ || cut_short_)
            return false;
        const int count = std::min<std::int32_t>(sectors_a_read, end_ - next_);
        // A failed read counts as 0 sectors, so next_ never moves back; a partial one is still
        // appended before the stretch is marked as cut short.
        const int read = std::max(disc_->read_audio(next_, count, bytes_.data()), 0);
        // The samples are little-endian, as the processors the program runs on.
        append_mono(reinterpret_cast<const std::int16_t*>(bytes_.data()),
                    static_cast<std::size_t>(read) * CD_frames_per_sector, out);
        next_ += read;
        if (read < count)
            cut_short_ = true;
        return read > 0;
    }

    bool cut_short() const override { return cut_short_; }

  private:
    std::unique_ptr<TCdDisc> disc_;
    std::int32_t next_;
    std::int32_t end_;
    std::int64_t expected_;
    std::vector<std::uint8_t> bytes_;
    bool cut_short_ = false;
};

std::unique_ptr<TMonoSampleReader> open_cd_reader(const TSonogramSource& source)
{
    auto disc = TCdDisc::open(source.path);
    if (!disc || !disc->media_present())
        return nullptr;
    const std::optional<TCdSectorRange> stretch =
        CD_stretch_sectors(*disc, source.track, source.start_ms, source.length_ms);
    if (!stretch)
        return nullptr;
    return std::make_unique<TCdSampleReader>(std::move(disc), stretch->first, stretch->end);
}

} // namespace

std::unique_ptr<TMonoSampleReader> open_mono_sample_reader(const TSonogramSource& source)
{
    if (source.kind == TSonogramSource::TKind::audio_cd)
        return open_cd_reader(source);
    int error = 0;
    auto decoder = TSoundDecoder::open(source.path, false, error);
    if (!decoder)
        return nullptr;
    return std::make_unique<TFileSampleReader>(std::move(decoder), source.start_ms,
                                               source.length_ms);
}

} // namespace velmora
