/*
 * Turns search hits into finished row texts, one plain and one in HTML, when the results are set,
 * so the view's later requests only look them up. hits_ and rows_ are filled together in the same
 * order, so a row number means the same hit in both.
 */
#include "search_window/search_results_model.h"

#include "core/text_section.h"
#include "platform/gui/qt_text.h"
#include "search/search_snippet.h"

namespace velmora
{
namespace
{

constexpr TTextSection texts{SEARCH_text_section};
// The first of the lines that name where a word matched.
constexpr int first_place_line = 3;
constexpr int hidden_line = 13;

QString place_label(TSearchPlace place)
{
    return to_qstring(texts.line(first_place_line + static_cast<int>(place)));
}

// The snippet's text with its marks in bold, escaped for HTML.
QString marked_snippet(const TSearchSnippet& snippet)
{
    QString html;
    // The start of the text not yet written. Marks must be in order without overlap, or mark.begin
    // - at would wrap round. In "the song thrush" a mark from 4 to 8 gives "the ", bold "song" and
    // " thrush".
    std::uint32_t at = 0;
    for (const TSearchMark& mark : snippet.marks)
    {
        // Marks count bytes of the stored text, so each piece is cut before conversion and
        // escaping can change its length.
        html += to_qstring(snippet.text.substr(at, mark.begin - at)).toHtmlEscaped();
        html += QStringLiteral("<b>") +
                to_qstring(snippet.text.substr(mark.begin, mark.end - mark.begin)).toHtmlEscaped() +
                QStringLiteral("</b>");
        at = mark.end;
    }
    return html + to_qstring(snippet.text.substr(at)).toHtmlEscaped();
}

} // namespace

TSearchResultsModel::TSearchResultsModel(QObject* parent) : QAbstractListModel(parent) {}

void TSearchResultsModel::set_results(const TSearchIndex& index, const TSearchResults& results,
                                      const TSearchQuery& query, const TNameSettings& names)
{
    beginResetModel();
    hits_ = results.hits;
    rows_.clear();
    rows_.reserve(hits_.size());
    for (const TSearchHit& hit : hits_)
    {
        const TSearchSnippet snippet = search_snippet(index, hit, query);
        const QString title = to_qstring(search_hit_title(index, hit, names));
        QString head = title + QStringLiteral(" \u2014 ") +
                       place_label(index.field(hit.shown_field).place) + QStringLiteral(": ");
        QString tail;
        if (hit.hidden)
            tail = QStringLiteral(" (") + to_qstring(texts.line(hidden_line)) + QStringLiteral(")");
        rows_.push_back({head + to_qstring(snippet.text) + tail,
                         head.toHtmlEscaped() + marked_snippet(snippet) + tail.toHtmlEscaped()});
    }
    endResetModel();
}

int TSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TSearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return row.plain;
    case SEARCH_marked_role:
        return row.marked;
    default:
        return {};
    }
}

} // namespace velmora
