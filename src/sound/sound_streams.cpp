/*
 * Holds sound files whole in memory, finds where their audio lies and edits them there. The
 * loaders fill the byte block first; after that either the WAVE reader steps over chunks to the
 * data, or the frame walker steps from one MPEG frame to the next. Both work by moving the one
 * shared position, so what a method leaves there decides what the next one sees: GetMP3Data takes
 * its start from where ParseHeader stopped, and CutToTime counts from wherever the position is.
 * The subtractions that bound reads and writes rely on that position not exceeding the size.
 */
#include "sound/sound_streams.h"

#include "core/edition.h"
#include "core/ini_file.h"
#include "core/utilities.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace velmora
{
namespace
{

void show_error(const std::string& text)
{
    GLB_message_with_caption(text, "", mb::icon_stop);
}

// On false the vector may already be resized or partly filled, so the caller has to discard it.
bool read_whole_file(const std::string& file_name, std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    // Anything but a plain file (a folder, a pipe that would wait for a writer) is unreadable.
    if (!std::filesystem::is_regular_file(file_name, error))
        return false;
    // Opening at the end lets tellg give the size before anything is read.
    std::ifstream file(file_name, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    // A failed tellg gives -1, so the sign is tested before the cast to unsigned, which would turn
    // it into a huge size.
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > SND_max_stream_size)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that became shorter after its size was taken delivers fewer bytes and counts as
    // unreadable.
    return file.gcount() == size;
}

// Packs four characters with the first in the lowest byte, the order ReadU32 uses, so ids compare
// as plain numbers: "RIFF" becomes 0x46464952.
constexpr std::uint32_t four_cc(const char (&id)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[3])) << 24;
}

constexpr std::uint32_t riff_id = four_cc("RIFF");
constexpr std::uint32_t wave_id = four_cc("WAVE");
constexpr std::uint32_t format_id = four_cc("fmt ");
constexpr std::uint32_t fact_id = four_cc("fact");
constexpr std::uint32_t data_id = four_cc("data");

// What the walker needs of an MPEG audio frame header (its first three bytes).
struct TFrameHeader
{
    // The other two fields stay 0 unless this is true.
    bool valid = false;
    int sample_rate = 0;
    std::size_t length = 0;
};

// Indexed by the header's four bitrate bits. Index 0 names no fixed rate and 15 would lie past the
// table; frame_header turns both away before the lookup.
constexpr std::array<int, 15> bitrates_kbps = {0,   32,  40,  48,  56,  64,  80, 96,
                                               112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 3> sample_rates = {44100, 48000, 32000};
// Version bits 11 (MPEG-1) and layer bits 01 (layer III).
constexpr int mpeg1_layer3 = 13;
constexpr int samples_per_frame = 1152;

// Needs three readable bytes at the pointer; NextFrame checks that. Example: bytes 255, 251, 144
// give version and layer bits 13, bitrate index 9 (128 kbit/s), rate index 0 (44100 Hz) and no
// padding, so the length is 144 * 128000 / 44100 = 417 bytes. With 146 as the third byte the
// padding bit is set and the length is 418.
TFrameHeader frame_header(const std::uint8_t* bytes)
{
    TFrameHeader header;
    const int bitrate_index = bytes[2] >> 4;
    const int sample_rate_index = (bytes[2] >> 2) & 3;
    const int padding = (bytes[2] >> 1) & 1;
    if (bytes[0] != 255 || bytes[1] < 224 || ((bytes[1] >> 1) & 15) != mpeg1_layer3 ||
        bitrate_index == 0 || bitrate_index == 15 || sample_rate_index == 3)
        return header;
    header.valid = true;
    header.sample_rate = sample_rates[static_cast<std::size_t>(sample_rate_index)];
    const int bitrate = bitrates_kbps[static_cast<std::size_t>(bitrate_index)] * 1000;
    // 144 is the 1152 samples of a frame divided by 8 bits. The division must drop its fraction
    // before padding is added, or the walk would miss the next frame's start.
    header.length = static_cast<std::size_t>(144 * bitrate / header.sample_rate + padding);
    return header;
}

} // namespace

// --- TSoundMemoryStream

bool TSoundMemoryStream::LoadFromFile(const std::string& file_name)
{
    file_name_ = file_name;
    position_ = 0;
    if (read_whole_file(file_name, bytes_))
        return true;
    // Drops what a partial read may have left; the file name survives.
    Clear();
    show_error((GLB_edition().spanish ? "Error leyendo archivo " : "Error reading file ") +
               file_name);
    return false;
}

bool TSoundMemoryStream::SaveToFile(const std::string& file_name) const
{
    const std::string_view bytes(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    if (GLB_write_file_atomically(file_name, bytes))
        return true;
    show_error((GLB_edition().spanish ? "Error escribiendo archivo " : "Error writing file ") +
               file_name);
    return false;
}

void TSoundMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    // Comparing with the room left avoids overflow in position plus count. With 10 bytes, position
    // 8 and count 5, only 2 fit, so the block grows to 13 and the last 2 old bytes are
    // overwritten.
    if (count > bytes_.size() - position_)
        bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

std::size_t TSoundMemoryStream::Read(void* buffer, std::size_t count)
{
    // A short read is no error here; ReadU32 recognises the end of the stream by the smaller
    // count.
    const std::size_t copied = std::min(count, Remaining());
    if (copied > 0)
        std::memcpy(buffer, bytes_.data() + position_, copied);
    position_ += copied;
    return copied;
}

void TSoundMemoryStream::SetSize(std::size_t size)
{
    bytes_.resize(size);
    // Without this, a cut below the position would make Remaining wrap round to a huge number.
    position_ = std::min(position_, size);
}

void TSoundMemoryStream::Clear()
{
    bytes_.clear();
    bytes_.shrink_to_fit();
    position_ = 0;
}

void TSoundMemoryStream::SetPosition(std::size_t position)
{
    position_ = std::min(position, bytes_.size());
}

// Requires from <= to <= size and does not check it; the callers pass positions reached by the
// frame walk, or 0 and 0 to empty the stream.
void TSoundMemoryStream::KeepOnly(std::size_t from, std::size_t to)
{
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
              bytes_.begin() + static_cast<std::ptrdiff_t>(to), bytes_.begin());
    bytes_.resize(to - from);
    position_ = 0;
}

// --- TWaveMemoryStream

bool TWaveMemoryStream::LoadFromFile(const std::string& file_name)
{
    const bool loaded = TSoundMemoryStream::LoadFromFile(file_name);
    // A position found in the file loaded before must not be taken for one in this file, even when
    // loading fails.
    fact_position_ = no_fact;
    return loaded;
}

bool TWaveMemoryStream::ParseHeader(bool report, TWaveFormat& format)
{
    format = TWaveFormat{};
    if (ReadHeader(format))
        return true;
    if (report)
    {
        const std::string prefix =
            file_name_.empty() ? "" : "File \"" + path_as_text(file_name_) + "\" is ";
        show_error(GLB_first_letter_upper(prefix + "not a wave file!"));
    }
    return false;
}

// Starts again from 0, so it can be called repeatedly. In a plain file with a 16-byte format
// chunk, the chunk ends at 36, the "data" size field is at 40 and the position ends at 44. On
// failure the position stays wherever reading stopped.
bool TWaveMemoryStream::ReadHeader(TWaveFormat& format)
{
    position_ = 0;
    std::uint32_t riff = 0, riff_size = 0, wave = 0, format_chunk = 0, format_size = 0;
    if (!ReadU32(riff) || !ReadU32(riff_size) || !ReadU32(wave) || !ReadU32(format_chunk) ||
        !ReadU32(format_size))
        return false;
    if (riff != riff_id || wave != wave_id || format_chunk != format_id)
        return false;
    if (format_size > Remaining())
        return false;
    // A longer format record than the program knows keeps its first bytes.
    const std::size_t kept = std::min<std::size_t>(format_size, TWaveFormat::max_size);
    // The size was checked against the remaining bytes above, so neither this read nor the skip
    // can fall short. A 200-byte record keeps 147 bytes and skips 53.
    Read(format.bytes.data(), kept);
    Skip(format_size - kept);

    // Chunks between the format and the data; odd sizes get no padding byte.
    while (position_ < bytes_.size())
    {
        std::uint32_t id = 0, size = 0;
        if (!ReadU32(id))
            return false;
        if (id == data_id)
        {
            // Steps back over the id so that the check after the loop reads it again. That one
            // check also rejects a stream that ended without a "data" chunk.
            position_ -= 4;
            break;
        }
        if (!ReadU32(size))
            return false;
        if (id == fact_id)
        {
            // Taken after the id and size, so it points at the sample count itself.
            fact_position_ = static_cast<std::int32_t>(position_);
            std::uint32_t sample_count = 0;
            if (!ReadU32(sample_count))
                return false;
        }
        else if (!Skip(size))
            return false;
    }

    std::uint32_t data = 0, data_size = 0;
    if (!ReadU32(data) || data != data_id)
        return false;
    data_size_position_ = static_cast<std::int32_t>(position_);
    // The size field must be present, but its value is not compared with the bytes that follow;
    // GetMP3Data likewise counts to the end of the stream.
    return ReadU32(data_size);
}

// Builds the number byte by byte, lowest first, whatever the byte order of the machine. When fewer
// than four bytes remain, the value is untouched but the position has moved to the end.
bool TWaveMemoryStream::ReadU32(std::uint32_t& value)
{
    std::array<std::uint8_t, 4> bytes{};
    if (Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

// Fails without moving, where SetPosition would clamp. Comparing before adding keeps a huge chunk
// size from wrapping the position.
bool TWaveMemoryStream::Skip(std::size_t count)
{
    if (count > Remaining())
        return false;
    position_ += count;
    return true;
}

bool TWaveMemoryStream::IsMP3InWave()
{
    TWaveFormat format;
    return ParseHeader(true, format) && format.format_tag() == SND_wave_format_mpeg_layer_3;
}

// Does not look at the format tag, so a caller must know the data is MP3, for example from
// IsMP3InWave. On failure start and size are unchanged; on success size may be 0.
bool TWaveMemoryStream::GetMP3Data(std::size_t& start, std::size_t& size)
{
    TWaveFormat format;
    if (!ParseHeader(true, format))
        return false;
    start = position_;
    size = bytes_.size() - position_;
    return true;
}

bool IsMP3InWaveFile(const std::string& file_name, bool report)
{
    TWaveMemoryStream stream;
    if (!stream.LoadFromFile(file_name))
        return false;
    TWaveFormat format;
    return stream.ParseHeader(report, format) &&
           format.format_tag() == SND_wave_format_mpeg_layer_3;
}

std::string SND_upper_extension(const std::string& file_name)
{
    const std::size_t dot = file_name.find_last_of('.');
    const std::size_t separator = file_name.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "songs.v2/intro" has no extension,
    // while "songs.v2/intro.mp3" gives ".MP3".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return {};
    return GLB_upper_case(file_name.substr(dot));
}

TMP3Source MP3_source_of(const std::string& file_name, bool report)
{
    const std::string extension = SND_upper_extension(file_name);
    if (extension == ".MP3")
        return TMP3Source::mp3_file;
    // The extension is tested first, so files with other names are not loaded.
    if (extension == ".WAV" && IsMP3InWaveFile(file_name, report))
        return TMP3Source::mp3_in_wave;
    return TMP3Source::none;
}

// --- TMP3MemoryStream

TMP3MemoryStream::TMP3MemoryStream(const std::uint8_t* start, std::size_t size)
{
    if (size > 0)
        bytes_.assign(start, start + size);
}

bool TMP3MemoryStream::LoadFromFile(const std::string& file_name)
{
    if (!TSoundMemoryStream::LoadFromFile(file_name))
        return false;
    const std::size_t start = ID3TagEnd();
    position_ = start;
    first_frame_ = true;
    while (NextFrame())
    {
    }
    // The end of the last whole frame. If not even one frame follows the tag, the range is empty:
    // the stream is emptied and loading still succeeds.
    const std::size_t end = position_;
    if (start != 0 || end < bytes_.size())
        KeepOnly(start, end);
    return true;
}

// The size bytes carry seven bits each, highest first, and exclude the 10-byte header and footer.
// Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so audio begins at 267, or at 277 with a footer. The
// result is capped at the stream's size.
std::size_t TMP3MemoryStream::ID3TagEnd() const
{
    constexpr std::uint8_t footer_present = 0x10;
    if (bytes_.size() < 3 || std::memcmp(bytes_.data(), "ID3", 3) != 0)
        return 0;
    // A tag cut short ends the stream.
    if (bytes_.size() < ID3_header_size)
        return bytes_.size();
    const std::uint8_t flags = bytes_[5];
    std::size_t size = 0;
    for (std::size_t i = 6; i < 10; ++i)
        size = size * 128 + bytes_[i];
    const std::size_t end = size + ((flags & footer_present) ? 20 : 10);
    return std::min(end, bytes_.size());
}

bool TMP3MemoryStream::NextFrame()
{
    bool frame = false;
    if (Remaining() >= 3)
    {
        const TFrameHeader header = frame_header(bytes_.data() + position_);
        if (header.valid)
        {
            // Set even when this first frame turns out to be cut short. Later frames do not change
            // it, so a walk must set first_frame_ again to measure anew.
            if (first_frame_)
                frame_duration_ = static_cast<double>(samples_per_frame) / header.sample_rate;
            if (header.length <= Remaining())
            {
                position_ += header.length;
                frame = true;
            }
        }
    }
    first_frame_ = false;
    return frame;
}

bool TMP3MemoryStream::Repeat(int extra_copies)
{
    const std::size_t size = bytes_.size();
    if (extra_copies <= 0 || size == 0)
        return true;
    const auto copies = static_cast<std::size_t>(extra_copies) + 1;
    // Dividing the limit instead of multiplying the size keeps the test itself from overflowing.
    if (size > SND_max_stream_size / copies)
        return false;
    bytes_.resize(size * copies);
    // With 1000 bytes and two extra copies, the block grows to 3000 and the copies land at 1000
    // and 2000.
    for (std::size_t copy = 1; copy < copies; ++copy)
        std::copy_n(bytes_.begin(), size,
                    bytes_.begin() + static_cast<std::ptrdiff_t>(copy * size));
    return true;
}

bool TMP3MemoryStream::WriteTag(const TMP3TagTexts& texts)
{
    return WriteTag(texts, texts.publisher.empty() ? std::string() : ID3_publisher_web_address());
}

bool TMP3MemoryStream::WriteTag(const TMP3TagTexts& texts, const std::string& publisher_web_address)
{
    const std::vector<std::uint8_t> tag =
        ID3_build_tag(texts, publisher_web_address, ID3_padding_for_audio_position(position_));
    if (tag.empty() || tag.size() > SND_max_stream_size - bytes_.size())
        return false;
    bytes_.insert(bytes_.begin(), tag.begin(), tag.end());
    position_ = 0;
    return true;
}

void TMP3MemoryStream::CutToTime(double length_s, double start_s)
{
    // A frame counts as inside when its start lies in the window; the tolerance keeps frames
    // whose start equals a window end computed from rounded durations on the right side.
    constexpr double tolerance = 1e-9;
    const double end_s = start_s + length_s;
    first_frame_ = true;
    std::size_t keep_from = 0, keep_to = 0;
    bool kept_any = false;
    for (long index = 0;; ++index)
    {
        const std::size_t frame_start = position_;
        if (!NextFrame())
            break;
        // Must follow NextFrame, which sets the duration on the first step. Multiplying the index,
        // rather than adding durations up, keeps rounding errors from piling up.
        const double time = static_cast<double>(index) * frame_duration_;
        if (time + tolerance >= end_s)
            break;
        if (time + tolerance < start_s)
            continue;
        if (!kept_any)
            keep_from = frame_start;
        kept_any = true;
        keep_to = position_;
    }
    // Also drops whatever lay before the starting position. With no frame in the window both ends
    // are 0 and the stream becomes empty.
    KeepOnly(keep_from, keep_to);
}

} // namespace velmora
