#pragma once
// Where discs are mounted: the folders a disc in an optical drive shows its files in.

#include "platform/mount_table.h"

#include <string>
#include <vector>

namespace velmora
{

// The mount points of the mounted discs (see os::is_optical_mount), in the table's order; a
// later mount on the same point hides an earlier one.
std::vector<std::string> CPY_disc_folders(const std::vector<os::TMountEntry>& mounts,
                                          const std::string& sys_root);

// The same from the system's mount table.
std::vector<std::string> CPY_current_disc_folders();

} // namespace velmora
