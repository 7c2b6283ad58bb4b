/*
 * Picks out of the mount table the folders where discs are visible, either from a given table or
 * from the running system's.
 */
#include "copying/disc_folders.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace velmora
{

std::vector<std::string> CPY_disc_folders(const std::vector<os::TMountEntry>& mounts,
                                          const std::string& sys_root)
{
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < mounts.size(); ++i)
    {
        const os::TMountEntry& mount = mounts[i];
        // Only entries after this one can cover it. With two mounts on /mnt/cd the first is
        // dropped, and the second is listed only if it is optical itself.
        const bool hidden = std::any_of(
            mounts.begin() + static_cast<std::ptrdiff_t>(i) + 1, mounts.end(),
            [&](const os::TMountEntry& later) { return later.mount_point == mount.mount_point; });
        if (!hidden && os::is_optical_mount(mount, sys_root))
            folders.push_back(mount.mount_point);
    }
    return folders;
}

std::vector<std::string> CPY_current_disc_folders()
{
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    return CPY_disc_folders(os::parse_mountinfo(text.str()), "/sys");
}

} // namespace velmora
