#pragma once
// Sound files in memory: the WAVE chunk reader, the MPEG frame walker and the ID3 version 2.3
// tag writer. A stream is one block of bytes with a position; every read of it is checked
// against its end, so a damaged file ends a walk instead of reading past the block.

#include "sound/id3_tag.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

// Positions inside a WAVE file are 32-bit numbers, so no stream grows beyond this.
inline constexpr std::size_t SND_max_stream_size = 0x7FFFFFFF;

// A growable block of bytes with a position, loaded whole from a file and saved whole.
class TSoundMemoryStream
{
  public:
    virtual ~TSoundMemoryStream() = default;

    // Loads the whole file; the position is 0. A file that cannot be read empties the stream and
    // shows "Error reading file " + name (in Spanish when the program's language is Spanish) with
    // an empty caption. The name is remembered either way.
    virtual bool LoadFromFile(const std::string& file_name);
    // Replaces the file with the whole stream atomically (temporary file, then rename); on failure
    // the old file stays and "Error writing file " + name is shown.
    bool SaveToFile(const std::string& file_name) const;

    // Writes at the position, growing the stream when needed, and moves past what was written.
    void Write(const void* buffer, std::size_t count);
    // Copies up to count bytes from the position on; returns the number copied.
    std::size_t Read(void* buffer, std::size_t count);
    // Cuts or grows (with zero bytes) the stream; the position stays within it.
    void SetSize(std::size_t size);
    void Clear();

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    // Positions past the end are moved to the end.
    void SetPosition(std::size_t position);
    // The last file loaded; empty when none was.
    const std::string& FileName() const { return file_name_; }

  protected:
    std::size_t Remaining() const { return bytes_.size() - position_; }
    // Keeps the bytes from..to only, moved to the front; the position becomes 0.
    void KeepOnly(std::size_t from, std::size_t to);

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::string file_name_;
};

inline constexpr std::uint16_t SND_wave_format_pcm = 1;
inline constexpr std::uint16_t SND_wave_format_mpeg_layer_3 = 85;

// The bytes of a WAVE file's format chunk, at most max_size of them, zero-filled beyond what the
// chunk holds.
struct TWaveFormat
{
    static constexpr std::size_t max_size = 147;
    std::array<std::uint8_t, max_size> bytes{};

    std::uint16_t format_tag() const { return u16(0); }
    std::uint16_t channels() const { return u16(2); }
    std::uint32_t samples_per_second() const { return u32(4); }
    std::uint32_t average_bytes_per_second() const { return u32(8); }
    std::uint16_t block_align() const { return u16(12); }
    std::uint16_t bits_per_sample() const { return u16(14); }
    // The bytes after bits per sample.
    static constexpr std::size_t extra_offset = 16;

  private:
    std::uint16_t u16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
};

class TWaveMemoryStream : public TSoundMemoryStream
{
  public:
    static constexpr std::int32_t no_fact = -100;

    bool LoadFromFile(const std::string& file_name) override;

    // Reads "RIFF", its size, "WAVE", "fmt " and the format chunk (its first
    // TWaveFormat::max_size bytes; the rest is skipped), then walks the chunks up to "data" and
    // leaves the position at the first data byte. False when the file is not a WAVE file, or
    // when a chunk runs past the end of the stream; when reporting, "not a wave file!" is shown,
    // after "File "<name>" is " when the stream knows its file name.
    bool ParseHeader(bool report, TWaveFormat& format);
    // A WAVE file whose format tag is MPEG layer 3 (reported when it is not a WAVE file).
    bool IsMP3InWave();
    // Where the MP3 data lies: from the byte after the "data" chunk's size field to the end of
    // the stream (reported when it is not a WAVE file).
    bool GetMP3Data(std::size_t& start, std::size_t& size);

    // Where the "fact" chunk's sample count lies (no_fact when there is none).
    std::int32_t FactPosition() const { return fact_position_; }
    // Where the "data" chunk's size field lies, after a successful ParseHeader.
    std::int32_t DataSizePosition() const { return data_size_position_; }

  private:
    bool ReadHeader(TWaveFormat& format);
    bool ReadU32(std::uint32_t& value);
    bool Skip(std::size_t count);

    std::int32_t fact_position_ = no_fact;
    std::int32_t data_size_position_ = 0;
};

class TMP3MemoryStream : public TSoundMemoryStream
{
  public:
    TMP3MemoryStream() = default;
    // A copy of the block; the position is 0.
    TMP3MemoryStream(const std::uint8_t* start, std::size_t size);

    // Loads the file and keeps only its MPEG frames: an ID3 version 2 tag in front is skipped,
    // and the frames are walked from there while they are whole; whatever follows (an ID3
    // version 1 tag, trailing data) is dropped. A file that is all frames stays as it is, its
    // position at the end; otherwise the kept frames start the stream and the position is 0.
    bool LoadFromFile(const std::string& file_name) override;

    // Makes the audio play extra_copies + 1 times in a row. False, with the stream unchanged,
    // when the result would be larger than a stream may be.
    bool Repeat(int extra_copies);

    // Puts the tag in front of the audio, with the publisher's web address from the settings;
    // the position is 0 afterwards. False, with the stream unchanged, when the tag or the result
    // would be too large.
    bool WriteTag(const TMP3TagTexts& texts);
    bool WriteTag(const TMP3TagTexts& texts, const std::string& publisher_web_address);

    // Keeps the frames that start within the time window, counting time in frame durations of
    // the first frame from the current position; the position is 0 afterwards.
    void CutToTime(double length_s, double start_s);

    // One step of the frame walker: true, past the frame, when a whole valid MPEG-1 layer III
    // frame starts at the position.
    bool NextFrame();
    // Seconds per frame, from the first frame walked.
    double FrameDuration() const { return frame_duration_; }

  private:
    // Where the audio begins: after an ID3 version 2 tag (and its footer), or 0.
    std::size_t ID3TagEnd() const;

    bool first_frame_ = true;
    double frame_duration_ = 0.0;
};

// How a recording's own file becomes an MP3 file: as the MP3 file it is, from the MP3 data of a
// WAVE file, or not at all.
enum class TMP3Source
{
    none,
    mp3_file,
    mp3_in_wave,
};
// ".MP3" files by their name; ".WAV" files are read to see whether their data is MP3 (a file
// that cannot be read is reported, one that is not a WAVE file only when report is set).
TMP3Source MP3_source_of(const std::string& file_name, bool report);
// The file name's extension from its last dot, upper-cased ("" when there is none).
std::string SND_upper_extension(const std::string& file_name);

// Whether the file is a WAVE file whose data is MPEG layer 3. A file that cannot be read is
// always reported; one that is not a WAVE file only when report is set.
bool IsMP3InWaveFile(const std::string& file_name, bool report);

} // namespace velmora
