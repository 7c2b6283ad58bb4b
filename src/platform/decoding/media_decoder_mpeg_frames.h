#pragma once
// The frames of an MPEG audio layer 3 stream in a file, found by walking their headers without
// decoding: what the sound decoder needs for an exact length and for seeking straight to a
// frame in a long file.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

struct TMpegFrames
{
    int sample_rate = 0;
    int samples_per_frame = 0;
    // File offset of each whole frame, in order.
    std::vector<std::int64_t> offsets;
};

// Walks the frames from begin (the first frame) up to end (exclusive; the end of the data or of
// the file). A frame running past end is not counted; bytes that are no frame (a damaged
// stretch, a tag at the end) are skipped to the next run of frames. False when begin holds no
// frame of layer 3.
bool MPEG_find_frames(const std::string& path, std::int64_t begin, std::int64_t end,
                      TMpegFrames& frames);

// One frame header (4 bytes); false when it is none of layer 3 (or free format).
struct TMpegFrameHeader
{
    int version = 0; // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int sample_rate = 0;
    int samples_per_frame = 0;
    int frame_bytes = 0;
};
bool MPEG_parse_frame_header(const std::uint8_t* bytes, TMpegFrameHeader& header);

} // namespace velmora
