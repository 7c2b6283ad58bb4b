#include "core/file_search.h"

#include "core/globals.h"
#include "core/media_files.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace velmora
{

bool GLB_is_absolute_name(const std::string& name)
{
    if (name.empty())
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return true;
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

namespace
{

bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The name in the folder as it stands, else in any letter case (a disc mounted on Linux often
// shows "progr_nm.txt"). Each search reads the folders afresh: the program's files are looked
// for a few times at start, and a disc may have been changed in between.
bool find_in_folder(const std::string& folder, const std::string& name, std::string& path)
{
    path = folder + name;
    if (exists(path))
        return true;
    TCaseInsensitiveResolver resolver;
    const TLookup lookup = resolver.find_file(folder, name);
    if (!lookup.found())
        return false;
    path = lookup.path;
    return true;
}

std::string current_folder()
{
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    return ec ? std::string() : GLB_with_trailing_backslash(folder);
}

} // namespace

bool GLB_find_file(const std::string& name, std::string& path)
{
    if (GLB_is_absolute_name(name))
    {
        // Only that file, though its last name may differ in letter case.
        const std::filesystem::path absolute(name);
        if (find_in_folder(GLB_with_trailing_backslash(absolute.parent_path().string()),
                           absolute.filename().string(), path))
            return true;
        path = name;
        return false;
    }
    for (const std::string& folder :
         {current_folder(), GLB_working_directory_at_start(), GLB_program_directory()})
    {
        if (!folder.empty() && find_in_folder(folder, name, path))
            return true;
    }
    return false;
}

std::string GLB_installed_data_file(const std::string& relative)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    if (!GLB_program_directory().empty())
        folders.push_back(
            (fs::path(GLB_program_directory()) / VELMORA_DATA_DIR_FROM_PROGRAM).lexically_normal());
    folders.emplace_back(VELMORA_DATA_DIR);
    for (const fs::path& folder : folders)
    {
        const std::string candidate = (folder / relative).string();
        if (exists(candidate))
            return candidate;
    }
    return {};
}

std::string GLB_folder_of(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string() : GLB_with_trailing_backslash(folder.string());
}

} // namespace velmora
