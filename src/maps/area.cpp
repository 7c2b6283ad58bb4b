/*
 * Holds a set of areas as one flag per two-letter code, where a code's position is the area's
 * index everywhere else. Text such as "IN-SR" is turned into flags by parse_codes and back by
 * save_selection, and load_selection reads the stored form. Access by index goes through is_set
 * and set, whose range checks let areas of different sizes be compared or copied.
 */
#include "maps/area.h"

#include "core/settings.h"
#include "core/utilities.h"
#include "platform/messages.h"

#include <algorithm>

namespace velmora
{

TArea::TArea(std::span<const char* const> codes, TAreaFrameKind frame_kind)
    : flags_(codes.size(), 0), codes_(codes.begin(), codes.end()), frame_kind_(frame_kind)
{
}

bool TArea::is_set(int index) const
{
    // An index out of range reads as not set, which overlaps and copy_from rely on when the other
    // area has fewer codes.
    return index >= 0 && index < count() && flags_[static_cast<std::size_t>(index)] != 0;
}

void TArea::set(int index, bool value)
{
    if (index >= 0 && index < count())
        flags_[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

void TArea::clear_all()
{
    std::fill(flags_.begin(), flags_.end(), 0);
}

int TArea::index_of(const std::string& code) const
{
    const auto it = std::find(codes_.begin(), codes_.end(), code);
    return it == codes_.end() ? -1 : static_cast<int>(it - codes_.begin());
}

namespace
{
// What went wrong in a distribution code string.
enum class TCodeProblem
{
    none,
    invalid,
    twice,
    missing_minus
};

// The code matters only for an invalid or repeated item; a missing "-" is reported with the name
// alone.
std::string problem_message(TCodeProblem problem, const std::string& name, const std::string& code)
{
    const std::string start = "Error in distribution data for " + name;
    switch (problem)
    {
    case TCodeProblem::invalid:
        return start + ": item \"" + code + "\" is invalid!";
    case TCodeProblem::twice:
        return start + ": item \"" + code + "\" occurs twice!";
    case TCodeProblem::missing_minus:
        return start + ": missing \"-\"";
    case TCodeProblem::none:
        break;
    }
    return {};
}
} // namespace

// Adds to the flags already set, without clearing them first. "in-xx" becomes "IN-XX": IN is set
// and three characters are dropped, then XX is not among the codes and ends the loop as invalid.
void TArea::parse_codes(const std::string& text, const std::string& name, bool strict)
{
    std::string rest = GLB_upper_case(text);
    // Repeats are tracked apart from flags_, since a flag may be set from before this call without
    // its code occurring twice.
    std::vector<bool> seen(flags_.size(), false);
    TCodeProblem problem = TCodeProblem::none;
    std::string code;
    while (!rest.empty() && problem == TCodeProblem::none)
    {
        code = rest.substr(0, 2);
        const int index = index_of(code);
        if (index < 0)
            problem = TCodeProblem::invalid;
        else if (seen[static_cast<std::size_t>(index)])
            problem = TCodeProblem::twice;
        else
        {
            seen[static_cast<std::size_t>(index)] = true;
            set(index, true);
            // The last code needs no "-" behind it.
            if (rest.size() <= 2)
                rest.clear();
            else if (rest[2] == '-')
                rest.erase(0, 3);
            else
                problem = TCodeProblem::missing_minus;
        }
    }
    if (problem == TCodeProblem::none)
        return;
    if (strict)
        GLB_fatal_error(problem_message(problem, name, code));
    // A faulty text falls back to select_all instead of leaving only the codes read before the
    // problem.
    select_all();
}

void TArea::load_selection(const std::string& section)
{
    const std::string value = GLB_read_ini_string(section, AREA_selected_area_key, "");
    // A section without a stored selection starts with all areas.
    if (value.empty())
        select_all();
    else
        parse_codes(value, "", false);
}

void TArea::save_selection(const std::string& section) const
{
    std::string value;
    for (int i = 0; i < count(); ++i)
    {
        if (!is_set(i))
            continue;
        if (!value.empty())
            value += '-';
        value += codes_[static_cast<std::size_t>(i)];
    }
    // With no area set this writes an empty string, which load_selection reads as all areas.
    GLB_write_ini_string(section, AREA_selected_area_key, value);
}

void TArea::select_all()
{
    std::fill(flags_.begin(), flags_.end(), 1);
}

void TArea::copy_from(const TArea& other)
{
    // Runs over this area's own count, so indexes the other lacks are cleared here.
    for (int i = 0; i < count(); ++i)
        set(i, other.is_set(i));
}

bool TArea::overlaps(const TArea& selected) const
{
    for (int i = 0; i < count(); ++i)
        if (is_set(i) && selected.is_set(i))
            return true;
    return false;
}

// Plain answers for areas without a notion of endemic species or home countries, from here to the
// end. TCountryArea gives its own for two of them.
bool TArea::is_endemic() const
{
    return false;
}

bool TArea::needs_country_name() const
{
    return !is_endemic();
}

std::string TArea::endemic_country_name() const
{
    return {};
}

bool TArea::country_is_selected(const std::string&) const
{
    return false;
}

bool TArea::only_outside_home_countries() const
{
    return false;
}

std::string TArea::selection_text() const
{
    return {};
}

} // namespace velmora
