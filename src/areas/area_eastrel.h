#pragma once
// The Eastrel scheme (edition 106): 20 areas; areas 12 to 15 occur in species' sets but never in
// a window's selection.

#include "areas/area.h"

namespace velmora
{

class TEastrelArea : public TArea
{
  public:
    static constexpr int first_never_selected = 12;
    static constexpr int last_never_selected = 15;

    TEastrelArea();

    void select_all() override;
    // Clears areas 12 to 15 (a window's set after loading its selection).
    void clear_never_selected_areas();
};

} // namespace velmora
