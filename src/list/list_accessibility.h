#pragma once
// The species list for screen readers: the view's accessible tree, whose items are the rows of
// the list (list_rows.h) with their names, kinds and places, fold states and actions (unfold and
// fold an entry, play and stop a recording, open the pictures or the map), and the events that
// tell a reader what changed.

namespace velmora
{

class TShowForm;

// Gives every list view its accessible tree from now on; the view calls it when it is made.
void SHST_install_list_accessibility();
// Tells screen readers what changed in the view since it last told them: rows that came and
// went (a structure change), entries folded or unfolded (a state change of their rows) and the
// current row (a focus event while the view has the focus). Nothing while no reader listens.
void SHST_announce_list_changes(TShowForm& view);

} // namespace velmora
