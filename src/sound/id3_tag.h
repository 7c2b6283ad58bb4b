#pragma once
// The ID3 version 2.3 tag that exported MP3 files carry in front of their frames: a 10-byte
// header, the recording's frames in a fixed order, zero padding, and the tag size as a
// synchsafe number. Texts are the program's single-byte texts, written unchanged as
// ISO-8859-1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

// What the tag of one MP3 file says.
struct TMP3TagTexts
{
    std::string title_name;
    std::string title_note;
    std::string genre;
    std::string artist;
    std::string album;
    std::string publisher;
    int species_number = -1;
    std::string comment;
    // The program's text language; the comment's language code follows them.
    bool spanish = false;
    bool portuguese = false;
    bool dutch = false;
};

inline constexpr std::size_t ID3_header_size = 10;
inline constexpr std::size_t ID3_frame_header_size = 10;
// The largest tag size the header's 28 bits hold.
inline constexpr std::uint32_t ID3_max_tag_size = 0x0FFFFFFF;
// The tag is padded so that it and the audio before the stream's position fill this many bytes.
inline constexpr std::size_t ID3_padding_target = 4096;
inline constexpr const char* ID3_genre_prefix = "(12)";
inline constexpr const char* ID3_species_number_description =
    "Species number in Calls of the Korrin Valleys";

// The publisher's web address written into the "WPUB" frame: a setting of section GENERAL.
inline constexpr const char* ID3_publisher_web_address_key = "Publisher Web Address";
inline constexpr const char* ID3_default_publisher_web_address = VELMORA_WEB_HOST "/";
std::string ID3_publisher_web_address();

// "spa", "por", "dut" or "eng": the first language flag set in this order wins.
std::string ID3_language_code(bool spanish, bool portuguese, bool dutch);
// The species number with at least five digits ("%.5d"; -1 gives "-00001").
std::string ID3_species_number_text(int species_number);
// Seven bits per byte, most significant first; value must not exceed ID3_max_tag_size.
std::array<std::uint8_t, 4> ID3_synchsafe(std::uint32_t value);
// The zero bytes after the frames: ID3_padding_target minus the audio stream's position at the
// time the tag is written, when that is positive.
std::size_t ID3_padding_for_audio_position(std::size_t audio_position);

// The whole tag: header, frames, padding zeros. Empty when it would be larger than an ID3 tag
// can say. The "WPUB" frame is left out when the web address is empty, as a frame must hold at
// least one byte.
std::vector<std::uint8_t> ID3_build_tag(const TMP3TagTexts& texts, const std::string& web_address,
                                        std::size_t padding);

} // namespace velmora
