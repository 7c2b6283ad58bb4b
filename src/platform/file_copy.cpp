// Copying between open files inside the kernel (copy_file_range): the data goes from the page
// cache of one file to that of the other without passing through the program, as the system's
// own cp does.

#include "platform/file_copy.h"

#include <cerrno>
#include <unistd.h>

namespace velmora::os
{

std::optional<std::size_t> copy_between_files(int from, int to, std::size_t count)
{
    for (;;)
    {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, count, 0);
        if (copied >= 0)
            return static_cast<std::size_t>(copied);
        if (errno != EINTR)
            return std::nullopt;
    }
}

} // namespace velmora::os
