/*
 * Reads the list's words from its text section anew on each call, and wraps a text by putting the
 * same markup character before and after it.
 */
#include "list/list_texts.h"

#include "core/gui/marked_up_text.h"
#include "core/text_section.h"
#include "core/utilities.h"
#include "list/show_strings.h"

namespace velmora
{

std::string shstr(int line)
{
    return TTextSection(SHST_text_section).line(line);
}

std::string shstr_capitalised(int line)
{
    return GLB_first_letter_upper(shstr(line));
}

std::string underlined(const std::string& text)
{
    return markup::underline + text + markup::underline;
}

std::string italic(const std::string& text)
{
    return markup::italic + text + markup::italic;
}

} // namespace velmora
