#pragma once
// Writing the program's compressed file format (header + 12-bit hashed LZW code stream), so that
// read_compressed_file_into_memory reads the data back byte for byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::writers
{

// The codes of data in the scheme. No code stands for a string longer than the reader's stack
// allows (lzw::max_string_length), so every stream decodes exactly.
std::vector<std::uint16_t> lzw_encode(std::span<const std::uint8_t> data);

// Packs 12-bit codes two into three bytes; an odd last code takes two bytes.
std::vector<std::uint8_t> lzw_pack_codes(std::span<const std::uint16_t> codes);

// The 63-byte header: signature, version field (written right-aligned in its 11 characters, so
// tests can give odd forms such as "1 0 0") and the uncompressed size.
std::vector<std::uint8_t> compressed_file_header(std::uint64_t uncompressed_size,
                                                 const std::string& version_field = "1");

// Header and code stream of data: a complete compressed file.
std::vector<std::uint8_t> compress_to_file_bytes(std::span<const std::uint8_t> data);

// Writes a complete compressed file of data (temporary file, then rename).
// Throws std::runtime_error when it cannot write.
void write_compressed_file(const std::string& path, std::span<const std::uint8_t> data);

} // namespace velmora::writers
