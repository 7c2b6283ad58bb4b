#pragma once
// Message boxes and folder dialogs with no one at the screen: every box is written to a log as
// one JSON line and answered from a file of scripted answers, so the real program can be driven
// by tests and scripts. It never shows a window.
//
// Answers file: one answer a line, taken in order, one line by each box or dialog. A box takes
// "ok", "cancel", "yes" or "no" when its buttons offer it (a box with a check box ticks it when
// the word is followed by a blank and "checked": "no checked"); a folder dialog takes
// "folder:<path>" (that folder) or "cancel", a file dialog "file:<path>" or "cancel". A line that
// does not fit, and every box or dialog after the last line, gets the default: a box its default
// button, a dialog a cancel.

#include "platform/folder_dialog.h"
#include "platform/messages.h"

#include <deque>
#include <fstream>
#include <string>

namespace velmora
{

class TAutomatedMessages final : public TMessages, public TFolderDialog
{
  public:
    // Either path may be empty: no log, or no scripted answers. A file that cannot be opened is
    // reported on standard error and treated like an empty path.
    TAutomatedMessages(const std::string& log_file, const std::string& answers_file);

    int show(const std::string& caption, const std::string& text, int flags) override;
    TCheckedAnswer show_with_check(const std::string& caption, const std::string& text, int flags,
                                   const std::string& check_text) override;
    std::optional<std::string> choose_folder(const std::string& title,
                                             const std::string& start_folder) override;
    // A file to open or to write, logged like a folder dialog.
    std::optional<std::string> choose_file(const std::string& title,
                                           const std::string& start_folder);

  private:
    std::optional<std::string> choose_path(const std::string& dialog, const std::string& prefix,
                                           const std::string& title,
                                           const std::string& start_folder);
    // The box's answer and its log line (without the closing brace).
    TCheckedAnswer answer_box(const std::string& caption, const std::string& text, int flags,
                              std::string& line);
    std::string next_answer();
    void log(const std::string& json_line);

    std::ofstream log_;
    std::deque<std::string> answers_;
};

} // namespace velmora
