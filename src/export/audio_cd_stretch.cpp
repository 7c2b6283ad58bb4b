/*
 * Gathers a stretch of a CD track as interleaved 16-bit samples in memory, then encodes them in
 * one go. Two helpers supply the samples, one by decoding a track file and one by reading sectors,
 * and both return nothing on failure, so a partial stretch is never encoded. The disc is
 * identified before it is opened for reading.
 */
#include "export/audio_cd_stretch.h"

#include "copying/audio_cd_copy.h"
#include "data/media_paths.h"
#include "data/records.h"
#include "platform/audio_output.h"
#include "platform/cd_drive.h"
#include "platform/media_decoder.h"
#include "platform/messages.h"
#include "platform/mp3_encoding.h"
#include "sound/players.h"
#include "sound/sound_streams.h"

#include <cstring>
#include <optional>
#include <vector>

namespace velmora
{

namespace
{

// Sectors are read a few at a time.
constexpr int sectors_a_read = 32;

using TStereo = std::vector<std::int16_t>;

// The stretch of the CD's track file, as the players play it from a copy.
std::optional<TStereo> track_file_samples(const Tcutpart& recording)
{
    const std::string path = find_audio_cd_track_file(*recording.audio_cd, recording.cd_track);
    int error = 0;
    const auto decoder = path.empty() ? nullptr : TSoundDecoder::open(path, false, error);
    if (!decoder)
        return std::nullopt;
    const std::int64_t rate = decoder->sample_rate();
    // A negative offset counts as 0. Multiplying in 64 bits before dividing keeps the milliseconds
    // and avoids overflow: 1500 ms at 44100 Hz is sample 66150. A start beyond the file is cut to
    // its length, which leaves an empty stretch.
    const std::int64_t from = std::min<std::int64_t>(
        std::int64_t{std::max(recording.cd_offset_ms, 0)} * rate / 1000, decoder->length_samples());
    const std::int64_t to = std::min<std::int64_t>(
        from + std::int64_t{recording.length_ms} * rate / 1000, decoder->length_samples());
    decoder->start(from, to);
    TStereo samples;
    while (decoder->decode(samples))
    {
    }
    // The loop also ends when decoding breaks off, so only this check tells a complete stretch
    // from a short one.
    if (!decoder->reached_end())
        return std::nullopt;
    return samples;
}

// The disc in the drive, when it is the recording's CD; none (told or asked) otherwise.
std::unique_ptr<TCdDisc> recordings_disc(const TaudioCD& cd, const TAudioCdSource& source)
{
    const std::string signature =
        source.drive.empty() ? std::string() : COPY_disc_signature(source.drive);
    if (signature.empty())
    {
        GLB_message(PLY_no_disc_message(), mb::icon_stop);
        return nullptr;
    }
    // The user is asked only when the signatures differ, and a yes lets the other disc be read.
    if (signature != cd.disc_signature &&
        !(source.disc_check &&
          source.disc_check->confirm_disc(cd.title, cd.disc_signature, signature)))
        return nullptr;
    return TCdDisc::open(source.drive);
}

// The stretch read from the disc, in whole sectors as the players play it.
std::optional<TStereo> disc_samples(const Tcutpart& recording, const TAudioCdSource& source)
{
    const std::unique_ptr<TCdDisc> disc = recordings_disc(*recording.audio_cd, source);
    const std::optional<TCdSectorRange> stretch =
        disc ? CD_stretch_sectors(*disc, recording.cd_track, recording.cd_offset_ms,
                                  recording.length_ms)
             : std::nullopt;
    if (!stretch)
        return std::nullopt;
    // The end sector is exclusive. A sector holds 588 stereo frames, thus 1176 samples or 2352
    // bytes, and this size must agree with the byte offsets below or the reads would leave the
    // buffer.
    TStereo samples(static_cast<std::size_t>(stretch->end - stretch->first) * CD_frames_per_sector *
                    AUDIO_channels);
    auto* bytes = reinterpret_cast<std::uint8_t*>(samples.data());
    for (std::int32_t sector = stretch->first; sector < stretch->end; sector += sectors_a_read)
    {
        // The last read takes what remains: 65 sectors are read as 32, 32 and 1.
        const int count = std::min(sectors_a_read, stretch->end - sector);
        const std::size_t at =
            static_cast<std::size_t>(sector - stretch->first) * CD_bytes_per_sector;
        // The samples are little-endian, as the processors the program runs on.
        if (disc->read_audio(sector, count, bytes + at) != count)
            return std::nullopt;
    }
    return samples;
}

} // namespace

bool MP3_audio_cd_stretch(const Tcutpart& recording, const TAudioCdSource& source,
                          TMP3MemoryStream& audio)
{
    if (recording.is_file || !recording.audio_cd)
        return false;
    const TaudioCD& cd = *recording.audio_cd;
    const std::optional<TStereo> samples = cd.on_disc || cd.copied_to_hard_disk
                                               ? track_file_samples(recording)
                                               : disc_samples(recording, source);
    if (!samples || samples->empty())
        return false;
    // The encoder is given frames, not single samples: 88200 stereo samples are 44100 frames.
    const std::optional<TMp3Frames> frames =
        SND_encode_mp3({samples->data(), static_cast<int>(samples->size() / AUDIO_channels),
                        AUDIO_sample_rate, AUDIO_channels},
                       MP3_audio_cd_bitrate_kbps, SND_mp3_best_quality);
    if (!frames)
        return false;
    // Assigned only after everything succeeded, so the caller's stream is unchanged when false is
    // returned.
    audio = TMP3MemoryStream(frames->bytes.data(), frames->bytes.size());
    return true;
}

} // namespace velmora
