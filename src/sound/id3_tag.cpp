/*
 * Assembles an ID3v2.3 tag in a single byte vector. ID3_build_tag lays down a header with a zero
 * size, appends frames through TTagBuilder, checks the total, adds the padding and only then
 * writes the size into the header. The builder keeps just a reference to the vector, so each call
 * appends directly and the order of calls is the order of frames.
 */
#include "sound/id3_tag.h"

#include "core/globals.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace velmora
{
namespace
{

constexpr std::uint8_t encoding_iso_8859_1 = 0;

// Builds the frames one after the other in one block.
class TTagBuilder
{
  public:
    explicit TTagBuilder(std::vector<std::uint8_t>& tag) : tag_(tag) {}

    // Encoding byte, text, terminator.
    void text_frame(std::string_view id, std::string_view text)
    {
        frame_header(id, 1 + text.size() + 1);
        byte(encoding_iso_8859_1);
        append(text);
        byte(0);
    }

    // Encoding byte, description, terminator, value, terminator.
    void user_text_frame(std::string_view description, std::string_view value)
    {
        two_part_frame("TXXX", description, value);
    }

    // Encoding byte, three language letters, an empty description (its terminator alone), the
    // comment, terminator: the same layout with the language letters in front.
    void comment_frame(std::string_view language, std::string_view comment)
    {
        two_part_frame("COMM", language, comment);
    }

    // A web address has no encoding byte and no terminator.
    void url_frame(std::string_view id, std::string_view address)
    {
        frame_header(id, address.size());
        append(address);
    }

  private:
    // The declared size must match the bytes appended: "eng" with a 20-character comment gives 1 +
    // 3 + 1 + 20 + 1 = 26. A mismatch would make readers look for the next frame in the wrong
    // place.
    void two_part_frame(std::string_view id, std::string_view first, std::string_view second)
    {
        frame_header(id, 1 + first.size() + 1 + second.size() + 1);
        byte(encoding_iso_8859_1);
        append(first);
        byte(0);
        append(second);
        byte(0);
    }

    void frame_header(std::string_view id, std::size_t content_size)
    {
        append(id);
        // A version 2.3 frame size is a plain big-endian number, unlike the synchsafe tag size,
        // and leaves out the ten bytes of this header. The two zeros after it are the flags.
        const auto size = static_cast<std::uint32_t>(content_size);
        byte(static_cast<std::uint8_t>(size >> 24));
        byte(static_cast<std::uint8_t>(size >> 16));
        byte(static_cast<std::uint8_t>(size >> 8));
        byte(static_cast<std::uint8_t>(size));
        byte(0);
        byte(0);
    }
    void byte(std::uint8_t value) { tag_.push_back(value); }
    void append(std::string_view text) { tag_.insert(tag_.end(), text.begin(), text.end()); }

    std::vector<std::uint8_t>& tag_;
};

} // namespace

std::string ID3_publisher_web_address()
{
    return GLB_read_ini_string(GLB_general_section, ID3_publisher_web_address_key,
                               ID3_default_publisher_web_address);
}

std::string ID3_language_code(bool spanish, bool portuguese, bool dutch)
{
    if (spanish)
        return "spa";
    if (portuguese)
        return "por";
    if (dutch)
        return "dut";
    return "eng";
}

std::string ID3_species_number_text(int species_number)
{
    // The longest int takes 11 characters and a terminator, so 16 bytes are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%.5d", species_number);
    return text;
}

std::array<std::uint8_t, 4> ID3_synchsafe(std::uint32_t value)
{
    // 3300 is 25 * 128 + 100, giving the bytes 0, 0, 25, 100.
    return {static_cast<std::uint8_t>((value >> 21) & 0x7F),
            static_cast<std::uint8_t>((value >> 14) & 0x7F),
            static_cast<std::uint8_t>((value >> 7) & 0x7F),
            static_cast<std::uint8_t>(value & 0x7F)};
}

std::size_t ID3_padding_for_audio_position(std::size_t audio_position)
{
    // The comparison keeps the unsigned subtraction from wrapping: position 1000 gives 3096, and
    // 4096 or more gives 0.
    return audio_position < ID3_padding_target ? ID3_padding_target - audio_position : 0;
}

std::vector<std::uint8_t> ID3_build_tag(const TMP3TagTexts& texts, const std::string& web_address,
                                        std::size_t padding)
{
    const std::string species_number = ID3_species_number_text(texts.species_number);
    std::vector<std::uint8_t> tag{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    TTagBuilder frames(tag);
    frames.text_frame("TCON", ID3_genre_prefix + texts.genre);
    frames.text_frame("TPE1", texts.artist);
    frames.text_frame("TALB", texts.album);
    // An empty artist drops this frame and TOWN, while TPE1 is written even then.
    if (!texts.artist.empty())
        frames.text_frame("TCOP", " " + texts.artist);
    frames.text_frame("TIT1", species_number);
    frames.text_frame("TIT2", texts.title_name + ". " + texts.title_note);
    if (!texts.artist.empty())
        frames.text_frame("TOWN", texts.artist);
    if (!texts.publisher.empty())
    {
        frames.text_frame("TPUB", texts.publisher);
        if (!web_address.empty())
            frames.url_frame("WPUB", web_address);
    }
    frames.user_text_frame(ID3_species_number_description, species_number);
    frames.comment_frame(ID3_language_code(texts.spanish, texts.portuguese, texts.dutch),
                         texts.comment);

    const std::size_t tag_size = tag.size() - ID3_header_size;
    // Comparing with what is left avoids a sum that could overflow, and refusing before the resize
    // avoids allocating a huge padding.
    if (tag_size > ID3_max_tag_size || padding > ID3_max_tag_size - tag_size)
        return {};
    tag.resize(tag.size() + padding, 0);
    const auto size = ID3_synchsafe(static_cast<std::uint32_t>(tag_size + padding));
    // Offset 6 is the size field, which counts frames and padding but not the header.
    std::copy(size.begin(), size.end(), tag.begin() + 6);
    return tag;
}

} // namespace velmora
