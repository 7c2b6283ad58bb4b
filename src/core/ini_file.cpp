/*
 * Reads and replaces whole files through POSIX descriptors, and parses and edits INI text line by
 * line. The lookup functions return views into the caller's text, while TIniText owns a copy of
 * the lines; both classify lines with parse_line and compare names with GLB_same_ini_name, so they
 * agree on what a section or key is. TIniText keeps no index: its methods parse the stored lines
 * again, so an edit has nothing else to update. Editing stays in memory, and its text() is in the
 * form GLB_write_file_atomically takes.
 */
#include "core/ini_file.h"

#include "core/temporary_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora
{

namespace
{

// ---- Files ----------------------------------------------------------------------------------

class TFileDescriptor
{
  public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool close()
    {
        const int fd = fd_;
        // Forgotten before the close, so the destructor cannot close the same number again, by
        // when it may belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// One write may take only part of the bytes, so the loop goes on with the remainder; a call
// interrupted by a signal is repeated. A result of 0 counts as failure, or the loop could spin
// forever.
bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Appends what is left in the file to bytes; false on a read error or when it grows past max.
bool read_rest(int fd, std::size_t max_size, std::string& bytes)
{
    char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Checked again although the caller compared the file's size, because the file can grow
        // while it is read. The test comes before the append, so bytes never exceeds max_size.
        if (bytes.size() + static_cast<std::size_t>(n) > max_size)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Temporary files of a file are named "." + its name (at most 100 bytes) + "." + the writer's
// process id + "-" + a count + ".tmp"; a write removes those that killed writes of the same file
// left.
std::string temporary_prefix(const std::string& base_name)
{
    // "settings.ini" gives ".settings.ini."; the cut at 100 bytes leaves room for the process id
    // and count within the usual 255-byte limit on file names.
    return "." + base_name.substr(0, 100) + ".";
}

// Writes, flushes and renames an already created temporary file.
bool finish_temporary(TFileDescriptor& fd, const std::string& temp, const std::string& path,
                      std::string_view bytes)
{
    struct stat old_file;
    // The rename puts a new file in the old one's place, so the old permission bits are carried
    // over first. Without an old file the temporary keeps the mode it was created with.
    if (::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
        ::fchmod(fd.get(), old_file.st_mode & 07777);
    // The bytes must be on the disk before the rename; otherwise a crash could leave the final
    // name on a file whose contents never arrived.
    if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return false;
    if (!fd.close())
        return false;
    return ::rename(temp.c_str(), path.c_str()) == 0;
}

// ---- Lines ----------------------------------------------------------------------------------

bool is_blank_char(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && is_blank_char(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank_char(s.back()))
        s.remove_suffix(1);
    return s;
}

bool is_blank_line(std::string_view line)
{
    return trimmed(line).empty();
}

// name and value are views into the parsed line and last only as long as its storage. A section
// has no value; for other both are empty.
struct TIniLine
{
    enum class Kind
    {
        other,
        section,
        key
    };
    Kind kind = Kind::other;
    std::string_view name;
    std::string_view value;
};

TIniLine parse_line(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos)
        return {};
    const std::string_view t = trimmed(line);
    // A semicolon starts a comment only as the first non-blank character: "a=1 ; x" has the value
    // "1 ; x".
    if (t.empty() || t.front() == ';')
        return {};
    if (t.front() == '[')
    {
        // The last bracket closes the name, so "[a]b] x" is the section "a]b" and the text behind
        // it is ignored. As t starts with "[", close is at least 1 and close - 1 cannot wrap; "[]"
        // gives an empty name.
        const std::size_t close = t.rfind(']');
        if (close == std::string_view::npos)
            return {};
        return {TIniLine::Kind::section, trimmed(t.substr(1, close - 1)), {}};
    }
    // The first equals sign separates: "a=b=c" is key "a" with value "b=c".
    const std::size_t equals = t.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view name = trimmed(t.substr(0, equals));
    if (name.empty())
        return {};
    return {TIniLine::Kind::key, name, trimmed(t.substr(equals + 1))};
}

// Cuts the next line off text; the LF and a CR before it are not part of the line.
bool next_line(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    // The last line needs no LF, and a final LF adds no empty line: "a\nb" and "a\nb\n" both give
    // two lines.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
    {
        line = text;
        text = {};
    }
    else
    {
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// Independent of the locale; bytes outside a to z, such as those of UTF-8 letters, must match
// exactly.
char ascii_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One value is one line: characters that would end or cut it become spaces.
std::string one_line(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    return out;
}

void add_unique(std::vector<std::string>& names, std::string_view name)
{
    for (const std::string& n : names)
        if (GLB_same_ini_name(n, name))
            return;
    names.emplace_back(name);
}

} // namespace

TFileReadResult GLB_read_file_bytes(const std::string& path, std::size_t max_size,
                                    std::string& bytes)
{
    bytes.clear();
    // Non-blocking so that a named pipe in the file's place cannot stop the program.
    TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // ENOTDIR means that a folder in the path is really a file, so the target cannot exist either.
    if (!fd.valid())
        return (errno == ENOENT || errno == ENOTDIR) ? TFileReadResult::missing
                                                     : TFileReadResult::failed;
    struct stat info;
    // Asks the open descriptor rather than the path, so the check concerns the very file that is
    // read. Opening a folder for reading succeeds, and S_ISREG turns it away here. A negative size
    // is ruled out before the cast to an unsigned type.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::size_t>(info.st_size) > max_size)
        return TFileReadResult::failed;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (!read_rest(fd.get(), max_size, bytes))
    {
        bytes.clear();
        return TFileReadResult::failed;
    }
    return TFileReadResult::ok;
}

bool GLB_write_file_atomically(const std::string& path, std::string_view bytes)
{
    // "conf/a.ini" splits into "conf/" and "a.ini"; without a slash the prefix is empty, and a
    // path ending in a slash has no file name and is refused.
    const std::size_t slash = path.rfind('/');
    const std::string folder_prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base_name = path.substr(folder_prefix.size());
    if (base_name.empty())
        return false;
    const std::string prefix = temporary_prefix(base_name);
    GLB_remove_stale_temporaries(folder_prefix, prefix);

    std::string temp;
    const int raw_fd = GLB_create_temporary_file(folder_prefix, prefix, temp);
    if (raw_fd < 0)
        return false;

    // The folder itself is not synced: after a crash the rename may be undone, which leaves the
    // old file, still whole.
    TFileDescriptor fd(raw_fd);
    if (!finish_temporary(fd, temp, path, bytes))
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool GLB_same_ini_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i]))
            return false;
    return true;
}

namespace
{
// Calls visit with every key line of the sections of that name, in file order, until it
// returns true.
template <class Visit>
void visit_section_keys(std::string_view text, std::string_view section, Visit visit)
{
    // Set anew at each header, so later sections of the same name are visited too, and keys before
    // the first header are not.
    bool in_section = false;
    std::string_view line;
    while (next_line(text, line))
    {
        const TIniLine parsed = parse_line(line);
        if (parsed.kind == TIniLine::Kind::section)
            in_section = GLB_same_ini_name(parsed.name, section);
        else if (in_section && parsed.kind == TIniLine::Kind::key && visit(parsed))
            return;
    }
}
} // namespace

// The result points into text and must not outlive it. A key with nothing after the "=" gives an
// empty view, a key that is absent gives nullopt.
std::optional<std::string_view> GLB_find_ini_value(std::string_view text, std::string_view section,
                                                   std::string_view key)
{
    std::optional<std::string_view> found;
    visit_section_keys(text, section,
                       [&](const TIniLine& line)
                       {
                           if (!GLB_same_ini_name(line.name, key))
                               return false;
                           found = line.value;
                           return true;
                       });
    return found;
}

void GLB_for_each_ini_value(
    std::string_view text, std::string_view section,
    const std::function<void(std::string_view key, std::string_view value)>& visit)
{
    visit_section_keys(text, section,
                       [&](const TIniLine& line)
                       {
                           visit(line.name, line.value);
                           // Never stops early, so a repeated key is passed on each time it
                           // occurs.
                           return false;
                       });
}

// ---- TIniText -------------------------------------------------------------------------------

namespace
{

// Where a key is, or where a new one goes: after the last non-blank line of the first section of
// that name.
struct TKeyPlace
{
    std::optional<std::size_t> key_line;
    std::optional<std::size_t> section_end;
};

// The key is searched in every section of that name, but section_end follows only the first. With
// the lines "[a]", "x=1", "", "[b]", "[a]", "y=2", key "y" gives key_line 5, while key "z" gives
// section_end 1, so a new line goes in at index 2, before the blank one.
TKeyPlace find_key_place(const std::vector<std::string>& lines, std::string_view section,
                         std::string_view key)
{
    enum class State
    {
        before_first,
        in_first,
        after_first
    };
    State state = State::before_first;
    bool in_section = false;
    TKeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const TIniLine parsed = parse_line(lines[i]);
        if (parsed.kind == TIniLine::Kind::section)
        {
            in_section = GLB_same_ini_name(parsed.name, section);
            if (state == State::in_first)
                state = State::after_first;
            if (in_section && state == State::before_first)
            {
                state = State::in_first;
                // The header is the first candidate, so a key added to an empty section lands
                // right below it.
                place.section_end = i;
            }
            continue;
        }
        if (!in_section)
            continue;
        if (parsed.kind == TIniLine::Kind::key && GLB_same_ini_name(parsed.name, key))
        {
            place.key_line = i;
            return place;
        }
        // Comments and unrecognised lines count as well, so a new key goes after them.
        if (state == State::in_first && !is_blank_line(lines[i]))
            place.section_end = i;
    }
    return place;
}

} // namespace

TIniText::TIniText(std::string_view text)
{
    std::string_view line;
    while (next_line(text, line))
        lines_.emplace_back(line);
}

std::optional<std::string> TIniText::value(std::string_view section, std::string_view key) const
{
    const TKeyPlace place = find_key_place(lines_, section, key);
    if (!place.key_line)
        return std::nullopt;
    return std::string(parse_line(lines_[*place.key_line]).value);
}

std::vector<std::string> TIniText::section_names() const
{
    std::vector<std::string> names;
    for (const std::string& line : lines_)
    {
        const TIniLine parsed = parse_line(line);
        if (parsed.kind == TIniLine::Kind::section)
            add_unique(names, parsed.name);
    }
    return names;
}

std::vector<std::string> TIniText::keys(std::string_view section) const
{
    std::vector<std::string> names;
    bool in_section = false;
    for (const std::string& line : lines_)
    {
        const TIniLine parsed = parse_line(line);
        if (parsed.kind == TIniLine::Kind::section)
            in_section = GLB_same_ini_name(parsed.name, section);
        else if (in_section && parsed.kind == TIniLine::Kind::key)
            add_unique(names, parsed.name);
    }
    return names;
}

void TIniText::set_value(std::string_view section, std::string_view key, std::string_view value)
{
    // Cleaned before the search, so the names looked up are the same as those written.
    const std::string clean_section = one_line(section);
    const std::string clean_key = one_line(key);
    const std::string clean_value = one_line(value);
    const TKeyPlace place = find_key_place(lines_, clean_section, clean_key);
    if (place.key_line)
    {
        std::string& line = lines_[*place.key_line];
        // The name is a view into the line being replaced, so the new string is built completely
        // before it is assigned. Spaces around the old key and "=" are dropped: " Key = 1" becomes
        // "Key=2".
        line = std::string(parse_line(line).name) + "=" + clean_value;
        return;
    }
    const std::string new_line = clean_key + "=" + clean_value;
    if (place.section_end)
    {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*place.section_end + 1),
                      new_line);
        return;
    }
    // Sets a new section off by one blank line, unless it would be the first line or follows a
    // blank one.
    if (!lines_.empty() && !is_blank_line(lines_.back()))
        lines_.emplace_back();
    lines_.push_back("[" + clean_section + "]");
    lines_.push_back(new_line);
}

void TIniText::erase_section(std::string_view section)
{
    std::vector<std::string> kept;
    kept.reserve(lines_.size());
    bool erasing = false;
    for (std::string& line : lines_)
    {
        const TIniLine parsed = parse_line(line);
        // Decided before the line is kept or dropped, so a matching header goes with its lines and
        // the next header of another name ends the removal.
        if (parsed.kind == TIniLine::Kind::section)
            erasing = GLB_same_ini_name(parsed.name, section);
        if (!erasing)
            kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

// CRs before an LF were cut off on reading, so a CRLF file comes back with plain LF, and a last
// line without an LF gains one.
std::string TIniText::text() const
{
    std::size_t size = 0;
    for (const std::string& line : lines_)
        size += line.size() + 1;
    std::string out;
    out.reserve(size);
    for (const std::string& line : lines_)
    {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace velmora
