/*
 * Keeps two folder strings for the whole process: a setter fills them, and the getters hand them
 * out by reference, empty until a setter has run.
 */
#include "core/globals.h"

#include <filesystem>
#include <system_error>

namespace velmora
{

namespace
{
std::string working_directory;
std::string program_directory;
} // namespace

std::string GLB_with_trailing_backslash(const std::string& path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + GLB_separator;
}

void GLB_set_start_directories(const std::string& argv0)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A successful read_symlink clears ec, so this tests the link alone. A failed current_path
    // merely leaves cwd empty, and an empty path gets no separator later.
    if (ec)
        exe = fs::absolute(argv0, ec);
    GLB_set_start_directories(cwd.string(), exe.parent_path().string());
}

void GLB_set_start_directories(const std::string& working, const std::string& program)
{
    working_directory = GLB_with_trailing_backslash(working);
    program_directory = GLB_with_trailing_backslash(program);
}

const std::string& GLB_working_directory_at_start()
{
    return working_directory;
}

const std::string& GLB_program_directory()
{
    return program_directory;
}

} // namespace velmora
