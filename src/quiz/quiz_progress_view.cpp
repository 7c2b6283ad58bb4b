/*
 * Sorts the species being learned into learned, due and weak ones and the pairs that were
 * confused, then shows the four lists as a tree. QUIZ_progress_lists reads the schedule's cards
 * and the counted confusions without touching the view. TQuizProgressView::show_lists turns the
 * resulting species into names with the function given at construction and builds one top item per
 * list through add_list. The lists hold plain pointers, so the species must outlive them.
 */
#include "quiz/quiz_progress_view.h"

#include "platform/gui/qt_text.h"
#include "quiz/quiz_form.h"

#include <QHeaderView>
#include <algorithm>

namespace velmora
{

namespace
{

// The view's headings: learned, due, weak, taken for another (lines of the quiz's texts).
constexpr int learned_heading = 29;
constexpr int due_heading = 30;
constexpr int weak_heading = 31;
constexpr int confusions_heading = 32;
constexpr int confusion_line = 33;

} // namespace

TQuizProgressLists QUIZ_progress_lists(const TQuizProgress& progress,
                                       const std::vector<Tspecies*>& species,
                                       const std::vector<Tspecies*>& pool, int today,
                                       const TQuizKeyOf& key_of)
{
    TQuizProgressLists lists;
    for (const Tspecies* one : species)
    {
        const std::string key = key_of(*one);
        // A species without a card enters none of these three lists. The tests are independent, so
        // one species can stand in several: a first answer graded 2 leaves 0 repetitions and an
        // easiness of 2.18, which makes it due and weak but not learned.
        if (const TQuizCard* card = progress.schedule.card_of(key))
        {
            if (card->repetitions >= QUIZ_learned_repetitions)
                lists.learned.push_back(one);
            if (TQuizSchedule::is_due(*card, today))
                lists.due.push_back(one);
            if (card->last_grade < QUIZ_remembered_grade || card->easiness < QUIZ_weak_easiness)
                lists.weak.push_back(one);
        }
        for (const std::string& other : progress.confusions.taken_for(key))
        {
            // Confusions are kept by key, so the key is turned back into a species here; one that
            // the pool lacks is left out.
            const auto found =
                std::find_if(pool.begin(), pool.end(),
                             [&](const Tspecies* in_pool) { return key_of(*in_pool) == other; });
            if (found != pool.end())
                lists.confusions.push_back({one, *found, progress.confusions.times(key, other)});
        }
    }
    // A stable sort keeps pairs with equal times in the order of the given species.
    std::stable_sort(lists.confusions.begin(), lists.confusions.end(),
                     [](const TQuizConfusion& a, const TQuizConfusion& b)
                     { return a.times > b.times; });
    return lists;
}

TQuizProgressView::TQuizProgressView(TNameOf name_of, QWidget* parent)
    : QTreeWidget(parent), name_of_(std::move(name_of))
{
    setObjectName(QStringLiteral("progress_view"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Long names scroll sideways rather than being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

void TQuizProgressView::add_list(int heading, const std::vector<QString>& names)
{
    auto* top = new QTreeWidgetItem(this);
    top->setText(0, to_qstring(QUIZ_text(heading)).arg(names.size()));
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    for (const QString& name : names)
    {
        auto* line = new QTreeWidgetItem(top);
        line->setText(0, name);
        line->setToolTip(0, name);
    }
    top->setExpanded(true);
}

void TQuizProgressView::show_lists(const TQuizProgressLists& lists)
{
    // Each call rebuilds the whole tree, so headings the user had folded open again.
    clear();
    auto names = [&](const std::vector<const Tspecies*>& species)
    {
        std::vector<QString> result;
        for (const Tspecies* one : species)
            result.push_back(name_of_(*one));
        return result;
    };
    add_list(learned_heading, names(lists.learned));
    add_list(due_heading, names(lists.due));
    add_list(weak_heading, names(lists.weak));
    std::vector<QString> confusions;
    // Both names go in through one arg call, so a marker such as %2 inside the first name is not
    // replaced by the second.
    for (const TQuizConfusion& confusion : lists.confusions)
        confusions.push_back(to_qstring(QUIZ_text(confusion_line))
                                 .arg(name_of_(*confusion.asked), name_of_(*confusion.taken_for))
                                 .arg(confusion.times));
    add_list(confusions_heading, confusions);
}

} // namespace velmora
