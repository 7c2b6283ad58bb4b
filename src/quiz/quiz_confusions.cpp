/*
 * Counts in a nested map, from the species asked to the wrong answers given, how often each
 * mistake was made; the readers look up with find, so a question about an unknown pair leaves no
 * entry behind.
 */
#include "quiz/quiz_confusions.h"

#include <algorithm>

namespace velmora
{

void TQuizConfusions::add(const std::string& asked, const std::string& taken_for)
{
    if (!asked.empty() && !taken_for.empty() && asked != taken_for)
        ++pairs_[asked][taken_for];
}

std::vector<std::string> TQuizConfusions::taken_for(const std::string& asked) const
{
    std::vector<std::string> others;
    const auto found = pairs_.find(asked);
    if (found == pairs_.end())
        return others;
    for (const auto& [other, count] : found->second)
        others.push_back(other);
    // The map delivers the names in key order, and the stable sort keeps it among equal counts.
    std::stable_sort(others.begin(), others.end(),
                     [&](const std::string& a, const std::string& b)
                     { return found->second.at(a) > found->second.at(b); });
    return others;
}

int TQuizConfusions::times(const std::string& asked, const std::string& taken_for) const
{
    const auto found = pairs_.find(asked);
    if (found == pairs_.end())
        return 0;
    const auto pair = found->second.find(taken_for);
    return pair == found->second.end() ? 0 : pair->second;
}

} // namespace velmora
