/*
 * Carries the unfolded entries, the current line and the scroll position over from one list to its
 * rebuilt successor. SHST_list_place turns lines into keys made of the records they show and
 * leaves the list as it is; SHST_restore_list_place looks those keys up in the new list, unfolds
 * it, sets its current line and returns the scroll position for the caller to apply. The keys
 * compare record addresses, so both lists must show the same record objects, alive throughout.
 */
#include "list/list_place.h"

#include "data/records.h"
#include "data/visibility.h"
#include "list/show_strings.h"

#include <algorithm>

namespace velmora
{

namespace
{

// The line as it stands in the view: the line itself, then every entry before it, nearest first.
std::vector<TPlacedLine> line_and_entries_before(const TShowStrings& list, int line,
                                                 int scroll_position)
{
    std::vector<TPlacedLine> placed;
    for (int i = line; i >= 0; i = list.previous_entry(i))
        placed.push_back({SHST_line_key(list, i), list.line_y(i) - scroll_position});
    return placed;
}

// Points into the vector given to first_shown, so that vector must outlive it; null and -1 when no
// line is shown.
struct TShownLine
{
    const TPlacedLine* placed = nullptr;
    int line = -1;
};

// The first of the lines that the list shows.
TShownLine first_shown(const TShowStrings& list, const std::vector<TPlacedLine>& lines)
{
    for (const TPlacedLine& placed : lines)
        if (const int line = SHST_line_of_key(list, placed.key); line >= 0)
            return {&placed, line};
    return {};
}

// Takes a failed lookup's -1 and does nothing. Unfolding can shift line numbers, so callers look
// keys up again afterwards.
void unfold_line(TShowStrings& list, int line)
{
    if (line >= 0 && !list.line(line).unfolded())
        list.unfold_or_fold(line, TFoldMode::unfold_only);
}

// In another systematic order a species stands in another family's record: that family (and its
// region) is unfolded, so that the species' lines can be shown again.
void unfold_family_of(TShowStrings& list, const Tspecies& species)
{
    const SHST_TShowStringsData& settings = list.settings();
    const Tfamily* family = species.family_in_order.at(static_cast<std::size_t>(
        std::clamp(settings.systematic_order, GLB_first_order, GLB_last_order)));
    // Leaves before anything is unfolded when the species could not appear anyway.
    if (!family || !species_is_visible(species, *settings.visible))
        return;
    const TLineKey family_fold{line_type::family_fold, 0, family};
    // A family's fold line is missing while its region is folded, so the region comes first and
    // the family is looked up again below.
    if (SHST_line_of_key(list, family_fold) < 0)
        unfold_line(list,
                    SHST_line_of_key(list, {line_type::region_fold,
                                            static_cast<std::uint32_t>(family->animal_group())}));
    unfold_line(list, SHST_line_of_key(list, family_fold));
}

// The line of the key, unfolding its species' family when the species is not shown yet.
int line_shown_for(TShowStrings& list, const TLineKey& key)
{
    const int line = SHST_line_of_key(list, key);
    if (line >= 0 || !key.species)
        return line;
    unfold_family_of(list, *key.species);
    return SHST_line_of_key(list, key);
}

void make_current(TShowStrings& list, int line)
{
    if (line < 0)
    {
        list.set_context(-1, -1);
        list.set_current_line(list.first_entry());
        return;
    }
    list.set_context(list.family_header_of(line), list.species_header_of(line));
    list.set_current_line(line);
}

} // namespace

TLineKey SHST_line_key(const TShowStrings& list, int line)
{
    const Tshow_string_data& own = list.line(line);
    // A region's or a family's fold line stands for the header after it.
    const bool level_fold =
        (own.type == line_type::region_fold || own.type == line_type::family_fold) &&
        line + 1 < list.line_count();
    // Region and family come from the header, but type, species and node from the line itself, so
    // a fold line and its header keep different keys.
    const Tshow_string_data& shown = level_fold ? list.line(line + 1) : own;
    TLineKey key;
    key.type = own.type;
    key.region = shown.type == line_type::region_header ? shown.data : 0;
    key.family = shown.family;
    key.species = own.species;
    key.node = own.node;
    return key;
}

int SHST_line_of_key(const TShowStrings& list, const TLineKey& key)
{
    // Comparing types first avoids building a key for lines that cannot match.
    for (int i = 0; i < list.line_count(); ++i)
        if (list.line(i).type == key.type && SHST_line_key(list, i) == key)
            return i;
    return -1;
}

TListPlace SHST_list_place(const TShowStrings& list, int scroll_position, int client_height)
{
    TListPlace place;
    for (int i = 0; i < list.line_count(); ++i)
        if (SHST_is_fold_type(list.line(i).type) && list.line(i).unfolded())
            place.unfolded.push_back(SHST_line_key(list, i));
    if (const int current = list.current_line(); current >= 0)
    {
        place.current = line_and_entries_before(list, current, scroll_position);
        // The front is the current line itself. With a height of 400, offsets 0 to 399 count as in
        // view.
        const int offset = place.current.front().offset;
        place.current_in_view = offset >= 0 && offset < client_height;
    }
    if (list.line_count() > 0)
        place.top = line_and_entries_before(
            list, std::min(list.first_line_reaching(scroll_position), list.line_count() - 1),
            scroll_position);
    return place;
}

int SHST_restore_list_place(TShowStrings& list, const TListPlace& place, int client_height)
{
    // List order opens outer entries before those inside them.
    for (const TLineKey& key : place.unfolded)
        unfold_line(list, line_shown_for(list, key));
    // Called only for its unfolding, so that first_shown can find the species itself before
    // falling back to an earlier entry.
    if (!place.current.empty())
        line_shown_for(list, place.current.front().key);
    const TShownLine current = first_shown(list, place.current);
    make_current(list, current.line);
    if (place.current_in_view && current.placed)
    {
        // If the entry found stood at -30 and the lost current line at 120, 120 is used: a line
        // now at 500 gives scroll position 380.
        int offset = current.placed->offset;
        if (offset < 0 || offset >= client_height)
            offset = place.current.front().offset;
        return std::max(0, list.line_y(current.line) - offset);
    }
    const TShownLine top = first_shown(list, place.top);
    return top.placed ? std::max(0, list.line_y(top.line) - top.placed->offset) : 0;
}

} // namespace velmora
