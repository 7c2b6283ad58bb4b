// Walking MPEG audio layer 3 frame headers: each header gives its frame's length, so the frames
// of a long file are counted by reading the file once, in big blocks, without decoding.

#include "platform/decoding/media_decoder_mpeg_frames.h"

#include <algorithm>
#include <fstream>

namespace velmora
{

namespace
{
// kbit/s by bitrate index, for MPEG-1 and for MPEG-2/2.5 (layer 3).
constexpr int bitrates_v1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int bitrates_v2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int sample_rates_v1[3] = {44100, 48000, 32000};

// A window on the file, moved forward in big blocks.
class BlockReader
{
  public:
    BlockReader(const std::string& path, std::int64_t end) : in_(path, std::ios::binary), end_(end)
    {
    }
    bool good() const { return static_cast<bool>(in_); }
    // The n bytes at pos, or nullptr when they lie past the end.
    const std::uint8_t* at(std::int64_t pos, std::size_t n)
    {
        if (pos < 0 || pos + static_cast<std::int64_t>(n) > end_)
            return nullptr;
        if (pos < start_ || pos + static_cast<std::int64_t>(n) > start_ + size_)
            load(pos);
        if (pos + static_cast<std::int64_t>(n) > start_ + size_)
            return nullptr;
        return block_.data() + (pos - start_);
    }

  private:
    static constexpr std::int64_t block_bytes = 256 * 1024;
    void load(std::int64_t pos)
    {
        block_.resize(static_cast<std::size_t>(std::min(block_bytes, end_ - pos)));
        in_.clear();
        in_.seekg(pos);
        in_.read(reinterpret_cast<char*>(block_.data()),
                 static_cast<std::streamsize>(block_.size()));
        start_ = pos;
        size_ = in_.gcount();
    }
    std::ifstream in_;
    std::int64_t end_;
    std::vector<std::uint8_t> block_;
    std::int64_t start_ = 0;
    std::int64_t size_ = 0;
};

bool same_stream(const TMpegFrameHeader& a, const TMpegFrameHeader& b)
{
    return a.version == b.version && a.sample_rate == b.sample_rate;
}

// A header at pos of the stream's kind.
bool header_at(BlockReader& reader, std::int64_t pos, const TMpegFrameHeader& kind,
               TMpegFrameHeader& header)
{
    const std::uint8_t* bytes = reader.at(pos, 4);
    return bytes && MPEG_parse_frame_header(bytes, header) && same_stream(header, kind);
}

// After bytes that were no frame, a header counts only when its frame is followed by another
// header or ends exactly at the end: a frame, not a chance pattern inside the damage.
bool run_starts_at(BlockReader& reader, std::int64_t pos, std::int64_t end,
                   const TMpegFrameHeader& kind, const TMpegFrameHeader& header)
{
    const std::int64_t next = pos + header.frame_bytes;
    TMpegFrameHeader following;
    return next == end || header_at(reader, next, kind, following);
}
} // namespace

bool MPEG_parse_frame_header(const std::uint8_t* b, TMpegFrameHeader& header)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    const int version_bits = (b[1] >> 3) & 3;
    const int layer_bits = (b[1] >> 1) & 3;
    const int bitrate_index = b[2] >> 4;
    const int rate_index = (b[2] >> 2) & 3;
    if (version_bits == 1 || layer_bits != 1 || rate_index == 3)
        return false;
    const bool v1 = version_bits == 3;
    const int kbps = v1 ? bitrates_v1[bitrate_index] : bitrates_v2[bitrate_index];
    if (kbps == 0)
        return false;
    header.version = v1 ? 1 : (version_bits == 2 ? 2 : 25);
    header.sample_rate = sample_rates_v1[rate_index] / (v1 ? 1 : (version_bits == 2 ? 2 : 4));
    header.samples_per_frame = v1 ? 1152 : 576;
    const int padding = (b[2] >> 1) & 1;
    header.frame_bytes = (v1 ? 144 : 72) * kbps * 1000 / header.sample_rate + padding;
    return true;
}

bool MPEG_find_frames(const std::string& path, std::int64_t begin, std::int64_t end,
                      TMpegFrames& frames)
{
    frames = {};
    BlockReader reader(path, end);
    const std::uint8_t* first = reader.good() ? reader.at(begin, 4) : nullptr;
    TMpegFrameHeader kind;
    if (!first || !MPEG_parse_frame_header(first, kind))
        return false;
    frames.sample_rate = kind.sample_rate;
    frames.samples_per_frame = kind.samples_per_frame;
    std::int64_t pos = begin;
    bool in_run = true; // the frame at pos follows a frame (or is the first)
    TMpegFrameHeader header;
    while (pos + 4 <= end)
    {
        if (header_at(reader, pos, kind, header) &&
            (in_run || run_starts_at(reader, pos, end, kind, header)))
        {
            if (pos + header.frame_bytes > end)
                break;
            frames.offsets.push_back(pos);
            pos += header.frame_bytes;
            in_run = true;
        }
        else
        {
            ++pos; // not a frame: look for the next run of frames
            in_run = false;
        }
    }
    return true;
}

} // namespace velmora
