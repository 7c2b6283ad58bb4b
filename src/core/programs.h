#pragma once
// Running another program, and the memory blocks that are handed between the program's parts.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

struct TRunOptions
{
    bool wait = false; // return only when the program has ended
    // Hints for the new window (maximized, or at x_position when use_position is set); they are
    // ignored where the desktop places and sizes new windows itself, as desktops here do.
    bool maximized = false;
    bool use_position = false;
    int x_position = 0;
};

// Starts program with the arguments, each passed as it is (no shell reads them, so blanks and
// shell characters in a file name stay part of it). On failure shows "Could not execute ..."
// with the error number; with wait, a failed wait shows its message. True when started (and,
// with wait, ended).
bool GLB_run_program(const std::string& program, const std::vector<std::string>& arguments,
                     const TRunOptions& options);

// The program and its arguments as one line, for messages.
std::string GLB_command_text(const std::string& program, const std::vector<std::string>& arguments);

// A zero-filled block of bytes, owned by whoever holds it.
struct TSharedMemoryBlock
{
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// An empty block, after the message "Could not globally allocate!", when there is no memory.
TSharedMemoryBlock GLB_shared_memory_allocate(std::size_t bytes);
// Frees the block and leaves it empty; an empty block gives "GlobalFree with parameter = 0!".
bool GLB_shared_memory_free(TSharedMemoryBlock& block);

} // namespace velmora
