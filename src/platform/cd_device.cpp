// The audio-CD device: the table of contents answers the status questions, and a reader thread
// turns a range of sectors into the sound output's ring.

#include "platform/cd_device.h"

#include "platform/audio_output.h"
#include "platform/cd_drive.h"
#include "platform/frame_source.h"
#include "platform/stretch_player.h"

#include <algorithm>
#include <cstring>

namespace velmora
{

namespace
{
constexpr int sectors_per_minute = 60 * CD_sectors_per_second;
constexpr int read_sectors = 8;
// What the ring holds before the output starts on it, so that the output's first requests never
// find it short (a gap of silence): a fifth of a second. A drive may take seconds to spin up; the
// output waits no longer than ten for the first sector.
constexpr TStretchPrime prime = {16 * CD_frames_per_sector, std::chrono::seconds(10)};
// The shortest loop taken (two sectors): shorter ones could not be joined without a click.
constexpr std::int32_t shortest_loop_sectors = 2;

std::uint32_t msf_of_sectors(std::int64_t sectors)
{
    sectors = std::clamp<std::int64_t>(sectors, 0, 256LL * sectors_per_minute - 1);
    return mci_make_msf(static_cast<int>(sectors / sectors_per_minute),
                        static_cast<int>(sectors / CD_sectors_per_second % 60),
                        static_cast<int>(sectors % CD_sectors_per_second));
}

std::int64_t sectors_of(int minutes, int seconds, int frames)
{
    return static_cast<std::int64_t>(minutes) * sectors_per_minute +
           static_cast<std::int64_t>(seconds) * CD_sectors_per_second + frames;
}

bool is_valid_msf(int seconds, int frames)
{
    return seconds < 60 && frames < CD_sectors_per_second;
}

std::int64_t milliseconds_of_sectors(std::int64_t sectors)
{
    return sectors * 1000 / CD_sectors_per_second;
}

// The disc's audio as a frame source: a sample is a frame of the disc (588 a sector) counted from
// its first sector, read up to the end of the run of audio tracks being played.
class CdAudioSource final : public TFrameSource
{
  public:
    explicit CdAudioSource(TCdDisc& disc) : disc_(disc) {}

    // Where reading stops: the end of the audio that is played.
    void set_end_sector(std::int32_t end) { end_ = frames_of(end); }

    int sample_rate() const override { return AUDIO_sample_rate; }
    std::int64_t length_samples() const override { return end_; }
    std::int64_t samples_of_output_frames(std::int64_t frames) const override { return frames; }
    void start(std::int64_t from, std::int64_t to) override
    {
        next_ = from;
        to_ = std::min(to, end_);
        reached_end_ = next_ >= to_;
    }
    bool decode(std::vector<std::int16_t>& out) override;
    bool reached_end() const override { return reached_end_; }

    static std::int64_t frames_of(std::int32_t sectors)
    {
        return static_cast<std::int64_t>(sectors) * CD_frames_per_sector;
    }

  private:
    TCdDisc& disc_;
    std::int64_t end_ = 0;
    std::int64_t next_ = 0;
    std::int64_t to_ = 0;
    bool reached_end_ = false;
    std::vector<std::uint8_t> bytes_ =
        std::vector<std::uint8_t>(static_cast<std::size_t>(read_sectors) * CD_bytes_per_sector);
};

// Samples on a disc are little-endian 16-bit, as they are on the machines the program runs on.
bool CdAudioSource::decode(std::vector<std::int16_t>& out)
{
    if (next_ >= to_)
        return false;
    const auto sector = static_cast<std::int32_t>(next_ / CD_frames_per_sector);
    const auto last = static_cast<std::int32_t>((to_ - 1) / CD_frames_per_sector);
    const int count = std::min(read_sectors, last - sector + 1);
    const int read = disc_.read_audio(sector, count, bytes_.data());
    const std::int64_t skip = next_ - frames_of(sector);
    const std::int64_t frames =
        std::max<std::int64_t>(0, std::min(frames_of(sector + read), to_) - next_);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(frames) * AUDIO_channels);
    std::memcpy(out.data() + at, bytes_.data() + skip * AUDIO_channels * sizeof(std::int16_t),
                static_cast<std::size_t>(frames) * AUDIO_channels * sizeof(std::int16_t));
    next_ += frames;
    if (read < count)
    {
        to_ = next_; // the disc (or the image) ends early: the stretch ends here
        return false;
    }
    reached_end_ = next_ >= to_;
    return !reached_end_;
}

class CdMediaDevice final : public TMediaDevice
{
  public:
    explicit CdMediaDevice(std::unique_ptr<TCdDisc> disc)
        : disc_(std::move(disc)), source_(*disc_), player_(source_, prime)
    {
        if (disc_->media_present())
            set_position(disc_->tracks().front().start);
    }
    ~CdMediaDevice() override { player_.pause(); }

    int set_time_format(int format) override
    {
        if (format != mci::format_milliseconds && format != mci::format_msf &&
            format != mci::format_tmsf)
            return mci::error::bad_time_format;
        format_ = format;
        return mci::error::none;
    }

    int status(int track, int item, std::uint32_t& value) override
    {
        switch (item)
        {
        case mci::status_media_present:
            value = media_present() ? 1 : 0;
            return mci::error::none;
        case mci::status_mode:
            value = !disc_->media_present() ? mci::mode_not_ready
                    : is_playing()          ? mci::mode_play
                                            : mci::mode_stop;
            return mci::error::none;
        case mci::status_number_of_tracks:
            return answer_about_disc(
                [&]
                {
                    value = static_cast<std::uint32_t>(disc_->tracks().size());
                    return mci::error::none;
                });
        case mci::status_length:
            return answer_about_disc([&] { return length(track, value); });
        case mci::status_position:
            return answer_about_disc([&] { return position(track, value); });
        case mci::status_track_type:
            return answer_about_disc([&] { return track_type(track, value); });
        default:
            return mci::error::unsupported_function;
        }
    }

    int play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to) override
    {
        if (!disc_->media_present())
            return mci::error::device_not_ready;
        std::int32_t first = current_sector();
        std::int32_t end = disc_->end();
        if (use_from)
            if (const int error = sector_of(from, first))
                return error;
        if (use_to)
            if (const int error = sector_of(to, end))
                return error;
        if (first > end)
            return mci::error::outofrange;
        player_.pause();
        source_.set_end_sector(audio_end(first));
        return player_.play(CdAudioSource::frames_of(first),
                            CdAudioSource::frames_of(std::min(end, audio_end(first))));
    }

    int seek(std::uint32_t to) override
    {
        if (!disc_->media_present())
            return mci::error::device_not_ready;
        std::int32_t sector = 0;
        if (const int error = sector_of(to, sector))
            return error;
        set_position(sector);
        return mci::error::none;
    }

    int stop() override
    {
        player_.pause();
        return mci::error::none;
    }

    int set_speed(const TPlaybackSpeed& speed) override { return player_.set_speed(speed); }

    // from..to in the current time format, within one run of audio tracks.
    int set_loop(std::uint32_t from, std::uint32_t to) override
    {
        if (!disc_->media_present())
            return mci::error::device_not_ready;
        std::int32_t first = 0;
        std::int32_t end = 0;
        if (const int error = sector_of(from, first))
            return error;
        if (const int error = sector_of(to, end))
            return error;
        if (end - first < shortest_loop_sectors || end > audio_end(first))
            return mci::error::outofrange;
        player_.set_loop(
            TSampleRange{CdAudioSource::frames_of(first), CdAudioSource::frames_of(end)});
        return mci::error::none;
    }

    int clear_loop() override
    {
        player_.set_loop(std::nullopt);
        return mci::error::none;
    }

  private:
    template <typename Answer> int answer_about_disc(Answer answer)
    {
        return disc_->media_present() ? answer() : mci::error::device_not_ready;
    }

    // Asking whether a disc is there looks again: it may have been changed. Not while a range is
    // being read from it.
    bool media_present()
    {
        if (is_playing())
            return true;
        player_.pause();
        const std::int32_t at = current_sector();
        const bool present = disc_->refresh();
        set_position(present ? std::clamp(at, disc_->tracks().front().start, disc_->end()) : 0);
        return present;
    }

    bool is_playing() const { return player_.plays(); }

    void set_position(std::int32_t sector) { player_.seek(CdAudioSource::frames_of(sector)); }

    // The sector the output has got to, or where the next play begins.
    std::int32_t current_sector()
    {
        return static_cast<std::int32_t>(player_.position() / CD_frames_per_sector);
    }

    // The end of the run of audio tracks that holds the sector: a data track is not played.
    std::int32_t audio_end(std::int32_t sector) const
    {
        std::int32_t end = sector;
        for (const auto& t : disc_->tracks())
        {
            if (t.start + t.length <= sector)
                continue;
            if (!t.is_audio)
                break;
            end = t.start + t.length;
        }
        return end;
    }

    // The track that holds the sector; the last track for the lead-out.
    const TCdTrack& track_of(std::int32_t sector) const
    {
        const auto& tracks = disc_->tracks();
        auto after =
            std::upper_bound(tracks.begin(), tracks.end(), sector,
                             [](std::int32_t s, const TCdTrack& t) { return s < t.start; });
        return after == tracks.begin() ? tracks.front() : *std::prev(after);
    }

    std::uint32_t position_value(std::int32_t sector) const
    {
        if (format_ == mci::format_tmsf)
        {
            const TCdTrack& t = track_of(sector);
            const auto into = std::max(0, sector - t.start);
            const auto msf = msf_of_sectors(into);
            return mci_make_tmsf(t.number, mci_msf_minute(msf), mci_msf_second(msf),
                                 mci_msf_frame(msf));
        }
        return length_value(static_cast<std::int64_t>(sector) + CD_msf_offset_sectors);
    }

    // Lengths are MSF in the TMSF format as well.
    std::uint32_t length_value(std::int64_t sectors) const
    {
        if (format_ == mci::format_milliseconds)
            return static_cast<std::uint32_t>(milliseconds_of_sectors(sectors));
        return msf_of_sectors(sectors);
    }

    // A position in the current time format as a sector, kept on the disc (TMSF: in its track).
    int sector_of(std::uint32_t value, std::int32_t& sector) const
    {
        std::int64_t s = 0;
        if (format_ == mci::format_tmsf)
        {
            const TCdTrack* t = disc_->track(mci_tmsf_track(value));
            if (!t || !is_valid_msf(mci_tmsf_second(value), mci_tmsf_frame(value)))
                return mci::error::outofrange;
            const auto into =
                sectors_of(mci_tmsf_minute(value), mci_tmsf_second(value), mci_tmsf_frame(value));
            s = t->start + std::min<std::int64_t>(into, t->length);
        }
        else if (format_ == mci::format_msf)
        {
            if (!is_valid_msf(mci_msf_second(value), mci_msf_frame(value)))
                return mci::error::outofrange;
            s = sectors_of(mci_msf_minute(value), mci_msf_second(value), mci_msf_frame(value)) -
                CD_msf_offset_sectors;
        }
        else
        {
            s = static_cast<std::int64_t>(value) * CD_sectors_per_second / 1000 -
                CD_msf_offset_sectors;
        }
        sector = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(s, disc_->tracks().front().start, disc_->end()));
        return mci::error::none;
    }

    int length(int track, std::uint32_t& value) const
    {
        if (track == 0)
        {
            value = length_value(disc_->end() - disc_->tracks().front().start);
            return mci::error::none;
        }
        const TCdTrack* t = disc_->track(track);
        if (!t)
            return mci::error::outofrange;
        value = length_value(t->length);
        return mci::error::none;
    }

    int position(int track, std::uint32_t& value)
    {
        if (track == 0)
        {
            value = position_value(current_sector());
            return mci::error::none;
        }
        const TCdTrack* t = disc_->track(track);
        if (!t)
            return mci::error::outofrange;
        value = position_value(t->start);
        return mci::error::none;
    }

    int track_type(int track, std::uint32_t& value) const
    {
        const TCdTrack* t = disc_->track(track);
        if (!t)
            return mci::error::outofrange;
        value = t->is_audio ? mci::track_audio : mci::track_other;
        return mci::error::none;
    }

    std::unique_ptr<TCdDisc> disc_;
    CdAudioSource source_;
    TStretchPlayer player_; // after the source it reads
    int format_ = mci::format_msf;
};

} // namespace

std::unique_ptr<TMediaDevice> make_cd_device(int ordinal, int& error)
{
    const auto drives = CD_audio_drives();
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= drives.size())
    {
        error = mci::error::invalid_device_id;
        return nullptr;
    }
    const std::string& drive = drives[static_cast<std::size_t>(ordinal)];
    auto disc = TCdDisc::open(drive);
    if (!disc)
    {
        // A drive the system cannot open is a fault of the drive, which the player reports
        // (images never get here: a missing one is a drive without a disc).
        error = mci::error::hardware;
        return nullptr;
    }
    error = mci::error::none;
    return std::make_unique<CdMediaDevice>(std::move(disc));
}

} // namespace velmora
