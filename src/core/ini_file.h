#pragma once
// INI files as the settings store sees them: reading the bytes, finding a value by section and
// key, changing one value or removing a section while every other line stays as it was, and
// replacing the file atomically.
//
// Lines end in LF, optionally preceded by CR. A section header is "[name]" (spaces around the
// line and the name are ignored); a key line is "key=value" (spaces around key and value are
// ignored). Names compare case-insensitively (ASCII letters). Comment lines (";"), lines holding
// a NUL byte and any other line are kept but mean nothing. Keys before the first header belong to
// no section. When a section or key appears more than once, the first key found wins.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// Larger files are not INI files of this program: reads give defaults, writes leave them alone.
inline constexpr std::size_t GLB_max_ini_file_size = 16 * 1024 * 1024;

enum class TFileReadResult
{
    ok,
    missing, // no such file: reads give defaults, the first write creates it
    failed   // there but unusable (a folder, unreadable, too large): never overwritten
};

// Reads a whole plain file of at most max_size bytes.
TFileReadResult GLB_read_file_bytes(const std::string& path, std::size_t max_size,
                                    std::string& bytes);

// Replaces the file's contents through a temporary file in the same folder (written, flushed to
// the disk, then renamed over the target), so the file is always either old or new. On failure
// the old file is untouched, the temporary file removed, and false returned. Temporary files of
// the same file left by writers that were killed before their rename are removed first.
bool GLB_write_file_atomically(const std::string& path, std::string_view bytes);

// ASCII case-insensitive equality of section and key names.
bool GLB_same_ini_name(std::string_view a, std::string_view b);

// The value of a key in INI text, as it stands after the "=" with surrounding spaces removed.
std::optional<std::string_view> GLB_find_ini_value(std::string_view text, std::string_view section,
                                                   std::string_view key);

// Every key of every section of that name, in file order, with its value as GLB_find_ini_value
// gives it; one pass over the text, for sections with many keys.
void GLB_for_each_ini_value(
    std::string_view text, std::string_view section,
    const std::function<void(std::string_view key, std::string_view value)>& visit);

// An INI file's lines, changed one value at a time and written back whole.
class TIniText
{
  public:
    explicit TIniText(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Section names and a section's keys, in file order, each name once (first spelling).
    std::vector<std::string> section_names() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Changes the key's line (keeping the file's spelling of the key), or adds the key after the
    // last line of its section, or adds the section at the end. Line breaks and NUL bytes in the
    // names and the value become spaces so that one value is always one line.
    void set_value(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines.
    void erase_section(std::string_view section);

    // The lines, each ended by LF.
    std::string text() const;

  private:
    std::vector<std::string> lines_;
};

} // namespace velmora
