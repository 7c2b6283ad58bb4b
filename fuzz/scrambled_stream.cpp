// The optionally scrambled picture stream on arbitrary file contents.
#include "data/scrambled_stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::TOptionallyScrambleMemoryStream stream;
    stream.load_from_bytes(std::vector<std::uint8_t>(data, data + size));
    const std::size_t marker = velmora::TOptionallyScrambleMemoryStream::marker_length();
    // Unscrambling only ever removes the marker.
    if (stream.size() != size && stream.size() + marker != size)
        __builtin_trap();
    std::vector<std::uint8_t> copy(stream.size());
    stream.set_position(size / 3);
    stream.read(copy.data(), copy.size());
    return 0;
}
