/*
 * Drives a use-counted cache of small species pictures: loading on the first acquire, counting
 * further uses, freeing with the last release, remembering a failed load, drawing and hit testing.
 * The picture, its use count and the missing mark sit in the species record, while the cache is
 * given the function that finds a file for a relative path. Tests that need a picture write it
 * before their first acquire, because a failed load sticks to the record. The counter in the
 * lookup function tells a new search from an answer taken from the record.
 */
#include "core/base_directory.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "list/small_pictures.h"
#include "support/solid_jpeg.h"
#include "support/test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::solid_jpeg;

class SmallPictures : public testing::Test
{
  protected:
    void SetUp() override
    {
        GLB_set_settings_file(settings_.file("Velmora.ini"), false);
        GLB_set_base_directory(disc_.path().string());
        species_.folder_name = "Turdidae";
        species_.unique_id = 4711;
        // Shares the folder but has another id and is never acquired, so it serves as the species
        // with no picture loaded.
        other_.folder_name = "Turdidae";
        other_.unique_id = 4712;
    }
    // The base directory is set outside the fixture and would outlast it, so it is cleared before
    // the next test can search this one's directory.
    void TearDown() override { GLB_set_base_directory({}); }

    test::TempDir settings_;
    test::TempDir disc_;
    test::ScriptedMessages messages_;
    Tspecies species_;
    Tspecies other_;
    int lookups_ = 0;
    TSmallPictureCache cache_{[this](const std::string& relative)
                              {
                                  ++lookups_;
                                  return find_media_file(relative);
                              }};
};

TEST_F(SmallPictures, PathFollowsTheSpeciesMediaNaming)
{
    EXPECT_EQ(small_picture_relative_path(species_), "smalpict/Turdidae/4711.jpg");
    // Turdidae has eight letters and stays whole. A longer name is split after eight, and only
    // three more letters follow the dot: Muscicapidae gives Muscicap.ida, dropping the final e.
    species_.folder_name = "Muscicapidae";
    EXPECT_EQ(small_picture_relative_path(species_), "smalpict/Muscicap.ida/4711.jpg");
}

TEST_F(SmallPictures, FirstUseLoadsAndCountsFoundInAnyLetterCase)
{
    disc_.write("SMALPICT/turdidae/4711.JPG", solid_jpeg(40, 30, 200, 40, 30));
    EXPECT_EQ(cache_.acquire(species_), QSize(40, 30));
    ASSERT_NE(small_picture_image(species_), nullptr);
    EXPECT_EQ(species_.small_picture_use_count, 1);
    EXPECT_FALSE(species_.small_picture_missing);
}

TEST_F(SmallPictures, UsesAreCountedAndThePictureIsFreedWithTheLast)
{
    disc_.write("smalpict/Turdidae/4711.jpg", solid_jpeg(40, 30, 200, 40, 30));
    EXPECT_EQ(cache_.acquire(species_), QSize(40, 30));
    // add_use raises the count to 2 and the second acquire to 3, both from the loaded picture, so
    // the lookup count stays at 1.
    cache_.add_use(species_);
    EXPECT_EQ(cache_.acquire(species_), QSize(40, 30));
    EXPECT_EQ(species_.small_picture_use_count, 3);
    EXPECT_EQ(lookups_, 1);

    cache_.release(species_);
    cache_.release(species_);
    EXPECT_EQ(species_.small_picture_use_count, 1);
    EXPECT_NE(small_picture_image(species_), nullptr);
    cache_.release(species_);
    EXPECT_EQ(species_.small_picture_use_count, 0);
    EXPECT_EQ(species_.small_picture, nullptr);

    // Releasing or adding a use of a picture not loaded changes nothing.
    cache_.release(species_);
    cache_.add_use(species_);
    EXPECT_EQ(species_.small_picture_use_count, 0);

    // The next use loads it again.
    EXPECT_EQ(cache_.acquire(species_), QSize(40, 30));
    // Freeing is not the same as missing: the record carries no mark, so this acquire searches
    // again.
    EXPECT_EQ(lookups_, 2);
}

TEST_F(SmallPictures, MissingFileIsMarkedOnceAndNeverLookedUpAgain)
{
    // A default QSize is invalid (-1 by -1), which tells failure apart from a picture's real size.
    EXPECT_EQ(cache_.acquire(species_), QSize());
    EXPECT_TRUE(species_.small_picture_missing);
    EXPECT_EQ(species_.small_picture_use_count, 0);
    EXPECT_EQ(lookups_, 1);

    // Even when the file appears later in the run.
    disc_.write("smalpict/Turdidae/4711.jpg", solid_jpeg(8, 8, 1, 2, 3));
    EXPECT_EQ(cache_.acquire(species_), QSize());
    EXPECT_EQ(cache_.acquire(species_), QSize());
    EXPECT_EQ(lookups_, 1);
    EXPECT_EQ(species_.small_picture_use_count, 0);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SmallPictures, DamagedFileIsTreatedAsMissing)
{
    // The lookup succeeds here and decoding fails, yet the mark is set just the same and stops a
    // second search.
    disc_.write("smalpict/Turdidae/4711.jpg", "not a picture");
    EXPECT_EQ(cache_.acquire(species_), QSize());
    EXPECT_TRUE(species_.small_picture_missing);
    EXPECT_EQ(cache_.acquire(species_), QSize());
    EXPECT_EQ(lookups_, 1);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SmallPictures, CountStopsAtItsLimitAndThePictureIsThenKept)
{
    disc_.write("smalpict/Turdidae/4711.jpg", solid_jpeg(4, 4, 1, 2, 3));
    for (int i = 0; i < 300; ++i)
        cache_.acquire(species_);
    EXPECT_EQ(species_.small_picture_use_count, 255);
    // Had releases counted down from 255, the picture would be gone at the 255th with 45 of the
    // 300 uses still out. A count that reached the limit no longer knows the true number, so the
    // picture stays.
    for (int i = 0; i < 300; ++i)
        cache_.release(species_);
    EXPECT_NE(small_picture_image(species_), nullptr);
}

TEST_F(SmallPictures, DrawingPutsTheTopLeftCornerAtThePoint)
{
    disc_.write("smalpict/Turdidae/4711.jpg", solid_jpeg(8, 6, 200, 40, 30));
    ASSERT_EQ(cache_.acquire(species_), QSize(8, 6));
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    cache_.drawing()(painter, QPoint(5, 7), species_);
    cache_.drawing()(painter, QPoint(0, 0), other_); // nothing loaded: nothing drawn
    painter.end();
    // At (5, 7) an 8 by 6 picture covers x 5 to 12 and y 7 to 12. The coloured checks take the
    // first and last pixel, the white ones a neighbour just outside. JPEG is lossy, hence the
    // tolerance of 6.
    EXPECT_NEAR(qRed(target.pixel(5, 7)), 200, 6);
    EXPECT_NEAR(qGreen(target.pixel(12, 12)), 40, 6);
    EXPECT_EQ(target.pixel(4, 7), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(13, 12), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(12, 13), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(SmallPictures, PointInPictureIncludesTheEdges)
{
    disc_.write("smalpict/Turdidae/4711.jpg", solid_jpeg(8, 6, 1, 2, 3));
    ASSERT_EQ(cache_.acquire(species_), QSize(8, 6));
    const struct
    {
        QPoint point;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{18, 26}, true},  {{10, 26}, true},  {{18, 20}, true},
        {{14, 23}, true},  {{9, 20}, false},  {{10, 19}, false}, {{19, 26}, false},
        {{18, 27}, false}, {{-5, -5}, false},
    };
    // With the corner at (10, 20), x 10 to 18 and y 20 to 26 count as inside, one column and one
    // row more than drawing fills.
    for (const auto& c : cases)
        EXPECT_EQ(point_in_small_picture(c.point, 10, 20, species_), c.inside)
            << c.point.x() << "," << c.point.y();
    EXPECT_FALSE(point_in_small_picture({0, 0}, 0, 0, other_));
}

} // namespace
} // namespace velmora
