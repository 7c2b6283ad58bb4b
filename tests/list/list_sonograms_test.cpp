// The sonogram strips of a list and the sonogram window: a strip lies under its sound bar, folds
// away with its species and goes with the View menu's item; a click plays from there, a drag
// selects a stretch; the window zooms, reads out the point under the pointer and saves a picture.

#include "list/list_sonograms.h"
#include "platform/media_test_support.h"
#include "sonogram/gui/sonogram_selections.h"
#include "sonogram/gui/sonogram_window.h"
#include "sound/gui/sound_bar_speed.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/sound_bar_fixture.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace velmora
{
namespace
{

// What the window's context is given before the window is made.
struct SonogramParts
{
    SonogramParts()
        : service(TSonogramServiceOptions{2, std::size_t{64} << 20, std::string(), {}}),
          delivery(service), sonograms(service, selections, [] { return std::string(); })
    {
    }
    TSonogramService service;
    TSonogramDelivery delivery;
    TSonogramSelections selections;
    TListSonograms sonograms;
    QMenu view_menu;
};

class ListSonogramsTest : public SonogramParts, public test::SoundBarWindowTest
{
  protected:
    ListSonogramsTest()
        : SoundBarWindowTest(
              [this](TChildFormContext& context)
              {
                  context.attach_sonogram_strips = [this](TShowForm& view)
                  { sonograms.attach(view); };
                  context.add_sonogram_menu_item = [this](QMenu& menu)
                  { sonograms.add_view_menu_item(menu); };
              })
    {
    }

    // The bar's recording as a PCM WAVE file holding the samples.
    void write_samples(Tsound_bar& bar, const writers::TSamples& samples)
    {
        Tcutpart& recording = *bar.item().recording;
        recording.sound_file_kind = 0;
        const std::string path = base_ + recording_relative_path(recording);
        ASSERT_TRUE(writers::write_sound_file_of_kind(path, 0, samples)) << path;
        GLB_media_resolver().forget();
    }
    // A species whose recordings have sound files of 10 s, unfolded at the top of the view.
    Tspecies& recorded_species()
    {
        Tspecies& species = species_with_recordings();
        for (Tcupaitem* item : own_items(species))
        {
            item->recording->length_ms = 10000;
            write_sound(*item->recording, 10000);
        }
        unfold(species);
        show_at_top(species);
        return species;
    }
    // The strip line under the bar's line.
    int strip_line_of(const Tsound_bar& bar)
    {
        const int line = line_of(bar);
        for (int i = line + 1; i < list().line_count() && i <= line + 2; ++i)
            if (list().line(i).type == line_type::sonogram_strip)
                return i;
        return -1;
    }
    QRect strip_rect(int line)
    {
        TListPaintContext context{list(), GLB_list_bitmaps()};
        return SHST_strip_rect(context, view().line_place(line));
    }
    // The list drawn into a picture, strips included, once every sonogram has come.
    QImage painted_list()
    {
        view().viewport()->repaint();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return sonograms.pictures().pending_count() == 0; }, 10000));
        QCoreApplication::processEvents();
        return view().viewport()->grab().toImage();
    }
    // A drag in the strip from one share of the recording to another.
    void drag_in_strip(int strip, double from_share, double to_share)
    {
        const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
        const auto at = [&rect](double share)
        { return QPoint(rect.left() + static_cast<int>(rect.width() * share), rect.center().y()); };
        QTest::mousePress(view().viewport(), Qt::LeftButton, Qt::NoModifier, at(from_share));
        QMouseEvent move(QEvent::MouseMove, at(to_share),
                         view().viewport()->mapToGlobal(at(to_share)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view().viewport(), &move);
        QTest::mouseRelease(view().viewport(), Qt::LeftButton, Qt::NoModifier, at(to_share));
    }
    TSonogramWindow* window_with_sonogram(Tsound_bar& bar)
    {
        TSonogramWindow* window = sonograms.open_window(bar);
        EXPECT_TRUE(window);
        EXPECT_TRUE(QTest::qWaitFor(
            [window]
            {
                window->take_sonogram();
                return window->has_sonogram();
            },
            10000));
        return window;
    }
    QAction* sonograms_item()
    {
        for (QAction* item : window_->view_menu->actions())
            if (item->isCheckable())
                return item;
        return nullptr;
    }
};

// How many pixels of the rectangle differ from the window's colour.
int drawn_pixels(const QImage& image, const QRect& rect)
{
    int drawn = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            drawn += image.pixelColor(x, y) != QColor(Qt::white);
    return drawn;
}

// A rising whistle over the whole length, so that every stretch of it is unlike every other and
// where a capture starts can be found in it.
writers::TSamples rising_sweep(int length_ms)
{
    writers::TSamples samples;
    const int frames = static_cast<int>(static_cast<long long>(length_ms) * 44100 / 1000);
    samples.data.resize(static_cast<std::size_t>(frames) * 2);
    const double seconds = length_ms / 1000.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / 44100.0;
        // From 300 Hz to 3300 Hz; cos, so the first sample is already loud.
        const double phase = 2 * M_PI * (300 * t + 3000 * t * t / (2 * seconds));
        const auto value = static_cast<std::int16_t>(std::lround(12000 * std::cos(phase)));
        samples.data[2 * static_cast<std::size_t>(i)] = value;
        samples.data[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    return samples;
}

// The first frame of the capture that is not silence, or -1.
std::ptrdiff_t first_sound_frame(const std::vector<std::int16_t>& capture)
{
    for (std::size_t i = 0; i < capture.size(); ++i)
        if (capture[i] != 0)
            return static_cast<std::ptrdiff_t>(i / 2);
    return -1;
}

// The frame of the sound where the capture's piece from `at` fits best (cross-correlation of the
// left channels).
std::ptrdiff_t best_fit(const writers::TSamples& sound, const std::vector<std::int16_t>& capture,
                        std::ptrdiff_t at, int frames)
{
    std::ptrdiff_t best = -1;
    double best_score = -1;
    for (std::ptrdiff_t offset = 0; offset + frames <= sound.frame_count(); ++offset)
    {
        double sum = 0;
        for (int i = 0; i < frames; ++i)
            sum += static_cast<double>(sound.data[2 * static_cast<std::size_t>(offset + i)]) *
                   capture[2 * static_cast<std::size_t>(at + i)];
        if (sum > best_score)
        {
            best_score = sum;
            best = offset;
        }
    }
    return best;
}

TEST_F(ListSonogramsTest, AStripLiesUnderItsBarFoldsWithItsSpeciesAndGoesWithTheMenuItem)
{
    Tspecies& species = recorded_species();
    std::vector<Tsound_bar*> species_bars = bars_of(species);
    ASSERT_FALSE(species_bars.empty());
    Tsound_bar& bar = *species_bars.front();
    const int strip = strip_line_of(bar);
    ASSERT_GE(strip, 0);
    const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
    // Under the bar, above the recording's next row.
    EXPECT_GE(rect.top(), bar.top() + bar.height());
    EXPECT_EQ(rect.height(), SHST_default_strip_height);
    const TLinePlace next_row = view().line_place(strip + 1);
    EXPECT_LE(rect.bottom(), next_row.content.y() - view().scroll_position());
    QImage painted = painted_list();
    // The tone of 440 Hz draws a line across the strip: many pixels of the sonogram's colours.
    EXPECT_GT(drawn_pixels(painted, rect), rect.width() / 2);

    // The menu item takes the strips away: the rows close up and nothing is drawn there.
    QAction* item = sonograms_item();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isChecked());
    const int height_with = list().total_height();
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_LT(list().total_height(), height_with);
    EXPECT_TRUE(strip_rect(strip).isEmpty());
    // The recording's next row moves up by the strip's room.
    EXPECT_EQ(next_row.content.y() - view().line_place(strip + 1).content.y(),
              SHST_strip_top_offset + SHST_default_strip_height + SHST_strip_gap_below -
                  list().details_row_height(false));
    item->trigger();
    EXPECT_EQ(list().total_height(), height_with);

    // Folding the species takes its strips with it.
    view().set_current_line(list().selectable_line(header_of(species)));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    for (int i = 0; i < list().line_count(); ++i)
        if (list().line(i).type == line_type::sonogram_strip)
        {
            EXPECT_NE(list().line(i).species, &species);
        }
}

TEST_F(ListSonogramsTest, AClickInTheStripPlaysFromThereAndADragSelects)
{
    Tspecies& species = recorded_species();
    Tsound_bar& bar = *bars_of(species).front();
    const int strip = strip_line_of(bar);
    ASSERT_GE(strip, 0);
    painted_list();
    const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
    const QPoint at_40(rect.left() + rect.width() * 40 / 100, rect.center().y());
    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, at_40);
    // The bar's thumb (tenths of a second) stands at 40 % of the 10 s.
    EXPECT_NEAR(bar.thumb(), 40, 1);
    EXPECT_EQ(Tsound_bar::current(), &bar);

    // A drag from 20 % to 60 %: the stretch is kept for the recording.
    const QPoint from(rect.left() + rect.width() * 20 / 100, rect.center().y());
    const QPoint to(rect.left() + rect.width() * 60 / 100, rect.center().y());
    QTest::mousePress(view().viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, view().viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view().viewport(), &move);
    QTest::mouseRelease(view().viewport(), Qt::LeftButton, Qt::NoModifier, to);
    const auto selection = selections.of(bar.item());
    ASSERT_TRUE(selection);
    EXPECT_NEAR(selection->from_ms, 2000, 50);
    EXPECT_NEAR(selection->to_ms, 6000, 50);
    EXPECT_NEAR(bar.thumb(), 40, 10) << "a drag does not seek";
    // Escape clears it.
    press(Qt::Key_Escape);
    EXPECT_FALSE(selections.of(bar.item()));
}

// A click at 40 % of a strip of a 10-second recording: what is heard starts at 4.0 s.
TEST_F(ListSonogramsTest, AClickInTheStripPlaysTheSoundFromThatTime)
{
    Tspecies& species = recorded_species();
    Tsound_bar& bar = *bars_of(species).front();
    const writers::TSamples sweep = rising_sweep(10000);
    write_samples(bar, sweep);
    const int strip = strip_line_of(bar);
    ASSERT_GE(strip, 0);
    painted_list();
    const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
    test::TempDir folder;
    test::DiskCapture capture(folder.path().string() + "/played.raw");
    const double x = rect.left() + 0.4 * rect.width();
    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::floor(x)), rect.center().y()));
    ASSERT_TRUE(bar.IsPlaying());
    QTest::qWait(300);
    bar.Stop_and_close();
    const std::vector<std::int16_t> played = capture.samples();
    const std::ptrdiff_t onset = first_sound_frame(played);
    ASSERT_GE(onset, 0);
    ASSERT_GE(static_cast<std::ptrdiff_t>(played.size() / 2), onset + 2048);
    const std::ptrdiff_t from = best_fit(sweep, played, onset + 64, 1024) - 64;
    // The pixel clicked is a time of its own; the sound starts there, within 20 ms.
    const double clicked_ms = (std::floor(x) - rect.left()) / rect.width() * 10000;
    EXPECT_NEAR(clicked_ms, 4000, 10000.0 / rect.width());
    EXPECT_NEAR(from * 1000.0 / SON_sample_rate, clicked_ms, 20);
    EXPECT_NEAR(from * 1000.0 / SON_sample_rate, 4000, 20);
}

TEST_F(ListSonogramsTest, LLoopsTheStripsSelectionAndEscapeEndsTheLoopThenTheSelection)
{
    Tspecies& species = recorded_species();
    Tsound_bar& bar = *bars_of(species).front();
    const int strip = strip_line_of(bar);
    ASSERT_GE(strip, 0);
    painted_list();
    drag_in_strip(strip, 0.3, 0.38);
    const auto selection = selections.of(bar.item());
    ASSERT_TRUE(selection);
    EXPECT_FALSE(bar.loop());

    press(Qt::Key_L);
    // The bar loops exactly the selected stretch, and plays it.
    ASSERT_TRUE(bar.loop());
    EXPECT_EQ(*bar.loop(), (TSoundBarLoop{selection->from_ms, selection->to_ms}));
    EXPECT_TRUE(bar.IsPlaying());
    EXPECT_EQ(Tsound_bar::current(), &bar);
    // The bar's player loops it: the thumb comes back to the stretch's start.
    int last = bar.thumb();
    EXPECT_TRUE(step_until(bar,
                           [&]
                           {
                               const bool returned = bar.thumb() + 3 < last;
                               last = bar.thumb();
                               return returned;
                           }));
    EXPECT_GE(bar.thumb() * 100, selection->from_ms - 100);

    // Escape ends the loop and keeps the selection; a second Escape takes the selection.
    press(Qt::Key_Escape);
    EXPECT_FALSE(bar.loop());
    EXPECT_TRUE(selections.of(bar.item()));
    press(Qt::Key_Escape);
    EXPECT_FALSE(selections.of(bar.item()));
    // Without a selection L loops nothing.
    press(Qt::Key_L);
    EXPECT_FALSE(bar.loop());
}

TEST_F(ListSonogramsTest, TabReachesEveryControlOfTheSonogramWindowAndThePageListsItsKeys)
{
    Tsound_bar& bar = *bars_of(recorded_species()).front();
    TSonogramWindow* window = window_with_sonogram(bar);
    ASSERT_TRUE(window && window->has_sonogram());
    for (const std::string& control : test::controls_tab_does_not_reach(*window))
        ADD_FAILURE() << control;
    const std::string section = test::keys_page_section("sonogram-window");
    ASSERT_FALSE(section.empty());
    for (const std::string& key : test::registered_keys_not_listed(*window, section))
        ADD_FAILURE() << key;
}

TEST_F(ListSonogramsTest, TheWindowLoopsItsSelectionShadedApartAndChoosesTheBarsSpeed)
{
    SB_choose_speed(TPlaybackSpeed{});
    Tspecies& species = recorded_species();
    Tsound_bar& bar = *bars_of(species).front();
    TSonogramWindow* window = window_with_sonogram(bar);
    ASSERT_TRUE(window && window->has_sonogram());
    EXPECT_FALSE(window->loop_action()->isEnabled()) << "nothing is selected yet";

    // A drag over the middle of the canvas selects; the action loops that stretch.
    const int middle = SONV_frequency_ruler_width + window->sonogram_size().width() / 2;
    const int y = window->sonogram_size().height() / 2;
    window->canvas_pressed(QPoint(middle - 100, y));
    window->canvas_moved(QPoint(middle + 100, y), true);
    window->canvas_released(QPoint(middle + 100, y));
    const auto selection = selections.of(bar.item());
    ASSERT_TRUE(selection);
    const auto canvas_colour = [window](QPoint at)
    {
        QImage image(window->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        window->paint_canvas(painter);
        return image.pixelColor(at);
    };
    // Near the stretch's end, where the playhead is not yet.
    const QPoint inside(middle + 90, 2);
    const QColor selected = canvas_colour(inside);
    ASSERT_TRUE(window->loop_action()->isEnabled());
    window->loop_action()->trigger();
    ASSERT_TRUE(bar.loop());
    EXPECT_EQ(*bar.loop(), (TSoundBarLoop{selection->from_ms, selection->to_ms}));
    EXPECT_TRUE(bar.IsPlaying());
    // While it loops, the stretch is shaded otherwise than a plain selection.
    EXPECT_NE(canvas_colour(inside), selected);

    // Escape in the window ends the loop, as on the bar; the selection stays.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(bar.loop());
    EXPECT_TRUE(selections.of(bar.item()));
    EXPECT_EQ(canvas_colour(inside), selected);
    // The L key loops it again.
    QTest::keyClick(window, Qt::Key_L);
    EXPECT_TRUE(bar.loop());

    // The speed control chooses the bar's speed, and the pitch box its mode.
    const struct
    {
        int index;
        bool keep_pitch;
        TPlaybackSpeed expected;
    } cases[] = {
        {2, false, {4, TPlaybackMode::tape}},
        {3, true, {8, TPlaybackMode::keep_pitch}},
        {1, true, {2, TPlaybackMode::keep_pitch}},
        {0, false, {1, TPlaybackMode::tape}},
    };
    for (const auto& c : cases)
    {
        window->speed_control()->setCurrentIndex(c.index);
        window->keep_pitch_control()->setChecked(c.keep_pitch);
        EXPECT_EQ(bar.speed(), c.expected) << c.index;
        EXPECT_EQ(SB_chosen_speed(), c.expected) << c.index;
    }
    // The bar's speed keys act in the window too, and it shows their speed.
    key(bar, Qt::Key_Comma);
    QTest::keyClick(window, Qt::Key_Comma);
    EXPECT_EQ(bar.speed().divisor, 4);
    EXPECT_EQ(window->speed_control()->currentIndex(), 2);
    SB_choose_speed(TPlaybackSpeed{});
    window->close();
}

TEST_F(ListSonogramsTest, TheWindowZoomsReadsOutThePointAndSavesItsPicture)
{
    Tspecies& species = recorded_species();
    Tsound_bar& bar = *bars_of(species).front();
    TSonogramWindow* window = sonograms.open_window(bar);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor(
        [window]
        {
            window->take_sonogram();
            return window->has_sonogram();
        },
        10000));
    const double fitted = window->columns_per_pixel();
    window->zoom_time(true);
    EXPECT_DOUBLE_EQ(window->columns_per_pixel(), fitted / 2);
    window->zoom_time(false);
    EXPECT_DOUBLE_EQ(window->columns_per_pixel(), fitted);
    // Down to single columns and beyond (a column over several pixels).
    for (int i = 0; i < 20; ++i)
        window->zoom_time(true);
    EXPECT_LT(window->columns_per_pixel(), 1.0);

    // The readout of a point: the time under x and the frequency under y.
    window->zoom_time(false);
    window->scroll_to_column(0);
    const QSize size = window->sonogram_size();
    const QPoint point(SONV_frequency_ruler_width + 100, size.height() / 2);
    const double seconds = window->seconds_at(point.x());
    EXPECT_NEAR(seconds, (100.5 * window->columns_per_pixel()) * 128 / 44100.0, 1e-6);
    EXPECT_NEAR(window->hz_at(point.y()), window->top_hz() / 2, window->top_hz() / size.height());
    const std::string readout = window->readout_at(point);
    char expected_time[16];
    std::snprintf(expected_time, sizeof expected_time, "%.3f", seconds);
    EXPECT_NE(readout.find(expected_time), std::string::npos) << readout;
    char expected_khz[16];
    std::snprintf(expected_khz, sizeof expected_khz, "%.2f", window->hz_at(point.y()) / 1000);
    EXPECT_NE(readout.find(expected_khz), std::string::npos) << readout;

    // "Save Picture...": the visible sonogram with its rulers and title.
    test::TempDir folder;
    const std::string path = folder.path().string() + "/sonogram.png";
    ASSERT_TRUE(window->save_picture(path));
    QImage saved(QString::fromStdString(path));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(size.width() + SONV_frequency_ruler_width,
                                  size.height() + SONV_time_ruler_height + SONV_title_height));
    window->close();
}

} // namespace
} // namespace velmora
