#pragma once
// The external sound-editing program a recording can be opened in: its settings and the file
// dialog that chooses it.

#include <array>
#include <optional>
#include <string>

class QWidget;

namespace velmora
{

inline constexpr const char* GLB_sound_editing_program_key = "Sound Editing Program";
inline constexpr const char* GLB_maximize_sound_editing_program_key =
    "Maximize Sound Editing Program";
// Sound editors that many Linux desktops have, in the order the default takes the first one
// installed.
inline constexpr std::array<const char*, 5> GLB_common_sound_editors = {
    "audacity", "tenacity", "ocenaudio", "sweeper", "mhwaveedit"};
// Where the first of them is usually installed: the default when none is.
inline constexpr const char* GLB_usual_sound_editing_program = "/usr/bin/audacity";

// The first common sound editor that is a program file in a folder of search_path (folders
// separated by ':', as in PATH); the usual one when none is.
std::string GLB_default_sound_editing_program(const std::string& search_path);

// GENERAL settings, read at each use; the default looks along PATH.
std::string GLB_sound_editing_program();
bool GLB_maximize_sound_editing_program();

// Asks the user for a program file; behind an interface so tests can answer.
class TProgramChooser
{
  public:
    virtual ~TProgramChooser() = default;
    // The chosen file, or nullopt when the user cancelled.
    virtual std::optional<std::string> choose_program(const std::string& title,
                                                      const std::string& current_program) = 0;
};

// The open-file dialog, opened at the current program's folder.
class TQtProgramChooser final : public TProgramChooser
{
  public:
    explicit TQtProgramChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> choose_program(const std::string& title,
                                              const std::string& current_program) override;

  private:
    QWidget* parent_;
};

// Lets the user choose the program, starting at program_path. A chosen file becomes
// program_path and is written to Sound Editing Program. False when the user cancelled.
bool choose_sound_editor(TProgramChooser& chooser, const std::string& title,
                         std::string& program_path);

} // namespace velmora
