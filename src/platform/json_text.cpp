/*
 * Builds a JSON literal byte by byte, passing multi-byte characters through unchanged.
 */
#include "platform/json_text.h"

namespace velmora
{

std::string json_string(const std::string& utf8)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : utf8)
    {
        // Where char is signed, bytes from 0x80 would compare as negative and be escaped as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (u < 0x20)
        {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
        else
        {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace velmora
