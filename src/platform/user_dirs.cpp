/*
 * Finds the user's folders from environment variables and the desktop's user-dirs.dirs file. The
 * documents and music lookups go through user_dir, which reads that file anew on each call and
 * falls back on a name below HOME, and they pass the result on only when the folder exists. The
 * cache and data lookups use the environment alone and may name folders that do not exist yet. No
 * folder is made here; an empty string means there is none.
 */
#include "platform/user_dirs.h"

#include "platform/os.h"
#include "platform/trimmed.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::os
{

namespace
{
std::string environment(const char* name)
{
    // getenv gives null for an unset variable, which must not reach std::string; unset and empty
    // are the same to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The text between the double quotes, with backslash escapes removed; empty when not quoted.
std::string unquoted(const std::string& value)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return {};
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i)
    {
        // A backslash is dropped and the next character taken as it is, so "a\$b" gives a$b. The
        // bound keeps the closing quote from being taken as the escaped character.
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

std::string expanded(const std::string& path, const std::string& home)
{
    const std::string prefix = "$HOME";
    // The name must end after $HOME: "$HOME/Music" is expanded, "$HOMEWORK/Music" is refused.
    if (path.rfind(prefix, 0) == 0 && (path.size() == prefix.size() || path[prefix.size()] == '/'))
        return home + path.substr(prefix.size());
    if (!path.empty() && path[0] == '/')
        return path;
    return {};
}

std::string without_trailing_separator(std::string path)
{
    // The length check keeps the root folder "/" whole.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string config_home(const std::string& home)
{
    const std::string configured = environment("XDG_CONFIG_HOME");
    if (!configured.empty() && configured[0] == '/')
        return configured;
    return home + "/.config";
}

std::string read_text(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty text, so user_dir then uses its fallback name.
    text << in.rdbuf();
    return text.str();
}

std::string existing_folder(const std::string& folder)
{
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as missing instead of throwing.
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : std::string();
}
} // namespace

std::string user_dir_from_text(const std::string& text, const std::string& key,
                               const std::string& home)
{
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line))
    {
        line = std::string(trimmed(line));
        if (line.empty() || line[0] == '#' || line.rfind(key + "=", 0) != 0)
            continue;
        // A later line for the same key replaces an earlier one, even when its own value is
        // refused and leaves the result empty.
        found = without_trailing_separator(expanded(unquoted(line.substr(key.size() + 1)), home));
    }
    return found;
}

std::string user_dir(const std::string& key, const std::string& fallback_name)
{
    const std::string home = without_trailing_separator(environment("HOME"));
    if (home.empty())
        return {};
    const std::string from_settings =
        user_dir_from_text(read_text(config_home(home) + "/user-dirs.dirs"), key, home);
    return from_settings.empty() ? home + "/" + fallback_name : from_settings;
}

std::string documents_folder()
{
    return existing_folder(user_dir("XDG_DOCUMENTS_DIR", "Documents"));
}

std::string music_folder()
{
    return existing_folder(user_dir("XDG_MUSIC_DIR", "Music"));
}

std::string cache_home()
{
    const std::string configured = environment("XDG_CACHE_HOME");
    if (!configured.empty() && configured[0] == '/')
        return without_trailing_separator(configured);
    const std::string home = without_trailing_separator(environment("HOME"));
    return home.empty() ? std::string() : home + "/.cache";
}

std::string data_home()
{
    const std::string configured = environment("XDG_DATA_HOME");
    if (!configured.empty() && configured[0] == '/')
        return without_trailing_separator(configured);
    const std::string home = without_trailing_separator(environment("HOME"));
    return home.empty() ? std::string() : home + "/.local/share";
}

} // namespace velmora::os
