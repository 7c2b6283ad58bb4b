/*
 * Turns the argument list into a TCommandLine in one pass from left to right, collecting errors as
 * text instead of stopping at the first.
 */
#include "app/command_line.h"

namespace velmora
{

TCommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    TCommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // A file switch takes the next argument as its value and steps over it; as the last
        // argument it has none and falls through to the error.
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--quit-after-start")
            result.quit_after_start = true;
        else if (argument == "--messages" && has_value)
            result.messages_log = arguments[++i];
        else if (argument == "--answers" && has_value)
            result.answers_file = arguments[++i];
        else if (argument == "--messages" || argument == "--answers")
            result.errors.push_back(argument + " needs a file name");
        // Anything else belongs to Qt (-platform, -style ...) and is left to it.
    }
    return result;
}

} // namespace velmora
