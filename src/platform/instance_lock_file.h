#pragma once
// Where the instance lock of a name lives. The name may hold any characters; the file name is a
// sanitized, shortened copy of it plus a hash of the whole name, so it never forms a path of its
// own and different names give different files.

#include <string>

namespace velmora
{

std::string instance_lock_file_name(const std::string& lock_name);

// The full path of the lock file in the user's private lock folder (made when missing); empty
// when no such folder can be had.
std::string instance_lock_path(const std::string& lock_name);

} // namespace velmora
