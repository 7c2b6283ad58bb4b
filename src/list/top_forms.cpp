/*
 * Holds the open main windows in a plain ordered list, from which captions, cycling and settings
 * sections are all derived. Because a window's number is just its index, removing one shifts those
 * behind it, and rewrite_captions has to run for the titles to follow.
 */
#include "list/top_forms.h"

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "list/child_form.h"
#include "list/show_strings_data.h"
#include "platform/gui/qt_text.h"

#include <algorithm>

namespace velmora
{

namespace
{

std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the sought text
    // is not replaced again. The sought text must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void Ttop_forms::add_form(TChildForm* form)
{
    forms_.push_back(form);
}

void Ttop_forms::delete_form(const TChildForm* form)
{
    std::erase(forms_, form);
}

TChildForm* Ttop_forms::main_child_form() const
{
    return forms_.empty() ? nullptr : forms_.front();
}

int Ttop_forms::index_of(const TChildForm* form) const
{
    const auto it = std::find(forms_.begin(), forms_.end(), form);
    return it == forms_.end() ? -1 : static_cast<int>(it - forms_.begin());
}

TChildForm* Ttop_forms::next(const TChildForm* form) const
{
    if (forms_.empty())
        return nullptr;
    const int index = index_of(form);
    // An index of -1 and the last index both wrap to the front.
    return index < 0 || index + 1 >= count() ? forms_.front() : form_at(index + 1);
}

TChildForm* Ttop_forms::previous(const TChildForm* form) const
{
    if (forms_.empty())
        return nullptr;
    const int index = index_of(form);
    // Here 0 and -1 share one test and wrap to the back.
    return index <= 0 ? forms_.back() : form_at(index - 1);
}

std::string Ttop_forms::caption(int position)
{
    const TEdition& edition = GLB_edition();
    // Title "A & B", version "2.0" and position 1 give "A and B 2.0 : 1".
    std::string text = edition.title;
    if (edition.version != "1.0")
        text += " " + edition.version;
    if (position > 0)
        text += " : " + std::to_string(position);
    return replace_all(text, " & ", " and ");
}

void Ttop_forms::rewrite_captions() const
{
    for (int k = 0; k < count(); ++k)
        form_at(k)->setWindowTitle(to_qstring(caption(k)));
}

void Ttop_forms::write_data_to_ini_file() const
{
    // Stays alive to the end of the function, so all the writes below fall within its lifetime.
    const TIniWriteBatch settings;
    GLB_write_ini_integer(GLB_general_section, TOPF_windows_key, count());
    for (int k = 0; k < count(); ++k)
    {
        // Sections count from 1 and captions from 0: the window titled " : 1" is stored under
        // section number 2.
        const std::string section = SHST_window_section(k + 1);
        for (const TWindowSettingValue& value : form_at(k)->window_setting_values())
            GLB_write_ini_string(section, value.key, value.value);
        form_at(k)->write_list_settings(section);
    }
}

} // namespace velmora
