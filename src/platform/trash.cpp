/*
 * Moves a file or folder into a trash folder, where files/ holds the item and info/ a small text
 * with its original path and deletion time. The info file is written first, since creating it
 * exclusively claims a name that the item then takes in files/. The item gets there by a rename
 * or, between file systems, by a copy and a delete. When the move fails, the info file is deleted
 * again, which frees the name.
 */
#include "platform/trash.h"

#include "platform/os.h"
#include "platform/user_dirs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::os
{

namespace fs = std::filesystem;

namespace
{
bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// A folder that already exists keeps its permissions; only one made here is set to 0700.
bool make_private_folder(const std::string& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    if (ec)
        return false;
    return ::chmod(folder.c_str(), 0700) == 0;
}

// Writes all bytes to the open descriptor.
bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        // A write may take only part of the bytes, so the loop drops what was taken and goes on
        // with the rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates info/<name>.trashinfo exclusively, which reserves the name in the trash; tries
// name, name.2, name.3 ... Returns the name taken, empty when none could be made.
std::string reserve_trash_name(const std::string& trash_dir, const std::string& name,
                               const std::string& info_text)
{
    for (int attempt = 1; attempt < 10000; ++attempt)
    {
        const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
        std::error_code ec;
        // An item can lie in files/ without an info file, and a rename could replace it.
        // symlink_status also finds links whose target is gone.
        if (fs::exists(fs::symlink_status(trash_dir + "/files/" + candidate, ec)))
            continue;
        const std::string info_file = trash_dir + "/info/" + candidate + ".trashinfo";
        const int fd = ::open(info_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Another process may have claimed the name since the check above; O_EXCL lets only one
        // succeed, and the other tries the next number.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {};
        const bool written = write_all(fd, info_text);
        // Closing can report a write error too, so the name counts as taken only when both
        // succeed.
        const bool closed = ::close(fd) == 0;
        if (written && closed)
            return candidate;
        ::unlink(info_file.c_str());
        return {};
    }
    return {};
}

enum class MoveOutcome
{
    moved,
    failed,
    copied_but_original_remains // the trash holds a full copy; the original is (partly) there
};

// Moving between file systems: copy, then delete the original. A failed copy leaves no trace.
MoveOutcome copy_then_remove(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // Symbolic links are copied as links, so what they point to is neither duplicated nor, later,
    // deleted.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec)
    {
        fs::remove_all(to, ec);
        return MoveOutcome::failed;
    }
    fs::remove_all(from, ec);
    return ec ? MoveOutcome::copied_but_original_remains : MoveOutcome::moved;
}

MoveOutcome move_into_trash(const fs::path& from, const fs::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return MoveOutcome::moved;
    // EXDEV means the two paths are on different file systems, where rename cannot work; any other
    // error is final.
    return errno == EXDEV ? copy_then_remove(from, to) : MoveOutcome::failed;
}
} // namespace

std::string percent_encoded_path(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path)
    {
        // Without the cast, a byte above 0x7F could be negative and index outside hex. The byte
        // 0xE9 gives %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c))
        {
            out += ch;
        }
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string trash_info_text(const std::string& absolute_path, std::time_t deletion_time)
{
    std::tm local{};
    localtime_r(&deletion_time, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    // Encoding turns a line break in a name into %0A, so the path stays on its one line.
    return "[Trash Info]\nPath=" + percent_encoded_path(absolute_path) + "\nDeletionDate=" + date +
           "\n";
}

bool move_to_trash_folder(const std::string& file, const std::string& trash_dir)
{
    std::error_code ec;
    const fs::path original = fs::absolute(fs::path(file), ec).lexically_normal();
    // "/a/b/../c/" normalises to "/a/c/", whose file name is empty; its parent path "/a/c" gives
    // the name c.
    const fs::path without_slash =
        original.has_filename() ? original : original.parent_path(); // "dir/" names dir
    const std::string name = without_slash.filename().string();
    if (ec || name.empty() || name == "." || name == ".." ||
        !fs::exists(fs::symlink_status(without_slash, ec)))
        return false;
    if (!make_private_folder(trash_dir + "/files") || !make_private_folder(trash_dir + "/info"))
        return false;

    const std::string taken = reserve_trash_name(
        trash_dir, name, trash_info_text(without_slash.string(), std::time(nullptr)));
    if (taken.empty())
        return false;
    const MoveOutcome outcome = move_into_trash(without_slash, trash_dir + "/files/" + taken);
    if (outcome == MoveOutcome::failed)
        ::unlink((trash_dir + "/info/" + taken + ".trashinfo").c_str());
    // False also when the copy is complete but the original could not be fully deleted; the info
    // file then stays with the copy.
    return outcome == MoveOutcome::moved;
}

std::string home_trash_folder()
{
    const std::string data_home = os::data_home();
    return data_home.empty() ? std::string() : data_home + "/Trash";
}

bool move_to_trash(const std::string& file)
{
    const std::string trash = home_trash_folder();
    return !trash.empty() && move_to_trash_folder(file, trash);
}

} // namespace velmora::os
