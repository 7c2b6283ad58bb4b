#pragma once
// Process-wide values fixed at start-up: where the program started and where it lives.
// Folder paths use the native separator and end in one.

#include <string>

namespace velmora
{

// Remembers the current directory and the directory of the program (from /proc/self/exe,
// falling back to argv0). Called once, first thing in start-up.
void GLB_set_start_directories(const std::string& argv0);
// For tests: set both explicitly.
void GLB_set_start_directories(const std::string& working_directory,
                               const std::string& program_directory);

const std::string& GLB_working_directory_at_start();
const std::string& GLB_program_directory();

// The separator paths are built with on this system, and the path with it appended unless the
// path is empty or already ends in one (either separator counts).
constexpr char GLB_separator = '/';
std::string GLB_with_trailing_backslash(const std::string& path);

// Names fixed before any other start-up step.
inline constexpr const char* GLB_application_title = "Velmora";
inline constexpr const char* GLB_settings_file_name = "Velmora.ini";
inline constexpr const char* GLB_default_text_file_name = "Velmora.txt";
inline constexpr const char* GLB_general_section = "GENERAL";

} // namespace velmora
