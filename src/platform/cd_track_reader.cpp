// libcdio-paranoia over a CdIo_t of its own: the cdda layer reads the disc, paranoia checks the
// overlapping reads and retries.

#include "platform/cd_track_reader.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cstring>
#include <vector>

namespace velmora
{

namespace
{
// paranoia's callback takes no argument of the caller's: what it tells about the read in progress
// is kept for the thread that reads.
thread_local bool sector_given_up = false;

void note_read_event(long /*offset*/, paranoia_cb_mode_t event)
{
    if (event == PARANOIA_CB_SKIP)
        sector_given_up = true;
}

// paranoia retries a sector that reads wrong, but keeps trying one that does not read at all (a
// deep scratch, the disc taken out): the sector is first read plainly, as often as paranoia would
// try it. The plain reads go through a disc of their own: the cdda layer's reads of an image
// answer from what it has read before.
bool sector_reads(TCdDisc& disc, std::int32_t lba, int retries, std::uint8_t* scratch)
{
    for (int attempt = 0; attempt <= retries; ++attempt)
        if (disc.read_audio(lba, 1, scratch) == 1)
            return true;
    return false;
}

// paranoia's samples are in the machine's byte order, which is little-endian like a disc's.
static_assert(sizeof(std::int16_t) * 2 * CD_frames_per_sector == CD_bytes_per_sector);
} // namespace

struct TCdTrackReader::Impl
{
    std::unique_ptr<TCdDisc> plain;
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;

    ~Impl()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive)
            cdio_cddap_close_no_free_cdio(drive);
        if (cdio)
            cdio_destroy(cdio);
    }
};

TCdTrackReader::TCdTrackReader() : impl_(std::make_unique<Impl>()) {}
TCdTrackReader::~TCdTrackReader() = default;

std::unique_ptr<TCdTrackReader> TCdTrackReader::open(const std::string& drive)
{
    if (drive.empty())
        return nullptr; // libcdio would take its default drive instead
    std::unique_ptr<TCdTrackReader> reader(new TCdTrackReader());
    Impl& impl = *reader->impl_;
    impl.plain = TCdDisc::open(drive);
    if (!impl.plain || !impl.plain->media_present())
        return nullptr;
    impl.cdio = cdio_open(drive.c_str(), DRIVER_UNKNOWN);
    if (!impl.cdio)
        return nullptr;
    impl.drive = cdio_cddap_identify_cdio(impl.cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!impl.drive)
        return nullptr;
    cdio_cddap_verbose_set(impl.drive, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
    if (cdio_cddap_open(impl.drive) != 0)
        return nullptr;
    impl.paranoia = cdio_paranoia_init(impl.drive);
    if (!impl.paranoia)
        return nullptr;
    cdio_paranoia_modeset(impl.paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    return reader;
}

TCdTrackRead TCdTrackReader::read(const TCdTrack& track, const TSectorReceiver& receive,
                                  int retries)
{
    cdrom_paranoia_t* paranoia = impl_->paranoia;
    const std::int32_t end = track.start + track.length;
    cdio_paranoia_set_range(paranoia, track.start, end - 1);
    cdio_paranoia_seek(paranoia, track.start, SEEK_SET);
    std::vector<std::uint8_t> sector(CD_bytes_per_sector);
    for (std::int32_t lba = track.start; lba < end; ++lba)
    {
        if (!sector_reads(*impl_->plain, lba, retries, sector.data()))
            return TCdTrackRead::unreadable;
        sector_given_up = false;
        const std::int16_t* samples =
            cdio_paranoia_read_limited(paranoia, &note_read_event, retries);
        if (!samples || sector_given_up)
            return TCdTrackRead::unreadable;
        std::memcpy(sector.data(), samples, sector.size());
        if (!receive(sector.data()))
            return TCdTrackRead::stopped;
    }
    return TCdTrackRead::whole;
}

} // namespace velmora
