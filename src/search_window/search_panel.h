#pragma once
// The search-everything panel, docked in a main window: a field searched as the user types, a
// switch that takes in what the window's list hides, the number of hits and their ranked list.
// While the user types fast the search waits for a short pause, and a query of single letters
// (which match nearly everything) waits for a second letter.
// Enter or a double click on a hit unfolds the window's list to it and makes its line current
// (a recording's sound bar, which Space then plays).

#include "search/searcher.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QTimer;

namespace velmora
{

class Tdata;
class TChildForm;
class TSearchResultsModel;

class TSearchPanel : public QWidget
{
    Q_OBJECT
  public:
    TSearchPanel(TChildForm& window, const Tdata& collection, QWidget* parent = nullptr);
    ~TSearchPanel() override;

    // The field takes the focus with its text selected.
    void focus_field();
    // Searches the field's text now.
    void search_now();
    // The field changed and its search waits for the user's pause.
    bool search_pending() const;
    // The pause after a keystroke before the field is searched.
    static constexpr int typing_pause_ms = 150;
    // The list goes to the hit of the row; false when it cannot show it.
    bool open_result(int row);

    QLineEdit* search_field = nullptr;
    QCheckBox* include_hidden = nullptr;
    QLabel* hit_count = nullptr;
    QListView* results_view = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The searcher over the systematic order the window's list shows; none without a list.
    TSearcher* searcher_for_list();

    TChildForm& window_;
    const Tdata& data_;
    std::unique_ptr<TSearchIndex> index_;
    std::unique_ptr<TSearcher> searcher_;
    TSearchQuery query_;
    TSearchResultsModel* model_ = nullptr; // owned as a child
    QTimer* typing_pause_ = nullptr;       // owned as a child
};

// The window's search panel, made the first time, shown with its field focused.
void SEARCH_show_panel(TChildForm& window, const Tdata& data);

} // namespace velmora
