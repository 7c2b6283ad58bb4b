#pragma once
// What a list keeps of its place when it is built again for new settings (the options): the
// entries that were unfolded, the current line and where it stood in the view. Entries are known
// by the records they show, not by their numbers in the list, which change when the area hides
// families or species. Whatever the new settings no longer show is left out; the current line
// then gives way to the nearest entry before it that is still shown.

#include <cstdint>
#include <vector>

namespace velmora
{

struct Tcupaitem;
struct Tfamily;
struct Tspecies;
class TShowStrings;

// A line as the records it shows: the same line in a list built again has the same key.
struct TLineKey
{
    std::uint8_t type = 0;
    std::uint32_t region = 0; // region lines
    const Tfamily* family = nullptr;
    const Tspecies* species = nullptr;
    const Tcupaitem* node = nullptr;

    bool operator==(const TLineKey&) const = default;
};

// A line and how far below the top of the view it stood (negative: above it).
struct TPlacedLine
{
    TLineKey key;
    int offset = 0;
};

struct TListPlace
{
    // The fold lines of the unfolded entries, in list order.
    std::vector<TLineKey> unfolded;
    // The current line, then every entry before it, nearest first.
    std::vector<TPlacedLine> current;
    bool current_in_view = false;
    // The line at the top of the view, then every entry before it, nearest first.
    std::vector<TPlacedLine> top;
};

TLineKey SHST_line_key(const TShowStrings& list, int line);
// The line with the key; -1 when the list does not show it.
int SHST_line_of_key(const TShowStrings& list, const TLineKey& key);

// The place of a list shown from scroll_position down over client_height pixels.
TListPlace SHST_list_place(const TShowStrings& list, int scroll_position, int client_height);
// Unfolds the list (built with its top level) as the place says and makes its current line
// current; returns the scroll position. A current line that stood in the view stands where its
// line stood before (or, when that is outside the view, where the current line stood); otherwise
// the line at the top of the view stays at the top.
int SHST_restore_list_place(TShowStrings& list, const TListPlace& place, int client_height);

} // namespace velmora
