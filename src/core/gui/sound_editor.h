#pragma once
// The external sound-editing program a recording can be opened in: its settings and the file
// dialog that chooses it.

#include <optional>
#include <string>

class QWidget;

namespace velmora
{

inline constexpr const char* GLB_sound_editing_program_key = "Sound Editing Program";
inline constexpr const char* GLB_maximize_sound_editing_program_key =
    "Maximize Sound Editing Program";
// A sound editor found on most Linux desktops that have one.
inline constexpr const char* GLB_default_sound_editing_program = "/usr/bin/audacity";

// GENERAL settings, read at each use.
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
