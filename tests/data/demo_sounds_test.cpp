// The demo collection's sounds: every recording that is a file has its file where the
// collection's path rule looks, in its kind and of the length its catalogue line gives; the
// audio CDs on the disc have their tracks as files; the others have an image whose tracks
// cover the catalogue's stretches and whose signature is the one othermedia.txt names.

#include "core/globals.h"
#include "data/collection.h"
#include "sound_file_checks.h"
#include "support/test_support.h"
#include "writers/demo_collection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace velmora
{
namespace
{

using demo::TDemoAudioCD;
using demo::TDemoCollection;
using demo::TDemoOptions;
using demo::TDemoRecording;
using test::probed;
using test::probed_duration;
using test::TempDir;
namespace fs = std::filesystem;

constexpr int sector_bytes = 2352;

// A small collection that still has every sound-file kind and two audio CDs, one of them on
// the disc.
struct DemoWithSounds
{
    DemoWithSounds()
    {
        TDemoOptions options;
        options.families = 2;
        options.sounds = true;
        written = demo::generate_demo_collection(options, dir.path().string());
    }

    std::string recording_path(const TDemoRecording& recording) const
    {
        Tcutpart cutpart;
        cutpart.tape_number = recording.tape_number;
        cutpart.tape_letter = recording.tape_letter;
        cutpart.cut_number = recording.cut_number;
        cutpart.cut_letter = recording.cut_letter;
        cutpart.sound_file_kind = static_cast<std::uint8_t>(recording.sound_file_kind);
        return dir.file(std::string("tapes") + GLB_separator + recording_file_name(cutpart));
    }

    TempDir dir;
    TDemoCollection written;
};

const DemoWithSounds& demo_with_sounds()
{
    static const DemoWithSounds demo;
    return demo;
}

std::vector<const TDemoRecording*> stretches_of(const TDemoCollection& collection,
                                                const TDemoAudioCD& cd, int track)
{
    std::vector<const TDemoRecording*> stretches;
    for (const TDemoRecording& recording : collection.recordings)
        if (!recording.is_file && recording.tape_number == cd.disc_number &&
            recording.cd_track == track)
            stretches.push_back(&recording);
    return stretches;
}

TEST(DemoSoundsTest, EveryFileRecordingHasItsFileOfItsKindAndLength)
{
    const DemoWithSounds& demo = demo_with_sounds();
    const char* codecs[] = {"pcm_s16le", "pcm_s16le", "mp3", "mp3", "mp3", "mp3", "mp3", "wmav2"};
    std::set<int> kinds;
    for (const TDemoRecording& recording : demo.written.recordings)
    {
        if (!recording.is_file)
            continue;
        SCOPED_TRACE(recording.id);
        const std::string path = demo.recording_path(recording);
        ASSERT_TRUE(fs::exists(path)) << path;
        if (!kinds.insert(recording.sound_file_kind).second)
            continue; // one probe per kind keeps the test quick
        const auto values = test::probe_sound_file(path, demo.dir.file("probe.txt"));
        EXPECT_EQ(probed(values, "codec_name"), codecs[recording.sound_file_kind]);
        // The catalogue gives whole seconds; the file may be a frame longer. Without a length
        // in the catalogue the player measures the file.
        const double seconds = recording.length_seconds > 0 ? recording.length_seconds : 12.0;
        EXPECT_GE(probed_duration(values), seconds - 0.001);
        EXPECT_LT(probed_duration(values), seconds + 0.1);
    }
    EXPECT_EQ(kinds.size(), 8u);
}

TEST(DemoSoundsTest, TracksOfTheCdOnTheDiscAreFiles)
{
    const DemoWithSounds& demo = demo_with_sounds();
    ASSERT_TRUE(demo.written.audio_cds.at(0).on_disc);
    const TDemoAudioCD& cd = demo.written.audio_cds[0];
    const fs::path folder = demo.dir.path() / "Audio CDs" / cd.folder_name;
    ASSERT_FALSE(cd.track_seconds.empty());
    for (std::size_t i = 0; i < cd.track_seconds.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Track %02zu.wav", i + 1);
        const auto values =
            test::probe_sound_file((folder / name).string(), demo.dir.file("probe.txt"));
        EXPECT_EQ(probed(values, "codec_name"), "pcm_s16le") << name;
        EXPECT_EQ(probed(values, "sample_rate"), "44100") << name;
        EXPECT_EQ(probed(values, "channels"), "2") << name;
        EXPECT_NEAR(probed_duration(values), cd.track_seconds[i], 0.001) << name;
    }
    EXPECT_FALSE(
        fs::exists(demo.dir.path() / demo::demo_cd_images_folder / (cd.folder_name + ".cue")));
}

TEST(DemoSoundsTest, CdNotOnTheDiscIsAnImageWithItsSignatureAndStretches)
{
    const DemoWithSounds& demo = demo_with_sounds();
    ASSERT_FALSE(demo.written.audio_cds.at(1).on_disc);
    const TDemoAudioCD& cd = demo.written.audio_cds[1];
    const fs::path cue_path = demo.dir.file(demo::demo_cd_image_file(cd));
    const auto cue = test::parse_cue(test::read_file(cue_path));
    ASSERT_TRUE(cue.has_value());
    const std::string bin = test::read_file(cue_path.parent_path() / cue->file);
    ASSERT_EQ(bin.size() % sector_bytes, 0u);
    const int sectors = static_cast<int>(bin.size() / sector_bytes);
    ASSERT_EQ(cue->starts.size(), cd.track_seconds.size());

    // The signature as a drive would read it from the image.
    std::string signature = std::to_string(cue->starts.size());
    for (std::size_t i = 0; i < cue->starts.size() && i < 25; ++i)
    {
        const int end = i + 1 < cue->starts.size() ? cue->starts[i + 1] : sectors;
        signature += ";" + std::to_string((end - cue->starts[i]) / 75);
    }
    EXPECT_EQ(signature, cd.signature());

    // Each stretch holds a call; the two seconds after it are silent.
    for (std::size_t i = 0; i < cue->starts.size(); ++i)
    {
        const auto stretches = stretches_of(demo.written, cd, static_cast<int>(i) + 1);
        ASSERT_FALSE(stretches.empty());
        for (const TDemoRecording* stretch : stretches)
        {
            SCOPED_TRACE(stretch->id);
            const std::size_t track_start = static_cast<std::size_t>(cue->starts[i]) * sector_bytes;
            const std::size_t from =
                track_start +
                static_cast<std::size_t>(std::max(stretch->cd_offset_tenths, 0)) * 4410 * 4;
            const std::size_t to =
                from + static_cast<std::size_t>(stretch->cd_length_tenths) * 4410 * 4;
            ASSERT_LE(to + 2 * 44100 * 4, bin.size());
            EXPECT_NE(bin.find_first_not_of('\0', from), std::string::npos);
            EXPECT_LT(bin.find_first_not_of('\0', from), from + 44100 * 4)
                << "sound within the stretch's first second";
            const std::size_t after = bin.find_first_not_of('\0', to);
            EXPECT_TRUE(after == std::string::npos || after >= to + 44100 * 4)
                << "silence after the stretch";
        }
    }
}

TEST(DemoSoundsTest, WithoutSoundsOnlyTheTablesAreWritten)
{
    TempDir dir;
    TDemoOptions options;
    options.families = 1;
    demo::generate_demo_collection(options, dir.path().string());
    EXPECT_FALSE(fs::exists(dir.path() / "tapes"));
    EXPECT_FALSE(fs::exists(dir.path() / "Audio CDs"));
    EXPECT_FALSE(fs::exists(dir.path() / demo::demo_cd_images_folder));
}

TEST(DemoSoundsTest, LargeCollectionsAreRefusedSoundsBeforeAnythingIsWritten)
{
    TempDir dir;
    TDemoOptions options;
    options.families = 25;
    options.species_per_family = 60;
    options.sounds = true;
    const std::string out = (dir.path() / "disc").string();
    EXPECT_THROW(demo::generate_demo_collection(options, out), std::invalid_argument);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace velmora
