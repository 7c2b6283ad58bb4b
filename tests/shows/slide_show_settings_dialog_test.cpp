// The show settings dialog: its controls placed from their text widths at several text sizes,
// what the kind-of-show choice enables, what OK gives (an empty seconds box gives 25 seconds),
// and a list without pictures for shows offering sounds only.

#include "core/edition.h"
#include "core/gui/list_fonts.h"
#include "core/textfile.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/radio_group.h"
#include "shows/slide_show_settings_dialog.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// Opens the show settings dialog under known texts, edition and fonts, and checks its layout and
// how it carries settings in and out. Tests of behaviour fill the dialog with Set, work its
// controls as a user would, and read the outcome with Get. Texts, edition and list fonts are
// global, so the constructor saves the edition and the destructor restores all three for the tests
// that follow. A test that wants another text size must build the list fonts before it makes the
// dialog.
class DemoSettingsDialogTest : public ::testing::Test
{
  protected:
    DemoSettingsDialogTest() : saved_edition_(GLB_edition()), texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        // An edition with spoken names shows the whole between-sounds frame.
        TEdition edition = saved_edition_;
        edition.edition_104 = true;
        GLB_set_edition(edition);
    }
    ~DemoSettingsDialogTest() override
    {
        // Tests leave the fonts at sizes such as 22, so the default size is built again whether or
        // not the test changed it.
        GLB_build_list_fonts(GLB_default_text_size);
        // The global pointer refers to texts_, which is destroyed right after this body, so it
        // must be cleared here.
        GLB_set_textfile(nullptr);
        GLB_set_edition(saved_edition_);
    }

    // Measures in the widget's own font, which is what the text is drawn with.
    static int width_of(const QWidget& widget, const QString& text)
    {
        return QFontMetrics(widget.font()).horizontalAdvance(text);
    }
    // The first pixel past the widget, one more than QRect::right() gives, so that gaps come out
    // as plain differences: a widget at 6 with width 40 ends at 46, and 6 pixels on is 52.
    static int right(const QWidget* widget) { return widget->x() + widget->width(); }
    static int bottom(const QWidget* widget) { return widget->y() + widget->height(); }

    TEdition saved_edition_;
    Ttextfile_handler texts_;
    TShowSettings settings_;
    TBetweenSoundsOptions options_;
};

TEST_F(DemoSettingsDialogTest, ControlsArePlacedFromTheirTextWidthsAtEveryTextSize)
{
    for (const int text_size : {11, 15, 22})
    {
        SCOPED_TRACE(text_size);
        // Comes before the dialog is made, as the dialog is expected to have this font from the
        // start.
        GLB_build_list_fonts(text_size);
        TDemoSettingsDialog dialog;
        const QFont list_font = GLB_list_fonts().list_font().font;
        EXPECT_EQ(dialog.font(), list_font);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Show Settings"));
        const int text_height = QFontMetrics(list_font).height();

        // The seconds' row: label, box and unit, 6 pixels apart.
        EXPECT_EQ(dialog.Label_show_each->x(), 6);
        EXPECT_EQ(dialog.Edit_seconds->x(), right(dialog.Label_show_each) + 6);
        // Rounded to the nearest pixel: a text height of 18 gives 23.4, so the box is 23 high.
        EXPECT_EQ(dialog.Edit_seconds->height(), std::lround(1.3 * text_height));
        EXPECT_EQ(dialog.Label_seconds->x(), right(dialog.Edit_seconds) + 6);
        EXPECT_GE(dialog.Label_show_each->width(),
                  width_of(dialog, dialog.Label_show_each->text()));

        // The slides group holds the unit and the centred names check box.
        const QGroupBox& slides = *dialog.GroupBox_slides;
        const QCheckBox& names = *dialog.CheckBox_show_names;
        EXPECT_GE(slides.width(), right(dialog.Label_seconds) + 6);
        // The 20 pixels beyond the text leave room for the check box's square.
        EXPECT_GE(names.width(), width_of(dialog, names.text()) + 20);
        // Whole-number halving: a group 301 wide and a box 200 wide give x = 50, with the odd
        // pixel on the right.
        EXPECT_EQ(names.x(), (slides.width() - names.width()) / 2);

        // The quality items get their text width + 50, centred in the sounds group, which
        // holds the between-sounds frame and ends 10 pixels below it.
        const QGroupBox& sounds = *dialog.GroupBox_sounds;
        const TRadioGroup& quality = *dialog.RadioGroup_quality;
        // Checked for each item, so the group must fit its widest one.
        for (int i = 0; i < quality.item_count(); ++i)
            EXPECT_GE(quality.width(), width_of(dialog, quality.item(i)->text()) + 50);
        EXPECT_EQ(quality.x(), (sounds.width() - quality.width()) / 2);
        const QWidget& frame = *dialog.PlaySoundOptionsFrame;
        EXPECT_GE(sounds.width(), right(&frame) + 5);
        EXPECT_EQ(sounds.height(), bottom(&frame) + 10);
        for (QWidget* in_frame : frame.findChildren<QWidget*>())
        {
            // The dialog is not shown here, so isVisible() would be false for everything;
            // isVisibleTo() tells what would appear if the frame were shown.
            if (in_frame->isVisibleTo(&frame))
            {
                EXPECT_LE(right(in_frame), frame.width()) << in_frame->metaObject()->className();
            }
        }

        // The dialog holds the sounds group with equal margins; the buttons sit below it.
        const QPushButton& ok = *dialog.Button_OK;
        const QPushButton& cancel = *dialog.Button_cancel;
        // As the width is twice the left margin plus the group, the right margin is the same: a
        // group 300 wide at x = 8 needs 316.
        EXPECT_EQ(dialog.width(), sounds.width() + 2 * sounds.x());
        EXPECT_EQ(dialog.height(), bottom(&sounds) + 2 * ok.height());
        // The two buttons with a gap of 0.2 button widths take 2.2 widths, centred as one block.
        // With buttons of 80 in a dialog of 316, the block is 176 wide, OK is at 70 and Cancel at
        // 70 + 96 = 166, which leaves 70 on the right too.
        EXPECT_EQ(ok.x(), (dialog.width() - std::lround(2.2 * ok.width())) / 2);
        EXPECT_EQ(cancel.x(), ok.x() + std::lround(1.2 * ok.width()));
        EXPECT_EQ(cancel.width(), ok.width());
        EXPECT_GT(ok.y(), bottom(&sounds));
        EXPECT_LE(bottom(&ok), dialog.height());
        // Nothing overlaps: the groups follow one another.
        EXPECT_LE(bottom(dialog.RadioGroup_show_type), slides.y());
        EXPECT_LE(bottom(&slides), sounds.y());
    }
}

TEST_F(DemoSettingsDialogTest, LargerTextsMakeALargerDialog)
{
    GLB_build_list_fonts(11);
    // The temporary dialog is gone at the end of the line, before the fonts are built anew; only
    // its size is kept.
    const QSize small = TDemoSettingsDialog().size();
    GLB_build_list_fonts(22);
    const QSize large = TDemoSettingsDialog().size();
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(large.height(), small.height());
}

TEST_F(DemoSettingsDialogTest, SetShowsTheSettingsAndOptions)
{
    TDemoSettingsDialog dialog;
    // Values picked to be told apart when read back: no two of the numbers here and in options_
    // are equal, except those for items that are checked in different controls.
    settings_ = {.slides = true,
                 .sounds = false,
                 .seconds_per_slide = 12,
                 .show_species_names = false,
                 .sound_quality_choice = 2};
    options_ = {.seconds_between_sounds = 4,
                .tell_species_names = true,
                .tell_names_afterwards = true,
                .seconds_after_spoken_names = 3,
                .speed = {}};
    dialog.Set(settings_, options_, true);
    EXPECT_EQ(dialog.RadioGroup_show_type->ItemIndex(), show_kind::slides_only);
    EXPECT_TRUE(dialog.RadioGroup_show_type->isEnabled());
    EXPECT_EQ(dialog.Edit_seconds->text(), QStringLiteral("12"));
    EXPECT_FALSE(dialog.CheckBox_show_names->isChecked());
    // The quality choice counts from 1 and the group's items from 0, so choice 2 is item 1.
    EXPECT_EQ(dialog.RadioGroup_quality->ItemIndex(), 1);
    EXPECT_EQ(dialog.PlaySoundOptionsFrame->Get(), options_);
    // The arrow keys change the kind of show.
    dialog.show();
    // Keyboard focus needs an active window, so the focus and key checks below must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.RadioGroup_show_type->item(show_kind::slides_only)->hasFocus());
    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(dialog.RadioGroup_show_type->ItemIndex(), show_kind::sounds_only);
    EXPECT_TRUE(dialog.GroupBox_sounds->isEnabled());
}

// One kind of show, by its item number in the group, and whether it has slides and sounds.
struct KindCase
{
    int kind;
    bool slides;
    bool sounds;
};

TEST_F(DemoSettingsDialogTest, TheKindOfShowEnablesTheControlsThatApply)
{
    const KindCase cases[] = {
        {show_kind::slides_only, true, false},
        {show_kind::sounds_only, false, true},
        {show_kind::slides_and_sounds, true, true},
    };
    TDemoSettingsDialog dialog;
    dialog.Set(settings_, options_, true);
    dialog.show();
    // The same dialog goes through all kinds, so a click must also enable again what an earlier
    // one disabled: the slides group goes on, off, on.
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        dialog.RadioGroup_show_type->item(c.kind)->click();
        EXPECT_EQ(dialog.GroupBox_slides->isEnabled(), c.slides);
        EXPECT_EQ(dialog.CheckBox_show_names->isEnabled(), c.slides);
        // The seconds apply to slides without sounds only.
        const bool seconds = c.slides && !c.sounds;
        // With slides and sounds both on, seconds is false: this row is disabled while the group
        // of slides stays enabled.
        EXPECT_EQ(dialog.Label_show_each->isEnabled(), seconds);
        EXPECT_EQ(dialog.Edit_seconds->isEnabled(), seconds);
        EXPECT_EQ(dialog.Label_seconds->isEnabled(), seconds);
        EXPECT_EQ(dialog.GroupBox_sounds->isEnabled(), c.sounds);
        EXPECT_EQ(dialog.RadioGroup_quality->isEnabled(), c.sounds);
        // isEnabled() is false for a child of a disabled widget too, so these checks hold whether
        // the control itself or a parent is switched.
        EXPECT_EQ(dialog.PlaySoundOptionsFrame->Edit_seconds_between_sounds->isEnabled(), c.sounds);
        EXPECT_EQ(dialog.PlaySoundOptionsFrame->CheckBox_tell_species_names->isEnabled(), c.sounds);

        // Get must report the kind clicked last, not the settings given to Set.
        TShowSettings read;
        TBetweenSoundsOptions options;
        dialog.Get(read, options);
        EXPECT_EQ(read.slides, c.slides);
        EXPECT_EQ(read.sounds, c.sounds);
    }
}

TEST_F(DemoSettingsDialogTest, OkGivesTheSecondsQualityNamesAndOptions)
{
    struct SecondsCase
    {
        QString text;
        int seconds;
    };
    // An empty box and one with only a space both fall back to the default. setText() does not
    // consult a validator, so even text that typing could not enter reaches Get.
    const SecondsCase cases[] = {{QStringLiteral("7"), 7},
                                 {QStringLiteral("120"), 120},
                                 {QString(), DEMO_default_seconds_per_slide},
                                 {QStringLiteral(" "), DEMO_default_seconds_per_slide}};
    TDemoSettingsDialog dialog;
    dialog.Set(settings_, options_, true);
    for (const SecondsCase& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        dialog.Edit_seconds->setText(c.text);
        TShowSettings read;
        TBetweenSoundsOptions options;
        dialog.Get(read, options);
        EXPECT_EQ(read.seconds_per_slide, c.seconds);
    }
    // Each round changes all three controls: items 0, 1, 2 give quality choices 1, 2, 3 and
    // seconds 5, 6, 7, while the names box is checked, unchecked and checked again.
    for (int item = 0; item < 3; ++item)
    {
        dialog.RadioGroup_quality->item(item)->click();
        dialog.CheckBox_show_names->setChecked(item != 1);
        dialog.PlaySoundOptionsFrame->Edit_seconds_between_sounds->setText(
            QString::number(item + 5));
        TShowSettings read;
        TBetweenSoundsOptions options;
        dialog.Get(read, options);
        EXPECT_EQ(read.sound_quality_choice, item + 1);
        EXPECT_EQ(read.show_species_names, item != 1);
        EXPECT_EQ(options.seconds_between_sounds, item + 5);
    }
}

TEST_F(DemoSettingsDialogTest, TheSecondsBoxTakesThreeDigits)
{
    TDemoSettingsDialog dialog;
    dialog.Set(settings_, options_, true);
    // The seconds box is enabled for slides without sounds only, and a disabled box would take
    // neither focus nor keys.
    dialog.RadioGroup_show_type->item(show_kind::slides_only)->click();
    dialog.show();
    dialog.Edit_seconds->clear();
    dialog.Edit_seconds->setFocus();
    // Typed key by key: the a is refused, 1, 2 and 3 fill the box, and 4 and 5 no longer fit.
    QTest::keyClicks(dialog.Edit_seconds, QStringLiteral("12a345"));
    EXPECT_EQ(dialog.Edit_seconds->text(), QStringLiteral("123"));
}

TEST_F(DemoSettingsDialogTest, WithoutPicturesForShowsOnlySoundsAreOffered)
{
    TDemoSettingsDialog dialog;
    // Both kinds are asked for, so the result below comes from the false given to Set, which
    // outweighs the settings.
    settings_.slides = true;
    settings_.sounds = true;
    dialog.Set(settings_, options_, false);
    EXPECT_EQ(dialog.RadioGroup_show_type->ItemIndex(), show_kind::sounds_only);
    EXPECT_FALSE(dialog.RadioGroup_show_type->isEnabled());
    EXPECT_FALSE(dialog.GroupBox_slides->isEnabled());
    EXPECT_TRUE(dialog.GroupBox_sounds->isEnabled());
    TShowSettings read;
    TBetweenSoundsOptions options;
    // Get follows the forced choice: slides was true in settings_ and comes back false.
    dialog.Get(read, options);
    EXPECT_FALSE(read.slides);
    EXPECT_TRUE(read.sounds);
}

} // namespace
} // namespace velmora::test
