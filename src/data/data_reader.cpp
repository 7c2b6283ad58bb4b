/*
 * Streams scrambled text tables from disk through one growing heap window and hands out their
 * lines as views into that window, so no line is copied. Opening a table skips its header line and
 * reads one line ahead; each section read then starts from that current line and leaves the line
 * it stopped at for the next one. Refilling the window can move its bytes, so the current line and
 * the fields being collected are shifted along with them, while other views go stale. Damage is
 * noted per table during reading, so that a later error can name the table at fault.
 */
#include "data/data_reader.h"

#include "core/edition.h"
#include "core/file_search.h"
#include "core/text_section.h"
#include "data/line_scramble.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

namespace velmora
{

namespace
{

constexpr const char* data_texts_section = "QL_DATA";

// Replaces every "LINEFEED_ONLY_REPLACER" of the line by a line feed, in place; returns the new
// length. The replacement is shorter than the text, so the line only shrinks.
std::size_t replace_linefeed_texts(char* line, std::size_t length)
{
    // The write position stays at or left of the unread rest, so the search still sees untouched
    // text. "a", the text and "b" end as three bytes: a, line feed, b.
    const std::string_view what = GLB_linefeed_replacer;
    if (length < what.size())
        return length;
    std::string_view rest(line, length);
    std::size_t found = rest.find(what);
    if (found == std::string_view::npos)
        return length;
    char* out = line;
    while (found != std::string_view::npos)
    {
        std::memmove(out, rest.data(), found);
        out += found;
        *out++ = '\n';
        rest.remove_prefix(found + what.size());
        found = rest.find(what);
    }
    std::memmove(out, rest.data(), rest.size());
    out += rest.size();
    return static_cast<std::size_t>(out - line);
}

// Whether the plain line holds a character below the tab: no table text does, so the line is
// damaged.
bool holds_impossible_character(std::string_view line)
{
    // The cast matters where char is signed: accented letters above 127 would otherwise be
    // negative and count as damage.
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < '\t'; });
}

// The first line feed of the bytes, or null (also when there are none: the window may not be
// there yet).
const void* find_line_feed(const char* bytes, std::size_t count)
{
    return count > 0 ? std::memchr(bytes, '\n', count) : nullptr;
}

} // namespace

// Shifts the views that start within the moved bytes by the same distance. The end is included
// because an empty line may start just past the last byte.
void TFields::move_views(const char* from, const char* from_end, const char* to)
{
    for (std::string_view& line : lines_)
        if (line.data() >= from && line.data() <= from_end)
            line = {to + (line.data() - from), line.size()};
}

std::string_view TFields::operator[](int number) const
{
    // Fields count from 1. A number outside the record gives an empty view, so a caller can't tell
    // a missing field from an empty one.
    if (number < 1 || number > count())
        return {};
    return lines_[static_cast<std::size_t>(number - 1)];
}

TMissingSectionTexts missing_section_texts_from_textfile()
{
    constexpr TTextSection texts{data_texts_section};
    return {texts.line(3), texts.line(4), texts.line(5)};
}

// Builds for example "x.txt corrupt! Error 12" and, on a second line, the quoted hint. Just the
// middle part follows the edition's language.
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

void TDataReader::TFreeBytes::operator()(char* bytes) const
{
    // The window comes from std::realloc, so it has to go back through std::free; delete[] would
    // not match.
    std::free(bytes);
}

TDataReader::TDataReader(TMissingSectionTexts texts) : texts_(std::move(texts)) {}

// The window keeps its heap address when ownership moves, so current_line_ stays valid in the new
// reader. Sizes and positions are zeroed in the source because its window pointer becomes null and
// they would otherwise describe bytes it no longer holds.
TDataReader::TDataReader(TDataReader&& other) noexcept
    : texts_(std::move(other.texts_)), table_name_(std::move(other.table_name_)),
      file_name_(std::move(other.file_name_)), damaged_line_(std::exchange(other.damaged_line_, 0)),
      damaged_tables_(std::move(other.damaged_tables_)), file_(std::move(other.file_)),
      unread_(std::exchange(other.unread_, 0)), bytes_(std::move(other.bytes_)),
      capacity_(std::exchange(other.capacity_, 0)), size_(std::exchange(other.size_, 0)),
      position_(std::exchange(other.position_, 0)), next_line_(std::exchange(other.next_line_, 0)),
      current_line_(std::exchange(other.current_line_, {}))
{
}

TDataReader& TDataReader::operator=(TDataReader&& other) noexcept
{
    if (this != &other)
    {
        texts_ = std::move(other.texts_);
        table_name_ = std::move(other.table_name_);
        file_name_ = std::move(other.file_name_);
        damaged_line_ = std::exchange(other.damaged_line_, 0);
        damaged_tables_ = std::move(other.damaged_tables_);
        file_ = std::move(other.file_);
        unread_ = std::exchange(other.unread_, 0);
        // Frees the window this reader held before; fields still pointing into it dangle from here
        // on.
        bytes_ = std::move(other.bytes_);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        position_ = std::exchange(other.position_, 0);
        next_line_ = std::exchange(other.next_line_, 0);
        current_line_ = std::exchange(other.current_line_, {});
    }
    return *this;
}

// Opens the file for reading, or false when it cannot be read or is too large to be a table.
bool TDataReader::open_file(const std::string& path, bool& too_large)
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
        // Reported apart from other failures, so that the caller raises an error even for an
        // optional table.
        too_large = true;
        return false;
    }
    file_.open(path, std::ios::binary);
    if (!file_)
        return false;
    unread_ = static_cast<std::size_t>(size);
    return true;
}

// Resets all per-table state but keeps the allocated window for reuse, and keeps damaged_tables_,
// which gathers names over all tables opened. A missing optional table gives false; a missing
// required one is a fatal error.
bool TDataReader::open_data_file(const std::string& file_name, bool required)
{
    file_.close();
    file_.clear();
    unread_ = 0;
    size_ = 0;
    position_ = 0;
    next_line_ = 0;
    current_line_ = {};
    table_name_ = file_name;
    damaged_line_ = 0;
    const bool found = GLB_find_file(file_name, file_name_);
    bool too_large = false;
    const bool opened = found && open_file(file_name_, too_large);
    if (too_large)
        GLB_fatal_error("File \"" + path_as_text(file_name_) +
                        "\" is too large to be one of the data tables!");
    if (!opened)
    {
        unread_ = 0;
        if (required)
            GLB_fatal_error("File \"" + path_as_text(file_name_) + "\" could not be loaded!");
        return false;
    }
    if (!skip_header_line())
        note_damage(1);
    current_line_ = read_line();
    return true;
}

bool TDataReader::skip_header_line()
{
    for (;;)
    {
        const void* end = find_line_feed(bytes_.get() + position_, size_ - position_);
        if (end)
        {
            position_ = static_cast<std::size_t>(static_cast<const char*>(end) - bytes_.get()) + 1;
            return true;
        }
        position_ = size_; // all of it header: nothing to keep
        if (!read_more(nullptr))
            return false;
    }
}

// Refills the window: drops the bytes no longer needed, grows the window if it is still full, then
// reads as much as fits. False means that no more bytes came.
bool TDataReader::read_more(TFields* fields_in_use)
{
    if (unread_ == 0)
        return false;
    // Keep the current line, the fields in use and the line being read (from position_).
    char* const base = bytes_.get();
    // Fields are in file order, so the first one marks the earliest byte they need. With position_
    // 1000, the current line at 900 and the first field at 700, bytes from 700 on are kept and
    // position_ becomes 300.
    std::size_t keep = position_;
    auto keep_view = [&](std::string_view view)
    {
        if (view.data() >= base && view.data() <= base + size_)
            keep = std::min(keep, static_cast<std::size_t>(view.data() - base));
    };
    if (base)
    {
        keep_view(current_line_);
        if (fields_in_use && fields_in_use->count() > 0)
            keep_view(fields_in_use->lines_.front());
    }
    if (keep > 0)
    {
        std::memmove(base, base + keep, size_ - keep);
        move_views(fields_in_use, base + keep, base + size_, base);
        size_ -= keep;
        position_ -= keep;
    }
    // Still full after the shift: the kept lines alone fill the window. It doubles from 256 KiB to
    // 512 KiB, 1 MiB and so on.
    if (size_ == capacity_)
    {
        constexpr std::size_t window = 256 * 1024;
        const std::size_t grown_capacity = capacity_ == 0 ? window : capacity_ * 2;
        char* grown = static_cast<char*>(std::realloc(bytes_.get(), grown_capacity));
        // On failure realloc leaves the old block alone and bytes_ still owns it. On success the
        // old block is already gone, so bytes_ must let go of it without freeing it again.
        if (!grown)
            throw std::bad_alloc();
        (void)bytes_.release();
        bytes_.reset(grown);
        capacity_ = grown_capacity;
        if (base && grown != base)
            move_views(fields_in_use, base, base + size_, grown);
    }
    const std::size_t wanted = std::min(capacity_ - size_, unread_);
    file_.read(bytes_.get() + size_, static_cast<std::streamsize>(wanted));
    const auto got = static_cast<std::size_t>(file_.gcount());
    // A short read sets the end and fail flags but not the bad flag, so a file that shrank is not
    // treated as a read error here.
    if (file_.bad())
        GLB_fatal_error("File \"" + path_as_text(file_name_) + "\" could not be loaded!");
    size_ += got;
    // A file that became shorter ends where it ends.
    unread_ = got == 0 ? 0 : unread_ - got;
    return got > 0;
}

void TDataReader::move_views(TFields* fields_in_use, const char* from, const char* from_end,
                             const char* to)
{
    if (current_line_.data() >= from && current_line_.data() <= from_end)
        current_line_ = {to + (current_line_.data() - from), current_line_.size()};
    if (fields_in_use)
        fields_in_use->move_views(from, from_end, to);
}

// Returns the next line in plain form, valid until a later read moves or drops it. The
// unscrambling table depends on the line's number, so lines have to be taken strictly in sequence;
// without lines left the view is empty.
std::string_view TDataReader::next_line(TFields* fields_in_use)
{
    if (!lines_remain())
        return {};
    // One pass over the stored line: look for its line feed and unscramble on the way.
    const std::array<unsigned char, 256>& plain = line_unscrambling_table(next_line_);
    // Kept as an offset because read_more may move the window. It also marks where to resume, so
    // that no byte is unscrambled twice.
    std::size_t scanned = 0; // bytes of the line unscrambled so far
    unsigned char last = 0;
    for (;;)
    {
        char* at = bytes_.get() + position_ + scanned;
        const char* const end = bytes_.get() + size_;
        for (; at != end && *at != '\n'; ++at)
        {
            // Holds the stored byte, since the carriage return test below is about the file's
            // bytes and not the plain text.
            last = static_cast<unsigned char>(*at);
            *at = static_cast<char>(plain[last]);
        }
        scanned = static_cast<std::size_t>(at - (bytes_.get() + position_));
        if (at != end || !read_more(fields_in_use))
            break;
    }
    char* const line = bytes_.get() + position_;
    const bool ends_with_line_feed = position_ + scanned < size_;
    // Advances by the stored length before the line feed texts are replaced, so the shrinking of
    // the line doesn't disturb where the next one starts.
    position_ += ends_with_line_feed ? scanned + 1 : scanned;
    const std::size_t file_line = next_line_ + 2; // after the header, counted from 1
    ++next_line_;
    std::size_t length = scanned;
    // A stored carriage return before the line feed is not part of the line.
    if (length > 0 && last == '\r')
        --length;
    // A last line without its line feed is taken as a sign that the file was cut off.
    if (!ends_with_line_feed || holds_impossible_character({line, length}))
        note_damage(file_line);
    return {line, replace_linefeed_texts(line, length)};
}

// Searches forward from the current line, which is tested first. Lines passed over are gone, so
// sections have to be asked for in file order.
bool TDataReader::find_header(std::string_view header)
{
    while (!current_line_.starts_with(header) && lines_remain())
        current_line_ = next_line(nullptr);
    return current_line_.starts_with(header);
}

// Collects the lines after the header until the next header, max_fields or the end of the table.
// Surplus lines are skipped by the next search. Earlier fields from this reader must not be used
// after the call, as the search refills the window without keeping them.
bool TDataReader::read_section(std::string_view name, bool required, int max_fields,
                               TFields& fields)
{
    fields.clear();
    std::string header;
    header.reserve(name.size() + 4);
    header.append(GLB_header_start).append(name).append("]");
    if (!find_header(header))
    {
        if (required)
            missing_section(header);
        return false;
    }
    // A header on the last line is a section without fields. Reading on empties the current line,
    // so the same header isn't found again by the next call.
    const bool header_was_last_line = !lines_remain();
    current_line_ = next_line(&fields);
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
        // The next line may move the bytes held, and the current line with them.
        std::string_view next = next_line(&fields);
        fields.add(std::exchange(current_line_, next));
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
    GLB_fatal_error("File \"" + path_as_text(file_name_) +
                    "\" holds more records than a collection can have!");
}

void TDataReader::note_damage(std::size_t file_line)
{
    // Keeps the first damaged line of the open table and enters the table's name once per opening.
    if (damaged_line_ != 0)
        return;
    damaged_line_ = file_line;
    damaged_tables_.push_back(table_name_);
}

// A record that can't be found may have been lost to damage in the table referred to, so that
// table is named if it was noted as damaged; otherwise the open one is. The name must match the
// one given to open_data_file exactly.
std::string TDataReader::table_to_blame(const std::string& referred) const
{
    const bool referred_damaged = std::find(damaged_tables_.begin(), damaged_tables_.end(),
                                            referred) != damaged_tables_.end();
    return referred_damaged ? referred : table_name_;
}

TRecordReader::TRecordReader(TDataReader& reader, int max_fields, TRecordFields form,
                             int max_records)
    : reader_(reader), max_fields_(max_fields), form_(form), max_records_(max_records),
      fewest_fields_before_last_(max_fields)
{
}

bool TRecordReader::next(TFields& fields)
{
    if (!reader_.read_section("", false, max_fields_, fields))
    {
        check_last_record();
        return false;
    }
    if (++count_ > max_records_)
        reader_.too_many_records_error();
    // The previous record's count joins the minimum one call late, which leaves the last record
    // out of it. Counts 6, 5 and 3 give a minimum of 5, and 3 is below it.
    if (count_ > 1)
        fewest_fields_before_last_ = std::min(fewest_fields_before_last_, last_fields_);
    last_fields_ = fields.count();
    return true;
}

// Runs when no further record is found. A last record shorter than all earlier ones counts as cut,
// if the form expects all fields. A single record is measured against max_fields, the starting
// minimum.
void TRecordReader::check_last_record()
{
    if (form_ == TRecordFields::all && count_ > 0 && last_fields_ < fewest_fields_before_last_)
        reader_.note_cut_record();
}

void TDataReader::missing_section(std::string_view header) const
{
    GLB_fatal_error(texts_.before_path + path_as_text(file_name_) + "\n" + texts_.before_header +
                    " \"" + std::string(header) + "\" " + texts_.after_header);
}

// Frees the window, so all views handed out become invalid. The list of damaged tables and the
// file name remain for later messages, and another table can still be opened, with a new window.
void TDataReader::release()
{
    file_.close();
    file_.clear();
    unread_ = 0;
    bytes_.reset();
    capacity_ = 0;
    size_ = 0;
    position_ = 0;
    next_line_ = 0;
    current_line_ = {};
}

} // namespace velmora
