#pragma once
// The base directory: the folder under which every media file of the collection is found
// (the disc's root, or a copy of the disc on the hard disk). It ends in a separator.

#include <functional>
#include <string>

namespace velmora
{

inline constexpr const char* GLB_base_directory_key = "Base Directory";
inline constexpr const char* GLB_just_installed_key = "Just Installed";

const std::string& GLB_base_directory();
void GLB_set_base_directory(const std::string& folder);

// Start-up step: reads the setting, applies the just-installed rule (written back at once) and
// makes sure the folder ends in a separator. An empty setting means the collection's root:
// collection_root (the folder of the edition file), else the working directory at start.
void settle_base_directory(const std::string& collection_root);
// Shut-down step: Just Installed becomes No and the base directory is written.
void write_base_directory_settings();

// Asks for the folder with the folder dialog. False when the user cancels (nothing changes);
// a new folder is written to the settings and announced to the change handler.
bool ask_for_base_directory();
// Called after ask_for_base_directory changed the folder (the collection forgets its cached
// media state, the main window updates its menu).
void GLB_set_base_directory_changed_handler(std::function<void()> handler);

bool base_directory_is_on_CD_ROM();

// A folder with its separator: empty becomes the root; "D:" style values get a backslash.
std::string base_directory_with_separator(const std::string& folder);
// The just-installed rule: a "D:\..." value keeps "D:", any other the root of its file system.
std::string just_installed_root(const std::string& folder);

} // namespace velmora
