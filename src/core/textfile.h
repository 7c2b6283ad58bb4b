#pragma once
// The localized text file: every text the user sees, by section and 1-based line number.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

class Ttextfile_handler
{
  public:
    // Finds the file with GLB_find_file and parses it. Missing or unreadable:
    // "The text file "<path>" was not found!" through GLB_fatal_error when fatal_if_missing,
    // else through GLB_message (stop icon) leaving the handler empty. Sections named again keep
    // their first appearance; the repeats are shown in one message (stop icon).
    Ttextfile_handler(const std::string& file_name, bool fatal_if_missing, bool* found = nullptr);
    // Parses text already in memory (tests, fuzzing). Errors are collected, not shown.
    static Ttextfile_handler from_text(const std::string& contents);
    // Finds the file with GLB_find_file and parses it, showing nothing; none when it is missing
    // or unreadable. path: the file found, or the last candidate tried.
    static std::optional<Ttextfile_handler> read(const std::string& file_name, std::string& path);
    // Shows the problems found while parsing the file at path in one message (stop icon).
    void report_errors(const std::string& path) const;

    std::string get_line(const std::string& section, int n) const;
    void get_lines(const std::string& section, std::vector<std::string>& lines) const;
    std::string get_text(const std::string& section) const;
    bool has_section(const std::string& section) const;
    // The file's shape, for checking one language's file against another's: the section names
    // (upper case, sorted) and how many lines a section holds (0 for a missing one).
    std::vector<std::string> section_names() const;
    int line_count(const std::string& section) const;
    // The sections every start reads that the file lacks: a file lacking any of them is not a
    // text file of the program (some other file, empty or not text at all).
    std::vector<std::string> missing_start_sections() const;

    // Problems found while parsing (repeated section names), one text each.
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    Ttextfile_handler() = default;
    void parse(const std::string& contents);

    std::map<std::string, std::vector<std::string>> sections_; // names in upper case
    std::vector<std::string> errors_;
};

// The message of a text file that is missing or cannot be read, naming its path.
std::string GLB_text_file_not_found(const std::string& path);

// The one handler of the program, made in start-up; texts of every window come from it.
void GLB_set_textfile(const Ttextfile_handler* handler);
const Ttextfile_handler& GLB_textfile();

} // namespace velmora
