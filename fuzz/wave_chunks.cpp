// The WAVE chunk reader on arbitrary file contents, with and without reporting.
#include "platform/messages.h"
#include "sound/sound_streams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
class CountingMessages final : public velmora::TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        ++shown;
        return velmora::mb::default_answer(flags);
    }
    int shown = 0;
};

// The bounds test comes first, so memcmp reads four bytes only where the vector holds them.
bool id_at(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* id)
{
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, id, 4) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CountingMessages messages;
    velmora::GLB_set_messages(&messages);
    // The object is static and outlives each call, so the count must restart or earlier inputs
    // would spoil the exactly-one test below.
    messages.shown = 0;

    velmora::TWaveMemoryStream stream;
    stream.Write(data, size);
    const bool report = size % 2 == 0;
    velmora::TWaveFormat format;
    const bool wave = stream.ParseHeader(report, format);
    // Exactly one message for a file that is not a WAVE file, and only when reporting.
    if (messages.shown != (!wave && report ? 1 : 0))
        __builtin_trap();
    // Parsing must leave the stream's length alone and its position inside the file.
    if (stream.Size() != size || stream.Position() > size)
        __builtin_trap();
    if (wave)
    {
        // The "data" name lies just before its size field and the sound just after. With the name
        // at 36, the size is at 40 and the position must be 44. Testing for less than 4 first
        // keeps the subtraction from wrapping.
        const auto& bytes = stream.Bytes();
        const auto data_size_at = static_cast<std::size_t>(stream.DataSizePosition());
        if (!id_at(bytes, 0, "RIFF") || !id_at(bytes, 8, "WAVE") || !id_at(bytes, 12, "fmt ") ||
            data_size_at < 4 || !id_at(bytes, data_size_at - 4, "data") ||
            stream.Position() != data_size_at + 4)
            __builtin_trap();
        // A fact position lies 8 bytes past its chunk's name, and the four bytes there must fit in
        // the file: a name at 36 gives 44, so at least 48 bytes.
        const std::int32_t fact_at = stream.FactPosition();
        if (fact_at != velmora::TWaveMemoryStream::no_fact &&
            (fact_at < 8 || static_cast<std::size_t>(fact_at) + 4 > size ||
             !id_at(bytes, static_cast<std::size_t>(fact_at) - 8, "fact")))
            __builtin_trap();
    }

    std::size_t start = 0, length = 0;
    const bool found = stream.GetMP3Data(start, length);
    // The range exists for every parsed WAVE file, whatever its format, and runs to the end of the
    // file.
    if (found != wave || (found && start + length != size))
        __builtin_trap();
    if (stream.IsMP3InWave() != (wave && format.format_tag() == 85))
        __builtin_trap();
    if (found)
    {
        velmora::TMP3MemoryStream mp3(stream.Bytes().data() + start, length);
        if (mp3.Size() != length || mp3.Position() != 0)
            __builtin_trap();
    }
    return 0;
}
