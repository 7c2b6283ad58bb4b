/*
 * Assembles the dialog's texts from numbered lines and the megabytes needed, and reads those lines
 * from the text file.
 */
#include "copying/target_folder_texts.h"

#include "core/textfile.h"

namespace velmora
{

namespace
{

// number counts from 1 and must not be 0; a line past the end is empty, so short sections still
// work.
std::string line(const std::vector<std::string>& lines, std::size_t number)
{
    return number <= lines.size() ? lines[number - 1] : std::string();
}

} // namespace

TTargetFolderTexts CPY_target_folder_texts(const std::vector<std::string>& lines,
                                           std::uint64_t megabytes_needed)
{
    const std::string megabytes = std::to_string(megabytes_needed);
    TTargetFolderTexts texts;
    texts.caption = line(lines, 1);
    texts.first_label = line(lines, 2) + line(lines, 3);
    texts.second_label = line(lines, 4) + line(lines, 5);
    texts.space_needed_label =
        line(lines, 6) + " " + megabytes + " " + line(lines, 7) + line(lines, 8);
    texts.no_drive_message = line(lines, 9) + " " + megabytes + line(lines, 10);
    return texts;
}

std::vector<std::string> CPY_target_folder_lines(const std::string& section)
{
    // Sized before the call, since the vector itself is all that tells get_lines how many lines
    // are wanted.
    std::vector<std::string> lines(CPY_folder_dialog_lines);
    GLB_textfile().get_lines(section, lines);
    return lines;
}

} // namespace velmora
