#pragma once
// The reader of the disc's data tables. Every table has the same form: a header line that is
// skipped, then scrambled lines, each unscrambled on its own. The plain lines are grouped by
// header lines "@#[NAME]" into named sections and by "@#[]" into unnamed records; each line up
// to the next header is one field. The reader keeps one file at a time and walks its lines
// forward: a section search starts at the current line, so sections are read in file order.

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// The fields of one section or record, numbered from 1 as the tables describe them. Fields
// past the last one read are empty. The fields are views of the reader's lines: they stay valid
// until the reader reads again (another section, a line, another file), so loaders copy what
// they keep.
class TFields
{
  public:
    std::string_view operator[](int number) const;
    int count() const { return static_cast<int>(lines_.size()); }
    void clear() { lines_.clear(); }
    void add(std::string_view line) { lines_.push_back(line); }

  private:
    friend class TDataReader;
    // The reader moved the bytes [from, from_end] to to: the views follow them.
    void move_views(const char* from, const char* from_end, const char* to);

    std::vector<std::string_view> lines_;
};

// The three lines of section QL_DATA that make the missing-section message.
struct TMissingSectionTexts
{
    std::string before_path;   // line 3
    std::string before_header; // line 4
    std::string after_header;  // line 5
};
// Reads them from the program's text file.
TMissingSectionTexts missing_section_texts_from_textfile();

inline constexpr const char* GLB_header_start = "@#[";
inline constexpr const char* GLB_record_header = "@#[]";
inline constexpr const char* GLB_linefeed_replacer = "LINEFEED_ONLY_REPLACER";
// Larger files are refused as damaged: the biggest collections' tables are about 20 megabytes.
inline constexpr std::size_t GLB_max_data_file_size = 128u * 1024u * 1024u;
// A table with more records than this is refused as damaged, so that a file of nothing but
// record headers cannot make the program allocate without bound (the biggest collections have
// some 120 000 species and 220 000 recordings).
inline constexpr int GLB_max_table_records = 1'000'000;

class TDataReader
{
  public:
    explicit TDataReader(TMissingSectionTexts texts = {});
    // A moved-from reader is empty, as after release.
    TDataReader(TDataReader&& other) noexcept;
    TDataReader& operator=(TDataReader&& other) noexcept;

    // Finds the file with GLB_find_file and opens it. Missing or unreadable: fatal when
    // required ("File "<path>" could not be loaded!"), else false. A file larger than
    // GLB_max_data_file_size, or one that fails while it is being read, is fatal whether
    // required or not.
    bool open_data_file(const std::string& file_name, bool required);
    // The line with the next line number, "LINEFEED_ONLY_REPLACER" turned into line feeds;
    // empty past the end. The view stays valid like the fields of read_section.
    std::string_view read_line() { return next_line(nullptr); }
    // Searches the header "@#[" + name + "]" from the current line on and reads up to
    // max_fields fields after it into fields. Not found: fatal when required (the
    // missing-section message), else false with no fields.
    bool read_section(std::string_view name, bool required, int max_fields, TFields& fields);

    // Fatal: "<file_name> corrupt! Error <number>\nhint: "<hint>"" in the edition's language.
    [[noreturn]] void corrupt_file_error(const std::string& file_name, int error_number,
                                         const std::string& hint) const;
    // Fatal: the open file holds more than GLB_max_table_records records.
    [[noreturn]] void too_many_records_error() const;

    // Whether the lines read so far of the open file show that it is damaged: it is empty or
    // its header line has no line end (zeroed, emptied), its last line has no line end or its
    // last record lacks fields (cut short, see TRecordReader), or a line holds a character
    // below the tab, which no table text holds (garbage). A well-formed table shows none.
    bool shows_damage() const { return damaged_line_ != 0; }
    // The line of the file (counted from 1, the header line being line 1) where the damage was
    // first seen; 0 when there is none.
    std::size_t damaged_line() const { return damaged_line_; }
    // Of a key of the open table that the table `referred` (read before) does not hold: the
    // table to name in the message. The key was lost there when that table showed damage;
    // otherwise the key of the open table is wrong.
    std::string table_to_blame(const std::string& referred) const;
    // Notes that the open table ends inside its last record (cut short at a line end).
    void note_cut_record() { note_damage(next_line_ + 1); }

    // The full path of the open file (the last candidate when the file was not found).
    const std::string& current_file_name() const { return file_name_; }
    std::string_view current_line() const { return current_line_; }
    // Number of the next line to read, counted from 0 for the line after the header.
    std::size_t current_line_number() const { return next_line_; }
    bool lines_remain() const { return position_ < size_ || unread_ > 0; }

    // Frees the lines of the open file.
    void release();

  private:
    bool open_file(const std::string& path, bool& too_large);
    // fields_in_use: the fields of the section being read, which must stay valid.
    std::string_view next_line(TFields* fields_in_use);
    // False when the file ends before the header line does.
    bool skip_header_line();
    // Reads more of the file behind the bytes held, first dropping the bytes before the
    // current line and the fields in use (the views follow the bytes they see). False at the
    // end of the file.
    bool read_more(TFields* fields_in_use);
    // The bytes [from, from_end] moved to to: the current line and the fields follow them.
    void move_views(TFields* fields_in_use, const char* from, const char* from_end, const char* to);
    bool find_header(std::string_view header);
    [[noreturn]] void missing_section(std::string_view header) const;
    // Notes that the open table is damaged at line file_line (counted from 1).
    void note_damage(std::size_t file_line);

    TMissingSectionTexts texts_;
    std::string table_name_; // as asked for, e.g. "locality.txt"
    std::string file_name_;
    std::size_t damaged_line_ = 0;
    // The tables opened since the reader was made that showed damage.
    std::vector<std::string> damaged_tables_;
    std::ifstream file_;
    std::size_t unread_ = 0; // bytes of the file not read yet
    struct TFreeBytes
    {
        void operator()(char* bytes) const;
    };
    // A window on the file: the lines in use and the bytes read ahead. Each line is
    // unscrambled in place when it is read, and the reader only moves forward, so the lines
    // read are the plain text that fields and the current line view. The window is small and
    // kept from one table to the next (fresh memory is what loading spends most time on); it
    // grows only for a section that does not fit.
    std::unique_ptr<char, TFreeBytes> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t position_ = 0; // start of the next line in bytes_
    std::size_t next_line_ = 0;
    std::string_view current_line_;
};

// Whether the records of a table always hold all their fields (every table of records but the
// species records of names_sc.txt, which end with their subspecies).
enum class TRecordFields
{
    all,
    varying
};

// Reads the records ("@#[]") of the open table one by one. A table with more records than any
// collection has is fatal. In a table of records with all their fields, a last record with
// fewer fields than the records before it (than max_fields when it is alone) shows that the
// file was cut short there: the reader notes the damage.
class TRecordReader
{
  public:
    TRecordReader(TDataReader& reader, int max_fields, TRecordFields form = TRecordFields::all,
                  int max_records = GLB_max_table_records);

    // The next record's fields, or false after the last one.
    bool next(TFields& fields);

  private:
    void check_last_record();

    TDataReader& reader_;
    int max_fields_;
    TRecordFields form_;
    int max_records_;
    int count_ = 0;
    int last_fields_ = 0;
    int fewest_fields_before_last_;
};

// The corrupt-file message in the edition's language (Spanish, Dutch, else English).
std::string corrupt_file_message(const std::string& file_name, int error_number,
                                 const std::string& hint);

} // namespace velmora
