#pragma once
// The rows of a search's results for a stock view: each says which entry matched, in which of
// its texts and how that text reads there; a second form of the row marks the matched words.

#include "data/visibility.h"
#include "search/searcher.h"

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace velmora
{

// The window's texts (see the text file).
inline constexpr const char* SEARCH_text_section = "SEARCH_WINDOW";

// The row as HTML with the matched words in bold.
inline constexpr int SEARCH_marked_role = Qt::UserRole + 1;

class TSearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
  public:
    explicit TSearchResultsModel(QObject* parent = nullptr);

    // The rows of the results, with the list's names.
    void set_results(const TSearchIndex& index, const TSearchResults& results,
                     const TSearchQuery& query, const TNameSettings& names);
    const TSearchHit& hit(int row) const { return hits_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    struct TRow
    {
        QString plain;
        QString marked;
    };
    std::vector<TSearchHit> hits_;
    std::vector<TRow> rows_;
};

} // namespace velmora
