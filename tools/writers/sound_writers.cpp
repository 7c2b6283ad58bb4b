// The containers of the sound files: RIFF/WAVE with PCM or MPEG layer 3 data, bare MP3 streams
// with their ID3 tags, WMA files, and CUE/BIN images of audio CDs. Every file is made under a
// temporary name and renamed into place, so a failed write leaves nothing behind.

#include "writers/sound_writers.h"

#include "writers/binary_file_writer.h"
#include "writers/sound_conversion.h"
#include "writers/sound_encoding.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace velmora::writers
{

namespace
{

constexpr int cd_sample_rate = 44100;
constexpr int cd_frames_per_sector = 588; // 2352 bytes of 16-bit stereo
constexpr int cd_sectors_per_second = 75;
constexpr int cd_max_tracks = 99;
constexpr int signature_track_limit = 25;
constexpr std::uint16_t wave_format_pcm = 1;
constexpr std::uint16_t wave_format_mpeg_layer3 = 85;

using TBytes = std::vector<std::uint8_t>;

void put_u16(TBytes& out, std::uint32_t value)
{
    // Low byte first, as RIFF and CD audio need. Bits above the lower sixteen are dropped, so
    // callers must pass values that fit.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(TBytes& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

void put_text(TBytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A RIFF chunk: identifier, length, body, and a pad byte after an odd body.
void put_chunk(TBytes& out, std::string_view id, const TBytes& body)
{
    put_text(out, id);
    // The length leaves out the pad byte: a body of 15 bytes is announced as 15 and takes up 16.
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1)
        out.push_back(0);
}

TBytes riff_wave(const std::vector<std::pair<std::string_view, TBytes>>& chunks)
{
    TBytes body;
    put_text(body, "WAVE");
    for (const auto& [id, chunk] : chunks)
        put_chunk(body, id, chunk);
    TBytes file;
    put_text(file, "RIFF");
    // The RIFF length covers everything after itself, from "WAVE" on. Four bytes of PCM data give
    // 4 + 24 + 12 = 40 in a file of 48 bytes.
    put_u32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A "LIST" chunk of kind "INFO" naming the sound and its maker.
TBytes info_list()
{
    TBytes list;
    put_text(list, "INFO");
    const auto put_info = [&list](std::string_view id, std::string_view text)
    {
        TBytes value(text.begin(), text.end());
        // INFO texts end in a zero byte, which counts towards the chunk's length.
        value.push_back(0);
        put_chunk(list, id, value);
    };
    put_info("INAM", "Demo recording");
    put_info("ISFT", "make-demo-disc");
    return list;
}

bool write_bytes(const std::string& path, const TBytes& bytes)
{
    try
    {
        write_whole_file(path, bytes);
        return true;
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
}

// The entry check of the writers for single sounds. The last condition refuses data that ends in
// the middle of a frame; empty data passes.
bool usable(const TSamples& samples)
{
    return samples.channels >= 1 && samples.channels <= 2 && samples.sample_rate > 0 &&
           samples.data.size() % static_cast<std::size_t>(samples.channels) == 0;
}

// ID3 version 2.3 with a title frame; sizes in the header are 7 bits a byte.
TBytes id3v2_tag()
{
    const std::string_view title = "Demo recording";
    TBytes frame;
    put_text(frame, "TIT2");
    // The frame's size counts the encoding byte and the title, 15 here. Unlike the tag size below
    // it is a plain big-endian number with 8 bits a byte.
    const auto size = static_cast<std::uint32_t>(title.size() + 1);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<std::uint8_t>(size >> shift));
    frame.insert(frame.end(), {0, 0, 0}); // flags, then ISO-8859-1 text
    put_text(frame, title);
    TBytes tag;
    put_text(tag, "ID3");
    // Version 2.3.0 takes two bytes, 3 and 0, followed by a zero flag byte.
    tag.insert(tag.end(), {3, 0, 0});
    // The tag's own ten header bytes are not counted.
    const auto tag_size = static_cast<std::uint32_t>(frame.size());
    // The top bit of each size byte stays clear, so the size cannot look like the start of an MP3
    // frame. A size of 200 would be stored as 0, 0, 1, 72.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<std::uint8_t>((tag_size >> shift) & 0x7F));
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

// ID3 version 1: 128 bytes at the end of the file.
TBytes id3v1_tag()
{
    TBytes tag(128, 0);
    const std::string_view head = "TAGDemo recording";
    // The title field follows the three letters directly, so one copy fills both; the zeros
    // already there pad the rest.
    std::copy(head.begin(), head.end(), tag.begin());
    tag[127] = 255; // no genre
    return tag;
}

// MP3 bit rates and the LIST chunk of the WAVE kinds holding MP3 data (kinds 2 to 6).
struct TMp3KindForm
{
    int bitrate_kbps;
    bool with_list_chunk;
};
// Indexed by kind minus 2, so the order of the entries matters: kind 4 is the third, 64 kbit/s
// with a LIST chunk.
constexpr std::array<TMp3KindForm, 5> mp3_kind_forms{{
    {128, true},
    {96, false},
    {64, true},
    {48, false},
    {32, false},
}};

int cd_sectors(const TCdImageTrack& track)
{
    const int frames = track.samples.frame_count();
    // Rounded up, as a started sector is stored whole: 588 frames take one sector and 589 take
    // two.
    return (frames + cd_frames_per_sector - 1) / cd_frames_per_sector;
}

bool usable_cd_tracks(const std::vector<TCdImageTrack>& tracks)
{
    // Track numbers on a CD have two digits, hence the upper limit.
    if (tracks.empty() || static_cast<int>(tracks.size()) > cd_max_tracks)
        return false;
    for (const TCdImageTrack& track : tracks)
        if (track.samples.sample_rate != cd_sample_rate || track.samples.channels != 2 ||
            track.samples.data.empty() || track.samples.data.size() % 2 != 0)
            return false;
    return true;
}

// "mm:ss:ff" of a sector count.
std::string msf(int sectors)
{
    char text[16];
    // The last field counts sectors, not hundredths: 4585 sectors are 01:01:10, from 4500 + 75 +
    // 10.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", sectors / (cd_sectors_per_second * 60),
                  sectors / cd_sectors_per_second % 60, sectors % cd_sectors_per_second);
    return text;
}

// The BIN as the CUE sheet names it: relative to the sheet's folder where possible.
std::string bin_name_in_cue(const std::string& cue_path, const std::string& bin_path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Both paths are made absolute first so that they can be compared even if one was given
    // relative to the working folder.
    const fs::path cue = fs::absolute(cue_path, error);
    const fs::path bin = fs::absolute(bin_path, error);
    const fs::path relative = bin.lexically_relative(cue.parent_path());
    // No relative path exists between different roots, such as two drives; the sheet then names
    // the full path.
    return relative.empty() ? bin.string() : relative.generic_string();
}

std::string cue_sheet(const std::string& bin_name, const std::vector<TCdImageTrack>& tracks)
{
    std::string cue = "FILE \"" + bin_name + "\" BINARY\r\n";
    int start = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        char number[24];
        std::snprintf(number, sizeof number, "%02zu", i + 1);
        cue += "  TRACK " + std::string(number) + " AUDIO\r\n";
        cue += "    INDEX 01 " + msf(start) + "\r\n";
        // Start times add up the same rounded sector counts that write_bin pads to, so the index
        // points stay in step with the BIN. Two tracks of 75 sectors start at 00:00:00 and
        // 00:01:00.
        start += cd_sectors(tracks[i]);
    }
    return cue;
}

// The raw sectors: each track's samples as 16-bit little-endian, then silence up to the
// sector's end.
bool write_bin(const std::string& path, const std::vector<TCdImageTrack>& tracks)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    TBytes bytes;
    for (const TCdImageTrack& track : tracks)
    {
        const std::size_t padded_samples =
            static_cast<std::size_t>(cd_sectors(track)) * cd_frames_per_sector * 2;
        bytes.clear();
        bytes.reserve(padded_samples * 2);
        for (const std::int16_t sample : track.samples.data)
            put_u16(bytes, static_cast<std::uint16_t>(sample));
        // Fills the last sector with zeros: 589 frames are 2356 bytes, and the track is written as
        // 4704.
        bytes.resize(padded_samples * 2, 0);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    // Stream errors stay set, so this one test after closing covers a failed open, any failed
    // write and the final flush.
    return static_cast<bool>(out);
}

bool write_text(const std::string& path, const std::string& text)
{
    // Binary mode keeps the sheet's CR LF line ends as they are.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

bool write_pcm_wave(const std::string& path, const TSamples& samples)
{
    if (!usable(samples))
        return false;
    const auto channels = static_cast<std::uint32_t>(samples.channels);
    const auto rate = static_cast<std::uint32_t>(samples.sample_rate);
    TBytes format;
    put_u16(format, wave_format_pcm);
    put_u16(format, channels);
    put_u32(format, rate);
    // Bytes a second and then bytes a frame, with two bytes a sample: 176400 and 4 for stereo at
    // 44100 Hz.
    put_u32(format, rate * channels * 2);
    put_u16(format, channels * 2);
    put_u16(format, 16);
    TBytes data;
    data.reserve(samples.data.size() * 2);
    for (const std::int16_t sample : samples.data)
        put_u16(data, static_cast<std::uint16_t>(sample));
    return write_bytes(path, riff_wave({{"fmt ", format}, {"data", data}}));
}

bool write_mp3_in_wave(const std::string& path, const TSamples& samples, int bitrate_kbps,
                       bool with_list_chunk)
{
    if (!usable(samples))
        return false;
    const auto frames = encode_mp3(samples, bitrate_kbps);
    if (!frames)
        return false;
    // The header describes the encoded frames, not the source: encode_mp3 may have changed the
    // rate and the channel count.
    const auto rate = static_cast<std::uint32_t>(frames->sample_rate);
    // MPEGLAYER3WAVEFORMAT: the wave format header and twelve bytes of MP3 details.
    TBytes format;
    put_u16(format, wave_format_mpeg_layer3);
    put_u16(format, static_cast<std::uint32_t>(frames->channels));
    put_u32(format, rate);
    // Bytes a second, so 128 kbit/s is written as 16000.
    put_u32(format, static_cast<std::uint32_t>(bitrate_kbps) * 1000 / 8);
    put_u16(format, 1); // block align
    put_u16(format, 0); // bits per sample
    // The size of the fields that follow: 2 + 4 + 2 + 2 + 2 bytes.
    put_u16(format, 12);
    put_u16(format, 1); // MPEGLAYER3_ID_MPEG
    put_u32(format, 2); // MPEGLAYER3_FLAG_PADDING_OFF
    put_u16(format, static_cast<std::uint32_t>(frames->largest_frame));
    put_u16(format, 1); // frames per block
    put_u16(format, static_cast<std::uint32_t>(frames->encoder_delay));
    TBytes fact;
    // The sound's length at the encoded rate, without encoder delay or filling: 1000 frames at
    // 22050 Hz become 2000.
    put_u32(fact, static_cast<std::uint32_t>(static_cast<std::int64_t>(samples.frame_count()) *
                                             frames->sample_rate / samples.sample_rate));
    std::vector<std::pair<std::string_view, TBytes>> chunks{{"fmt ", format}, {"fact", fact}};
    if (with_list_chunk)
        chunks.emplace_back("LIST", info_list());
    chunks.emplace_back("data", frames->bytes);
    return write_bytes(path, riff_wave(chunks));
}

bool write_mp3(const std::string& path, const TSamples& samples, int bitrate_kbps, bool id3v2,
               bool id3v1)
{
    if (!usable(samples))
        return false;
    const auto frames = encode_mp3(samples, bitrate_kbps);
    if (!frames)
        return false;
    // The version 2 tag must lead the file and the version 1 tag must end it, with the frames
    // between them.
    TBytes file = id3v2 ? id3v2_tag() : TBytes();
    file.insert(file.end(), frames->bytes.begin(), frames->bytes.end());
    if (id3v1)
    {
        const TBytes tag = id3v1_tag();
        file.insert(file.end(), tag.begin(), tag.end());
    }
    return write_bytes(path, file);
}

std::vector<std::uint8_t> encode_mp3_frames(const TSamples& samples, int bitrate_kbps)
{
    if (!usable(samples))
        return {};
    auto frames = encode_mp3(samples, bitrate_kbps);
    return frames ? std::move(frames->bytes) : std::vector<std::uint8_t>();
}

bool write_wma(const std::string& path, const TSamples& samples)
{
    if (!usable(samples))
        return false;
    // The temporary file lies beside the target, so the rename stays within one folder.
    const std::string temporary = path + ".tmp";
    std::error_code error;
    if (!encode_wma_file(temporary, samples))
    {
        // Encoding may stop with a partly written file or before any exists; the error code keeps
        // a missing file from throwing.
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

bool write_sound_file_of_kind(const std::string& path, int kind, const TSamples& samples)
{
    switch (kind)
    {
    case 0:
        return write_pcm_wave(path, samples);
    case 1: // the smaller PCM form: mono at half the rate
        // The halved rate is a whole number: 44100 gives 22050 and 11025 gives 5512.
        return write_pcm_wave(path, converted(samples, samples.sample_rate / 2, 1));
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    {
        // The case labels above keep the index within 0 to 4.
        const TMp3KindForm form = mp3_kind_forms[static_cast<std::size_t>(kind - 2)];
        return write_mp3_in_wave(path, samples, form.bitrate_kbps, form.with_list_chunk);
    }
    case 7:
        return write_wma(path, samples);
    default:
        return false;
    }
}

bool write_cd_image(const std::string& cue_path, const std::string& bin_path,
                    const std::vector<TCdImageTrack>& tracks)
{
    if (!usable_cd_tracks(tracks))
        return false;
    const std::string bin_name = bin_name_in_cue(cue_path, bin_path);
    // The sheet puts the name between double quotes and has no way to escape one inside it.
    if (bin_name.find('"') != std::string::npos)
        return false;
    const std::string bin_temporary = bin_path + ".tmp";
    const std::string cue_temporary = cue_path + ".tmp";
    std::error_code error;
    const bool written =
        write_bin(bin_temporary, tracks) && write_text(cue_temporary, cue_sheet(bin_name, tracks));
    if (written)
    {
        // The BIN is put in place first, so the new sheet appears only once the data it names is
        // there.
        std::filesystem::rename(bin_temporary, bin_path, error);
        if (!error)
            std::filesystem::rename(cue_temporary, cue_path, error);
        if (!error)
            return true;
        std::error_code ignored;
        std::filesystem::remove(bin_path, ignored);
    }
    // Reached when writing or renaming failed. Either temporary file may be absent by now, which
    // the error code form tolerates.
    std::filesystem::remove(bin_temporary, error);
    std::filesystem::remove(cue_temporary, error);
    return false;
}

std::string cd_image_signature(const std::vector<TCdImageTrack>& tracks)
{
    // The count covers all tracks, even when the list of lengths stops at the limit.
    std::string signature = std::to_string(tracks.size());
    for (std::size_t i = 0; i < tracks.size() && i < signature_track_limit; ++i)
        signature += ";" + std::to_string(cd_sectors(tracks[i]) / cd_sectors_per_second);
    return signature;
}

} // namespace velmora::writers
