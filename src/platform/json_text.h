#pragma once
// Writing text into JSON documents.

#include <string>

namespace velmora
{

// The UTF-8 text as a JSON string literal, quotes included: '"' and '\' escaped, every control
// character below 0x20 written as \u00XX.
std::string json_string(const std::string& utf8);

} // namespace velmora
