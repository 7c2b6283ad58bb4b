/*
 * Registers itself as the program's folder dialog while it lives: a test queues answers, runs the
 * code that asks, then reads the record.
 */
#pragma once
// The person at the folder dialog: answers from a script (cancel when it runs out) and keeps
// the questions.

#include "platform/folder_dialog.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test
{

class ScriptedFolderDialog final : public TFolderDialog
{
  public:
    ScriptedFolderDialog() { GLB_set_folder_dialog(this); }
    // A dialog set before is not put back, so the lifetimes of two of these must not overlap.
    ~ScriptedFolderDialog() override { GLB_set_folder_dialog(nullptr); }
    ScriptedFolderDialog(const ScriptedFolderDialog&) = delete;
    ScriptedFolderDialog& operator=(const ScriptedFolderDialog&) = delete;

    std::optional<std::string> choose_folder(const std::string& title,
                                             const std::string& start_folder) override
    {
        // Recorded before the script is consulted, so questions past its end count too.
        ++questions;
        titles.push_back(title);
        start_folders.push_back(start_folder);
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Used up from the front; a nullopt entry cancels one question mid-script.
    std::deque<std::optional<std::string>> answers;
    int questions = 0;
    std::vector<std::string> titles;
    std::vector<std::string> start_folders;
};

} // namespace velmora::test
