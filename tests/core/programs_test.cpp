/*
 * These tests start real child processes, join command lines and allocate memory blocks, checking
 * both the result and the message a failure shows. The process tests pass a one-line script to a
 * shell and learn what the child received from the file it wrote, so they wait for the child
 * before reading. A failure is expected to give false or an empty block plus exactly one message
 * with the stop icon, collected by the ScriptedMessages object created at the start of the test.
 */
#include "core/programs.h"
#include "support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;
using test::read_file;
using test::ScriptedMessages;
using test::TempDir;

// A small shell script given as the program's text: the arguments that follow reach it as
// "$1", "$2" ... exactly as they were passed.
const std::string write_first_argument_to_second = "printf '%s' \"$1\" > \"$2\"";

TEST(RunProgram, EachArgumentArrivesLiterallyAsOne)
{
    ScriptedMessages messages;
    TempDir dir;
    const std::string output = dir.file("out put; with blanks.txt");
    // If a shell parsed any of this text, a touch command would create the file "injected"; if the
    // arguments were joined and split again, the empty entry would vanish.
    const std::string hostile[] = {
        "two words",
        "a; touch " + dir.file("injected"),
        "$(touch " + dir.file("injected") + ") `x` | & > < * ? ~ 'quoted' \"double\"",
        "",
    };
    for (const std::string& argument : hostile)
    {
        // With -c, the word after the script becomes $0, so "sh" fills that place and the argument
        // lands in $1, the output path in $2.
        ASSERT_TRUE(GLB_run_program("/bin/sh",
                                    {"-c", write_first_argument_to_second, "sh", argument, output},
                                    {.wait = true}))
            << argument;
        EXPECT_EQ(read_file(output), argument);
    }
    EXPECT_FALSE(fs::exists(dir.file("injected")));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(RunProgram, WindowHintsDoNotStopTheProgram)
{
    ScriptedMessages messages;
    TempDir dir;
    const std::string output = dir.file("hinted");
    EXPECT_TRUE(
        GLB_run_program("sh", {"-c", write_first_argument_to_second, "sh", "ran", output},
                        {.wait = true, .maximized = true, .use_position = true, .x_position = 40}));
    EXPECT_EQ(read_file(output), "ran");
}

TEST(RunProgram, AMissingProgramGivesTheMessageWithTheErrorNumber)
{
    ScriptedMessages messages;
    for (bool wait : {false, true})
    {
        // Without this the second round would count the first round's message too.
        messages.clear();
        EXPECT_FALSE(GLB_run_program("/no/such/program", {"my file.wav", "-x"}, {.wait = wait}));
        ASSERT_EQ(messages.shown().size(), 1u);
        // The text joins program and arguments without quotes, so "my file.wav" can't be told from
        // two arguments here.
        EXPECT_EQ(messages.shown()[0].text, "Could not execute \"/no/such/program my file.wav -x\"."
                                            "\nError code is " +
                                                std::to_string(ENOENT));
        EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    }
}

// With SIGCHLD ignored the system reaps children itself, so waiting for one fails.
class ChildrenReapedBySystem
{
  public:
    // std::signal returns the handler it replaces, which the destructor puts back.
    ChildrenReapedBySystem() : previous_(std::signal(SIGCHLD, SIG_IGN)) {}
    ~ChildrenReapedBySystem() { std::signal(SIGCHLD, previous_); }

  private:
    void (*previous_)(int);
};

TEST(RunProgram, AFailedWaitGivesItsMessage)
{
    ScriptedMessages messages;
    {
        const ChildrenReapedBySystem reaped;
        // The program itself succeeds, so the false result comes from the wait alone.
        EXPECT_FALSE(GLB_run_program("true", {"an argument"}, {.wait = true}));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "Something went wrong when waiting for the process \"true an argument\" to return!");
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
}

TEST(CommandText, JoinsTheProgramAndArgumentsWithBlanks)
{
    EXPECT_EQ(GLB_command_text("editor", {}), "editor");
    // Each argument adds a blank even when empty, which is why the text ends in one.
    EXPECT_EQ(GLB_command_text("editor", {"a b.wav", ""}), "editor a b.wav ");
}

TEST(SharedMemory, AllocatesZeroedBlocksAndFreesThemOnce)
{
    ScriptedMessages messages;
    // Size 0 must still give a block that tests true; its all_of check passes over an empty range.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}})
    {
        TSharedMemoryBlock block = GLB_shared_memory_allocate(size);
        ASSERT_TRUE(block) << size;
        EXPECT_EQ(block.size, size);
        EXPECT_TRUE(std::all_of(block.data.get(), block.data.get() + size,
                                [](std::byte b) { return b == std::byte{0}; }));
        // Freeing takes the caller's block and empties it, so a second call would meet the case
        // tested below.
        EXPECT_TRUE(GLB_shared_memory_free(block));
        EXPECT_FALSE(block);
        EXPECT_EQ(block.size, 0u);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SharedMemory, FreeingNothingIsReported)
{
    ScriptedMessages messages;
    TSharedMemoryBlock block;
    EXPECT_FALSE(GLB_shared_memory_free(block));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "GlobalFree with parameter = 0!");
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
}

TEST(SharedMemory, AnImpossibleSizeIsReported)
{
    ScriptedMessages messages;
    const TSharedMemoryBlock block =
        GLB_shared_memory_allocate(std::numeric_limits<std::size_t>::max() / 2);
    EXPECT_FALSE(block);
    EXPECT_EQ(block.size, 0u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Could not globally allocate!");
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
}

} // namespace
} // namespace velmora
