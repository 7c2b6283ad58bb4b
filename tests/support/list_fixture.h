#pragma once
// A demo collection generated into a temporary folder and loaded with the real loaders, with the
// program's English text file, the edition of the collection and a settings file of its own;
// the globals are put back afterwards. Also the two collaborators a list engine is given: a
// sound-bar collection that keeps each bar's place, and thumbnails of a fixed size with their use
// counts.

#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "list/show_strings.h"
#include "support/english_texts.h"
#include "support/test_support.h"
#include "writers/demo_collection.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora::test
{

class TDemoListEnvironment
{
  public:
    explicit TDemoListEnvironment(demo::TDemoOptions options)
        : saved_edition_(GLB_edition()), saved_working_(GLB_working_directory_at_start()),
          saved_program_(GLB_program_directory()), saved_settings_(GLB_settings_file()),
          texts_(english_texts()),
          written_(demo::generate_demo_collection(options, dir_.path().string()))
    {
        GLB_set_textfile(&texts_);
        TEdition edition;
        edition_from_code(written_.code, edition);
        GLB_set_edition(edition);
        GLB_set_start_directories(dir_.path().string(), dir_.path().string());
        GLB_set_settings_file(dir_.file("Velmora.ini"), false);
        load_collection_into(data_);
    }
    ~TDemoListEnvironment()
    {
        GLB_set_textfile(nullptr);
        GLB_set_edition(saved_edition_);
        GLB_set_start_directories(saved_working_, saved_program_);
        GLB_set_settings_file(saved_settings_, false);
    }
    TDemoListEnvironment(const TDemoListEnvironment&) = delete;
    TDemoListEnvironment& operator=(const TDemoListEnvironment&) = delete;

    Tdata& data() { return data_; }
    const demo::TDemoCollection& written() const { return written_; }
    const TempDir& dir() const { return dir_; }
    ScriptedMessages& messages() { return messages_; }

  private:
    TEdition saved_edition_;
    std::string saved_working_;
    std::string saved_program_;
    std::string saved_settings_;
    ScriptedMessages messages_;
    TempDir dir_;
    Ttextfile_handler texts_;
    demo::TDemoCollection written_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
};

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
