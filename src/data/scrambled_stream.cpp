/*
 * Holds a whole file or byte vector in memory and serves it through a read position. Loading a
 * file ends in loading its bytes, which replaces the buffer, rewinds and unscrambles marked data,
 * so reads see the result without its marker.
 */
#include "data/scrambled_stream.h"

#include "data/format_constants.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace velmora
{

std::size_t TOptionallyScrambleMemoryStream::marker_length()
{
    static const std::size_t length = std::strlen(disc_format::picture_scramble_marker);
    return length;
}

void TOptionallyScrambleMemoryStream::load_from_file(const std::string& file_name)
{
    std::error_code ec;
    // Only plain files: a folder or a pipe would fail or block instead of giving a picture.
    const bool plain_file = std::filesystem::is_regular_file(file_name, ec);
    // A failed size query sets ec, which keeps the file closed below, so its error value never
    // reaches the resize.
    const std::uintmax_t size = plain_file ? std::filesystem::file_size(file_name, ec) : 0;
    std::ifstream in;
    if (plain_file && !ec)
        in.open(file_name, std::ios::binary);
    if (!in.is_open())
        throw TStreamError("Cannot open file \"" + file_name + "\".");
    // Reading into a local buffer leaves the earlier contents and position intact when loading
    // throws.
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        throw TStreamError("Not enough memory to read \"" + file_name + "\".");
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        throw TStreamError("Error reading file \"" + file_name + "\".");
    load_from_bytes(std::move(bytes));
}

void TOptionallyScrambleMemoryStream::load_from_bytes(std::vector<std::uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    position_ = 0;
    unscramble_if_marked();
}

void TOptionallyScrambleMemoryStream::unscramble_if_marked()
{
    const std::size_t length = marker_length();
    // Data no longer than the marker stays as it is, even when it equals the marker.
    if (bytes_.size() <= length ||
        std::memcmp(bytes_.data(), disc_format::picture_scramble_marker, length) != 0)
        return;
    // Inverting twice restores a byte (0x0F, 0xF0, 0x0F). Positions count from the marker's end,
    // so the marker is erased only afterwards.
    for (std::size_t i = length; i < bytes_.size(); i += disc_format::picture_stride)
        bytes_[i] = static_cast<std::uint8_t>(~bytes_[i]);
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
}

void TOptionallyScrambleMemoryStream::set_position(std::size_t position)
{
    position_ = std::min(position, bytes_.size());
}

std::size_t TOptionallyScrambleMemoryStream::read(void* buffer, std::size_t count)
{
    // With 10 bytes and position 8, a request for 5 gives 2. The position must not exceed the
    // size, or this unsigned subtraction would wrap.
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

} // namespace velmora
