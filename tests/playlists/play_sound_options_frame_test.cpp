// The between-sounds options as the user edits them: what the edits give when they hold no
// number, which controls the editions with spoken names show, and enabling them all at once.

#include "core/edition.h"
#include "core/textfile.h"
#include "playlists/play_sound_options_frame.h"
#include "support/case_names.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// Drives the between-sounds frame through its own widgets: the tests fill or read edits, boxes and
// labels directly and compare them with what Set, Get and Enable do. The fixture installs the
// English texts and remembers the current edition. Each test picks an edition with use_edition
// before it builds a frame, so the frame is built under that edition. Texts and edition are
// global, so the destructor undoes both for the tests that follow.
class PlaySoundOptionsFrameTest : public ::testing::Test
{
  protected:
    PlaySoundOptionsFrameTest() : saved_edition_(GLB_edition()), texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
    }
    ~PlaySoundOptionsFrameTest() override
    {
        // The handler is a member and is destroyed after this body, so the global pointer to it is
        // dropped first and never dangles.
        GLB_set_textfile(nullptr);
        GLB_set_edition(saved_edition_);
    }
    void use_edition(bool spoken_names)
    {
        // Starting from the saved edition, not the current one, keeps repeated calls in one test
        // independent: they differ in this flag alone.
        TEdition edition = saved_edition_;
        edition.edition_104 = spoken_names;
        GLB_set_edition(edition);
    }

    TEdition saved_edition_;
    Ttextfile_handler texts_;
};

TEST_F(PlaySoundOptionsFrameTest, SetAndGetKeepTheOptionsAndTheSpeed)
{
    use_edition(true);
    TPlaySoundOptionsFrame frame;
    // One frame takes the three speeds in turn, so each Set has to replace what the previous one
    // left. The last is the default speed.
    for (const TPlaybackSpeed speed : {TPlaybackSpeed{4, TPlaybackMode::keep_pitch},
                                       TPlaybackSpeed{8, TPlaybackMode::tape}, TPlaybackSpeed{}})
    {
        SCOPED_TRACE(speed.divisor);
        // 7 and 12 differ from each other and from the defaults 3 and 1, so swapped edits or a Get
        // that falls back to a default would show.
        const TBetweenSoundsOptions options{.seconds_between_sounds = 7,
                                            .tell_species_names = true,
                                            .tell_names_afterwards = true,
                                            .seconds_after_spoken_names = 12,
                                            .speed = speed};
        frame.Set(options);
        const TBetweenSoundsOptions read = frame.Get();
        EXPECT_EQ(read.seconds_between_sounds, 7);
        EXPECT_TRUE(read.tell_species_names);
        EXPECT_TRUE(read.tell_names_afterwards);
        EXPECT_EQ(read.seconds_after_spoken_names, 12);
        EXPECT_EQ(read.speed, speed);
    }
    // The speeds are offered as the bars' menu names them.
    ASSERT_EQ(frame.ComboBox_speed->count(), 4);
    EXPECT_EQ(frame.ComboBox_speed->itemText(2), QStringLiteral("1/4"));
}

// One text goes into both edits. Their defaults differ, so a case without a number also shows that
// each edit falls back to its own.
struct EditCase
{
    const char* name;
    QString typed;
    int pause;
    int after_name;
};

class EditTextTest : public PlaySoundOptionsFrameTest,
                     public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EditTextTest, AnEditWithoutANumberGivesItsDefault)
{
    use_edition(true);
    TPlaySoundOptionsFrame frame;
    frame.Edit_seconds_between_sounds->setText(GetParam().typed);
    frame.Edit_seconds_after_spoken_names->setText(GetParam().typed);
    EXPECT_EQ(frame.Get().seconds_between_sounds, GetParam().pause);
    EXPECT_EQ(frame.Get().seconds_after_spoken_names, GetParam().after_name);
}

// Empty and blank text give 3 and 1 seconds. "0" is a number and stays 0, so a zero must not be
// taken for a missing entry.
INSTANTIATE_TEST_SUITE_P(Edits, EditTextTest,
                         ::testing::Values(EditCase{"empty", QString(), 3, 1},
                                           EditCase{"blanks", QStringLiteral("  "), 3, 1},
                                           EditCase{"number", QStringLiteral("42"), 42, 42},
                                           EditCase{"zero", QStringLiteral("0"), 0, 0}),
                         CaseName{});

TEST_F(PlaySoundOptionsFrameTest, AnEditTakesTwoDigitsAtMost)
{
    use_edition(false);
    TPlaySoundOptionsFrame frame;
    // Text already in the edit would count towards the two digits and leave no room for the typed
    // ones.
    frame.Edit_seconds_between_sounds->clear();
    // Keys arrive one by one: 1 is taken, x refused, 2 taken, then 3 and 4 find the edit full.
    QTest::keyClicks(frame.Edit_seconds_between_sounds, QStringLiteral("1x234"));
    EXPECT_EQ(frame.Edit_seconds_between_sounds->text(), QStringLiteral("12"));
}

TEST_F(PlaySoundOptionsFrameTest, OnlyEditionsWithSpokenNamesShowTheNameControls)
{
    for (const bool spoken_names : {false, true})
    {
        use_edition(spoken_names);
        TPlaySoundOptionsFrame frame;
        // A child widget reports itself visible only once its window is shown, so the checks below
        // need this call.
        frame.show();
        EXPECT_EQ(frame.CheckBox_tell_species_names->isVisible(), spoken_names);
        EXPECT_EQ(frame.Edit_seconds_after_spoken_names->isVisible(), spoken_names);
        EXPECT_EQ(frame.CheckBox_tell_names_afterwards->isVisible(), spoken_names);
        EXPECT_TRUE(frame.Edit_seconds_between_sounds->isVisible());
        const auto labels = frame.findChildren<QLabel*>();
        ASSERT_FALSE(labels.empty());
        // The first label says whether names are spoken between the pauses.
        EXPECT_EQ(labels.front()->text().toStdString(),
                  texts_.get_line(BSO_frame_text_section, spoken_names ? 1 : 5));
        const int one_edit = frame.Edit_seconds_between_sounds->height();
        // The speed's rows come last; the hidden rows take no room, so without names they
        // follow the pause's row at the layout's spacing.
        const int spacing = dynamic_cast<QGridLayout&>(*frame.layout()).verticalSpacing();
        if (spoken_names)
        {
            EXPECT_GT(frame.height(), 2 * one_edit);
            EXPECT_GT(frame.ComboBox_speed->y(),
                      frame.CheckBox_tell_names_afterwards->geometry().bottom());
        }
        else
        {
            // The pause's row starts at 0 and is as high as its edit: with an edit of 24 and a
            // spacing of 6, the speed box would sit at 30.
            EXPECT_EQ(frame.ComboBox_speed->y(), one_edit + spacing);
        }
        // QRect::bottom() is the last row inside the rectangle, hence the 1: a box at 60 that is
        // 20 high has its bottom at 79 and needs a frame height of 80.
        EXPECT_EQ(frame.height(), frame.CheckBox_keep_pitch->geometry().bottom() + 1);
    }
}

TEST_F(PlaySoundOptionsFrameTest, EnableReachesEveryControl)
{
    use_edition(true);
    TPlaySoundOptionsFrame frame;
    frame.Enable(false);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one from edits and check boxes.
    for (QWidget* control : {static_cast<QWidget*>(frame.Edit_seconds_between_sounds),
                             static_cast<QWidget*>(frame.CheckBox_tell_species_names),
                             static_cast<QWidget*>(frame.Edit_seconds_after_spoken_names),
                             static_cast<QWidget*>(frame.CheckBox_tell_names_afterwards)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    frame.Enable(true);
    EXPECT_TRUE(frame.CheckBox_tell_names_afterwards->isEnabled());
}

} // namespace
} // namespace velmora::test
