// The volume control window on the program's real output volume: its place on the screen, the
// slider that reads and sets the volume, the list's Ctrl keys, an output without volume (the
// window stays hidden), the settings it writes, and the options frame.

#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "list/show_form.h"
#include "platform/audio_output.h"
#include "platform/output_volume.h"
#include "sound/gui/volume_control_form.h"
#include "support/demo_environment.h"
#include "support/english_texts.h"
#include "support/file_replacements.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace velmora
{
namespace
{

// Reads a setting back through the general section of the settings file now in force. The fallback
// text equals none of the expected values, so a key that was not written fails the comparison.
std::string general(const char* key)
{
    return GLB_read_ini_string(GLB_general_section, key, "(missing)");
}

QSize screen_size()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Asks the output itself, not the form, so a test sees whether a slider move really arrived. The
// call reports success as 0.
std::uint32_t output_volume()
{
    std::uint32_t volume = 0;
    EXPECT_EQ(GLB_get_output_volume(volume), 0);
    return volume;
}

// The text file, the settings path and the output volume are global to the program. Each test
// therefore starts from its own temporary ini file and full volume, and the destructor puts the
// globals back.
class VolumeControlTest : public ::testing::Test
{
  protected:
    VolumeControlTest() : saved_settings_(GLB_settings_file()), texts_(test::english_texts())
    {
        // The global keeps a pointer to the member, so it must be cleared before texts_ is
        // destroyed.
        GLB_set_textfile(&texts_);
        GLB_set_settings_file(dir_.file("Velmora.ini"), false);
        GLB_set_output_volume(0xFFFFFFFF);
    }
    // The destructor body runs before the members go, so the settings path leaves the temporary
    // folder and the text pointer is cleared while dir_ and texts_ still exist.
    ~VolumeControlTest() override
    {
        GLB_set_output_volume(0xFFFFFFFF);
        GLB_set_settings_file(saved_settings_, false);
        GLB_set_textfile(nullptr);
    }

    std::string saved_settings_;
    test::TempDir dir_;
    Ttextfile_handler texts_;
    test::ScriptedMessages messages_;
};

TEST(VolumeConversion, SliderPositionsAndTheOutputsVolume)
{
    // The slider counts from the top: position 0 is full volume and 100 is silence.
    EXPECT_EQ(VOL_position_of_volume(0xFFFFFFFF, true), 0);
    EXPECT_EQ(VOL_position_of_volume(0, true), 100);
    // 0x7FFF is 32767 of 65535, or 49.998 percent. Cutting that to 49 would put the slider at 51,
    // so the conversion must arrive at 50.
    EXPECT_EQ(VOL_position_of_volume(0x7FFF7FFF, true), 50);
    // A mono device reports one channel in the low word.
    EXPECT_EQ(VOL_position_of_volume(0x0000FFFF, false), 0);
    // 0x4000 is 16384 of 65535, about 25 percent, which leaves position 75. The empty high word
    // must not count as a silent second channel.
    EXPECT_EQ(VOL_position_of_volume(0x00004000, false), 75);
    EXPECT_EQ(VOL_volume_of_position(0), 0xFFFFFFFFu);
    EXPECT_EQ(VOL_volume_of_position(100), 0u);
    // Multiplying by 65537, which is 0x10001, copies a 16-bit level into both channel words. Half
    // of 65535 is cut to 32767, giving 0x7FFF7FFF.
    EXPECT_EQ(VOL_volume_of_position(50), 32767u * 65537u);
    // Position 30 means 70 percent: 70 * 65535 / 100 is cut to 45874, or 0xB332 in each word.
    EXPECT_EQ(VOL_volume_of_position(30), (70u * 65535u / 100u) * 65537u);
}

TEST_F(VolumeControlTest, TheDefaultPlaceIsTheTopRightCornerAndTheWindowAlwaysFits)
{
    const QSize screen = screen_size();
    const QSize size = TVolume_control_form().size();
    // Wide enough for its caption and close button; the slider in the middle keeps its size.
    EXPECT_GT(size.width(), VOL_width);
    EXPECT_EQ(size.height(), VOL_height);
    struct Case
    {
        const char* coordinates;        // nullptr: none written
        std::optional<QPoint> expected; // none: the default place
    };
    // A place beyond the screen is pulled back until the window's right and bottom edges touch the
    // screen's. Text that is no pair of numbers, or only half a pair, counts as no place at all.
    for (const Case& c :
         {Case{nullptr, {}}, Case{"100,50", QPoint(100, 50)},
          Case{"5000,5000", QPoint(screen.width() - size.width(), screen.height() - size.height())},
          Case{"left,top", {}}, Case{"120", {}}})
    {
        // A form saves its place when it is destroyed, so each case with coordinates must
        // overwrite what the form before it left behind.
        if (c.coordinates)
            GLB_write_ini_string(GLB_general_section, VOL_coordinates_key, c.coordinates);
        TVolume_control_form form;
        const char* name = c.coordinates ? c.coordinates : "none";
        if (c.expected)
            EXPECT_EQ(form.pos(), *c.expected) << name;
        else
        {
            // In the top right quarter, clear of the centre where dialogs open, and whole.
            EXPECT_GT(form.x(), screen.width() / 2) << name;
            EXPECT_LE(form.x() + size.width(), screen.width()) << name;
            EXPECT_GT(form.y(), 0) << name;
            EXPECT_LT(form.y() + size.height(), screen.height() / 2) << name;
        }
        EXPECT_EQ(form.size(), size);
        EXPECT_EQ(form.trackbar()->geometry(),
                  QRect((size.width() - VOL_width) / 2, 0, VOL_width, VOL_height));
    }
}

// Shown before the main window, the volume window would lie below it where no window manager
// stacks them: it waits for the main window and then shows above it.
TEST_F(VolumeControlTest, ItShowsOnceTheMainWindowShowsAndBelongsToIt)
{
    // Declared before the form so that it is destroyed after it, since the form is given a pointer
    // to it.
    QWidget main_window;
    TVolume_control_form form(&main_window);
    EXPECT_FALSE(form.isVisible());
    main_window.show();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.isVisible(); }));
    // A widget has no window handle until its native window exists, and the next line dereferences
    // it.
    ASSERT_NE(form.windowHandle(), nullptr);
    // The transient parent is what keeps the form above the main window. A stay-on-top flag would
    // lift it over other programs too.
    EXPECT_EQ(form.windowHandle()->transientParent(), main_window.windowHandle());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(VolumeControlTest, ItShowsReadsTheVolumeAndWritesItsSettingsWhenItGoes)
{
    // The setting holds loudness in percent while the slider counts down from the top, so 75 must
    // show as position 25.
    GLB_write_ini_integer(GLB_general_section, VOL_output_volume_key, 75);
    {
        TVolume_control_form form;
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.windowTitle().toStdString(), GLB_textfile().get_line(VOL_text_section, 1));
        EXPECT_EQ(form.position(), 25);
        EXPECT_TRUE(form.stereo());
        EXPECT_EQ(form.trackbar()->minimum(), 0);
        EXPECT_EQ(form.trackbar()->maximum(), 100);
        EXPECT_EQ(form.trackbar()->tickInterval(), 10);
        EXPECT_EQ(form.trackbar()->tickPosition(), QSlider::TicksBothSides);
        // Moved just before the scope ends, because the destructor writes the coordinates checked
        // below.
        form.move(30, 40);
    }
    EXPECT_EQ(general(VOL_show_key), "Yes");
    EXPECT_EQ(general(VOL_coordinates_key), "30,40");
    EXPECT_EQ(general(VOL_output_volume_key), "75");
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(VolumeControlTest, ItsSettingsReplaceTheFileOnceWhenItGoes)
{
    // Held in an optional so that reset() destroys the form at a chosen moment, after the
    // replacement counter has started.
    std::optional<TVolume_control_form> form(std::in_place);
    form->move(50, 60);
    test::FileReplacements replacements(GLB_settings_file());
    form.reset();
    // Three values are written, yet the file may be replaced only once, so they have to be
    // gathered into one write.
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(general(VOL_show_key), "Yes");
    EXPECT_EQ(general(VOL_coordinates_key), "50,60");
    EXPECT_EQ(general(VOL_output_volume_key), "100");
}

TEST_F(VolumeControlTest, TheSliderSetsTheProgramsVolumeAndTheSavedVolumeComesBackAtStart)
{
    {
        TVolume_control_form form;
        form.set_position(30);
        EXPECT_EQ(output_volume(), VOL_volume_of_position(30));
    }
    EXPECT_EQ(general(VOL_output_volume_key), "70");

    // Back to full volume first, so that the 60 read below can only come from the saved 40
    // percent.
    GLB_set_output_volume(0xFFFFFFFF);
    GLB_write_ini_integer(GLB_general_section, VOL_output_volume_key, 40);
    TVolume_control_form form;
    EXPECT_EQ(output_volume(), VOL_volume_of_position(60));
    EXPECT_EQ(form.position(), 60);
}

TEST_F(VolumeControlTest, StepsMoveTheSliderWithinItsRange)
{
    TVolume_control_form form;
    form.set_position(98);
    // 98 + 5 would be 103 and stops at 100. The step back of 2 then lands on 98, so the overshoot
    // is not remembered.
    form.Step(5, true);
    EXPECT_EQ(form.position(), 100);
    EXPECT_EQ(output_volume(), 0u);
    form.Step(2, false);
    EXPECT_EQ(form.position(), 98);
    form.set_position(1);
    form.Step(5, false);
    EXPECT_EQ(form.position(), 0);
    EXPECT_EQ(output_volume(), 0xFFFFFFFFu);
}

TEST_F(VolumeControlTest, TheHighlightedPartOfTheSliderIsBelowTheHandleAndUpIsLouder)
{
    TVolume_control_form form;
    form.set_position(50);
    const QImage image = form.trackbar()->grab().toImage();
    const QColor highlight = form.trackbar()->palette().color(QPalette::Highlight);
    // The pixels near the highlight colour, above and below the handle in the middle.
    auto highlighted = [&](int from_y, int to_y)
    {
        int count = 0;
        for (int y = from_y; y < to_y; ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                        std::abs(c.blue() - highlight.blue()) <
                    90)
                    ++count;
            }
        return count;
    };
    const int h = image.height();
    EXPECT_GT(highlighted(h * 3 / 5, h), 0);
    // Compares the lowest two fifths with the highest two fifths, leaving out the middle fifth
    // where the handle sits at 50. The factor of three allows a few similar pixels above the
    // handle.
    EXPECT_GT(highlighted(h * 3 / 5, h), 3 * highlighted(0, h * 2 / 5));

    QTest::keyClick(form.trackbar(), Qt::Key_Up);
    EXPECT_EQ(form.position(), 49);
    QTest::keyClick(form.trackbar(), Qt::Key_Down);
    EXPECT_EQ(form.position(), 50);
}

TEST_F(VolumeControlTest, WithoutVolumeTheWindowStaysHiddenAndSaysSoInTheSettings)
{
    GLB_write_ini_bool(GLB_general_section, VOL_show_key, true);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string saved_driver = driver ? driver : "";
    // Closed so that the next use has to open the output again and meets the driver named in the
    // environment.
    TAudioOutput::instance().close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        TVolume_control_form form;
        EXPECT_FALSE(form.isVisible());
        // The key held true before, so the constructor itself must have written the refusal,
        // without waiting for the destructor.
        EXPECT_EQ(general(VOL_show_key), "No");
        // Show from the options fails the same way.
        form.Show();
        EXPECT_FALSE(form.isVisible());
    }
    TAudioOutput::instance().close();
    setenv("SDL_AUDIODRIVER", saved_driver.c_str(), 1);
    EXPECT_EQ(general(VOL_show_key), "No");
    // One message comes from the constructor and one from Show().
    ASSERT_EQ(messages_.shown().size(), 2u);
    const std::string& text = messages_.shown()[0].text;
    // Searching backwards from index 0 can match only at the very start, so a result of 0 means
    // the text begins with this line.
    EXPECT_EQ(
        text.rfind(GLB_textfile().get_line(VOL_text_section, 2) + " 'waveOutGetDevCaps()'.\n", 0),
        0u)
        << text;
    EXPECT_GT(text.size(), text.find('\n') + 1); // the output's own error text follows
    EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop);
}

TEST_F(VolumeControlTest, AHiddenControlStaysHiddenUntilTheOptionsShowIt)
{
    GLB_write_ini_bool(GLB_general_section, VOL_show_key, false);
    TVolume_control_form form;
    EXPECT_FALSE(form.isVisible());
    TFrameShowVolumeControl frame(form);
    EXPECT_EQ(frame.cb->text().toStdString(),
              GLB_textfile().get_line(VOL_settings_frame_section, 1));
    frame.Load();
    EXPECT_FALSE(frame.cb->isChecked());
    // Ticking the box changes nothing by itself. Load() copies the form's state into the box and
    // Apply() carries the box's state to the form.
    frame.cb->setChecked(true);
    frame.Apply();
    EXPECT_TRUE(form.isVisible());
    frame.Load();
    EXPECT_TRUE(frame.cb->isChecked());
    frame.cb->setChecked(false);
    frame.Apply();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(VolumeControlTest, EscapeGivesTheFocusBackToTheMainWindow)
{
    QWidget main_window;
    main_window.resize(300, 200);
    main_window.show();
    TVolume_control_form form(&main_window);
    ASSERT_TRUE(form.isVisible());
    form.activateWindow();
    // The form must really hold the focus first, or the last check could pass merely because the
    // main window had never lost it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.trackbar(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main_window));
}

TEST_F(VolumeControlTest, WhatShowedWhenTheMainWindowClosedIsKeptThoughTheEndClosesAll)
{
    QWidget main_window;
    main_window.show();
    {
        TVolume_control_form form(&main_window);
        ASSERT_TRUE(form.isVisible());
        // Closing the main window settles what is saved as shown. The form's own close afterwards
        // must not turn that into "No".
        main_window.close();
        // The end of the program closes every window that is left.
        form.close();
    }
    EXPECT_EQ(general(VOL_show_key), "Yes");
}

// The list's Ctrl keys move the slider through the hook the program gives every list.
class VolumeKeysTest : public ::testing::Test
{
  protected:
    VolumeKeysTest()
        : environment_(
              []
              {
                  demo::TDemoOptions options;
                  options.edition = 112;
                  options.families = 2;
                  return options;
              }())
    {
        GLB_set_output_volume(0xFFFFFFFF);
        volume_ = std::make_unique<TVolume_control_form>();
        TShowFormActions actions;
        // The hook gets the owning pointer rather than the form, so that it can notice when
        // volume_ has been emptied.
        actions.change_volume = VOL_volume_keys(volume_);
        view_.set_actions(actions);
        view_.resize(600, 400);
        view_.show();
        const SHST_TShowStringsData settings(environment_.data(), SHST_window_section(1));
        view_.fill_from_settings(settings, std::string());
    }
    ~VolumeKeysTest() override { GLB_set_output_volume(0xFFFFFFFF); }

    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        // The key goes to the list, not to the slider, so the volume changes only if the list
        // passes it on through change_volume.
        QTest::keyClick(&view_, static_cast<Qt::Key>(key), modifiers);
    }

    test::TDemoEnvironment environment_;
    std::unique_ptr<TVolume_control_form> volume_;
    // Declared last and so destroyed first: the list and its hook go before the volume_ and the
    // environment data they use.
    TShowForm view_{environment_.data()};
};

TEST_F(VolumeKeysTest, CtrlKeysStepTheVolumeAndCtrlPageDownAt98EndsAt100)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int from;
        int to;
    };
    // Page keys step by 5, arrows by 2 and the keypad signs by 1. Down, Right and Minus raise the
    // position, which is quieter. Both ends clamp: 98 + 5 stops at 100 and 1 - 2 at 0.
    for (const Case& c : {Case{Qt::Key_PageDown, Qt::ControlModifier, 98, 100},
                          Case{Qt::Key_PageUp, Qt::ControlModifier, 50, 45},
                          Case{Qt::Key_Down, Qt::ControlModifier, 50, 52},
                          Case{Qt::Key_Right, Qt::ControlModifier, 50, 52},
                          Case{Qt::Key_Up, Qt::ControlModifier, 50, 48},
                          Case{Qt::Key_Left, Qt::ControlModifier, 1, 0},
                          Case{Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 50, 51},
                          Case{Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 50, 49}})
    {
        volume_->set_position(c.from);
        press(c.key, c.modifiers);
        EXPECT_EQ(volume_->position(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(output_volume(), VOL_volume_of_position(c.to));
    }
    // Without a volume control the keys do nothing.
    volume_.reset();
    press(Qt::Key_PageDown, Qt::ControlModifier);
}

} // namespace
} // namespace velmora
