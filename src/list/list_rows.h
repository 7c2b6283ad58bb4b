#pragma once
// The rows of a species list as screen readers are told them: one screen row (a run of lines
// from a line with a height up to the next one) is one line for the reader, with its kind, its
// place among the rows of that kind under the same entry ("species 2 of 6"), its fold line and
// its plain text.

#include "list/show_strings.h"

#include <QString>
#include <vector>

namespace velmora
{

enum class TListRowKind
{
    region,
    family,
    species,
    recording,         // the sound bar and its number
    recording_details, // the quality letter and description, the facts, the place
    text,              // notes, the species' text, the threat status, audio-CD notes
    picture,
    subspecies,
};

struct TListRow
{
    int first = 0; // the row's lines
    int end = 0;
    TListRowKind kind = TListRowKind::text;
    int fold_line = -1; // the line that folds or unfolds the row's entry; -1 none
    int number = 0;     // 1-based among the rows of its kind under the same entry
    int count = 0;
    bool contains(int line) const { return line >= first && line < end; }
};

// The rows of the list, in order.
std::vector<TListRow> SHST_list_rows(const TShowStrings& list);
// The row that holds the line; -1 when none.
int SHST_row_of_line(const std::vector<TListRow>& rows, int line);

// The row's texts without markup, a line break read as a space.
QString SHST_row_name(const TShowStrings& list, const TListRow& row);
// Its kind and place, from the text file: "species 2 of 6".
QString SHST_row_description(const TListRow& row);
// The row's entry can be unfolded (its fold line shows a plus or minus).
bool SHST_row_expandable(const TShowStrings& list, const TListRow& row);

} // namespace velmora
