// The map windows on the demo collection: every species' distribution drawings are read without
// a message and drawn, and the localities with pages become markers.

#include "core/base_directory.h"
#include "core/media_files.h"
#include "maps/localities_map_form.h"
#include "maps/map_form.h"
#include "support/demo_environment.h"
#include "support/pixel_counts.h"

#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// A function, so that the environment can be built from the test parameter in the fixture's
// initialiser list.
demo::TDemoOptions demo_of_edition(int edition)
{
    demo::TDemoOptions options;
    options.edition = edition;
    return options;
}

class MapFormDemo : public testing::TestWithParam<int>
{
  protected:
    // The base directory is read here because the body replaces it; the destructor puts it back.
    MapFormDemo() : environment_(demo_of_edition(GetParam())), saved_base_(GLB_base_directory())
    {
        GLB_set_base_directory(environment_.dir().path().string() + "/");
        // The resolver has to forget after the directory changes, or paths found under the former
        // one could still be used.
        GLB_media_resolver().forget();
    }
    ~MapFormDemo() override
    {
        GLB_set_base_directory(saved_base_);
        GLB_media_resolver().forget();
    }

    Tdata& data() { return environment_.data(); }
    ScriptedMessages& messages() { return environment_.messages(); }

    TDemoEnvironment environment_;
    std::string saved_base_;
};

TEST_P(MapFormDemo, EverySpeciesMapOpensAndPaints)
{
    int with_map = 0;
    for (const auto& species : data().all_species())
    {
        if (species->distribution_map_count == 0 && !species->has_country_map)
            continue;
        ++with_map;
        // Any link of the chain from species to recording to locality may be null; the map is then
        // opened without a locality.
        Tlocality* locality = species->first_item && species->first_item->recording
                                  ? species->first_item->recording->locality
                                  : nullptr;
        TMapForm form(nullptr);
        form.show_map(species.get(), locality, false, species->scientific_name);
        form.show();
        // The grab below reads painted pixels, so the window must be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        EXPECT_FALSE(form.picture().isNull()) << species->scientific_name;
        // Something other than the window's white was painted where the picture lies.
        const QPoint middle =
            form.map_origin() + QPoint(form.picture().width() / 2, form.picture().height() / 2);
        // The grab is in window coordinates, hence the map origin added to the middle of the
        // picture.
        EXPECT_NE(shot.pixel(middle), 0xFFFFFFFFu) << species->scientific_name;
    }
    // Without this the loop would also pass on a collection in which each species was skipped.
    EXPECT_GT(with_map, 0);
    for (const ShownBox& box : messages().shown())
        ADD_FAILURE() << box.text;
}

// Every drawing's river is pure blue, which no map picture holds: a drawing that reaches the
// picture leaves some.
int pure_blue_pixels(const QImage& picture)
{
    return count_pixels(picture, picture.rect(), [](QRgb p) { return p == qRgb(0, 0, 255); });
}

TEST_P(MapFormDemo, EveryDistributionDrawingReachesTheMap)
{
    for (const auto& species : data().all_species())
    {
        if (species->distribution_map_count == 0 && !species->has_country_map)
            continue;
        // The window is never shown here: show_map alone composes the picture.
        TMapForm form(nullptr);
        form.show_map(species.get(), nullptr, false, species->scientific_name);
        EXPECT_GT(pure_blue_pixels(form.picture()), 0)
            << species->scientific_name << " on " << form.maps().main_row;
    }
}

TEST_P(MapFormDemo, LocalitiesWithPagesAreMarked)
{
    // Keeps the comparison of sizes below from passing as 0 == 0.
    ASSERT_FALSE(data().localities_with_site_description().empty());
    TLocalitiesMapForm form(nullptr, data());
    form.show_localities_map();
    form.show();
    ASSERT_EQ(form.markers().size(), data().localities_with_site_description().size());
    int shown = 0;
    // A marker on both maps counts once, since the condition yields a single true.
    for (const Txy& marker : form.markers())
        shown += marker.on_main_map || marker.on_overview;
    EXPECT_GT(shown, 0);
}

// The parameter is the edition number, so each test above runs against three demo collections.
INSTANTIATE_TEST_SUITE_P(Editions, MapFormDemo, testing::Values(101, 104, 111));

} // namespace
} // namespace velmora::test
