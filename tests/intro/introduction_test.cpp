// The introduction window: its size, picture and title for each edition, the title's breaking,
// its place in the work area, and closing by any key or click. The pictures it and the About
// window show are among the program's resources.

#include "core/edition.h"
#include "core/textfile.h"
#include "intro/about_form.h"
#include "intro/introduction_form.h"
#include "intro/introduction_layout.h"
#include "pictures/jpeg_pictures.h"
#include "support/device_pixels.h"
#include "support/english_texts.h"
#include "support/pixel_counts.h"
#include "support/test_support.h"

#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

constexpr int full_colours = 1 << 24;
// A fixed screen, so that the expected sizes do not depend on the machine. The stretched editions
// fill it but for 10 pixels each way: 1270 x 890.
const QSize screen(1280, 900);

// One row of the table: the edition and the number of colours go in, the other values are what the
// layout must return.
struct LayoutCase
{
    int edition;
    int colours;
    QSize client;
    bool picture;
    bool stretched;
    QPoint offset;
    int title_height;
    // Greatest length of the first title line in characters; 0 leaves the title in one piece.
    int break_length;
};

TEST(IntroductionLayout, SizePictureAndTitleFollowTheEdition)
{
    // Without the picture a window is 70 pixels narrower and 60 lower: edition 101 goes from 800 x
    // 500 to 730 x 440. The stretched edition 115 keeps the full size even then. The rows for
    // edition 107 mark the limit: 25 colours give no picture, 26 do. Title height, break length
    // and offset do not change with the colours.
    const LayoutCase cases[] = {
        {101, full_colours, {800, 500}, true, false, {0, 45}, 50, 0},
        {101, 16, {730, 440}, false, false, {0, 45}, 50, 0},
        {102, full_colours, {630, 426}, true, false, {0, 0}, 50, 23},
        {103, full_colours, {637, 426}, true, false, {0, 0}, 60, 37},
        {103, 16, {567, 366}, false, false, {0, 0}, 60, 37},
        {105, full_colours, {1270, 890}, true, true, {0, 0}, 60, 25},
        {106, full_colours, {630, 465}, true, false, {5, 65}, 60, 0},
        {107, 25, {560, 366}, false, false, {0, 0}, 60, 17},
        {107, 26, {630, 426}, true, false, {0, 0}, 60, 17},
        {111, full_colours, {630, 426}, true, false, {5, 120}, 60, 0},
        {112, full_colours, {630, 426}, true, false, {5, 120}, 60, 22},
        {114, full_colours, {730, 500}, true, false, {0, 45}, 70, 21},
        {114, 16, {660, 440}, false, false, {0, 45}, 70, 21},
        {115, 16, {1270, 890}, false, true, {0, 0}, 60, 27},
        {116, full_colours, {630, 426}, true, false, {0, 0}, 60, 27},
    };
    for (const LayoutCase& c : cases)
    {
        const TIntroductionLayout layout = introduction_layout(c.edition, c.colours, screen);
        // The checks are shared by all rows, so the edition and the colours in the message tell
        // which row failed.
        const std::string name = std::to_string(c.edition) + " / " + std::to_string(c.colours);
        EXPECT_EQ(layout.client_size, c.client) << name;
        EXPECT_EQ(layout.picture_shown, c.picture) << name;
        EXPECT_EQ(layout.picture_stretched, c.stretched) << name;
        EXPECT_EQ(layout.picture_offset, c.offset) << name;
        EXPECT_EQ(layout.title_pixel_height, c.title_height) << name;
        EXPECT_EQ(layout.title_break_length, c.break_length) << name;
    }
}

struct BreakCase
{
    std::string title;
    int length;
    std::vector<std::string> lines;
};

TEST(IntroductionLayout, TheTitleBreaksAtTheLastBlankWithinTheCount)
{
    // "Calls of the Wendmere Plains" has 28 characters, one more than 27, so it breaks at its last
    // blank, after 21. With "Plain" it has exactly 27 and stays whole. Where no blank lies within
    // the count, the first one after it is taken, and a title without a blank is not broken.
    const BreakCase cases[] = {
        {"Calls of the Ostmark Heights", 0, {"Calls of the Ostmark Heights"}},
        {"Calls of the Wendmere Plains", 27, {"Calls of the Wendmere", "Plains"}},
        {"Calls of the Wendmere Plain", 27, {"Calls of the Wendmere Plain"}},
        {"Calls of the Saffra Isles 3.0", 17, {"Calls of the", "Saffra Isles 3.0"}},
        {"Calls of the Tamsel Forests", 22, {"Calls of the Tamsel", "Forests"}},
        // A blank right after the count still keeps the first line within it.
        {"Croakers of the Pellan Marsh", 15, {"Croakers of the", "Pellan Marsh"}},
        {"Unbreakablelongtitle here", 5, {"Unbreakablelongtitle", "here"}},
        {"Unbreakablelongtitle", 5, {"Unbreakablelongtitle"}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(break_title(c.title, c.length), c.lines) << c.title << " / " << c.length;
}

TEST(IntroductionLayout, TheAboutCaptionSaysAndForAmpersands)
{
    EXPECT_EQ(about_caption("About", "Frogs & Toads of the Pellan Marsh"),
              "About Frogs and Toads of the Pellan Marsh");
    // Each ampersand between blanks is replaced, and by the English word even after a Spanish
    // caption.
    EXPECT_EQ(about_caption("Acerca de", "Ranas & Sapos & Tortugas"),
              "Acerca de Ranas and Sapos and Tortugas");
    // An ampersand needs a blank on both sides to be replaced: the one in "R&D" has none and the
    // one in "&Co" has one only in front.
    EXPECT_EQ(about_caption("About", "R&D Sounds &Co"), "About R&D Sounds &Co");
}

TEST(IntroductionLayout, AWindowIsCentredInTheWorkAreaButNeverAboveOrLeftOfIt)
{
    // Across (1280 - 630) / 2 = 325, and down 30 + (870 - 426) / 2 = 252.
    EXPECT_EQ(centred_in({630, 426}, {0, 30, 1280, 870}), QPoint(325, 252));
    // The window is 20 pixels taller than the work area. Centring would put it at 20, above the
    // area's top, so it is held at 30.
    EXPECT_EQ(centred_in({1270, 890}, {0, 30, 1280, 870}), QPoint(5, 30));
}

TEST(ProgramPictures, TheIntroductionAndAboutPicturesAreResources)
{
    const std::optional<QImage> intro = jpeg_from_resource(INTRO_picture_name);
    const std::optional<QImage> about = jpeg_from_resource(ABOUT_picture_name);
    // Both pictures are optional values, so they must be known to exist before the lines below
    // reach into them.
    ASSERT_TRUE(intro && about);
    EXPECT_EQ(intro->size(), QSize(800, 460));
    EXPECT_EQ(about->size(), QSize(170, 230));
    // Pale at the top, where the title is written in blue.
    EXPECT_GT(intro->pixelColor(20, 20).lightness(), 240);
    // And at twice the size, for screens with finer pixels: the same picture.
    const std::optional<QImage> fine = jpeg_from_resource(INTRO_fine_picture_name);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->size(), intro->size() * INTRO_fine_picture_scale);
    EXPECT_GT(fine->pixelColor(40, 40).lightness(), 240);
    // The same spot, in points, where the painted window is checked for the dark branch; doubled
    // here because this picture is twice as fine.
    EXPECT_LT(fine->pixelColor(536 * 2, 250 * 2).lightness(), 100);
    const std::optional<QImage> about_fine = jpeg_from_resource(ABOUT_fine_picture_name);
    ASSERT_TRUE(about_fine);
    EXPECT_EQ(about_fine->size(), about->size() * ABOUT_fine_picture_scale);
}

class IntroductionForm : public testing::Test
{
  protected:
    IntroductionForm() : texts_(english_texts()) { GLB_set_textfile(&texts_); }
    // The program holds a pointer to texts_. It is taken back here, in the destructor's body,
    // which runs before the members are destroyed.
    ~IntroductionForm() override { GLB_set_textfile(nullptr); }

    static TIntroductionSetup setup(int code, int colours)
    {
        TIntroductionSetup made;
        // This call also fills in the edition, so it is needed for more than the check. An ASSERT
        // could not stand here, since it returns without a value.
        EXPECT_TRUE(edition_from_code(code, made.edition));
        made.colour_count = colours;
        made.screen = screen;
        // The work area begins 30 pixels below the top of the screen, so a position worked out
        // from the screen by mistake would show.
        made.work_area = QRect(0, 30, 1280, 870);
        return made;
    }

    Ttextfile_handler texts_;
};

TEST_F(IntroductionForm, ASixteenColourDisplayGetsASmallerWindowWithoutPicture)
{
    TIntroductionForm full(nullptr, setup(13493, full_colours)); // edition 106
    EXPECT_EQ(full.size(), QSize(630, 465));
    EXPECT_TRUE(full.has_picture());
    // Across (1280 - 630) / 2 = 325, and down 30 + (870 - 465) / 2 = 232, with the half pixel
    // dropped.
    EXPECT_EQ(full.pos(), QPoint(325, 232));
    EXPECT_EQ(full.windowTitle(), QStringLiteral("Calls of the Saffra Isles 3.0"));
    EXPECT_TRUE(full.windowFlags().testFlag(Qt::FramelessWindowHint));

    TIntroductionForm few(nullptr, setup(13493, 16));
    EXPECT_EQ(few.size(), QSize(560, 405));
    EXPECT_FALSE(few.has_picture());
}

TEST_F(IntroductionForm, PaintsTheTitleInBlueAndThePictureUnderIt)
{
    TIntroductionForm form(nullptr, setup(25731, full_colours)); // edition 116
    EXPECT_EQ(form.title_lines(), (std::vector<std::string>{"Calls of the Wendmere", "Plains"}));
    QImage image(form.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The fill gives them a known colour, so that the count
    // of blue does not depend on what was in memory.
    image.fill(Qt::black);
    form.render(&image);
    // Just the pure blue counts, not the blended edges of the letters. The strip of 140 rows has
    // room for both title lines of 60 pixels each.
    const int blue = count_pixels(image, QRect(0, 0, image.width(), 140),
                                  [](QRgb p) { return p == qRgb(0, 0, 255); });
    EXPECT_GT(blue, 500) << "the title";
    // The picture's dark branch and bird at the lower right; white there without a picture.
    TIntroductionForm plain(nullptr, setup(25731, 16));
    QImage white(plain.size(), QImage::Format_RGB32);
    plain.render(&white);
    EXPECT_LT(image.pixelColor(536, 250).lightness(), 100);
    EXPECT_EQ(white.pixelColor(white.width() - 5, white.height() / 2), QColor(Qt::white));
}

TEST_F(IntroductionForm, OnFinerPixelsThePictureIsTheFinerOne)
{
    TIntroductionForm form(nullptr, setup(25731, full_colours)); // edition 116
    ASSERT_FALSE(form.fine_picture().isNull());
    // A stretched picture would have been resampled, and the comparison pixel by pixel below would
    // make no sense.
    ASSERT_FALSE(form.layout().picture_stretched);
    const QImage image = rendered_at(form, 2);
    // The bird's branch, below the texts and above the last line.
    const QRect bird(2 * 460, 2 * 265, 2 * 140, 2 * 45);
    // The image is counted in device pixels, two to a point, while the layout gives its offset in
    // points, so the offset is doubled as the rectangle is.
    const QPoint offset = form.layout().picture_offset * 2;
    int differing = 0;
    for (int y = bird.top(); y <= bird.bottom(); ++y)
        for (int x = bird.left(); x <= bird.right(); ++x)
            differing += image.pixel(x, y) != form.fine_picture().pixel(QPoint(x, y) - offset);
    EXPECT_EQ(differing, 0);
    // The small picture enlarged would have squares of 2 x 2 pixels in one colour. The area holds
    // 140 x 45 = 6300 squares, and enough of them must be mixed to show real detail.
    EXPECT_GT(mixed_squares(image, bird), 300);
}

TEST_F(IntroductionForm, ATitleTooWideForTheWindowIsMadeSmallerToFit)
{
    // Edition 106 never breaks its title, and 60 pixels would take it past the right edge.
    TIntroductionForm form(nullptr, setup(13493, 16));
    ASSERT_EQ(form.title_lines().size(), 1u);
    QImage image(form.size(), QImage::Format_RGB32);
    form.render(&image);
    // The last blue column is needed as well as the number of blue pixels, hence the loop in place
    // of count_pixels().
    int blue = 0;
    int rightmost = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255))
            {
                ++blue;
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(blue, 500);
    EXPECT_LT(rightmost, image.width() - 15);
    // Together the two limits frame the fitted title: in this window of 560 pixels it must end
    // between 280 and 545. The lower one catches a title made much smaller than needed.
    EXPECT_GT(rightmost, image.width() / 2);
}

TEST_F(IntroductionForm, AnyKeyOrClickClosesAndFreesIt)
{
    for (int way = 0; way < 3; ++way)
    {
        // The QPointer turns null by itself when the form is destroyed, which is how the test sees
        // that closing has freed it.
        QPointer<TIntroductionForm> form = new TIntroductionForm(nullptr, setup(8735, 256));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        if (way == 0)
            QTest::keyClick(form, Qt::Key_Space);
        else if (way == 1)
            QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        else
            QTest::mouseDClick(form, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        // A deletion put off with deleteLater() waits for the event loop, which does not run here,
        // so the pending ones are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << way;
        // Does nothing when the form has freed itself, and otherwise keeps a failed round from
        // leaving its window to the next.
        delete form;
    }
}

} // namespace
} // namespace velmora::test
