#pragma once
// The sound of a stretch of an audio CD as an MP3 file's frames, for the players that play only
// files: the samples of the stretch, from the CD's track file when its tracks are files (on the
// disc or copied to the hard disk), else read through libcdio from the disc in the drive chosen
// for audio CDs once it is the recording's CD; then encoded by LAME.

#include <string>

namespace velmora
{

class TDiscCheck;
class TMP3MemoryStream;
struct Tcutpart;

// Where the stretches of CDs that are not files are read from.
struct TAudioCdSource
{
    std::string drive;                // a drive's device or a CD image; empty: none is chosen
    TDiscCheck* disc_check = nullptr; // asked when the disc is another; none: it must be the CD
};

inline constexpr int MP3_audio_cd_bitrate_kbps = 192;

// The stretch's MPEG frames. False when the drive holds no disc (told), holds another disc
// (asked, or refused without a check), the track file is missing or a sector or the file does
// not read (the caller tells that the file was not made).
bool MP3_audio_cd_stretch(const Tcutpart& recording, const TAudioCdSource& source,
                          TMP3MemoryStream& audio);

} // namespace velmora
