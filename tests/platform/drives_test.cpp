/*
 * Checks what the program learns about mounts and drives on Linux. One group parses text in the
 * form of mountinfo, looks up the mount holding a path and tells optical mounts from others, using
 * sample text and a small imitation of the sysfs tree. The other group asks the running system,
 * through real files, links and folders, about distinct devices, mount roots and free space.
 */
#include "platform/mount_table.h"
#include "platform/os.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Taken from a desktop with a disc in the drive, a USB stick with a space in its label, a bind
// mount over /mnt/cd and a line without optional fields.
const std::string mountinfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "25 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "60 22 8:3 / /home rw,relatime shared:30 - ext4 /dev/sda3 rw\n"
    "61 22 11:0 / /media/ann/BIRDS_101 ro,nosuid shared:300 - iso9660 /dev/sr0 ro,uid=1000\n"
    "62 22 8:17 / /media/ann/My\\040Stick rw shared:301 master:2 - vfat /dev/sdb1 rw\n"
    "63 22 11:1 / /media/ann/DVD ro shared:302 - udf /dev/sr1 ro\n"
    "64 22 11:0 / /mnt/cdaudio ro - fuse.cdfs cdfs /dev/scd0 ro\n"
    "70 22 8:2 / /mnt/cd rw - ext4 /dev/sda2 rw\n"
    "71 70 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
    "this line is damaged\n"
    "72 22 8:2 / /mnt/short rw - ext4\n";

TEST(MountTableTest, ReadsEntriesAndSkipsDamagedLines)
{
    // Of the eleven lines nine are entries. The damaged one is dropped, and so is the last, which
    // stops after the file system type and names no source.
    const auto mounts = os::parse_mountinfo(mountinfo);
    ASSERT_EQ(mounts.size(), 9u);
    EXPECT_EQ(mounts[0].mount_point, "/");
    EXPECT_EQ(mounts[0].fs_type, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/sda2");
    EXPECT_EQ(mounts[3].mount_point, "/media/ann/BIRDS_101");
    EXPECT_EQ(mounts[3].fs_type, "iso9660");
    EXPECT_EQ(mounts[3].source, "/dev/sr0");
    // This line has two optional fields before the dash, others one or none, so the type and
    // source can only be found by looking from the dash.
    EXPECT_EQ(mounts[4].mount_point, "/media/ann/My Stick");
    EXPECT_EQ(mounts[4].fs_type, "vfat");
}

TEST(MountTableTest, TellsReadOnlyMountsByTheMountsOrTheFileSystemsOptions)
{
    const auto mounts =
        os::parse_mountinfo("1 0 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                            "2 1 8:2 / /a ro,nosuid - ext4 /dev/sda2 rw\n"
                            "3 1 8:3 / /b rw - ext4 /dev/sda3 errors=remount-ro,ro\n"
                            "4 1 8:4 / /c rw,nosuid - vfat /dev/sdb1 rw,errors=remount-ro\n"
                            "5 1 8:5 / /d rw - ext4 /dev/sdc1\n");
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_FALSE(mounts[0].read_only);
    // Here ro stands before the dash, among the mount's own options. In the next entry it stands
    // after the source, as the second item of a comma-separated list. Either place is enough.
    EXPECT_TRUE(mounts[1].read_only);
    EXPECT_TRUE(mounts[2].read_only);
    EXPECT_FALSE(mounts[3].read_only); // "errors=remount-ro" is not "ro"
    EXPECT_FALSE(mounts[4].read_only); // no options of the file system at all
}

TEST(MountTableTest, UnescapesOctalCharacters)
{
    // The parser sees single backslashes: \011 is a tab, \134 a backslash, \012 a line feed and
    // \040 a space. The source field is unescaped as well as the mount point.
    const auto mounts =
        os::parse_mountinfo("1 0 8:1 / /a\\011b\\134c\\012d\\040 rw - ext4 /dev/x\\040y rw\n"
                            "2 0 8:1 / /not\\08escape rw - ext4 /dev/z rw\n");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].mount_point, "/a\tb\\c\nd "); // a trailing escaped space stays
    EXPECT_EQ(mounts[0].source, "/dev/x y");
    // 8 is no octal digit, so this is not an escape and the text stays as it was.
    EXPECT_EQ(mounts[1].mount_point, "/not\\08escape");
}

TEST(MountTableTest, FindsTheMountHoldingAPath)
{
    struct Case
    {
        const char* path;
        const char* mount_point;
        const char* fs_type;
    };
    // A mount holds a path that equals its mount point or goes on from it with a slash, so
    // /mnt/cdaudio is not inside /mnt/cd. A nearer mount beats the root, and of the two lines for
    // /mnt/cd the later one counts, as it was mounted over the other.
    const Case cases[] = {
        {"/", "/", "ext4"},
        {"/usr/share", "/", "ext4"},
        {"/home", "/home", "ext4"},
        {"/home/ann/x", "/home", "ext4"},
        {"/homework", "/", "ext4"}, // a prefix of the name only
        {"/media/ann/BIRDS_101/tapes/a.wav", "/media/ann/BIRDS_101", "iso9660"},
        {"/media/ann/My Stick", "/media/ann/My Stick", "vfat"},
        {"/mnt/cd/tapes", "/mnt/cd", "iso9660"}, // the mount on top wins
        {"/mnt/cdaudio/track01.wav", "/mnt/cdaudio", "fuse.cdfs"},
    };
    const auto mounts = os::parse_mountinfo(mountinfo);
    for (const auto& c : cases)
    {
        const auto* mount = os::find_mount(mounts, c.path);
        ASSERT_NE(mount, nullptr) << c.path;
        EXPECT_EQ(mount->mount_point, c.mount_point) << c.path;
        EXPECT_EQ(mount->fs_type, c.fs_type) << c.path;
    }
    // Not even the root holds a relative path. Null is the answer whenever nothing fits, so
    // callers must check for it.
    EXPECT_EQ(os::find_mount(mounts, "relative/path"), nullptr);
    EXPECT_EQ(os::find_mount({}, "/"), nullptr);
}

TEST(MountTableTest, TellsOpticalMounts)
{
    // Takes the place of /sys, so the answers do not depend on the hardware of the machine running
    // the test.
    test::TempDir sys;
    sys.write("block/sdc/device/type", "5\n");
    sys.write("block/sda/device/type", "0\n");
    struct Case
    {
        os::TMountEntry mount;
        bool optical;
    };
    // Any one sign is enough: a disc file system even on a loop device, a source named sr or scd,
    // or type 5 in the device's type file. Without a type file, as for sdx9, the mount counts as
    // not optical.
    const Case cases[] = {
        {{"/media/disc", "iso9660", "/dev/loop0"}, true},
        {{"/media/dvd", "udf", "/dev/loop1"}, true},
        {{"/mnt/a", "fuse.cdfs", "/dev/sr0"}, true},
        {{"/mnt/b", "fuse.cdfs", "/dev/scd1"}, true},
        {{"/mnt/c", "vfat", "/dev/sdc"}, true}, // SCSI type 5: an optical drive
        {{"/mnt/d", "ext4", "/dev/sda"}, false},
        {{"/mnt/e", "ext4", "/dev/sdx9"}, false}, // nothing known about it
        {{"/proc", "proc", "proc"}, false},
        {{"/mnt/f", "nfs", "server:/srv"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::is_optical_mount(c.mount, sys.path().string()), c.optical)
            << c.mount.mount_point;
}

TEST(DrivesTest, CountsADeviceReachedThroughSeveralNamesOnce)
{
    test::TempDir dir;
    // Plain files do for device nodes here. dvd links to cdrom and cdrom to sr0, so the whole
    // chain has to be followed before names are compared.
    const std::string device = dir.write("sr0", "");
    std::filesystem::create_symlink(device, dir.file("cdrom"));
    std::filesystem::create_symlink(dir.file("cdrom"), dir.file("dvd"));
    const std::string other = dir.write("sr1", "");

    EXPECT_EQ(os::count_distinct_devices({}), 0);
    EXPECT_EQ(os::count_distinct_devices({device, dir.file("cdrom"), dir.file("dvd")}), 1);
    EXPECT_EQ(os::count_distinct_devices({dir.file("cdrom"), other}), 2);
}

TEST(DrivesTest, TheTemporaryFolderIsNoDisc)
{
    EXPECT_FALSE(os::is_on_cd_rom(std::filesystem::temp_directory_path().string()));
}

TEST(DrivesTest, MountRootEndsInASeparatorAndHoldsThePath)
{
    test::TempDir dir;
    const std::string root = os::mount_root(dir.path().string());
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.back(), '/');
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // path begins with the root.
    EXPECT_EQ(dir.path().string().rfind(root, 0), 0u) << root;
    // The root is already a separator and must not get a second one.
    EXPECT_EQ(os::mount_root("/"), "/");
}

TEST(DrivesTest, FreeSpace)
{
    const auto space = os::free_space("/tmp");
    // Fatal, since reading the value of an empty optional below would be undefined.
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(*space, 0u);
    // A folder that cannot be examined gives no value, which keeps it apart from a full disk with
    // 0 bytes free.
    EXPECT_FALSE(os::free_space("/no/such/folder").has_value());
}

} // namespace
} // namespace velmora
