// The distribution map window and the localities map: the maps and drawings composed for a
// species and a locality, the markers, the caption, the text block, damaged drawings, the
// marker hit test with its tooltip, and the site description pages a click opens.

#include "writers/bitmap_writer.h"
#include "writers/lzw_compressor.h"
// clang-format off
#include "pictures/bitmap_files.h"
// clang-format on
#include "core/base_directory.h"
#include "core/edition.h"
#include "core/gui/tooltip_form.h"
#include "core/media_files.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "maps/localities_map_form.h"
#include "maps/map_composition.h"
#include "maps/map_form.h"
#include "maps/site_descriptions.h"
#include "support/device_pixels.h"
#include "support/english_texts.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/pixel_counts.h"
#include "support/recorded_opener.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace velmora::test
{
namespace
{

// Both constants carry full alpha, as QImage::pixel returns it for an RGB32 image; without it no
// comparison would match.
constexpr QRgb pure_red = 0xFFFF0000u;
constexpr QRgb pure_blue = 0xFF0000FFu;

// A whole-coloured 8-bit drawing file: colour index 1 is red, 2 blue.
std::string drawing_file(int width, int height, std::uint8_t index, int compression = 0)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.colours = {0xFFFFFF, 0xFF0000, 0x0000FF};
    bitmap.clr_used = 3;
    // With one index throughout, the order of the rows does not matter, so they need not be turned
    // bottom row first.
    const std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height), index);
    bitmap.compression = static_cast<std::uint32_t>(compression);
    // Compression 1 is the bitmap format's run-length coding for 8-bit pixels. Its rows are
    // encoded by their own writer, while plain rows only need padding to a multiple of four bytes.
    bitmap.pixels = compression == 1 ? writers::rle8_encode(rows, width, height)
                                     : writers::pad_rows(rows, width, height);
    const std::vector<std::uint8_t> bytes = writers::bitmap_file_bytes(bitmap);
    return std::string(bytes.begin(), bytes.end());
}

// Gives each test a base directory of its own, English texts, edition 104, one species without
// maps and one locality. Tests then add maps with give_two_maps, write the drawing files they need
// and open the window with shown. Edition, base directory and text file are process-wide, so the
// destructor has to reset them for the tests that follow.
class MapForm : public testing::Test
{
  protected:
    MapForm()
        : saved_edition_(GLB_edition()), saved_base_(GLB_base_directory()), texts_(english_texts())
    {
        // Only the address is handed over, so texts_ has to stay alive as long as the global is
        // set.
        GLB_set_textfile(&texts_);
        set_edition(104);
        GLB_set_base_directory(dir_.path().string() + "/");
        // Must come after the new base directory is set, so that files are looked up in this
        // test's folder.
        GLB_media_resolver().forget();
        species_.scientific_name = "Pyrrhura quenlowi";
        species_.unique_id = 4711;
        species_.folder_name = "PSITTACI";
        species_.distribution_text = "Humid forest of the <I>north</I>.";
        north_.name = "North";
        north_.number = 2;
        // After name and number come the frame's left longitude, top latitude, right longitude and
        // bottom latitude; distribution_rect is given the same four values in the tests.
        north_ = {"North", 2, -78, 12, -70, 4};
        west_ = {"West", 9, -82, 13, -60, -20};
        locality_.name = "Cerro Tarrow";
        locality_.country = "Estrelia"; // on the map of a tenth of the world
        locality_.region = "Alta";
        set_position(locality_, -74.5, 8.25);
    }
    ~MapForm() override
    {
        // Cleared in the body, because texts_ is destroyed right after it and the global would
        // point to a dead object.
        GLB_set_textfile(nullptr);
        GLB_set_edition(saved_edition_);
        GLB_set_base_directory(saved_base_);
        GLB_media_resolver().forget();
    }
    static void set_edition(int number)
    {
        TEdition edition;
        edition.number = number;
        edition.english = true;
        GLB_set_edition(edition);
    }
    // Packs degrees into one integer, 6000 to a degree and 100 to a minute. For -74.5 the whole
    // part is 74 and the minutes are 30, giving -(444000 + 3000) = -447000; 8.25 gives 49500.
    static TCoordinate coordinate(double degrees)
    {
        const int sign = degrees < 0 ? -1 : 1;
        // Splitting the absolute value and putting the sign back at the end keeps the minutes
        // pointing the same way as the degrees.
        const double a = std::fabs(degrees);
        const int whole = static_cast<int>(a);
        // Rounding is needed because a fraction such as 0.8 of a degree may come out just below 48
        // minutes. A result of 60 needs no carry: 60 * 100 is exactly one more degree.
        const int minutes = static_cast<int>(std::lround((a - whole) * 60));
        return {sign * (whole * 6000 + minutes * 100), false};
    }
    // Takes longitude first, as the map frames do, though the locality keeps latitude as its first
    // coordinate. Swapping the arguments would put the marker elsewhere without any error.
    static void set_position(Tlocality& locality, double longitude, double latitude)
    {
        locality.first_coordinate = coordinate(latitude);
        locality.second_coordinate = coordinate(longitude);
    }
    // The species with two mask frames, the main one (north) and the west one.
    void give_two_maps()
    {
        // Maps are counted from 1, matching the number in the drawing's file name; slot 0 is left
        // alone. The species points at the fixture's frames and does not own them, so changing
        // north_ or west_ also changes the map.
        species_.distribution_map_count = 2;
        species_.distribution_maps[1] = {true, &north_};
        species_.distribution_maps[2] = {true, &west_};
    }
    std::string drawing_path(int n) const
    {
        // Folder and number repeat folder_name and unique_id of species_; change them together, or
        // the window will not find the drawings.
        return "distmaps/PSITTACI/4711-" + std::to_string(n) + ".bmp";
    }
    std::unique_ptr<TMapForm> shown(Tspecies* species, Tlocality* locality,
                                    const std::string& caption = "Quenlow Parakeet")
    {
        // The picture is composed in show_map, so drawings, edition and position must be in place
        // before this helper is called. The caller owns the window.
        auto form = std::make_unique<TMapForm>(nullptr);
        form->show_map(species, locality, false, caption);
        form->show();
        return form;
    }
    static int count_colour(const QImage& image, const QRect& area, QRgb colour)
    {
        return count_pixels(image, area, [colour](QRgb p) { return p == colour; });
    }
    static bool is_hatch(QRgb p)
    {
        // Hatch has red and green at half the map's mean and blue at half of mean plus 255, so
        // blue exceeds red by about 127 whatever the map's brightness. A mean of 120 gives (60,
        // 60, 187). Pure blue would pass the same conditions and is therefore excluded by name.
        return p != pure_blue && qRed(p) == qGreen(p) && qBlue(p) >= 127 && qBlue(p) > qRed(p) + 60;
    }
    static int count_hatch(const QImage& image, const QRect& area)
    {
        return count_pixels(image, area, is_hatch);
    }

    TEdition saved_edition_;
    std::string saved_base_;
    // Collects the messages the program would show, so a test can read them or require that there
    // are none.
    ScriptedMessages messages_;
    TempDir dir_;
    Ttextfile_handler texts_;
    Tspecies species_;
    Tmap_data north_;
    Tmap_data west_;
    Tlocality locality_;
};

TEST_F(MapForm, MainReferenceDrawsNumberOneOnTheMainMapAndNumberTwoOnTheOverview)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(40, 30, 1)); // red: the hatch
    dir_.write(drawing_path(2), drawing_file(20, 20, 2)); // blue: shown as it is
    auto form = shown(&species_, nullptr);
    // The rows are asserted first because the frames below are computed from the chosen maps, and
    // the inset is only meaningful when there is one.
    ASSERT_EQ(form->maps().main_row, 2);
    ASSERT_TRUE(form->maps().inset_row);
    const QImage& picture = form->picture();
    const QRect on_main = distribution_rect(form->maps().main, -78, 12, -70, 4);
    const QRect on_overview = distribution_rect(form->maps().inset, -82, 13, -60, -20);
    // The frame is narrowed so that its edges do not decide the result. A full hatch covers 5 of
    // every 9 pixels, and the bound asks for only four pixels per column.
    EXPECT_GT(count_hatch(picture, on_main.adjusted(2, 2, -2, -2)), on_main.width() * 4);
    EXPECT_EQ(count_colour(picture, on_main, pure_blue), 0);
    // Half the frame is enough to show that the blue drawing covers it, without depending on how
    // its edges are rounded.
    EXPECT_GT(count_colour(picture, on_overview.adjusted(1, 1, -1, -1), pure_blue),
              on_overview.width() * on_overview.height() / 2);
    EXPECT_EQ(count_hatch(picture, on_overview.adjusted(1, 1, -1, -1)), 0);
    // Outside both frames the map is untouched.
    const QRect outside(QPoint(on_main.right() + 20, on_main.bottom() + 20), QSize(10, 10));
    EXPECT_EQ(count_hatch(picture, outside), 0);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MapForm, TabReachesEveryControlOfTheMapWindow)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(40, 30, 1));
    dir_.write(drawing_path(2), drawing_file(20, 20, 2));
    auto form = shown(&species_, &locality_);
    // The helper returns the controls that Tab misses, so each one is reported by name and an
    // empty list passes.
    for (const std::string& control : controls_tab_does_not_reach(*form))
        ADD_FAILURE() << control;
}

TEST_F(MapForm, TheHelpsKeysPageListsEveryKeyOfTheMapWindow)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(40, 30, 1));
    dir_.write(drawing_path(2), drawing_file(20, 20, 2));
    // The locality gets a page so that the window also has its link when the keys are tried.
    locality_.site_description = "sites.htm";
    const std::string section = keys_page_section("map-window");
    // An empty section would make each key look unlisted, so the test stops here with the real
    // cause.
    ASSERT_FALSE(section.empty());
    RecordedOpener opener;
    // A function instead of a window, so that the helper can open one itself whenever it needs it.
    const auto open = [this]() -> std::unique_ptr<QWidget> { return shown(&species_, &locality_); };
    for (const std::string& key : taken_keys_not_listed(open, section))
        ADD_FAILURE() << key;
    // The second look starts from the keys the window has registered, where the first one finds
    // those it takes when pressed.
    for (const std::string& key :
         registered_keys_not_listed(*shown(&species_, &locality_), section))
        ADD_FAILURE() << key;
}

TEST_F(MapForm, LocalityMarkerSitsOnItsPixelWithinTheTolerance)
{
    struct Case
    {
        const char* what;
        double longitude, latitude;
        bool marked;
    };
    // Row 9 is 10 pixels a degree from (-82, 13) at (10, 10).
    const Case cases[] = {
        {"inside", -74.5, 8.25, true},
        {"8 pixels west of the map area", -82 - 0.8, 8.0, true},
        {"20 pixels west of the map area", -82 - 2.0, 8.0, false},
    };
    // By the scale above, longitude -82.8 lies at x = 10 - 8 = 2 and -84 at x = 10 - 20 = -10. The
    // first is left of the map area yet still on the picture, the second is off the picture.
    for (const Case& c : cases)
    {
        set_position(locality_, c.longitude, c.latitude);
        auto form = shown(nullptr, &locality_);
        // Computed from the stored coordinates and not from the case's decimals, so that rounding
        // to whole minutes affects both sides alike.
        const TMapPixel expected =
            geo_to_pixel(form->maps().main, decimal_degrees(locality_.second_coordinate.value),
                         decimal_degrees(locality_.first_coordinate.value));
        ASSERT_EQ(form->maps().main_row, 9);
        EXPECT_EQ(form->locality_on_main_map(), c.marked) << c.what;
        EXPECT_EQ(form->locality_pixel().x, expected.x) << c.what;
        EXPECT_EQ(form->locality_pixel().y, expected.y) << c.what;
        // A negative x is no pixel of the picture, so the colours are read only where there is
        // one.
        if (c.marked && expected.x >= 0)
        {
            const QPoint at(expected.x, expected.y);
            EXPECT_EQ(form->picture().pixel(at), pure_red) << c.what;
            // The red square reaches two pixels from its centre, so the third pixel to the side
            // belongs to the white ring.
            EXPECT_EQ(form->picture().pixel(at + QPoint(3, 0)), 0xFFFFFFFFu) << c.what;
        }
    }
}

TEST_F(MapForm, CaptionNamesTheSpeciesWithAMapAndTheLocality)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(4, 4, 1));
    dir_.write(drawing_path(2), drawing_file(4, 4, 2));
    // Left with no distribution map, so its name must not appear in the caption even though a
    // species is passed.
    Tspecies without_map;
    without_map.scientific_name = "Nomapus nomapus";
    struct Case
    {
        Tspecies* species;
        Tlocality* locality;
        const char* caption;
    };
    const Case cases[] = {
        {&species_, nullptr, "Quenlow Parakeet"},
        {&species_, &locality_, "Quenlow Parakeet, Cerro Tarrow"},
        {&without_map, &locality_, "Cerro Tarrow"},
        {&without_map, nullptr, "Designed"},
        {nullptr, nullptr, "Designed"},
    };
    for (const Case& c : cases)
    {
        // Opened without shown(), since the title has to be set before show_map to see whether it
        // is kept. "Designed" survives only where neither a species with a map nor a locality
        // supplies a caption.
        TMapForm form(nullptr);
        form.setWindowTitle(QStringLiteral("Designed"));
        form.show_map(c.species, c.locality, false, "Quenlow Parakeet");
        EXPECT_EQ(form.windowTitle().toStdString(), c.caption);
    }
}

TEST_F(MapForm, SpeciesWithoutMapShowsTheMainMapAndTheLocality)
{
    // With no distribution text only the locality is left for the text block, which is why no
    // separator is expected.
    species_.distribution_text.clear();
    auto form = shown(&species_, &locality_);
    EXPECT_EQ(count_hatch(form->picture(), form->picture().rect()), 0);
    EXPECT_TRUE(form->locality_on_main_map());
    EXPECT_EQ(form->picture().pixel(form->locality_pixel().x, form->locality_pixel().y), pure_red);
    EXPECT_FALSE(form->has_separator());
    const std::vector<std::string> lines = form->text_block();
    // Stops before the lines are indexed, as reading past the end would crash the whole test
    // program.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Locality: Cerro Tarrow");
    EXPECT_EQ(lines[1], "Region, country: Alta, Estrelia");
    EXPECT_NE(lines[2].find("Coordinates: "), std::string::npos);
    EXPECT_TRUE(messages_.shown().empty());
}

// The part of the picture where two compositions differ; empty when they are equal.
QRect differing_area(const QImage& a, const QImage& b)
{
    // Starts empty and grows to the bounding rectangle of all differing pixels. Differences at (2,
    // 3) and (5, 4) give a 4 by 2 area at (2, 3), including equal pixels between them.
    QRect area;
    // Only the part common to both images is compared; a difference in size alone goes unnoticed.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST_F(MapForm, SpanishProgramWritesItsWordsOverTheLegendOnly)
{
    struct Case
    {
        int edition;
        bool with_locality;
        QRect legend; // the legend the map picture carries
    };
    for (const Case& c :
         {Case{111, false, {470, 325, 130, 118}}, Case{111, true, {470, 325, 130, 118}},
          Case{112, false, {478, 8, 276, 114}}})
    {
        SCOPED_TRACE(c.edition);
        SCOPED_TRACE(c.with_locality);
        Tlocality* locality = c.with_locality ? &locality_ : nullptr;
        set_edition(c.edition);
        // Both pictures use the same edition number and locality, so the language is the only
        // thing that can make them differ.
        const QImage english = shown(nullptr, locality)->picture();
        // A copy of the current edition keeps its number; only the language flags change.
        TEdition spanish = GLB_edition();
        spanish.english = false;
        spanish.spanish = true;
        GLB_set_edition(spanish);
        const QImage in_spanish = shown(nullptr, locality)->picture();
        const QRect changed = differing_area(english, in_spanish);
        // Shows that something was rewritten at all. As the area is a bounding rectangle, a single
        // changed pixel outside the legend is enough to fail the next check.
        EXPECT_FALSE(changed.isEmpty());
        EXPECT_TRUE(c.legend.contains(changed)) << changed.x() << "," << changed.y() << " "
                                                << changed.width() << "x" << changed.height();
    }
}

TEST_F(MapForm, DistributionTextAndLocalityAreSeparated)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(4, 4, 1));
    dir_.write(drawing_path(2), drawing_file(4, 4, 2));
    auto form = shown(&species_, &locality_);
    EXPECT_TRUE(form->has_separator());
    // The markup is still in the line here: text_block returns the text before any formatting is
    // applied.
    EXPECT_EQ(form->text_block().front(), "Distribution: Humid forest of the <I>north</I>.");
}

TEST_F(MapForm, BadDrawingsGiveAMessageAndTheBareMap)
{
    give_two_maps();
    struct Case
    {
        const char* what;
        std::string bytes; // empty: no file
    };
    std::string huge = drawing_file(4, 4, 1);
    // The width is stored from byte 18 on, lowest byte first, so two bytes of 0x40 give 64 + 64 *
    // 256 = 16448.
    huge[18] = '\x40'; // a width of 16448 pixels with four pixels of data
    huge[19] = '\x40';
    // The cut at 20 bytes falls inside the header's width field, so not even the size of the
    // drawing can be read.
    const Case cases[] = {
        {"missing", ""},
        {"damaged", "BM this is no bitmap at all"},
        {"truncated header", drawing_file(4, 4, 1).substr(0, 20)},
        {"huge", huge},
    };
    for (const Case& c : cases)
    {
        // Each case starts without the former case's files, and the resolver forgets them too;
        // otherwise "missing" could still find an earlier drawing.
        std::filesystem::remove_all(dir_.path() / "distmaps");
        GLB_media_resolver().forget();
        if (!c.bytes.empty())
            dir_.write(drawing_path(1), c.bytes);
        // The second drawing is sound in each case, so the first message has to be about number 1.
        dir_.write(drawing_path(2), drawing_file(4, 4, 2));
        messages_.clear();
        auto form = shown(&species_, &locality_);
        ASSERT_FALSE(messages_.shown().empty()) << c.what;
        // The flags also hold other choices such as the buttons, so only the bits of the icon are
        // compared.
        EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop) << c.what;
        EXPECT_NE(messages_.shown()[0].text.find("4711-1.bmp"), std::string::npos)
            << c.what << ": " << messages_.shown()[0].text;
        EXPECT_FALSE(form->picture().isNull()) << c.what;
        const QRect on_main = distribution_rect(form->maps().main, -78, 12, -70, 4);
        // The bad drawing leaves no trace, but the map itself must still be shown.
        EXPECT_EQ(count_hatch(form->picture(), on_main), 0) << c.what;
    }
}

TEST_F(MapForm, TooLargeDrawingOfItsOwnSizeIsRefused)
{
    species_.distribution_map_count = 1;
    species_.distribution_maps[1] = {false, &north_}; // an area drawing, shown as it is
    std::string huge = drawing_file(4, 4, 1);
    // Only the second byte of the width changes here. The first stays 4, so the width is 4 + 64 *
    // 256 = 16388.
    huge[19] = '\x40'; // 16388 pixels wide
    dir_.write(drawing_path(1), huge);
    auto form = shown(&species_, nullptr);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_NE(messages_.shown()[0].text.find("larger than any distribution map"),
              std::string::npos);
    // The width is that of the chosen map, so the refused drawing has not set the size of the
    // picture.
    EXPECT_EQ(form->picture().width(), form->maps().picture_width);
}

TEST_F(MapForm, AreaDrawingIsTheWholePicture)
{
    species_.distribution_map_count = 1;
    // The false makes the drawing the picture itself instead of a mask laid over a map, so its
    // frame plays no part in the size expected below.
    species_.distribution_maps[1] = {false, &north_};
    dir_.write(drawing_path(1), drawing_file(120, 90, 2, 1)); // run-length coded
    auto form = shown(&species_, nullptr);
    EXPECT_EQ(form->picture().size(), QSize(120, 90));
    EXPECT_EQ(form->picture().pixel(60, 45), pure_blue);
}

TEST_F(MapForm, CompressedDrawingIsRead)
{
    give_two_maps();
    const std::string plain = drawing_file(40, 30, 1);
    // The complete bitmap file is packed, header included, and is stored under the usual .bmp
    // name, so nothing in the name tells that it is compressed.
    const std::vector<std::uint8_t> packed =
        writers::compress_to_file_bytes(std::vector<std::uint8_t>(plain.begin(), plain.end()));
    dir_.write(drawing_path(1), std::string(packed.begin(), packed.end()));
    dir_.write(drawing_path(2), drawing_file(4, 4, 2));
    auto form = shown(&species_, nullptr);
    const QRect on_main = distribution_rect(form->maps().main, -78, 12, -70, 4);
    EXPECT_GT(count_hatch(form->picture(), on_main), on_main.width() * 4);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MapForm, LocalityOutsideEveryMapIsNamedButNotMarked)
{
    // North-east of every map frame used here; the coordinates are valid, so the text block still
    // names the place.
    set_position(locality_, 100.5, 60.25);
    auto form = shown(nullptr, &locality_);
    EXPECT_FALSE(form->locality_on_main_map());
    EXPECT_FALSE(form->inset_locality_pixel().inside);
    // Counts over the whole picture, so a marker pushed to the nearest edge would be found as
    // well.
    EXPECT_EQ(count_colour(form->picture(), form->picture().rect(), pure_red), 0);
    EXPECT_EQ(form->text_block().front(), "Locality: Cerro Tarrow");
}

TEST_F(MapForm, LongTextScrollsToItsEnd)
{
    species_.distribution_text.clear();
    // 2800 characters, enough to make the content higher than the window; the assertion below
    // makes sure of it, since otherwise there is nothing to scroll.
    for (int i = 0; i < 400; ++i)
        species_.distribution_text += "forest ";
    auto form = shown(&species_, &locality_);
    ASSERT_GT(form->content_size().height(), form->height());
    // The text begins to scroll by itself once the delay has passed, and the extra 100 ms leave
    // time for a first step.
    QTest::qWait(TMapForm::scroll_delay_ms + 100);
    EXPECT_GT(form->scroll_offset().y(), 0);
    const int before = form->scroll_offset().y();
    // Page Up must work against a scroll already under way, so the offset is compared with the one
    // read just before.
    QTest::keyClick(form.get(), Qt::Key_PageUp);
    EXPECT_LT(form->scroll_offset().y(), before);
}

// --- On a screen with finer pixels: the map drawn with two pixels to a point.

// The window's picture as a screen of the ratio shows it.
QImage shown_picture(TMapForm& form, int ratio)
{
    // Window positions are in points, so origin and size are both multiplied by the ratio to cut
    // the picture out of the device pixels.
    return rendered_at(form, ratio)
        .copy(QRect(form.map_origin() * ratio, form.picture().size() * ratio));
}

// The map is drawn with the finer pixels, not the coarse ones enlarged: its coastlines, borders
// and letters cut through squares of 2x2 pixels, which an enlarged map leaves whole. The window
// shows the finer picture as it is.
void expect_drawn_with_finer_pixels(TMapForm& form, const std::string& what)
{
    SCOPED_TRACE(what);
    // Without a finer picture the comparisons below would have nothing to compare with.
    ASSERT_FALSE(form.fine_picture().isNull());
    const QImage coarse = shown_picture(form, 1);
    const QImage fine = shown_picture(form, 2);
    ASSERT_EQ(fine.size(), coarse.size() * 2);
    // Its upper left quarter, clear of the window's button and of the locality's ticks.
    const QRect quarter(QPoint(0, 0), fine.size() / 2);
    const int mixed = mixed_squares(fine, quarter);
    // The coarse picture scaled to twice its size repeats each pixel in a 2x2 square, so it is the
    // measure of what mere enlargement gives. The margin of 1000 asks for far more than a few
    // stray squares.
    EXPECT_GT(mixed, mixed_squares(coarse.scaled(fine.size()), quarter) + 1000);
    // Equality pixel by pixel shows that the window neither rescales nor smooths the finer
    // picture.
    EXPECT_EQ(fine.copy(quarter), form.fine_picture().copy(quarter));
}

// The marker of the map pixel covers its 2x2 pixels on the finer picture, with its ring
// around them.
void expect_marker_on_finer_pixels(const QImage& fine, QPoint pixel, const std::string& what)
{
    // Map pixel (10, 7) covers (20, 14) to (21, 15) here; the first and the last of the four are
    // looked at.
    for (const QPoint p : {pixel * 2, pixel * 2 + QPoint(1, 1)})
        EXPECT_EQ(fine.pixel(p), pure_red) << what;
    // The ring is three map pixels from the centre, which makes it columns 6 and 7 on the finer
    // picture. Both are read, so a ring only one fine pixel wide fails.
    EXPECT_EQ(fine.pixel(pixel * 2 + QPoint(6, 0)), 0xFFFFFFFFu) << what;
    EXPECT_EQ(fine.pixel(pixel * 2 + QPoint(7, 1)), 0xFFFFFFFFu) << what;
}

TEST_F(MapForm, OnFinerPixelsTheMapIsDrawnWithThem)
{
    give_two_maps();
    dir_.write(drawing_path(1), drawing_file(40, 30, 1));
    dir_.write(drawing_path(2), drawing_file(20, 20, 2));
    struct Case
    {
        const char* what;
        int edition;
        bool spanish;
        Tspecies* species;
    };
    // The two cases differ in edition, language and species at once, so that both kinds of map
    // picture are drawn at the finer ratio.
    const Case cases[] = {
        {"a JPEG map with a distribution, its overview and a locality", 104, false, &species_},
        {"a bitmap map with its legend in Spanish and a locality", 111, true, nullptr},
    };
    for (const Case& c : cases)
    {
        TEdition edition = GLB_edition();
        edition.number = c.edition;
        edition.english = !c.spanish;
        edition.spanish = c.spanish;
        GLB_set_edition(edition);
        auto form = shown(c.species, &locality_);
        expect_drawn_with_finer_pixels(*form, c.what);
        const QImage& fine = form->fine_picture();
        ASSERT_TRUE(form->locality_on_main_map()) << c.what;
        expect_marker_on_finer_pixels(
            fine, QPoint(form->locality_pixel().x, form->locality_pixel().y), c.what);
        if (!c.species)
            continue;
        // The hatch lies where the coarse one does, in lines one map pixel wide.
        const QRect on_main = distribution_rect(form->maps().main, -78, 12, -70, 4);
        // Corner and size are doubled separately. Doubling the right and bottom edges would lose a
        // pixel, as QRect counts its last column as inside: columns 5 to 9 become 10 to 19, not 10
        // to 18.
        const QRect fine_main(on_main.topLeft() * 2, on_main.size() * 2);
        const int coarse_hatch = count_hatch(form->picture(), on_main);
        EXPECT_GT(coarse_hatch, on_main.width() * 4) << c.what;
        // Each hatched map pixel becomes four fine ones. The tolerance is a tenth of the coarse
        // count, so 1000 coarse pixels allow 3900 to 4100.
        EXPECT_NEAR(count_hatch(fine, fine_main), 4 * coarse_hatch, coarse_hatch / 10) << c.what;
        // The same frame moved down past its own lower edge must hold no hatch.
        EXPECT_EQ(count_hatch(fine, fine_main.translated(0, fine_main.height() + 40)), 0) << c.what;
    }
}

// --- Site descriptions.

class SiteDescription : public MapForm
{
  protected:
    // The base class constructor has run by now, so the folder exists and is the base directory.
    // The capital letter in the name matters: the tests refer to the page in lower case.
    SiteDescription() { dir_.write("localities/Sites.htm", "<html>sites</html>"); }
};

TEST_F(SiteDescription, PageOpensAtItsAnchorFoundInAnyCase)
{
    RecordedOpener opener;
    locality_.site_description = "sites.htm#north";
    show_site_description(nullptr, locality_);
    // The address carries the file's name as it is on disk, while the anchor is passed on as
    // written. The recorder ends each opened address with a line break.
    const std::string expected = "file://" + dir_.path().string() + "/localities/Sites.htm#north\n";
    EXPECT_EQ(opener.opened(), expected);
}

TEST_F(SiteDescription, ReferenceLeavingTheLocalitiesFolderIsRefused)
{
    // These pages really exist, so a refusal is due to where they lie and not to a missing file.
    dir_.write("secret.htm", "<html>secret</html>");
    std::filesystem::create_directories(dir_.path() / "outside");
    dir_.write("outside/page.htm", "x");
    // The link lies inside the localities folder but leads out of it, so a look at the text of the
    // reference alone would accept it.
    std::filesystem::create_directory_symlink(dir_.path() / "outside",
                                              dir_.path() / "localities" / "link");
    // One reference for each way out: a step to the parent folder, an absolute path, and a link
    // followed by an anchor.
    const char* references[] = {"../secret.htm", "/etc/passwd", "link/page.htm#top"};
    RecordedOpener opener;
    for (const char* reference : references)
    {
        // Cleared for each reference, so that exactly one message can be required of each.
        messages_.clear();
        locality_.site_description = reference;
        EXPECT_FALSE(site_description_address(locality_)) << reference;
        ASSERT_EQ(messages_.shown().size(), 1u) << reference;
        EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop) << reference;
    }
    // Waits before reading, since a page opened late would otherwise go unnoticed.
    EXPECT_EQ(opener.opened_after_a_while(), "");
}

TEST_F(SiteDescription, LinkUnderTheMapOpensThePage)
{
    RecordedOpener opener;
    locality_.site_description = "sites.htm";
    auto form = shown(nullptr, &locality_);
    // Paints at once instead of waiting for the event loop, so the text with its link has been
    // laid out before is_on_link is asked.
    form->repaint();
    // The link sits at the end of the locality line: look along it for the hand.
    const int text_y = form->map_origin().y() + form->maps().main.height +
                       form->maps().main.bottom_margin + GLB_list_fonts().text_height() - 3;
    // Stays -1 when no link is found; the loop stops at the first hit, which is the link's left
    // edge.
    int link_x = -1;
    for (int x = 0; x < form->width() && link_x < 0; ++x)
        if (form->is_on_link(x, text_y))
            link_x = x;
    ASSERT_GE(link_x, 0);
    // The same column three lines further down is no link, so the test of position takes the
    // height into account.
    EXPECT_FALSE(form->is_on_link(link_x, text_y + 3 * GLB_list_fonts().text_height()));
    // Two pixels into the link, to keep clear of its edge.
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(link_x + 2, text_y));
    EXPECT_NE(opener.opened().find("localities/Sites.htm"), std::string::npos);
}

// --- The localities map.

class LocalitiesMap : public MapForm
{
  protected:
    // The collection gets its own texts for missing sections. It starts empty, and each test adds
    // its localities and then calls index_site_descriptions before opening the window.
    LocalitiesMap() : data_(TMissingSectionTexts{"Missing section in ", "Section ", "not found"})
    {
        dir_.write("localities/sites.htm", "<html>sites</html>");
    }
    // An empty page makes a locality that is in the collection but has no site description and so
    // gets no marker.
    Tlocality& add(const std::string& key, const std::string& name, double longitude,
                   double latitude, const std::string& page = "sites.htm")
    {
        auto locality = std::make_unique<Tlocality>();
        locality->key = key;
        locality->name = name;
        locality->short_description = "Dry forest.";
        locality->site_description = page;
        set_position(*locality, longitude, latitude);
        // The collection takes ownership; the reference stays usable as long as data_ holds the
        // locality.
        return data_.add_locality(std::move(locality));
    }
    // The windows are given this object by reference, so they must be gone before the fixture is.
    // Local variables of a test are.
    Tdata data_;
};

TEST_F(LocalitiesMap, CloseMarkersHitTheFirstInIndexOrder)
{
    // 24 pixels a degree: one minute of longitude is less than half a pixel.
    add("L2", "Bravo", -74.5, 8.25);
    // One minute is 24 / 60 = 0.4 pixel, so the two markers lie on the same column or on
    // neighbouring ones.
    add("L1", "Alpha", -74.5 + 1.0 / 60, 8.25);
    add("L3", "Charlie", -66.0, 2.0, "");
    // Has to follow the last add, because the markers come from the index and not from the
    // localities themselves.
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    // Charlie has no page and is left out. Bravo was added first, yet Alpha is marker 0, so the
    // order of adding does not count.
    ASSERT_EQ(form.markers().size(), 2u);
    EXPECT_EQ(form.marker_locality(0)->name, "Alpha");
    const QPoint alpha = form.markers()[0].main;
    const QPoint bravo = form.markers()[1].main;
    ASSERT_LE(std::abs(alpha.x() - bravo.x()), 1);
    // Pointing exactly at Bravo still gives Alpha, as the first marker in reach wins and not the
    // nearest.
    EXPECT_EQ(form.marker_at(bravo.x(), bravo.y()), 0);
    EXPECT_EQ(form.marker_at(alpha.x() + 2, alpha.y() + 1), 0);
    // Two columns to the side still hit, three do not. Bravo lies at most one column away to the
    // west, so it cannot catch this point either.
    EXPECT_EQ(form.marker_at(alpha.x() + 3, alpha.y()), -1);
    EXPECT_EQ(form.marker_at(alpha.x() + 1, alpha.y() + 5), -1);
    // The markers are painted in red.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixel(alpha), pure_red);
}

TEST_F(LocalitiesMap, TooltipNamesTheLocalityAndItsPageAndAClickOpensIt)
{
    RecordedOpener opener;
    add("L1", "Alpha", -74.5, 8.25, "sites.htm#alpha");
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle().toStdString(), "Site Descriptions");
    const QPoint at = form.markers()[0].main;
    QTest::mouseMove(&form, at + QPoint(1, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(1, 0)), form.mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event is sent by hand so that it is handled before the next line, whatever the platform
    // does with the simulated pointer.
    QApplication::sendEvent(&form, &move);
    ASSERT_EQ(form.hovered_marker(), 0);
    // Stops here because the lines below follow the pointer.
    ASSERT_NE(form.tooltip(), nullptr);
    const std::string text = form.tooltip()->text();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the name.
    EXPECT_EQ(text.rfind("Alpha", 0), 0u) << text;
    EXPECT_NE(text.find("Dry forest."), std::string::npos);
    EXPECT_NE(text.find("Site description: " + GLB_base_directory() + "localities/sites.htm#alpha"),
              std::string::npos)
        << text;
    QTest::mouseClick(&form, Qt::LeftButton, {}, at);
    // The click also takes the tooltip away, so its pointer must not be kept across the click.
    EXPECT_EQ(form.tooltip(), nullptr);
    EXPECT_NE(opener.opened().find("sites.htm#alpha"), std::string::npos);
}

// Dark pixels: the text, not the tooltip's background and not its green frame.
bool is_text_pixel(QRgb pixel)
{
    // The frame's green has to be excluded by name: its grey value is 64, so it would count as
    // dark.
    return qGray(pixel) < 128 && pixel != QColor(0, 128, 0).rgb();
}

TEST_F(LocalitiesMap, TheTooltipDrawsEachLineInsideItsFrame)
{
    add("L1", "Alpha", -74.5, 8.25, "sites.htm#alpha");
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint at = form.markers()[0].main;
    QMouseEvent move(QEvent::MouseMove, QPointF(at), form.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
    ASSERT_NE(form.tooltip(), nullptr);
    TTooltipForm& tooltip = *form.tooltip();
    QImage shot(tooltip.size(), QImage::Format_RGB32);
    // Painted straight into an image, so nothing on the screen around the tooltip gets into the
    // count.
    tooltip.render(&shot);
    // The first line begins with the locality's name drawn from the top of its cell, as the
    // name drawn alone there shows it; a few edge pixels may differ with the background.
    QImage name(shot.size(), QImage::Format_RGB32);
    // White stands in for the tooltip's background; is_text_pixel sees neither as text, so only
    // the letters are compared.
    name.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&name);
        painter.setFont(tooltip.font());
        painter.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to the top of the line to put the
        // letters inside the cell.
        painter.drawText(QPoint(5, 2 + QFontMetrics(tooltip.font()).ascent()),
                         QStringLiteral("Alpha"));
    }
    const int line_height = tooltip.line_height();
    // Leaves out the frame, which is one pixel wide on each side.
    const QRect inside = shot.rect().adjusted(1, 1, -1, -1);
    const QRect first_line(
        inside.left(), inside.top(),
        5 + QFontMetrics(tooltip.font()).horizontalAdvance(QStringLiteral("Alpha")), line_height);
    const int name_pixels = count_pixels(name, first_line, is_text_pixel);
    // With hardly any text pixels the comparison below would pass for an empty line too.
    ASSERT_GT(name_pixels, 20);
    int differing = 0;
    for (int y = first_line.top(); y <= first_line.bottom(); ++y)
        for (int x = first_line.left(); x <= first_line.right(); ++x)
            differing += is_text_pixel(shot.pixel(x, y)) != is_text_pixel(name.pixel(x, y));
    EXPECT_LE(differing, name_pixels / 10) << "of " << name_pixels;
    // Three lines: the name, the short description and the page; each has text in its cell.
    ASSERT_EQ(shot.height(), 3 * line_height + 2);
    // Starts at the second line, as the first was compared above. Text cut off or drawn over
    // another line would leave a cell nearly empty.
    for (int line = 1; line < 3; ++line)
        EXPECT_GT(
            count_pixels(shot,
                         QRect(inside.left(), 2 + line * line_height, inside.width(), line_height),
                         is_text_pixel),
            20)
            << "line " << line;
}

TEST_F(LocalitiesMap, OnFinerPixelsTheMapIsDrawnWithThem)
{
    add("L1", "Alpha", -74.5, 8.25);
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    ASSERT_EQ(form.markers().size(), 1u);
    ASSERT_TRUE(form.markers()[0].on_main_map);
    const QPoint marker = form.markers()[0].main;
    const QImage window = rendered_at(form, 2);
    // The markers are drawn over the picture, on the window's pixels.
    const QPoint on_picture = marker - form.map_origin();
    // The crop only moves the origin to the picture's corner, so that the marker can be looked up
    // by its map pixel. Its size does not matter.
    expect_marker_on_finer_pixels(window.copy(QRect(form.map_origin() * 2, window.size())),
                                  on_picture, "the marker");
    // Ends ten map pixels left of the marker, well clear of the ring at three, because the marker
    // is on the window but not in the fine picture.
    const QRect away(QPoint(0, 0), QSize(on_picture.x() - 10, form.picture().height()));
    const QImage picture_away =
        shown_picture(form, 2).copy(QRect(away.topLeft() * 2, away.size() * 2));
    EXPECT_EQ(picture_away, form.fine_picture().copy(QRect(away.topLeft() * 2, away.size() * 2)));
    EXPECT_GT(mixed_squares(picture_away), 1000);
}

// At a ratio of 1.5 a marker cannot be an enlarged picture of the map's pixels without some of
// them taking two device pixels and others one: each is drawn on the device pixels instead, and
// so every marker has the same shape wherever it stands.
TEST_F(LocalitiesMap, AtOneAndAHalfEveryMarkerHasTheSameShape)
{
    add("L1", "Alpha", -74.5, 8.25);
    add("L2", "Bravo", -70.0, 2.0);
    add("L3", "Charlie", -66.1, 5.1);
    add("L4", "Delta", -62.3, -1.3);
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    ASSERT_EQ(form.markers().size(), 4u);
    constexpr double ratio = 1.5;
    // The image has one and a half times the window's size in pixels, and render draws to it at
    // that ratio.
    QImage image = device_image(form.size(), ratio);
    form.render(&image);
    // The red and white of each marker, in its own pixels.
    std::vector<QImage> shapes;
    std::set<int> parities;
    for (const Txy& marker : form.markers())
    {
        ASSERT_TRUE(marker.on_main_map);
        // A centre at x = 101 gives 151.5 and is cut to 151. The square around it reaches eight
        // pixels each way, which leaves room for either rounding.
        const QPoint centre(static_cast<int>(marker.main.x() * ratio),
                            static_cast<int>(marker.main.y() * ratio));
        const QRect around(centre - QPoint(8, 8), QSize(17, 17));
        const QRect red = bounds_of(image, around, pure_red);
        ASSERT_FALSE(red.isEmpty());
        // Two pixels wider on each side than the red, to take in the white ring.
        QImage shape(red.size() + QSize(4, 4), QImage::Format_RGB32);
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
            {
                const QRgb p = image.pixel(red.topLeft() - QPoint(2, 2) + QPoint(x, y));
                // All other colours turn black, so that the map under the marker does not make two
                // equal shapes differ.
                shape.setPixel(x, y, p == pure_red || p == 0xFFFFFFFFu ? p : 0xFF000000u);
            }
        shapes.push_back(shape);
        // Codes whether x and y are odd as a number from 0 to 3. Even points fall on whole device
        // pixels at this ratio, odd ones halfway between two.
        parities.insert(marker.main.x() % 2 + 2 * (marker.main.y() % 2));
    }
    ASSERT_GT(parities.size(), 1u); // markers on points that fall differently on the device
    // Comparing with the first shape is enough to show that all are equal.
    for (std::size_t i = 1; i < shapes.size(); ++i)
        EXPECT_EQ(shapes[i], shapes[0]) << form.marker_locality(static_cast<int>(i))->name;
    // A square of 7 by 7 device pixels less its corners.
    EXPECT_EQ(shapes[0].size(), QSize(11, 11));
}

TEST_F(LocalitiesMap, CollectionWithoutPagesShowsTheBareMap)
{
    // The locality is there but has no page, so the index stays empty and the window must still
    // open.
    add("L1", "Alpha", -74.5, 8.25, "");
    data_.index_site_descriptions();
    TLocalitiesMapForm form(nullptr, data_);
    form.show_localities_map();
    form.show();
    EXPECT_TRUE(form.markers().empty());
    // With no markers the hit test returns the same -1 as for a miss, which callers have to check
    // before asking for a locality.
    EXPECT_EQ(form.marker_at(10, 10), -1);
}

} // namespace
} // namespace velmora::test
