#pragma once
// The desktop's trash (freedesktop.org trash: the user's home trash), so deleted files can be
// brought back.

#include <ctime>
#include <string>

namespace velmora::os
{

// The path with every byte except letters, digits, "-._~" and "/" written as %XX.
std::string percent_encoded_path(const std::string& path);

// The contents of the .trashinfo file for a file that was at absolute_path, deleted at the local
// time deletion_time.
std::string trash_info_text(const std::string& absolute_path, std::time_t deletion_time);

// Moves the file (or folder) into the trash folder trash_dir (holding "files" and "info", made
// when missing) under a name not yet used there. False when it could not be moved: then nothing
// was changed, except when a copy across file systems succeeded but the original could not be
// removed entirely (the trash keeps the full copy).
bool move_to_trash_folder(const std::string& file, const std::string& trash_dir);

// The user's home trash: $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash; empty when
// neither variable is set.
std::string home_trash_folder();

} // namespace velmora::os
