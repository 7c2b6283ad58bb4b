#include "data/data_reader.h"

#include "core/edition.h"
#include "core/file_search.h"
#include "core/textfile.h"
#include "data/line_scramble.h"
#include "platform/messages.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace velmora
{

namespace
{

constexpr const char* data_texts_section = "QL_DATA";

void replace_all(std::string& text, const std::string& what, const std::string& by)
{
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
}

// The whole file, or false when it cannot be read or is too large to be a table.
bool read_whole_file(const std::string& path, std::string& bytes, bool& too_large)
{
    std::error_code error;
    too_large = false;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    if (size > GLB_max_data_file_size)
    {
        too_large = true;
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return !file.bad();
}

} // namespace

const std::string& TFields::operator[](int number) const
{
    static const std::string empty;
    if (number < 1 || number > count())
        return empty;
    return lines_[static_cast<std::size_t>(number - 1)];
}

TMissingSectionTexts missing_section_texts_from_textfile()
{
    const Ttextfile_handler& texts = GLB_textfile();
    return {texts.get_line(data_texts_section, 3), texts.get_line(data_texts_section, 4),
            texts.get_line(data_texts_section, 5)};
}

std::string corrupt_file_message(const std::string& file_name, int error_number,
                                 const std::string& hint)
{
    const TEdition& edition = GLB_edition();
    const char* middle = " corrupt! Error ";
    if (edition.spanish)
        middle = " corrupto! Error ";
    else if (edition.dutch)
        middle = " corrupt! Fout ";
    return file_name + middle + std::to_string(error_number) + "\nhint: \"" + hint + "\"";
}

TDataReader::TDataReader(TMissingSectionTexts texts) : texts_(std::move(texts)) {}

bool TDataReader::open_data_file(const std::string& file_name, bool required)
{
    release();
    const bool found = GLB_find_file(file_name, file_name_);
    std::string bytes;
    bool too_large = false;
    const bool read = found && read_whole_file(file_name_, bytes, too_large);
    if (too_large)
        GLB_fatal_error("File \"" + file_name_ + "\" is too large to be one of the data tables!");
    if (!read)
    {
        if (required)
            GLB_fatal_error("File \"" + file_name_ + "\" could not be loaded!");
        return false;
    }
    // The header line is dropped unread.
    const std::size_t first_line_end = bytes.find('\n');
    bytes_ = std::move(bytes);
    position_ = first_line_end == std::string::npos ? bytes_.size() : first_line_end + 1;
    next_line_ = 0;
    current_line_ = read_line();
    return true;
}

std::string TDataReader::read_line()
{
    if (!lines_remain())
        return {};
    std::size_t end = bytes_.find('\n', position_);
    if (end == std::string::npos)
        end = bytes_.size();
    std::size_t length = end - position_;
    if (length > 0 && bytes_[position_ + length - 1] == '\r')
        --length;
    std::string line = unscramble_line(bytes_.substr(position_, length), next_line_);
    position_ = end < bytes_.size() ? end + 1 : end;
    ++next_line_;
    replace_all(line, GLB_linefeed_replacer, "\n");
    return line;
}

bool TDataReader::find_header(const std::string& header)
{
    while (!current_line_.starts_with(header) && lines_remain())
        current_line_ = read_line();
    return current_line_.starts_with(header);
}

bool TDataReader::read_section(const std::string& name, bool required, int max_fields,
                               TFields& fields)
{
    fields.clear();
    const std::string header = std::string(GLB_header_start) + name + "]";
    if (!find_header(header))
    {
        if (required)
            missing_section(header);
        return false;
    }
    const bool header_was_last_line = !lines_remain();
    current_line_ = read_line();
    if (header_was_last_line)
        return true;
    while (fields.count() < max_fields && !current_line_.starts_with(GLB_header_start))
    {
        if (!lines_remain())
        {
            // The last line stays the current line as well.
            fields.add(current_line_);
            break;
        }
        fields.add(std::exchange(current_line_, read_line()));
    }
    return true;
}

void TDataReader::corrupt_file_error(const std::string& file_name, int error_number,
                                     const std::string& hint) const
{
    GLB_fatal_error(corrupt_file_message(file_name, error_number, hint));
}

void TDataReader::too_many_records_error() const
{
    GLB_fatal_error("File \"" + file_name_ + "\" holds more records than a collection can have!");
}

void TDataReader::missing_section(const std::string& header) const
{
    GLB_fatal_error(texts_.before_path + file_name_ + "\n" + texts_.before_header + " \"" + header +
                    "\" " + texts_.after_header);
}

void TDataReader::release()
{
    bytes_.clear();
    bytes_.shrink_to_fit();
    position_ = 0;
    next_line_ = 0;
    current_line_.clear();
}

} // namespace velmora
