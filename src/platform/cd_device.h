#pragma once
// The media device of an audio-CD drive (or of a CD image standing in for one): track lengths
// and positions in MSF and TMSF, the disc's table of contents, and playing a range of it by its
// digital audio through the program's sound output.

#include "platform/media_devices.h"

#include <memory>

namespace velmora
{

// ordinal: 0-based among CD_audio_drives(). error: 0, or an mci::error code (no such drive:
// invalid_device_id; the drive cannot be opened: cannot_load_driver). A drive without a disc
// opens and answers media present = 0.
std::unique_ptr<MediaDevice> make_cd_device(int ordinal, int& error);

} // namespace velmora
