// The program's icons come from its resources in every size it carries, and a name it does not
// carry gives no icon.

#include "pictures/resource_icons.h"

#include <QImage>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

TEST(ResourceIcons, EachIconHasItsSizesAndOnlyItsOwn)
{
    for (const char* name : {PIC_program_icon, PIC_window_icon})
    {
        const QIcon icon = icon_from_resource(name);
        ASSERT_FALSE(icon.isNull()) << name;
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_EQ(sizes.size(), 7) << name << ": the sizes of one icon, not of both";
        EXPECT_TRUE(sizes.contains(QSize(16, 16))) << name;
        EXPECT_TRUE(sizes.contains(QSize(256, 256))) << name;
    }
}

TEST(ResourceIcons, TheTwoIconsDiffer)
{
    const QImage first = icon_from_resource(PIC_program_icon).pixmap(64).toImage();
    const QImage second = icon_from_resource(PIC_window_icon).pixmap(64).toImage();
    ASSERT_FALSE(first.isNull());
    // The middle of the background, left of the bird.
    EXPECT_NE(first.pixelColor(20, 20), second.pixelColor(20, 20));
    // Transparent outside the rounded corners, opaque inside.
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(first.pixelColor(32, 32).alpha(), 255);
}

TEST(ResourceIcons, UnknownNamesGiveNoIcon)
{
    for (const char* name : {"", "NO_SUCH_ICON", "PROGRAM", "PROGRAM_ICON_"})
        EXPECT_TRUE(icon_from_resource(name).isNull()) << name;
}

} // namespace
} // namespace velmora
