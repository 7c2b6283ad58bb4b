/*
 * Keeps the live sound bars of one list in a vector ordered by id, beside records that hold a
 * plain pointer to their bar. Painting drives it: place_bar makes a missing bar, links it to its
 * record and moves it on every call, while remove_bar destroys it and files its last position
 * under its id. That map outlives a single list, so a later bar with the same id starts where the
 * former one stopped. The binary searches rely on the id order, which the insertion in place_bar
 * keeps.
 */
#include "list/sound_bars.h"

#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace velmora
{

namespace
{

// Comparison for std::lower_bound, element first and sought id second. place_bar and find share
// it, so both agree on the order.
bool id_below(const std::unique_ptr<Tsound_bar>& bar, TSoundBarId id)
{
    return bar->id() < id;
}

} // namespace

// Without positions the list gets a map of its own, so left_positions_ can be dereferenced
// unchecked. An unset play_list_visible counts as "not draggable".
Tsound_bars::Tsound_bars(TShowForm& view, TShowStrings& list, const TSoundBarServices& services,
                         std::shared_ptr<TSoundBarPositions> positions)
    : view_(view), list_(list), services_(services),
      left_positions_(positions ? std::move(positions) : std::make_shared<TSoundBarPositions>()),
      // A list built while the play list shows (a new window, a rewrap) can be dragged from too.
      draggable_(services.play_list_visible && services.play_list_visible())
{
}

Tsound_bars::~Tsound_bars() = default;

void Tsound_bars::remove_bar(TSoundBarRecord& record)
{
    if (!record.bar)
        return;
    const auto found = std::find_if(bars_.begin(), bars_.end(),
                                    [&record](const auto& bar) { return bar.get() == record.bar; });
    if (found == bars_.end())
        return;
    bars_.erase(found); // the bar writes its position into the record and clears record.bar
    (*left_positions_)[record.id] = record.saved_position;
}

void Tsound_bars::move_bars_below(TSoundBarId id, int dy)
{
    // Strictly greater ids only: with bars 3, 5 and 8, the id 5 moves just bar 8. The id itself
    // need not have a bar.
    const auto first =
        std::upper_bound(bars_.begin(), bars_.end(), id,
                         [](TSoundBarId value, const auto& bar) { return value < bar->id(); });
    for (auto it = first; it != bars_.end(); ++it)
        (*it)->MoveBy(0, dy);
}

int Tsound_bars::bar_width(const TSoundBarRecord& record) const
{
    if (record.bar)
        return record.bar->width();
    // No bar yet: the width is worked out from the recording's length, which is 0 without a node
    // or recording.
    const int length =
        record.node && record.node->recording ? record.node->recording->length_ms : 0;
    const int side = SB_scroll_bar_height(view_.viewport());
    return side + SB_button_gap + SB_scroll_bar_width(length);
}

TSoundBarTimeLine Tsound_bars::bar_time_line(const TSoundBarRecord& record) const
{
    if (record.bar)
        return record.bar->time_line();
    const int length =
        record.node && record.node->recording ? record.node->recording->length_ms : 0;
    return SB_time_line(view_.viewport(), length);
}

void Tsound_bars::place_bar(TShowForm& view, TSoundBarRecord& record, int line, QPoint position)
{
    if (!record.node || !record.node->recording)
        return;
    if (!record.bar)
    {
        // Must come before the setup, which hands the bar a pointer to saved_position. With no
        // entry in the map the record's own value stands.
        if (const auto left = left_positions_->find(record.id); left != left_positions_->end())
            record.saved_position = left->second;
        TSoundBarSetup setup;
        setup.parent = view.viewport();
        setup.key_target = &view;
        setup.left = position.x();
        setup.top = position.y();
        setup.item = record.node;
        setup.show_texts = true;
        setup.rewind_at_end = false;
        // The setup keeps addresses inside the record, here and in owner_slot and
        // select_list_item, so the record must not move while its bar lives.
        setup.saved_position = &record.saved_position;
        setup.id = record.id;
        setup.owner_slot = &record.bar;
        setup.select_list_item = [this, &record] { select_line_of(record); };
        setup.draggable = draggable_;
        setup.recording_number = record.recording_number;
        setup.description = &list_;
        auto bar = std::make_unique<Tsound_bar>(setup, services_);
        record.bar = bar.get();
        const auto at = std::lower_bound(bars_.begin(), bars_.end(), record.id, id_below);
        bars_.insert(at, std::move(bar));
        // A bar made on the current line takes the keyboard from the list, after the paint.
        if (line == list_.current_line() && view.hasFocus())
        {
            Tsound_bar* made = record.bar;
            // With the button as context object, Qt drops the call if the button is destroyed
            // before the timer fires.
            QTimer::singleShot(0, made->button(), [made] { made->Focus(); });
        }
    }
    // position.y() is the edge under the bar's texts: at y 100 with texts 14 high, the bar goes to
    // 86.
    record.bar->MoveTo(position.x(), position.y() - record.bar->text_height());
    record.bar->show();
}

void Tsound_bars::set_bar_focus(TSoundBarRecord& record, bool focused)
{
    Tsound_bar* bar = record.bar;
    if (!bar)
        return;
    if (focused)
    {
        bar->Focus();
        return;
    }
    // Read before Unfocus, which may change the answer. A bar without the focus must not pull it
    // to the view from elsewhere.
    const bool had_focus = (bar->button() && bar->button()->hasFocus()) ||
                           (bar->scroll_bar() && bar->scroll_bar()->hasFocus());
    bar->Unfocus();
    // The list takes the keys back from the bar.
    if (had_focus)
        view_.setFocus(Qt::OtherFocusReason);
}

bool Tsound_bars::has_open_bar() const
{
    const Tsound_bar* open = Tsound_bar::current();
    return open && std::any_of(bars_.begin(), bars_.end(),
                               [open](const auto& bar) { return bar.get() == open; });
}

void Tsound_bars::set_draggable(bool draggable)
{
    // Stored as well as passed on, since place_bar gives it to bars made later.
    draggable_ = draggable;
    for (const auto& bar : bars_)
        bar->set_draggable(draggable);
}

Tsound_bar* Tsound_bars::find(TSoundBarId id) const
{
    const auto found = std::lower_bound(bars_.begin(), bars_.end(), id, id_below);
    // lower_bound stops at the first id not below the sought one: among 3 and 8, a search for 5
    // lands on 8, hence the equality test.
    return found != bars_.end() && (*found)->id() == id ? found->get() : nullptr;
}

void Tsound_bars::select_line_of(const TSoundBarRecord& record)
{
    // The view may not be filled, or may show another engine, and then a line index of this list
    // means nothing to it.
    if (!view_.is_filled() || &view_.engine() != &list_)
        return;
    for (int i = 0; i < list_.line_count(); ++i)
        if (list_.line(i).sound_bar.get() == &record)
        {
            view_.set_current_line(i);
            return;
        }
}

void SB_attach_sound_bars(TShowForm& view, const TSoundBarServices& services)
{
    auto positions = std::make_shared<TSoundBarPositions>();
    // The factory holds the map by value, so it lives on between lists. The services are held by
    // reference and must outlive the view's lists.
    view.set_sound_bars_factory(
        [&services, positions](TShowForm& list_view, TShowStrings& list)
        { return std::make_unique<Tsound_bars>(list_view, list, services, positions); });
}

} // namespace velmora
