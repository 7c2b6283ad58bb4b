/*
 * Each test builds a recording, species, locality or audio CD in memory, asks for its media path
 * and compares the answer with a fixed string or with a file it has just written. The lookups
 * start from a global base directory, which the fixture points at a temporary folder before a test
 * and clears afterwards, together with the global edition. Scripted messages and a scripted folder
 * dialog stand in for the user, so a test can also check whether a question was asked.
 */
#include "core/base_directory.h"
#include "core/edition.h"
#include "data/media_paths.h"
#include "core/settings.h"
#include "support/scripted_folder_dialog.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

Tcutpart recording(int tape, char tape_letter, int cut, char cut_letter, int kind)
{
    Tcutpart r;
    r.tape_number = tape;
    r.tape_letter = tape_letter;
    r.cut_number = cut;
    r.cut_letter = cut_letter;
    r.sound_file_kind = static_cast<std::uint8_t>(kind);
    return r;
}

class MediaPaths : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Read before a test can change the edition, so that TearDown has the right one to put
        // back.
        saved_edition_ = GLB_edition();
        GLB_set_settings_file(settings_.file("Velmora.ini"), false);
        GLB_set_base_directory(disc_.path().string());
        species_.folder_name = "Turdidae";
        species_.unique_id = 4711;
    }
    void TearDown() override
    {
        GLB_set_edition(saved_edition_);
        // TearDown runs before the members are destroyed, so the global path is cleared while the
        // temporary folder still exists.
        GLB_set_base_directory({});
    }
    void use_edition(int number, bool spanish = false, bool dutch = false, bool portuguese = false)
    {
        // Building on the saved edition and setting all three flags again keeps one call from
        // leaking into the next within a test.
        TEdition edition = saved_edition_;
        edition.number = number;
        edition.spanish = spanish;
        edition.dutch = dutch;
        edition.portuguese = portuguese;
        GLB_set_edition(edition);
    }

    TEdition saved_edition_;
    test::TempDir settings_;
    test::TempDir disc_;
    test::ScriptedMessages messages_;
    test::ScriptedFolderDialog dialog_;
    Tspecies species_;
};

TEST_F(MediaPaths, RecordingPathsFollowTheRecordingNameRule)
{
    // Numbers are padded to two digits and a blank letter leaves no trace. The tape letter goes
    // into the file name, not the folder: tape 12 with A and cut 15 gives 12/A15.
    EXPECT_EQ(recording_relative_path(recording(7, ' ', 3, 'b', 2)), "tapes/07/03b_MF.WAV");
    EXPECT_EQ(recording_relative_path(recording(12, 'A', 15, ' ', 7)), "tapes/12/A15_WM.WMA");
}

TEST_F(MediaPaths, ARecordingFileIsFoundWhateverItsLetterCase)
{
    const std::string file = disc_.write("TAPES/07/03B_mf.wav", "RIFF");
    EXPECT_EQ(find_recording_file(recording(7, ' ', 3, 'b', 2)), file);
    EXPECT_EQ(dialog_.questions, 0);
}

TEST_F(MediaPaths, AStretchOfAnAudioCdHasNoFileOfItsOwn)
{
    Tcutpart stretch = recording(7, ' ', 3, 'b', 2);
    stretch.is_file = false;
    EXPECT_EQ(find_recording_file(stretch), "");
    EXPECT_EQ(dialog_.questions, 0);
}

TEST_F(MediaPaths, DistributionMapsAreBitmapsExceptInEdition111)
{
    use_edition(101);
    EXPECT_EQ(distribution_map_relative_path(species_, 1), "distmaps/Turdidae/4711-1.bmp");
    use_edition(111);
    EXPECT_EQ(distribution_map_relative_path(species_, 2), "distmaps/Turdidae/4711-2.xxx");
}

TEST_F(MediaPaths, SpokenNamesLieInTheFolderOfTheEditionsLanguage)
{
    use_edition(101);
    EXPECT_EQ(spoken_name_relative_path(&species_), "voices/lang1/Turdidae/4711.wav");
    // One flag at a time, so that each is shown to select lang2 by itself; with none set the
    // folder is lang1.
    for (const auto& [spanish, dutch, portuguese] :
         {std::tuple{true, false, false}, {false, true, false}, {false, false, true}})
    {
        use_edition(101, spanish, dutch, portuguese);
        EXPECT_EQ(spoken_name_relative_path(&species_), "voices/lang2/Turdidae/4711.wav");
    }
    EXPECT_EQ(spoken_name_relative_path(nullptr), "");
}

TEST_F(MediaPaths, ASpeciesCodeOfTenCharactersBecomesEightDotTwo)
{
    use_edition(101);
    species_.folder_name = "Accipitrid";
    // The name is split after its eighth character, while the eight letters of Turdidae stay
    // whole.
    EXPECT_EQ(distribution_map_relative_path(species_, 1), "distmaps/Accipitr.id/4711-1.bmp");
    EXPECT_EQ(spoken_name_relative_path(&species_), "voices/lang1/Accipitr.id/4711.wav");
}

TEST_F(MediaPaths, ASiteDescriptionWithAnAnchorNeedsOnlyThePage)
{
    Tlocality locality;
    locality.site_description = "Donana.htm#marshes";
    EXPECT_EQ(site_description_relative_path(locality), "localities/Donana.htm");
    const std::string page = disc_.write("Localities/DONANA.HTM", "<html>");
    const auto found = find_site_description(locality);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->file, page);
    // The anchor is cut off for the search and put back behind the name as it is spelt on the
    // disc.
    EXPECT_EQ(found->reference, page + "#marshes");
}

TEST_F(MediaPaths, ALocalityWithoutPageOrAnchorOnlyHasNoSiteDescription)
{
    Tlocality locality;
    EXPECT_FALSE(find_site_description(locality).has_value());
    // Nothing stands before the #, so there is no page to look for and no reason to ask.
    locality.site_description = "#top";
    EXPECT_FALSE(find_site_description(locality).has_value());
    EXPECT_EQ(dialog_.questions, 0);
}

TEST_F(MediaPaths, AMissingSiteDescriptionAsksForTheBaseDirectory)
{
    Tlocality locality;
    locality.site_description = "page.htm";
    EXPECT_FALSE(find_site_description(locality).has_value());
    EXPECT_EQ(dialog_.questions, 1);
}

class AudioCdTracks : public MediaPaths
{
  protected:
    // The capital F differs from the lower-case folder the tests write, so these lookups depend on
    // matching without regard to case.
    TaudioCD cd_on_disc() const
    {
        TaudioCD cd;
        cd.on_disc = true;
        cd.folder_name = "Frogs";
        return cd;
    }
};

TEST_F(AudioCdTracks, TheFirstFileNamingTheTrackInTwoDigitsIsTheTrack)
{
    disc_.write("audio cds/frogs/Track 10.wav", "x");
    const std::string track_1 = disc_.write("audio cds/frogs/Track 01.wav", "x");
    disc_.write("audio cds/frogs/Track 01b.wav", "x");
    // Both 01 and 01b contain the two digits, and the first is taken. Track 10 does not count as
    // track 1, because the number is looked for as 01.
    EXPECT_EQ(find_audio_cd_track_file(cd_on_disc(), 1), track_1);
    EXPECT_EQ(find_audio_cd_track_file(cd_on_disc(), 10),
              disc_.file("audio cds/frogs/Track 10.wav"));
    EXPECT_EQ(find_audio_cd_track_file(cd_on_disc(), 2), "");
}

TEST_F(AudioCdTracks, ACopyOnTheHardDiskIsLookedForInItsFolder)
{
    test::TempDir copy;
    const std::string track = copy.write("05 Tree frog.mp3", "x");
    TaudioCD cd;
    cd.copied_to_hard_disk = true;
    cd.hard_disk_directory = copy.path().string();
    EXPECT_EQ(find_audio_cd_track_file(cd, 5), track);
    EXPECT_EQ(dialog_.questions, 0);
}

TEST_F(AudioCdTracks, AMissingFolderOnTheDiscAsksAndACancelGivesNoFile)
{
    EXPECT_EQ(find_audio_cd_track_file(cd_on_disc(), 1), "");
    EXPECT_EQ(dialog_.questions, 1);
}

TEST_F(AudioCdTracks, AFolderNameLeavingTheDiscIsRefused)
{
    TaudioCD cd = cd_on_disc();
    // Two steps up, written with backslashes. The refusal comes with one message and without the
    // folder question.
    cd.folder_name = "..\\..\\home";
    EXPECT_EQ(find_audio_cd_track_file(cd, 1), "");
    EXPECT_EQ(dialog_.questions, 0);
    EXPECT_EQ(messages_.shown().size(), 1u);
}

} // namespace
} // namespace velmora
