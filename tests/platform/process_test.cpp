/*
 * Starts real programs and shell scripts and checks what the caller learns and what the child
 * receives. A table covers exit codes, death by a signal and programs that cannot start; separate
 * tests cover argument passing and starting without waiting. The tests for opening documents put a
 * script on PATH in place of the desktop's opener and compare the arguments it recorded. A POSIX
 * system with sh, touch, true and false is needed.
 */
#include "platform/os.h"
#include "support/case_names.h"
#include "support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace velmora
{
namespace
{

struct StartCase
{
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    bool started;
    int exit_code;  // when started
    int error_code; // when not started
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartProgramTest : public testing::TestWithParam<StartCase>
{
};

TEST_P(StartProgramTest, ReportsStartAndExitCode)
{
    const auto& c = GetParam();
    const auto result = os::start_program(c.program, c.arguments, true);
    EXPECT_EQ(result.started, c.started);
    // Checked for failed starts too: a program that never ran must not be reported as a failed
    // wait.
    EXPECT_FALSE(result.wait_failed);
    if (c.started)
        EXPECT_EQ(result.exit_code, c.exit_code);
    else
        EXPECT_EQ(result.error_code, c.error_code);
}

// A child ended by a signal is reported as 128 plus the signal number, as shells do. In that case
// sh replaces $$ with its own process id and kills itself with signal 9, which gives 137.
INSTANTIATE_TEST_SUITE_P(
    Programs, StartProgramTest,
    testing::Values(StartCase{"true_succeeds", "true", {}, true, 0, 0},
                    StartCase{"false_fails", "false", {}, true, 1, 0},
                    StartCase{"exit_code_passed_on", "sh", {"-c", "exit 7"}, true, 7, 0},
                    StartCase{"ended_by_signal", "sh", {"-c", "kill -9 $$"}, true, 128 + 9, 0},
                    StartCase{"missing_program", "velmora-no-such-program", {}, false, 0, ENOENT},
                    StartCase{"missing_path", "/no/such/folder/program", {}, false, 0, ENOENT},
                    StartCase{"empty_name", "", {}, false, 0, ENOENT}),
    test::CaseName{});

TEST(StartProgramTest, AFileThatIsNoProgramIsNotStarted)
{
    test::TempDir dir;
    // Nothing adds the execute permission here, as the next test does for its script, so the
    // system refuses the file with EACCES, not ENOENT.
    const auto result = os::start_program(dir.write("data.txt", "not a program"), {}, true);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.error_code, EACCES);
}

TEST(StartProgramTest, EveryArgumentArrivesAsOneLiteralArgument)
{
    test::TempDir dir;
    // The script takes the output path as its first argument and shifts it away, then writes the
    // number of remaining arguments and each one in brackets. The brackets make an empty argument
    // visible as [] and show lost or added spaces.
    const std::string script = dir.write(
        "echo-args.sh", "#!/bin/sh\nout=\"$1\"\nshift\n"
                        "printf '%s\\n' \"$#\" > \"$out\"\n"
                        "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string out = dir.file("out.txt");
    // A shell that parsed these would split, expand, run or drop them: * would turn into file
    // names and the empty string would vanish.
    const std::vector<std::string> arguments = {
        "a b", "; rm -rf x", "$(touch injected)", "`touch injected`", "'single'", "\"double\"",
        "*",   "",           "back\\slash",       "x | y && z > w",   "--option"};
    std::vector<std::string> all = {out};
    all.insert(all.end(), arguments.begin(), arguments.end());

    const auto result = os::start_program(script, all, true);

    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 0);
    // Eleven arguments were passed after the output path, so the expected text begins with 11.
    std::string expected = std::to_string(arguments.size()) + "\n";
    for (const auto& a : arguments)
        expected += "[" + a + "]\n";
    EXPECT_EQ(test::read_file(out), expected);
    // An injected touch would create its file in the current folder of the child, so both the
    // temporary folder and the folder of the test run are checked.
    EXPECT_FALSE(std::filesystem::exists(dir.file("injected")));
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST(StartProgramTest, WithoutWaitingReportsTheStartOnly)
{
    test::TempDir dir;
    const std::string marker = dir.file("done");
    const auto started = os::start_program("touch", {marker}, false);
    EXPECT_TRUE(started.started);
    EXPECT_EQ(started.error_code, 0);
    // The program runs on its own; give it up to ten seconds to leave its mark.
    for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));

    // Not waiting for the end must not hide a failed start: the caller still gets ENOENT, as in
    // the waiting cases.
    const auto missing = os::start_program("velmora-no-such-program", {}, false);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error_code, ENOENT);
}

// Puts a recording stand-in for the desktop's opener first on PATH for one test.
class OpenDocumentTest : public testing::Test
{
  protected:
    OpenDocumentTest()
    {
        // The script records the argument count and then each argument, one a line, in a file
        // beside itself, which it finds through $0.
        const std::string opener = bin.write(
            "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The folder goes first, so this script is found before a real xdg-open. The old PATH must
        // follow, because the script itself calls dirname.
        setenv("PATH", (bin.path().string() + ":" + saved_path_).c_str(), 1);
    }
    ~OpenDocumentTest() override { setenv("PATH", saved_path_.c_str(), 1); }

    // What the opener was given, once it has run (up to ten seconds).
    std::string opened() const
    {
        const auto file = bin.path() / "opened";
        // One argument gives two lines, its count and its text, so two line breaks mean the record
        // is complete. Waiting only for the file to exist could read it after the shell created it
        // but before printf filled it.
        for (int i = 0; i < 1000 && written_lines(file) < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::read_file(file);
    }

    test::TempDir bin;

  private:
    static long written_lines(const std::filesystem::path& file)
    {
        const std::string text = test::read_file(file);
        return std::count(text.begin(), text.end(), '\n');
    }

    std::string saved_path_;
};

TEST_F(OpenDocumentTest, HandsTheDocumentToTheOpenerAsOneArgument)
{
    struct Case
    {
        std::string document;
        std::string given;
    };
    const Case cases[] = {
        {"/media/disc/Readme file; rm -rf ~.wri", "/media/disc/Readme file; rm -rf ~.wri"},
        {"https://www.example.org/a?b=1&c=$(x)", "https://www.example.org/a?b=1&c=$(x)"},
        {"--help", "./--help"}, // never read as an option
    };
    for (const auto& c : cases)
    {
        // The record of the previous round has to go, or opened() would find two lines at once and
        // return the old document.
        std::filesystem::remove(bin.path() / "opened");
        ASSERT_TRUE(os::open_document(c.document)) << c.document;
        EXPECT_EQ(opened(), "1\n" + c.given + "\n");
    }
}

} // namespace
} // namespace velmora
