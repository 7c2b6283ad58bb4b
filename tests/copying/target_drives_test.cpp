// Which mounted file systems the folder chooser offers, and how each is listed.

#include "copying/target_drives.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace velmora
{
namespace
{

// Feeds single lines or small mount tables to CPY_target_drives and compares the drives it offers,
// mostly as the text made by CPY_drive_line. The tables are parsed from strings, free space comes
// from a function the test passes in, and an empty temporary folder is given as sys_root, so these
// tests do not depend on the machine's own mounts. The last test is the exception and reads the
// real ones. CPY_drive_holding is also checked apart, on a list written by hand.
constexpr std::uint64_t megabyte = 1024 * 1024;
// A drive needs more whole megabytes than this, so 101 are enough and 100 are not.
constexpr std::uint64_t megabytes_needed = 100;

struct DriveCase
{
    const char* name;
    const char* mountinfo_line;
    std::uint64_t free_bytes;
    const char* expected_line; // "" when the mount is not offered
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DriveCase; without it a failing case would print the struct's raw bytes.
void PrintTo(const DriveCase& c, std::ostream* out)
{
    test::print_case_text(c.mountinfo_line, out);
}

// Free bytes are rounded down to whole megabytes before the comparison: 101 * megabyte - 1 gives
// 100, which is not more than 100, so nothing is offered. The mounts refused for their kind have
// 900 MB, far more than needed, so that lack of room cannot be the reason for leaving them out.
const DriveCase drive_cases[] = {
    {"local disk", "1 0 8:2 / / rw,relatime - ext4 /dev/sda2 rw", 50000 * megabyte,
     "/: /dev/sda2 - 50000 MB free"},
    {"one megabyte more than needed", "2 1 8:3 / /home rw - xfs /dev/sda3 rw", 101 * megabyte,
     "/home: /dev/sda3 - 101 MB free"},
    {"exactly the megabytes needed", "2 1 8:3 / /home rw - xfs /dev/sda3 rw", 100 * megabyte, ""},
    {"a byte short of one more megabyte", "2 1 8:3 / /home rw - btrfs /dev/sda3 rw",
     101 * megabyte - 1, ""},
    {"USB stick mounted by the desktop",
     "3 1 8:17 / /run/media/ann/My\\040Stick rw - vfat /dev/sdb1 rw", 2000 * megabyte,
     "/run/media/ann/My Stick: /dev/sdb1 - 2000 MB free"},
    {"network share NFS", "4 1 0:50 / /home/ann/net rw - nfs4 server:/export/ann rw",
     3000 * megabyte, "/home/ann/net: server:/export/ann - 3000 MB free"},
    {"network share SMB", "5 1 0:51 / /mnt/music rw - cifs //nas/music rw", 4000 * megabyte,
     "/mnt/music: //nas/music - 4000 MB free"},
    {"NTFS disk through FUSE", "6 1 8:33 / /media/ann/Data rw - fuseblk /dev/sdc1 rw",
     500 * megabyte, "/media/ann/Data: /dev/sdc1 - 500 MB free"},
    {"container root overlay", "7 0 0:40 / / rw - overlay overlay rw,lowerdir=/l", 700 * megabyte,
     "/: overlay - 700 MB free"},
    {"ZFS dataset", "8 1 0:41 / /tank/sounds rw - zfs tank/sounds rw", 800 * megabyte,
     "/tank/sounds: tank/sounds - 800 MB free"},
    {"overlay of a container below the root",
     "9 1 0:42 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw", 900 * megabyte, ""},
    {"disc in the drive", "10 1 11:0 / /media/ann/BIRDS ro - iso9660 /dev/sr0 ro", 900 * megabyte,
     ""},
    {"disc drive writable by its device", "11 1 11:0 / /mnt/dvdram rw - ext2 /dev/sr1 rw",
     900 * megabyte, ""},
    {"read-only mount", "12 1 8:49 / /mnt/old ro,relatime - ext4 /dev/sdd1 rw", 900 * megabyte, ""},
    {"read-only file system", "13 1 8:50 / /mnt/broken rw - ext4 /dev/sdd2 ro", 900 * megabyte, ""},
    {"memory file system", "14 1 0:23 / /dev/shm rw - tmpfs tmpfs rw", 900 * megabyte, ""},
    {"temporary memory folder", "15 1 0:24 / /tmp rw - tmpfs tmpfs rw", 900 * megabyte, ""},
    {"kernel processes", "16 1 0:20 / /proc rw - proc proc rw", 900 * megabyte, ""},
    {"kernel objects", "17 1 0:21 / /sys rw - sysfs sysfs rw", 900 * megabyte, ""},
    {"control groups", "18 17 0:29 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw", 900 * megabyte, ""},
    {"devices", "19 1 0:6 / /dev rw - devtmpfs devtmpfs rw", 900 * megabyte, ""},
    {"snap package", "20 1 7:0 / /snap/core/123 ro - squashfs /dev/loop0 ro", 900 * megabyte, ""},
    {"boot partition", "21 1 8:1 / /boot/efi rw - vfat /dev/sda1 rw", 900 * megabyte, ""},
    {"file bound into a container", "22 1 8:2 /x/hosts /etc/hosts rw - ext4 /dev/sda2 rw",
     900 * megabyte, ""},
};

class TargetDriveTest : public testing::TestWithParam<DriveCase>
{
};

TEST_P(TargetDriveTest, OffersOnlyWritableDisksWithMoreRoomThanNeeded)
{
    const DriveCase& c = GetParam();
    test::TempDir sys_root; // no SCSI devices: only names and file systems tell a disc drive
    const auto mounts = os::parse_mountinfo(std::string(c.mountinfo_line) + "\n");
    // One line must give one mount, as the checks below use mounts[0].
    ASSERT_EQ(mounts.size(), 1u);
    const auto drives = CPY_target_drives(
        mounts, megabytes_needed,
        [&](const std::string& path) -> std::optional<std::uint64_t>
        {
            // Free space must be asked for at the mount point, not for the device. For a refused
            // mount this function need not be called at all.
            EXPECT_EQ(path, mounts[0].mount_point);
            return c.free_bytes;
        },
        sys_root.path().string());
    const std::string expected = c.expected_line;
    if (expected.empty())
    {
        EXPECT_TRUE(drives.empty());
        return;
    }
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(CPY_drive_line(drives[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(Mounts, TargetDriveTest, testing::ValuesIn(drive_cases), test::CaseName{});

TEST(TargetDrivesTest, ListsByMountPointAndOnlyTheTopMountOfAPoint)
{
    test::TempDir sys_root;
    // Two points are mounted twice, and the later mount covers the earlier one: on /mnt/cd a disc
    // covers a disk, so the point is not offered, and on /mnt/usb a disk covers a disc, so it is,
    // with the upper device.
    const auto mounts = os::parse_mountinfo("1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                            "2 1 8:17 / /media/ann/Stick rw - vfat /dev/sdb1 rw\n"
                                            "3 1 8:3 / /home rw - ext4 /dev/sda3 rw\n"
                                            "4 1 8:2 / /mnt/cd rw - ext4 /dev/sda2 rw\n"
                                            "5 4 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
                                            "6 1 11:0 / /mnt/usb ro - iso9660 /dev/sr0 ro\n"
                                            "7 6 8:18 / /mnt/usb rw - exfat /dev/sdb2 rw\n");
    // /mnt/cd has room here too, so its absence cannot come from lack of space. The map should
    // know each mount point of the table, because at() throws for one that is missing.
    const std::map<std::string, std::uint64_t> free = {{"/", 1000},
                                                       {"/media/ann/Stick", 2000},
                                                       {"/home", 3000},
                                                       {"/mnt/cd", 4000},
                                                       {"/mnt/usb", 5000}};
    std::vector<std::string> lines;
    for (const TTargetDrive& drive : CPY_target_drives(
             mounts, 10,
             [&](const std::string& path) -> std::optional<std::uint64_t>
             { return free.at(path) * megabyte; },
             sys_root.path().string()))
        lines.push_back(CPY_drive_line(drive));
    // Sorted by mount point: /home comes before /media/ann/Stick although the table names it
    // later.
    EXPECT_EQ(lines, (std::vector<std::string>{"/: /dev/sda2 - 1000 MB free",
                                               "/home: /dev/sda3 - 3000 MB free",
                                               "/media/ann/Stick: /dev/sdb1 - 2000 MB free",
                                               "/mnt/usb: /dev/sdb2 - 5000 MB free"}));
}

TEST(TargetDrivesTest, LeavesOutADriveWhoseFreeSpaceIsUnknown)
{
    test::TempDir sys_root;
    const auto mounts = os::parse_mountinfo("1 0 8:2 / / rw - ext4 /dev/sda2 rw\n");
    // Nothing is needed here, yet an empty optional still keeps the drive out: unknown space is
    // not taken as enough.
    EXPECT_TRUE(CPY_target_drives(
                    mounts, 0, [](const std::string&) { return std::optional<std::uint64_t>(); },
                    sys_root.path().string())
                    .empty());
}

TEST(TargetDrivesTest, FindsTheDeepestDriveHoldingAPath)
{
    const std::vector<TTargetDrive> drives = {
        {"/", "/dev/sda2", 1}, {"/home", "/dev/sda3", 2}, {"/home/ann/net", "server:/x", 3}};
    struct Case
    {
        const char* path;
        const char* mount_point; // "" for none
    };
    // A mount point has to match whole path parts: /home/ann/network begins with the letters of
    // /home/ann/net but lies on /home, and /homes/x lies on the root. A path without a leading
    // slash lies on no drive.
    for (const Case& c :
         {Case{"/home/ann/net/Sounds", "/home/ann/net"}, Case{"/home/ann/network", "/home"},
          Case{"/home", "/home"}, Case{"/homes/x", "/"}, Case{"relative/x", ""}})
    {
        const TTargetDrive* drive = CPY_drive_holding(drives, c.path);
        EXPECT_EQ(drive ? drive->mount_point : std::string(), c.mount_point) << c.path;
    }
}

// The system's own table: the build folder, written a moment ago, lies on an offered drive.
TEST(TargetDrivesTest, TheCurrentDrivesHoldTheBuildFolder)
{
    const auto drives = CPY_current_target_drives(0);
    ASSERT_FALSE(drives.empty());
    // Links are resolved first, because the drive is found by comparing the path with the mount
    // points, and a linked path could lead to the wrong one.
    const std::string build_folder = std::filesystem::canonical(test::binary_dir()).string();
    EXPECT_NE(CPY_drive_holding(drives, build_folder), nullptr) << build_folder;
}

} // namespace
} // namespace velmora
