// The MP3 stream on arbitrary file contents: the ID3 skip and the frame walk keep exactly the
// whole frames after the tag, as an independent splitter finds them; repeating and tagging the
// result keep the frames byte for byte.
#include "platform/messages.h"
#include "sound/id3_test_reader.h"
#include "sound/sound_streams.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
class SilentMessages final : public velmora::TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return velmora::mb::default_answer(flags);
    }
};

// The stream loads from a file, so each input is written to one of this process's own.
struct InputFile
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("fuzz_mp3_frames_" + std::to_string(::getpid()) + ".mp3"))
                           .string();
    ~InputFile() { std::filesystem::remove(path); }
};

const std::string& input_file()
{
    static const InputFile file;
    return file.path;
}

// Where the audio begins by the tag header's own numbers (each size byte taken whole).
std::size_t audio_start(const velmora::test::Bytes& input)
{
    if (input.size() < 3 || input[0] != 'I' || input[1] != 'D' || input[2] != '3')
        return 0;
    if (input.size() < 10)
        return input.size();
    std::uint64_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size * 128 + input[static_cast<std::size_t>(i)];
    const std::uint64_t end = size + ((input[5] & 0x10) ? 20 : 10);
    return end < input.size() ? static_cast<std::size_t>(end) : input.size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentMessages messages;
    velmora::GLB_set_messages(&messages);
    const velmora::test::Bytes input(data, data + size);
    {
        std::ofstream file(input_file(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    velmora::TMP3MemoryStream stream;
    if (!stream.LoadFromFile(input_file()))
        __builtin_trap();
    const std::size_t start = audio_start(input);
    const velmora::test::FrameRun run = velmora::test::split_frames(input, start);
    const velmora::test::Bytes expected(input.begin() + static_cast<std::ptrdiff_t>(start),
                                        input.begin() + static_cast<std::ptrdiff_t>(run.end));
    if (stream.Bytes() != expected)
        __builtin_trap();
    const bool unchanged = start == 0 && run.end == size;
    if (stream.Position() != (unchanged ? size : 0))
        __builtin_trap();

    const velmora::test::Bytes frames = stream.Bytes();
    const int extra = size > 0 ? data[0] % 3 : 0;
    if (!stream.Repeat(extra) ||
        stream.Size() != frames.size() * static_cast<std::size_t>(extra + 1))
        __builtin_trap();
    for (int copy = 0; copy <= extra; ++copy)
        if (!std::equal(frames.begin(), frames.end(),
                        stream.Bytes().begin() + static_cast<std::ptrdiff_t>(copy * frames.size())))
            __builtin_trap();

    velmora::TMP3TagTexts texts;
    texts.title_name = "Wren";
    texts.artist = size % 2 ? "Jan" : "";
    texts.publisher = "Quenlow";
    const std::size_t audio_position = stream.Position();
    const std::size_t audio_size = stream.Size();
    if (!stream.WriteTag(texts, "https://a/"))
        __builtin_trap();
    const velmora::test::Id3Tag tag = velmora::test::read_id3_tag(stream.Bytes());
    if (!tag.error.empty() || tag.end() + audio_size != stream.Size() ||
        tag.padding != (audio_position < 4096 ? 4096 - audio_position : 0))
        __builtin_trap();
    const velmora::test::FrameRun tagged = velmora::test::split_frames(stream.Bytes(), tag.end());
    if (tagged.end != stream.Size())
        __builtin_trap();
    return 0;
}
