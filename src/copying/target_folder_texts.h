#pragma once
// The texts of the dialog that chooses a folder for copied or prepared files, made from the
// lines of its text-file section (Windows-1252, like every text of the program).

#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

// The sections that hold these lines, and how many lines each has.
inline constexpr const char* CPY_audio_cd_folder_section = "PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG";
inline constexpr const char* CPY_hard_disk_folder_section = "COPY_TO_HARD_DISK_SELECT_DIR_DIALOG";
inline constexpr int CPY_folder_dialog_lines = 11;

struct TTargetFolderTexts
{
    std::string caption;
    std::string first_label;
    std::string second_label;
    std::string space_needed_label;
    std::string no_drive_message; // when no drive has room enough
};

// Lines (from 1): 1 the caption; 2 + 3 and 4 + 5 the two explanations; 6, the megabytes, 7 + 8
// the space needed; 9, the megabytes, 10 the message when no drive has room. Missing lines count
// as empty.
TTargetFolderTexts CPY_target_folder_texts(const std::vector<std::string>& lines,
                                           std::uint64_t megabytes_needed);

// The section's lines from the program's text file.
std::vector<std::string> CPY_target_folder_lines(const std::string& section);

} // namespace velmora
