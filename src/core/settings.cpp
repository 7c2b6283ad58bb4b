/*
 * Reads and writes typed settings in INI files, each value stored as text. Reads fetch the text
 * and then interpret it; writes turn the value into text and go through change_file, which loads
 * the whole file, changes it and replaces it. While a TIniWriteBatch for a file lives, changes
 * gather in pending_files, where reads see them, and the disc is written once when the last batch
 * ends. Functions without a file argument use the path from GLB_set_settings_file, so that call
 * comes first.
 */
#include "core/settings.h"

#include "core/ini_file.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora
{

namespace
{

std::string settings_path;
bool settings_on_cd_rom = false;

// Longest texts a read returns: strings in general, and the text a number set is read from.
constexpr std::size_t max_string_length = 200;
// Folders on Linux may have longer paths than other texts of the settings; cut, they name
// another folder.
constexpr std::size_t max_path_length = 4096;
// The full set 1 to 255 is written with 657 digits and 254 dashes, 911 characters, so no set
// written here is cut when read back.
constexpr std::size_t max_byte_set_text_length = 1000;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A path that exists is fine only as a plain file we can open; a missing one is created later.
bool exists_but_unusable(const std::string& path)
{
    struct stat info;
    // Only "no such file" counts as missing; after another error the file may be there but out of
    // reach.
    if (::stat(path.c_str(), &info) != 0)
        return errno != ENOENT;
    if (!S_ISREG(info.st_mode))
        return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

// A file's values changed under a batch and not yet written.
struct TPendingFile
{
    int batches = 0;
    std::optional<TIniText> text; // the file as read at the first change, with the changes
};

// By the file name as the batch and the writes give it.
std::map<std::string, TPendingFile> pending_files;

// Null when no batch is running for the file. Names are compared as plain text, so a batch and the
// calls meant to join it must spell the path alike.
TPendingFile* pending_file(const std::string& file)
{
    const auto found = pending_files.find(file);
    return found == pending_files.end() ? nullptr : &found->second;
}

// The file's bytes as the settings store sees them: with the changes of a running batch.
TFileReadResult read_file_text(const std::string& file, std::string& bytes)
{
    const TPendingFile* pending = pending_file(file);
    if (!pending || !pending->text)
        return GLB_read_file_bytes(file, GLB_max_ini_file_size, bytes);
    bytes = pending->text->text();
    // The size limit for files holds for pending text as well, so a read gives the same answer
    // before and after the batch is written.
    return bytes.size() <= GLB_max_ini_file_size ? TFileReadResult::ok : TFileReadResult::failed;
}

// The stored value, or nothing when the file, the section or the key is missing.
std::optional<std::string> read_value(const std::string& file, const std::string& section,
                                      const std::string& key)
{
    std::string bytes;
    if (read_file_text(file, bytes) != TFileReadResult::ok)
        return std::nullopt;
    const std::optional<std::string_view> value = GLB_find_ini_value(bytes, section, key);
    if (!value)
        return std::nullopt;
    // The view points into bytes, which ends with this call, so the value is copied out.
    return std::string(*value);
}

// Only a stored value is cut, to max_length bytes; the default comes back whole.
std::string read_cut(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& default_text, std::size_t max_length)
{
    std::optional<std::string> value = read_value(file, section, key);
    if (!value)
        return default_text;
    if (value->size() > max_length)
        value->resize(max_length);
    return *value;
}

// What a change does when there is no file: setting a value creates it, while erasing a section
// has nothing to do and must not leave a new file behind.
enum class TWhenMissing
{
    create,
    leave
};

// Loads the file, applies one change and replaces the file, or keeps the changed text for the
// end of the file's batch. A file that is there but cannot be read is left alone rather than
// replaced by one holding only the change.
template <class Change>
void change_file(const std::string& file, TWhenMissing when_missing, Change change)
{
    TPendingFile* pending = pending_file(file);
    // Later changes in a batch work on the text in memory; loading the file again here would lose
    // the earlier ones.
    if (pending && pending->text)
    {
        change(*pending->text);
        return;
    }
    std::string bytes;
    const TFileReadResult read = GLB_read_file_bytes(file, GLB_max_ini_file_size, bytes);
    if (read == TFileReadResult::failed ||
        (read == TFileReadResult::missing && when_missing == TWhenMissing::leave))
        return;
    TIniText text(bytes);
    change(text);
    if (pending)
        pending->text = std::move(text);
    else
        GLB_write_file_atomically(file, text.text());
}

// The number the value starts with (sign allowed), kept within the range of int; 0 when none.
int leading_integer(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // One more than INT_MAX, so that the size of INT_MIN fits. Held there at each digit, value
    // cannot overflow: "-99999999999" gives -2147483648, and without the sign the last line gives
    // 2147483647.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = std::min(value * 10 + (text[i] - '0'), limit);
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

// Puts a "-" before each number, so the set of 1 and 5 gives "-1-5". The leading dash does no
// harm, as parse_byte_set has no number to close there.
std::string byte_set_default_text(const TByteSet& set)
{
    std::string text;
    for (int n = 1; n <= 255; ++n)
        if (set[n])
            text += "-" + std::to_string(n);
    return text;
}

// The members ascending, joined by "-"; empty for the empty set.
std::string byte_set_text(const TByteSet& set)
{
    std::string text;
    for (int n = 1; n <= 255; ++n)
    {
        if (!set[n])
            continue;
        if (!text.empty())
            text += '-';
        text += std::to_string(n);
    }
    return text;
}

// Digits build a running number; "-" and the end close it, and it joins the set when in 1..255.
// Anything else is skipped without closing the number.
TByteSet parse_byte_set(std::string_view text)
{
    constexpr int none = -1;
    // A number is held at 256 once it gets that far, which prevents overflow and keeps it out of
    // the set. "12x3-300-7" gives 123 and 7: the x is skipped within its number, and 300 is
    // dropped.
    constexpr int too_large = 256;
    TByteSet set;
    int running = none;
    auto close_number = [&]
    {
        if (running >= 1 && running <= 255)
            set.set(static_cast<std::size_t>(running));
        running = none;
    };
    for (const char c : text)
    {
        if (is_digit(c))
            running = running == none ? c - '0' : std::min(running * 10 + (c - '0'), too_large);
        else if (c == '-')
            close_number();
    }
    close_number();
    return set;
}

std::string trimmed_of_controls(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters at the ends would be trimmed too.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// ---- The settings file --------------------------------------------------------------------

void GLB_set_settings_file(const std::string& path, bool on_cd_rom)
{
    // The path is kept even when the message is shown; while the file cannot be read, reads give
    // defaults and change_file leaves it alone.
    settings_path = path;
    settings_on_cd_rom = on_cd_rom;
    if (exists_but_unusable(path))
        GLB_message("There is a problem with the file " + path_as_text(path), mb::icon_stop);
}

const std::string& GLB_settings_file()
{
    return settings_path;
}

bool GLB_settings_file_on_cd_rom()
{
    return settings_on_cd_rom;
}

// ---- Strings ------------------------------------------------------------------------------

std::string GLB_read_ini_string(const std::string& section, const std::string& key,
                                const std::string& default_text)
{
    return GLB_read_ini_string(settings_path, section, key, default_text);
}

std::string GLB_read_ini_string(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& default_text)
{
    const std::optional<std::string> value = read_value(file, section, key);
    return GLB_ini_string_value(value, default_text);
}

// Uses read_cut with the larger limit, because GLB_ini_string_value would cut a path after 200
// bytes.
std::string GLB_read_ini_path(const std::string& section, const std::string& key,
                              const std::string& default_text)
{
    return read_cut(settings_path, section, key, default_text, max_path_length);
}

void GLB_write_ini_string(const std::string& section, const std::string& key,
                          const std::string& text)
{
    // The CD-ROM check is made only here. The short forms for integers, yes/no values and number
    // sets write through this function and so share it; the forms that name a file do not check.
    if (!settings_on_cd_rom)
        GLB_write_ini_string(settings_path, section, key, text);
}

void GLB_write_ini_string(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& text)
{
    change_file(file, TWhenMissing::create,
                [&](TIniText& ini) { ini.set_value(section, key, text); });
}

// ---- Integers -----------------------------------------------------------------------------

int GLB_read_ini_integer(const std::string& section, const std::string& key, int default_value)
{
    return GLB_read_ini_integer(settings_path, section, key, default_value);
}

int GLB_read_ini_integer(const std::string& file, const std::string& section,
                         const std::string& key, int default_value)
{
    const std::optional<std::string> value = read_value(file, section, key);
    return GLB_ini_integer_value(value, default_value);
}

void GLB_write_ini_integer(const std::string& section, const std::string& key, int value)
{
    GLB_write_ini_string(section, key, std::to_string(value));
}

void GLB_write_ini_integer(const std::string& file, const std::string& section,
                           const std::string& key, int value)
{
    GLB_write_ini_string(file, section, key, std::to_string(value));
}

// ---- Yes/no -------------------------------------------------------------------------------

bool GLB_read_ini_bool(const std::string& section, const std::string& key, bool default_value)
{
    return GLB_read_ini_bool(settings_path, section, key, default_value);
}

bool GLB_read_ini_bool(const std::string& file, const std::string& section, const std::string& key,
                       bool default_value)
{
    const std::optional<std::string> value = read_value(file, section, key);
    return GLB_ini_bool_value(value, default_value);
}

void GLB_write_ini_bool(const std::string& section, const std::string& key, bool value)
{
    // GLB_ini_bool_value looks at the first letter only, so the word for true must begin with Y or
    // T.
    GLB_write_ini_string(section, key, value ? "Yes" : "No");
}

void GLB_write_ini_bool(const std::string& file, const std::string& section, const std::string& key,
                        bool value)
{
    GLB_write_ini_string(file, section, key, value ? "Yes" : "No");
}

// ---- Number sets --------------------------------------------------------------------------

TByteSet GLB_read_ini_byte_set(const std::string& section, const std::string& key,
                               const TByteSet& default_set)
{
    return GLB_read_ini_byte_set(settings_path, section, key, default_set);
}

TByteSet GLB_read_ini_byte_set(const std::string& file, const std::string& section,
                               const std::string& key, const TByteSet& default_set)
{
    // The default is turned into text and parsed like a stored value. A key that is there but
    // empty gives the empty set, not the default, which is how a stored empty set reads back.
    return parse_byte_set(
        read_cut(file, section, key, byte_set_default_text(default_set), max_byte_set_text_length));
}

void GLB_write_ini_byte_set(const std::string& section, const std::string& key, const TByteSet& set)
{
    GLB_write_ini_string(section, key, byte_set_text(set));
}

void GLB_write_ini_byte_set(const std::string& file, const std::string& section,
                            const std::string& key, const TByteSet& set)
{
    GLB_write_ini_string(file, section, key, byte_set_text(set));
}

// ---- Whole sections -----------------------------------------------------------------------

std::vector<std::string> GLB_read_ini_section_names(const std::string& file)
{
    std::string bytes;
    // Sections added or erased in a running batch already show here, before the disc is written.
    if (read_file_text(file, bytes) != TFileReadResult::ok)
        return {};
    return TIniText(bytes).section_names();
}

std::vector<std::string> GLB_read_ini_keys(const std::string& file, const std::string& section)
{
    std::string bytes;
    if (read_file_text(file, bytes) != TFileReadResult::ok)
        return {};
    return TIniText(bytes).keys(section);
}

void GLB_erase_ini_section(const std::string& file, const std::string& section)
{
    change_file(file, TWhenMissing::leave, [&](TIniText& ini) { ini.erase_section(section); });
}

// ---- Batches of writes --------------------------------------------------------------------

TIniWriteBatch::TIniWriteBatch() : TIniWriteBatch(settings_path) {}

TIniWriteBatch::TIniWriteBatch(std::string file) : file_(std::move(file))
{
    // The key is file_, since the parameter has been moved from by now.
    ++pending_files[file_].batches;
}

TIniWriteBatch::~TIniWriteBatch()
{
    const auto found = pending_files.find(file_);
    // With another batch of the same file alive, the count falls from 2 to 1 and the changes stay
    // for that one to write.
    if (--found->second.batches > 0)
        return;
    // The text is taken out before its entry is erased, and the entry goes before the write, so
    // later reads see the disc whether or not the write worked.
    const std::optional<TIniText> text = std::move(found->second.text);
    pending_files.erase(found);
    if (!text)
        return;
    // An exception leaving a destructor would end the program, and building the text needs memory.
    try
    {
        GLB_write_file_atomically(file_, text->text());
    }
    catch (const std::bad_alloc&)
    {
        // Like any failed write of a setting, not reported.
    }
}

// ---- Values read by other means ------------------------------------------------------------

std::string GLB_ini_string_value(const std::optional<std::string_view>& value,
                                 const std::string& default_text)
{
    if (!value)
        return default_text;
    return std::string(value->substr(0, max_string_length));
}

int GLB_ini_integer_value(const std::optional<std::string_view>& value, int default_value)
{
    // An empty value counts as missing, as with the system's own INI functions; otherwise the
    // leading number, so "12px" reads 12 and "px" reads 0.
    if (!value || value->empty())
        return default_value;
    return leading_integer(*value);
}

bool GLB_ini_bool_value(const std::optional<std::string_view>& value, bool default_value)
{
    if (!value)
        return default_value;
    // An empty value is a stored answer here and means false, while for integers it gives the
    // default.
    if (value->empty())
        return false;
    const char first = value->front();
    // "Yes", "true" and "y" are true; "No", "on" and "1" are false, whatever the default.
    return first == 'Y' || first == 'y' || first == 'T' || first == 't';
}

// ---- Rectangles and items -----------------------------------------------------------------

std::string GLB_rect_to_string(int left, int top, int right, int bottom)
{
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

// Each side is cut off the front of a copy, so these calls must keep their order. A missing or bad
// item becomes 1 and sets error, but the rest is still read: "10,,30,40" gives 10, 1, 30, 40.
// Items after the fourth are ignored.
TRect GLB_string_to_rect(const std::string& text, bool& error)
{
    std::string list = text;
    bool failed[4] = {};
    TRect rect;
    rect.left = GLB_string_to_int(GLB_cut_first_item(list), 1, failed[0]);
    rect.top = GLB_string_to_int(GLB_cut_first_item(list), 1, failed[1]);
    rect.right = GLB_string_to_int(GLB_cut_first_item(list), 1, failed[2]);
    rect.bottom = GLB_string_to_int(GLB_cut_first_item(list), 1, failed[3]);
    error = failed[0] || failed[1] || failed[2] || failed[3];
    return rect;
}

// Removes the item and its comma from the list: "5,6" gives "5" and leaves "6". An empty list
// gives an empty item, which GLB_string_to_int reports as an error.
std::string GLB_cut_first_item(std::string& list)
{
    const std::size_t comma = list.find(',');
    if (comma == std::string::npos)
    {
        std::string item = std::move(list);
        list.clear();
        return item;
    }
    std::string item = list.substr(0, comma);
    list.erase(0, comma + 1);
    return item;
}

// Stricter than leading_integer: blanks and control characters around the number are allowed, but
// "12px", a lone sign or a number outside the range of int gives the default and sets error.
int GLB_string_to_int(const std::string& text, int default_value, bool& error)
{
    const std::string t = trimmed_of_controls(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    error = i == t.size();
    // INT_MAX + 1 must pass the loop because "-2147483648" is valid; without the sign, the check
    // after the loop rejects it. Stopping above this limit also keeps value far from overflowing.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < t.size() && !error; ++i)
    {
        error = !is_digit(t[i]);
        value = value * 10 + (t[i] - '0');
        error = error || value > limit;
    }
    value = negative ? -value : value;
    if (error || value > INT_MAX)
    {
        error = true;
        return default_value;
    }
    return static_cast<int>(value);
}

} // namespace velmora
