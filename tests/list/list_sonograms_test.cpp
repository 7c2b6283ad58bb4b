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
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>
#include <filesystem>
#include <thread>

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
        write_samples(*bar.item().recording, samples);
    }
    void write_samples(Tcutpart& recording, const writers::TSamples& samples)
    {
        recording.sound_file_kind = 0;
        const std::string path = base_ + recording_relative_path(recording);
        ASSERT_TRUE(writers::write_sound_file_of_kind(path, 0, samples)) << path;
        GLB_media_resolver().forget();
    }
    // A species whose recordings have sound files of 10 s.
    Tspecies& species_with_sounds()
    {
        Tspecies& species = species_with_recordings();
        for (Tcupaitem* item : own_items(species))
        {
            item->recording->length_ms = 10000;
            write_sound(*item->recording, 10000);
        }
        return species;
    }
    // The species unfolded at the top of the view.
    Tspecies& unfolded_at_top(Tspecies& species)
    {
        unfold(species);
        show_at_top(species);
        return species;
    }
    Tspecies& recorded_species() { return unfolded_at_top(species_with_sounds()); }
    // The strip line under the bar's line.
    int strip_line_of(const Tsound_bar& bar)
    {
        const int line = line_of(bar);
        for (int i = line + 1; i < list().line_count() && i <= line + 2; ++i)
            if (list().line(i).type == line_type::sonogram_strip)
                return i;
        return -1;
    }
    QRect strip_rect(int line) { return view().strip_rect(line); }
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

// The part of the bar's scroll bar the style draws (its groove, its thumb at a position), in the
// coordinates of the view's viewport.
QRect scroll_bar_part(const QScrollBar& scroll_bar, QStyle::SubControl part, int position)
{
    QStyleOptionSlider option;
    option.initFrom(&scroll_bar);
    option.rect = scroll_bar.rect();
    option.orientation = Qt::Horizontal;
    option.subControls = QStyle::SC_All;
    option.minimum = scroll_bar.minimum();
    option.maximum = scroll_bar.maximum();
    option.singleStep = scroll_bar.singleStep();
    option.pageStep = scroll_bar.pageStep();
    option.sliderPosition = position;
    option.sliderValue = position;
    return scroll_bar.style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, part, &scroll_bar)
        .translated(scroll_bar.pos());
}

// The first column of the rectangle drawn whole in the colour, or -1.
int first_column_of(const QImage& image, const QRect& rect, const QColor& colour)
{
    for (int x = rect.left(); x <= rect.right(); ++x)
    {
        bool whole = true;
        for (int y = rect.top(); y <= rect.bottom() && whole; ++y)
            whole = image.pixelColor(x, y) == colour;
        if (whole)
            return x;
    }
    return -1;
}

// How many pixels of the rectangle are neither of the colours.
int pixels_besides(const QImage& image, const QRect& rect, const QColor& one, const QColor& other)
{
    int besides = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            besides += image.pixelColor(x, y) != one && image.pixelColor(x, y) != other;
    return besides;
}

// A sound file cut short shows what could be decoded and a mark where it ends, the rest plainly
// empty; a file with nothing left to decode is empty from its start; a missing file has no strip.
TEST_F(ListSonogramsTest, ADamagedFilesStripMarksWhereItsSoundEndsAndAMissingFileHasNone)
{
    Tspecies& species = species_with_sounds();
    const std::vector<Tcupaitem*> items = own_items(species);
    ASSERT_GE(items.size(), 3U);
    const struct
    {
        Tcupaitem* item;
        double kept; // the share of the file left; 0: none; -1: the file is missing
        double end;  // where the mark stands, as a share of the strip; -1: no strip
    } cases[] = {
        {items[0], 0.5, 0.5},
        {items[1], 0.0, 0.0},
        {items[2], -1, -1},
    };
    // The files are damaged before the list first shows them.
    for (const auto& c : cases)
    {
        const std::string path = base_ + recording_relative_path(*c.item->recording);
        if (c.kept < 0)
            std::filesystem::remove(path);
        else
        {
            // As `truncate` cuts it; a file cut to nothing keeps its header.
            const auto size = std::filesystem::file_size(path);
            std::filesystem::resize_file(
                path, std::max<std::uintmax_t>(
                          64, static_cast<std::uintmax_t>(static_cast<double>(size) * c.kept)));
        }
    }
    GLB_media_resolver().forget();
    unfolded_at_top(species);
    const QImage painted = painted_list();
    const std::vector<Tsound_bar*> species_bars = bars_of(species);
    for (const auto& c : cases)
    {
        const auto bar = std::find_if(species_bars.begin(), species_bars.end(),
                                      [&c](const Tsound_bar* b) { return &b->item() == c.item; });
        ASSERT_NE(bar, species_bars.end());
        const int number = (*bar)->recording_number();
        const int strip = strip_line_of(**bar);
        ASSERT_GE(strip, 0);
        const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
        ASSERT_FALSE(rect.isEmpty());
        if (c.end < 0)
        {
            EXPECT_EQ(drawn_pixels(painted, rect), 0) << number << ": no strip, no placeholder";
            continue;
        }
        const int mark = first_column_of(painted, rect, SONV_data_end_colour);
        ASSERT_GE(mark, 0) << number;
        EXPECT_NEAR(mark - rect.left(), c.end * rect.width(), 0.05 * rect.width()) << number;
        // Before the mark the tone is drawn; after it nothing but the plain hatch.
        const QRect before(QPoint(rect.left(), rect.top()), QPoint(mark - 1, rect.bottom()));
        if (before.width() > 0)
        {
            EXPECT_GT(drawn_pixels(painted, before), before.width() / 2) << number;
        }
        const QRect after(QPoint(mark + SONV_data_end_width, rect.top()), rect.bottomRight());
        EXPECT_GT(after.width(), rect.width() / 3) << number;
        EXPECT_EQ(pixels_besides(painted, after, SONV_no_data_colour, SONV_no_data_hatch_colour), 0)
            << number;
    }
}

// The strip's times lie where the bar's do: the strip spans the scroll bar's groove, so the
// playhead at any time stands under the thumb at that time.
TEST_F(ListSonogramsTest, AStripsTimesLieUnderItsBarsThumb)
{
    Tspecies& species = recorded_species();
    for (Tsound_bar* bar : bars_of(species))
    {
        const int strip = strip_line_of(*bar);
        ASSERT_GE(strip, 0);
        const QRect rect = strip_rect(strip).translated(0, -view().scroll_position());
        const QScrollBar& scroll_bar = *bar->scroll_bar();
        const QRect groove = scroll_bar_part(scroll_bar, QStyle::SC_ScrollBarGroove, 0);
        EXPECT_EQ(rect.left(), groove.left()) << bar->recording_number();
        EXPECT_EQ(rect.right(), groove.right()) << bar->recording_number();
        for (const int percent : {0, 10, 25, 50, 75, 90, 100})
        {
            const int tenths = scroll_bar.maximum() * percent / 100;
            const QRect thumb = scroll_bar_part(scroll_bar, QStyle::SC_ScrollBarSlider, tenths);
            const int playhead =
                rect.left() + static_cast<int>(std::lround(static_cast<double>(tenths) /
                                                           scroll_bar.maximum() * rect.width()));
            EXPECT_GE(playhead, thumb.left()) << percent << " %";
            EXPECT_LE(playhead, thumb.right() + 1) << percent << " %";
        }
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

// What the output has handed to the disk driver so far, in frames: the driver writes each
// period to its file as soon as it has it.
std::uintmax_t captured_frames(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : bytes / 4;
}

// The strip's playhead shows what is audible: over a whole recording played to the disk driver,
// it stands at the time of the sound the driver was given one period before its latest one.
TEST_F(ListSonogramsTest, ThePlayheadFollowsTheSoundThatIsPlayed)
{
    Tspecies& species = species_with_sounds();
    Tcutpart& recording = *own_items(species).front()->recording;
    const int length_ms = 4000;
    const writers::TSamples sweep = rising_sweep(length_ms);
    recording.length_ms = length_ms;
    write_samples(recording, sweep);
    unfolded_at_top(species);
    painted_list();
    Tsound_bar& bar = *bars_of(species).front();
    ASSERT_EQ(bar.item().recording, &recording);

    test::TempDir folder;
    const std::string path = folder.path().string() + "/played.raw";
    test::DiskCapture capture(path);
    // A long pause after each period, so a reading between two periods is never caught by the
    // next one.
    setenv("SDL_DISKAUDIODELAY", "25", 1);
    struct Reading
    {
        std::uintmax_t frames; // handed to the driver
        int playhead_ms;
    };
    std::vector<Reading> readings;
    bar.Toggle();
    ASSERT_TRUE(bar.IsPlaying());
    // The device's period: what it holds of what it was given before it is heard.
    const int period = TAudioOutput::instance().latency_frames();
    ASSERT_GT(period, 0);
    std::uintmax_t last = captured_frames(path);
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quiet_since < std::chrono::milliseconds(500))
    {
        const std::uintmax_t frames = captured_frames(path);
        if (frames == last)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            continue;
        }
        last = frames;
        quiet_since = std::chrono::steady_clock::now();
        sonograms.follow_playhead();
        const int playhead = sonograms.playhead_ms();
        // Kept only when no period came in between.
        if (captured_frames(path) == frames && playhead >= 0)
            readings.push_back({frames, playhead});
    }
    bar.Stop_and_close();
    const std::vector<std::int16_t> played = capture.samples();

    // The driver writes whole periods (its file's buffer takes two at a time): the file holds
    // every frame handed over whenever it grows.
    ASSERT_GT(readings.size(), 10U);
    for (const Reading& reading : readings)
    {
        EXPECT_EQ(reading.frames % static_cast<std::uintmax_t>(period), 0U) << reading.frames;
    }

    // The capture holds the recording from its onset on, sample for sample.
    const std::ptrdiff_t onset = first_sound_frame(played);
    ASSERT_GE(onset, 0);
    for (const int at_ms : {500, 2000, 3500})
    {
        const std::ptrdiff_t frame = std::ptrdiff_t{at_ms} * SON_sample_rate / 1000;
        EXPECT_EQ(best_fit(sweep, played, onset + frame, 1024), frame) << at_ms;
    }

    // Every reading while the recording played: the playhead is within a column of the time
    // of the frame one period before the latest the driver was given.
    const double column_ms = 1000.0 * TSonogramParams{}.fft_size / 2 / SON_sample_rate;
    int compared = 0;
    for (const Reading& reading : readings)
    {
        const double audible_frame =
            static_cast<double>(reading.frames) - period - static_cast<double>(onset);
        // While the device was given the recording's sound, not its end and silence.
        if (audible_frame <= 0 || static_cast<double>(reading.frames) - static_cast<double>(onset) >
                                      static_cast<double>(sweep.frame_count()))
            continue;
        ++compared;
        EXPECT_NEAR(reading.playhead_ms, audible_frame * 1000 / SON_sample_rate, column_ms)
            << "with " << reading.frames << " frames handed to the driver";
    }
    // Nearly every write of the 4 s was read.
    EXPECT_GT(compared, length_ms * SON_sample_rate / 1000 / period / 2 * 9 / 10);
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
