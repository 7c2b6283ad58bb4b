// The folders of the mounted discs, from the mount table.

#include "copying/disc_folders.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Feeds a made-up mount table to CPY_disc_folders and expects only the iso9660 and udf mount
// points that can be reached.
TEST(DiscFoldersTest, AreTheMountPointsOfOpticalMountsThatNothingHides)
{
    test::TempDir no_sys; // no SCSI devices to look at
    // Mount 6, an ext4 disk, covers the iso9660 mount on /mnt/hidden, so that disc is not listed.
    // The \040 is the table's octal escape for a space.
    const auto mounts =
        os::parse_mountinfo("1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                            "2 1 11:0 / /media/ann/BIRDS ro - iso9660 /dev/sr0 ro\n"
                            "3 1 8:17 / /run/media/ann/Stick rw - vfat /dev/sdb1 rw\n"
                            "4 1 11:1 / /media/ann/FROGS\\040DVD ro - udf /dev/sr1 ro\n"
                            "5 1 0:60 / /mnt/hidden ro - iso9660 /dev/loop3 ro\n"
                            "6 1 8:18 / /mnt/hidden rw - ext4 /dev/sdb2 rw\n");
    EXPECT_EQ(CPY_disc_folders(mounts, no_sys.path().string()),
              (std::vector<std::string>{"/media/ann/BIRDS", "/media/ann/FROGS DVD"}));
    EXPECT_TRUE(CPY_disc_folders({}, no_sys.path().string()).empty());
}

} // namespace
} // namespace velmora
