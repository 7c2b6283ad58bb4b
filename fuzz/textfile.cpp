// The localized text file: any bytes must parse, and lookups must agree with each other.
#include "core/textfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Aborts in every build, as assert would not under NDEBUG, so a broken rule always ends the fuzz
// run.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Changes only the ASCII letters A to Z; other bytes, such as those of accented letters, stay as
// they are.
std::string lower_case(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Names the input may use as headers: the text between "[" and "]" of its "$" lines.
std::vector<std::string> candidate_names(const std::string& text)
{
    std::vector<std::string> names = {"", "MENUS", "QL_GLOBS"};
    std::size_t at = 0;
    // At most 24 names, the three fixed ones included, which bounds the work per input.
    while (names.size() < 24 && (at = text.find('$', at)) != std::string::npos)
    {
        const std::size_t open = text.find('[', at);
        const std::size_t close = open == std::string::npos ? open : text.find(']', open);
        // A missing "[" also ends here, because close then takes over npos from open.
        if (close == std::string::npos)
            break;
        names.push_back(text.substr(open + 1, close - open - 1));
        // Going on just after "[" instead of after "]" also finds nested headers: "$[A$[B]" gives
        // "A$[B" and then "B".
        at = open + 1;
    }
    return names;
}

void check_section(const velmora::Ttextfile_handler& handler, const std::string& name)
{
    // The "x" filler shows up in the comparison below if get_lines leaves an entry unset where
    // get_line returns something else.
    std::vector<std::string> lines(5, "x");
    handler.get_lines(name, lines);
    // 0 and 6 lie outside the five fetched lines; 0 must give an empty string.
    for (int n = 0; n <= 6; ++n)
    {
        const std::string line = handler.get_line(name, n);
        check(line.find('\n') == std::string::npos);
        check(n >= 1 || line.empty());
        if (n >= 1 && n <= 5)
            check(line == lines[static_cast<std::size_t>(n) - 1]);
        check(line == handler.get_line(lower_case(name), n));
    }
    const std::string text = handler.get_text(name);
    // A prefix test: the section's text must begin with its first line, which an empty line always
    // satisfies.
    check(text.rfind(lines[0], 0) == 0);
    check(handler.has_section(name) == handler.has_section(lower_case(name)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const velmora::Ttextfile_handler handler = velmora::Ttextfile_handler::from_text(text);
    for (const std::string& name : candidate_names(text))
        check_section(handler, name);
    return 0;
}
