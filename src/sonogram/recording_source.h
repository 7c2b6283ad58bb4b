#pragma once
// The sonogram source of a recording of the collection, found as its sound bar finds what it
// plays: its own sound file below "tapes", the file of its audio-CD track when the CD is kept as
// files (on the disc or copied to the hard disk), else its stretch of the audio CD in the drive.

#include "sonogram/sonogram.h"

#include <optional>
#include <string>

namespace velmora
{

struct Tcupaitem;

// cd_drive: the drive or CD image of the audio CDs, as CD_audio_drives() lists them (the sound
// bars' chosen drive). Finding a file may ask for the collection's folder, so call it on the
// interface thread; nullopt when there is no file to be found, the user cancelled, or the item
// has no recording.
std::optional<TSonogramSource> sonogram_source_of(const Tcupaitem& item,
                                                  const std::string& cd_drive);

} // namespace velmora
