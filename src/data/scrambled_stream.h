#pragma once
// A memory stream for the photographs of the disc, which may be stored scrambled: the marker
// "Scrambled", then the picture with every picture_stride-th byte inverted.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora
{

// Raised when a file cannot be read into a stream.
class TStreamError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class TOptionallyScrambleMemoryStream
{
  public:
    // Loads the whole file, unscrambling it when it carries the marker; the position is 0.
    // Throws TStreamError when the file cannot be read.
    void load_from_file(const std::string& file_name);
    // The same for a file's bytes already in memory.
    void load_from_bytes(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

    std::size_t position() const { return position_; }
    // Positions past the end are clamped to the end.
    void set_position(std::size_t position);
    // Copies up to count bytes from the position on and advances; returns the number copied.
    std::size_t read(void* buffer, std::size_t count);

    // The length of the marker, taken from its text once.
    static std::size_t marker_length();

  private:
    void unscramble_if_marked();

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace velmora
