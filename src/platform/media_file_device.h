#pragma once
// The media device of a sound file: FFmpeg decodes it on a thread of its own into the ring of
// the program's sound output. Lengths and positions are milliseconds (the only time format a
// file device takes).

#include "platform/media_devices.h"

#include <memory>
#include <string>

namespace velmora
{

// device_type: devtype_wave_audio (WAVE files only: PCM or MPEG layer 3 inside) or devtype_any
// (whatever FFmpeg can decode). error: 0, or file_not_found, invalid_file, cannot_load_driver
// (the decoder is missing) as mci::error says.
std::unique_ptr<TMediaDevice> make_file_device(std::uint32_t device_type, const std::string& path,
                                               int& error);

} // namespace velmora
