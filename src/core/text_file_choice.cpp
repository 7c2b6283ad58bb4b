/*
 * A usable name from the settings wins without a check that the file exists; only the edition's
 * language file is put to the caller's probe, and the default is the last resort, returned
 * unprobed.
 */
#include "core/text_file_choice.h"

#include "core/globals.h"
#include "platform/trimmed.h"

#include <algorithm>

namespace velmora
{

namespace
{
bool has_control_characters(const std::string& text)
{
    // The cast comes first because char may be signed: an accented byte such as 0xE9 would be
    // negative and count as below 32.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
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

} // namespace velmora
