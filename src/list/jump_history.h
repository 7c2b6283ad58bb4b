#pragma once
// Where a list stood before each jump (a search hit, Find, a link to another species, an entry
// of "What was that?"), so that Back and Forward go over those places as in a web browser. A new
// jump drops the places Forward would have gone to.

#include "list/list_place.h"

#include <optional>
#include <vector>

namespace velmora
{

class TJumpHistory
{
  public:
    // Back keeps at most this many places; the oldest go first.
    static constexpr std::size_t most_places = 100;

    // The list jumps away from the place.
    void remember(TListPlace place);
    bool can_go_back() const { return !back_.empty(); }
    bool can_go_forward() const { return !forward_.empty(); }
    // The place to go back (forward) to; the place the list leaves is kept for the way back.
    std::optional<TListPlace> back(TListPlace leaving);
    std::optional<TListPlace> forward(TListPlace leaving);

  private:
    std::vector<TListPlace> back_;
    std::vector<TListPlace> forward_;
};

} // namespace velmora
