#pragma once
// The sonogram window of one recording: the sonogram between a time ruler (seconds) and a
// frequency ruler (kHz), zoomed in time down to single columns (Ctrl+wheel, + and -) and in
// frequency (Shift+Ctrl+wheel, Page Up and Page Down), scrolled with its scroll bar or the wheel,
// with the time, frequency and level under the pointer, a choice of colours, gain and range, and
// "Save Picture...". A click plays the recording from there through its sound bar, a drag
// selects a stretch (Escape clears it), and the playhead follows what is audible. "Loop the
// Selection" (L) has the bar loop the selected stretch (Escape ends the loop), and the bar's
// speed is chosen here too.

#include "sonogram/gui/sonogram_picture.h"
#include "sound/gui/sound_bar.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QSpinBox;
class QTimer;

namespace velmora
{

struct Tcupaitem;
class TSonogramPictures;
class TSonogramSelections;
class TSonogramCanvas;

// Room of the rulers around the sonogram in the window and in a saved picture.
inline constexpr int SONV_frequency_ruler_width = 48;
inline constexpr int SONV_time_ruler_height = 24;
inline constexpr int SONV_title_height = 24;

struct TSonogramWindowServices
{
    TSonogramPictures* pictures = nullptr;
    TSonogramSelections* selections = nullptr;
    // The recording's sound bar now (it goes when its line is folded away); none.
    std::function<Tsound_bar*()> bar;
    // Asks where to save the picture (the file dialog); none: the program's own.
    std::function<std::optional<std::string>(QWidget& over, const std::string& suggested)>
        choose_file;
};

class TSonogramWindow : public QWidget
{
    Q_OBJECT
  public:
    TSonogramWindow(const Tcupaitem& recording, const std::string& title,
                    TSonogramWindowServices services, QWidget* parent = nullptr);
    ~TSonogramWindow() override;

    const Tcupaitem& recording() const { return recording_; }
    bool has_sonogram() const { return sonogram_ != nullptr; }
    // The sonogram came (or was there): fits it to the width.
    void take_sonogram();

    // --- Zoom and scrolling.
    double columns_per_pixel() const { return stretch_.columns_per_pixel; }
    double top_hz() const { return stretch_.high_hz; }
    // Twice (half) as many pixels a column, keeping the column at the canvas x in place.
    void zoom_time(bool in, int around_x = -1);
    void zoom_frequency(bool in);
    void scroll_to_column(double column);
    double first_column() const { return stretch_.first_column; }

    // --- What the canvas shows.
    QSize sonogram_size() const;
    // "Time 1.234 s  Frequency 4.5 kHz  Level -32 dB" for a point of the sonogram's area.
    std::string readout_at(QPoint point) const;
    double seconds_at(int x) const;
    double hz_at(int y) const;
    // The visible sonogram with its rulers and the recording's title.
    QImage picture_with_rulers() const;
    bool save_picture(const std::string& path) const;
    const TSonogramViewSettings& settings() const { return settings_; }
    void set_colours(TSonogramColours colours);

    // Painting the canvas (its rulers included).
    void paint_canvas(QPainter& painter) const;
    void canvas_pressed(QPoint point);
    void canvas_moved(QPoint point, bool button_down);
    void canvas_released(QPoint point);
    void canvas_wheel(QPoint point, int notches, Qt::KeyboardModifiers modifiers);
    void canvas_resized();

    // --- The loop and the speed, through the recording's bar.
    // The bar loops the selection (and plays it); false without a selection or a bar.
    bool loop_selection();
    QAction* loop_action() const { return loop_action_; }
    // The speed control: Normal, 1/2, 1/4, 1/8, and whether the pitch is kept.
    QComboBox* speed_control() const { return speed_; }
    QCheckBox* keep_pitch_control() const { return keep_pitch_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_controls();
    void build_speed_controls(QLayout& row);
    void build_loop_actions();
    Tsound_bar* bar() const;
    // The speed control shows the chosen speed; the loop's items whether they can act.
    void show_speed();
    void speed_chosen();
    void update_loop_actions();
    void fit_to_width();
    void settings_changed();
    void redraw();
    void update_scroll_bar();
    void follow_playhead();
    void choose_and_save();
    int ms_at(int x) const;
    int x_of_ms(int ms) const;
    double total_seconds() const;
    // The sonogram drawn at the origin: where its data ends is marked (a damaged file).
    void paint_sonogram(QPainter& painter, QPoint origin) const;
    void paint_rulers(QPainter& painter, QPoint origin, QSize size) const;

    const Tcupaitem& recording_;
    std::string title_;
    TSonogramWindowServices services_;
    TSonogramViewSettings settings_;
    std::shared_ptr<const TSonogram> sonogram_;
    std::unique_ptr<TSonogramLevels> levels_;
    TSonogramStretch stretch_;
    QImage picture_; // the visible stretch at the canvas's size
    TSonogramCanvas* canvas_ = nullptr;
    QScrollBar* scroll_bar_ = nullptr;
    QLabel* readout_ = nullptr;
    QComboBox* colours_ = nullptr;
    QSpinBox* gain_ = nullptr;
    QSpinBox* range_ = nullptr;
    QComboBox* speed_ = nullptr;
    QCheckBox* keep_pitch_ = nullptr;
    QAction* loop_action_ = nullptr;
    QAction* end_loop_action_ = nullptr;
    std::optional<TSoundBarLoop> shown_loop_; // the bar's loop as last painted
    QTimer* playhead_timer_ = nullptr;
    int playhead_x_ = -1;
    std::optional<QPoint> press_;
    bool dragging_ = false;
    bool fitted_ = true;
};

} // namespace velmora
