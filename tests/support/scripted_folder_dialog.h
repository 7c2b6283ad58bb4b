#pragma once
// The person at the folder dialog: answers from a script (cancel when it runs out) and counts
// the questions.

#include "platform/folder_dialog.h"

#include <deque>
#include <optional>
#include <string>

namespace velmora::test
{

class ScriptedFolderDialog final : public FolderDialog
{
  public:
    ScriptedFolderDialog() { GLB_set_folder_dialog(this); }
    ~ScriptedFolderDialog() override { GLB_set_folder_dialog(nullptr); }
    ScriptedFolderDialog(const ScriptedFolderDialog&) = delete;
    ScriptedFolderDialog& operator=(const ScriptedFolderDialog&) = delete;

    std::optional<std::string> choose_folder(const std::string&, const std::string&) override
    {
        ++questions;
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers;
    int questions = 0;
};

} // namespace velmora::test
