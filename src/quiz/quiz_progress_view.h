#pragma once
// The quiz's progress view: of the species being learned, those learned (remembered at least
// twice in a row, so that SM-2 waits six days or more), those due (today or earlier, or to be
// asked again in this session), the weak ones (the last answer wrong, or an easiness below
// QUIZ_weak_easiness), and the species each was taken for.

#include "data/records.h"
#include "quiz/quiz_progress.h"

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace velmora
{

inline constexpr int QUIZ_learned_repetitions = 2;
// Two wrong answers from the first easiness bring a species below it.
inline constexpr double QUIZ_weak_easiness = 2.0;

struct TQuizConfusion
{
    const Tspecies* asked = nullptr;
    const Tspecies* taken_for = nullptr;
    int times = 0;

    bool operator==(const TQuizConfusion&) const = default;
};

struct TQuizProgressLists
{
    std::vector<const Tspecies*> learned;
    std::vector<const Tspecies*> due;
    std::vector<const Tspecies*> weak;
    std::vector<TQuizConfusion> confusions; // the most often first
};

using TQuizKeyOf = std::function<std::string(const Tspecies&)>;

// The lists of the given species (in their order) on the day; a confusion names another of the
// pool.
TQuizProgressLists QUIZ_progress_lists(const TQuizProgress& progress,
                                       const std::vector<Tspecies*>& species,
                                       const std::vector<Tspecies*>& pool, int today,
                                       const TQuizKeyOf& key_of);

// The view: one heading per list with its count, the species under it by the given names.
class TQuizProgressView final : public QTreeWidget
{
  public:
    using TNameOf = std::function<QString(const Tspecies&)>;
    TQuizProgressView(TNameOf name_of, QWidget* parent);

    void show_lists(const TQuizProgressLists& lists);

  private:
    void add_list(int heading, const std::vector<QString>& names);

    TNameOf name_of_;
};

} // namespace velmora
