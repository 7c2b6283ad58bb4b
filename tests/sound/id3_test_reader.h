#pragma once
// Readers for checking exported MP3 files, written apart from the program's own code: an ID3
// version 2.3 tag reader, an MPEG-1 layer III frame splitter, and hand-made frames. Bytes only,
// so the fuzz targets use them too.

#include "support/bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test
{

// --- MPEG frames

// A frame header with the given bitrate (kbit/s), sample rate and padding; the rest of the
// frame is filler that decodes as silence. MPEG-1 layer III, no CRC, stereo.
inline Bytes mpeg_frame(int kbps = 128, int sample_rate = 44100, bool padding = false,
                        std::uint8_t filler = 0)
{
    const int kbps_table[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    int bitrate_index = 0;
    for (int i = 1; i < 15; ++i)
        if (kbps_table[i] == kbps)
            bitrate_index = i;
    const int rate_index = sample_rate == 44100 ? 0 : sample_rate == 48000 ? 1 : 2;
    const std::size_t length =
        static_cast<std::size_t>(144 * kbps * 1000 / sample_rate + (padding ? 1 : 0));
    Bytes frame(length, filler);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = static_cast<std::uint8_t>(bitrate_index << 4 | rate_index << 2 | (padding ? 2 : 0));
    frame[3] = 0x44;
    return frame;
}

// count frames at 128 kbit/s and 44100 Hz, every third one padded. With distinct fillers each
// frame gets its own filler byte so that moved or swapped frames show; without, the frames
// decode as silence.
inline Bytes mpeg_frames(int count, bool distinct_fillers = true)
{
    Bytes frames;
    for (int i = 0; i < count; ++i)
    {
        const auto filler = static_cast<std::uint8_t>(distinct_fillers ? i % 251 + 1 : 0);
        const Bytes frame = mpeg_frame(128, 44100, i % 3 == 0, filler);
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

// The offsets of whole MPEG-1 layer III frames from the start, as long as they follow one
// another; the end offset is where the run stops.
struct FrameRun
{
    std::vector<std::size_t> starts;
    std::size_t end = 0;
};

inline FrameRun split_frames(const Bytes& bytes, std::size_t from = 0)
{
    static const int kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    FrameRun run;
    std::size_t at = from;
    while (at + 4 <= bytes.size())
    {
        const std::uint32_t header = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                     static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool sync = (header & 0xFFE00000u) == 0xFFE00000u;
        const unsigned version = (header >> 19) & 3, layer = (header >> 17) & 3;
        const int rate = rates[(header >> 10) & 3], bitrate = kbps[(header >> 12) & 15];
        if (!sync || version != 3 || layer != 1 || rate == 0 || bitrate == 0)
            break;
        const std::size_t length =
            144000u * static_cast<unsigned>(bitrate) / static_cast<unsigned>(rate) +
            ((header >> 9) & 1);
        if (at + length > bytes.size())
            break;
        run.starts.push_back(at);
        at += length;
    }
    run.end = at;
    return run;
}

// --- ID3 version 2.3

struct Id3Frame
{
    std::string id;
    std::uint16_t flags = 0;
    Bytes content;
};

struct Id3Tag
{
    std::string error; // empty when the tag reads cleanly
    int version = 0;
    int revision = 0;
    int flags = 0;
    std::size_t size = 0;    // from the header: the bytes after it
    std::size_t padding = 0; // zero bytes after the last frame
    std::vector<Id3Frame> frames;
    std::size_t end() const { return 10 + size; }
    const Id3Frame* find(const std::string& id) const
    {
        for (const Id3Frame& frame : frames)
            if (frame.id == id)
                return &frame;
        return nullptr;
    }
};

// Reads the tag at the start of the bytes strictly: synchsafe size bytes below 128, frames
// inside the tag, frame ids of four capital letters or digits, padding of zero bytes only.
inline Id3Tag read_id3_tag(const Bytes& bytes)
{
    Id3Tag tag;
    if (bytes.size() < 10 || text_of(bytes, 0, 3) != "ID3")
        return tag.error = "no ID3 header", tag;
    tag.version = bytes[3];
    tag.revision = bytes[4];
    tag.flags = bytes[5];
    for (int i = 6; i < 10; ++i)
    {
        if (bytes[i] & 0x80)
            return tag.error = "size byte with bit 7", tag;
        tag.size = tag.size << 7 | bytes[i];
    }
    if (tag.end() > bytes.size())
        return tag.error = "tag runs past the file", tag;
    std::size_t at = 10;
    while (at < tag.end())
    {
        if (bytes[at] == 0)
        {
            for (std::size_t i = at; i < tag.end(); ++i)
                if (bytes[i] != 0)
                    return tag.error = "non-zero padding", tag;
            tag.padding = tag.end() - at;
            break;
        }
        if (at + 10 > tag.end())
            return tag.error = "frame header runs past the tag", tag;
        Id3Frame frame;
        frame.id = text_of(bytes, at, at + 4);
        for (const char c : frame.id)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return tag.error = "bad frame id", tag;
        const std::size_t size = static_cast<std::size_t>(bytes[at + 4]) << 24 |
                                 static_cast<std::size_t>(bytes[at + 5]) << 16 |
                                 static_cast<std::size_t>(bytes[at + 6]) << 8 | bytes[at + 7];
        frame.flags = static_cast<std::uint16_t>(bytes[at + 8] << 8 | bytes[at + 9]);
        if (at + 10 + size > tag.end())
            return tag.error = "frame " + frame.id + " runs past the tag", tag;
        frame.content.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 10),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 10 + size));
        tag.frames.push_back(std::move(frame));
        at += 10 + size;
    }
    return tag;
}

// The text of a text frame written as encoding 0, the text and one terminator; nullopt when the
// frame is not laid out so.
inline std::optional<std::string> text_frame_text(const Id3Frame& frame)
{
    const Bytes& c = frame.content;
    if (c.size() < 2 || c.front() != 0 || c.back() != 0)
        return std::nullopt;
    return text_of(c, 1, c.size() - 1);
}

} // namespace velmora::test
