/*
 * Compresses data with LZW and wraps it in the program's file format. The data passes through
 * lzw_encode, which yields 12-bit codes, and lzw_pack_codes, which makes bytes of them;
 * compress_to_file_bytes puts the header in front and write_compressed_file stores the result.
 */
#include "writers/lzw_compressor.h"

#include "data/lzw.h"
#include "writers/binary_file_writer.h"

#include <cstring>
#include <stdexcept>

namespace velmora::writers
{

// Takes the longest known string at each step, emits its code and adds that string plus the next
// byte to the table. Four equal bytes "aaaa" give three codes: a, aa, a.
std::vector<std::uint16_t> lzw_encode(std::span<const std::uint8_t> data)
{
    std::vector<std::uint16_t> codes;
    if (data.empty())
        return codes;
    LZW_TCodeTable table;
    std::uint16_t current = table.find(lzw::no_code, data[0]);
    std::size_t length = 1;
    for (std::size_t i = 1; i < data.size(); ++i)
    {
        const std::uint8_t c = data[i];
        // At the length limit the lookup is skipped and counts as a miss, which forces the code
        // out even if the table knows a longer string.
        const std::uint16_t longer =
            length < lzw::max_string_length ? table.find(current, c) : lzw::no_code;
        if (longer != lzw::no_code)
        {
            current = longer;
            ++length;
            continue;
        }
        // The reader adds the same string, at the same place, when it reads the next code.
        codes.push_back(current);
        table.add_string(current, c);
        current = table.find(lzw::no_code, c);
        length = 1;
    }
    // The last string still waits for its code. No byte follows it, so nothing is added to the
    // table.
    codes.push_back(current);
    return codes;
}

std::vector<std::uint8_t> lzw_pack_codes(std::span<const std::uint16_t> codes)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(codes.size() * 3 / 2 + 2);
    std::size_t i = 0;
    for (; i + 1 < codes.size(); i += 2)
    {
        const unsigned first = codes[i] & 0xFFFu;
        const unsigned second = codes[i + 1] & 0xFFFu;
        // The codes 0xABC and 0x123 become the bytes AB C1 23: the middle byte holds the low four
        // bits of the first and the high four of the second.
        bytes.push_back(static_cast<std::uint8_t>(first >> 4));
        bytes.push_back(static_cast<std::uint8_t>(((first & 0xFu) << 4) | (second >> 8)));
        bytes.push_back(static_cast<std::uint8_t>(second & 0xFFu));
    }
    if (i < codes.size())
    {
        // The unused low half of the final byte is zero, so a lone 0xABC becomes AB C0.
        const unsigned last = codes[i] & 0xFFFu;
        bytes.push_back(static_cast<std::uint8_t>(last >> 4));
        bytes.push_back(static_cast<std::uint8_t>((last & 0xFu) << 4));
    }
    return bytes;
}

namespace
{
// Writes text right-aligned into an 11-character field of the header.
void put_field(std::vector<std::uint8_t>& header, std::size_t offset, const std::string& text)
{
    if (text.size() > lzw::number_field_length)
        throw std::invalid_argument("header field too long: " + text);
    // The text ends at the field's last character and blanks fill the rest, so "1" gets ten blanks
    // before it.
    const std::size_t start = offset + lzw::number_field_length - text.size();
    std::memset(header.data() + offset, ' ', lzw::number_field_length);
    std::memcpy(header.data() + start, text.data(), text.size());
}
} // namespace

std::vector<std::uint8_t> compressed_file_header(std::uint64_t uncompressed_size,
                                                 const std::string& version_field)
{
    // Bytes that no later step writes stay zero. The signature is copied without its terminating
    // NUL.
    std::vector<std::uint8_t> header(lzw::header_size, 0);
    std::memcpy(header.data(), lzw::signature, std::strlen(lzw::signature));
    put_field(header, lzw::version_offset, version_field);
    put_field(header, lzw::size_offset, std::to_string(uncompressed_size));
    return header;
}

std::vector<std::uint8_t> compress_to_file_bytes(std::span<const std::uint8_t> data)
{
    // The header records the size before compression. Empty data yields no codes, so the file is
    // then the header alone.
    std::vector<std::uint8_t> bytes = compressed_file_header(data.size());
    const std::vector<std::uint8_t> stream = lzw_pack_codes(lzw_encode(data));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

void write_compressed_file(const std::string& path, std::span<const std::uint8_t> data)
{
    write_whole_file(path, compress_to_file_bytes(data));
}

} // namespace velmora::writers
