#pragma once
// Reading an audio CD's tracks for keeping on the hard disk: through libcdio-paranoia, which
// reads every stretch more than once, fixes jitter and retries a sector that does not read, so
// that a copy holds what the disc holds or tells that it could not.

#include "platform/cd_drive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmora
{

enum class TCdTrackRead
{
    whole,      // every sector of the track was handed over
    stopped,    // the receiver asked to stop
    unreadable, // a sector did not read after all the retries (a scratch, the disc taken out)
};

class TCdTrackReader
{
  public:
    // The drive's device path or a CD image's path, as CD_audio_drives() gives them. nullptr when
    // it cannot be opened or holds no audio disc.
    static std::unique_ptr<TCdTrackReader> open(const std::string& drive);
    ~TCdTrackReader();
    TCdTrackReader(const TCdTrackReader&) = delete;
    TCdTrackReader& operator=(const TCdTrackReader&) = delete;

    // Receives each sector in order (CD_bytes_per_sector bytes of little-endian 16-bit stereo
    // samples); returns false to stop.
    using TSectorReceiver = std::function<bool(const std::uint8_t* sector)>;
    // Reads the track's sectors, retrying each up to the given number of times.
    TCdTrackRead read(const TCdTrack& track, const TSectorReceiver& receive, int retries = 20);

  private:
    TCdTrackReader();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
