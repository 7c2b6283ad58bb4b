/*
 * Pins down how message boxes and folder or file dialogs are answered without a user: answers come
 * line by line from a text file, and the questions go to a log as one JSON object per line. The
 * fixture's tests build a TAutomatedMessages over a temporary folder, put questions to it, then
 * check the returned values, the log read back from disk, or both. Boxes and dialogs draw on one
 * queue of answers, so the calls in a test must follow the order of its answer lines. JSON
 * escaping and the global folder dialog are tested without the fixture.
 */
#include "platform/automated_messages.h"
#include "platform/json_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace velmora
{
namespace
{

TEST(JsonStringTest, EscapesWhatJsonRequires)
{
    struct Case
    {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\tapes\\", "\"C:\\\\tapes\\\\\""},
        {"a\nb", "\"a\\u000ab\""},
        {std::string("\x0B\x0C\x0D\x0E\x0F\x10\x11", 7),
         "\"\\u000b\\u000c\\u000d\\u000e\\u000f\\u0010\\u0011\""},
        {std::string("\0\x1F", 2), "\"\\u0000\\u001f\""},
        {"\xC3\xA9 / \xE2\x82\xAC", "\"\xC3\xA9 / \xE2\x82\xAC\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json_string(c.text), c.json) << testing::PrintToString(c.text);
}

std::vector<std::string> lines_of(const std::string& text)
{
    // getline drops the line feed, and a final one adds no empty element, so the size of the
    // result is the number of log records.
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class AutomatedMessagesTest : public testing::Test
{
  protected:
    // Writes the answers before the object is built on them. The log file stays the same, so
    // objects made one after another in a test add to one log.
    TAutomatedMessages with_answers(const std::string& answers)
    {
        return TAutomatedMessages(log_file, dir.write("answers.txt", answers));
    }
    // Reads the file anew at each call, so it shows what is on disk at that moment, even while the
    // object that writes it is alive.
    std::vector<std::string> log_lines() const { return lines_of(test::read_file(log_file)); }

    // Must stay above log_file, whose initialiser calls dir.file(): members are initialised in the
    // order of their declaration.
    test::TempDir dir;
    std::string log_file = dir.file("messages.jsonl");
};

TEST_F(AutomatedMessagesTest, WritesOneJsonLinePerBox)
{
    TAutomatedMessages messages(log_file, "");
    // The caption is split after \xE7 because the following "ad" would be read as more hex digits.
    // That single byte is expected in the log as the UTF-8 pair C3 A7. The length 15 covers the
    // text up to and including its backslash.
    messages.show("Birds of \"Ca\xE7"
                  "ador\"",
                  std::string("line 1\nline\x0B 2\\", 15), mb::yes_no_cancel | mb::icon_question);

    // An ASSERT, since the next line indexes the vector and must not run on an empty one.
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_EQ(log_lines()[0], "{\"caption\":\"Birds of \\\"Ca\xC3\xA7"
                              "ador\\\"\",\"text\":\"line 1\\u000aline"
                              "\\u000b 2\\\\\",\"buttons\":\"yesnocancel\",\"icon\":\"question\","
                              "\"answer\":\"yes\"}");
}

TEST_F(AutomatedMessagesTest, ABoxWithACheckBoxTicksItWhenTheAnswerSaysCheckedAndLogsIt)
{
    struct Case
    {
        const char* answer;
        int button;
        bool checked;
        const char* logged;
    };
    // The second case shows that neither letter case nor a double space matters. The logged tails
    // run to the closing brace, so a field added after "checked" would fail the comparison.
    const Case cases[] = {
        {"no checked", mb::id_no, true, "\"answer\":\"no\",\"check\":\"Go on\",\"checked\":true}"},
        {"No  Checked", mb::id_no, true, "\"answer\":\"no\",\"check\":\"Go on\",\"checked\":true}"},
        {"no", mb::id_no, false, "\"answer\":\"no\",\"check\":\"Go on\",\"checked\":false}"},
        {"yes checked", mb::id_yes, true,
         "\"answer\":\"yes\",\"check\":\"Go on\",\"checked\":true}"},
    };
    std::string answers;
    for (const Case& c : cases)
        answers += std::string(c.answer) + "\n";
    // One answer more than there are cases, for the plain box at the end. It says "no" because the
    // default of a yes/no box is yes, which would hide an answer that was not read.
    answers += "no checked\n";
    TAutomatedMessages messages = with_answers(answers);
    for (const Case& c : cases)
    {
        const TCheckedAnswer answer = messages.show_with_check("T", "Stop?", mb::yes_no, "Go on");
        EXPECT_EQ(answer.button, c.button) << c.answer;
        EXPECT_EQ(answer.checked, c.checked) << c.answer;
    }
    // A box without a check box takes the button and keeps its log line as it was.
    EXPECT_EQ(messages.show("T", "Stop?", mb::yes_no), mb::id_no);
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[i], std::string("{\"caption\":\"T\",\"text\":\"Stop?\",\"buttons\":"
                                        "\"yesno\",\"icon\":\"none\",") +
                                cases[i].logged);
    EXPECT_EQ(lines.back(), "{\"caption\":\"T\",\"text\":\"Stop?\",\"buttons\":\"yesno\","
                            "\"icon\":\"none\",\"answer\":\"no\"}");
}

TEST_F(AutomatedMessagesTest, NamesButtonsAndIcons)
{
    struct Case
    {
        int flags;
        const char* buttons;
        const char* icon;
    };
    const Case cases[] = {
        {mb::ok, "ok", "none"},
        {mb::ok_cancel | mb::icon_information, "okcancel", "information"},
        {mb::yes_no | mb::icon_question, "yesno", "question"},
        {mb::yes_no_cancel | mb::icon_exclamation, "yesnocancel", "exclamation"},
        {mb::ok | mb::icon_stop, "ok", "stop"},
    };
    TAutomatedMessages messages(log_file, "");
    for (const auto& c : cases)
        messages.show("c", "t", c.flags);

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // The closing quote belongs to the search: without it "ok" would also match "okcancel",
        // and "yesno" would match "yesnocancel".
        EXPECT_NE(lines[i].find(std::string("\"buttons\":\"") + cases[i].buttons + "\""),
                  std::string::npos)
            << lines[i];
        EXPECT_NE(lines[i].find(std::string("\"icon\":\"") + cases[i].icon + "\""),
                  std::string::npos)
            << lines[i];
    }
}

TEST_F(AutomatedMessagesTest, AnswersInOrderThenTheDefaultButton)
{
    struct Step
    {
        int flags;
        int expected;
        const char* logged;
    };
    // Answers: no, cancel, (yes does not fit an OK box), ok, then nothing left.
    auto messages = with_answers("no\n  Cancel \r\n\nyes\nok\n");
    // The second answer is padded, capitalised and ends in a carriage return, yet gives cancel.
    // The logged column holds the button that was returned, not the line that was read: the OK box
    // that meets "yes" logs "ok".
    const Step steps[] = {
        {mb::yes_no, mb::id_no, "no"},
        {mb::ok_cancel, mb::id_cancel, "cancel"},
        {mb::ok, mb::id_ok, "ok"},
        {mb::yes_no_cancel, mb::id_yes, "yes"}, // "ok" does not fit: default
        {mb::yes_no, mb::id_yes, "yes"},        // answers used up: default
        {mb::ok_cancel, mb::id_ok, "ok"},
    };
    for (const auto& step : steps)
        EXPECT_EQ(messages.show("c", "t", step.flags), step.expected);

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), std::size(steps));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(std::string("\"answer\":\"") + steps[i].logged + "\"}"),
                  std::string::npos)
            << lines[i];
}

TEST_F(AutomatedMessagesTest, AnswersThatDoNotFitGiveTheDefault)
{
    struct Case
    {
        const char* answer;
        int flags;
        int expected;
    };
    // The default is the first button of the box: OK for ok and ok_cancel, Yes for the other two.
    // "cancel" therefore gives yes on a yes/no box, but cancel where that button exists.
    const Case cases[] = {
        {"cancel", mb::ok, mb::id_ok},         {"no", mb::ok_cancel, mb::id_ok},
        {"cancel", mb::yes_no, mb::id_yes},    {"maybe", mb::yes_no_cancel, mb::id_yes},
        {"folder:/x", mb::yes_no, mb::id_yes}, {"cancel", mb::yes_no_cancel, mb::id_cancel},
        {"no", mb::yes_no_cancel, mb::id_no},
    };
    for (const auto& c : cases)
    {
        // A new object for each case starts at the first line of its own answers, so no case
        // depends on the one before.
        auto messages = with_answers(std::string(c.answer) + "\n");
        EXPECT_EQ(messages.show("c", "t", c.flags), c.expected) << c.answer;
    }
}

TEST_F(AutomatedMessagesTest, AppendsToAnExistingLog)
{
    dir.write("messages.jsonl", "{\"earlier\":1}\n");
    {
        // The inner block ends this object before the next one opens the same log, as two runs of
        // a program would. With the line written beforehand that makes three.
        TAutomatedMessages messages(log_file, "");
        messages.show("c", "first", mb::ok);
    }
    TAutomatedMessages messages(log_file, "");
    messages.show("c", "second", mb::ok);

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_NE(lines[2].find("\"second\""), std::string::npos);
}

TEST_F(AutomatedMessagesTest, EachLineIsInTheFileAsSoonAsTheBoxIsAnswered)
{
    TAutomatedMessages messages(log_file, "");
    messages.show("c", "t", mb::ok);
    // The object is still alive here, so a line held back until its destructor runs would not be
    // counted.
    EXPECT_EQ(log_lines().size(), 1u);
}

TEST_F(AutomatedMessagesTest, WorksWithoutLogOrAnswers)
{
    TAutomatedMessages messages("", dir.file("missing-answers.txt"));
    EXPECT_EQ(messages.show("c", "t", mb::yes_no), mb::id_yes);
    EXPECT_EQ(messages.choose_folder("title", "/"), std::nullopt);
}

TEST_F(AutomatedMessagesTest, AnswersFolderDialogs)
{
    // The prefix is recognised in capitals too. The last line is met by a message box, which uses
    // it up although it does not fit; that is why the dialog after it finds nothing.
    auto messages =
        with_answers("folder:/media/disc one\ncancel\nyes\nFOLDER:/caf\xC3\xA9\nfolder:/x\n");
    EXPECT_EQ(messages.choose_folder("Choose the base folder", "/start/"), "/media/disc one");
    EXPECT_EQ(messages.choose_folder("t", ""), std::nullopt);
    EXPECT_EQ(messages.choose_folder("t", ""), std::nullopt);   // "yes" is no folder
    EXPECT_EQ(messages.choose_folder("t", ""), "/caf\xC3\xA9"); // a path keeps its bytes
    EXPECT_EQ(messages.show("c", "t", mb::ok), mb::id_ok);      // the folder line does not fit
    EXPECT_EQ(messages.choose_folder("t", ""), std::nullopt);   // nothing left

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "{\"dialog\":\"folder\",\"caption\":\"Choose the base folder\","
                        "\"text\":\"/start/\",\"answer\":\"/media/disc one\"}");
    EXPECT_EQ(lines[1], "{\"dialog\":\"folder\",\"caption\":\"t\",\"text\":\"\","
                        "\"answer\":\"cancel\"}");
    EXPECT_NE(lines[3].find("\"answer\":\"/caf\xC3\xA9\""), std::string::npos) << lines[3];
}

TEST_F(AutomatedMessagesTest, FileDialogsTakeFileAnswersOnly)
{
    auto messages = with_answers("file:/lists/birds.pl\nfolder:/lists\ncancel\n");
    EXPECT_EQ(messages.choose_file("Save Play List As", "/lists/"), "/lists/birds.pl");
    EXPECT_EQ(messages.choose_file("t", ""), std::nullopt); // a folder is no file
    EXPECT_EQ(messages.choose_file("t", ""), std::nullopt);
    EXPECT_EQ(messages.choose_file("t", ""), std::nullopt); // nothing left

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"dialog\":\"file\",\"caption\":\"Save Play List As\","
                        "\"text\":\"/lists/\",\"answer\":\"/lists/birds.pl\"}");
    // The answer of the wrong kind is logged as the cancel it led to, not as the folder it named.
    EXPECT_NE(lines[1].find("\"answer\":\"cancel\""), std::string::npos) << lines[1];
}

TEST_F(AutomatedMessagesTest, FolderPathsAreLoggedAsTheyAre)
{
    // A start folder in valid UTF-8 is logged byte for byte, while the lone byte E9 in the second
    // call becomes C3 A9. Converting both alike would encode the first one twice.
    auto messages = with_answers("folder:/media/\xC3\x98rnulf\n");
    EXPECT_EQ(messages.choose_folder("t", "/home/jos\xC3\xA9/"), "/media/\xC3\x98rnulf");
    // A start folder that is not UTF-8 was written in an 8-bit code page.
    EXPECT_EQ(messages.choose_folder("t", "/home/jos\xE9/"), std::nullopt);
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"dialog\":\"folder\",\"caption\":\"t\",\"text\":\"/home/jos\xC3\xA9/\","
                        "\"answer\":\"/media/\xC3\x98rnulf\"}");
    EXPECT_NE(lines[1].find("\"text\":\"/home/jos\xC3\xA9/\""), std::string::npos) << lines[1];
}

TEST(FolderDialogTest, CancelsUntilADialogIsInstalled)
{
    EXPECT_EQ(GLB_folder_dialog().choose_folder("t", "/"), std::nullopt);

    test::TempDir dir;
    TAutomatedMessages automated("", dir.write("answers.txt", "folder:/chosen\n"));
    GLB_set_folder_dialog(&automated);
    EXPECT_EQ(GLB_folder_dialog().choose_folder("t", "/"), "/chosen");
    // The installed object is a local one, so it is taken out before it is destroyed; later calls
    // then cancel again.
    GLB_set_folder_dialog(nullptr);
    EXPECT_EQ(GLB_folder_dialog().choose_folder("t", "/"), std::nullopt);
}

} // namespace
} // namespace velmora
