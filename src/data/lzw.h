#pragma once
// The program's own compressed file format: a 63-byte text header and a 12-bit LZW code stream
// in the classic hashed scheme, where a code is the position of its string in a 4096-entry hash
// table (no clear code, no width change; the table stops growing when full). The program only
// reads it; tools/writers/lzw_compressor.h writes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora
{

// A block of memory handed to the picture loader ("CF" followed by the file before compression).
using TMemoryBlock = std::vector<std::uint8_t>;

namespace lzw
{
// Error codes of the format's operations.
inline constexpr int no_error = 0;
inline constexpr int error_open = 991;
inline constexpr int error_header = 992;
inline constexpr int error_read = 993;
inline constexpr int error_memory = 994;
inline constexpr int error_decompress = 995;

// File layout.
inline constexpr std::size_t header_size = 63;
inline constexpr const char* signature = "Tolvek's compression format";
inline constexpr std::size_t signature_field_length = 41;
inline constexpr std::size_t version_offset = 41;
inline constexpr std::size_t size_offset = 52;
inline constexpr std::size_t number_field_length = 11;
inline constexpr long long max_version = 100;

// The code table and the decoding limits.
inline constexpr std::size_t table_size = 4096;
inline constexpr std::uint16_t no_code = 0xFFFF;
inline constexpr std::size_t input_block_size = 1998; // a multiple of 3: whole code pairs
inline constexpr std::size_t stack_size = 1000;
// The longest string a code may stand for: the stack holds all bytes but the first.
inline constexpr std::size_t max_string_length = stack_size + 1;
// Blocks larger than this are refused like a failed allocation (maps are a few megabytes).
inline constexpr std::uint64_t max_uncompressed_size = 256u * 1024u * 1024u;
} // namespace lzw

struct LZW_TEntry
{
    bool used = false;
    std::uint16_t predecessor = lzw::no_code;
    std::uint8_t follower = 0;
    std::uint16_t next = lzw::no_code; // next entry of the same hash chain
};

// The 4096-entry string table shared by the decoder and the writer.
class LZW_TCodeTable
{
  public:
    LZW_TCodeTable() { build(); }

    // Empties the table and adds the 256 single-byte strings.
    void build();
    // Adds the string predecessor + follower at its hashed position and returns that position;
    // returns lzw::no_code (adding nothing) when the table is full.
    std::uint16_t add_string(std::uint16_t predecessor, std::uint8_t follower);
    // The code of predecessor + follower, or lzw::no_code when the table does not hold it.
    std::uint16_t find(std::uint16_t predecessor, std::uint8_t follower) const;

    const LZW_TEntry& entry(std::uint16_t code) const { return entries_[code & 0xFFF]; }
    std::size_t free_entries() const { return free_entries_; }

    // The mid-square hash of the scheme: the first position tried for a string.
    static std::uint16_t hash_position(std::uint16_t predecessor, std::uint8_t follower);

  private:
    std::uint16_t free_position_after(std::uint16_t last_of_chain) const;

    std::array<LZW_TEntry, lzw::table_size> entries_{};
    std::size_t free_entries_ = lzw::table_size;
};

// The header fields after a successful check.
struct LZW_THeader
{
    long long version = 0;
    std::uint64_t uncompressed_size = 0;
};

enum class LZW_THeaderCheck
{
    valid,
    invalid,         // too short, wrong signature or unreadable size
    strange_version, // the version field is not a number
    unusable_version // the version is above lzw::max_version
};

// Checks the first bytes of a file (at least lzw::header_size of them for a valid header).
LZW_THeaderCheck check_compressed_header(std::span<const std::uint8_t> bytes, LZW_THeader& header);

// Holds the code table and the state of one decompression; the state carries over from one
// input block to the next. Output goes into a caller's buffer and never past its end.
class LZW_TCompressor
{
  public:
    // Starts a file: builds the table; decoded bytes go to output[position..] up to output's end.
    void start(std::span<std::uint8_t> output, std::size_t position);
    // Decodes one input block of the code stream (blocks of lzw::input_block_size, the last one
    // possibly shorter). Returns lzw::no_error or lzw::error_decompress; after an error the
    // compressor decodes nothing further. Shows "Compression: error 1" or
    // "Compression Stack full" (stop icon) as the format demands.
    int decode_block(std::span<const std::uint8_t> input);

    std::size_t output_position() const { return output_position_; }
    int error() const { return error_; }

  private:
    std::uint16_t read_code();
    bool put_byte(std::uint8_t byte);
    void decode_code(std::uint16_t code);

    LZW_TCodeTable table_;
    std::span<std::uint8_t> output_;
    std::size_t output_position_ = 0;
    std::span<const std::uint8_t> input_;
    std::size_t input_position_ = 0;
    std::uint16_t pending_half_byte_ = lzw::no_code;
    std::array<std::uint8_t, lzw::stack_size> stack_{};
    std::uint16_t previous_code_ = lzw::no_code;
    std::uint8_t last_first_character_ = 0;
    bool first_code_read_ = false;
    int error_ = lzw::no_error;
};

// True when the file exists and its header is valid. Shows nothing.
bool is_compressed_file(const std::string& file_name);
// The same test for a file's bytes held in memory.
bool is_compressed_data(std::span<const std::uint8_t> file_bytes);

// Decompresses a whole file into block: "C", "F", then the data before compression (the block is
// uncompressed size + 2 bytes, zero where the stream falls short). Returns the error code
// (lzw::no_error on success). Messages as the format demands; show_messages switches off those
// that are optional.
int read_compressed_file_into_memory(const std::string& file_name, bool show_messages,
                                     TMemoryBlock& block);
// The same for a compressed file's bytes held in memory (used by the file form and the fuzzer).
int read_compressed_data_into_memory(std::span<const std::uint8_t> file_bytes, bool show_messages,
                                     TMemoryBlock& block);

} // namespace velmora
