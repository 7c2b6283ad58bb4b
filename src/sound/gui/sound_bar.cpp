/*
 * Plays one recording from a button, a scroll bar and a canvas with the texts, where the scroll
 * bar's value is the position in tenths of a second. Starting opens the player when it is closed,
 * moves it to the thumb and starts a timer; the timer's ticks copy the player's position back to
 * the thumb until the recording or a chosen stretch ends. current_bar names the open bar, and
 * another bar closes it before opening its own player. The flag setting_thumb_ tells the program's
 * thumb moves from the user's, which make a playing bar seek.
 */
#include "sound/gui/sound_bar.h"

#include "core/base_directory.h"
#include "core/globals.h"
#include "core/gui/accessible_names.h"
#include "core/gui/device_pictures.h"
#include "core/gui/legible_colours.h"
#include "core/gui/list_fonts.h"
#include "core/gui/value_events.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/display_names.h"
#include "data/media_paths.h"
#include "platform/gui/qt_text.h"
#include "platform/media_devices.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "sound/gui/sound_bar_bitmaps.h"
#include "sound/gui/sound_bar_speed.h"
#include "sound/players.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

// The one bar of the program that is open (playing or paused).
Tsound_bar* current_bar = nullptr;

// The bars' texts stand in the list's smallest normal font.
const QFont& texts_font()
{
    return GLB_list_fonts()
        .font(TFontStyle::normal, GLB_smallest_font_step, TFontColour::standard)
        .font;
}

// What the texts' row is when the font has no usable metrics.
constexpr int fallback_text_height = 12;
// The bitmap stands this far inside the button's edge.
constexpr int bitmap_inset = 2;

// A drag of a recording is only taken from this run of the program: the data names a record by
// its address, so data from anywhere else must not be read as one.
const QString& drag_mime_type()
{
    static const QString type = QStringLiteral("application/x-velmora-sound-bar");
    return type;
}

quint64 drag_token()
{
    // Drawn once, at the first use, and kept for the whole run, so that the number written into a
    // drag equals the one it is compared with at the drop.
    static const quint64 token = QRandomGenerator::system()->generate64();
    return token;
}

// Sets a flag while it lives.
class TBusy
{
  public:
    explicit TBusy(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is cleared however the scope is left, which TimerTimer() with its several early
    // returns relies on.
    ~TBusy() { flag_ = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

  private:
    bool& flag_;
};

} // namespace

// --- The controls besides the button.

// The texts above the scroll bar and the frame of an audio-CD bar, drawn on the parent's
// background; clicks go through it to the parent.
class TSoundBarCanvas final : public QWidget
{
  public:
    TSoundBarCanvas(Tsound_bar& bar, QWidget* parent) : QWidget(parent), bar_(bar)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The canvas begins one pixel left of the bar. After this shift x = 0 is the bar's left
        // edge, and the frame's left line at x = -1 still falls on the canvas.
        painter.translate(frame_margin, 0);
        bar_.draw_texts(painter);
    }

  public:
    // The canvas reaches this far left of the bar (and below it) for an audio-CD bar's frame.
    static constexpr int frame_margin = 1;

  private:
    Tsound_bar& bar_;
};

// The position control. The mouse wheel scrolls the parent, not the recording; while the bar is
// draggable a press and a move start a drag of the recording instead of moving the thumb.
class TSoundBarScrollBar final : public QScrollBar
{
  public:
    TSoundBarScrollBar(Tsound_bar& bar, QWidget* parent)
        : QScrollBar(Qt::Horizontal, parent), bar_(bar)
    {
    }

    bool draggable = false;

  protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!draggable || event->button() != Qt::LeftButton)
        {
            QScrollBar::mousePressEvent(event);
            return;
        }
        // The press is kept from the base class, so the thumb does not move; only the start point
        // is noted for mouseMoveEvent().
        drag_start_ = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!draggable)
        {
            QScrollBar::mouseMoveEvent(event);
            return;
        }
        // The distance is the sum of both directions: 6 pixels right and 5 down count as 11. Below
        // the system's drag distance a slightly shaky click is not taken for a drag.
        const int moved = (event->position().toPoint() - drag_start_).manhattanLength();
        if ((event->buttons() & Qt::LeftButton) != 0 && moved >= QApplication::startDragDistance())
            start_drag();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!draggable)
            QScrollBar::mouseReleaseEvent(event);
    }

  private:
    void start_drag()
    {
        // The drag takes over the mime data, hence the release() below, and Qt deletes the drag
        // object itself once it has ended.
        auto* drag = new QDrag(this);
        drag->setMimeData(
            TSoundBarDragObject{&bar_.item(), bar_.recording_number()}.to_mime_data().release());
        static const QPixmap cursor =
            QPixmap::fromImage(SB_sound_bar_bitmap_resource(SB_drag_cursor_bitmap).value());
        drag->setDragCursor(cursor, Qt::IgnoreAction);
        drag->exec(Qt::CopyAction);
    }

    Tsound_bar& bar_;
    QPoint drag_start_;
};

// --- Layout and texts.

int SB_scroll_bar_width(int length_ms)
{
    const double seconds = length_ms / 1000.0;
    if (seconds <= 0)
        return SB_smallest_scroll_bar_width;
    // The width grows with the logarithm of the length, so long recordings still fit: 10 s gives
    // 158 pixels, 60 s gives 266 and 600 s gives 404. Below one second the logarithm is negative,
    // and the smallest width takes over; zero is caught above because it has no logarithm.
    const long width = std::lround(std::log(seconds) * 60 + 20);
    return std::max(SB_smallest_scroll_bar_width, static_cast<int>(width));
}

int SB_scroll_bar_height(const QWidget* on)
{
    const QStyle* style = on ? on->style() : QApplication::style();
    // The result is also the side of the square button, so the 14 pixels are a lower limit for
    // both controls.
    return std::max(14, style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, on));
}

namespace
{

// The groove of a horizontal scroll bar of the size, as the style lays it out.
QRect scroll_bar_groove(const QWidget* on, QSize size)
{
    // Without a widget the application's style answers, so the time line can be worked out before
    // a bar exists.
    const QStyle* style = on ? on->style() : QApplication::style();
    QStyleOptionSlider option;
    if (on)
        option.initFrom(on);
    option.rect = QRect(QPoint(0, 0), size);
    option.orientation = Qt::Horizontal;
    option.subControls = QStyle::SC_All;
    return style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, on);
}

TSoundBarTimeLine time_line_of(const QWidget* on, int scroll_bar_width, int scroll_bar_height)
{
    const QRect groove = scroll_bar_groove(on, QSize(scroll_bar_width, scroll_bar_height));
    // Counted from the bar's left edge: the square button, the gap, then the style's arrow or
    // margin before the groove. With a height of 16 and a groove starting 16 pixels in, the line
    // starts at 32 plus the gap.
    return {scroll_bar_height + SB_button_gap + groove.left(), groove.width()};
}

} // namespace

TSoundBarTimeLine SB_time_line(const QWidget* on, int length_ms)
{
    return time_line_of(on, SB_scroll_bar_width(length_ms), SB_scroll_bar_height(on));
}

int SB_tenths(int ms)
{
    // Rounds to the nearest tenth, halves upwards for positive times: 1249 ms gives 12 and 1250 ms
    // gives 13. A rounded position can therefore lie up to 50 ms beyond the real one.
    return static_cast<int>(std::lround(ms / 100.0));
}

std::string SB_seconds_text(int tenths, int decimals)
{
    // The sign is taken off first because integer division drops it for small values: -5 tenths
    // would give 0 whole seconds, and the text must be "-0.5".
    const bool negative = tenths < 0;
    const int value = negative ? -tenths : tenths;
    std::string text;
    // Without decimals the value is rounded to whole seconds, so 124 gives "12" and 125 gives
    // "13". Any positive number of decimals gives one digit, since tenths hold no more: 125 gives
    // "12.5".
    if (decimals <= 0)
        text = std::to_string((value + 5) / 10);
    else
        text = std::to_string(value / 10) + "." + std::to_string(value % 10);
    return negative ? "-" + text : text;
}

std::string SB_text(int number)
{
    return TTextSection(SB_text_section).line(number + 1);
}

std::unique_ptr<QMimeData> TSoundBarDragObject::to_mime_data() const
{
    auto data = std::make_unique<QMimeData>();
    // Three decimal numbers separated by semicolons: the run's token, the item's address and the
    // recording's number. from_mime_data() depends on this order.
    const QString text = QString::number(drag_token()) + QLatin1Char(';') +
                         QString::number(reinterpret_cast<quintptr>(item)) + QLatin1Char(';') +
                         QString::number(recording_number);
    data->setData(drag_mime_type(), text.toLatin1());
    return data;
}

std::optional<TSoundBarDragObject> TSoundBarDragObject::from_mime_data(const QMimeData& data)
{
    if (!data.hasFormat(drag_mime_type()))
        return std::nullopt;
    const QStringList parts =
        QString::fromLatin1(data.data(drag_mime_type())).split(QLatin1Char(';'));
    if (parts.size() != 3)
        return std::nullopt;
    bool token_ok = false;
    bool item_ok = false;
    bool number_ok = false;
    const quint64 token = parts[0].toULongLong(&token_ok);
    const quintptr item = parts[1].toULongLong(&item_ok);
    const int number = parts[2].toInt(&number_ok);
    // The address becomes a pointer only after the token has shown that this run wrote it. A part
    // that is not a number, or a null address, rejects the whole drag.
    if (!token_ok || !item_ok || !number_ok || token != drag_token() || item == 0)
        return std::nullopt;
    return TSoundBarDragObject{reinterpret_cast<Tcupaitem*>(item), number};
}

// --- The button.

TBitBtn_sound_bar::TBitBtn_sound_bar(Tsound_bar& bar, QWidget* parent)
    : QPushButton(parent), bar_(bar)
{
}

bool TBitBtn_sound_bar::event(QEvent* event)
{
    // Keys are caught here and not in keyPressEvent() because QWidget::event() would use Tab to
    // move the focus before that handler is reached.
    if (event->type() != QEvent::KeyPress)
        return QPushButton::event(event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!bar_.handle_key(key->key(), key->modifiers()))
    {
        // A key the bar has no use for goes on to the key target, usually the parent, so the list
        // can still be moved while the button has the focus.
        if (QWidget* target = bar_.key_target())
            QCoreApplication::sendEvent(target, key);
    }
    // True in either case: the button's own key handling never runs, and Space works through
    // handle_key() alone.
    return true;
}

void TBitBtn_sound_bar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    bar_.draw_button(painter, rect(), isDown());
}

// --- The bar.

Tsound_bar::Tsound_bar(const TSoundBarSetup& setup, const TSoundBarServices& services)
    : parent_(setup.parent), key_target_(setup.key_target ? setup.key_target : setup.parent),
      item_(setup.item), show_texts_(setup.show_texts), rewind_at_end_(setup.rewind_at_end),
      id_(setup.id), owner_slot_(setup.owner_slot), saved_position_(setup.saved_position),
      select_list_item_(setup.select_list_item), recording_number_(setup.recording_number),
      description_(setup.description), services_(services)
{
    // The order counts: the tip and the menu use the texts, the layout needs the text height, and
    // the two draw calls at the end read the thumb and its range from the scroll bar.
    load_texts();
    measure_text_height();
    left_ = setup.left;
    // The setup gives the top of the controls, and the texts stand above it. With a text height of
    // 12 a setup top of 100 makes the bar begin at 88, and the button still lies at 100.
    top_ = setup.top - text_height_;
    create_controls(setup);
    set_quality_tip();
    create_player();
    build_menu();
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(SB_timer_interval);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { TimerTimer(); });
    draw_position();
    draw_length();
}

Tsound_bar::~Tsound_bar()
{
    if (current_bar == this)
        current_bar = nullptr;
    stop_timer();
    // The player goes before the controls, since a CD player was opened with the button's address.
    player_.reset();
    if (owner_slot_)
        *owner_slot_ = nullptr;
    // The position must be saved while the scroll bar exists; without it thumb() returns 0.
    if (saved_position_)
        *saved_position_ = thumb();
    // Asked before the controls are deleted, because a deleted button can no longer tell that it
    // had the focus.
    const bool had_focus =
        (button_ && button_->hasFocus()) || (scroll_bar_ && scroll_bar_->hasFocus());
    if (had_focus && key_target_)
    {
        // The parent may itself be on its way out: it takes the focus once the events run.
        QPointer<QWidget> target = key_target_;
        QTimer::singleShot(0, target.data(),
                           [target]
                           {
                               if (target && target->isVisible() && target->isEnabled())
                                   target->setFocus(Qt::OtherFocusReason);
                           });
    }
    // A parent that is being destroyed may have deleted the controls already; the pointers are
    // then null, and deleting null does nothing.
    delete button_.data();
    delete scroll_bar_.data();
    delete canvas_.data();
    menu_.reset();
    timer_.reset();
}

Tsound_bar* Tsound_bar::current()
{
    return current_bar;
}

void Tsound_bar::load_texts()
{
    for (int i = 0; i < SB_text_count; ++i)
        texts_[static_cast<std::size_t>(i)] = SB_text(i);
}

void Tsound_bar::measure_text_height()
{
    if (!show_texts_)
    {
        text_height_ = 0;
        return;
    }
    ascent_ = QFontMetrics(texts_font()).ascent();
    if (ascent_ <= 0)
    {
        GLB_message("\"GetTextMetrics()\" returned FALSE!", mb::icon_stop);
        // One less than the fallback height, because the next step adds one pixel again: 11
        // becomes a row of 12.
        ascent_ = fallback_text_height - 1;
    }
    // The row is the ascent and one pixel, without room for descenders. An ascent of 11 gives 12,
    // or 13 when the frame's upper line needs its own pixel.
    text_height_ = ascent_ + 1;
    // A bar without a file of its own gets a frame one pixel outside its controls.
    if (!item_->recording->is_file)
        ++text_height_;
}

void Tsound_bar::create_controls(const TSoundBarSetup& setup)
{
    // The canvas first, so the button and the scroll bar lie on top of it.
    canvas_ = new TSoundBarCanvas(*this, setup.parent);
    button_ = new TBitBtn_sound_bar(*this, setup.parent);
    GLB_set_accessible_name(*button_, accessible_text::play_or_pause);
    button_->setFocusPolicy(Qt::ClickFocus);
    button_->setContextMenuPolicy(Qt::CustomContextMenu);
    scroll_bar_ = new TSoundBarScrollBar(*this, setup.parent);
    GLB_set_accessible_name(*scroll_bar_, accessible_text::recording_position);
    // The timer moves the position five times a second; a reader hears it once a second.
    GLB_limit_value_events(*scroll_bar_);
    // The scroll bar never takes the focus, so keys go to the button, whose event() passes them to
    // handle_key().
    scroll_bar_->setFocusPolicy(Qt::NoFocus);
    scroll_bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    scroll_bar_->draggable = setup.draggable;

    scroll_bar_height_ = SB_scroll_bar_height(scroll_bar_);
    // The width follows the length known now. When open_player() learns the exact length it
    // corrects the range and the text and leaves the controls where they are.
    scroll_bar_width_ = SB_scroll_bar_width(recording().length_ms);
    lay_out();

    // In tenths: half a second for a recording with its own file, a full second for one on an
    // audio CD.
    small_step_ = has_own_file() ? 5 : 10;
    // The thumb keeps its size: the page keys and clicks beside the thumb move by the large
    // step (see actionTriggered below).
    scroll_bar_->setPageStep(0);
    scroll_bar_->setSingleStep(small_step_);
    // The range comes before the value, because a scroll bar cuts its value to its range: a saved
    // position of 300 would be cut to Qt's default maximum of 99.
    set_thumb_maximum(std::max(0, SB_tenths(recording().length_ms)));
    set_thumb(saved_position_ ? *saved_position_ : 0);

    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Toggle(); });
    // The signal comes for every change of value, so the flag filters out those made by
    // set_thumb() and set_thumb_maximum(). While the thumb is held the scroll is reported as
    // unfinished.
    QObject::connect(scroll_bar_, &QScrollBar::valueChanged, scroll_bar_,
                     [this](int)
                     {
                         if (!setting_thumb_)
                             on_user_scroll(!scroll_bar_->isSliderDown());
                     });
    // Letting go of the thumb need not change the value any more, so the end of a drag has to be
    // reported from here.
    QObject::connect(scroll_bar_, &QScrollBar::sliderReleased, scroll_bar_,
                     [this] { on_user_scroll(true); });
    // Qt sends this signal before it takes the slider position over as the value. A position set
    // here therefore becomes the value, is cut to the range and reaches valueChanged like any
    // other scroll.
    QObject::connect(
        scroll_bar_, &QScrollBar::actionTriggered, scroll_bar_,
        [this](int action)
        {
            if (action == QAbstractSlider::SliderPageStepAdd)
                scroll_bar_->setSliderPosition(scroll_bar_->sliderPosition() + large_step_);
            else if (action == QAbstractSlider::SliderPageStepSub)
                scroll_bar_->setSliderPosition(scroll_bar_->sliderPosition() - large_step_);
        });
    const auto open_menu = [this](QWidget* on, QPoint at)
    {
        // Run before each opening, so the items match the bar's state at that moment.
        prepare_menu();
        menu_->popup(on->mapToGlobal(at));
    };
    QObject::connect(button_, &QWidget::customContextMenuRequested, button_,
                     [this, open_menu](QPoint at) { open_menu(button_, at); });
    QObject::connect(scroll_bar_, &QWidget::customContextMenuRequested, scroll_bar_,
                     [this, open_menu](QPoint at) { open_menu(scroll_bar_, at); });
}

void Tsound_bar::lay_out()
{
    const int control_top = top_ + text_height_;
    button_->setGeometry(left_, control_top, scroll_bar_height_, scroll_bar_height_);
    scroll_bar_->setGeometry(left_ + scroll_bar_offset(), control_top, scroll_bar_width_,
                             scroll_bar_height_);
    width_ = scroll_bar_offset() + scroll_bar_width_;
    height_ = scroll_bar_height_ + text_height_;
    const int margin = TSoundBarCanvas::frame_margin;
    // One pixel wider on both sides and one lower than the bar, for the frame. The frame's upper
    // line needs no extra room, as measure_text_height() has added a pixel for it to the text row.
    canvas_->setGeometry(left_ - margin, top_, width_ + 2 * margin, height_ + margin);
}

int Tsound_bar::left() const
{
    // The button's real place counts while it exists: a parent that scrolls its contents moves the
    // controls without a call of MoveTo(), and left_ then lags behind.
    return button_ ? button_->x() : left_;
}

int Tsound_bar::top() const
{
    return button_ ? button_->y() - text_height_ : top_;
}

// The letter under the bar is the recording's quality; the bar's tooltip says so.
void Tsound_bar::set_quality_tip()
{
    const std::string letters = quality_letters(item_->quality_class);
    if (letters.empty())
        return;
    const QString tip = to_qstring(texts_[20] + " " + letters);
    button_->setToolTip(tip);
    scroll_bar_->setToolTip(tip);
    canvas_->setToolTip(tip);
}

void Tsound_bar::create_player()
{
    // The kind chosen here and the player's class must stay in step, because the open functions
    // cast player_ by player_kind_ without a check. Only a CD that is neither on a disc of files
    // nor copied to the hard disk is played from the drive. The player is made closed and opened
    // at the first play.
    const Tcutpart& rec = recording();
    if (rec.is_file)
    {
        player_kind_ = TPlayerKind::cut_part_file;
        player_ = std::make_unique<TCutPartFilePlayer>(services_.devices);
    }
    else if (rec.audio_cd && (rec.audio_cd->on_disc || rec.audio_cd->copied_to_hard_disk))
    {
        player_kind_ = TPlayerKind::sound_file;
        player_ = std::make_unique<TSoundFilePlayer>(services_.devices);
    }
    else
    {
        player_kind_ = TPlayerKind::audio_cd_track;
        player_ = std::make_unique<TAudioCDTrackPlayer>(services_.devices);
    }
}

void Tsound_bar::build_menu()
{
    menu_ = std::make_unique<QMenu>();
    const auto add = [this](const std::string& caption, void (Tsound_bar::*command)())
    {
        QAction* action = menu_->addAction(to_qstring(caption));
        QObject::connect(action, &QAction::triggered, menu_.get(),
                         [this, command] { (this->*command)(); });
    };
    add(texts_[1] + "...", &Tsound_bar::show_info);
    add(texts_[2], &Tsound_bar::open_in_sound_editor);
    add(texts_[3], &Tsound_bar::add_to_play_list);
    add(texts_[4] + "...", &Tsound_bar::make_mp3);
    // Added after the four fixed items, so that the numbers 2 to 4 used below stay the same
    // whether or not this item exists.
    if (services_.show_sonogram)
        add(services_.show_sonogram_caption, &Tsound_bar::show_sonogram);
    menu_item(2)->setEnabled(has_own_file());
    menu_item(3)->setEnabled(false);
    menu_item(4)->setEnabled(false);
    add_speed_menu();
}

bool Tsound_bar::has_own_file() const
{
    return recording().is_file;
}

bool Tsound_bar::has_frame() const
{
    return !has_own_file();
}

int Tsound_bar::thumb() const
{
    return scroll_bar_ ? scroll_bar_->value() : 0;
}

int Tsound_bar::thumb_maximum() const
{
    return scroll_bar_ ? scroll_bar_->maximum() : 0;
}

bool Tsound_bar::is_draggable() const
{
    return scroll_bar_ && scroll_bar_->draggable;
}

TSoundBarTimeLine Tsound_bar::time_line() const
{
    return time_line_of(scroll_bar_, scroll_bar_width_, scroll_bar_height_);
}

QScrollBar* Tsound_bar::scroll_bar() const
{
    return scroll_bar_.data();
}

QAction* Tsound_bar::menu_item(int number) const
{
    const QList<QAction*> actions = menu_->actions();
    // Numbers count from 1 in the order of adding; a number outside the menu gives null.
    return number >= 1 && number <= actions.size() ? actions[number - 1] : nullptr;
}

// --- Moving and showing.

void Tsound_bar::MoveTo(int left, int top)
{
    // The place is kept even when a control is already gone, and left() and top() fall back on it.
    left_ = left;
    top_ = top;
    if (button_ && scroll_bar_ && canvas_)
        lay_out();
}

void Tsound_bar::MoveBy(int dx, int dy)
{
    // Starts from where the button really is, so a scroll by the parent in the meantime is not
    // undone.
    MoveTo(left() + dx, top() + dy);
}

void Tsound_bar::show()
{
    for (QWidget* control :
         {static_cast<QWidget*>(canvas_.data()), static_cast<QWidget*>(button_.data()),
          static_cast<QWidget*>(scroll_bar_.data())})
        if (control && !control->isVisible())
            control->show();
}

void Tsound_bar::set_draggable(bool draggable)
{
    if (scroll_bar_)
        scroll_bar_->draggable = draggable;
}

void Tsound_bar::Paint()
{
    if (canvas_)
        canvas_->update();
}

void Tsound_bar::set_text_colour(const QColor& colour)
{
    // While no colour has been chosen the comparison is always unequal, so the first choice is
    // taken, even black.
    if (colour == chosen_text_colour_)
        return;
    chosen_text_colour_ = colour;
    Paint();
}

QColor Tsound_bar::text_colour() const
{
    // A chosen colour is used as it is. Otherwise the parent's text colour is adjusted to be
    // legible on the parent's background, on which the canvas draws.
    if (chosen_text_colour_)
        return *chosen_text_colour_;
    if (!parent_)
        return Qt::black;
    return GLB_legible_colour(GLB_text_colour_of(*parent_), GLB_background_of(*parent_));
}

void Tsound_bar::Focus()
{
    if (!button_)
        return;
    button_->setFocus(Qt::OtherFocusReason);
    button_->update();
}

void Tsound_bar::Unfocus()
{
    // Moves no focus: draw_button() asks the button itself whether it has the focus and picks the
    // picture by that.
    repaint_button();
}

void Tsound_bar::repaint_button()
{
    if (button_)
        button_->update();
}

// --- Drawing.

void Tsound_bar::draw_button(QPainter& painter, const QRect& rect, bool pressed) const
{
    if (pressed)
    {
        painter.setPen(button_->palette().color(QPalette::Dark));
        painter.setBrush(button_->palette().button());
        // An outline one pixel wide reaches one pixel beyond the rectangle's size to the right and
        // below, so a 16 pixel button needs a rectangle of 15.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    else
    {
        QStyleOptionButton option;
        option.initFrom(button_);
        option.rect = rect;
        option.state |= QStyle::State_Raised;
        button_->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, button_);
    }
    const bool focused = button_->hasFocus();
    const QPalette& colours = button_->palette();
    const TButtonColours button{colours.color(QPalette::Button),
                                colours.color(QPalette::ButtonText)};
    painter.drawImage(
        rect.topLeft() + QPoint(bitmap_inset, bitmap_inset),
        GLB_sound_bar_bitmaps().bitmap(playing_, focused, device_ratio(painter), button));
}

void Tsound_bar::draw_texts(QPainter& painter) const
{
    if (show_texts_)
    {
        painter.setFont(texts_font());
        painter.setPen(text_colour());
        const QFontMetrics metrics(texts_font());
        const int baseline = ascent_;
        const int slider_left = scroll_bar_offset();
        const QString zero = QStringLiteral("0.0");
        const QString position = to_qstring(last_position_text_);
        const QString length = to_qstring(last_length_text_);
        painter.drawText(slider_left, baseline, zero);
        // The position is centred over the scroll bar: with a width of 266 and a text 24 pixels
        // wide it starts 121 pixels from the scroll bar's left edge.
        painter.drawText(slider_left + scroll_bar_width_ / 2 -
                             metrics.horizontalAdvance(position) / 2,
                         baseline, position);
        painter.drawText(slider_left + scroll_bar_width_ - metrics.horizontalAdvance(length),
                         baseline, length);
        // The speed (and the loop) between the start and the position, where it fits.
        const int speed_left = slider_left + metrics.horizontalAdvance(zero + QLatin1Char(' '));
        // What is left between the zero and the position. In a scroll bar of 266 pixels, with a
        // position text of 24 and the zero and its space taking 20, the room is 133 - 12 - 20 =
        // 101.
        const int room = slider_left + scroll_bar_width_ / 2 -
                         metrics.horizontalAdvance(position) / 2 - speed_left;
        // The longer label is tried first, then the one without the loop; when neither fits with a
        // space behind it, none is drawn.
        for (const bool with_loop : {true, false})
        {
            const QString speed = to_qstring(speed_label(with_loop));
            if (!speed.isEmpty() && metrics.horizontalAdvance(speed + QLatin1Char(' ')) <= room)
            {
                painter.drawText(speed_left, baseline, speed);
                break;
            }
        }
    }
    if (has_frame())
        draw_frame(painter);
}

// A line one point wide on each side, one point outside the button and the scroll bar: filled
// as rectangles, so that it covers whole device pixels beside the controls at every ratio.
void Tsound_bar::draw_frame(QPainter& painter) const
{
    // With a text height of 13 and controls 16 high the controls fill the rows 13 to 28, the upper
    // line lies in row 12 and the lower one in row 29, the last row of the canvas.
    const QRectF outer(-1, text_height_ - 1, width_ + 2, scroll_bar_height_ + 2);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    const QColor colour = text_colour();
    painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 1), colour);
    painter.fillRect(QRectF(outer.left(), inner.bottom(), outer.width(), 1), colour);
    // The side lines run only between the upper and the lower one, so no corner is painted twice.
    painter.fillRect(QRectF(outer.left(), inner.top(), 1, inner.height()), colour);
    painter.fillRect(QRectF(inner.right(), inner.top(), 1, inner.height()), colour);
}

void Tsound_bar::draw_position()
{
    last_position_text_ = SB_seconds_text(thumb(), 1);
    Paint();
}

void Tsound_bar::draw_length()
{
    // An estimated length is shown in whole seconds so as not to look exact: 1234 tenths read
    // "123" until open_player() has the real length, then "123.4".
    last_length_text_ = SB_seconds_text(thumb_maximum(), recording().length_is_estimate ? 0 : 1);
    Paint();
}

// --- The thumb.

void Tsound_bar::set_thumb(int position)
{
    if (!scroll_bar_)
        return;
    // setValue() sends valueChanged before it returns. Without the flag each timer tick would
    // count as a scroll by the user and make the player stop and seek.
    setting_thumb_ = true;
    scroll_bar_->setValue(position);
    setting_thumb_ = false;
}

void Tsound_bar::set_thumb_maximum(int maximum)
{
    if (!scroll_bar_)
        return;
    // A smaller range can cut the value and so send valueChanged too, hence the same flag here.
    setting_thumb_ = true;
    scroll_bar_->setRange(0, maximum);
    setting_thumb_ = false;
    // Two seconds, or the whole recording when it is shorter.
    large_step_ = std::min(20, maximum);
}

void Tsound_bar::take_player_position()
{
    int ms = 0;
    if (player_->GetPosition(ms))
        set_thumb(SB_tenths(ms));
}

bool Tsound_bar::IsAtEnd()
{
    // The last tenth counts as the end, because rounding may keep the position from reaching the
    // maximum: with a maximum of 125, 124 is enough.
    return Position() >= thumb_maximum() - 1;
}

int Tsound_bar::Position()
{
    int ms = 0;
    // An open player is asked directly, since the thumb is only as fresh as the last tick. If it
    // cannot answer, or the bar is closed, the thumb stands in.
    if (opened_ && player_->GetPosition(ms))
        return SB_tenths(ms);
    return thumb();
}

// --- Playing.

int Tsound_bar::audible_ms()
{
    int ms = 0;
    if (opened_ && player_->GetPosition(ms))
        return ms;
    return thumb() * 100;
}

void Tsound_bar::seek_to_ms(int ms)
{
    // A bar opened by this call gets no show speed from an earlier opening; one that is already
    // open keeps what it was opened with.
    if (!opened_)
        show_speed_.reset();
    select_list_item();
    if (!opened_ && !open_player())
        return;
    if (current_bar && current_bar != this)
        current_bar->Stop_and_close();
    // Stops one tenth short of the maximum, so that something is left to play: at 125 the highest
    // position is 124. The inner max() keeps the upper limit from falling below 0 for an empty
    // recording, which clamp() does not allow.
    set_thumb(std::clamp(SB_tenths(ms), 0, std::max(0, thumb_maximum() - 1)));
    draw_position();
    if (playing_)
    {
        stop_timer();
        player_->Stop();
    }
    // A bar opened here plays at the chosen speed and with its loop, as a play of its button.
    apply_playing_speed();
    enter_playing(play_from_thumb());
}

bool Tsound_bar::play_stretch(int from_ms, int to_ms)
{
    // A stretch plays at normal speed, without the loop, as a show plays a bar.
    if (!opened_)
        show_speed_ = TPlaybackSpeed{};
    select_list_item();
    if (!opened_ && !open_player())
        return false;
    if (current_bar && current_bar != this)
        current_bar->Stop_and_close();
    // The player's length is the file's own; the table's may have been an estimate.
    const int length = std::max(0, recording().length_ms);
    // A stretch that would run over the end is moved forward and keeps its span: in 10000 ms, 9000
    // to 12000 has a span of 3000 and becomes 7000 to 10000. A reversed stretch has the span 0,
    // and one longer than the recording becomes the whole of it.
    const int span = std::clamp(to_ms - from_ms, 0, length);
    const int from = std::clamp(from_ms, 0, length - span);
    stretch_ = TSoundBarLoop{from, from + span};
    if (playing_)
    {
        stop_timer();
        player_->Stop();
    }
    set_thumb(SB_tenths(from));
    draw_position();
    apply_playing_speed();
    enter_playing(play_from_thumb());
    // False when the player could not seek or start; enter_playing() has then closed the bar.
    return playing_;
}

bool Tsound_bar::reached_stretch_end()
{
    return stretch_ && position_ms() >= stretch_->to_ms;
}

void Tsound_bar::show_sonogram()
{
    if (services_.show_sonogram)
        services_.show_sonogram(*this);
}

void Tsound_bar::Toggle()
{
    // Without a show speed TimerTimer() lets the bar's own loop run on at the end.
    toggle_playing(std::nullopt);
}

void Tsound_bar::toggle_playing(const std::optional<TPlaybackSpeed>& show_speed)
{
    // Taken only while the bar is closed, so a paused bar goes on with the speed it was opened
    // with.
    if (!opened_)
        show_speed_ = show_speed;
    select_list_item();
    Focus();
    if (!opened_ && !open_player())
        return;
    if (playing_)
        Pause();
    else
        Play();
}

void Tsound_bar::RepaintRequest(const TPlaybackSpeed& speed)
{
    // Plays or pauses like the button, at the speed given. The repaint() below draws the button
    // before the call returns, where update() would wait for the event loop.
    toggle_playing(speed);
    if (button_)
        button_->repaint();
}

void Tsound_bar::select_list_item()
{
    if (select_list_item_)
        select_list_item_();
}

bool Tsound_bar::open_player()
{
    // The other bar is closed before this player opens, which keeps at most one bar open.
    if (current_bar && current_bar != this)
        current_bar->Stop_and_close();
    bool opened = false;
    switch (player_kind_)
    {
    case TPlayerKind::cut_part_file:
        opened = open_own_file();
        break;
    case TPlayerKind::sound_file:
        opened = open_track_file();
        break;
    case TPlayerKind::audio_cd_track:
        opened = open_audio_cd_track();
        break;
    }
    if (!opened)
        return false;
    opened_ = true;
    current_bar = this;
    // The open functions have written the player's length into the recording, so draw_length()
    // below can show tenths.
    recording().length_is_estimate = false;
    set_thumb_maximum(std::max(0, SB_tenths(recording().length_ms)));
    draw_length();
    draw_position();
    // The thumb may stand at a saved or scrolled position. Rounding can put it past the end: 1250
    // ms make 13 tenths, which would be 1300 ms, so the length limits the seek.
    if (thumb() != 0)
        player_->SeekTo(std::min(thumb() * 100, recording().length_ms));
    repaint_button();
    return true;
}

// The sound file below "tapes": while it is missing or too short, the user may name the
// collection's folder again.
bool Tsound_bar::open_own_file()
{
    auto& player = static_cast<TCutPartFilePlayer&>(*player_);
    const int kind = recording().sound_file_kind;
    const bool mp3_in_wave = kind >= 2 && kind <= 6;
    // Tries again after each new folder the user names. It ends when the file opens, when no path
    // is found, when the failure is not the file's, or when the user gives up.
    for (;;)
    {
        const std::string path = find_recording_file(recording());
        if (path.empty())
            return false;
        // Works on a copy, so a failed try leaves the recording's length as it was.
        int length = recording().length_ms;
        bool file_problem = false;
        if (player.OpenCutPartFile(path, mp3_in_wave, length, file_problem))
        {
            recording().length_ms = length;
            return true;
        }
        if (!file_problem || !ask_for_base_directory())
            return false;
    }
}

// The folder the track files are looked for in, as the message names it.
std::string Tsound_bar::track_file_folder() const
{
    const TaudioCD& cd = *recording().audio_cd;
    if (cd.on_disc)
        return GLB_media_path(std::string(GLB_audio_cds_folder) + "/" + cd.folder_name);
    return cd.hard_disk_directory;
}

bool Tsound_bar::open_track_file()
{
    const std::string path = find_audio_cd_track_file(*recording().audio_cd, recording().cd_track);
    if (path.empty())
    {
        GLB_message(texts_[5] + " " + std::to_string(recording().cd_track) + " " + texts_[6] +
                        track_file_folder() + texts_[7],
                    mb::icon_stop);
        return false;
    }
    auto& player = static_cast<TSoundFilePlayer&>(*player_);
    int length = recording().length_ms;
    bool file_problem = false;
    if (player.OpenFile(path, recording().cd_offset_ms, length, file_problem))
    {
        recording().length_ms = length;
        return true;
    }
    // Only trouble with the file itself is reported from here; other failures just return false.
    if (file_problem)
        GLB_message(texts_[15] + " \"" + path_as_text(path) + "\" " + texts_[16], mb::icon_stop);
    return false;
}

bool Tsound_bar::open_audio_cd_track()
{
    auto& player = static_cast<TAudioCDTrackPlayer&>(*player_);
    int length = recording().length_ms;
    const int drive =
        GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key, SB_default_audio_cd_drive);
    if (!player.OpenTrack(reinterpret_cast<std::uintptr_t>(button_.data()), drive, length,
                          services_.disc_check, recording()))
        return false;
    recording().length_ms = length;
    return true;
}

void Tsound_bar::Play()
{
    if (!opened_)
        return;
    if (current_bar && current_bar != this)
        current_bar->Stop_and_close();
    // Applied before the start, so the first sound already has the chosen speed.
    apply_playing_speed();
    bool started = false;
    // Outside its stretch a bar that keeps to one plays it again from its start.
    if (stretch_ && (thumb() < SB_tenths(stretch_->from_ms) || reached_stretch_end()))
    {
        set_thumb(SB_tenths(stretch_->from_ms));
        draw_position();
        started = play_from_thumb();
    }
    else if (thumb() >= thumb_maximum() - 1)
    {
        // A play from the last tenth starts the recording over. Play(true) takes the place of the
        // seek and Play(false) in play_from_thumb().
        set_thumb(0);
        draw_position();
        started = player_->Play(true);
    }
    else
        started = play_from_thumb();
    enter_playing(started);
}

void Tsound_bar::resume_at_thumb()
{
    if (!opened_)
        return;
    // Unlike Play() this does not go back to the start at the end or outside a stretch: the user
    // has just put the thumb there, and the play begins exactly at that place.
    apply_playing_speed();
    enter_playing(play_from_thumb());
}

bool Tsound_bar::play_from_thumb()
{
    // After a failed seek nothing is started, so the recording cannot sound from a wrong place;
    // the caller passes the false on to enter_playing(), which closes the bar.
    return player_->SeekTo(std::min(thumb() * 100, recording().length_ms)) && player_->Play(false);
}

// A play that started makes this the playing bar; one that failed closes it.
void Tsound_bar::enter_playing(bool started)
{
    if (!started)
    {
        Stop_and_close();
        return;
    }
    start_timer();
    playing_ = true;
    current_bar = this;
    repaint_button();
}

void Tsound_bar::Pause()
{
    if (!opened_ || !playing_)
        return;
    // The player stops before its position is read, so the thumb shows where the sound really
    // ended. The player stays open and the bar stays the current one, so the next play goes on
    // without opening again.
    player_->Stop();
    stop_timer();
    take_player_position();
    draw_position();
    playing_ = false;
    repaint_button();
}

void Tsound_bar::Stop_and_close()
{
    if (!opened_)
        return;
    if (playing_)
        stop_timer();
    // The thumb is left alone: open_player() seeks to it the next time, so a bar closed by another
    // one later resumes where it was.
    player_->Close();
    opened_ = false;
    if (current_bar == this)
        current_bar = nullptr;
    playing_ = false;
    repaint_button();
}

void Tsound_bar::start_timer()
{
    if (timer_)
        timer_->start();
}

void Tsound_bar::stop_timer()
{
    if (timer_)
        timer_->stop();
}

bool Tsound_bar::timer_active() const
{
    return timer_ && timer_->isActive();
}

bool Tsound_bar::reached_end()
{
    // How the end shows depends on the player. With a maximum of 125 a cut part's own file has
    // ended at 124 and a CD's track file at 125, while for a track in the drive the player is
    // asked whether it still plays.
    switch (player_kind_)
    {
    case TPlayerKind::cut_part_file:
        return thumb() >= thumb_maximum() - 1;
    case TPlayerKind::sound_file:
        return thumb() >= thumb_maximum();
    case TPlayerKind::audio_cd_track:
        return !player_->IsPlaying();
    }
    return false;
}

void Tsound_bar::TimerTimer()
{
    // A message box inside the step lets the next ticks in.
    if (timer_busy_)
        return;
    const TBusy busy(timer_busy_);
    if (!opened_ || !player_->IsReady())
    {
        stop_timer();
        return;
    }
    take_player_position();
    draw_position();
    // Looked at before the recording's end: a stretch that reaches to the very end then pauses and
    // leaves the bar open, instead of closing it.
    if (reached_stretch_end())
    {
        Pause();
        return;
    }
    // A looping bar stays open at its end and keeps its timer, unless it was opened with a show
    // speed, which sets the loop aside.
    if (!reached_end() || (loop_ && !show_speed_))
        return;
    stop_timer();
    // The thumb goes back before the bar closes, as that is where the next opening seeks to.
    // Without the rewind it stays at the end, and Play() starts over from there.
    if (rewind_at_end_)
    {
        set_thumb(0);
        draw_position();
    }
    Stop_and_close();
}

// --- Keys and scrolling.

bool Tsound_bar::handle_key(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrow keys on the keypad carry this modifier and would otherwise fail the exact comparisons
    // below.
    modifiers &= ~Qt::KeypadModifier;
    // Speed keys are looked at first and so win over a seek with the same key.
    if (handle_speed_key(key, modifiers))
        return true;
    if (key == Qt::Key_Space && (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0)
    {
        // A click of the button leads to Toggle() like the mouse. Space with Shift counts too;
        // with Ctrl or Alt it is left to others.
        if (button_)
            button_->click();
        return true;
    }
    if (key == Qt::Key_S && modifiers == Qt::ShiftModifier)
    {
        show_sonogram();
        // Without the service the key counts as unused and goes on to the key target.
        return services_.show_sonogram != nullptr;
    }
    const std::optional<int> position = thumb_for_key(key, modifiers);
    if (!position)
        return false;
    move_thumb_to(*position);
    return true;
}

// Left and Right seek by a second (with Shift by five), Home and End go to the ends; Up, Down,
// Page Up and Page Down move the thumb only with Shift and otherwise move the list.
std::optional<int> Tsound_bar::thumb_for_key(int key, Qt::KeyboardModifiers modifiers) const
{
    // Compared as a whole, so Shift together with Ctrl or Alt is not Shift and gives no position.
    const bool shift = modifiers == Qt::ShiftModifier;
    if (!shift && modifiers != Qt::NoModifier)
        return std::nullopt;
    const int seek = shift ? SB_long_seek_tenths : SB_seek_tenths;
    switch (key)
    {
    case Qt::Key_Left:
        // May fall below 0, just as the others may pass the maximum; move_thumb_to() cuts the
        // position to the range.
        return thumb() - seek;
    case Qt::Key_Right:
        return thumb() + seek;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return thumb_maximum();
    default:
        break;
    }
    if (!shift)
        return std::nullopt;
    switch (key)
    {
    case Qt::Key_Up:
        return thumb() - small_step_;
    case Qt::Key_Down:
        return thumb() + small_step_;
    case Qt::Key_PageUp:
        return thumb() - large_step_;
    case Qt::Key_PageDown:
        return thumb() + large_step_;
    default:
        return std::nullopt;
    }
}

void Tsound_bar::move_thumb_to(int position)
{
    const bool was_playing = playing_;
    // Pausing comes before the thumb is set, because Pause() puts the thumb at the player's
    // position and would overwrite the new one. It also clears playing_, hence the copy above.
    if (was_playing)
        Pause();
    set_thumb(std::clamp(position, 0, thumb_maximum()));
    // set_thumb() keeps on_user_scroll() from running, so the text has to be renewed here.
    draw_position();
    // A bar that was not playing only moves its thumb; the player follows at the next play, which
    // seeks to it.
    if (was_playing)
        resume_at_thumb();
}

void Tsound_bar::on_user_scroll(bool finished)
{
    draw_position();
    // While the thumb is dragged only its text follows; the player moves when it is let go.
    if (!finished)
        return;
    if (playing_)
    {
        stop_timer();
        // Stopped directly and not through Pause(), which would pull the thumb back to the
        // player's old position and lose the user's scroll.
        player_->Stop();
        resume_at_thumb();
    }
    select_list_item();
    Focus();
}

QWidget* Tsound_bar::key_target() const
{
    return key_target_.data();
}

} // namespace velmora
