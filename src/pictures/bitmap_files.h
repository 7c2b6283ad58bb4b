#pragma once
// Reading bitmap files (plain .bmp, or in the program's compressed file format) into a packed
// bitmap block. Run-length 8-bit bitmaps come out expanded.

#include "pictures/packed_dib.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmora
{

// Result codes of the readers.
namespace bitmap_load
{
inline constexpr int ok = 0;
inline constexpr int cannot_open = 1;   // the file cannot be opened or its file header read
inline constexpr int not_a_bitmap = 2;  // no "BM", or an info header no bitmap has
inline constexpr int read_error = 3;    // the rest of the file cannot be read
inline constexpr int out_of_memory = 4; // no memory, or a bitmap over dib::max_pixels
inline constexpr int signature = 19778; // "BM" as a 16-bit value
// Larger files are refused like a failed allocation.
inline constexpr std::uint64_t max_file_size = 512u * 1024u * 1024u;
} // namespace bitmap_load

// Reads a bitmap file: the block gets everything after the 14-byte file header. A header with
// biSizeImage 0 gets the size of its rows. On failure the block is empty, and with show_messages
// the failure is shown (stop icon). A run-length bitmap is expanded; when the expansion has no
// memory, the compressed block is kept and the result is still ok.
int load_bitmap_file(const std::string& file_name, bool show_messages, TMemoryBlock& block);
// The same for a file's bytes held in memory; file_name is only for the messages.
int load_bitmap_data(std::span<const std::uint8_t> file_bytes, const std::string& file_name,
                     bool show_messages, TMemoryBlock& block);

// Reads a bitmap file that may be in the compressed file format: such a file is decompressed
// into a "CF" block (the compressed format's error codes 991..995 on failure) and its bitmap
// checked and expanded like a plain one; any other file is read by load_bitmap_file.
int load_dib_file(const std::string& file_name, bool show_messages, TMemoryBlock& block);
int load_dib_data(std::span<const std::uint8_t> file_bytes, const std::string& file_name,
                  bool show_messages, TMemoryBlock& block);

} // namespace velmora
