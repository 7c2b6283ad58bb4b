#pragma once
// Conversion between the program's 8-bit Windows-1252 text and UTF-8, for the places where text
// leaves the program (windows, log files) or comes in from them.

#include <string>

namespace velmora
{

// Every byte has a character: the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same value, so nothing is lost.
std::string cp1252_to_utf8(const std::string& cp1252);

// Characters Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string utf8_to_cp1252(const std::string& utf8);

// A file-system path (the file system's bytes, UTF-8 on Linux) as text of the program, for
// messages: letters Windows-1252 cannot hold become '?'. A path that is not UTF-8 was written in
// an 8-bit code page and is kept as it is.
std::string path_as_text(const std::string& path);
// The same path as UTF-8 for logs: kept when it is UTF-8, else read as Windows-1252.
std::string path_as_utf8(const std::string& path);

} // namespace velmora
