/*
 * Settles on one place for a recording's samples by trying the cases in order; a case that applies
 * but finds no file ends in nullopt and does not fall back to the next.
 */
#include "sonogram/recording_source.h"

#include "data/media_paths.h"
#include "data/records.h"

namespace velmora
{

std::optional<TSonogramSource> sonogram_source_of(const Tcupaitem& item,
                                                  const std::string& cd_drive)
{
    if (!item.recording)
        return std::nullopt;
    const Tcutpart& recording = *item.recording;
    std::string path;
    if (recording.is_file)
        path = find_recording_file(recording);
    else if (recording.audio_cd &&
             (recording.audio_cd->on_disc || recording.audio_cd->copied_to_hard_disk))
    {
        path = find_audio_cd_track_file(*recording.audio_cd, recording.cd_track);
        // The track's file can hold more than this recording, so its offset and length go along,
        // while a recording's own file is used whole.
        if (!path.empty())
            return TSonogramSource::sound_file(path, recording.cd_offset_ms, recording.length_ms);
    }
    else if (!cd_drive.empty())
        return TSonogramSource::audio_cd(cd_drive, recording.cd_track, recording.cd_offset_ms,
                                         recording.length_ms);
    if (path.empty())
        return std::nullopt;
    return TSonogramSource::sound_file(path);
}

} // namespace velmora
