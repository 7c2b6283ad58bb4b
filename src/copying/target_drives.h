#pragma once
// The drives a folder for copied or prepared files may lie on: the mounted file systems the user
// can write to (local disks, USB sticks, network shares) with more free space than is needed.

#include "platform/mount_table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

struct TTargetDrive
{
    std::string mount_point;
    std::string name; // the device or network share, or the mount point's last name
    std::uint64_t free_megabytes = 0;
};

// Bytes free for the user on the file system holding the path; nullopt when unknown.
using TFreeSpaceFunction = std::function<std::optional<std::uint64_t>(const std::string& path)>;

// Whole megabytes of the bytes free at the path; nullopt when unknown.
std::optional<std::uint64_t> CPY_free_megabytes(const TFreeSpaceFunction& free_space,
                                                const std::string& path);

// The mounts that can take the files, sorted by mount point: writable disk and network file
// systems (no virtual, memory, optical, read-only or system ones; the root's overlay of a
// container counts) with more free megabytes than needed. Of several mounts on one point the last
// (the one on top) counts. sys_root is "/sys" normally (see is_optical_mount).
std::vector<TTargetDrive> CPY_target_drives(const std::vector<os::TMountEntry>& mounts,
                                            std::uint64_t megabytes_needed,
                                            const TFreeSpaceFunction& free_space,
                                            const std::string& sys_root);

// The same from the system's mount table and free space.
std::vector<TTargetDrive> CPY_current_target_drives(std::uint64_t megabytes_needed);

// "<mount point>: <name> - <N> MB free", as the drive list shows it.
std::string CPY_drive_line(const TTargetDrive& drive);

// The drive whose mount point holds the path (the deepest one); nullptr when none does.
const TTargetDrive* CPY_drive_holding(const std::vector<TTargetDrive>& drives,
                                      const std::string& path);

} // namespace velmora
