#pragma once
// The sound bars of one species list: the list engine's collection of them (the engine frees a
// bar with its line and moves the bars below a folded or unfolded entry), and the view's host of
// them (a bar is made when its line is first painted, and follows its line on every paint).

#include "list/show_form.h"
#include "list/show_form_actions.h"
#include "list/show_strings.h"
#include "sound/gui/sound_bar.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora
{

// Where the bars of a view were left, by their ids: kept across the lists the view builds (a
// species folded and unfolded again, the lines rewrapped to a new width).
using TSoundBarPositions = std::map<TSoundBarId, int>;

class Tsound_bars final : public TListSoundBars, public TListSoundBarHost, public TListOpenSoundBars
{
  public:
    // The bars of the list shown in the view; positions: shared by the view's lists (none: this
    // list's own).
    Tsound_bars(TShowForm& view, TShowStrings& list, const TSoundBarServices& services,
                std::shared_ptr<TSoundBarPositions> positions = nullptr);
    ~Tsound_bars() override;
    Tsound_bars(const Tsound_bars&) = delete;
    Tsound_bars& operator=(const Tsound_bars&) = delete;

    // --- The engine's collection.
    void remove_bar(TSoundBarRecord& record) override;
    void move_bars_below(TSoundBarId id, int dy) override;

    // --- The view's host.
    int bar_width(const TSoundBarRecord& record) const override;
    TSoundBarTimeLine bar_time_line(const TSoundBarRecord& record) const override;
    void place_bar(TShowForm& view, TSoundBarRecord& record, int line, QPoint position) override;
    void set_bar_focus(TSoundBarRecord& record, bool focused) override;

    // The program's open bar is one of this list's.
    bool has_open_bar() const override;

    // Every bar's scroll bar starts a drag of its recording (while the play list shows).
    void set_draggable(bool draggable);
    bool draggable() const { return draggable_; }

    // The bars, in the order of their ids.
    int count() const { return static_cast<int>(bars_.size()); }
    Tsound_bar& bar(int index) const { return *bars_.at(static_cast<std::size_t>(index)); }
    Tsound_bar* find(TSoundBarId id) const;

  private:
    // Makes the record's line the view's current line.
    void select_line_of(const TSoundBarRecord& record);

    TShowForm& view_;
    TShowStrings& list_;
    const TSoundBarServices& services_;
    std::vector<std::unique_ptr<Tsound_bar>> bars_; // sorted by id
    // Where the bars of lines that went were left, so a species unfolded again shows them there
    // (a line's record goes with the line).
    std::shared_ptr<TSoundBarPositions> left_positions_;
    bool draggable_ = false;
};

// Gives the view a collection of sound bars for every list it builds.
void SB_attach_sound_bars(TShowForm& view, const TSoundBarServices& services);

} // namespace velmora
