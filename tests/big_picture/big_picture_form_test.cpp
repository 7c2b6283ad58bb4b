/*
 * Drives the big picture window as a user would, with key presses, clicks and real JPEG files in a
 * temporary folder. The fixture adds picture records to a species, writes their files under the
 * names the records imply, and opens the window; the files must be there before opening, since the
 * window looks for them then. Messages and the folder question are answered by scripted helpers,
 * so nothing waits for a person. Many tests call grab() before reading zoom or size, because
 * grabbing paints the window at once. The last test checks the conversion from picture pixels to
 * screen points.
 */
#include "big_picture/big_picture_form.h"
#include "core/base_directory.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/scripted_folder_dialog.h"
#include "support/solid_jpeg.h"
#include "support/test_support.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace velmora
{
namespace
{

using big_picture::TButton;
using test::solid_jpeg;

// Panels that only note what the window asked of them.
struct PanelLog
{
    // The window takes ownership of its panels, so the counts live in this separate struct, which
    // the test keeps and reads after the panels are handed over.
    int information_shown = 0;
    int photographer_shown = 0;
    int closed = 0;
    int maps = 0;
    // One flag for both panels: showing either sets it, and close_all clears it.
    bool visible = false;
    std::string caption_name;
    // Where the window asked for the panel to appear.
    QPoint at;
};

class LoggedPanels final : public TBigPicturePanels
{
  public:
    explicit LoggedPanels(PanelLog& log) : log_(log) {}
    void show_information(QWidget&, const Tbig_picture&, const std::string& caption_name,
                          QPoint at) override
    {
        ++log_.information_shown;
        log_.visible = true;
        log_.caption_name = caption_name;
        log_.at = at;
    }
    void show_photographer(QWidget&, Tperson&, QPoint at) override
    {
        ++log_.photographer_shown;
        log_.visible = true;
        log_.at = at;
    }
    // Answers for whichever panel is open, since both set the same flag. That is enough for the
    // window to learn that Escape has a panel to close, even though photographer_visible says no.
    bool information_visible() const override { return log_.visible; }
    bool photographer_visible() const override { return false; }
    void close_all() override
    {
        // Counts the call even when nothing is open, while the flag simply ends up cleared.
        ++log_.closed;
        log_.visible = false;
    }
    void open_locality_map() override { ++log_.maps; }

  private:
    PanelLog& log_;
};

// Gives each test fresh folders, records and shared window state, so that zoom, colours and
// settings from one test cannot reach the next.
class BigPictureForm : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings go to a file in a temporary folder, so tests that write them leave the
        // user's own settings alone and start without stored values.
        GLB_set_settings_file(settings_.file("Velmora.ini"), false);
        GLB_set_base_directory(disc_.path().string());
        // Folder name and id become part of the picture's path, as in big_pict/Turdidae/4711.jp1,
        // so both must be set before a file is written.
        species_.folder_name = "Turdidae";
        species_.unique_id = 4711;
        photographer_.name = "Ann Lens";
    }
    // The base directory is global. Without the reset, it would still point to this test's folder
    // after that folder is removed.
    void TearDown() override { GLB_set_base_directory({}); }

    // Adds a record for the species and returns a reference to it; the record itself belongs to
    // data_. The order of the calls decides the number in the file name. Without a subspecies, the
    // record has no subspecies data at all, which the filter test relies on.
    Tbig_picture& add_picture(Tsubspecies* subspecies = nullptr)
    {
        auto picture = std::make_unique<Tbig_picture>();
        picture->species = &species_;
        if (subspecies)
        {
            picture->subspecies_data = std::make_unique<Trecord_ssp_data>();
            picture->subspecies_data->subspecies = subspecies;
        }
        return data_.append_picture(std::move(picture));
    }
    void write_picture(const Tbig_picture& picture, int width, int height, std::uint8_t red = 200)
    {
        // The path depends on the picture's number, so the record must already have been appended.
        // Green and blue are kept low, which lets tests recognise the picture by its red.
        disc_.write(big_picture_relative_path(picture), solid_jpeg(width, height, red, 40, 30));
    }
    TBigPictureOpening opening()
    {
        TBigPictureOpening result;
        result.species = &species_;
        // The name depends on whether subspecies data is passed in, so a window title shows which
        // of the two reached the callback.
        result.name_callback =
            [](const Tspecies&, const Trecord_ssp_data* subspecies, std::uint32_t)
        { return std::string(subspecies ? "Song Thrush, ssp." : "Song Thrush"); };
        return result;
    }
    // Opens the window the way most tests need it: filled, maximized and really on screen. Returns
    // null if the window refuses to open or does not appear in time, so callers assert on the
    // result first. The caller owns the window.
    std::unique_ptr<TBigPictureForm> opened(const TBigPictureOpening& how)
    {
        // The shared state is passed on to the window, which writes a newly chosen background back
        // into it.
        auto form = std::make_unique<TBigPictureForm>(shared_);
        if (!form->init_big_picture(how))
            return nullptr;
        form->showMaximized();
        // Showing a window is only a request to the window system. Waiting until it is exposed
        // makes sure that its size is settled before a test measures or paints it.
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        return form;
    }

    test::TempDir settings_;
    test::TempDir disc_;
    test::ScriptedMessages messages_;
    // Holds the folders to answer with and counts the questions. With no answer queued, the
    // question counts as cancelled.
    test::ScriptedFolderDialog folders_;
    Tdata data_;
    Tspecies species_;
    Tperson photographer_;
    TBigPictureShared shared_;
};

TEST_F(BigPictureForm, PathFollowsTheSpeciesMediaNaming)
{
    const Tbig_picture& first = add_picture();
    // Its result is not needed: the record takes number 2, so that the next one must become 3.
    add_picture();
    const Tbig_picture& third = add_picture();
    EXPECT_EQ(big_picture_relative_path(first), "big_pict/Turdidae/4711.jp1");
    EXPECT_EQ(big_picture_relative_path(third), "big_pict/Turdidae/4711.jp3");
}

TEST_F(BigPictureForm, OpensMaximizedOnTheFirstPictureWithThePhotographerInTheCaption)
{
    Tbig_picture& first = add_picture();
    first.photographer = &photographer_;
    write_picture(first, 64, 48);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isMaximized());
    // A tool window of its owner, above it but not above the program's dialogs.
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->current_picture(), &first);
    // The name comes from the callback and the rest from the photographer's record, with six
    // spaces between them.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Song Thrush      \u00A9 Ann Lens"));
    // A single picture: no way back or on; a small one is shown at 100 %.
    EXPECT_FALSE(form->button_shown(TButton::previous));
    EXPECT_FALSE(form->button_shown(TButton::next));
    EXPECT_TRUE(form->button_shown(TButton::photographer));
    // The record has a photographer but no caption, so there is nothing for the information panel;
    // tests that open that panel set a caption first.
    EXPECT_FALSE(form->button_shown(TButton::information));
    EXPECT_TRUE(form->button_shown(TButton::shrink));
    EXPECT_TRUE(form->button_shown(TButton::enlarge));
    form->grab();
    EXPECT_EQ(form->size_text(), QStringLiteral("100%"));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(BigPictureForm, PaintsThePictureCentredOnTheChosenBackground)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 64, 48, 250);
    shared_.background = QColor(0, 0, 255);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    const QImage shown = form->grab().toImage();
    // A 64 by 48 picture in the middle of a maximized window is far from this corner, so the pixel
    // shows pure background and can be compared exactly.
    const QColor corner = shown.pixelColor(2, 2);
    EXPECT_EQ(corner, QColor(0, 0, 255));
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    // JPEG compression may change colours slightly, so the middle is checked with limits instead
    // of exact values: strongly red, hardly any of the background's blue.
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.blue(), 80);
    EXPECT_EQ(form->drawn_rect().center(), form->rect().center());
}

TEST_F(BigPictureForm, CaptionWithoutNameShowsOnlyThePhotographer)
{
    Tbig_picture& first = add_picture();
    first.photographer = &photographer_;
    write_picture(first, 32, 32);
    TBigPictureOpening how = opening();
    how.name_callback = nullptr;
    const auto form = opened(how);
    ASSERT_NE(form, nullptr);
    // With no name, the blanks that separate it from the photographer go as well.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("\u00A9 Ann Lens"));
}

TEST_F(BigPictureForm, StepsThroughThePicturesWithButtonsAndShiftArrows)
{
    Tbig_picture& first = add_picture();
    Tbig_picture& second = add_picture();
    Tbig_picture& third = add_picture();
    for (const Tbig_picture* picture : {&first, &second, &third})
        write_picture(*picture, 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->button_shown(TButton::previous));
    EXPECT_TRUE(form->button_shown(TButton::next));

    QTest::mouseClick(form->button(TButton::next), Qt::LeftButton);
    EXPECT_EQ(form->current_picture(), &second);
    EXPECT_TRUE(form->button_shown(TButton::previous));
    EXPECT_TRUE(form->button_shown(TButton::next));

    // Shift is needed here: the plain arrow keys scroll an enlarged picture instead of changing
    // it.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form->current_picture(), &third);
    EXPECT_FALSE(form->button_shown(TButton::next));
    // Nothing comes after the last picture.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form->current_picture(), &third);

    QTest::keyClick(form.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form->current_picture(), &second);
}

// The window's buttons never take the focus, so that the arrows always move the picture: each
// has keys of its own instead (Shift+Left, Shift+Right, -, +, Ctrl+I, Ctrl+C, Ctrl+B; their
// own tests press them), and Tab leaves no other control out.
TEST_F(BigPictureForm, TabReachesEveryControlAndOnlyTheKeyedButtonsTakeNoFocus)
{
    for (int i = 0; i < 3; ++i)
        write_picture(add_picture(), 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    // Moves to the second of three pictures, where both the previous and the next button are
    // shown. At either end one would be hidden and drop out of the comparison.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(form->button_shown(TButton::previous));
    ASSERT_TRUE(form->button_shown(TButton::next));
    // The colour button is not part of the TButton numbering, so it is added by hand before the
    // loop collects the others.
    std::set<QWidget*> keyed{form->colour_button()};
    for (int i = 0; i < big_picture::button_count; ++i)
        keyed.insert(form->button(static_cast<TButton>(i)));
    std::vector<std::string> keyed_names;
    for (QWidget* button : keyed)
        if (button->isVisibleTo(form.get()))
            keyed_names.push_back(test::control_name(*button));
    std::vector<std::string> not_reached = test::controls_tab_does_not_reach(*form);
    // The set above is ordered by address and the Tab helper has its own order, so both lists are
    // sorted and only their contents count.
    std::sort(not_reached.begin(), not_reached.end());
    std::sort(keyed_names.begin(), keyed_names.end());
    EXPECT_EQ(not_reached, keyed_names);
}

TEST_F(BigPictureForm, TheHelpsKeysPageListsEveryKeyOfThePictureWindow)
{
    Tbig_picture& first = add_picture();
    // The photographer and the second picture make more buttons available, so that their keys have
    // something to act on.
    first.photographer = &photographer_;
    write_picture(first, 40, 30);
    write_picture(add_picture(), 40, 30);
    const std::string section = test::keys_page_section("picture-window");
    ASSERT_FALSE(section.empty());
    // The colour dialog would wait for the person at the screen: its answer is scripted.
    const auto open = [this]() -> std::unique_ptr<QWidget>
    {
        std::unique_ptr<TBigPictureForm> form = opened(opening());
        // Replaces the colour dialog by a function that returns an empty optional, which stands
        // for a cancelled choice. The window is passed on as null if it failed to open.
        if (form)
            form->set_colour_chooser([](QWidget&, QColor) { return std::optional<QColor>(); });
        return form;
    };
    for (const std::string& key : test::taken_keys_not_listed(open, section))
        ADD_FAILURE() << key;
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    for (const std::string& key : test::registered_keys_not_listed(*form, section))
        ADD_FAILURE() << key;
}

TEST_F(BigPictureForm, ANextPictureWhoseFileIsMissingHasNoButton)
{
    const Tbig_picture& first = add_picture();
    // A record without a file: the window must look at the disc, not just at the number of
    // records, before it offers the next button.
    add_picture();
    write_picture(first, 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->button_shown(TButton::next));
}

TEST_F(BigPictureForm, ADamagedNextPictureLeavesTheShownOneAndSaysSo)
{
    Tbig_picture& first = add_picture();
    Tbig_picture& second = add_picture();
    write_picture(first, 40, 30);
    disc_.write(big_picture_relative_path(second), "not a picture at all");
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    // The file exists but cannot be decoded. The call reports failure, the earlier picture stays
    // current, and the one message names the file at fault. The last check shows that the window
    // can still be painted.
    EXPECT_FALSE(form->show_picture(species_, second));
    EXPECT_EQ(form->current_picture(), &first);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_NE(messages_.shown()[0].text.find("4711.jp2"), std::string::npos);
    EXPECT_FALSE(form->grab().isNull());
}

TEST_F(BigPictureForm, TheSubspeciesFilterSkipsOtherSubspecies)
{
    Tsubspecies wanted;
    Tsubspecies other;
    // Four kinds of neighbour in one row: another subspecies, the wanted one, none at all, and the
    // wanted one again. The filter must skip the first and third, both when opening and when
    // stepping.
    Tbig_picture& first = add_picture(&other);
    Tbig_picture& second = add_picture(&wanted);
    Tbig_picture& third = add_picture();
    Tbig_picture& fourth = add_picture(&wanted);
    for (const Tbig_picture* picture : {&first, &second, &third, &fourth})
        write_picture(*picture, 40, 30);
    TBigPictureOpening how = opening();
    how.subspecies_filter_on = true;
    how.subspecies_filter = &wanted;
    const auto form = opened(how);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->current_picture(), &second);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Song Thrush, ssp."));
    EXPECT_FALSE(form->button_shown(TButton::previous));
    form->step_picture(TButton::next);
    EXPECT_EQ(form->current_picture(), &fourth);
    EXPECT_FALSE(form->button_shown(TButton::next));
}

TEST_F(BigPictureForm, SlideShowWindowsHaveNoNavigationAndInformationFollowsItsFlag)
{
    Tbig_picture& first = add_picture();
    Tbig_picture& second = add_picture();
    // The caption and the second picture would normally bring up the information and next buttons,
    // so their absence below is due to the two flags alone.
    first.caption = "Singing from a post";
    write_picture(first, 40, 30);
    write_picture(second, 40, 30);
    TBigPictureOpening how = opening();
    how.navigation_off = true;
    how.info_allowed = false;
    const auto form = opened(how);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->button_shown(TButton::next));
    EXPECT_FALSE(form->button_shown(TButton::information));
}

TEST_F(BigPictureForm, MissingFileAsksForTheBaseDirectoryAndCancellingAbandons)
{
    add_picture();
    // The record has no file, so the window asks for the folder; the unanswered question counts as
    // cancelled and the opening is given up.
    EXPECT_EQ(opened(opening()), nullptr);
    EXPECT_GE(folders_.questions, 1);
}

TEST_F(BigPictureForm, MissingFileIsFoundInTheFolderTheUserChooses)
{
    const Tbig_picture& first = add_picture();
    test::TempDir other_disc;
    // The same relative path below another folder. The window must look there once that folder has
    // been given as the answer.
    other_disc.write(big_picture_relative_path(first), solid_jpeg(40, 30, 10, 200, 10));
    folders_.answers.push_back(other_disc.path().string());
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->current_picture(), &first);
}

TEST_F(BigPictureForm, ADamagedPictureAtOpeningGivesAMessageAndNoWindow)
{
    const Tbig_picture& first = add_picture();
    // Four bytes are far too few for a picture, yet the file exists, so this ends in a message
    // about the file and no window. The length is given explicitly to the string.
    disc_.write(big_picture_relative_path(first), std::string("\xFF\xD8\xFF\xE0", 4));
    EXPECT_EQ(open_big_picture(shared_, opening(), 5), nullptr);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_NE(messages_.shown()[0].text.find(disc_.path().string()), std::string::npos);
}

TEST_F(BigPictureForm, ASpeciesWithoutPicturesOpensNothing)
{
    EXPECT_EQ(open_big_picture(shared_, opening(), 5), nullptr);
    // Without any record, the folder question would make no sense; it is for records whose file
    // cannot be found.
    EXPECT_EQ(folders_.questions, 0);
}

TEST_F(BigPictureForm, ZoomSnapsAtOneHundredPercentAndScrollsWhenLarger)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 180, 120);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    form->grab();
    EXPECT_DOUBLE_EQ(form->zoom_factor(), 1.0);
    // A step multiplies the zoom by 3/4 downwards and 4/3 upwards: 100 % goes to 75 %, and the
    // plus key brings it back to 100 %.
    form->shrink();
    form->grab();
    EXPECT_EQ(form->size_text(), QStringLiteral("75%"));
    QTest::keyClick(form.get(), Qt::Key_Plus);
    form->grab();
    EXPECT_EQ(form->size_text(), QStringLiteral("100%"));

    // Enlarged far beyond the window, the picture scrolls and the view stays centred.
    for (int i = 0; i < 12; ++i)
        form->enlarge();
    form->grab();
    const big_picture::TScrollRanges ranges = form->scroll_ranges();
    EXPECT_TRUE(ranges.horizontal_needed);
    EXPECT_TRUE(ranges.vertical_needed);
    // The view stays centred while zooming, so the left edge of the enlarged picture has moved out
    // of sight and the position is above zero.
    EXPECT_GT(form->scroll_position().x(), 0);
    const QPoint before = form->scroll_position();
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_GT(form->scroll_position().y(), before.y());
    QTest::keyClick(form.get(), Qt::Key_Left);
    EXPECT_LT(form->scroll_position().x(), before.x());
    // The window keeps zoom and scroll position for each file, looked up by its full path. This
    // checks that scrolling with the keys updates that record as well.
    const TPictureDisplayInfoClass* info =
        form->display_info(find_media_file(big_picture_relative_path(first)).path);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(QPoint(info->scroll_x, info->scroll_y), form->scroll_position());
}

// A photograph much larger than the screen is decoded only as finely as it is drawn, and whole
// once it is zoomed to its own size; sizes and zoom factors are those of the photograph.
TEST_F(BigPictureForm, LargePhotographsAreDecodedAsFinelyAsTheyAreDrawn)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 3200, 2400);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    form->grab();
    EXPECT_EQ(form->picture_size(), QSize(3200, 2400));
    const QSize fitted = form->drawn_rect().size();
    // Decoding all 3200 pixels would be wasted when fewer are drawn, but the decoded picture must
    // not be coarser than the drawn one. One pixel less is allowed for rounding.
    EXPECT_LT(form->decoded_size().width(), 3200);
    EXPECT_GE(form->decoded_size().width(), fitted.width() - 1);
    EXPECT_GE(form->decoded_size().height(), fitted.height() - 1);
    // Expects a screen on which this photograph fits at less than half its size.
    EXPECT_LT(form->zoom_factor(), 0.5);

    // Steps of 4/3 from a fitted size seldom meet 1 exactly: 0.4 would go to 0.53, 0.71, 0.95 and
    // then 1.26. The loop can end on 100% only because the zoom snaps there. Each step is painted,
    // so that decoding can follow the new size.
    while (form->size_text() != QStringLiteral("100%") && form->zoom_factor() < 1.0)
    {
        form->enlarge();
        form->grab();
    }
    EXPECT_EQ(form->size_text(), QStringLiteral("100%"));
    EXPECT_EQ(form->decoded_size(), QSize(3200, 2400));
    const QImage shown = form->grab().toImage();
    EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).red(), 150);
}

TEST_F(BigPictureForm, ZoomAndPositionAreRememberedPerPicture)
{
    Tbig_picture& first = add_picture();
    Tbig_picture& second = add_picture();
    write_picture(first, 180, 120);
    write_picture(second, 90, 60);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    form->enlarge();
    form->grab();
    // The text is kept and compared with itself later, so the test does not depend on the size of
    // the screen. The second picture shows that the zoom is not carried over to a neighbour.
    const QString enlarged = form->size_text();
    form->step_picture(TButton::next);
    form->grab();
    EXPECT_EQ(form->size_text(), QStringLiteral("100%"));
    form->step_picture(TButton::previous);
    form->grab();
    EXPECT_EQ(form->size_text(), enlarged);
}

TEST_F(BigPictureForm, RestoredWindowTakesThePicturesOwnSizeAndStretchesIt)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 120, 90);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    // Enlarged first, to show that restoring the window drops this zoom and takes the picture's
    // own 120 by 90 pixels.
    form->enlarge();
    form->showNormal();
    // The change of state and size arrives as events, which are handled here before the size is
    // read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->size(), QSize(120, 90));
    EXPECT_EQ(form->scroll_ranges().horizontal, big_picture::no_scroll_range);
    form->grab();
    // Stretched over the window with its aspect: 91 high and round(91 / 0.75) + 1 = 122 wide,
    // drawn from one pixel before its corner.
    EXPECT_EQ(form->drawn_rect().size(), QSize(123, 92));
    // Maximized again, every picture is fitted anew.
    form->showMaximized();
    QCoreApplication::processEvents();
    form->grab();
    EXPECT_EQ(form->size_text(), QStringLiteral("100%"));
}

TEST_F(BigPictureForm, ColourButtonSetsTheBackgroundOfAllWindows)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    QColor offered;
    form->set_colour_chooser(
        [&offered](QWidget&, QColor current)
        {
            offered = current;
            return std::optional<QColor>(QColor(10, 120, 30));
        });
    QTest::mouseClick(form->colour_button(), Qt::LeftButton);
    // The chooser gets the current background to start from: black at first, and the newly set
    // colour when it is opened the second time.
    EXPECT_EQ(offered, QColor(Qt::black));
    EXPECT_EQ(shared_.background, QColor(10, 120, 30));
    // Without the mouse: Ctrl+B, as the button's tip says.
    offered = QColor();
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(offered, QColor(10, 120, 30));
    EXPECT_TRUE(form->colour_button()->toolTip().endsWith(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(form->grab().toImage().pixelColor(1, 1), QColor(10, 120, 30));

    // Kept across runs as the system's colour value.
    BP_write_shared(shared_);
    // Red sits in the lowest byte, then green, then blue: 10 + 120 * 256 + 30 * 65536 = 1996810.
    // Reading the value back must give the same colour.
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, BP_background_colour_key, 0),
              10 | (120 << 8) | (30 << 16));
    EXPECT_EQ(BP_read_shared(1 << 24, 5).background, QColor(10, 120, 30));
}

TEST_F(BigPictureForm, EscapeClosesTheOpenPanelFirstThenTheWindow)
{
    Tbig_picture& first = add_picture();
    first.caption = "Singing from a post";
    first.photographer = &photographer_;
    write_picture(first, 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    PanelLog log;
    form->set_panels(std::make_unique<LoggedPanels>(log));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(log.information_shown, 1);
    // The name in the panel comes from the same callback as the window title.
    EXPECT_EQ(log.caption_name, "Song Thrush");
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(log.maps, 1);
    // With a panel open, Escape closes the panel and leaves the window alone. After the
    // photographer panel, two presses are therefore needed: the first for the panel, the second
    // for the window.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(log.visible);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(log.photographer_shown, 1);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BigPictureForm, ColourWarningIsShownOnceAndComesBackNextMonth)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 40, 30);
    // With 256 colours in month 12, the warning is due. Both openings below use this same state,
    // and the first one clears it, so a single message remains.
    TBigPictureShared few = BP_read_shared(256, 12);
    ASSERT_TRUE(few.colour_warning_due);
    TBigPictureForm* window = open_big_picture(few, opening(), 12);
    ASSERT_NE(window, nullptr);
    window->close();
    window = open_big_picture(few, opening(), 12);
    ASSERT_NE(window, nullptr);
    window->close();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_NE(messages_.shown()[0].text.find("256"), std::string::npos);
    // The month after the warning is stored, and after 12 comes 1, not 13.
    EXPECT_EQ(GLB_read_ini_string(GLB_general_section, BP_next_warning_month_key, ""), "1");
    EXPECT_TRUE(BP_read_shared(256, 1).colour_warning_due);
    // With 2 to the power of 24 colours there is nothing to warn about, even in the stored month.
    EXPECT_FALSE(BP_read_shared(1 << 24, 1).colour_warning_due);
    // A stored month that cannot be read as a number counts as due, so a damaged setting does not
    // silence the warning.
    GLB_write_ini_string(GLB_general_section, BP_next_warning_month_key, "x");
    EXPECT_TRUE(BP_read_shared(256, 1).colour_warning_due);
}

TEST_F(BigPictureForm, EachOpeningMakesAWindowThatGoesWithItsOwner)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 40, 30);
    auto owner = std::make_unique<QWidget>();
    // A QPointer turns null when its object is deleted, which lets the test see the deletion; a
    // plain pointer would be left dangling.
    const QPointer<TBigPictureForm> one = open_big_picture(shared_, opening(), 5, owner.get());
    const QPointer<TBigPictureForm> two = open_big_picture(shared_, opening(), 5, owner.get());
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    EXPECT_NE(one.data(), two.data());
    EXPECT_TRUE(one->isWindow());
    EXPECT_TRUE(one->isMaximized());
    two->close();
    // Closing only schedules the deletion. No event loop runs here, so the pending delete is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(two.isNull()); // freed when closed
    // The owner is the window's parent, and Qt deletes children together with their parent, so the
    // window still open goes as well.
    owner.reset();
    EXPECT_TRUE(one.isNull());
}

TEST_F(BigPictureForm, OpensOverTheWorkAreaAlsoWhereNothingMaximizesIt)
{
    write_picture(add_picture(), 40, 30);
    auto owner = std::make_unique<QWidget>();
    const QPointer<TBigPictureForm> window = open_big_picture(shared_, opening(), 5, owner.get());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isMaximized());
    // Where no window manager maximizes the window, it keeps its geometry from before.
    ASSERT_NE(window->screen(), nullptr);
    EXPECT_EQ(window->normalGeometry(), window->screen()->availableGeometry());
}

TEST_F(BigPictureForm, ZoomingARestoredWindowResizesItToThePicture)
{
    const Tbig_picture& first = add_picture();
    write_picture(first, 400, 300);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    form->showNormal();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->size(), QSize(400, 300));
    form->grab();
    // Stretched 402 pixels wide, the factor is 1.005; enlarged, 1.34.
    form->enlarge();
    // 402 / 400 gives 1.005, and one step up gives 1.005 * 4/3 = 1.34. That makes 400 * 1.34 = 536
    // by 300 * 1.34 = 402.
    EXPECT_EQ(form->size(), QSize(536, 402));
    EXPECT_FALSE(form->isMaximized());
    const QRect desktop = form->screen()->geometry();
    EXPECT_GE(form->x(), 0);
    EXPECT_LE(form->frameGeometry().right(), desktop.right() + 1);
    // Never smaller than the least window.
    for (int i = 0; i < 10; ++i)
    {
        // Painting works out the factor that the next step starts from, so each shrink is preceded
        // by a grab. Without a lower limit, ten steps of 3/4 would take the width from 536 to
        // about 30 pixels.
        form->grab();
        form->shrink();
    }
    EXPECT_EQ(form->size(), QSize(230, 150));
}

TEST_F(BigPictureForm, AClickOnThePictureClosesThePanelsAndHeldArrowsHideTheControls)
{
    Tbig_picture& first = add_picture();
    first.caption = "Singing from a post";
    write_picture(first, 40, 30);
    const auto form = opened(opening());
    ASSERT_NE(form, nullptr);
    PanelLog log;
    form->set_panels(std::make_unique<LoggedPanels>(log));
    QTest::mouseClick(form->button(TButton::information), Qt::LeftButton);
    ASSERT_TRUE(log.visible);
    const QSize client = form->size();
    // The panel's place is measured from the window's lower right corner, 80 pixels in and 25 up,
    // so it follows the size of the window.
    EXPECT_EQ(log.at, QPoint(client.width() - 80, client.height() - 25));
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(log.visible);

    // The last argument marks the event as an automatic repeat, the sign of a key being held.
    // keyClick sends a press and a release at once and cannot show this state. The event is
    // handled before sendEvent returns, so it can live on the stack.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(form.get(), &held);
    EXPECT_FALSE(form->button_shown(TButton::shrink));
    QTest::keyRelease(form.get(), Qt::Key_Down);
    EXPECT_TRUE(form->button_shown(TButton::shrink));
}

} // namespace
} // namespace velmora

namespace velmora
{
namespace
{

// At 100 % a photograph takes its pixels' count of screen pixels: in points, its size divided
// by the screen's device pixel ratio.
TEST(BigPicturePoints, APhotographTakesOneScreenPixelForEachOfItsPixels)
{
    struct TCase
    {
        QSize picture;
        double ratio;
        QSize points;
    };
    // Fractions become whole points: 800 / 1.5 = 533.3 gives 533. A single pixel at ratio 2 would
    // be half a point and must still give 1, so that the size does not become empty.
    const TCase cases[] = {
        {{800, 600}, 1.0, {800, 600}},
        {{800, 600}, 2.0, {400, 300}},
        {{800, 600}, 1.5, {533, 400}},
        {{1, 1}, 2.0, {1, 1}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BP_picture_points(c.picture, c.ratio), c.points) << c.ratio;
}

} // namespace
} // namespace velmora
