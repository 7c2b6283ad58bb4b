/*
 * Keeps the sonogram strips, the sonogram windows and the playhead in step for all attached list
 * views. A view reports the strips it has painted, and shown_ keeps them per viewport; that map
 * decides which pictures are still needed and which rectangles to repaint when a picture arrives,
 * a loop changes or the playhead moves. A timer calls follow_playhead, which compares the current
 * bar with what was last painted. Recordings are told apart by the address of their node, so the
 * nodes have to stay in place while they are held here. Views, menu items and windows may go at
 * any time and are tested before use.
 */
#include "list/list_sonograms.h"

#include "data/records.h"
#include "list/show_form.h"
#include "list/sound_bars.h"
#include "platform/gui/qt_text.h"
#include "sonogram/gui/sonogram_selections.h"
#include "sonogram/gui/sonogram_window.h"
#include "sound/gui/sound_bar.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <set>

namespace velmora
{

namespace
{

constexpr int playhead_interval_ms = 40;

int length_ms(const Tcupaitem& node)
{
    // A node without a recording counts as 0 ms long, which x_in accepts.
    return node.recording ? node.recording->length_ms : 0;
}

int x_in(const QRect& rect, int ms, int length)
{
    // This also keeps the division below from dividing by zero.
    if (length <= 0)
        return rect.left();
    // With left 10 and width 200, 1500 of 6000 ms gives 50 and so x 60. The full 6000 ms would
    // give 200, one column too far, and is held at 199, so x 209.
    return rect.left() + std::clamp(static_cast<int>(std::lround(static_cast<double>(ms) / length *
                                                                 rect.width())),
                                    0, rect.width() - 1);
}

std::string title_of(const Tsound_bar& bar)
{
    const Tspecies* species = bar.item().species;
    return (species ? species->scientific_name + " " : std::string()) +
           std::to_string(bar.recording_number());
}

} // namespace

TListSonograms::TListSonograms(TSonogramService& service, TSonogramSelections& selections,
                               TSonogramPictures::TDrive cd_drive, QObject* parent)
    : QObject(parent), pictures_(service, std::move(cd_drive)), selections_(selections),
      settings_(TSonogramViewSettings::read())
{
    pictures_.set_arrived([this](const Tcupaitem& node) { repaint_strips_of(node); });
    // The timer is a child of this object and goes with it. It keeps running while nothing plays,
    // when follow_playhead returns early.
    playhead_timer_ = new QTimer(this);
    playhead_timer_->setInterval(playhead_interval_ms);
    connect(playhead_timer_, &QTimer::timeout, this, &TListSonograms::follow_playhead);
    playhead_timer_->start();
}

TListSonograms::~TListSonograms()
{
    // The windows go without telling: their goodbye would reach this half-destroyed object.
    for (auto& [node, window] : windows_)
        if (window)
        {
            // A window still connected would also erase its own entry from windows_ while this
            // loop stands on it.
            window->disconnect(this);
            delete window.data();
        }
    // The views can outlive this object, so each one that is left has to let go of its pointer to
    // it.
    for (const QPointer<TShowForm>& view : views_)
        if (view)
            view->set_sonogram_strips(nullptr, 0);
}

void TListSonograms::attach(TShowForm& view)
{
    views_.emplace_back(&view);
    // Height 0 stands for no strips; the view still gets this object, so that set_shown can switch
    // them on later.
    view.set_sonogram_strips(this, settings_.strips_shown ? settings_.strip_height : 0);
    connect(view.viewport(), &QObject::destroyed, this,
            [this](QObject* gone)
            {
                // The widget is already being destroyed here; its address serves only as the key
                // and must not be used for more.
                shown_.erase(static_cast<QWidget*>(gone));
                keep_needed_jobs();
            });
}

QAction* TListSonograms::add_view_menu_item(QMenu& menu)
{
    QAction* item = menu.addAction(to_qstring(SONV_text(1)));
    item->setCheckable(true);
    // The check mark is set before the signal is connected, so that making the item does not call
    // set_shown.
    item->setChecked(settings_.strips_shown);
    connect(item, &QAction::toggled, this, &TListSonograms::set_shown);
    menu_items_.emplace_back(item);
    return item;
}

void TListSonograms::set_shown(bool shown)
{
    // This also ends the round trip through the menu: setChecked below makes the other items emit
    // toggled, which calls this method again with the value already stored.
    if (settings_.strips_shown == shown)
        return;
    // The settings are read again before one of them is changed, so that writing them back does
    // not undo what was stored elsewhere since the last reading.
    settings_ = TSonogramViewSettings::read();
    settings_.strips_shown = shown;
    settings_.write();
    for (const QPointer<QAction>& item : menu_items_)
        if (item)
            item->setChecked(shown);
    for (const QPointer<TShowForm>& view : views_)
        if (view)
        {
            // The remembered rectangles belong to the old layout; the next painting reports new
            // ones.
            shown_.erase(view->viewport());
            view->set_sonogram_strips(this, shown ? settings_.strip_height : 0);
        }
    keep_needed_jobs();
}

void TListSonograms::paint_strip(QPainter& painter, const Tcupaitem& node, const QRect& rect) const
{
    // The result is null as long as there is no picture to draw. The placeholder then fills the
    // strip until the arrival callback has it repainted.
    const QImage* picture =
        pictures_.strip_picture(node, rect.size(), settings_.strip_khz(node.species), settings_);
    if (!picture)
    {
        // A recording whose sound is missing has no strip; it says so when it is played.
        if (!pictures_.missing(node))
            SHST_paint_strip_placeholder(painter, rect);
        return;
    }
    painter.drawImage(rect.topLeft(), *picture);
    const int length = length_ms(node);
    // Only the open bar loops: the loop ends when another bar plays.
    const Tsound_bar* current = Tsound_bar::current();
    SONV_paint_stretches(painter, rect, selections_.of(node),
                         current && &current->item() == &node ? current : nullptr,
                         [&rect, length](int ms) { return x_in(rect, ms, length); });
    // The playhead is painted last, one pixel wide, so that it lies over the picture and the
    // stretches.
    if (playing_ == &node && playhead_ms_ >= 0)
        painter.fillRect(QRect(x_in(rect, playhead_ms_, length), rect.top(), 1, rect.height()),
                         SONV_playhead_colour);
}

void TListSonograms::strips_painted(QWidget& view,
                                    const std::vector<std::pair<const Tcupaitem*, QRect>>& strips)
{
    // The view's whole list is replaced, so strips that have scrolled out of sight drop out and
    // their jobs can be given up.
    shown_[&view] = strips;
    keep_needed_jobs();
}

void TListSonograms::keep_needed_jobs()
{
    // A set, because several views can show the same recording. An open window keeps its recording
    // needed even when no list shows it any more.
    std::set<const Tcupaitem*> needed;
    for (const auto& [view, strips] : shown_)
        for (const auto& strip : strips)
            needed.insert(strip.first);
    for (const auto& [node, window] : windows_)
        if (window)
            needed.insert(node);
    pictures_.keep_only(needed);
}

void TListSonograms::repaint_strips_of(const Tcupaitem& node)
{
    for (const auto& [view, strips] : shown_)
        for (const auto& strip : strips)
            if (strip.first == &node)
                view->update(strip.second);
}

void TListSonograms::strip_clicked(TSoundBarRecord& record, double fraction)
{
    // The fraction is the place along the strip from 0 to 1: 0.25 of a recording of 8000 ms seeks
    // to 2000 ms.
    if (record.bar && record.node)
        record.bar->seek_to_ms(static_cast<int>(std::lround(fraction * length_ms(*record.node))));
}

void TListSonograms::strip_dragged(const Tcupaitem& node, double from, double to)
{
    const int length = length_ms(node);
    selections_.select(node, static_cast<int>(std::lround(from * length)),
                       static_cast<int>(std::lround(to * length)));
    // clear_selection, loop_selection and end_loop get no node, so they act on the one remembered
    // here.
    last_selected_ = &node;
    if (const auto window = windows_.find(&node); window != windows_.end() && window->second)
        window->second->update();
}

void TListSonograms::strip_double_clicked(TSoundBarRecord& record)
{
    if (record.bar)
        open_window(*record.bar);
}

bool TListSonograms::clear_selection()
{
    // The selections are shared with the windows, so this one may already be gone although its
    // node is remembered; false then says that nothing was cleared.
    if (!last_selected_ || !selections_.of(*last_selected_))
        return false;
    selections_.clear(*last_selected_);
    // The repaint needs the node, so it comes before the pointer is reset.
    repaint_strips_of(*last_selected_);
    last_selected_ = nullptr;
    return true;
}

bool TListSonograms::loop_selection()
{
    Tsound_bar* bar = last_selected_ ? bar_of(*last_selected_) : nullptr;
    // Without a bar for the recording in a filled view there is nothing to loop, even if its
    // selection still exists.
    if (!bar || !SONV_loop_selection(*bar, selections_))
        return false;
    repaint_strips_of(*last_selected_);
    return true;
}

bool TListSonograms::end_loop()
{
    Tsound_bar* bar = last_selected_ ? bar_of(*last_selected_) : nullptr;
    if (!bar || !SONV_end_loop(*bar))
        return false;
    repaint_strips_of(*last_selected_);
    return true;
}

Tsound_bar* TListSonograms::bar_of(const Tcupaitem& node) const
{
    // The bar is looked up anew on every call and not kept. When several views hold the recording,
    // the view attached first gives its bar.
    for (const QPointer<TShowForm>& view : views_)
    {
        if (!view || !view->is_filled())
            continue;
        // If the cast fails, bars is null and the loop below does not start.
        const auto* bars = dynamic_cast<const Tsound_bars*>(view->engine().sound_bars());
        for (int i = 0; bars && i < bars->count(); ++i)
            if (&bars->bar(i).item() == &node)
                return &bars->bar(i);
    }
    return nullptr;
}

TSonogramWindow* TListSonograms::open_window(Tsound_bar& bar)
{
    const Tcupaitem* node = &bar.item();
    // The lookup adds an empty entry for a recording without a window. The reference stays valid
    // because a std::map does not move its entries.
    QPointer<TSonogramWindow>& window = windows_[node];
    if (!window)
    {
        TSonogramWindowServices services;
        services.pictures = &pictures_;
        services.selections = &selections_;
        // The window asks for the bar by its node each time, so it does not depend on the bar it
        // was opened from, and gets null when no view holds one.
        services.bar = [this, node] { return bar_of(*node); };
        window = new TSonogramWindow(*node, title_of(bar), std::move(services));
        // A window that goes leaves the map first: while it goes it is no longer a sonogram window.
        connect(window, &QObject::destroyed, this,
                [this, node]
                {
                    windows_.erase(node);
                    keep_needed_jobs();
                });
    }
    // These three calls also bring an existing window back to the front.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TListSonograms::follow_playhead()
{
    Tsound_bar* bar = Tsound_bar::current();
    // A paused bar counts as not playing, so the playhead goes, but its loop is still followed
    // below.
    const Tcupaitem* playing = bar && bar->IsPlaying() ? &bar->item() : nullptr;
    // What is audible is the recording's own time at any speed.
    const int ms = playing ? bar->audible_ms() : -1;
    const Tcupaitem* loop_node = bar && bar->loop() ? &bar->item() : nullptr;
    const std::optional<TSoundBarLoop> loop = loop_node ? bar->loop() : std::nullopt;
    // This comes before the early return further down, since a loop can be set or ended while the
    // playhead stands still. The strips of the old and the new recording are both repainted, as
    // the loop may have moved from one to the other.
    if (loop_node != loop_node_ || loop != loop_)
    {
        // The loop's shade follows the bar's loop, however it was set or ended.
        if (loop_node_)
            repaint_strips_of(*loop_node_);
        loop_node_ = loop_node;
        loop_ = loop;
        if (loop_node_)
            repaint_strips_of(*loop_node_);
    }
    if (playing == playing_ && ms == playhead_ms_)
        return;
    // Only the columns of the old and the new playhead are painted again.
    const auto repaint_column = [this](const Tcupaitem* node, int at_ms)
    {
        if (!node || at_ms < 0)
            return;
        for (const auto& [view, strips] : shown_)
            for (const auto& [strip_node, rect] : strips)
                if (strip_node == node)
                    view->update(
                        QRect(x_in(rect, at_ms, length_ms(*node)), rect.top(), 1, rect.height()));
    };
    // update() only schedules the painting. By the time the old column is drawn, the fields hold
    // the new position, so the old line is gone.
    repaint_column(playing_, playhead_ms_);
    playing_ = playing;
    playhead_ms_ = ms;
    repaint_column(playing_, playhead_ms_);
}

} // namespace velmora
