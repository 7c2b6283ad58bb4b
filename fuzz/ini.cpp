// INI files (settings and play lists): any bytes on disk must read without harm, and one write
// must change the one value while every other value reads as before.
#include "core/ini_file.h"
#include "core/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>

namespace
{

namespace fs = std::filesystem;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One folder per fuzzing process, in memory when the system offers it (writes sync the file).
// Kept on the heap so that it outlives the exit handler that removes the folder.
const std::string& fuzz_folder()
{
    static const std::string* const folder = []
    {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string path = (base / "velmora-fuzz-ini-XXXXXX").string();
        if (!::mkdtemp(path.data()))
            std::abort();
        std::atexit(
            []
            {
                std::error_code ec;
                fs::remove_all(fuzz_folder(), ec);
            });
        return new std::string(path + "/");
    }();
    return *folder;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What a written value reads back as: one line, trimmed, at most 200 characters.
std::string as_read_back(std::string value)
{
    for (char& c : value)
        if (c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && is_blank(value[begin]))
        ++begin;
    while (end > begin && is_blank(value[end - 1]))
        --end;
    return value.substr(begin, end - begin).substr(0, 200);
}

bool has_line_break(const std::string& name)
{
    return name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

using TValues = std::map<std::pair<std::string, std::string>, std::string>;

// Every key of up to 16 sections, through every typed read.
TValues read_everything(const std::string& file)
{
    TValues values;
    std::size_t sections = 0;
    for (const std::string& section : velmora::GLB_read_ini_section_names(file))
    {
        if (++sections > 16)
            break;
        for (const std::string& key : velmora::GLB_read_ini_keys(file, section))
        {
            const std::string text = velmora::GLB_read_ini_string(file, section, key, "default");
            check(text.size() <= 200);
            velmora::GLB_read_ini_integer(file, section, key, 7);
            velmora::GLB_read_ini_bool(file, section, key, true);
            check(!velmora::GLB_read_ini_byte_set(file, section, key, {})[0]);
            bool error = false;
            velmora::GLB_string_to_rect(text, error);
            values[{section, key}] = text;
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = fuzz_folder() + "fuzz.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static const bool settings_set = [&]
    {
        velmora::GLB_set_settings_file(file, false);
        return true;
    }();
    (void)settings_set;
    velmora::GLB_read_ini_integer("GENERAL", "Text Size", 15);
    velmora::GLB_read_ini_byte_set("AUDIO CDS", "CDs on Hard Disk", {});

    const TValues before = read_everything(file);
    const std::vector<std::string> sections = velmora::GLB_read_ini_section_names(file);
    const std::string section = sections.empty() ? "GENERAL" : sections.front();
    const std::string value = bytes.substr(0, 60);
    velmora::GLB_write_ini_string(file, section, "Fuzz Key", value);

    if (!has_line_break(section))
        check(velmora::GLB_read_ini_string(file, section, "Fuzz Key", "") == as_read_back(value));
    for (const auto& [where, text] : before)
        if (!velmora::GLB_same_ini_name(where.second, "Fuzz Key"))
            check(velmora::GLB_read_ini_string(file, where.first, where.second, "") == text);
    return 0;
}
