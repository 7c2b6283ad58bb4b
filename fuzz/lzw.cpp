// The compressed file reader on arbitrary file contents, with and without messages.
#include "data/lzw.h"

#include "platform/messages.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace
{
// Keeps the run free of message boxes: each one is answered at once with the default answer for
// its flags.
class SilentMessages final : public velmora::TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return velmora::mb::default_answer(flags);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentMessages messages;
    velmora::GLB_set_messages(&messages);
    const std::span<const std::uint8_t> bytes(data, size);
    velmora::is_compressed_data(bytes);
    velmora::TMemoryBlock block;
    // The input's length picks the flag, so 6 bytes pass true and 7 pass false.
    const int error = velmora::read_compressed_data_into_memory(bytes, size % 2 == 0, block);
    // A successful read must yield a block starting with "CF"; the length test comes first, so
    // neither index runs past a short block.
    if (error == velmora::lzw::no_error && (block.size() < 2 || block[0] != 'C' || block[1] != 'F'))
        __builtin_trap();
    return 0;
}
