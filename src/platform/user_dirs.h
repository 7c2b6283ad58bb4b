#pragma once
// The user's special folders as the desktop names them (XDG user directories) and the folders
// for the user's caches and data (XDG base directories).

#include <string>

namespace velmora::os
{

// The folder the user-dirs.dirs text gives for a key such as "XDG_DOCUMENTS_DIR", with "$HOME"
// replaced by home; empty when the key is missing or its value is not of the allowed forms
// ("$HOME/..." or an absolute path, in double quotes).
std::string user_dir_from_text(const std::string& text, const std::string& key,
                               const std::string& home);

// The folder for the key from the user's settings, else home + "/" + fallback_name.
std::string user_dir(const std::string& key, const std::string& fallback_name);

// The folder for the user's caches: $XDG_CACHE_HOME when it is an absolute path, else
// $HOME/.cache; empty without either.
std::string cache_home();

// The folder for what the user makes that is not a collection file: $XDG_DATA_HOME when it is
// an absolute path, else $HOME/.local/share; empty without either.
std::string data_home();

} // namespace velmora::os
