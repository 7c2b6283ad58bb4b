/*
 * Holds the play list's rows and presents them to a table view as two columns, the recording's
 * text and its count. There is always at least one row: an empty list is a single row without a
 * recording, and the methods that add, replace or remove rows keep it so. Each change is announced
 * through Qt's model signals, in the order Qt requires around the change. Only setData, the path
 * of the user's typing, also emits edited, so code calling the other methods has to note the
 * change itself.
 */
#include "playlists/play_list_model.h"

#include "core/gui/accessible_names.h"
#include "core/settings.h"
#include "data/display_names.h"
#include "platform/gui/qt_text.h"

#include <algorithm>

namespace velmora
{

TPlayListModel::TPlayListModel(std::function<TNameSettings()> names, QObject* parent)
    : QAbstractTableModel(parent), names_(std::move(names)), rows_(1)
{
}

bool TPlayListModel::has_recording(int index) const
{
    return index >= 0 && index < rowCount() && row(index).item != nullptr;
}

// Leaves out the row that stands for an empty list, so such a list gives an empty vector.
std::vector<TPlayListInfo> TPlayListModel::recordings() const
{
    std::vector<TPlayListInfo> found;
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(found),
                 [](const TPlayListInfo& info) { return info.item != nullptr; });
    return found;
}

void TPlayListModel::set_rows(std::vector<TPlayListInfo> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Restores the single empty row, on which append's use of rows_.back() relies.
    if (rows_.empty())
        rows_.emplace_back();
    endResetModel();
}

// Fills the last row when it has no recording, otherwise adds one first. In a new model the first
// recording therefore lands in row 0, and with three filled rows the next returns 3. The row is
// inserted empty and filled afterwards, so dataChanged is needed to show its contents.
int TPlayListModel::append(const TPlayListInfo& info)
{
    if (rows_.back().item)
    {
        beginInsertRows({}, rowCount(), rowCount());
        rows_.emplace_back();
        endInsertRows();
    }
    const int last = rowCount() - 1;
    rows_.back() = info;
    emit dataChanged(index(last, 0), index(last, columnCount() - 1));
    return last;
}

void TPlayListModel::remove(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    // The only row is emptied rather than removed, to keep the list from having no rows.
    if (rowCount() == 1)
    {
        rows_.front() = {};
        emit dataChanged(this->index(0, 0), this->index(0, columnCount() - 1));
        return;
    }
    beginRemoveRows({}, index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
    // The row headers below count anew.
    emit headerDataChanged(Qt::Vertical, index, rowCount() - 1);
}

// Here to is the row's final index. Equal indexes must be turned away, since Qt does not accept a
// move onto itself.
void TPlayListModel::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    // Qt names the row the moved one goes before.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    const TPlayListInfo moved = rows_[static_cast<std::size_t>(from)];
    // Erasing first shifts the later rows up by one, so inserting at to gives the final place:
    // moving 1 to 3 turns A B C D into A C D B, while Qt was told 4, counted before the erasure.
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, moved);
    endMoveRows();
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// Counts below 1 become 1 before the comparison, so 0 on a row that plays once changes nothing and
// returns false. An index outside the list throws from at().
bool TPlayListModel::set_count(int index, int count)
{
    TPlayListInfo& info = rows_.at(static_cast<std::size_t>(index));
    count = std::max(1, count);
    if (info.count == count)
        return false;
    info.count = count;
    const QModelIndex cell = this->index(index, PL_count_column);
    emit dataChanged(cell, cell);
    return true;
}

std::string TPlayListModel::recording_text(int index) const
{
    const TPlayListInfo& info = row(index);
    if (!info.item || !info.item->species)
        return {};
    // The name settings are asked for on each call, so a changed setting takes effect the next
    // time the text is requested.
    const TNameSettings names = names_ ? names_() : TNameSettings{};
    // The species and the recording's number among its own; the subspecies is the recording's
    // own fact, told in its details and its MP3 tag.
    return trimmed_species_display_name(*info.item->species, names) + " # " +
           std::to_string(info.recording_number);
}

// A count of 1 shows as blank, and setData reads a blank back as 1.
std::string TPlayListModel::count_text(int index) const
{
    const TPlayListInfo& info = row(index);
    return info.item && info.count >= 2 ? std::to_string(info.count) : std::string();
}

std::string TPlayListModel::row_header_text(int index)
{
    return " " + std::to_string(index + 1);
}

int TPlayListModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks this for cells as well; a table's cells have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TPlayListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TPlayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == PL_recording_column)
        return to_qstring(recording_text(index.row()));
    // The edit role gets the same text, so the editor opens blank for a count of 1.
    return to_qstring(count_text(index.row()));
}

QVariant TPlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The recordings' column shows no caption; screen readers still name it.
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal &&
        section == PL_recording_column)
        return GLB_accessible_text(accessible_text::play_list_recordings);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Vertical)
        return to_qstring(row_header_text(section));
    return section == PL_count_column ? to_qstring(PL_text(15)) : QString();
}

Qt::ItemFlags TPlayListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The recording cells cannot be selected, so a row is chosen through its count cell.
    if (index.column() != PL_count_column)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Clearing the text of a row that plays 3 times sets it to 1 and emits edited. A value equal to
// the present count returns false without the signal, as does text that is not a number or a row
// without a recording.
bool TPlayListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != PL_count_column || role != Qt::EditRole ||
        !row(index.row()).item)
        return false;
    const std::string text = from_qstring(value.toString().trimmed());
    bool error = false;
    const int count = text.empty() ? 1 : GLB_string_to_int(text, 1, error);
    if (error || !set_count(index.row(), count))
        return false;
    emit edited();
    return true;
}

} // namespace velmora
