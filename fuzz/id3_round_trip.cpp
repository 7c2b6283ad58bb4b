// The tag writer with arbitrary texts, read back with an independent reader: every frame is
// there in its order with exactly its content, the padding follows the audio position, and the
// audio after the tag is untouched.
#include "sound/id3_test_reader.h"
#include "sound/sound_streams.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace
{
using velmora::test::Bytes;

// Builds the expected content of a text frame: a zero encoding byte, the text's raw bytes and a
// closing zero. An empty text still gives two bytes, so a frame with no text is not expected to be
// empty.
Bytes text_content(const std::string& text)
{
    Bytes content{0};
    content.insert(content.end(), text.begin(), text.end());
    content.push_back(0);
    return content;
}

// Concatenates the pieces without adding anything between them, so each caller passes every
// encoding byte and terminator itself.
Bytes joined(std::initializer_list<std::string> pieces)
{
    Bytes bytes;
    for (const std::string& piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

// Pads the digits to five and puts the sign in front of the padding: 42 gives "00042", -7 gives
// "-00007", and 123456 stays as it is.
std::string species_number_text(int number)
{
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return (number < 0 ? "-" : "") + digits;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    velmora::TMP3TagTexts texts;
    texts.title_name = provider.ConsumeRandomLengthString(300);
    texts.title_note = provider.ConsumeRandomLengthString(300);
    texts.genre = provider.ConsumeRandomLengthString(300);
    texts.artist = provider.ConsumeRandomLengthString(300);
    texts.album = provider.ConsumeRandomLengthString(300);
    texts.publisher = provider.ConsumeRandomLengthString(300);
    texts.comment = provider.ConsumeRandomLengthString(2000);
    const std::string web_address = provider.ConsumeRandomLengthString(300);
    texts.species_number = provider.ConsumeIntegral<int>();
    texts.spanish = provider.ConsumeBool();
    texts.portuguese = provider.ConsumeBool();
    texts.dutch = provider.ConsumeBool();
    const auto audio_position = provider.ConsumeIntegralInRange<std::size_t>(0, 5000);
    // Has to come last, since it uses up all the input that is left.
    const Bytes audio = provider.ConsumeRemainingBytes<std::uint8_t>();

    velmora::TMP3MemoryStream stream(audio.data(), audio.size());
    stream.SetPosition(audio_position);
    // The padding check uses the position the stream reports, because the requested one can lie
    // past the end of the audio.
    const std::size_t position = stream.Position();
    if (!stream.WriteTag(texts, web_address))
        __builtin_trap();

    const velmora::test::Id3Tag tag = velmora::test::read_id3_tag(stream.Bytes());
    if (!tag.error.empty() || tag.version != 3 || tag.revision != 0 || tag.flags != 0)
        __builtin_trap();
    // The padding fills the gap up to 4096: position 100 expects 3996 bytes, position 4096 or more
    // expects none.
    if (tag.padding != (position < 4096 ? 4096 - position : 0))
        __builtin_trap();
    if (!std::equal(audio.begin(), audio.end(),
                    stream.Bytes().begin() + static_cast<std::ptrdiff_t>(tag.end())) ||
        tag.end() + audio.size() != stream.Size())
        __builtin_trap();

    const std::string number = species_number_text(texts.species_number);
    // Several flags can be set at once; Spanish then wins over Portuguese, and Portuguese over
    // Dutch.
    const char* language = texts.spanish      ? "spa"
                           : texts.portuguese ? "por"
                           : texts.dutch      ? "dut"
                                              : "eng";
    // The order of this list matters, as frames are compared by index. These three are expected
    // even when their texts are empty.
    std::vector<std::pair<std::string, Bytes>> expected = {
        {"TCON", text_content("(12)" + texts.genre)},
        {"TPE1", text_content(texts.artist)},
        {"TALB", text_content(texts.album)},
    };
    if (!texts.artist.empty())
        expected.push_back({"TCOP", text_content(" " + texts.artist)});
    expected.push_back({"TIT1", text_content(number)});
    expected.push_back({"TIT2", text_content(texts.title_name + ". " + texts.title_note)});
    if (!texts.artist.empty())
        expected.push_back({"TOWN", text_content(texts.artist)});
    if (!texts.publisher.empty())
    {
        expected.push_back({"TPUB", text_content(texts.publisher)});
        // A web address counts only together with a publisher. Its frame is the bare address, with
        // no encoding byte or terminator.
        if (!web_address.empty())
            expected.push_back({"WPUB", joined({web_address})});
    }
    // Built by count, because a "\0" literal would convert to an empty string.
    const std::string nul(1, '\0');
    expected.push_back(
        {"TXXX", joined({nul, "Species number in Calls of the Korrin Valleys", nul, number, nul})});
    // The second zero ends an empty description, ahead of the comment itself.
    expected.push_back({"COMM", joined({nul, language, nul, texts.comment, nul})});

    // Must precede the loop, which indexes the tag's frames by the expected count.
    if (tag.frames.size() != expected.size())
        __builtin_trap();
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (tag.frames[i].id != expected[i].first || tag.frames[i].flags != 0 ||
            tag.frames[i].content != expected[i].second)
            __builtin_trap();
    return 0;
}
