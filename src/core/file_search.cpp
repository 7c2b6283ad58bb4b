#include "core/file_search.h"

#include "core/globals.h"

#include <cctype>
#include <filesystem>
#include <system_error>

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
} // namespace

bool GLB_find_file(const std::string& name, std::string& path)
{
    std::error_code ec;
    path = std::filesystem::absolute(name, ec).string();
    if (ec)
        path = name;
    if (exists(path))
        return true;
    if (GLB_is_absolute_name(name))
        return false;
    path = GLB_working_directory_at_start() + name;
    if (exists(path))
        return true;
    path = GLB_program_directory() + name;
    return exists(path);
}

} // namespace velmora
