/*
 * Text, number and point helpers that keep no state between calls. The case functions map single
 * bytes, accented letters by their Windows-1252 codes, and the whole-text forms apply them byte by
 * byte, so a text never changes length. Decimal text is read as a whole part and a fraction, which
 * are joined at the end.
 */
#include "core/utilities.h"
#include "platform/trimmed.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora
{

namespace
{
unsigned char byte_of(char c)
{
    return static_cast<unsigned char>(c);
}

// Reads the whole text as a whole number with an optional sign; false for anything else.
bool read_whole_number(std::string_view text, long long& value)
{
    // std::from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Both checks are needed: the first refuses numbers too large for long long, the second
    // trailing text as in "12a".
    return result.ec == std::errc() && result.ptr == end;
}

// Digits only, read as a fraction: "05" is 5 / 100. Digits beyond what a double can hold are
// read but cannot change the result.
bool read_fraction(std::string_view digits, double& fraction)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), GLB_is_digit))
        return false;
    // The cut also keeps the division finite: with several hundred digits both numerator and power
    // would become infinite.
    constexpr std::size_t significant_digits = 18;
    const std::string_view used = digits.substr(0, significant_digits);
    double numerator = 0;
    for (char d : used)
        numerator = numerator * 10 + (d - '0');
    fraction = numerator / std::pow(10.0, static_cast<double>(used.size()));
    return true;
}

} // namespace

bool GLB_string_to_yes_no(const std::string& text)
{
    // Only the word "true", in any case and without blanks around it, counts; "yes" and "1" give
    // false.
    return GLB_upper_case(text) == "TRUE";
}

std::string GLB_zero_padded_number(int number, int width)
{
    // Widened before negating, because the lowest int has no positive counterpart in int.
    const long long magnitude = number < 0 ? -static_cast<long long>(number) : number;
    const std::string sign = number < 0 ? "-" : "";
    std::string digits = std::to_string(magnitude);
    // The sign counts towards the width: -7 at width 4 gives "-007". A number longer than the
    // width makes this negative and is left uncut.
    const long long missing = static_cast<long long>(width) - static_cast<long long>(sign.size()) -
                              static_cast<long long>(digits.size());
    if (missing > 0)
        digits.insert(0, static_cast<std::size_t>(missing), '0');
    return sign + digits;
}

char GLB_upper_case_char(char c)
{
    const unsigned char b = byte_of(c);
    // 0xF7 is the division sign, not a letter. 0xFF is handled below, as its capital is not 0x20
    // lower.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b)
    {
    case 0x9A: // s with caron
    case 0x9C: // oe
    case 0x9E: // z with caron
        return static_cast<char>(b - 0x10);
    case 0xFF: // y with diaeresis
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

char GLB_lower_case_char(char c)
{
    const unsigned char b = byte_of(c);
    // 0xD7 is the multiplication sign and stays as it is.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 0x20);
    switch (b)
    {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<char>(b + 0x10);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

std::string GLB_upper_case(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), GLB_upper_case_char);
    return text;
}

std::string GLB_lower_case(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), GLB_lower_case_char);
    return text;
}

std::string GLB_first_letter_upper(std::string text)
{
    if (!text.empty())
        text.front() = GLB_upper_case_char(text.front());
    return text;
}

std::string GLB_first_letter_lower(std::string text)
{
    if (!text.empty())
        text.front() = GLB_lower_case_char(text.front());
    return text;
}

void GLB_copy_to_buffer(std::span<char> buffer, const std::string& text)
{
    if (buffer.empty())
        return;
    // One place is kept for the closing zero: "hello" in a buffer of 4 becomes "hel". An empty
    // buffer has returned above, or size() - 1 would wrap.
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = '\0';
}

bool GLB_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool GLB_is_letter(char c)
{
    // Accented letters upper-case to bytes outside A to Z, so they do not count as letters here.
    const char upper = GLB_upper_case_char(c);
    return upper >= 'A' && upper <= 'Z';
}

double GLB_distance(TPoint a, TPoint b)
{
    // The casts make the subtraction run in double, so points far apart cannot overflow.
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

TPoint GLB_add_points(TPoint a, TPoint b)
{
    return {a.x + b.x, a.y + b.y};
}

double GLB_decimal_from_text(const std::string& text, double default_value)
{
    const std::string_view number = trimmed(text, " \t");
    const auto point = number.find('.');
    long long whole = 0;
    // Digits are required on both sides of a point, so ".5" and "5." give the default.
    if (!read_whole_number(number.substr(0, point), whole))
        return default_value;
    if (point == std::string_view::npos)
        return static_cast<double>(whole);
    double fraction = 0;
    if (!read_fraction(number.substr(point + 1), fraction))
        return default_value;
    // The sign comes from the text because "-0.5" has a whole part of 0, which carries none;
    // "-2.25" becomes -2 - 0.25.
    const bool negative = number.front() == '-';
    return negative ? static_cast<double>(whole) - fraction : static_cast<double>(whole) + fraction;
}

} // namespace velmora
