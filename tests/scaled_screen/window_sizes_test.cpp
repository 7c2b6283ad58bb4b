// Windows that are as large as what they show, on a screen scaled by 1.5 as a desktop scales
// it: each asks for a size that a window manager honouring Qt's size steps keeps, so that it
// still shows all of it, without scroll bars.

#include "core/edition.h"
#include "core/gui/window_sizes.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "intro/about_credits_page.h"
#include "intro/about_form.h"
#include "maps/localities_map_form.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test
{
namespace
{

constexpr double ratio = 1.5;

// The whole test program runs on a screen of 1280 by 900 points at that ratio: set before the
// application starts.
[[maybe_unused]] const bool on_scaled_screen = []
{
    const std::string platform =
        "offscreen:configfile=" + (source_dir() / "tests/scaled_screen/screen.json").string();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    return true;
}();

// Qt asks the window manager for sizes in steps of 2 device pixels at this ratio.
bool kept_by_window_manager(QSize points)
{
    const QSize device = points * ratio;
    return device.width() % 2 == 0 && device.height() % 2 == 0;
}

TEST(KeptWindowSize, IsTheSmallestSizeOfWholeStepsAtTheRatio)
{
    struct Case
    {
        QSize size;
        double ratio;
        QSize kept;
    };
    const Case cases[] = {
        {{370, 382}, 1.5, {372, 384}},  // 555 by 573 device pixels would lose one each
        {{369, 372}, 1.5, {369, 372}},  // 554 by 558 are whole steps
        {{831, 320}, 1.5, {832, 320}},  // 1246.5 is drawn on 1247
        {{370, 383}, 1.0, {370, 383}},  // no steps
        {{371, 383}, 2.0, {371, 383}},  // every size is whole steps of 2
        {{371, 383}, 1.25, {371, 383}}, // steps of 1
        {{100, 101}, 2.5, {102, 102}},  // steps of 3: 255 device pixels
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLB_kept_window_size(c.size, c.ratio), c.kept)
            << c.size.width() << "x" << c.size.height() << " at " << c.ratio;
}

class ScaledScreen : public testing::Test
{
  protected:
    ScaledScreen() : saved_edition_(GLB_edition()), texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        TEdition edition;
        EXPECT_TRUE(edition_from_code(-18345, edition)); // the demo collection's edition
        GLB_set_edition(edition);
    }
    ~ScaledScreen() override
    {
        GLB_set_textfile(nullptr);
        GLB_set_edition(saved_edition_);
    }

    TEdition saved_edition_;
    Ttextfile_handler texts_;
    ScriptedMessages messages_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
};

TEST_F(ScaledScreen, WindowsAsLargeAsTheirContentsAskForSizesTheWindowManagerKeeps)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), ratio);
    TLocalitiesMapForm map(nullptr, data_);
    map.show_localities_map();
    ASSERT_FALSE(map.isMaximized());
    EXPECT_TRUE(kept_by_window_manager(map.size()))
        << "the localities map, " << map.width() << "x" << map.height();
    EXPECT_GE(map.width(), map.content_size().width());
    EXPECT_GE(map.height(), map.content_size().height());

    TAboutSetup setup = ABOUT_setup_for_screen(&data_);
    TAboutForm about(nullptr, setup);
    ASSERT_FALSE(about.scrolls());
    EXPECT_TRUE(kept_by_window_manager(about.size()))
        << "About, " << about.width() << "x" << about.height();
    EXPECT_GE(about.width(), about.page().width());
}

} // namespace
} // namespace velmora::test
