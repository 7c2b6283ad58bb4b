// The pictures of a generated collection: a species the tables give a thumbnail shows it beside
// its text in a main window's list once unfolded, and every photograph of the tables is on the
// disc and decodes, plain or scrambled.

#include "big_picture/big_picture_form.h"
#include "core/base_directory.h"
#include "core/media_files.h"
#include "data/visibility.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/small_pictures.h"
#include "list/top_forms.h"
#include "pictures/jpeg_pictures.h"
#include "support/demo_environment.h"

#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// Unfolds every region, family and species of the list.
void unfold_everything(TShowStrings& list)
{
    // Opening an entry inserts its contents below it, and the same walk then meets them: regions
    // bring families, and families bring species. The count is therefore read again on each round.
    // The fold line is the one just above a header, hence i - 1.
    for (int i = 0; i < list.line_count(); ++i)
    {
        const std::uint8_t type = list.line(i).type;
        if ((type == line_type::region_header || type == line_type::family_header ||
             type == line_type::species_header) &&
            !list.line(i - 1).unfolded())
            list.unfold_or_fold(i, TFoldMode::unfold_only);
    }
}

demo::TDemoOptions collection_with_pictures()
{
    demo::TDemoOptions options;
    options.edition = 112;
    options.families = 2;
    options.sounds = true;
    return options;
}

TEST(ListedThumbnails, EverySpeciesWithAThumbnailShowsItWhenUnfolded)
{
    TDemoEnvironment environment(collection_with_pictures());
    // The base directory is shared by the whole process, so the old one is kept to be put back.
    // The resolver is told to forget, since what it found under another directory no longer
    // applies.
    const std::string saved_base = GLB_base_directory();
    GLB_set_base_directory(environment.dir().path().string() + "/");
    GLB_media_resolver().forget();
    {
        // The inner block destroys the window and its list before the base directory changes back.
        // The cache is declared before the window, so it outlives the window whose context points
        // to it.
        Ttop_forms windows;
        TChildFormContext context{environment.data(), windows};
        TSmallPictureCache thumbnails;
        // Both must be set before the window is built from the context.
        context.small_pictures = &thumbnails;
        context.small_picture_drawing = thumbnails.drawing();
        TChildForm window(context);
        window.initialize({});
        TShowStrings& list = window.list_view()->engine();

        unfold_everything(list);
        int shown = 0;
        int species_with_thumbnail = 0;
        for (const auto& species : environment.data().all_species())
        {
            // A species hidden by the list's settings has no lines, so it must not count as one
            // that lacks its picture.
            if (!species->has_small_picture ||
                !species_is_visible(*species, *list.settings().visible))
                continue;
            ++species_with_thumbnail;
            for (int i = 0; i < list.line_count(); ++i)
                if (list.line(i).type == line_type::small_picture &&
                    list.line(i).species == species.get())
                {
                    // Counted once per species: the break ends the search at the first matching
                    // line, which keeps the two totals comparable.
                    ++shown;
                    EXPECT_EQ(small_picture_image(*species)->size(), QSize(96, 64));
                    break;
                }
        }
        // Without this lower limit, a collection with no thumbnails would pass as 0 equal to 0.
        EXPECT_GE(species_with_thumbnail, 3) << "plain and scrambled thumbnails are written";
        EXPECT_EQ(shown, species_with_thumbnail);
        EXPECT_TRUE(environment.messages().shown().empty());
    }
    GLB_set_base_directory(saved_base);
    GLB_media_resolver().forget();
}

// Decoded at an eighth of their size, which is enough to tell them apart.
TEST(ListedThumbnails, EveryPhotographIsOnTheDiscAndOneHasTenMegapixels)
{
    TDemoEnvironment environment(collection_with_pictures());
    const std::string saved_base = GLB_base_directory();
    GLB_set_base_directory(environment.dir().path().string() + "/");
    GLB_media_resolver().forget();
    int photographs = 0;
    int large = 0;
    for (const auto& species : environment.data().all_species())
        for (Tbig_picture* picture = species->first_picture; picture; picture = picture->next)
        {
            // The path in the tables is relative; the resolver looks it up below the base
            // directory set above.
            const TLookup lookup = find_media_file(big_picture_relative_path(*picture));
            ASSERT_TRUE(lookup.found()) << big_picture_relative_path(*picture);
            // Asking for 1 by 1 gets the smallest size the decoder offers, an eighth of each side,
            // not a single pixel.
            const std::optional<QImage> eighth = load_jpeg_file(lookup.path, QSize(1, 1));
            ASSERT_TRUE(eighth) << lookup.path;
            ++photographs;
            // The comparison adds 1 or 0. The large photograph has 3872 x 2592 = 10,036,224 pixels
            // and arrives here as 484 x 324.
            large += eighth->size() == QSize(3872 / 8, 2592 / 8);
        }
    EXPECT_GE(photographs, 6);
    EXPECT_EQ(large, 1);
    GLB_set_base_directory(saved_base);
    GLB_media_resolver().forget();
}

} // namespace
} // namespace velmora::test
