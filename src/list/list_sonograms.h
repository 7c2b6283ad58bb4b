#pragma once
// The sonograms of the program's species lists: the strips under the sound bars of every list
// view (their pictures, the playing position, the selections, clicks that play from there), the
// View menu's "Sonograms" item that shows or hides them in every list, and the sonogram windows
// opened from a sound bar or a strip.

#include "list/show_renderer.h"
#include "sonogram/gui/sonogram_picture.h"
#include "sonogram/gui/sonogram_strip_pictures.h"
#include "sound/gui/sound_bar.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace velmora
{

class TShowForm;
class TSonogramSelections;
class TSonogramWindow;
class Tsound_bar;

class TListSonograms final : public QObject, public TListSonogramStrips
{
    Q_OBJECT
  public:
    TListSonograms(TSonogramService& service, TSonogramSelections& selections,
                   TSonogramPictures::TDrive cd_drive, QObject* parent = nullptr);
    ~TListSonograms() override;

    // A new list view shows the strips (while they are switched on).
    void attach(TShowForm& view);
    // The checkable "Sonograms" item of a View menu.
    QAction* add_view_menu_item(QMenu& menu);
    bool shown() const { return settings_.strips_shown; }
    // Every list shows the strips or none; kept in the settings.
    void set_shown(bool shown);
    // The sonogram window of the bar's recording (one per recording: shown again).
    TSonogramWindow* open_window(Tsound_bar& bar);
    TSonogramPictures& pictures() { return pictures_; }
    // The playhead takes the playing bar's audible time now (a timer does so 25 times a second),
    // and repaints its old and new columns.
    void follow_playhead();
    // The time the strips' playhead stands at; -1 while nothing plays.
    int playhead_ms() const { return playhead_ms_; }

    // --- TListSonogramStrips.
    void paint_strip(QPainter& painter, const Tcupaitem& node, const QRect& rect) const override;
    void strips_painted(QWidget& view,
                        const std::vector<std::pair<const Tcupaitem*, QRect>>& strips) override;
    void strip_clicked(TSoundBarRecord& bar, double fraction) override;
    void strip_dragged(const Tcupaitem& node, double from, double to) override;
    void strip_double_clicked(TSoundBarRecord& bar) override;
    bool clear_selection() override;
    bool loop_selection() override;
    bool end_loop() override;

  private:
    void keep_needed_jobs();
    void repaint_strips_of(const Tcupaitem& node);
    Tsound_bar* bar_of(const Tcupaitem& node) const;

    mutable TSonogramPictures pictures_;
    TSonogramSelections& selections_;
    TSonogramViewSettings settings_;
    std::vector<QPointer<TShowForm>> views_;
    // The strips each view shows now, in its viewport's coordinates.
    std::map<QWidget*, std::vector<std::pair<const Tcupaitem*, QRect>>> shown_;
    std::vector<QPointer<QAction>> menu_items_;
    std::map<const Tcupaitem*, QPointer<TSonogramWindow>> windows_;
    const Tcupaitem* last_selected_ = nullptr;
    QTimer* playhead_timer_ = nullptr;
    const Tcupaitem* playing_ = nullptr;
    int playhead_ms_ = -1;
    // The open bar's loop and its recording, as last painted.
    const Tcupaitem* loop_node_ = nullptr;
    std::optional<TSoundBarLoop> loop_;
};

} // namespace velmora
