#pragma once
// An audio CD copied to the hard disk: its audio tracks read with error correction into the
// track files the players use for a CD copied to the hard disk ("Track 01.wav", ...). Each
// track is written under a temporary name and renamed when it is whole, so a stopped or failed
// copy leaves no partial track under a track's name.

#include <cstdint>
#include <functional>
#include <string>

namespace velmora
{

struct TaudioCD;

// "Track 07.wav" for track 7: the name holds the track number as two digits, as the players
// look for it.
std::string COPY_audio_cd_track_name(int track);

// Told before each sector: the sectors copied so far, the sectors of all the audio tracks and the
// track being copied. Returns false to stop.
using TAudioCdCopyProgress = std::function<bool(std::int64_t done, std::int64_t total, int track)>;

struct TAudioCdCopyResult
{
    enum class TOutcome
    {
        copied,
        stopped,
        no_disc,
        unreadable,   // track could not be read
        write_failed, // path could not be written (error: errno)
    };
    TOutcome outcome = TOutcome::copied;
    int track = 0;
    std::string path{};
    int error = 0;
};

// Copies the audio tracks of the disc in the drive (a device path or a CD image, as
// CD_audio_drives() names them) into the folder, which must exist.
TAudioCdCopyResult COPY_audio_cd_tracks(const std::string& drive, const std::string& folder,
                                        const TAudioCdCopyProgress& progress);

// The signature of the disc in the drive, as the players compare it with a CD's; empty without
// a disc.
std::string COPY_disc_signature(const std::string& drive);

// Where the folder choice for a CD's copy starts: the copy's folder, else the music folder, else
// the documents.
std::string COPY_audio_cd_folder_start(const TaudioCD& cd);

// The folder the copy goes into when the user chose chosen: a folder named after the CD in it,
// unless chosen is that folder already.
std::string COPY_audio_cd_folder(const std::string& chosen, const TaudioCD& cd);

} // namespace velmora
