/*
 * Cuts the list's lines into rows, gives each row its kind, fold line and place, and turns a row
 * into the words a screen reader gets. SHST_list_rows builds the rows in line order without gaps,
 * then number_rows goes over them once all are there, because a row's total is known only at the
 * end. The other functions work on rows made this way. A row holds line indexes and no text, so it
 * fits only the list it was made from and has to be made again when that list's lines change.
 */
#include "list/list_rows.h"

#include "core/edition.h"
#include "core/gui/accessible_names.h"
#include "core/gui/marked_up_text.h"
#include "platform/gui/qt_text.h"

#include <map>
#include <utility>

namespace velmora
{

namespace
{

// The kind that a line gives its row; the first line that has one decides.
bool kind_of_line(int type, TListRowKind& kind)
{
    switch (type)
    {
    case line_type::region_header:
        kind = TListRowKind::region;
        return true;
    case line_type::family_header:
        kind = TListRowKind::family;
        return true;
    case line_type::species_header:
        kind = TListRowKind::species;
        return true;
    case line_type::recording_number:
    case line_type::sound_bar:
        kind = TListRowKind::recording;
        return true;
    case line_type::quality_letter:
    case line_type::recording_description:
    case line_type::recording_facts:
    case line_type::recording_place:
    case line_type::other_species:
        kind = TListRowKind::recording_details;
        return true;
    case line_type::small_picture:
        kind = TListRowKind::picture;
        return true;
    case line_type::subspecies_heading:
    case line_type::subspecies_pictures:
        kind = TListRowKind::subspecies;
        return true;
    // The kind is left as it was, so a row in which no line decides stays TListRowKind::text, the
    // default of TListRow.
    default:
        return false;
    }
}

TListRow make_row(const TShowStrings& list, int first, int end)
{
    TListRow row;
    row.first = first;
    row.end = end;
    bool decided = false;
    // The loop runs to the row's end even when the kind is settled, since the fold line may stand
    // after the line that decided it.
    for (int i = first; i < end; ++i)
    {
        const int type = list.line(i).type;
        // The first fold line of the row wins; later ones are passed over.
        if (SHST_is_fold_type(type) && row.fold_line < 0)
            row.fold_line = i;
        if (!decided)
            decided = kind_of_line(type, row.kind);
    }
    return row;
}

// Numbers the rows of each kind under their entry: a family under its region, a species under
// its family, everything else under its species (or family).
void number_rows(std::vector<TListRow>& rows)
{
    // These are the indexes of the latest region, family and species rows, -1 while there is none.
    // With rows region 0, family 1, species 2, recording 3, species 4, both species have parent 1
    // and become 1 of 2 and 2 of 2, while the recording has parent 2.
    int region = -1;
    int family = -1;
    int species = -1;
    std::vector<std::pair<TListRowKind, int>> parents(rows.size());
    std::map<std::pair<TListRowKind, int>, int> counts;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const int index = static_cast<int>(i);
        int parent = species >= 0 ? species : family;
        switch (rows[i].kind)
        {
        case TListRowKind::region:
            parent = -1;
            region = index;
            // A new region closes the family and species before it, so that the rows that follow
            // are not counted under an entry of the former region.
            family = species = -1;
            break;
        case TListRowKind::family:
            parent = region;
            family = index;
            species = -1;
            break;
        case TListRowKind::species:
            parent = family;
            species = index;
            break;
        default:
            break;
        }
        parents[i] = {rows[i].kind, parent};
        // A new key starts at 0 in the map, so the first row of its kind gets 1, and after the
        // loop the map holds the total for each key.
        rows[i].number = ++counts[parents[i]];
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].count = counts[parents[i]];
}

int kind_text(TListRowKind kind)
{
    switch (kind)
    {
    case TListRowKind::region:
        return accessible_text::region;
    case TListRowKind::family:
        return accessible_text::family;
    case TListRowKind::species:
        return accessible_text::species;
    case TListRowKind::recording:
        return accessible_text::recording;
    case TListRowKind::recording_details:
        return accessible_text::recording_details;
    case TListRowKind::picture:
        return accessible_text::picture;
    case TListRowKind::subspecies:
        return accessible_text::subspecies;
    case TListRowKind::text:
        break;
    }
    return accessible_text::text;
}

} // namespace

std::vector<TListRow> SHST_list_rows(const TShowStrings& list)
{
    std::vector<TListRow> rows;
    int first = 0;
    // The loop goes one step past the last line to close the last row, and tests for the end first
    // so that no line beyond it is asked for. Heights 20, 0, 0, 20 give the rows 0 to 3 and 3 to
    // 4, ends excluded. An empty list gives no rows.
    for (int i = 1; i <= list.line_count(); ++i)
        if (i == list.line_count() || list.line(i).height != 0)
        {
            rows.push_back(make_row(list, first, i));
            first = i;
        }
    number_rows(rows);
    return rows;
}

int SHST_row_of_line(const std::vector<TListRow>& rows, int line)
{
    // Halving works because the rows are sorted and each begins where the one before ends. With no
    // rows, high starts at -1 and the loop is skipped.
    int low = 0;
    int high = static_cast<int>(rows.size()) - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const TListRow& row = rows[static_cast<std::size_t>(middle)];
        if (line < row.first)
            high = middle - 1;
        else if (line >= row.end)
            low = middle + 1;
        else
            return middle;
    }
    return -1;
}

QString SHST_row_name(const TShowStrings& list, const TListRow& row)
{
    std::string text;
    for (int i = row.first; i < row.end; ++i)
    {
        const Tshow_string_data& line = list.line(i);
        std::string plain = line.text;
        // Line breaks become spaces before the markup is taken out, so that the words on both
        // sides of a break stay apart.
        for (char& c : plain)
            if (c == markup::line_break)
                c = ' ';
        text += GLB_remove_markup(plain);
        if (line.separator)
            text += ". ";
        else if (!plain.empty())
            text += ' ';
    }
    // The loop may leave double spaces and one at the end; simplified() reduces each run of white
    // space to one space and trims both ends.
    return to_qstring(text).simplified();
}

QString SHST_row_description(const TListRow& row)
{
    // Each arg() fills the lowest place marker still left, so the order here has to stay kind,
    // number, count.
    return GLB_accessible_text(accessible_text::place_of_line)
        .arg(GLB_accessible_text(kind_text(row.kind)))
        .arg(row.number)
        .arg(row.count);
}

bool SHST_row_expandable(const TShowStrings& list, const TListRow& row)
{
    if (row.fold_line < 0)
        return false;
    const Tshow_string_data& fold = list.line(row.fold_line);
    // A species' fold line counts only with its content flag set; a fold line of another type is
    // enough by itself.
    return fold.type != line_type::species_fold || (fold.data & SHST_has_content_flag) != 0;
}

} // namespace velmora
