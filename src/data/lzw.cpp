/*
 * Unpacks LZW data from a file or from memory into one memory block. Both ways in wrap their
 * source as a TCompressedInput and share decompress_input, which checks the header, sizes the
 * block by it and feeds the remaining bytes to the decoder in chunks. The decoder carries its
 * table, a half-read code and the previous code from one chunk to the next, so start must come
 * first and the chunks must follow in order. Codes are positions in the hash table, so the hash,
 * the probing and the order of insertion belong to the format: changing one makes existing files
 * unreadable.
 */
#include "data/lzw.h"

#include "platform/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace velmora
{

// ---------------------------------------------------------------- code table

void LZW_TCodeTable::build()
{
    // The 256 one-byte strings go in first and in byte order, because a collision moves a string
    // to another position and so changes its code. The predecessor no_code marks the start of a
    // string.
    entries_.fill(LZW_TEntry{});
    free_entries_ = lzw::table_size;
    for (int c = 0; c < 256; ++c)
        add_string(lzw::no_code, static_cast<std::uint8_t>(c));
}

std::uint16_t LZW_TCodeTable::hash_position(std::uint16_t predecessor, std::uint8_t follower)
{
    // Mid-square hash in 32-bit arithmetic; the square of the "none" predecessor wraps.
    const std::uint32_t h = (std::uint32_t{predecessor} + follower) | 0x800u;
    // Example: predecessor 0 and follower 65 give h = 2113, its square is 4464769, shifted right
    // by 6 that is 69762, and the low 12 bits are 130. Only the sum counts, so predecessor 1 with
    // follower 64 lands on 130 too and has to be chained.
    return static_cast<std::uint16_t>(((h * h) >> 6) & 0xFFFu);
}

std::uint16_t LZW_TCodeTable::free_position_after(std::uint16_t last_of_chain) const
{
    // Starts 101 places further and wraps at 4096: after position 4090 the search begins at 95.
    // The loop ends only if some entry is free, which add_string checks before calling.
    std::uint16_t position = (last_of_chain + 101) & 0xFFF;
    while (entries_[position].used)
        position = (position + 1) & 0xFFF;
    return position;
}

std::uint16_t LZW_TCodeTable::add_string(std::uint16_t predecessor, std::uint8_t follower)
{
    // A full table is not an error: the string is simply not added.
    if (free_entries_ == 0)
        return lzw::no_code;
    std::uint16_t position = hash_position(predecessor, follower);
    if (entries_[position].used)
    {
        // The occupied position may belong to a chain that began at another hash value. Appending
        // to the end of that chain still works, since find starts at the same position and follows
        // the same links.
        std::uint16_t last = position;
        while (entries_[last].next != lzw::no_code)
            last = entries_[last].next;
        position = free_position_after(last);
        entries_[last].next = position;
    }
    LZW_TEntry& entry = entries_[position];
    entry.used = true;
    entry.predecessor = predecessor;
    entry.follower = follower;
    --free_entries_;
    return position;
}

std::uint16_t LZW_TCodeTable::find(std::uint16_t predecessor, std::uint8_t follower) const
{
    std::uint16_t position = hash_position(predecessor, follower);
    // add_string takes the hash position itself whenever it is free, so an unused one means that
    // no string with this hash is in the table.
    if (!entries_[position].used)
        return lzw::no_code;
    while (position != lzw::no_code)
    {
        const LZW_TEntry& entry = entries_[position];
        if (entry.used && entry.predecessor == predecessor && entry.follower == follower)
            return position;
        position = entry.next;
    }
    return lzw::no_code;
}

// ---------------------------------------------------------------- header

namespace
{
std::string_view field_text(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    const std::string_view field(start, lzw::number_field_length);
    // The field need not end with a NUL: without one, find gives npos and the full field length is
    // kept.
    return field.substr(0, field.find('\0'));
}

std::optional<long long> parse_version(std::string_view field)
{
    // Spaces are dropped wherever they stand, so "- 12" reads as -12. parse_size is stricter: it
    // trims only the ends, and a space between digits or a sign makes it fail.
    std::string text;
    for (const char c : field)
        if (c != ' ')
            text += c;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        i = 1;
    // Catches an empty field as well as a sign without digits.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0'); // at most 11 digits: no overflow
    }
    return negative ? -value : value;
}

std::optional<std::uint64_t> parse_size(std::string_view field)
{
    const auto first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto last = field.find_last_not_of(' ');
    const std::string_view digits = field.substr(first, last - first + 1);
    std::uint64_t value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}
} // namespace

LZW_THeaderCheck check_compressed_header(std::span<const std::uint8_t> bytes, LZW_THeader& header)
{
    // Must come first: the signature comparison and both number fields read at fixed offsets
    // inside these bytes.
    if (bytes.size() < lzw::header_size)
        return LZW_THeaderCheck::invalid;
    const std::size_t signature_length = std::strlen(lzw::signature);
    if (std::memcmp(bytes.data(), lzw::signature, signature_length) != 0)
        return LZW_THeaderCheck::invalid;
    const auto version = parse_version(field_text(bytes, lzw::version_offset));
    if (!version)
        return LZW_THeaderCheck::strange_version;
    if (*version > lzw::max_version)
        return LZW_THeaderCheck::unusable_version;
    const auto size = parse_size(field_text(bytes, lzw::size_offset));
    if (!size)
        return LZW_THeaderCheck::invalid;
    // The header is filled only after every check has passed, so on any other result the caller's
    // header is unchanged.
    header.version = *version;
    header.uncompressed_size = *size;
    return LZW_THeaderCheck::valid;
}

// ---------------------------------------------------------------- decoder

void LZW_TCompressor::start(std::span<std::uint8_t> output, std::size_t position)
{
    table_.build();
    output_ = output;
    output_position_ = position;
    input_ = {};
    input_position_ = 0;
    pending_half_byte_ = lzw::no_code;
    previous_code_ = lzw::no_code;
    last_first_character_ = 0;
    first_code_read_ = false;
    error_ = lzw::no_error;
}

// Codes have 12 bits, two in three bytes. The bytes 12 34 56 (hex) give 123 first and leave the
// half byte 4 pending, then 456. The pending half survives the end of a block, and a byte beyond
// the input counts as 0.
std::uint16_t LZW_TCompressor::read_code()
{
    const auto next_byte = [this]() -> std::uint16_t
    { return input_position_ < input_.size() ? input_[input_position_++] : 0; };
    const std::uint16_t a = next_byte();
    if (pending_half_byte_ == lzw::no_code)
    {
        const std::uint16_t b = next_byte();
        pending_half_byte_ = b & 0x0F;
        return static_cast<std::uint16_t>((a << 4) | (b >> 4));
    }
    const auto code = static_cast<std::uint16_t>((pending_half_byte_ << 8) | a);
    pending_half_byte_ = lzw::no_code;
    return code;
}

bool LZW_TCompressor::put_byte(std::uint8_t byte)
{
    // More data than the header announced: the block is never written past its end.
    if (output_position_ >= output_.size())
    {
        // Setting the error also ends the loop in decode_block.
        error_ = lzw::error_decompress;
        return false;
    }
    output_[output_position_++] = byte;
    return true;
}

void LZW_TCompressor::decode_code(std::uint16_t code)
{
    // The KwKwK case: the code being defined is the previous string plus its first character.
    const bool undefined = !table_.entry(code).used;
    // An undefined code can't be looked up, so the previous string is walked instead and its first
    // character is added at the end. After "AB" such a code yields "ABA".
    std::uint16_t position = undefined ? previous_code_ : code;

    // The table links a string from its last byte back to its first, so the bytes are stacked and
    // written in reverse. For "ABC" the stack receives C and B, and the walk stops at A, which
    // makes depth 2 and length 3.
    std::size_t depth = 0;
    while (table_.entry(position).predecessor != lzw::no_code)
    {
        // Also ends a cycle that corrupt data can build into the table.
        if (depth == lzw::stack_size)
        {
            GLB_message("Compression Stack full", mb::icon_stop);
            error_ = lzw::error_decompress;
            return;
        }
        stack_[depth++] = table_.entry(position).follower;
        position = table_.entry(position).predecessor;
    }
    std::uint8_t first_character = table_.entry(position).follower;
    const std::size_t length = depth + 1 + (undefined ? 1 : 0);
    // The position is compared first because the subtraction is unsigned and would wrap if the
    // position lay past the end.
    if (output_position_ <= output_.size() && output_.size() - output_position_ >= length)
    {
        // The whole string fits: copied without a check per byte.
        std::uint8_t* out = output_.data() + output_position_;
        *out++ = first_character;
        while (depth > 0)
            *out++ = stack_[--depth];
        if (undefined)
            *out = last_first_character_;
        output_position_ += length;
    }
    else
    {
        // Written up to the block's end, where put_byte stops with the error.
        if (!put_byte(first_character))
            return;
        while (depth > 0)
            if (!put_byte(stack_[--depth]))
                return;
        if (undefined && !put_byte(last_first_character_))
            return;
    }
    if (undefined)
        first_character = last_first_character_;
    // Each code after the first defines one new string: the previous string plus the first
    // character of this one. Once the table is full it stays as it is, and the remaining codes are
    // decoded with the strings it holds.
    if (table_.free_entries() > 0)
        table_.add_string(previous_code_, first_character);
    last_first_character_ = first_character;
    previous_code_ = code;
}

int LZW_TCompressor::decode_block(std::span<const std::uint8_t> input)
{
    // An error is kept until the next start, so later blocks are refused without being decoded.
    if (error_ != lzw::no_error)
        return error_;
    // Two bytes hold one whole code and three hold two, but a single byte left over can't complete
    // a code from a fresh start.
    if (input.size() % 3 == 1)
    {
        GLB_message("Compression: error 1", mb::icon_stop);
        error_ = lzw::error_decompress;
        return error_;
    }
    input_ = input;
    input_position_ = 0;
    // The first code of the stream has no previous string, so it only writes its one byte and
    // defines nothing. The flag outlasts the block, so this happens once per start.
    if (!first_code_read_ && !input_.empty())
    {
        first_code_read_ = true;
        previous_code_ = read_code();
        last_first_character_ = table_.entry(previous_code_).follower;
        put_byte(last_first_character_);
    }
    while (input_position_ < input_.size() && error_ == lzw::no_error)
        decode_code(read_code());
    // Drops the view of the caller's buffer, which may be reused or gone after the return.
    input_ = {};
    return error_;
}

// ---------------------------------------------------------------- files

namespace
{
constexpr const char* context = "read_compressed_file_into_memory(): ";

void show(const std::string& text, int flags)
{
    GLB_message(text, flags);
}

// Where the compressed bytes come from: a file or memory.
class TCompressedInput
{
  public:
    virtual ~TCompressedInput() = default;
    // Reads up to count bytes; returns the number read, or nullopt after a read error.
    virtual std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual std::uint64_t bytes_left() const = 0;
};

// Reading can't fail here; at the end of the data the count is 0.
class TMemoryInput final : public TCompressedInput
{
  public:
    explicit TMemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override
    {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        std::copy_n(bytes_.data() + position_, n, buffer);
        position_ += n;
        return n;
    }
    std::uint64_t bytes_left() const override { return bytes_.size() - position_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

struct TFileCloser
{
    // unique_ptr calls this only for a pointer that is not null, so fclose is never given a null
    // file.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePointer = std::unique_ptr<std::FILE, TFileCloser>;

class TFileInput final : public TCompressedInput
{
  public:
    TFileInput(TFilePointer file, std::uint64_t size, bool report_read_errors)
        : file_(std::move(file)), left_(size), report_read_errors_(report_read_errors)
    {
    }
    // The format's read_bytes_from_file: a read error shows its message unless the caller
    // handles it itself.
    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override
    {
        const std::size_t n = std::fread(buffer, 1, count, file_.get());
        // A short count alone is just the end of the file; only ferror makes it a failure.
        if (n < count && std::ferror(file_.get()))
        {
            if (report_read_errors_)
                show("read_bytes_from_file(): read error", mb::icon_stop);
            return std::nullopt;
        }
        // left_ comes from the size at opening. If the file has grown since, more bytes than that
        // can arrive, and the limit keeps the unsigned count from wrapping.
        left_ -= std::min<std::uint64_t>(left_, n);
        return n;
    }
    std::uint64_t bytes_left() const override { return left_; }

  private:
    TFilePointer file_;
    std::uint64_t left_;
    bool report_read_errors_;
};

// Opens a plain file for reading; anything else (missing, a folder, a pipe) cannot be opened.
std::optional<TFileInput> open_input_file(const std::string& file_name, bool report_read_errors)
{
    std::error_code ec;
    // The error_code forms are used so that a bad path gives nullopt and not an exception.
    if (!std::filesystem::is_regular_file(file_name, ec))
        return std::nullopt;
    const std::uint64_t size = std::filesystem::file_size(file_name, ec);
    if (ec)
        return std::nullopt;
    TFilePointer file(std::fopen(file_name.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    return TFileInput(std::move(file), size, report_read_errors);
}

// Reads and checks the header; returns the error code.
int read_header(TCompressedInput& input, bool show_messages, LZW_THeader& header)
{
    std::uint8_t bytes[lzw::header_size];
    const auto got = input.read(bytes, lzw::header_size);
    if (!got)
        return lzw::error_read;
    // A file shorter than the header gives a shorter span, which the check reports as invalid.
    switch (check_compressed_header(std::span(bytes, *got), header))
    {
    case LZW_THeaderCheck::valid:
        return lzw::no_error;
    case LZW_THeaderCheck::strange_version:
        if (show_messages)
            show("strange error in compressed file!", mb::icon_stop);
        break;
    case LZW_THeaderCheck::unusable_version:
        if (show_messages)
            show("version of compressed file can not be used!", mb::icon_stop);
        break;
    case LZW_THeaderCheck::invalid:
        break;
    }
    return lzw::error_header;
}

// The most bytes a stream of this length can yield: each code stands for at most the longest
// string plus, in the KwKwK case, one more byte. A header promising more is corrupt.
std::uint64_t most_bytes_of_stream(std::uint64_t stream_length)
{
    // Five bytes make 3 codes and six make 4. A remainder of one byte adds none, as decode_block
    // refuses it.
    const std::uint64_t codes = stream_length / 3 * 2 + (stream_length % 3 == 2 ? 1 : 0);
    return codes * (lzw::max_string_length + 1);
}

int decompress_stream(TCompressedInput& input, TMemoryBlock& block)
{
    LZW_TCompressor compressor;
    // Decoding starts at 2, behind the two marker bytes that allocate_block writes.
    compressor.start(block, 2);
    std::uint8_t buffer[lzw::input_block_size];
    while (input.bytes_left() > 0)
    {
        const auto got = input.read(buffer, lzw::input_block_size);
        if (!got)
            return lzw::error_read;
        // Ends the loop when a file turns out shorter than its size at opening; bytes_left would
        // then never reach 0.
        if (*got == 0)
            break;
        if (compressor.decode_block(std::span(buffer, *got)) != lzw::no_error)
            return compressor.error();
    }
    // Too little data is reported but still counts as success: the rest of the block keeps the
    // zeros from its allocation.
    if (compressor.output_position() < block.size())
        show(std::string(context) + "less bytes than expected!", mb::icon_stop);
    return lzw::no_error;
}

// The block for the header's size, or the error that prevents it.
int allocate_block(std::uint64_t size, std::uint64_t stream_length, TMemoryBlock& block)
{
    if (size > lzw::max_uncompressed_size)
        return lzw::error_memory;
    // Checked before allocating, so a damaged size field in a small file can't claim a large
    // block.
    if (size > most_bytes_of_stream(stream_length))
        return lzw::error_decompress;
    try
    {
        // Two bytes more than the data: a size of 10 gives a block of 12 with the data at 2 to 11.
        block.assign(static_cast<std::size_t>(size) + 2, 0);
    }
    catch (const std::bad_alloc&)
    {
        return lzw::error_memory;
    }
    block[0] = 'C';
    block[1] = 'F';
    return lzw::no_error;
}

// Everything after the file is open: header, block, decoding, and the closing messages.
int decompress_input(TCompressedInput& input, bool show_messages, TMemoryBlock& block)
{
    // After a header error the block is therefore empty. After a decoding error it keeps its full
    // size with whatever was written so far.
    block.clear();
    LZW_THeader header;
    if (const int error = read_header(input, show_messages, header); error != lzw::no_error)
    {
        if (show_messages)
            show(std::string(context) + "error", mb::ok);
        return error;
    }
    // bytes_left is the length of the code stream alone only because read_header has already
    // consumed the header.
    int error = allocate_block(header.uncompressed_size, input.bytes_left(), block);
    // This message appears even when show_messages is false, and the next one leaves out memory
    // errors so that they are not described twice.
    if (error == lzw::error_memory)
        show(std::string(context) + "Memory Allocation Error", mb::icon_stop);
    if (error == lzw::no_error)
        error = decompress_stream(input, block);
    if (error != lzw::no_error && error != lzw::error_memory && show_messages)
        show(std::string(context) + "error when decompressing", mb::icon_stop);
    if (error != lzw::no_error && show_messages)
        show(std::string(context) + "error", mb::ok);
    return error;
}
} // namespace

bool is_compressed_data(std::span<const std::uint8_t> file_bytes)
{
    LZW_THeader header;
    // Only the header is judged, not the codes after it. The length is limited because first must
    // not be asked for more bytes than the span has.
    return check_compressed_header(file_bytes.first(std::min(file_bytes.size(), lzw::header_size)),
                                   header) == LZW_THeaderCheck::valid;
}

bool is_compressed_file(const std::string& file_name)
{
    auto input = open_input_file(file_name, false);
    if (!input)
        return false;
    std::uint8_t bytes[lzw::header_size];
    const auto got = input->read(bytes, lzw::header_size);
    // A read error counts as not compressed, and it shows no message because the input was opened
    // with reporting off.
    return got && is_compressed_data(std::span(bytes, *got));
}

int read_compressed_data_into_memory(std::span<const std::uint8_t> file_bytes, bool show_messages,
                                     TMemoryBlock& block)
{
    TMemoryInput input(file_bytes);
    return decompress_input(input, show_messages, block);
}

int read_compressed_file_into_memory(const std::string& file_name, bool show_messages,
                                     TMemoryBlock& block)
{
    // Cleared here too, so that a file that can't be opened doesn't leave the caller with old
    // contents.
    block.clear();
    auto input = open_input_file(file_name, true);
    if (!input)
    {
        if (show_messages)
        {
            show("open_in_and_out_files(): error opening file \"" + file_name + "\" for input.",
                 mb::icon_stop);
            show(std::string(context) + "file open error", mb::ok);
        }
        return lzw::error_open;
    }
    return decompress_input(*input, show_messages, block);
}

} // namespace velmora
