#pragma once
// The rows of the play list as its grid shows them: column 0 the recording (the species' display
// name and the recording's number), column 1 the count when it is 2 or more; the row header is
// the row's number. Only counts can be chosen and edited. There is always at least one row: an
// empty list is one row without a recording.

#include "data/visibility.h"
#include "playlists/play_list_file.h"

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

namespace velmora
{

inline constexpr int PL_recording_column = 0;
inline constexpr int PL_count_column = 1;

class TPlayListModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // names: the naming settings the species' names follow (those of the first main window).
    explicit TPlayListModel(std::function<TNameSettings()> names, QObject* parent = nullptr);

    const std::vector<TPlayListInfo>& rows() const { return rows_; }
    const TPlayListInfo& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    bool has_recording(int index) const;
    // The rows that hold recordings (the empty last row is left out).
    std::vector<TPlayListInfo> recordings() const;

    // Replaces every row; no rows gives the one empty row.
    void set_rows(std::vector<TPlayListInfo> rows);
    // Fills the last row, after adding one when the last holds a recording; the row's index.
    int append(const TPlayListInfo& info);
    // The rows below move up; the last remaining row only becomes empty.
    void remove(int index);
    void move(int from, int to);
    // False when the count stays as it was.
    bool set_count(int index, int count);

    // Column 0's text: the species' display name, " # " and the recording number; empty for a
    // row without a recording.
    std::string recording_text(int index) const;
    std::string count_text(int index) const;
    // The text of a row header: a blank and the row's number.
    static std::string row_header_text(int index);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A finished edit of a count: trimmed, empty means 1, a number other than the row's count
    // becomes it, anything else is ignored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // Rows or counts changed through the grid.
    void edited();

  private:
    std::function<TNameSettings()> names_;
    std::vector<TPlayListInfo> rows_;
};

} // namespace velmora
