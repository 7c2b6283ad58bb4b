/*
 * Builds a data table as one flat list of lines and passes it to write_scrambled_table. Headers
 * and fields share that list, so the order of calls alone decides which header a field falls
 * under. Apart from tables, raw bytes reach disk through a temporary file and a rename.
 */
#include "writers/table_writers.h"

#include "data/data_reader.h"
#include "writers/line_scrambler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::writers
{

void TTableLines::section(const std::string& name)
{
    lines_.push_back(std::string(GLB_header_start) + name + "]");
}

void TTableLines::record()
{
    lines_.push_back(GLB_record_header);
}

void TTableLines::field(std::string text)
{
    // Searching from position 0 matches only a prefix, so "a@#[" is accepted.
    if (text.rfind(GLB_header_start, 0) == 0)
        throw std::invalid_argument("a table field may not begin with \"@#[\": " + text);
    lines_.push_back(std::move(text));
}

void TTableLines::fields(std::vector<std::string> texts)
{
    // If one text throws, those before it stay added.
    for (std::string& text : texts)
        field(std::move(text));
}

void write_table(const std::string& folder, const std::string& file_name, const TTableLines& table)
{
    // Plain concatenation, so folder must end with its separator.
    write_scrambled_table(folder + file_name, "Quenlow data table " + file_name, table.lines());
}

void write_file_atomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered bytes, so the check below also catches late write errors.
        out.close();
        if (!out)
        {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    std::error_code error;
    // The error_code overload doesn't throw on failure, leaving time to delete the temporary.
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot rename " + temporary + " to " + path + ": " +
                                 error.message());
    }
}

} // namespace velmora::writers
