#include "core/text_file_choice.h"

#include "core/file_search.h"
#include "core/globals.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/trimmed.h"

#include <algorithm>

namespace velmora
{

namespace
{
bool has_control_characters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool text_file_available(const std::string& name)
{
    std::string path;
    return GLB_find_file(name, path) || !GLB_installed_data_file(name).empty();
}

std::string text_file_path(const std::string& name)
{
    std::string path;
    if (GLB_find_file(name, path) || GLB_is_absolute_name(name))
        return name;
    const std::string installed = GLB_installed_data_file(name);
    return installed.empty() ? name : installed;
}
} // namespace

std::string GLB_language_text_file_name(const TEdition& edition)
{
    if (edition.spanish)
        return GLB_spanish_text_file_name;
    if (edition.dutch)
        return GLB_dutch_text_file_name;
    if (edition.portuguese)
        return GLB_portuguese_text_file_name;
    return GLB_default_text_file_name;
}

std::string GLB_choose_text_file(const std::string& setting, const TEdition& edition,
                                 const std::function<bool(const std::string&)>& available)
{
    const std::string named(trimmed(setting));
    if (!named.empty() && !has_control_characters(named))
        return named;
    const std::string language_file = GLB_language_text_file_name(edition);
    return available(language_file) ? language_file : GLB_default_text_file_name;
}

std::string GLB_not_a_text_file(const std::string& path, const std::vector<std::string>& missing)
{
    std::string text = "The file \"" + path_as_text(path) + "\" is not a text file of " +
                       GLB_application_title + ": it lacks the section";
    text += missing.size() == 1 ? " " : "s ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : ", ") + missing[i];
    return text + ".";
}

std::unique_ptr<Ttextfile_handler> GLB_read_text_file(const std::string& setting,
                                                      const TEdition& edition)
{
    // The edition's own file comes second, for when the first is refused; a missing one ends
    // the program at once, as ever.
    const std::string names[] = {GLB_choose_text_file(setting, edition, text_file_available),
                                 GLB_choose_text_file("", edition, text_file_available)};
    std::string path;
    std::string refused;
    for (const std::string& name : names)
    {
        std::optional<Ttextfile_handler> texts =
            Ttextfile_handler::read(text_file_path(name), path);
        if (!texts)
            break;
        const std::vector<std::string> missing = texts->missing_start_sections();
        if (missing.empty())
        {
            texts->report_errors(path);
            return std::make_unique<Ttextfile_handler>(std::move(*texts));
        }
        // The edition's own file may be the one just refused; it is refused once.
        if (path != refused)
            GLB_message(GLB_not_a_text_file(path, missing), mb::icon_stop);
        refused = path;
    }
    GLB_fatal_error(GLB_text_file_not_found(path));
}

} // namespace velmora
