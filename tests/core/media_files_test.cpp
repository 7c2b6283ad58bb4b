/*
 * Checks how media paths from the tables, written with backslashes and in any letter case, are
 * matched to real files under a base directory. A path is first split and refused if it could lead
 * outside; the resolver then compares its pieces with folder listings, which it keeps between
 * calls. Around this, the asking functions repeat the lookup and let the user choose another base
 * directory while the result is missing. The base directory is shared by the program, so tests
 * that set it also clear it.
 */
#include "core/base_directory.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "support/case_names.h"
#include "support/scripted_folder_dialog.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

struct SplitCase
{
    const char* relative;
    // Empty can mean refusal because a path that leaves no pieces, such as a lone separator, is
    // itself refused.
    std::vector<std::string> pieces; // empty: refused
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    test::print_case_text(c.relative, out);
}

class SplitRelativePath : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitRelativePath, PiecesOrRefusal)
{
    const SplitCase& c = GetParam();
    const auto pieces = split_relative_path(c.relative);
    if (c.pieces.empty())
        EXPECT_FALSE(pieces.has_value());
    else
        EXPECT_EQ(pieces, std::optional(c.pieces));
}

// Both separators split, and empty or "." pieces are dropped, so a\\.\b gives a and b. A piece is
// refused when it is exactly "..", even if the path would stay inside; "a..b" and "..." are
// ordinary names. A leading separator or a drive letter is refused as well.
INSTANTIATE_TEST_SUITE_P(
    TableValues, SplitRelativePath,
    testing::Values(SplitCase{"tapes\\07\\03b_MF.WAV", {"tapes", "07", "03b_MF.WAV"}},
                    SplitCase{"tapes/07\\03b_MF.WAV", {"tapes", "07", "03b_MF.WAV"}},
                    SplitCase{"a\\\\.\\b", {"a", "b"}}, SplitCase{"a..b\\...", {"a..b", "..."}},
                    SplitCase{"..\\secret", {}}, SplitCase{"tapes\\..\\..\\etc", {}},
                    SplitCase{"tapes/..", {}}, SplitCase{"\\etc\\passwd", {}},
                    SplitCase{"/etc/passwd", {}}, SplitCase{"C:\\x.wav", {}}, SplitCase{"", {}},
                    SplitCase{"\\", {}}, SplitCase{".\\.", {}}),
    test::NumberedCaseName<&SplitCase::relative>{});

TEST(SplitRelativePathZero, RefusesAZeroByte)
{
    // The length is given because the string would otherwise end at the zero byte and become the
    // valid name "a". The table above holds plain C strings and cannot carry this case.
    EXPECT_FALSE(split_relative_path(std::string("a\0b", 3)).has_value());
}

class Resolver : public testing::Test
{
  protected:
    std::string base() const { return dir_.path().string() + "/"; }

    test::TempDir dir_;
    TCaseInsensitiveResolver resolver_;
};

TEST_F(Resolver, FindsAFileWhoseLetterCaseDiffersFromTheTable)
{
    const std::string file = dir_.write("Tapes/07/03B_mf.wav", "RIFF");
    const TLookup found = resolver_.find_file(base(), "tapes\\07\\03b_MF.WAV");
    ASSERT_TRUE(found.found());
    // The path returned has the spelling found on disc, not the one asked for.
    EXPECT_EQ(found.path, file);
}

TEST_F(Resolver, PrefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    dir_.write("maps/A.bmp", "1");
    const std::string exact = dir_.write("maps/a.bmp", "2");
    EXPECT_EQ(resolver_.find_file(base(), "maps/a.bmp").path, exact);
}

TEST_F(Resolver, FolderAndFileAreNotTakenForEachOther)
{
    dir_.write("tapes/07/file.wav", "x");
    // The name matches apart from its case, but it is a folder, so a search for a file reports it
    // missing; the next line is the reverse.
    EXPECT_EQ(resolver_.find_file(base(), "TAPES/07").status, TLookupStatus::missing);
    EXPECT_EQ(resolver_.find_folder(base(), "tapes/07/FILE.WAV").status, TLookupStatus::missing);
    const TLookup folder = resolver_.find_folder(base(), "Tapes\\07");
    ASSERT_TRUE(folder.found());
    // A folder comes back with a closing separator, so a file name can be appended directly.
    EXPECT_EQ(folder.path, base() + "tapes/07/");
}

TEST_F(Resolver, AMissingFileOrFolderIsMissing)
{
    dir_.write("tapes/07/03b_MF.WAV", "x");
    EXPECT_EQ(resolver_.find_file(base(), "tapes/07/04_MF.WAV").status, TLookupStatus::missing);
    EXPECT_EQ(resolver_.find_file(base(), "tapes/08/03b_MF.WAV").status, TLookupStatus::missing);
    EXPECT_EQ(resolver_.find_file(base() + "nowhere/", "tapes/07/03b_MF.WAV").status,
              TLookupStatus::missing);
}

TEST_F(Resolver, RefusesPathsThatLeaveTheBaseDirectory)
{
    test::TempDir outside;
    outside.write("secret.txt", "x");
    // The target really exists, so a resolver that followed the path would find it; refused shows
    // that it was turned down before the lookup.
    const std::string escape =
        "..\\" + outside.path().filename().string() + "\\secret.txt"; // exists from base's parent
    dir_.write("tapes/a.wav", "x");
    EXPECT_EQ(resolver_.find_file(base(), escape).status, TLookupStatus::refused);
    // This path would end inside the base directory at an existing file, and is refused all the
    // same for its "..".
    EXPECT_EQ(resolver_.find_file(base(), "tapes\\..\\tapes\\a.wav").status,
              TLookupStatus::refused);
    EXPECT_EQ(resolver_.find_file(base(), outside.file("secret.txt")).status,
              TLookupStatus::refused);
}

TEST_F(Resolver, KeepsListingsUntilTheBaseDirectoryChangesOrIsForgotten)
{
    dir_.write("tapes/01/a.wav", "x");
    // This lookup makes the resolver read and keep the listing of tapes/01.
    ASSERT_TRUE(resolver_.find_file(base(), "tapes/01/a.wav").found());
    dir_.write("tapes/01/b.wav", "x");
    // The listing of tapes/01 is kept: the new file is not seen yet.
    EXPECT_EQ(resolver_.find_file(base(), "tapes/01/b.wav").status, TLookupStatus::missing);
    resolver_.forget();
    EXPECT_TRUE(resolver_.find_file(base(), "tapes/01/b.wav").found());

    test::TempDir other;
    other.write("tapes/01/c.wav", "x");
    // Written after the first base's listing was last read, so the final lookup fails if that
    // listing outlives the change of base.
    dir_.write("tapes/01/c.wav", "x");
    const TLookup in_other = resolver_.find_file(other.path().string() + "/", "tapes/01/c.wav");
    ASSERT_TRUE(in_other.found());
    EXPECT_EQ(in_other.path, other.file("tapes/01/c.wav"));
    // Back to the first base: its listings were forgotten with the change, so c.wav is seen.
    EXPECT_EQ(resolver_.find_file(base(), "tapes/01/c.wav").path, dir_.file("tapes/01/c.wav"));
}

TEST_F(Resolver, MatchesNamesBeyondAsciiInEitherEncoding)
{
    // "Música" as the disc has it (UTF-8) and as the tables write it (Windows-1252).
    const std::string file = dir_.write("M\xC3\xBAsica/a.wav", "x");
    // \xDA is the capital letter in Windows-1252 and \xC3\xBA the small one in UTF-8, so the match
    // has to bridge the encoding and the letter case at once.
    const TLookup found = resolver_.find_file(base(), "M\xDAsica\\A.WAV");
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.path, file);
}

// The loop of the media callers: check, ask for the base directory while missing.
class AskingLoop : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings go to a temporary folder, and the search starts from an existing but empty
        // base directory, so the first lookup finds nothing until a test adds a file.
        GLB_set_settings_file(settings_.file("Velmora.ini"), false);
        GLB_set_base_directory(empty_.path().string() + "/");
    }
    void TearDown() override { GLB_set_base_directory({}); }

    test::TempDir settings_;
    test::TempDir empty_;
    test::TempDir disc_;
    test::ScriptedMessages messages_;
    test::ScriptedFolderDialog dialog_;
};

TEST_F(AskingLoop, AsksUntilTheFileIsFound)
{
    const std::string file = disc_.write("TAPES/07/03B_MF.WAV", "x");
    // The first answer is again the empty folder, so the loop has to ask a second time. The
    // answers have no closing separator; the base directory gets one, as the last check shows.
    dialog_.answers = {empty_.path().string(), disc_.path().string()};
    EXPECT_EQ(find_media_file_asking("tapes\\07\\03b_MF.WAV"), file);
    EXPECT_EQ(dialog_.questions, 2);
    EXPECT_EQ(GLB_base_directory(), disc_.path().string() + "/");
}

TEST_F(AskingLoop, SeesAFileThatAppearedInTheSameFolderAfterTheQuestion)
{
    // This lookup may leave a kept listing of the folder without "voices". The answer below names
    // the same folder, so the base does not change, and the retry succeeds only if the folder is
    // read anew.
    ASSERT_EQ(find_media_file("voices/a.wav").status, TLookupStatus::missing);
    empty_.write("voices/a.wav", "x"); // the user copied it, then kept the folder
    dialog_.answers = {empty_.path().string()};
    EXPECT_EQ(find_media_file_asking("voices/a.wav"), empty_.file("voices/a.wav"));
}

TEST_F(AskingLoop, ACancelGivesNoFile)
{
    // No answers were prepared, which the scripted dialog treats as a cancel; the loop ends after
    // that one question.
    EXPECT_EQ(find_media_file_asking("tapes/01/a.wav"), "");
    EXPECT_EQ(dialog_.questions, 1);
}

TEST_F(AskingLoop, ARefusedPathIsReportedWithoutAsking)
{
    // Another base directory could not make this path acceptable, so the user gets a message
    // naming it instead of a question.
    EXPECT_EQ(find_media_file_asking("..\\..\\etc\\passwd"), "");
    EXPECT_EQ(dialog_.questions, 0);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_NE(messages_.shown()[0].text.find("..\\..\\etc\\passwd"), std::string::npos);
}

TEST_F(AskingLoop, FindsFoldersToo)
{
    disc_.write("Audio CDs/CD1/track01.wav", "x");
    dialog_.answers = {disc_.path().string()};
    // The result has the disc's spelling and a closing separator, as with find_folder.
    EXPECT_EQ(find_media_folder_asking("audio cds\\cd1"), disc_.file("Audio CDs/CD1/"));
}

TEST(MediaPath, IsTheBaseDirectoryAndTheTableNamesWithNativeSeparators)
{
    GLB_set_base_directory("/media/disc/");
    // Nothing is looked up here: the names keep the letter case of the table, and just the
    // separators change.
    EXPECT_EQ(GLB_media_path("tapes\\07\\03b_MF.WAV"), "/media/disc/tapes/07/03b_MF.WAV");
    GLB_set_base_directory({});
}

} // namespace
} // namespace velmora
