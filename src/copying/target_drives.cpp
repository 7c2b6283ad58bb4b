#include "copying/target_drives.h"

#include "platform/os.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace velmora
{

namespace
{

constexpr std::uint64_t bytes_per_megabyte = 1024 * 1024;

// File systems of disks, memory cards and network shares. Memory (tmpfs), kernel views (proc,
// sysfs, cgroup, devtmpfs) and packed images (squashfs of snaps) hold no files worth keeping.
constexpr std::array<std::string_view, 20> disk_file_systems = {
    "ext2",    "ext3", "ext4", "xfs",   "btrfs", "jfs",       "reiserfs",
    "f2fs",    "zfs",  "vfat", "exfat", "ntfs",  "ntfs3",     "fuseblk",
    "hfsplus", "nfs",  "nfs4", "cifs",  "smb3",  "fuse.sshfs"};

// Folders of the system itself; removable drives mounted by the desktop lie in /run/media.
constexpr std::array<std::string_view, 6> system_folders = {"/boot", "/dev", "/etc",
                                                            "/proc", "/run", "/sys"};
constexpr std::string_view desktop_media_folder = "/run/media";

bool is_below_or_at(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    return path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool is_system_folder(const std::string& mount_point)
{
    if (is_below_or_at(mount_point, desktop_media_folder))
        return false;
    return std::any_of(system_folders.begin(), system_folders.end(),
                       [&](std::string_view folder)
                       { return is_below_or_at(mount_point, folder); });
}

bool is_disk_file_system(const os::TMountEntry& mount)
{
    // A container's root is an overlay; it holds the user's home, so it is a place for files.
    if (mount.fs_type == "overlay")
        return mount.mount_point == "/";
    return std::find(disk_file_systems.begin(), disk_file_systems.end(), mount.fs_type) !=
           disk_file_systems.end();
}

bool can_take_files(const os::TMountEntry& mount, const std::string& sys_root)
{
    return !mount.read_only && is_disk_file_system(mount) && !is_system_folder(mount.mount_point) &&
           !os::is_optical_mount(mount, sys_root);
}

// The device or share says which drive it is; a virtual source ("overlay", "none") does not,
// and the mount point's last name does when there is one.
std::string drive_name(const os::TMountEntry& mount)
{
    const bool virtual_source =
        mount.source.empty() || mount.source == "none" || mount.source == mount.fs_type;
    const std::string last_name = mount.mount_point.substr(mount.mount_point.find_last_of('/') + 1);
    if (virtual_source && !last_name.empty())
        return last_name;
    return mount.source.empty() ? mount.fs_type : mount.source;
}

// Of several mounts on one point only the last one is seen.
std::vector<os::TMountEntry> visible_mounts(const std::vector<os::TMountEntry>& mounts)
{
    std::map<std::string, os::TMountEntry> by_point;
    for (const os::TMountEntry& mount : mounts)
        by_point[mount.mount_point] = mount;
    std::vector<os::TMountEntry> visible;
    for (auto& [point, mount] : by_point)
        visible.push_back(std::move(mount));
    return visible;
}

std::string read_whole_file(const std::string& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::uint64_t> CPY_free_megabytes(const TFreeSpaceFunction& free_space,
                                                const std::string& path)
{
    const std::optional<std::uint64_t> bytes = free_space(path);
    if (!bytes)
        return std::nullopt;
    return *bytes / bytes_per_megabyte;
}

std::vector<TTargetDrive> CPY_target_drives(const std::vector<os::TMountEntry>& mounts,
                                            std::uint64_t megabytes_needed,
                                            const TFreeSpaceFunction& free_space,
                                            const std::string& sys_root)
{
    std::vector<TTargetDrive> drives;
    for (const os::TMountEntry& mount : visible_mounts(mounts))
    {
        if (!can_take_files(mount, sys_root))
            continue;
        const auto free_megabytes = CPY_free_megabytes(free_space, mount.mount_point);
        if (free_megabytes && *free_megabytes > megabytes_needed)
            drives.push_back({mount.mount_point, drive_name(mount), *free_megabytes});
    }
    return drives;
}

std::vector<TTargetDrive> CPY_current_target_drives(std::uint64_t megabytes_needed)
{
    const auto mounts = os::parse_mountinfo(read_whole_file("/proc/self/mountinfo"));
    return CPY_target_drives(mounts, megabytes_needed, os::free_space, "/sys");
}

std::string CPY_drive_line(const TTargetDrive& drive)
{
    return drive.mount_point + ": " + drive.name + " - " + std::to_string(drive.free_megabytes) +
           " MB free";
}

const TTargetDrive* CPY_drive_holding(const std::vector<TTargetDrive>& drives,
                                      const std::string& path)
{
    const TTargetDrive* best = nullptr;
    for (const TTargetDrive& drive : drives)
        if (is_below_or_at(path, drive.mount_point) &&
            (!best || drive.mount_point.size() > best->mount_point.size()))
            best = &drive;
    return best;
}

} // namespace velmora
