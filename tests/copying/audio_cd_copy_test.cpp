// An audio CD copied to the hard disk from a CD image: the track files hold the disc's samples
// and are the ones the players find, and a stopped or failed copy leaves no partial track.

#include "copying/audio_cd_copy.h"
#include "copying/audio_cd_copy_form.h"
#include "data/media_paths.h"
#include "data/records.h"
#include "platform/cd_drive.h"
#include "platform/media_decoder.h"
#include "sound/players.h"
#include "support/english_texts.h"
#include "support/scripted_folder_dialog.h"
#include "support/test_support.h"
#include "writers/sound_writers.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using TOutcome = TAudioCdCopyResult::TOutcome;

// Says yes to the disc in the drive, and keeps what it was asked.
class RecordedDiscCheck final : public TDiscCheck
{
  public:
    // The first argument has no name because it is not kept. Answering yes whatever the signatures
    // are lets a test copy a disc that does not match its CD.
    bool confirm_disc(const std::string&, const std::string& expected,
                      const std::string& actual) override
    {
        asked.emplace_back(expected, actual);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> asked;
};

// Gives each test an image of three tracks as the only disc in the list and an empty folder to
// copy into. The image list and the text file are global, so both are put back afterwards.
class AudioCdCopyTest : public testing::Test
{
  protected:
    AudioCdCopyTest()
    {
        GLB_set_textfile(&texts_);
        // Taken before the list is replaced, so that the destructor can restore it.
        saved_images_ = CD_image_list();
        // The tracks get different arguments (900, 1300 and 1700, with 3, 4 and 5), so a copy that
        // mixed up its tracks would not match.
        for (std::uint32_t i = 0; i < 3; ++i)
            tracks_.push_back({writers::synthesise_call(writers::TCallKind::trill,
                                                        static_cast<int>(900 + 400 * i), i + 3)});
        // EXPECT and not ASSERT, because ASSERT cannot return from a constructor.
        EXPECT_TRUE(writers::write_cd_image(cue(), bin(), tracks_));
        CD_set_image_list({cue()});
        fs::create_directories(copy_folder());
    }
    ~AudioCdCopyTest() override
    {
        CD_set_image_list(saved_images_);
        GLB_set_textfile(nullptr);
    }

    std::string cue() const { return dir_.file("disc.cue"); }
    std::string bin() const { return dir_.file("disc.bin"); }
    std::string copy_folder() const { return dir_.file("copy"); }
    std::string track_file(int track) const
    {
        // Uses the program's own naming of tracks; the first test also spells the names out, so a
        // change of the naming is noticed.
        return copy_folder() + "/" + COPY_audio_cd_track_name(track);
    }
    std::vector<std::string> copied_names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(copy_folder()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The sectors of the track as the image holds them.
    std::string image_track(int track) const
    {
        // Reads the image files afresh on every call, so it has to be called before a test removes
        // them. The results are used unchecked, so the track number must be one the disc has, 1 to
        // 3 here.
        const auto disc = TCdDisc::open(cue());
        const TCdTrack& t = *disc->track(track);
        // Start and length are counted in sectors: a track that starts at sector 10 begins 10 *
        // CD_bytes_per_sector bytes into the file.
        return test::read_file(bin()).substr(
            static_cast<std::size_t>(t.start) * CD_bytes_per_sector,
            static_cast<std::size_t>(t.length) * CD_bytes_per_sector);
    }
    // The samples a player gets from the file.
    static std::string decoded(const std::string& path)
    {
        int error = 0;
        const auto decoder = TSoundDecoder::open(path, true, error);
        EXPECT_TRUE(decoder) << path << ": " << error;
        // ASSERT cannot be used in a function that returns a value, so a failed open is noted
        // above and left here with an empty result.
        if (!decoder)
            return {};
        decoder->start(0, decoder->length_samples());
        std::vector<std::int16_t> samples;
        // The loop has no body because decode itself puts the samples into the vector and returns
        // false at the end.
        while (decoder->decode(samples))
        {
        }
        // Turned into bytes, two to a sample, so the result can be compared with the sectors of
        // the image: 1000 samples make 2000 bytes.
        return {reinterpret_cast<const char*>(samples.data()), samples.size() * 2};
    }

    test::TempDir dir_;
    const Ttextfile_handler texts_ = test::english_texts();
    std::vector<writers::TCdImageTrack> tracks_;
    std::vector<std::string> saved_images_;
};

TEST_F(AudioCdCopyTest, TheCopyPlaysTheDiscsSamplesWithNoImageNamed)
{
    // The image's tracks are read now because the image is deleted further down.
    std::vector<std::string> expected;
    for (int track = 1; track <= 3; ++track)
        expected.push_back(image_track(track));
    // The progress function returns true to let the copy go on; false would stop it.
    const TAudioCdCopyResult result = COPY_audio_cd_tracks(
        cue(), copy_folder(), [](std::int64_t, std::int64_t, int) { return true; });
    ASSERT_EQ(result.outcome, TOutcome::copied);
    EXPECT_EQ(copied_names(),
              (std::vector<std::string>{"Track 01.wav", "Track 02.wav", "Track 03.wav"}));

    // The image gone, the CD plays from its copy.
    CD_set_image_list({});
    // With both image files gone, the samples compared below can come from nowhere but the copied
    // files.
    fs::remove(bin());
    fs::remove(cue());
    TaudioCD cd;
    cd.copied_to_hard_disk = true;
    cd.hard_disk_directory = copy_folder();
    for (int track = 1; track <= 3; ++track)
    {
        const std::string file = find_audio_cd_track_file(cd, track);
        EXPECT_EQ(file, track_file(track));
        // Compared inside EXPECT_TRUE, so a difference does not print two whole tracks of binary
        // data. Tracks count from 1 and the vector from 0, hence track - 1.
        EXPECT_TRUE(decoded(file) == expected[static_cast<std::size_t>(track - 1)])
            << "track " << track;
    }
}

TEST_F(AudioCdCopyTest, AStoppedOrFailedCopyKeepsOnlyTheWholeTracks)
{
    struct Case
    {
        const char* what;
        TOutcome outcome;
        bool take_disc_out; // else the copy is stopped
    };
    for (const Case& c : {Case{"stopped", TOutcome::stopped, false},
                          Case{"disc taken out", TOutcome::unreadable, true}})
    {
        // Each case starts from an empty folder and a newly written image, because a case that
        // takes the disc out leaves an empty image file behind.
        fs::remove_all(copy_folder());
        fs::create_directories(copy_folder());
        EXPECT_TRUE(writers::write_cd_image(cue(), bin(), tracks_));
        int sectors_of_second = 0;
        const TAudioCdCopyResult result =
            COPY_audio_cd_tracks(cue(), copy_folder(),
                                 [&](std::int64_t, std::int64_t, int track)
                                 {
                                     // Sectors are counted while track 2 is being copied, as the
                                     // first condition skips the count for other tracks. The first
                                     // nine calls go on and the tenth acts, so part of the track
                                     // is already done.
                                     if (track != 2 || ++sectors_of_second < 10)
                                         return true;
                                     // Emptying the image makes the reads that follow fail, as
                                     // with a disc taken out. The function then returns true, so
                                     // the copy ends by its own read error and not by a stop.
                                     if (c.take_disc_out)
                                         fs::resize_file(bin(), 0);
                                     return c.take_disc_out;
                                 });
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.track, 2) << c.what;
        // Track 1 was finished and stays; the part of track 2 that was written must be gone.
        EXPECT_EQ(copied_names(), std::vector<std::string>{"Track 01.wav"}) << c.what;
    }
}

TEST_F(AudioCdCopyTest, TheDiscIsKnownByItsSignature)
{
    EXPECT_EQ(COPY_disc_signature(cue()), writers::cd_image_signature(tracks_));
    // A disc that cannot be opened has an empty signature.
    EXPECT_EQ(COPY_disc_signature(dir_.file("none.cue")), "");
}

// The whole of "Copy to hard disk...": the disc checked, the folder asked for, the tracks copied
// into a folder named after the CD, and the CD's folder set.
TEST_F(AudioCdCopyTest, CopyingAskedForSetsTheCdsFolder)
{
    test::ScriptedMessages messages;
    test::ScriptedFolderDialog folders;
    // The answer is laid ready before the copy asks for a folder.
    folders.answers.push_back(copy_folder());
    RecordedDiscCheck check;
    TaudioCD cd;
    cd.title = "Frogs of the World";
    // Deliberately not the signature of the disc, so the check has two different values to pass
    // on. RecordedDiscCheck says yes all the same and the copy goes ahead.
    cd.disc_signature = "expected";
    ASSERT_TRUE(COPY_audio_cd_to_hard_disk(cd, cue(), check, "no disc", nullptr));
    // One question in all, with the CD's stored signature first and the one read from the disc
    // second.
    EXPECT_EQ(check.asked, (std::vector<std::pair<std::string, std::string>>{
                               {"expected", writers::cd_image_signature(tracks_)}}));
    // The tracks go into a new folder named after the CD's title, inside the folder that was
    // chosen.
    EXPECT_EQ(cd.hard_disk_directory, copy_folder() + "/Frogs of the World");
    EXPECT_TRUE(fs::is_regular_file(cd.hard_disk_directory + "/Track 03.wav"));
    EXPECT_TRUE(messages.shown().empty());

    // A disc taken out before the copy is told as playing tells it.
    fs::remove(bin());
    fs::remove(cue());
    EXPECT_FALSE(COPY_audio_cd_to_hard_disk(cd, cue(), check, "no disc", nullptr));
    // The first, successful copy showed no message, so the single one here belongs to the failed
    // copy and has the text given by the caller.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "no disc");
}

TEST_F(AudioCdCopyTest, AFailureIsToldByItsTrackOrFile)
{
    TaudioCD cd;
    cd.title = "Frogs";
    struct Case
    {
        TAudioCdCopyResult result;
        std::string text;
    };
    // Fields left out keep their defaults, so each result states just what its message needs. The
    // system's wording for ENOSPC is asked of strerror, as it can differ between systems. A copy
    // stopped by the person gives an empty text, so there is nothing to tell.
    const std::vector<Case> cases = {
        {{TOutcome::unreadable, 4},
         "Track 4 of \"Frogs\" could not be read, even after several tries: the disc may be "
         "scratched or dirty, or it was taken out of the drive. That track was not kept; clean the "
         "disc and copy it again."},
        {{TOutcome::write_failed, 2, "/m/Track 02.wav", ENOSPC},
         "\"/m/Track 02.wav\" could not be written: " + std::string(std::strerror(ENOSPC))},
        {{TOutcome::no_disc}, "no disc"},
        {{TOutcome::stopped, 3}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COPY_audio_cd_failure_text(c.result, cd, "no disc"), c.text);
}

} // namespace
} // namespace velmora
