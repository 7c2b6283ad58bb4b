#pragma once
// The demo collection a list is made of (support/demo_environment.h), and the two collaborators a
// list engine is given: a sound-bar collection that keeps each bar's place, and thumbnails of a
// fixed size with their use counts.

#include "core/gui/list_fonts.h"
#include "data/collection.h"
#include "list/show_strings.h"
#include "support/demo_environment.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora::test
{

// Keeps each bar's y in list coordinates, as the real collection keeps its bar widgets' places.
class TPlacedSoundBars final : public TListSoundBars
{
  public:
    // Bars are placed as the view places them, when their lines are painted.
    void place_all(const TShowStrings& list)
    {
        for (int i = 0; i < list.line_count(); ++i)
            if (const TSoundBarRecord* record = list.line(i).sound_bar.get();
                record && !bars.count(record->id))
                bars[record->id] = list.line_y(i);
    }
    void remove_bar(TSoundBarRecord& record) override
    {
        removed.push_back(record.id);
        bars.erase(record.id);
    }
    void move_bars_below(TSoundBarId id, int dy) override
    {
        for (auto it = bars.upper_bound(id); it != bars.end(); ++it)
            it->second += dy;
    }

    std::map<TSoundBarId, int> bars; // id -> y
    std::vector<TSoundBarId> removed;
};

// Thumbnails of one size for every species that has one; counts the uses of each.
class TCountedSmallPictures final : public TSmallPictures
{
  public:
    explicit TCountedSmallPictures(QSize size) : size_(size) {}
    QSize acquire(Tspecies& species) override
    {
        ++uses[&species];
        return size_;
    }
    void add_use(Tspecies& species) override { ++uses[&species]; }
    void release(Tspecies& species) override { --uses[&species]; }
    int total_uses() const
    {
        int total = 0;
        for (const auto& [species, count] : uses)
            total += count;
        return total;
    }

    std::map<const Tspecies*, int> uses;

  private:
    QSize size_;
};

} // namespace velmora::test
