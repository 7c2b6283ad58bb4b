/*
 * Answers message boxes and path dialogs from a script instead of a user, and logs each as one
 * line of JSON. Every dialog takes the next line of the answers file, so the script must follow
 * the order of the calls, and an answer that does not fit is used up all the same. The two kinds
 * of message box share answer_box, which leaves the JSON object open for its caller to complete;
 * the folder and file dialogs share choose_path. When the answers run out, boxes take their
 * default button and path dialogs are cancelled.
 */
#include "platform/automated_messages.h"

#include "platform/json_text.h"
#include "platform/text_encoding.h"
#include "platform/trimmed.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>

namespace velmora
{

namespace
{
struct Button
{
    const char* word;
    int id;
};

constexpr std::array<Button, 4> buttons = {
    {{"ok", mb::id_ok}, {"cancel", mb::id_cancel}, {"yes", mb::id_yes}, {"no", mb::id_no}}};

const char* buttons_name(int flags)
{
    switch (flags & mb::buttons_mask)
    {
    case mb::ok_cancel:
        return "okcancel";
    case mb::yes_no:
        return "yesno";
    case mb::yes_no_cancel:
        return "yesnocancel";
    default:
        return "ok";
    }
}

const char* icon_name(int flags)
{
    switch (flags & mb::icon_mask)
    {
    case mb::icon_stop:
        return "stop";
    case mb::icon_question:
        return "question";
    case mb::icon_exclamation:
        return "exclamation";
    case mb::icon_information:
        return "information";
    default:
        return "none";
    }
}

// Treats an unknown button set as a lone OK, as buttons_name does; a new set has to be added to
// both.
bool box_offers(int flags, int id)
{
    switch (flags & mb::buttons_mask)
    {
    case mb::ok_cancel:
        return id == mb::id_ok || id == mb::id_cancel;
    case mb::yes_no:
        return id == mb::id_yes || id == mb::id_no;
    case mb::yes_no_cancel:
        return id == mb::id_yes || id == mb::id_no || id == mb::id_cancel;
    default:
        return id == mb::id_ok;
    }
}

const char* button_word(int id)
{
    for (const auto& button : buttons)
        if (button.id == id)
            return button.word;
    return "ok";
}

// Expects lower case; 0 stands for a word that names no button.
int button_id(const std::string& word)
{
    for (const auto& button : buttons)
        if (word == button.word)
            return button.id;
    return 0;
}

std::string lower_case(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes above
    // 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const std::string folder_prefix = "folder:";
const std::string file_prefix = "file:";

std::deque<std::string> read_answers(const std::string& answers_file)
{
    std::deque<std::string> answers;
    if (answers_file.empty())
        return answers;
    std::ifstream in(answers_file);
    if (!in)
    {
        std::cerr << "Could not read the answers file \"" << answers_file << "\".\n";
        return answers;
    }
    std::string line;
    while (std::getline(in, line))
    {
        line = std::string(trimmed(line));
        // Blank lines are not answers. To ask for a box's default button, the script needs a line
        // with some other word.
        if (!line.empty())
            answers.push_back(line);
    }
    return answers;
}
} // namespace

TAutomatedMessages::TAutomatedMessages(const std::string& log_file, const std::string& answers_file)
    : answers_(read_answers(answers_file))
{
    if (log_file.empty())
        return;
    // Appends, so earlier runs stay in the log; binary mode keeps the line ends a bare newline.
    log_.open(log_file, std::ios::app | std::ios::binary);
    if (!log_)
        std::cerr << "Could not open the messages log \"" << log_file << "\" for writing.\n";
}

std::string TAutomatedMessages::next_answer()
{
    if (answers_.empty())
        return {};
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void TAutomatedMessages::log(const std::string& json_line)
{
    // Flushed line by line, so the log is complete up to the last dialog if the program ends
    // abruptly.
    if (log_.is_open())
        log_ << json_line << '\n' << std::flush;
}

// "Yes checked" becomes "yes checked"; its last 8 characters match, leaving "yes" and a set check.
// A line with only "checked" is too short for the suffix and counts as an unknown word.
TCheckedAnswer TAutomatedMessages::answer_box(const std::string& caption, const std::string& text,
                                              int flags, std::string& line)
{
    std::string scripted = lower_case(next_answer());
    const std::string checked_word = " checked";
    const bool checked = scripted.size() > checked_word.size() &&
                         scripted.compare(scripted.size() - checked_word.size(),
                                          checked_word.size(), checked_word) == 0;
    if (checked)
        scripted = std::string(trimmed(scripted.substr(0, scripted.size() - checked_word.size())));
    const int id = button_id(scripted);
    // An unknown or unoffered button gives the default, but the check from the script still
    // stands: "maybe checked" is the default button, checked.
    const int answer = box_offers(flags, id) ? id : mb::default_answer(flags);
    line = std::string("{\"caption\":") + json_string(cp1252_to_utf8(caption)) +
           ",\"text\":" + json_string(cp1252_to_utf8(text)) + ",\"buttons\":\"" +
           buttons_name(flags) + "\",\"icon\":\"" + icon_name(flags) + "\",\"answer\":\"" +
           button_word(answer) + "\"";
    return {answer, checked};
}

int TAutomatedMessages::show(const std::string& caption, const std::string& text, int flags)
{
    std::string line;
    const int answer = answer_box(caption, text, flags, line).button;
    log(line + "}");
    return answer;
}

TCheckedAnswer TAutomatedMessages::show_with_check(const std::string& caption,
                                                   const std::string& text, int flags,
                                                   const std::string& check_text)
{
    std::string line;
    const TCheckedAnswer answer = answer_box(caption, text, flags, line);
    log(line + ",\"check\":" + json_string(cp1252_to_utf8(check_text)) +
        ",\"checked\":" + (answer.checked ? "true" : "false") + "}");
    return answer;
}

std::optional<std::string> TAutomatedMessages::choose_folder(const std::string& title,
                                                             const std::string& start_folder)
{
    return choose_path("folder", folder_prefix, title, start_folder);
}

std::optional<std::string> TAutomatedMessages::choose_file(const std::string& title,
                                                           const std::string& start_folder)
{
    return choose_path("file", file_prefix, title, start_folder);
}

std::optional<std::string> TAutomatedMessages::choose_path(const std::string& dialog,
                                                           const std::string& prefix,
                                                           const std::string& title,
                                                           const std::string& start_folder)
{
    const std::string scripted = next_answer();
    std::optional<std::string> chosen;
    // Only the prefix ignores case: "Folder:/Data/Maps" yields "/Data/Maps" unchanged. A bare
    // prefix, or a "file:" answer to a folder dialog, cancels. Whether the path exists is not
    // tested.
    if (lower_case(scripted.substr(0, prefix.size())) == prefix && scripted.size() > prefix.size())
        chosen = scripted.substr(prefix.size()); // a path: the file system's bytes
    // The title is converted from code page 1252, while the paths go through path_as_utf8 because
    // they hold the file system's bytes.
    log("{\"dialog\":" + json_string(dialog) +
        ",\"caption\":" + json_string(cp1252_to_utf8(title)) +
        ",\"text\":" + json_string(path_as_utf8(start_folder)) + ",\"answer\":" +
        (chosen ? json_string(path_as_utf8(*chosen)) : std::string("\"cancel\"")) + "}");
    return chosen;
}

} // namespace velmora
