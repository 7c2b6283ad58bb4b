// Play-list files: any text becomes rows of IDs or is found damaged, and the rows are looked up
// in a collection without trouble.

#include "data/collection.h"
#include "playlists/play_list_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    static const Tdata collection{
        TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
    const TPlayListFileText file =
        PL_parse_file_text(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TPlayListFileRow& row : file.rows)
        if (row.count < 1)
            __builtin_trap();
    if (file.damaged && file.cdrom.empty() && !file.rows.empty())
        __builtin_trap();
    const TPlayListFound found = PL_find_recordings(collection, file.rows);
    if (found.rows.size() > file.rows.size())
        __builtin_trap();
    return 0;
}
