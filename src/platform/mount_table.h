#pragma once
// The system's table of mounted file systems (Linux /proc/self/mountinfo), read as plain text so
// the drive kinds can be worked out and tested without real drives.

#include <string>
#include <vector>

namespace velmora::os
{

struct TMountEntry
{
    std::string mount_point; // unescaped, no trailing separator except for "/"
    std::string fs_type;
    std::string source;     // the device, e.g. /dev/sr0, or a name for virtual file systems
    bool read_only = false; // mounted, or its file system mounted, without write access
};

// The entries of mountinfo text in their order; malformed lines are skipped.
std::vector<TMountEntry> parse_mountinfo(const std::string& text);

// The entry whose mount point is the longest whole-component prefix of the absolute path; of
// several mounts on one point the last (the one on top) wins. nullptr when none matches.
const TMountEntry* find_mount(const std::vector<TMountEntry>& mounts, const std::string& path);

// True when the mounted file system is a disc's (iso9660, udf) or its device is an optical
// drive: /dev/sr*, /dev/scd*, or a SCSI device of type 5 under sys_root ("/sys" normally).
bool is_optical_mount(const TMountEntry& mount, const std::string& sys_root);

// The number of different devices among the paths, counting paths that lead to the same device
// (such as /dev/cdrom and /dev/sr0) once.
int count_distinct_devices(const std::vector<std::string>& device_paths);

} // namespace velmora::os
