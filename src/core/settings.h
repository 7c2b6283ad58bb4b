#pragma once
// The settings store: typed reads and writes of INI files by section, key and default.
// The three-argument forms use the program's settings file; the four-argument forms take the
// file first (play lists use them). Section and key names compare case-insensitively. Reads go
// to the file every time; writes replace the file atomically (temporary file, then rename), at
// once, or at the end of a TIniWriteBatch of that file. Texts are 8-bit bytes as stored.

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// A set of numbers 1..255 (bit 0 is never set).
using TByteSet = std::bitset<256>;

struct TRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Fixes the settings file once at start-up; on_cd_rom makes writes to it do nothing.
// Shows "There is a problem with the file " and the path as it is when the path exists but is not
// a readable plain file; a missing file is created silently at the first write.
void GLB_set_settings_file(const std::string& path, bool on_cd_rom);
const std::string& GLB_settings_file();
bool GLB_settings_file_on_cd_rom();

// At most 200 characters of the value, or the default when the key is missing.
std::string GLB_read_ini_string(const std::string& section, const std::string& key,
                                const std::string& default_text);
std::string GLB_read_ini_string(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& default_text);
// A file-system path of the settings file: up to 4096 bytes, as the file system allows.
std::string GLB_read_ini_path(const std::string& section, const std::string& key,
                              const std::string& default_text);
void GLB_write_ini_string(const std::string& section, const std::string& key,
                          const std::string& text);
void GLB_write_ini_string(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& text);

// The number the value starts with (0 when it starts with none; kept within int); a missing key
// or an empty value gives the default.
int GLB_read_ini_integer(const std::string& section, const std::string& key, int default_value);
int GLB_read_ini_integer(const std::string& file, const std::string& section,
                         const std::string& key, int default_value);
void GLB_write_ini_integer(const std::string& section, const std::string& key, int value);
void GLB_write_ini_integer(const std::string& file, const std::string& section,
                           const std::string& key, int value);

// True exactly when the value begins with Y or T in either case; an empty value is false.
bool GLB_read_ini_bool(const std::string& section, const std::string& key, bool default_value);
bool GLB_read_ini_bool(const std::string& file, const std::string& section, const std::string& key,
                       bool default_value);
void GLB_write_ini_bool(const std::string& section, const std::string& key, bool value);
void GLB_write_ini_bool(const std::string& file, const std::string& section, const std::string& key,
                        bool value);

// Numbers 1..255 separated by "-" (read from at most 1000 characters); written as 3-7-12.
TByteSet GLB_read_ini_byte_set(const std::string& section, const std::string& key,
                               const TByteSet& default_set);
TByteSet GLB_read_ini_byte_set(const std::string& file, const std::string& section,
                               const std::string& key, const TByteSet& default_set);
void GLB_write_ini_byte_set(const std::string& section, const std::string& key,
                            const TByteSet& set);
void GLB_write_ini_byte_set(const std::string& file, const std::string& section,
                            const std::string& key, const TByteSet& set);

// All sections / keys of a file, in file order (play lists and window sections need them).
std::vector<std::string> GLB_read_ini_section_names(const std::string& file);
std::vector<std::string> GLB_read_ini_keys(const std::string& file, const std::string& section);
// Removes a whole section (play lists rewrite RECORDINGS).
void GLB_erase_ini_section(const std::string& file, const std::string& section);

// A value found by other means (an INI text read once), read as the typed reads above read it;
// none stands for a missing key.
std::string GLB_ini_string_value(const std::optional<std::string_view>& value,
                                 const std::string& default_text);
int GLB_ini_integer_value(const std::optional<std::string_view>& value, int default_value);
bool GLB_ini_bool_value(const std::optional<std::string_view>& value, bool default_value);

// While a batch of a file lives, writes to that file change a copy in memory, which reads of the
// file see at once; when the outermost batch of the file ends (also through an exception), the
// copy replaces the file in one write. Shut-down and closing windows write many values this way
// instead of rewriting the file once per value. Batches of one file nest. The settings store is
// used from the user-interface thread only.
class TIniWriteBatch
{
  public:
    // A batch of the settings file.
    TIniWriteBatch();
    explicit TIniWriteBatch(std::string file);
    ~TIniWriteBatch();
    TIniWriteBatch(const TIniWriteBatch&) = delete;
    TIniWriteBatch& operator=(const TIniWriteBatch&) = delete;

  private:
    std::string file_;
};

std::string GLB_rect_to_string(int left, int top, int right, int bottom);
// Four integers; error is set when any item is not a whole number (it then reads as 1).
TRect GLB_string_to_rect(const std::string& text, bool& error);
// The text before the first ","; list keeps what follows that comma (empty when none).
std::string GLB_cut_first_item(std::string& list);
// The trimmed text as an integer, or default_value when it is not a whole number that fits an
// int; error tells whether this conversion failed.
int GLB_string_to_int(const std::string& text, int default_value, bool& error);

} // namespace velmora
