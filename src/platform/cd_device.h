#pragma once
// The media device of an audio-CD drive (or of a CD image standing in for one): track lengths
// and positions in MSF and TMSF, the disc's table of contents, and playing a range of it by its
// digital audio through the program's sound output.
//
// Positions: a track's position is its start on the disc, two seconds of lead-in included
// (00:02:00 in MSF for the first track of most discs); the device's position is what the output
// has played. Lengths are given in MSF in the TMSF format too. A TMSF position past its track's
// end means the track's end; an MSF position past the disc's end means the disc's end.

#include "platform/media_devices.h"

#include <memory>

namespace velmora
{

// ordinal: 0-based among CD_audio_drives(). error: 0, or an mci::error code: no such drive:
// invalid_device_id; a drive the system cannot open: hardware. A drive without a disc (and an
// image whose file is missing or unreadable) opens and answers media present = 0 (and
// device_not_ready to the questions about tracks), so the player says there is no disc.
std::unique_ptr<TMediaDevice> make_cd_device(int ordinal, int& error);

} // namespace velmora
