/*
 * Keeps a set of areas as bit flags over a scheme's code table and converts it to and from text
 * such as "PE-BO". Species data and stored selections share one parser, whose strict argument
 * decides whether a bad code ends the program or selects everything. Selections are loaded and
 * saved through the settings, and overlaps() then matches a species' areas against them bit by
 * bit. The country questions have neutral answers here for schemes that don't override them.
 */
#include "areas/area.h"

#include "core/settings.h"
#include "core/utilities.h"
#include "platform/messages.h"

#include <algorithm>
#include <cassert>

namespace velmora
{

TArea::TArea(const std::vector<std::string>& codes, TAreaFrameKind frame_kind)
    : codes_(&codes), frame_kind_(frame_kind)
{
    // The flags have AREA_max_count bits; with a longer table, set() and is_set() would make the
    // bitset throw for the indexes beyond them. Builds with NDEBUG skip this check.
    assert(codes.size() <= AREA_max_count);
}

bool TArea::is_set(int index) const
{
    return index >= 0 && index < count() && flags_.test(static_cast<std::size_t>(index));
}

void TArea::set(int index, bool value)
{
    if (index >= 0 && index < count())
        flags_.set(static_cast<std::size_t>(index), value);
}

void TArea::clear_all()
{
    flags_.reset();
}

int TArea::index_of(std::string_view code) const
{
    // The comparison is exact, so callers upper-case the code first; a single leftover letter
    // never equals a two-letter code.
    const auto it = std::find(codes_->begin(), codes_->end(), code);
    return it == codes_->end() ? -1 : static_cast<int>(it - codes_->begin());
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

void TArea::parse_codes(std::string_view text, const std::string& name, bool strict)
{
    // Every species' codes pass here while loading, so the text is read in place: each code
    // is upper-cased on its own instead of the whole text.
    TAreaFlags seen;
    TCodeProblem problem = TCodeProblem::none;
    char code[2] = {};
    std::size_t code_length = 0;
    std::size_t rest = 0; // start of the text still to read
    // For "PE-BO" rest goes from 0 to 3 past the minus, then to 5, the end. "PE-" also ends
    // cleanly at 3, while "PEBO" stops with missing_minus after PE was set. Empty text sets
    // nothing and is no error.
    while (rest < text.size() && problem == TCodeProblem::none)
    {
        code_length = std::min<std::size_t>(2, text.size() - rest);
        for (std::size_t i = 0; i < code_length; ++i)
            code[i] = GLB_upper_case_char(text[rest + i]);
        const int index = index_of(std::string_view(code, code_length));
        if (index < 0)
            problem = TCodeProblem::invalid;
        else if (seen.test(static_cast<std::size_t>(index)))
            problem = TCodeProblem::twice;
        else
        {
            // Duplicates are looked up in seen, not in flags_, because flags_ may already hold
            // areas from before this call.
            seen.set(static_cast<std::size_t>(index));
            set(index, true);
            if (text.size() - rest <= 2)
                rest = text.size();
            else if (text[rest + 2] == '-')
                rest += 3;
            else
                problem = TCodeProblem::missing_minus;
        }
    }
    if (problem == TCodeProblem::none)
        return;
    if (strict)
        GLB_fatal_error(problem_message(problem, name, std::string(code, code_length)));
    // Reached only in lenient mode, as the fatal error doesn't return. It also covers the areas
    // set before the bad code.
    select_all();
}

void TArea::load_selection(const std::string& section)
{
    const std::string value = GLB_read_ini_string(section, AREA_selected_area_key, "");
    if (value.empty())
        select_all();
    else
        parse_codes(value, "", false);
}

void TArea::save_selection(const std::string& section) const
{
    // Codes come out in scheme order, whatever order they were set in. An empty set writes an
    // empty value, which TArea::load_selection reads as all areas.
    std::string value;
    for (int i = 0; i < count(); ++i)
    {
        if (!is_set(i))
            continue;
        if (!value.empty())
            value += '-';
        value += code(i);
    }
    GLB_write_ini_string(section, AREA_selected_area_key, value);
}

void TArea::select_all()
{
    for (int i = 0; i < count(); ++i)
        set(i, true);
}

void TArea::copy_from(const TArea& other)
{
    // Flags are matched by index, not by code. is_set() answers false past the other scheme's
    // count, which clears the surplus areas here.
    for (int i = 0; i < count(); ++i)
        set(i, other.is_set(i));
}

bool TArea::overlaps(const TArea& selected) const
{
    // Bits past a scheme's count are clear, so sets of different schemes compare safely.
    return (flags_ & selected.flags_).any();
}

bool TArea::is_endemic() const
{
    return false;
}

bool TArea::needs_country_name() const
{
    // Goes through the virtual is_endemic(), so a scheme that overrides only that changes this
    // answer too.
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
