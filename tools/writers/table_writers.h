#pragma once
// Building the plain lines of a data table section by section, and writing files of the disc.
// The tables are then stored scrambled by write_scrambled_table.

#include <string>
#include <vector>

namespace velmora::writers
{

// The plain lines of one data table: section headers "@#[NAME]", record headers "@#[]" and one
// line per field. A field may hold line feeds (stored as the replacer text).
class TTableLines
{
  public:
    void section(const std::string& name);
    void record();
    // Throws std::invalid_argument for a field that would read as a header.
    void field(std::string text);
    void fields(std::vector<std::string> texts);

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// Writes the table scrambled into folder + file_name, with a header line naming the file.
void write_table(const std::string& folder, const std::string& file_name, const TTableLines& table);

// Writes bytes to path through a temporary file in the same folder, then renames it, so no
// half-written file is left behind. Throws std::runtime_error when it cannot.
void write_file_atomically(const std::string& path, const std::string& bytes);

} // namespace velmora::writers
