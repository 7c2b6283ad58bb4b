// Drive kinds and free space on Linux: mounts from /proc/self/mountinfo, optical drives through
// libcdio.

#include "platform/mount_table.h"
#include "platform/os.h"

#include <cdio/cdio.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/statvfs.h>

namespace velmora::os
{

namespace
{
// Mount points escape space, tab, newline and backslash as \ooo (three octal digits).
bool is_octal_escape(const std::string& field, std::size_t i)
{
    // The three digits must lie inside the field: "\040" alone has size 4, and i = 0 passes
    // because 3 < 4.
    if (field[i] != '\\' || i + 3 >= field.size())
        return false;
    for (std::size_t k = i + 1; k <= i + 3; ++k)
        if (field[k] < '0' || field[k] > '7')
            return false;
    return true;
}

// Must run after the line is split into fields, or a space in a mount point would break the field
// in two.
std::string unescape_mount_field(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        if (is_octal_escape(field, i))
        {
            // "\040" is read as octal 40 = 32, a space. Adding 3 here and 1 in the loop header
            // skips all four characters.
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        }
        else
        {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> split_fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string field;
    while (in >> field)
        fields.push_back(field);
    return fields;
}

// Compares whole path components: "/mnt/cdrom" is not under "/mnt/cd", because the character after
// the prefix is 'r' and not a slash. The root needs its own case since its slash is already part
// of the prefix. The mount point must have no trailing slash, which parse_mountinfo() sees to.
bool starts_with_path(const std::string& path, const std::string& mount_point)
{
    if (mount_point == "/")
        return !path.empty() && path[0] == '/';
    if (path.compare(0, mount_point.size(), mount_point) != 0)
        return false;
    return path.size() == mount_point.size() || path[mount_point.size()] == '/';
}

// Mount options are a comma-separated list such as "rw,relatime" or "ro,nosuid".
bool has_option(const std::string& options, const std::string& option)
{
    std::istringstream in(options);
    std::string item;
    while (std::getline(in, item, ','))
        if (item == option)
            return true;
    return false;
}

// Gives an empty string when the file cannot be opened, and drops the newline, so a caller can
// compare the text directly.
std::string read_first_line(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Where the path really is: symbolic links and ".." resolved as far as the path exists.
std::string resolved_path(const std::string& path)
{
    std::error_code ec;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    // An unresolvable path is used as it was given.
    if (ec)
        return path;
    std::string text = resolved.string();
    // A trailing slash would spoil the prefix and name comparisons made with the result; the root
    // keeps its only one.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Reads the table anew on each call, so mounts and ejections since the last one are seen. An
// unreadable table gives an empty list.
std::vector<TMountEntry> current_mounts()
{
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

} // namespace

std::vector<std::string> optical_drive_paths()
{
    std::vector<std::string> paths;
    // The list ends with a null pointer and belongs to the caller, so the names are copied before
    // it is freed.
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices)
        return paths;
    for (char** device = devices; *device; ++device)
        paths.emplace_back(*device);
    cdio_free_device_list(devices);
    return paths;
}

std::vector<TMountEntry> parse_mountinfo(const std::string& text)
{
    // id parent major:minor root mount-point options [optional fields...] - type source options
    std::vector<TMountEntry> mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const auto fields = split_fields(line);
        // The optional fields vary in number, so the type and source are found from the "-". In
        // "40 25 11:0 / /media/cd ro shared:7 - iso9660 /dev/sr0 ro" the search starts at field 6
        // and stops at 7; the type is field 8, the source 9 and the file system's options 10.
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-")
            ++separator;
        // Also drops a line without "-", where separator has run to the end of the fields.
        if (fields.size() < 7 || separator + 2 >= fields.size())
            continue;
        TMountEntry entry;
        entry.mount_point = unescape_mount_field(fields[4]);
        entry.fs_type = fields[separator + 1];
        entry.source = unescape_mount_field(fields[separator + 2]);
        // Either the mount point's own options or the file system's may make it read-only.
        entry.read_only = has_option(fields[5], "ro") || (separator + 3 < fields.size() &&
                                                          has_option(fields[separator + 3], "ro"));
        if (entry.mount_point.empty() || entry.mount_point[0] != '/')
            continue;
        while (entry.mount_point.size() > 1 && entry.mount_point.back() == '/')
            entry.mount_point.pop_back();
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

// Picks the deepest mount point that holds the path, which must be absolute and resolved. On equal
// length the later entry wins, as a later mount hides an earlier one at the same point. The result
// points into mounts, so that vector must outlive it; nullptr when nothing matches.
const TMountEntry* find_mount(const std::vector<TMountEntry>& mounts, const std::string& path)
{
    const TMountEntry* best = nullptr;
    for (const auto& mount : mounts)
        if (starts_with_path(path, mount.mount_point) &&
            (!best || mount.mount_point.size() >= best->mount_point.size()))
            best = &mount;
    return best;
}

// Tests the cheap signs first: a disc file system, then the device name, then the type the kernel
// reports under sys_root.
bool is_optical_mount(const TMountEntry& mount, const std::string& sys_root)
{
    if (mount.fs_type == "iso9660" || mount.fs_type == "udf")
        return true;
    // Sources such as "tmpfs" or a network share name no local device.
    if (mount.source.rfind("/dev/", 0) != 0)
        return false;
    // The source may be a link such as /dev/cdrom; only the real device name is found under
    // /block.
    const std::string device = std::filesystem::path(resolved_path(mount.source)).filename();
    if (device.rfind("sr", 0) == 0 || device.rfind("scd", 0) == 0)
        return true;
    // SCSI peripheral type 5 is a CD/DVD drive.
    return !device.empty() &&
           read_first_line(sys_root + "/block/" + device + "/device/type") == "5";
}

// Links to one drive count once: with /dev/cdrom pointing to /dev/sr0, the two paths give 1.
int count_distinct_devices(const std::vector<std::string>& device_paths)
{
    std::set<std::string> devices;
    for (const auto& path : device_paths)
        devices.insert(resolved_path(path));
    return static_cast<int>(devices.size());
}

bool is_on_cd_rom(const std::string& path)
{
    const auto mounts = current_mounts();
    // Resolved first, because a link or ".." may lead to another mount than the text of the path
    // suggests.
    const TMountEntry* mount = find_mount(mounts, resolved_path(path));
    return mount && is_optical_mount(*mount, "/sys");
}

// The result ends in a slash, "/media/cd/" or "/", except when no mount is found and the path
// comes back unchanged.
std::string mount_root(const std::string& path)
{
    const auto mounts = current_mounts();
    const TMountEntry* mount = find_mount(mounts, resolved_path(path));
    if (!mount)
        return path;
    return mount->mount_point == "/" ? mount->mount_point : mount->mount_point + '/';
}

int number_of_cd_rom_drives()
{
    return count_distinct_devices(optical_drive_paths());
}

// Every optical drive plays audio CDs through libcdio.
int number_of_cd_audio_devices()
{
    return number_of_cd_rom_drives();
}

std::optional<std::uint64_t> free_space(const std::string& path)
{
    // The struct keyword is needed because a function has the same name.
    struct statvfs info
    {
    };
    if (statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000. The cast makes the product 64-bit.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

} // namespace velmora::os
