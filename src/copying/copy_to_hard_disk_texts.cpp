#include "copying/copy_to_hard_disk_texts.h"

#include "core/text_section.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace velmora
{

namespace
{

// A folder among the pieces: a blank, the folder in quotes and a blank.
std::string quoted(const std::string& folder)
{
    return " \"" + path_as_text(folder) + "\" ";
}

constexpr TTextSection texts{CPY_hard_disk_section};

} // namespace

std::string CPY_hard_disk_line(int n)
{
    return texts.line(n);
}

std::string CPY_update_question(const std::string& base_directory)
{
    return texts.line(1) + quoted(base_directory) + texts.line(2) + "\n" + texts.line(3);
}

std::string CPY_disc_folder_title()
{
    return texts.line(4) + ": " + texts.line(5);
}

std::string CPY_not_a_disc_message(const std::string& folder)
{
    return texts.line(6) + " " + path_as_text(folder) + " " + texts.line(7);
}

std::string CPY_no_files_message(const std::string& folder)
{
    return texts.line(8) + " " + path_as_text(folder);
}

std::string CPY_already_complete_message(const std::string& base_directory)
{
    return texts.line(9) + " " + path_as_text(base_directory) + " " + texts.line(10);
}

std::string CPY_succeeded_message(const std::string& new_base_directory)
{
    return texts.line(14) + quoted(new_base_directory) + texts.line(15) + "\n" + texts.line(16);
}

std::string CPY_failed_message(const std::string& base_directory)
{
    return texts.line(17) + quoted(base_directory) + texts.line(18) + "\n" + texts.line(19);
}

std::string CPY_aborted_message()
{
    return texts.line(20) + "\n" + texts.line(21);
}

std::string CPY_file_line(const std::string& before, const std::string& path,
                          const std::function<bool(const std::string& text)>& fits)
{
    const std::string shown = path_as_text(path);
    const std::string whole = before + " " + shown;
    if (fits(whole))
        return whole;
    const bool has_drive = shown.size() > 1 && shown[1] == ':';
    const std::size_t kept = has_drive ? 3 : 0;
    // Step k drops the characters up to the (k + 7)-th (with a drive) or the (k + 4)-th.
    const std::size_t first_kept_at_step_0 = has_drive ? 6 : 3;
    const auto step = [&](std::size_t k)
    {
        const std::size_t from = std::min(k + first_kept_at_step_0, shown.size());
        return before + " " + shown.substr(0, kept) + "...." + shown.substr(from);
    };
    // Each step is narrower than the one before, so the first that fits is searched by halves;
    // the last step leaves only the dots.
    std::size_t lowest = 1;
    std::size_t highest =
        shown.size() > first_kept_at_step_0 ? shown.size() - first_kept_at_step_0 : 1;
    while (lowest < highest)
    {
        const std::size_t middle = lowest + (highest - lowest) / 2;
        if (fits(step(middle)))
            highest = middle;
        else
            lowest = middle + 1;
    }
    return step(lowest);
}

} // namespace velmora
