/*
 * Chooses the wrong answers shown beside the right species, and turns a species record into the
 * names, completions and letter hints a typed answer needs. Look-alikes are shuffled first and
 * then sorted stably by rank, so chance decides only among equals. Typed text and names go through
 * the same folding before they are compared, while returned names keep their spelling.
 */
#include "quiz/quiz_choices.h"

#include "search/search_folding.h"
#include "shows/show_runner.h"

#include <algorithm>

namespace velmora
{

namespace
{

// Each place from the last down is swapped with itself or an earlier one, so below(i + 1) must
// give 0 to i. Lists of no or one species are left alone.
void shuffle(std::vector<Tspecies*>& species, TShowRandom& random)
{
    for (int i = static_cast<int>(species.size()) - 1; i > 0; --i)
        std::swap(species[static_cast<std::size_t>(i)],
                  species[static_cast<std::size_t>(random.below(i + 1))]);
}

// How much a species of the pool looks like the one asked: 0 same genus, 1 same family, 2 same
// group, 3 anything else.
int likeness(const Tspecies& asked, const Tspecies& other)
{
    if (QUIZ_genus_of(asked) == QUIZ_genus_of(other))
        return 0;
    if (asked.family_in_order[GLB_first_order] == other.family_in_order[GLB_first_order])
        return 1;
    return asked.animal_group() == other.animal_group() ? 2 : 3;
}

// The other names of a species are one text: names parted by commas, semicolons or lines.
std::vector<std::string> split_names(const std::string& text)
{
    std::vector<std::string> names;
    std::string name;
    // Trims the blanks around a piece and drops it when nothing is left, so "Robin, Redbreast\r\n"
    // gives two names and no empty ones.
    auto keep = [&]
    {
        const std::size_t first = name.find_first_not_of(' ');
        const std::size_t last = name.find_last_not_of(' ');
        if (first != std::string::npos)
            names.push_back(name.substr(first, last - first + 1));
        name.clear();
    };
    for (const char c : text)
        if (c == ',' || c == ';' || c == '\n' || c == '\r')
            keep();
        else
            name += c;
    // The last name has no separator after it and must be kept here.
    keep();
    return names;
}

} // namespace

std::string QUIZ_genus_of(const Tspecies& species)
{
    // Without a blank find gives npos, and substr then returns the whole name.
    return species.scientific_name.substr(0, species.scientific_name.find(' '));
}

std::vector<Tspecies*> QUIZ_look_alikes(const Tspecies& species, const std::vector<Tspecies*>& pool,
                                        int count, TShowRandom& random,
                                        const std::vector<Tspecies*>& preferred)
{
    std::vector<Tspecies*> others;
    // Leaves out the species asked and takes a species listed twice in the pool only once, so no
    // two answers are the same.
    for (Tspecies* other : pool)
        if (other != &species && std::find(others.begin(), others.end(), other) == others.end())
            others.push_back(other);
    shuffle(others, random);
    // Preferred species get negative ranks, ahead of the 0 to 3 of likeness: of three they get -3,
    // -2 and -1. Only species of the pool are ranked, so a preferred one outside it never appears.
    auto rank = [&](const Tspecies* other)
    {
        const auto first = std::find(preferred.begin(), preferred.end(), other);
        const int ahead = static_cast<int>(preferred.size());
        return first != preferred.end() ? static_cast<int>(first - preferred.begin()) - ahead
                                        : likeness(species, *other);
    };
    // The sort must be stable, or the shuffled order within a rank would be lost.
    std::stable_sort(others.begin(), others.end(),
                     [&](const Tspecies* a, const Tspecies* b) { return rank(a) < rank(b); });
    if (static_cast<int>(others.size()) > count)
        others.resize(static_cast<std::size_t>(std::max(0, count)));
    return others;
}

std::vector<std::string> QUIZ_names_of(const Tspecies& species)
{
    std::vector<std::string> names;
    auto add = [&](const std::string& name)
    {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    add(without_markup(species.common_name));
    add(without_markup(species.scientific_name));
    for (const std::string& other : split_names(without_markup(species.other_names)))
        add(other);
    return names;
}

bool QUIZ_is_name_of(const Tspecies& species, std::string_view typed)
{
    const std::string folded = fold_for_search(typed);
    // Blank input is turned away first, so it cannot equal a name that folds to nothing.
    if (folded.find_first_not_of(' ') == std::string::npos)
        return false;
    for (const std::string& name : QUIZ_names_of(species))
        if (fold_for_search(name) == folded)
            return true;
    return false;
}

std::vector<std::string> QUIZ_completions(const std::vector<std::string>& names,
                                          std::string_view typed)
{
    // An empty text is found at the start of any string, which is how no input gives all names.
    const std::string folded = fold_for_search(typed);
    std::vector<std::string> result;
    for (const std::string& name : names)
        if (fold_for_search(name).find(folded) != std::string::npos)
            result.push_back(name);
    return result;
}

std::string QUIZ_first_letters(const std::string& name)
{
    // A name of 9 characters gives 3, one of 2 gives 1; an empty name stays empty.
    return name.substr(0, std::max<std::size_t>(1, name.size() / 3));
}

} // namespace velmora
