// The audio-CD device: the table of contents answers the status questions, and a reader thread
// turns a range of sectors into the sound output's ring.

#include "platform/cd_device.h"

#include "platform/audio_output.h"
#include "platform/cd_drive.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace velmora
{

namespace
{
constexpr int sectors_per_minute = 60 * CD_sectors_per_second;
constexpr int read_sectors = 8;
// What the ring holds before the output starts on it, so that the output's first requests never
// find it short (a gap of silence): a fifth of a second.
constexpr std::size_t prefill_frames = 16 * CD_frames_per_sector;
// A drive may take seconds to spin up; the output waits no longer than this for the first sector.
constexpr auto prefill_timeout = std::chrono::seconds(10);
constexpr auto ring_full_wait = std::chrono::milliseconds(5);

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

// Reads sectors [first, end) into its stream on a thread of its own, until the end, a sector
// that cannot be read, or stop.
class SectorReader
{
  public:
    SectorReader(TCdDisc& disc, std::int32_t first, std::int32_t end)
        : disc_(disc), first_(first), end_(end), thread_([this] { run(); })
    {
    }
    ~SectorReader()
    {
        stop_ = true;
        thread_.join();
    }
    SectorReader(const SectorReader&) = delete;
    SectorReader& operator=(const SectorReader&) = delete;

    TAudioStream& stream() { return stream_; }
    const TAudioStream& stream() const { return stream_; }
    // Returns when the ring holds enough to start the output on, or the stretch is all in it.
    void wait_until_ready()
    {
        std::unique_lock lock(mutex_);
        progress_.wait_for(lock, prefill_timeout,
                           [this] {
                               return stream_.ring().finished() ||
                                      stream_.ring().queued_frames() >= prefill_frames;
                           });
    }
    // The sector the output has got to.
    std::int32_t played_sector() const
    {
        const auto sectors = stream_.frames_played() / CD_frames_per_sector;
        return first_ + static_cast<std::int32_t>(std::min<std::uint64_t>(
                            sectors, static_cast<std::uint64_t>(end_ - first_)));
    }

  private:
    void run()
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(read_sectors) *
                                        CD_bytes_per_sector);
        std::vector<std::int16_t> frames(bytes.size() / sizeof(std::int16_t));
        for (std::int32_t sector = first_; sector < end_ && !stop_;)
        {
            const int count = std::min(read_sectors, end_ - sector);
            const int read = disc_.read_audio(sector, count, bytes.data());
            hand_over(bytes.data(), frames.data(),
                      static_cast<std::size_t>(read) * CD_frames_per_sector);
            if (read < count)
                break; // the disc (or the image) ends early: the stretch ends here
            sector += read;
        }
        stream_.ring().mark_finished();
        tell_progress();
    }

    void tell_progress()
    {
        std::lock_guard lock(mutex_);
        progress_.notify_all();
    }

    // Samples on a disc are little-endian 16-bit, as they are on the machines the program runs on.
    void hand_over(const std::uint8_t* bytes, std::int16_t* frames, std::size_t frame_count)
    {
        std::memcpy(frames, bytes, frame_count * 2 * sizeof(std::int16_t));
        std::size_t done = 0;
        while (done < frame_count && !stop_)
        {
            done += stream_.ring().write(frames + 2 * done, frame_count - done);
            tell_progress();
            if (done < frame_count)
                std::this_thread::sleep_for(ring_full_wait);
        }
    }

    TCdDisc& disc_;
    const std::int32_t first_;
    const std::int32_t end_;
    TAudioStream stream_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable progress_;
    std::thread thread_; // last: starts when everything it uses is there
};

class CdMediaDevice final : public TMediaDevice
{
  public:
    explicit CdMediaDevice(std::unique_ptr<TCdDisc> disc) : disc_(std::move(disc))
    {
        if (disc_->media_present())
            position_ = disc_->tracks().front().start;
    }
    ~CdMediaDevice() override { stop_playing(); }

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
        stop_playing();
        position_ = first;
        reader_ = std::make_unique<SectorReader>(*disc_, first, std::min(end, audio_end(first)));
        reader_->wait_until_ready();
        if (const int error = TAudioOutput::instance().start(reader_->stream()))
        {
            reader_.reset();
            return error;
        }
        return mci::error::none;
    }

    int seek(std::uint32_t to) override
    {
        if (!disc_->media_present())
            return mci::error::device_not_ready;
        std::int32_t sector = 0;
        if (const int error = sector_of(to, sector))
            return error;
        stop_playing();
        position_ = sector;
        return mci::error::none;
    }

    int stop() override
    {
        stop_playing();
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
        stop_playing();
        const bool present = disc_->refresh();
        position_ =
            present ? std::clamp(position_, disc_->tracks().front().start, disc_->end()) : 0;
        return present;
    }

    bool is_playing() const
    {
        return reader_ && !reader_->stream().played_out() &&
               TAudioOutput::instance().is_playing(reader_->stream());
    }

    // Ends a play (or what is left of one that has ended); the position stays where the output was.
    void stop_playing()
    {
        if (!reader_)
            return;
        TAudioOutput::instance().stop(reader_->stream());
        position_ = reader_->played_sector();
        reader_.reset();
    }

    std::int32_t current_sector() const { return reader_ ? reader_->played_sector() : position_; }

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

    int position(int track, std::uint32_t& value) const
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
    int format_ = mci::format_msf;
    std::int32_t position_ = 0; // where the device stands while it does not play
    std::unique_ptr<SectorReader> reader_;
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
