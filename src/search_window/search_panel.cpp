/*
 * Builds the search panel and links it to the window's list. Typing restarts a timer whose timeout
 * runs search_now, while the switch runs it at once; search_now parses the field, searches and
 * passes the hits to the model. open_result goes the other way, from a row's hit to a position in
 * the list. The hits hold record numbers of index_, so the index is replaced only in search_now's
 * path, just before the model gets new rows.
 */
#include "search_window/search_panel.h"

#include "core/gui/recording_dates.h"
#include "core/text_section.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "platform/gui/qt_text.h"
#include "search/search_positions.h"
#include "search_window/search_result_delegate.h"
#include "search_window/search_results_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora
{
namespace
{

constexpr TTextSection texts{SEARCH_text_section};
constexpr const char* dock_name = "search_dock";

} // namespace

TSearchPanel::TSearchPanel(TChildForm& window, const Tdata& collection, QWidget* parent)
    : QWidget(parent), window_(window), data_(collection)
{
    setObjectName(QStringLiteral("search_panel"));
    search_field = new QLineEdit(this);
    search_field->setObjectName(QStringLiteral("search_field"));
    search_field->setPlaceholderText(to_qstring(texts.line(15)));
    search_field->setAccessibleName(to_qstring(texts.line(1)));
    search_field->setClearButtonEnabled(true);
    include_hidden = new QCheckBox(to_qstring(texts.line(2)), this);
    include_hidden->setObjectName(QStringLiteral("include_hidden"));
    hit_count = new QLabel(this);
    hit_count->setObjectName(QStringLiteral("hit_count"));
    model_ = new TSearchResultsModel(this);
    results_view = new QListView(this);
    results_view->setObjectName(QStringLiteral("results_view"));
    results_view->setModel(model_);
    results_view->setItemDelegate(new TSearchResultDelegate(results_view));
    // Lets the view measure one row for all, which holds because the delegate draws each row as a
    // single unwrapped line.
    results_view->setUniformItemSizes(true);
    results_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_view->setAccessibleName(to_qstring(texts.line(1)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(search_field);
    layout->addWidget(include_hidden);
    layout->addWidget(hit_count);
    layout->addWidget(results_view, 1);

    typing_pause_ = new QTimer(this);
    typing_pause_->setSingleShot(true);
    typing_pause_->setInterval(typing_pause_ms);
    connect(typing_pause_, &QTimer::timeout, this, &TSearchPanel::search_now);
    // The cast picks the start overload without arguments. Starting a running timer restarts it,
    // so the search comes 150 ms after the last change, not after the first.
    connect(search_field, &QLineEdit::textChanged, typing_pause_,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    connect(include_hidden, &QCheckBox::toggled, this, &TSearchPanel::search_now);
    connect(results_view, &QListView::activated, this,
            [this](const QModelIndex& index) { open_result(index.row()); });
    search_field->installEventFilter(this);
}

TSearchPanel::~TSearchPanel() = default;

void TSearchPanel::focus_field()
{
    search_field->setFocus(Qt::ShortcutFocusReason);
    search_field->selectAll();
}

TSearcher* TSearchPanel::searcher_for_list()
{
    const TShowForm* view = window_.list_view();
    if (!view || !view->is_filled())
        return nullptr;
    const int order = view->engine().settings().systematic_order;
    if (!index_ || index_->order() != order)
    {
        // The searcher holds a reference to the index, so it goes first. Its remembered matches
        // are numbers in the old index and must not outlive it either.
        searcher_.reset();
        index_ = std::make_unique<TSearchIndex>(data_, order, recording_date_text);
        searcher_ = std::make_unique<TSearcher>(*index_);
    }
    return searcher_.get();
}

bool TSearchPanel::search_pending() const
{
    return typing_pause_->isActive();
}

void TSearchPanel::search_now()
{
    // When the switch or a key brings the search forward, the waiting one would only repeat it.
    typing_pause_->stop();
    TSearcher* searcher = searcher_for_list();
    if (!searcher)
        return;
    const SHST_TShowStringsData& settings = window_.list_view()->engine().settings();
    query_ = parse_search_query(from_qstring(search_field->text()));
    const bool long_enough = query_is_long_enough(query_);
    // A query that is too short empties the rows without calling the searcher, whose last query
    // and matches stay as they were.
    const TSearchResults results =
        long_enough ? searcher->search(query_, *settings.visible, include_hidden->isChecked())
                    : TSearchResults{};
    model_->set_results(*index_, results, query_, settings.names());
    // The count is taken before the cut: with 1200 hits the label says 1200 though the model holds
    // 500 rows.
    if (query_.empty())
        hit_count->clear();
    else if (!long_enough)
        hit_count->setText(to_qstring(texts.line(16)));
    else
        hit_count->setText(QString::number(results.match_count) + QLatin1Char(' ') +
                           to_qstring(texts.line(14)));
    // The reset has dropped the current row; making the first one current lets Enter in the field
    // open the best hit.
    if (model_->rowCount() > 0)
        results_view->setCurrentIndex(model_->index(0));
}

bool TSearchPanel::open_result(int row)
{
    TShowForm* view = window_.list_view();
    // The row is checked here because the model's hit throws for one out of range.
    if (!view || !view->is_filled() || !index_ || row < 0 || row >= model_->rowCount())
        return false;
    const SHST_TShowStringsData& settings = view->engine().settings();
    const TSearchHit& hit = model_->hit(row);
    const TFindResult found =
        search_hit_position(data_, *index_, hit, *settings.visible, settings.names().main_name);
    const TSearchRecord& record = index_->records().at(hit.record);
    // If no position was found, neither call is made and the list stays as it is. Only recordings
    // carry an item, which decides between the two.
    const bool shown = found.found && (record.item ? view->go_to_recording(found, *record.item)
                                                   : view->go_to_entry(found));
    if (!shown)
    {
        QApplication::beep();
        return false;
    }
    // A floating dock is a window of its own, so the main window is activated for its list to
    // receive the keys.
    window_.activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

// In the field, Down goes to the results and Enter opens the current one.
bool TSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_field && event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // What was typed just before is searched first.
        if (search_pending() &&
            (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter))
            search_now();
        // Tested after the search above, so it sees the new rows. Returning true keeps the key
        // from the field; with no rows the key goes on to it.
        if (key == Qt::Key_Down && model_->rowCount() > 0)
        {
            results_view->setFocus(Qt::TabFocusReason);
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && model_->rowCount() > 0)
        {
            const QModelIndex current = results_view->currentIndex();
            open_result(current.isValid() ? current.row() : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SEARCH_show_panel(TChildForm& window, const Tdata& data)
{
    // The object name identifies the dock, so each window has one panel, and a closed dock comes
    // back with its text and results.
    auto* dock =
        window.findChild<QDockWidget*>(QString::fromLatin1(dock_name), Qt::FindDirectChildrenOnly);
    if (!dock)
    {
        dock = new QDockWidget(to_qstring(texts.line(1)), &window);
        dock->setObjectName(QString::fromLatin1(dock_name));
        dock->setWidget(new TSearchPanel(window, data, dock));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        // Wide enough for a name and the text around the match.
        window.resizeDocks({dock}, {window.width() * 2 / 5}, Qt::Horizontal);
    }
    dock->show();
    dock->raise();
    // The cast relies on the dock of this name having been given a TSearchPanel above.
    static_cast<TSearchPanel*>(dock->widget())->focus_field();
}

} // namespace velmora
