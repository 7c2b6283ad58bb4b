#include "core/textfile.h"

#include "core/file_search.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velmora
{

namespace
{

// How many lines of a section get_text joins.
constexpr int text_lines = 100;

// The sections read at every start, before and with the main window.
constexpr const char* start_sections[] = {"MESSAGES_CAPTION", "OUT_OF_MEMORY", "QL_GLOBS", "MENUS"};

// Changes a to z only. Bytes of accented letters stay as they are, so names that differ in the
// case of such a letter are different sections.
std::string upper_case(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The file's lines: LF ends a line, and a CR right before it is part of the line end.
std::vector<std::string_view> split_lines(std::string_view contents)
{
    // The views point into the caller's buffer, which must outlive them; parse copies the text it
    // keeps.
    std::vector<std::string_view> lines;
    // Blank lines are kept because they count in line numbers, but an LF at the very end adds no
    // extra line: "a\r\n\nb\n" gives "a", "" and "b".
    while (!contents.empty())
    {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool starts_with(std::string_view line, char c)
{
    return !line.empty() && line.front() == c;
}

// A header is a "$" line with a "[" and, after that first "[", the first "]".
bool header_name(std::string_view line, std::string& name)
{
    if (!starts_with(line, '$'))
        return false;
    const std::size_t open = line.find('[');
    // Searched from the start of the line, so a "]" ahead of the "[" means no header: "$ ] [A]"
    // only ends the section before it.
    const std::size_t close = line.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    // Text outside the brackets is ignored and blanks inside them are kept: "$ [Main] x" gives
    // "MAIN".
    name = upper_case(line.substr(open + 1, close - open - 1));
    return true;
}

bool is_comment_line(std::string_view line)
{
    constexpr char form_feed = 12;
    return starts_with(line, '*') || starts_with(line, form_feed);
}

// Cuts the "#" comment off and turns every "%$@" into "#".
std::string text_of_line(std::string_view line)
{
    // The comment is cut before the escapes are replaced, or a "#" made from an escape would start
    // a comment itself. "50%$@ # note" becomes "50# ", with the blank before the comment kept.
    line = line.substr(0, line.find('#'));
    std::string text;
    text.reserve(line.size());
    for (std::size_t at = 0;;)
    {
        const std::size_t escape = line.find("%$@", at);
        text.append(line.substr(at, escape - at));
        if (escape == std::string_view::npos)
            return text;
        text += '#';
        at = escape + 3;
    }
}

bool read_whole_file(const std::string& path, std::string& contents)
{
    std::error_code ec;
    // The error_code form reports a failure as false instead of throwing, and a directory is
    // refused before a stream is opened on it.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only the input stream is checked: copying an empty file sets the fail bit of bytes, not of
    // in, so such a file loads as empty text.
    if (in.bad())
        return false;
    contents = std::move(bytes).str();
    return true;
}

const Ttextfile_handler* process_textfile = nullptr;

} // namespace

Ttextfile_handler::Ttextfile_handler(const std::string& file_name, bool fatal_if_missing,
                                     bool* found)
{
    if (found)
        *found = false;
    std::string path;
    std::optional<Ttextfile_handler> texts = read(file_name, path);
    if (!texts)
    {
        const std::string text = GLB_text_file_not_found(path);
        if (fatal_if_missing)
            GLB_fatal_error(text);
        GLB_message(text, mb::icon_stop);
        return;
    }
    if (found)
        *found = true;
    *this = std::move(*texts);
    report_errors(path);
}

std::optional<Ttextfile_handler> Ttextfile_handler::read(const std::string& file_name,
                                                         std::string& path)
{
    std::string contents;
    if (!GLB_find_file(file_name, path) || !read_whole_file(path, contents))
        return std::nullopt;
    return from_text(contents);
}

void Ttextfile_handler::report_errors(const std::string& path) const
{
    if (errors_.empty())
        return;
    std::string report = "The text file \"" + path_as_text(path) + "\" has errors:";
    for (const std::string& error : errors_)
        report += "\n" + error;
    GLB_message(report, mb::icon_stop);
}

Ttextfile_handler Ttextfile_handler::from_text(const std::string& contents)
{
    Ttextfile_handler handler;
    handler.parse(contents);
    return handler;
}

void Ttextfile_handler::parse(const std::string& contents)
{
    const std::vector<std::string_view> lines = split_lines(contents);
    std::size_t cursor = 0;
    // Everything before the first "$" line is free text.
    while (cursor < lines.size() && !starts_with(lines[cursor], '$'))
        ++cursor;
    while (cursor < lines.size())
    {
        // Here lines[cursor] begins with "$": a header, or a line that only ends a section.
        std::string name;
        const bool is_header = header_name(lines[cursor], name);
        const std::size_t header_line = cursor++;
        std::vector<std::string> section;
        // The body is walked even when the "$" line was no header, which drops those lines instead
        // of adding them to the section before.
        for (; cursor < lines.size() && !starts_with(lines[cursor], '$'); ++cursor)
            if (is_header && !is_comment_line(lines[cursor]))
                section.push_back(text_of_line(lines[cursor]));
        if (!is_header)
            continue;
        if (sections_.contains(name))
            errors_.push_back("Line " + std::to_string(header_line + 1) + ": the section \"" +
                              name + "\" appears again; only its first appearance is used.");
        else
            sections_.emplace(std::move(name), std::move(section));
    }
}

std::string Ttextfile_handler::get_line(const std::string& section, int n) const
{
    const auto found = sections_.find(upper_case(section));
    // Zero has to be refused here, since n - 1 would wrap round as an unsigned index. With three
    // lines, 1 to 3 give text, 0 and 4 give empty text.
    if (found == sections_.end() || n <= 0 || static_cast<std::size_t>(n) > found->second.size())
        return {};
    return found->second[static_cast<std::size_t>(n) - 1];
}

void Ttextfile_handler::get_lines(const std::string& section, std::vector<std::string>& lines) const
{
    // The caller's vector size sets how many lines are wanted and is never changed. Clearing first
    // leaves no old text where the section is short or missing.
    for (std::string& line : lines)
        line.clear();
    const auto found = sections_.find(upper_case(section));
    if (found == sections_.end())
        return;
    const std::size_t count = std::min(lines.size(), found->second.size());
    for (std::size_t i = 0; i < count; ++i)
        lines[i] = found->second[i];
}

std::string Ttextfile_handler::get_text(const std::string& section) const
{
    const auto found = sections_.find(upper_case(section));
    if (found == sections_.end())
        return {};
    std::string text;
    const std::size_t count = std::min<std::size_t>(text_lines, found->second.size());
    // Lines are joined with nothing between them, so a blank between two words must stand in the
    // file itself.
    for (std::size_t i = 0; i < count; ++i)
        text += found->second[i];
    return text;
}

bool Ttextfile_handler::has_section(const std::string& section) const
{
    return sections_.contains(upper_case(section));
}

std::vector<std::string> Ttextfile_handler::section_names() const
{
    std::vector<std::string> names;
    for (const auto& [name, lines] : sections_)
        names.push_back(name);
    return names;
}

int Ttextfile_handler::line_count(const std::string& section) const
{
    const auto found = sections_.find(upper_case(section));
    return found == sections_.end() ? 0 : static_cast<int>(found->second.size());
}

std::vector<std::string> Ttextfile_handler::missing_start_sections() const
{
    std::vector<std::string> missing;
    for (const char* section : start_sections)
        if (!has_section(section))
            missing.push_back(section);
    return missing;
}

std::string GLB_text_file_not_found(const std::string& path)
{
    return "The text file \"" + path_as_text(path) + "\" was not found!";
}

void GLB_set_textfile(const Ttextfile_handler* handler)
{
    // Null is allowed and brings back the empty handler of GLB_textfile.
    process_textfile = handler;
}

const Ttextfile_handler& GLB_textfile()
{
    // Built on the first call, so texts asked for before a handler is set come back empty.
    static const Ttextfile_handler empty = Ttextfile_handler::from_text({});
    return process_textfile ? *process_textfile : empty;
}

} // namespace velmora
