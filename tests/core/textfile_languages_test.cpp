// The text files of the other languages, resources/Velmora_es.txt, _nl.txt and _pt.txt: each
// loads through the program's own handler and has the English file's shape (its sections, each
// with as many lines), keeps on every line what the program glues, formats or reads as a key,
// and is Windows-1252 text with CR LF line ends.

#include "core/text_file_menu_groups.h"
#include "core/textfile.h"
#include "support/case_names.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora
{
namespace
{

struct LanguageFile
{
    const char* language;
    const char* file_name;
};

void PrintTo(const LanguageFile& file, std::ostream* out)
{
    *out << file.file_name;
}

std::filesystem::path resource(const std::string& name)
{
    return test::source_dir() / "resources" / name;
}

const Ttextfile_handler& english()
{
    static const Ttextfile_handler handler = test::english_texts();
    return handler;
}

// What a translation must keep of a line: the blanks and quotes at its ends that join it to
// the program's values, its accelerator, and whether it is an unused (empty) line. (Quotes
// inside may move to the other piece of the same sentence; a section keeps their number.)
struct LineShape
{
    bool empty;
    bool leading_blank;
    bool trailing_blank;
    bool leading_quote;
    bool trailing_quote;
    long ampersands;
    bool ellipsis;
    bool colon;

    bool operator==(const LineShape&) const = default;
};

LineShape shape_of(const std::string& line)
{
    return {line.empty(),          line.starts_with(' '), line.ends_with(' '),
            line.starts_with('"'), line.ends_with('"'),   std::count(line.begin(), line.end(), '&'),
            line.ends_with("..."), line.ends_with(':')};
}

char access_key(const std::string& caption)
{
    const std::size_t at = caption.find('&');
    if (at == std::string::npos || at + 1 >= caption.size())
        return 0;
    const char key = caption[at + 1];
    return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

// Bytes that Windows-1252 leaves undefined.
bool undefined_in_windows_1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

class LanguageTextFile : public testing::TestWithParam<LanguageFile>
{
  protected:
    void SetUp() override
    {
        bool found = false;
        texts_ = std::make_unique<Ttextfile_handler>(resource(GetParam().file_name).string(), true,
                                                     &found);
        ASSERT_TRUE(found);
        EXPECT_TRUE(messages_.shown().empty());
        EXPECT_TRUE(texts_->errors().empty());
    }

    test::ScriptedMessages messages_;
    std::unique_ptr<Ttextfile_handler> texts_;
};

TEST_P(LanguageTextFile, HasEverySectionOfTheEnglishFileWithAsManyLines)
{
    ASSERT_FALSE(english().section_names().empty());
    EXPECT_EQ(texts_->section_names(), english().section_names());
    for (const std::string& section : english().section_names())
        EXPECT_EQ(texts_->line_count(section), english().line_count(section)) << section;
}

TEST_P(LanguageTextFile, KeepsTheShapeOfEveryLineAndTranslatesTheTexts)
{
    int translated = 0;
    int lines = 0;
    for (const std::string& section : english().section_names())
    {
        long original_quotes = 0;
        long quotes = 0;
        for (int n = 1; n <= english().line_count(section); ++n)
        {
            const std::string original = english().get_line(section, n);
            const std::string line = texts_->get_line(section, n);
            EXPECT_TRUE(shape_of(line) == shape_of(original))
                << section << " line " << n << ": \"" << line << "\" for \"" << original << "\"";
            original_quotes += std::count(original.begin(), original.end(), '"');
            quotes += std::count(line.begin(), line.end(), '"');
            if (original.size() > 12)
            {
                ++lines;
                translated += line != original;
            }
        }
        EXPECT_EQ(quotes, original_quotes) << section;
    }
    // Names and words shared by the languages stay; whole sentences do not.
    EXPECT_GT(translated, lines * 9 / 10);
}

TEST_P(LanguageTextFile, MenuItemsOfOneMenuHaveDifferentAccessKeys)
{
    for (const test::MenuGroup& group : test::menu_groups())
    {
        std::set<char> keys;
        for (int line : group.lines)
        {
            const std::string caption = texts_->get_line(group.section, line);
            const char key = access_key(caption);
            EXPECT_NE(key, 0) << group.section << " line " << line << ": \"" << caption << "\"";
            EXPECT_NE(key, ' ') << group.section << " line " << line;
            EXPECT_TRUE(key == 0 || keys.insert(key).second)
                << group.section << " line " << line << " repeats the key " << key;
        }
    }
}

TEST_P(LanguageTextFile, IsWindows1252WithoutControlCharactersAndWithCrLfLineEnds)
{
    const std::string bytes = test::read_file(resource(GetParam().file_name));
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    bool has_accented_letters = false;
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        const bool line_end = (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ||
                              (c == '\n' && at > 0 && bytes[at - 1] == '\r');
        const bool allowed = line_end || c == '\t' || (c >= 32 && c != 127);
        ASSERT_TRUE(allowed && !undefined_in_windows_1252(c))
            << "byte " << int(c) << " at offset " << at;
        has_accented_letters = has_accented_letters || c >= 0xC0;
    }
    // The letters of these languages as single Windows-1252 bytes, not UTF-8 pairs.
    EXPECT_TRUE(has_accented_letters);
    EXPECT_EQ(bytes.find("\xC3\xA9"), std::string::npos); // "é" written as UTF-8
    EXPECT_EQ(bytes.find("\xC3\xA3"), std::string::npos); // "ã" written as UTF-8
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTextFile,
                         testing::Values(LanguageFile{"Spanish", "Velmora_es.txt"},
                                         LanguageFile{"Dutch", "Velmora_nl.txt"},
                                         LanguageFile{"Portuguese", "Velmora_pt.txt"}),
                         test::CaseNameFrom<&LanguageFile::language>{});

} // namespace
} // namespace velmora
