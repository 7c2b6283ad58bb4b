/*
 * Checks which button a message box answers with when nobody presses one: the first of its set, or
 * the second where the flags make it the default and the set has one. One table of flags and
 * expected answers drives the plain function and three message services, so all must agree. The
 * last tests cover answers given in a file and a program end that arrives as an exception.
 */
#include "platform/automated_messages.h"
#include "platform/messages.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

struct DefaultCase
{
    int flags;
    int answer;
};

// Every button set, with and without the second button as the default; icons do not count.
const DefaultCase default_cases[] = {
    {mb::ok, mb::id_ok},
    {mb::ok | mb::default_button_2, mb::id_ok}, // a box with one button answers it
    {mb::ok_cancel, mb::id_ok},
    {mb::ok_cancel | mb::default_button_2, mb::id_cancel},
    {mb::ok_cancel | mb::icon_stop | mb::default_button_2, mb::id_cancel},
    {mb::yes_no | mb::icon_question, mb::id_yes},
    {mb::yes_no | mb::icon_question | mb::default_button_2, mb::id_no},
    {mb::yes_no_cancel, mb::id_yes},
    {mb::yes_no_cancel | mb::default_button_2, mb::id_no},
};

TEST(DefaultAnswerTest, FirstButtonUnlessTheSecondIsTheDefault)
{
    // The flags are streamed so that a failure tells which row of the table broke.
    for (const auto& c : default_cases)
        EXPECT_EQ(mb::default_answer(c.flags), c.answer) << c.flags;
}

TEST(DefaultAnswerTest, UnansweredBoxesOfEveryServiceGiveTheDefaultButton)
{
    test::TempDir dir;
    TAutomatedMessages automated(dir.file("log.jsonl"), "");
    for (const auto& c : default_cases)
        EXPECT_EQ(automated.show("c", "t", c.flags), c.answer) << c.flags;

    test::ScriptedMessages scripted;
    for (const auto& c : default_cases)
        EXPECT_EQ(GLB_message("t", c.flags), c.answer) << c.flags;

    GLB_set_messages(nullptr); // the fallback service writes to standard error
    for (const auto& c : default_cases)
        EXPECT_EQ(GLB_message("t", c.flags), c.answer) << c.flags;
}

TEST(DefaultAnswerTest, ScriptedAnswersStillWinOverTheDefault)
{
    test::TempDir dir;
    // Answers are taken in order, one a box. Both boxes below default to their second button
    // (cancel, then no), so ok and yes can only come from the file.
    TAutomatedMessages automated(dir.file("log.jsonl"), dir.write("answers.txt", "ok\nyes\n"));
    EXPECT_EQ(automated.show("c", "t", mb::ok_cancel | mb::default_button_2), mb::id_ok);
    EXPECT_EQ(automated.show("c", "t", mb::yes_no | mb::default_button_2), mb::id_yes);
}

TEST(EndProgramTest, GoesThroughTheFatalHandlerWithTheExitCodeAndShowsNothing)
{
    test::ScriptedMessages messages;
    try
    {
        GLB_end_program(0);
        // Reached only if the call returns; the checks in the handler would then be skipped
        // unnoticed.
        ADD_FAILURE() << "the program did not end";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.exit_code, 0);
        EXPECT_TRUE(exit.text.empty());
    }
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace velmora
