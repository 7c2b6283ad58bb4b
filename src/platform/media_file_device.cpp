// The media device of a sound file: the stretch player reads the file's decoder on a thread of
// its own, through the speed stage, into the sound output.

#include "platform/media_file_device.h"

#include "platform/media_decoder.h"
#include "platform/stretch_player.h"

#include <optional>

namespace velmora
{

namespace
{
// Frames decoded ahead before the output is started, so its first period is sound.
constexpr TStretchPrime prime = {2048, std::chrono::seconds(5)};
// The shortest loop taken: shorter ones could not be joined without a click.
constexpr std::uint32_t shortest_loop_ms = 20;

// Translates the service's milliseconds into samples of the file's own rate and drives the stretch
// player with them. It owns both the decoder and the player that reads from it.
class MediaFileDevice final : public TMediaDevice
{
  public:
    explicit MediaFileDevice(std::unique_ptr<TSoundDecoder> decoder)
        : decoder_(std::move(decoder)), length_ms_(to_ms(decoder_->length_samples())),
          player_(*decoder_, prime)
    {
    }
    // Playback is paused before the members go, while the decoder is still there.
    ~MediaFileDevice() override { player_.pause(); }

    int set_time_format(int format) override;
    int status(int track, int item, std::uint32_t& value) override;
    int play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to) override;
    int seek(std::uint32_t to) override;
    int stop() override;
    int set_speed(const TPlaybackSpeed& speed) override;
    int set_loop(std::uint32_t from, std::uint32_t to) override;
    int clear_loop() override;

  private:
    std::uint32_t to_ms(std::int64_t samples) const
    {
        // Rounds down: 44143 samples at 44100 Hz are 1000 ms, not 1001.
        return static_cast<std::uint32_t>(samples * 1000 / decoder_->sample_rate());
    }
    // The first sample at or after the millisecond (so that to_ms gives the millisecond back).
    std::int64_t to_sample(std::uint32_t ms) const
    {
        // The length in milliseconds was rounded down, so the end has to map to the true last
        // position. For 44143 samples at 44100 Hz, 1000 ms gives 44143 here; the formula below
        // would give 44100 and drop the tail.
        if (ms >= length_ms_)
            return decoder_->length_samples();
        const std::int64_t rate = decoder_->sample_rate();
        // At 44100 Hz, 1 ms becomes sample 45, which to_ms() turns back into 1. Rounding down
        // would give 44, which reads back as 0.
        return (static_cast<std::int64_t>(ms) * rate + 999) / 1000;
    }

    // The order of these members matters: the length and the player are built from the decoder,
    // and the player is destroyed before it.
    std::unique_ptr<TSoundDecoder> decoder_;
    const std::uint32_t length_ms_;
    TStretchPlayer player_;
};

int MediaFileDevice::set_time_format(int format)
{
    return format == mci::format_milliseconds ? mci::error::none : mci::error::bad_time_format;
}

int MediaFileDevice::status(int track, int item, std::uint32_t& value)
{
    // Tracks 0 and 1 both stand for the whole file.
    if (track > 1)
        return mci::error::outofrange;
    switch (item)
    {
    case mci::status_length:
        value = length_ms_;
        return mci::error::none;
    case mci::status_position:
        value = to_ms(player_.position());
        return mci::error::none;
    case mci::status_number_of_tracks:
        value = 1;
        return mci::error::none;
    case mci::status_mode:
        // A paused device reports mode_stop; mode_pause is not used here.
        value = player_.plays() ? mci::mode_play : mci::mode_stop;
        return mci::error::none;
    case mci::status_media_present:
        value = 1;
        return mci::error::none;
    default:
        return mci::error::unsupported_function;
    }
}

int MediaFileDevice::play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to)
{
    // Paused before the checks, so a refused play also leaves the device silent, and the position
    // read below is that of a paused player.
    player_.pause();
    // Checked in milliseconds because to_sample() would quietly pull a position past the end back
    // to the end.
    if ((use_from && from > length_ms_) || (use_to && to > length_ms_))
        return mci::error::outofrange;
    const std::int64_t start = use_from ? to_sample(from) : player_.position();
    const std::int64_t end = use_to ? to_sample(to) : decoder_->length_samples();
    // Can still happen without from: paused at 5000 ms, a play to 3000 ms is refused. Equal ends
    // pass as an empty range.
    if (start > end)
        return mci::error::outofrange;
    return player_.play(start, end);
}

int MediaFileDevice::set_speed(const TPlaybackSpeed& speed)
{
    return player_.set_speed(speed);
}

int MediaFileDevice::set_loop(std::uint32_t from, std::uint32_t to)
{
    // from >= to is tested first, so the unsigned subtraction cannot wrap. A loop from 100 to 119
    // ms is refused, one from 100 to 120 ms is taken.
    if (from >= to || to > length_ms_ || to - from < shortest_loop_ms)
        return mci::error::outofrange;
    player_.set_loop(TSampleRange{to_sample(from), to_sample(to)});
    return mci::error::none;
}

int MediaFileDevice::clear_loop()
{
    player_.set_loop(std::nullopt);
    return mci::error::none;
}

int MediaFileDevice::seek(std::uint32_t to)
{
    // As in play(), a refused seek still pauses the device.
    player_.pause();
    if (to > length_ms_)
        return mci::error::outofrange;
    player_.seek(to_sample(to));
    return mci::error::none;
}

int MediaFileDevice::stop()
{
    player_.pause();
    return mci::error::none;
}
} // namespace

std::unique_ptr<TMediaDevice> make_file_device(std::uint32_t device_type, const std::string& path,
                                               int& error)
{
    auto decoder = TSoundDecoder::open(path, device_type == mci::devtype_wave_audio, error);
    if (!decoder)
        return nullptr;
    return std::make_unique<MediaFileDevice>(std::move(decoder));
}

} // namespace velmora
