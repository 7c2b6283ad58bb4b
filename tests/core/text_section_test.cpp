// A section of the program's text file reads its lines from the file the program loaded.

#include "core/text_section.h"
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora
{
namespace
{

// These constants carry a section name and no text; line() looks in whichever file is set at the
// time of the call.
constexpr TTextSection menus{"MENUS"};
constexpr TTextSection menus_in_lower_case{"menus"};
constexpr TTextSection other{"OTHER"};
constexpr TTextSection missing{"NOT_IN_THE_FILE"};

struct LineCase
{
    const char* what;
    const TTextSection* section;
    int number;
    std::string expected;
};

// GoogleTest finds this function by the argument's type and uses it to show the parameter in its
// output.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.what;
}

class TextSectionTest : public testing::TestWithParam<LineCase>
{
  protected:
    TextSectionTest()
    {
        const std::string path =
            dir_.write("Velmora.txt", "$[MENUS]\r\nFile\r\n\r\nHelp # the last\r\n"
                                      "$[OTHER]\r\nnot a menu\r\n");
        handler_ = std::make_unique<Ttextfile_handler>(path, true);
        GLB_set_textfile(handler_.get());
    }
    // Clears the global pointer while handler_ still exists, so no later test reads through a
    // dangling one.
    ~TextSectionTest() override { GLB_set_textfile(nullptr); }

  private:
    test::ScriptedMessages messages_;
    test::TempDir dir_;
    std::unique_ptr<Ttextfile_handler> handler_;
};

TEST_P(TextSectionTest, ReadsTheLineOfTheLoadedFile)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(c.section->line(c.number), c.expected);
}

const LineCase line_cases[] = {
    {"first_line", &menus, 1, "File"},       {"empty_line", &menus, 2, ""},
    {"comment_cut_off", &menus, 3, "Help "}, {"name_in_any_case", &menus_in_lower_case, 3, "Help "},
    {"line_after_the_last", &menus, 4, ""},  {"line_zero", &menus, 0, ""},
    {"negative_line", &menus, -1, ""},       {"its_own_section", &other, 1, "not a menu"},
    {"missing_section", &missing, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Lines, TextSectionTest, testing::ValuesIn(line_cases),
                         test::CaseNameFrom<&LineCase::what>{});

TEST(TextSectionFileTest, WithoutAFileEveryLineIsEmpty)
{
    GLB_set_textfile(nullptr);
    EXPECT_EQ(menus.line(1), "");
}

TEST(TextSectionFileTest, FollowsTheFileThatIsSet)
{
    const Ttextfile_handler first = Ttextfile_handler::from_text("$[MENUS]\nFile\n");
    const Ttextfile_handler second = Ttextfile_handler::from_text("$[MENUS]\nDatei\n");
    // The address of a local handler is set, so the pointer must be cleared before the test
    // returns.
    GLB_set_textfile(&first);
    EXPECT_EQ(menus.line(1), "File");
    GLB_set_textfile(&second);
    EXPECT_EQ(menus.line(1), "Datei");
    GLB_set_textfile(nullptr);
}

} // namespace
} // namespace velmora
