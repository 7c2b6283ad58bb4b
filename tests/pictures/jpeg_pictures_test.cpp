/*
 * Encodes JPEG pictures in memory, decodes them whole or for a wanted size, and checks size, scale
 * and colour. A wanted size is first turned into a scale in eighths, which the decoder applies
 * while decoding, so a picture can come out larger than was asked for but, unless the original is
 * too small, not smaller. Broken data has to give an empty result, never a partly filled image.
 * The last tests read pictures from files, plain and scrambled, and from the program's resources.
 */
#include "pictures/jpeg_pictures.h"
#include "support/case_names.h"
#include "support/test_support.h"
#include "writers/jpeg_writer.h"
#include "writers/picture_scrambler.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

using writers::solid_jpeg;

Bytes photo_jpeg(int width, int height)
{
    return writers::encode_jpeg(writers::photo_like_rgb(width, height, 1), width, height);
}

// JPEG is lossy, so a solid colour may come back a few steps off in each channel.
void expect_near(QRgb actual, QRgb expected)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 4);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 4);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 4);
}

// One row of the scale table: the smallest numerator over 8 at which a picture of size full still
// covers wanted in both directions.
struct ScaleCase
{
    const char* description;
    QSize full;
    QSize wanted;
    int numerator;
};

// At 2/8, 640 x 480 becomes 160 x 120, so a width of 161 or a height of 121 needs 3/8, 240 x 180.
// Numerators stay within 1 and 8, and an empty wanted size means full size. Scaled sizes round up:
// 641 / 8 is 80.125, hence 81, so 1/8 still covers 81 x 61.
const ScaleCase scale_cases[] = {
    {"quarter size", {640, 480}, {160, 120}, 2},
    {"one pixel more needs the next scale", {640, 480}, {161, 120}, 3},
    {"height decides", {640, 480}, {80, 121}, 3},
    {"eighth", {640, 480}, {80, 60}, 1},
    {"smaller than an eighth", {640, 480}, {10, 10}, 1},
    {"full size", {640, 480}, {640, 480}, 8},
    {"larger than the picture", {640, 480}, {1000, 800}, 8},
    {"nothing wanted", {640, 480}, {0, 0}, 8},
    {"odd size rounds up", {641, 481}, {81, 61}, 1},
};

class JpegScale : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(JpegScale, IsTheSmallestCoveringTheWantedSize)
{
    const TJpegScale scale = jpeg_scale_for(GetParam().full, GetParam().wanted);
    EXPECT_EQ(scale, (TJpegScale{GetParam().numerator, 8}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegScale, testing::ValuesIn(scale_cases),
                         test::CaseNameFrom<&ScaleCase::description>{});

TEST(JpegDecoding, FullSizeDecodeKeepsSizeAndColour)
{
    // Neither side is a multiple of the 8-pixel JPEG block, so the padding in the last blocks must
    // not show up in the size.
    const std::optional<TJpegPicture> picture = decode_jpeg(solid_jpeg(33, 17, 200, 40, 30));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.size(), QSize(33, 17));
    EXPECT_EQ(picture->full_size, QSize(33, 17));
    expect_near(picture->image.pixel(16, 8), qRgb(200, 40, 30));
}

TEST(JpegDecoding, ThumbnailIsDecodedWithDctScalingAtTheSizeShown)
{
    const std::optional<TJpegPicture> picture = decode_jpeg(photo_jpeg(640, 480), QSize(160, 120));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->full_size, QSize(640, 480));
    EXPECT_EQ(picture->scale, (TJpegScale{2, 8}));
    EXPECT_EQ(picture->image.size(), QSize(160, 120));
    // The scaled decode shows the same picture: compare with a full decode shrunk by averaging.
    const std::optional<TJpegPicture> full = decode_jpeg(photo_jpeg(640, 480));
    ASSERT_TRUE(full);
    const QImage shrunk =
        full->image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QPoint p : {QPoint(10, 10), QPoint(80, 60), QPoint(150, 110)})
    {
        // The two ways of shrinking round and average differently, hence the wide tolerance; a
        // shifted or wrong picture would still differ by more at some of the points.
        EXPECT_NEAR(qRed(picture->image.pixel(p)), qRed(shrunk.pixel(p)), 24);
        EXPECT_NEAR(qGreen(picture->image.pixel(p)), qGreen(shrunk.pixel(p)), 24);
    }
}

TEST(JpegDecoding, ProgressivePictureDecodesScaled)
{
    const std::optional<TJpegPicture> progressive =
        decode_jpeg(solid_jpeg(64, 48, 10, 200, 90, true), QSize(16, 12));
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive->image.size(), QSize(16, 12));
    expect_near(progressive->image.pixel(8, 6), qRgb(10, 200, 90));
}

TEST(JpegDecoding, TruncatedPictureIsAnErrorNotAGreyPicture)
{
    const Bytes whole = photo_jpeg(320, 240);
    // Half the data, all but the two-byte end marker, a short beginning, the start marker alone,
    // and nothing. Even the loss of the end marker counts as an error, at full size and scaled
    // alike.
    for (const std::size_t length :
         {whole.size() / 2, whole.size() - 2, std::size_t{200}, std::size_t{2}, std::size_t{0}})
    {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(decode_jpeg(cut)) << "cut at " << length;
        EXPECT_FALSE(decode_jpeg(cut, QSize(40, 30))) << "cut at " << length;
    }
}

TEST(JpegDecoding, DamagedDataIsAnError)
{
    Bytes bytes = solid_jpeg(16, 16, 1, 2, 3);
    const Bytes not_jpeg = {'B', 'M', 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(decode_jpeg(not_jpeg));
    // The frame header's height set to 0 (SOF0: marker, length, precision, height).
    for (std::size_t i = 0; i + 5 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
        {
            // Counted from the marker, the length is at offsets 2 and 3, the precision at 4 and
            // the height at 5 and 6. If no marker were found, the bytes would stay intact and the
            // last expectation would fail.
            bytes[i + 5] = 0;
            bytes[i + 6] = 0;
            break;
        }
    EXPECT_FALSE(decode_jpeg(bytes));
}

TEST(JpegDecoding, ScrambledFileLoadsLikeThePlainOne)
{
    test::TempDir folder;
    const Bytes plain = solid_jpeg(20, 10, 30, 60, 220);
    const Bytes scrambled = writers::scramble_picture(plain);
    const std::string plain_name = folder.write("a.jpg", std::string(plain.begin(), plain.end()));
    const std::string scrambled_name =
        folder.write("b.jpg", std::string(scrambled.begin(), scrambled.end()));
    const std::optional<QImage> a = load_jpeg_file(plain_name);
    const std::optional<QImage> b = load_jpeg_file(scrambled_name);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // Both files hold the same JPEG data once unscrambled, so the pixels must match exactly, with
    // no tolerance.
    EXPECT_EQ(*a, *b);
    EXPECT_FALSE(load_jpeg_file(folder.file("missing.jpg")));
}

TEST(JpegResources, NamedPictureComesFromTheProgramsResources)
{
    const std::optional<QImage> picture = jpeg_from_resource("TEST_RED_JPEG");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(16, 8));
    expect_near(picture->pixel(8, 4), qRgb(200, 40, 30));
}

TEST(JpegResources, UnknownNameGivesNone)
{
    EXPECT_FALSE(jpeg_from_resource("ABOUT_JPEG_THAT_IS_NOT_THERE"));
    EXPECT_FALSE(jpeg_from_resource(""));
    EXPECT_FALSE(jpeg_from_resource("../JPEG/TEST_RED_JPEG_X"));
}

} // namespace
} // namespace velmora
