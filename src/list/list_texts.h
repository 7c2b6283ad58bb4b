#pragma once
// The words of the species list from its section of the text file, and the markup the list puts
// around them; shared by the list's engine and the texts it makes of a recording.

#include <string>

namespace velmora
{

// Line `line` (from 1) of the list's section, SHST_text_section.
std::string shstr(int line);
// The same with its first letter in upper case.
std::string shstr_capitalised(int line);

// The text between two markup characters: underlined (a link), or in italics.
std::string underlined(const std::string& text);
std::string italic(const std::string& text);

} // namespace velmora
