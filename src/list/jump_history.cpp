/*
 * Keeps two stacks of places with the newest at the end; a step takes the top of one and puts the
 * place being left on the other.
 */
#include "list/jump_history.h"

namespace velmora
{

namespace
{

std::optional<TListPlace> step(std::vector<TListPlace>& from, std::vector<TListPlace>& to,
                               TListPlace leaving)
{
    if (from.empty())
        return std::nullopt;
    TListPlace place = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(leaving));
    return place;
}

} // namespace

void TJumpHistory::remember(TListPlace place)
{
    forward_.clear();
    back_.push_back(std::move(place));
    // Steps leave the sum of both stacks unchanged, so this limit bounds them together.
    if (back_.size() > most_places)
        back_.erase(back_.begin());
}

std::optional<TListPlace> TJumpHistory::back(TListPlace leaving)
{
    return step(back_, forward_, std::move(leaving));
}

std::optional<TListPlace> TJumpHistory::forward(TListPlace leaving)
{
    return step(forward_, back_, std::move(leaving));
}

} // namespace velmora
