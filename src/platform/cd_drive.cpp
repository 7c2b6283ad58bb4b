// Audio CDs through libcdio: drives and images alike are a CdIo_t, its table of contents and its
// sectors of digital audio.

#include "platform/cd_drive.h"

#include "platform/os.h"
#include "platform/trimmed.h"

#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cstdio>
#include <mutex>

namespace velmora
{

namespace
{
std::vector<std::string>& image_list()
{
    static std::vector<std::string> images;
    return images;
}

// libcdio's own log handler ends the program on an error (a damaged image, a folder named as an
// image), and warns on stderr about every oddity of an image each time it is opened, while the
// disc in the drive is looked at every few seconds. Errors are only told; the calls that met
// them fail.
void log_libcdio_message(cdio_log_level_t level, const char* message)
{
    if (level >= CDIO_LOG_ERROR)
        std::fprintf(stderr, "libcdio: %s\n", message);
}

void use_own_libcdio_log()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(log_libcdio_message); });
}

std::vector<std::string> optical_drives()
{
    use_own_libcdio_log();
    return os::optical_drive_paths();
}

struct CdioCloser
{
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

bool is_image(CdIo_t* cdio)
{
    const driver_id_t driver = cdio_get_driver_id(cdio);
    return driver == DRIVER_BINCUE || driver == DRIVER_NRG || driver == DRIVER_CDRDAO;
}

int read_sector_by_sector(CdIo_t* cdio, std::int32_t lba, int count, std::uint8_t* out)
{
    for (int i = 0; i < count; ++i)
        if (cdio_read_audio_sectors(cdio,
                                    out + static_cast<std::ptrdiff_t>(i) * CD_bytes_per_sector,
                                    lba + i, 1) != DRIVER_OP_SUCCESS)
            return i;
    return count;
}
} // namespace

std::vector<std::string> CD_audio_drives()
{
    std::vector<std::string> drives = optical_drives();
    const auto& images = CD_image_list();
    drives.insert(drives.end(), images.begin(), images.end());
    return drives;
}

std::vector<std::string> CD_parse_image_list(std::string_view value)
{
    std::vector<std::string> images;
    while (!value.empty())
    {
        const auto separator = value.find(';');
        const auto path = trimmed(value.substr(0, separator));
        if (!path.empty())
            images.emplace_back(path);
        if (separator == std::string_view::npos)
            break;
        value.remove_prefix(separator + 1);
    }
    return images;
}

void CD_set_image_list(std::vector<std::string> images)
{
    image_list() = std::move(images);
}

const std::vector<std::string>& CD_image_list()
{
    return image_list();
}

struct TCdDisc::Impl
{
    std::string drive;
    CdioHandle cdio;
    bool image = false;
};

TCdDisc::TCdDisc() : impl_(std::make_unique<Impl>()) {}
TCdDisc::~TCdDisc() = default;

std::unique_ptr<TCdDisc> TCdDisc::open(const std::string& drive)
{
    if (drive.empty())
        return nullptr; // libcdio would take its default drive instead
    use_own_libcdio_log();
    std::unique_ptr<TCdDisc> disc(new TCdDisc());
    disc->impl_->drive = drive;
    disc->impl_->cdio.reset(cdio_open(drive.c_str(), DRIVER_UNKNOWN));
    const auto& images = CD_image_list();
    if (!disc->impl_->cdio && std::find(images.begin(), images.end(), drive) == images.end())
        return nullptr;
    disc->impl_->image = is_image(disc->impl_->cdio.get());
    disc->read_table_of_contents();
    return disc;
}

bool TCdDisc::refresh()
{
    impl_->cdio.reset(); // libcdio keeps the table of contents it read first
    impl_->cdio.reset(cdio_open(impl_->drive.c_str(), DRIVER_UNKNOWN));
    impl_->image = impl_->cdio && is_image(impl_->cdio.get());
    read_table_of_contents();
    return media_present();
}

void TCdDisc::read_table_of_contents()
{
    tracks_.clear();
    end_ = 0;
    CdIo_t* cdio = impl_->cdio.get();
    if (!cdio)
        return;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return;
    const lsn_t lead_out = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (lead_out == CDIO_INVALID_LSN)
        return;
    for (int number = first; number < first + count; ++number)
    {
        const auto t = static_cast<track_t>(number);
        const lsn_t start = cdio_get_track_lsn(cdio, t);
        if (start == CDIO_INVALID_LSN)
            return void(tracks_.clear());
        tracks_.push_back({number, start, 0, cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO});
    }
    // A track lasts until the next one starts; an image shorter than its CUE sheet says ends
    // its tracks early, and tracks that start beyond its data have no length.
    for (std::size_t i = 0; i < tracks_.size(); ++i)
    {
        const std::int32_t next = i + 1 < tracks_.size() ? tracks_[i + 1].start : lead_out;
        tracks_[i].length = std::max(0, std::min(next, lead_out) - tracks_[i].start);
    }
    end_ = lead_out;
}

const TCdTrack* TCdDisc::track(int number) const
{
    for (const auto& t : tracks_)
        if (t.number == number)
            return &t;
    return nullptr;
}

int TCdDisc::read_audio(std::int32_t lba, int count, std::uint8_t* out)
{
    CdIo_t* cdio = impl_->cdio.get();
    if (!cdio || lba < 0 || lba >= end_ || count <= 0)
        return 0;
    count = std::min(count, end_ - lba);
    if (impl_->image)
    {
        // An image's reads succeed as long as any byte is there, so a file cut short after it
        // was opened shows only sector by sector; what is missing of a last, partial sector
        // reads as silence.
        std::fill_n(out, static_cast<std::size_t>(count) * CD_bytes_per_sector, std::uint8_t{0});
        return read_sector_by_sector(cdio, lba, count, out);
    }
    // A drive reads many sectors in one request, and fails it as a whole.
    if (cdio_read_audio_sectors(cdio, out, lba, static_cast<std::uint32_t>(count)) ==
        DRIVER_OP_SUCCESS)
        return count;
    return read_sector_by_sector(cdio, lba, count, out);
}

std::optional<TCdSectorRange> CD_stretch_sectors(const TCdDisc& disc, int track, int start_ms,
                                                 int length_ms)
{
    const TCdTrack* audio = disc.track(track);
    if (!audio || !audio->is_audio)
        return std::nullopt;
    const std::int32_t track_end = std::min(audio->start + audio->length, disc.end());
    const std::int32_t first = std::min<std::int32_t>(
        audio->start + static_cast<std::int32_t>(std::int64_t{std::max(start_ms, 0)} *
                                                 CD_sectors_per_second / 1000),
        track_end);
    const std::int32_t end =
        length_ms > 0
            ? std::min<std::int32_t>(
                  first + static_cast<std::int32_t>(
                              (std::int64_t{length_ms} * CD_sectors_per_second + 999) / 1000),
                  track_end)
            : track_end;
    return TCdSectorRange{first, end};
}

} // namespace velmora
