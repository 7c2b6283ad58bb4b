#pragma once
// Temporary files beside a file being written, which replace it by a rename once they are whole.
// Each is named by its kind's prefix, the writer's process id, "-", a count and ".tmp", so that a
// later writer of the same kind can tell a file left by a killed writer from one that a program
// running now is still writing.

#include <string>

namespace velmora
{

// Creates a new, empty temporary file in the folder (folder_prefix is "" for the current folder,
// else the folder ending in a separator), open for writing, and puts its path in path. The file
// descriptor, or -1 when none could be made (errno tells why); never an existing file.
int GLB_create_temporary_file(const std::string& folder_prefix, const std::string& name_prefix,
                              std::string& path);

// Removes the folder's temporary files of that prefix whose writer no longer runs. Anything else
// stays: other names, folders and links, and the files of writers that still run (this program's
// own among them).
void GLB_remove_stale_temporaries(const std::string& folder_prefix, const std::string& name_prefix);

} // namespace velmora
