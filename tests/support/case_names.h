#pragma once
// Readable names for the cases of parameterised tests, for --gtest_list_tests, the test log and
// failure messages (gtest's own are the case's index and a hex dump of its bytes).
//
//   INSTANTIATE_TEST_SUITE_P(Rules, ParseTest, testing::ValuesIn(cases), test::CaseName{});
//   INSTANTIATE_TEST_SUITE_P(Rules, ParseTest, testing::ValuesIn(cases),
//                            test::CaseNameFrom<&ParseCase::description>{});
//   INSTANTIATE_TEST_SUITE_P(Inputs, SplitTest, testing::ValuesIn(cases),
//                            test::NumberedCaseName<&SplitCase::input>{});
//
// and beside the case struct, for the value printed with the name:
//
//   void PrintTo(const SplitCase& c, std::ostream* out) { test::print_case_text(c.input, out); }

#include <concepts>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::test
{

// Text as a gtest name: letters and digits are kept, every run of other characters becomes one
// '_' (none at either end), and a text with neither letters nor digits is "empty".
inline std::string gtest_name(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        const bool kept =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!kept)
        {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "empty" : name;
}

inline std::string gtest_name(const char* text)
{
    return gtest_name(std::string_view(text ? text : ""));
}

inline std::string gtest_name(const std::string& text)
{
    return gtest_name(std::string_view(text));
}

// A number as a gtest name: "12", "minus_12".
template <std::integral Number> std::string gtest_name(Number number)
{
    if constexpr (std::signed_integral<Number>)
        if (number < 0)
            return "minus_" + std::to_string(-static_cast<long long>(number));
    return std::to_string(number);
}

// Name generator: the case's `name` member as a gtest name. For cases whose names are
// distinct names (gtest refuses two cases of one name when it lists the tests).
struct CaseName
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return gtest_name(info.param.name);
    }
};

// Name generator: another member of the case (a description, a number) as a gtest name.
template <auto Member> struct CaseNameFrom
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return gtest_name(info.param.*Member);
    }
};

// Name generator for cases known by their input, whose texts may come out alike as names
// ("a/b" and "a\b"): the case's index, then the member as a gtest name ("3_a_b").
template <auto Member> struct NumberedCaseName
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::to_string(info.index) + "_" + gtest_name(info.param.*Member);
    }
};

// For a case struct's PrintTo: the text quoted, with gtest's escapes for unprintable bytes
// ("NULL" for a null pointer).
inline void print_case_text(const char* text, std::ostream* out)
{
    if (text)
        *out << testing::PrintToString(std::string(text));
    else
        *out << "NULL";
}

inline void print_case_text(const std::string& text, std::ostream* out)
{
    *out << testing::PrintToString(text);
}

} // namespace velmora::test
