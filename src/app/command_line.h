#pragma once
// The program's switches, which let scripts and tests drive the real program with nobody at
// the screen.

#include <string>
#include <vector>

namespace velmora
{

struct TCommandLine
{
    std::string messages_log;      // --messages FILE: one JSON line per box
    std::string answers_file;      // --answers FILE: scripted answers, one word a line
    bool quit_after_start = false; // --quit-after-start
    std::vector<std::string> errors;

    bool automated() const { return !messages_log.empty() || !answers_file.empty(); }
};

TCommandLine parse_command_line(const std::vector<std::string>& arguments);

} // namespace velmora
