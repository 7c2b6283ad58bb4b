/*
 * Starts other programs and hands out memory blocks, with a stop-icon message for each failure it
 * detects. The message comes before the function returns false or the block without memory, so the
 * result only tells the caller whether to go on.
 */
#include "core/programs.h"

#include "platform/messages.h"
#include "platform/os.h"

#include <new>

namespace velmora
{

// Joined by single spaces without quoting, so "a b" as one argument looks like two.
// GLB_run_program uses this text only in its messages; the start itself gets the separate
// arguments.
std::string GLB_command_text(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

bool GLB_run_program(const std::string& program, const std::vector<std::string>& arguments,
                     const TRunOptions& options)
{
    // The window hints have no portable meaning: window managers place and size new windows.
    const os::TStartResult result = os::start_program(program, arguments, options.wait);
    const std::string command = GLB_command_text(program, arguments);
    if (!result.started)
    {
        GLB_message("Could not execute \"" + command + "\".\nError code is " +
                        std::to_string(result.error_code),
                    mb::icon_stop);
        return false;
    }
    // The program did start here; false means only that its end could not be awaited.
    if (options.wait && result.wait_failed)
    {
        GLB_message("Something went wrong when waiting for the process \"" + command +
                        "\" to return!",
                    mb::icon_stop);
        return false;
    }
    return true;
}

TSharedMemoryBlock GLB_shared_memory_allocate(std::size_t bytes)
{
    TSharedMemoryBlock block;
    // nothrow turns a lack of memory into a null pointer, tested below, and the trailing () zeroes
    // the bytes.
    block.data.reset(new (std::nothrow) std::byte[bytes]());
    if (!block)
    {
        GLB_message("Could not globally allocate!", mb::icon_stop);
        return block;
    }
    block.size = bytes;
    return block;
}

bool GLB_shared_memory_free(TSharedMemoryBlock& block)
{
    if (!block)
    {
        GLB_message("GlobalFree with parameter = 0!", mb::icon_stop);
        return false;
    }
    block.data.reset();
    block.size = 0;
    return true;
}

} // namespace velmora
