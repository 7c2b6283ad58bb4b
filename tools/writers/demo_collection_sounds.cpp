// The demo collection's sounds: a synthesised call for every recording that is a file, in the
// file kind its cutparts.txt line names; the tracks of the audio CDs that lie on the disc as
// files; and a CUE/BIN image of every audio CD that does not, to stand in for the CD itself.
// A track holds the stretches the catalogue names at their offsets, silence between them.

#include "core/globals.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "writers/demo_collection.h"
#include "writers/sound_writers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

constexpr int cd_sample_rate = 44100;
// The file of a recording whose catalogue length is left to the player (an estimate of 99 s).
constexpr int unknown_length_file_ms = 12000;

// The same number for the same text on every run (FNV-1a).
std::uint32_t seed_of(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

// Birds whistle or trill, frogs and mammals croak and grunt, reptiles rattle.
writers::TCallKind call_kind(int animal_group, int unique_id)
{
    switch (animal_group)
    {
    case demo_amphibian:
    case demo_mammal:
        return writers::TCallKind::croak;
    case demo_reptile:
        return writers::TCallKind::trill;
    default:
        return unique_id % 2 == 0 ? writers::TCallKind::sweep : writers::TCallKind::trill;
    }
}

class TDemoSoundWriter
{
  public:
    TDemoSoundWriter(const TDemoCollection& collection, const std::string& folder)
        : collection_(collection), folder_(folder)
    {
        for (const TDemoFamily& family : collection.families)
            for (const TDemoSpecies& species : family.species)
                animal_groups_[species.unique_id] = species.animal_group;
    }

    void write_recordings() const
    {
        for (const TDemoRecording& recording : collection_.recordings)
            if (recording.is_file)
                write_recording(recording);
    }

    void write_audio_cds() const
    {
        for (const TDemoAudioCD& cd : collection_.audio_cds)
        {
            if (cd.on_disc)
                write_track_files(cd);
            else
                write_image(cd);
        }
    }

  private:
    writers::TSamples call_of(const TDemoRecording& recording, int length_ms) const
    {
        const auto group = animal_groups_.find(recording.species_unique_id);
        const int animal_group = group == animal_groups_.end() ? demo_bird : group->second;
        return writers::synthesise_call(call_kind(animal_group, recording.species_unique_id),
                                        length_ms, seed_of(recording.id));
    }

    void write_recording(const TDemoRecording& recording) const
    {
        Tcutpart cutpart;
        cutpart.tape_number = recording.tape_number;
        cutpart.tape_letter = recording.tape_letter;
        cutpart.cut_number = recording.cut_number;
        cutpart.cut_letter = recording.cut_letter;
        cutpart.sound_file_kind = static_cast<std::uint8_t>(recording.sound_file_kind);
        const std::string path =
            folder_ + GLB_recordings_folder + GLB_separator + recording_file_name(cutpart);
        make_folder_of(path);
        const int length_ms =
            recording.length_seconds > 0 ? recording.length_seconds * 1000 : unknown_length_file_ms;
        if (!writers::write_sound_file_of_kind(path, recording.sound_file_kind,
                                               call_of(recording, length_ms)))
            throw std::runtime_error("cannot write the sound file " + path);
    }

    // The track's whole length, the catalogue's stretches of it at their offsets.
    writers::TCdImageTrack track_of(const TDemoAudioCD& cd, int track) const
    {
        writers::TCdImageTrack result;
        const int seconds = cd.track_seconds[static_cast<std::size_t>(track - 1)];
        result.samples.data.assign(static_cast<std::size_t>(seconds) * cd_sample_rate * 2, 0);
        for (const TDemoRecording& recording : collection_.recordings)
        {
            if (recording.is_file || recording.tape_number != cd.disc_number ||
                recording.cd_track != track)
                continue;
            const writers::TSamples call = call_of(recording, recording.cd_length_tenths * 100);
            const std::size_t start =
                static_cast<std::size_t>(std::max(recording.cd_offset_tenths, 0)) *
                (cd_sample_rate / 10) * 2;
            if (start + call.data.size() > result.samples.data.size())
                throw std::logic_error("a stretch of " + recording.id + " runs past its track");
            std::copy(call.data.begin(), call.data.end(),
                      result.samples.data.begin() + static_cast<std::ptrdiff_t>(start));
        }
        return result;
    }

    // "Audio CDs/<folder>/Track 01.wav" ...: the tracks as a copy of the CD would hold them.
    void write_track_files(const TDemoAudioCD& cd) const
    {
        const std::string folder =
            folder_ + GLB_audio_cds_folder + GLB_separator + cd.folder_name + GLB_separator;
        std::filesystem::create_directories(folder);
        for (int track = 1; track <= static_cast<int>(cd.track_seconds.size()); ++track)
        {
            char name[32];
            std::snprintf(name, sizeof name, "Track %02d.wav", track);
            if (!writers::write_pcm_wave(folder + name, track_of(cd, track).samples))
                throw std::runtime_error("cannot write the audio-CD track " + folder + name);
        }
    }

    void write_image(const TDemoAudioCD& cd) const
    {
        std::vector<writers::TCdImageTrack> tracks;
        for (int track = 1; track <= static_cast<int>(cd.track_seconds.size()); ++track)
            tracks.push_back(track_of(cd, track));
        // The catalogue names the disc by the signature the image gives.
        if (writers::cd_image_signature(tracks) != cd.signature())
            throw std::logic_error("the image of " + cd.label + " differs from its signature");
        const std::string cue = folder_ + demo_cd_image_file(cd);
        const std::string bin = cue.substr(0, cue.size() - 4) + ".bin";
        make_folder_of(cue);
        if (!writers::write_cd_image(cue, bin, tracks))
            throw std::runtime_error("cannot write the audio-CD image " + cue);
    }

    static void make_folder_of(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    }

    const TDemoCollection& collection_;
    std::string folder_;
    std::map<int, int> animal_groups_;
};

} // namespace

std::string demo_cd_image_file(const TDemoAudioCD& cd)
{
    return std::string(demo_cd_images_folder) + GLB_separator + cd.folder_name + ".cue";
}

void write_demo_sounds(const TDemoCollection& collection, const std::string& folder)
{
    const TDemoSoundWriter writer(collection, folder);
    writer.write_recordings();
    writer.write_audio_cds();
}

} // namespace velmora::demo
