#pragma once
// Small text and number helpers used all over the program. Texts are 8-bit Windows-1252 bytes.

#include <cstddef>
#include <span>
#include <string>

namespace velmora
{

struct TPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// True exactly for "TRUE" in any letter case.
bool GLB_string_to_yes_no(const std::string& text);

// The decimal text of number, padded with leading zeros to width characters (a minus sign counts
// in the width, as with printf "%0*d").
std::string GLB_zero_padded_number(int number, int width);

// Windows-1252 letter case: ASCII letters and the accented letters of that code page.
char GLB_upper_case_char(char c);
char GLB_lower_case_char(char c);
std::string GLB_upper_case(std::string text);
std::string GLB_lower_case(std::string text);

std::string GLB_first_letter_upper(std::string text);
std::string GLB_first_letter_lower(std::string text);

// Copies text into a fixed character buffer, cut to buffer.size() - 1 characters and ended by a
// zero byte. An empty buffer is left alone.
void GLB_copy_to_buffer(std::span<char> buffer, const std::string& text);

bool GLB_is_digit(char c);
// A..Z after upper-casing, so only the plain Latin letters.
bool GLB_is_letter(char c);

constexpr int GLB_min(int a, int b)
{
    return a < b ? a : b;
}
constexpr int GLB_max(int a, int b)
{
    return a > b ? a : b;
}
constexpr int GLB_max3(int a, int b, int c)
{
    return GLB_max(GLB_max(a, b), c);
}
constexpr double GLB_min(double a, double b)
{
    return a < b ? a : b;
}
// The value moved into low..high; low wins when the range is empty.
constexpr int GLB_clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

double GLB_distance(TPoint a, TPoint b);
TPoint GLB_add_points(TPoint a, TPoint b);

// A decimal number with "." as the only decimal point. Without a point the text must be a whole
// number. With one, the parts before and after it must be whole numbers (the part after it
// digits only); the fraction is the digits after the point divided by 10 per digit, and is
// subtracted when the text begins with "-" (so "-0.5" is minus one half). Surrounding blanks are
// ignored. Anything else, including a second point or an empty part, gives default_value.
double GLB_decimal_from_text(const std::string& text, double default_value);

} // namespace velmora
