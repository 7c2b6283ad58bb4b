#pragma once
// Copying the bytes of one open file into another inside the system, where it can.

#include <cstddef>
#include <optional>

namespace velmora::os
{

// Copies up to count bytes from the current position of the file open as from to the current
// position of the file open as to, moving both positions, without the bytes passing through the
// program. The number copied, 0 at the end of from; nullopt when the system cannot copy between
// these files this way (other file systems, say) or the copy failed: nothing more was copied
// then, and the caller goes on through memory, where a failure shows which side it is on.
std::optional<std::size_t> copy_between_files(int from, int to, std::size_t count);

} // namespace velmora::os
