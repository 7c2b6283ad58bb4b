#pragma once
// The texts of the command that copies the collection to the hard disk: the lines of its section
// of the text file, joined with blanks around the folders they name, and the file line of its
// window shortened to fit.

#include <functional>
#include <string>

namespace velmora
{

inline constexpr const char* CPY_hard_disk_section = "COPY_TO_HARD_DISK";
inline constexpr int CPY_hard_disk_lines = 25;

inline constexpr const char* CPY_abort_question =
    "The program has not finished copying files. Are you certain you want to abort prematurely?";

// Line n (from 1) of the section.
std::string CPY_hard_disk_line(int n);

// Folders are shown as their real paths.
std::string CPY_update_question(const std::string& base_directory);
std::string CPY_disc_folder_title();
std::string CPY_not_a_disc_message(const std::string& folder);
std::string CPY_no_files_message(const std::string& folder);
std::string CPY_already_complete_message(const std::string& base_directory);
std::string CPY_succeeded_message(const std::string& new_base_directory);
std::string CPY_failed_message(const std::string& base_directory);
std::string CPY_aborted_message();

// before, a blank and the path; while that does not fit, the path loses one more of its leading
// characters to "....", a path with a drive ("D:\...") keeping its first three. The first text
// that fits is taken; the shortest when none does.
std::string CPY_file_line(const std::string& before, const std::string& path,
                          const std::function<bool(const std::string& text)>& fits);

} // namespace velmora
