#include "sonogram/gui/sonogram_window.h"

#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "sonogram/gui/sonogram_selections.h"
#include "sonogram/gui/sonogram_strip_pictures.h"
#include "sound/gui/sound_bar.h"
#include "sound/gui/sound_bar_speed.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora
{

namespace
{

constexpr int playhead_interval_ms = 40;
constexpr int smallest_drag = 3;
constexpr double smallest_top_hz = 500;

QString text(int line)
{
    return to_qstring(SONV_text(line));
}

std::string number_text(double value, int decimals)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A ruler's step: 1, 2 or 5 times a power of ten, at least the given amount.
double ruler_step(double at_least)
{
    const double power = std::pow(10.0, std::floor(std::log10(std::max(at_least, 1e-6))));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= at_least)
            return power * factor;
    return power * 10;
}

// A menu item's caption without its keyboard mark, for a combo box.
QString without_mark(const std::string& caption)
{
    QString plain = to_qstring(caption);
    for (int i = 0; i < plain.size(); ++i)
        if (plain[i] == QLatin1Char('&'))
            plain.remove(i, 1); // "&&" leaves one "&"
    return plain;
}

} // namespace

class TSonogramCanvas : public QWidget
{
  public:
    explicit TSonogramCanvas(TSonogramWindow& window) : QWidget(&window), window_(window)
    {
        setMouseTracking(true);
        setMinimumSize(240, 120);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        window_.paint_canvas(painter);
    }
    void resizeEvent(QResizeEvent*) override { window_.canvas_resized(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window_.canvas_pressed(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        window_.canvas_moved(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window_.canvas_released(event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        event->accept();
        const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0)
            window_.canvas_wheel(event->position().toPoint(), notches, event->modifiers());
    }

  private:
    TSonogramWindow& window_;
};

TSonogramWindow::TSonogramWindow(const Tcupaitem& recording, const std::string& title,
                                 TSonogramWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), recording_(recording), title_(title),
      services_(std::move(services)), settings_(TSonogramViewSettings::read())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(text(2) + QStringLiteral(" - ") + to_qstring(title_));
    stretch_.high_hz = settings_.strip_khz(recording_.species) * 1000.0;
    build_controls();
    resize(900, 420);
    playhead_timer_ = new QTimer(this);
    playhead_timer_->setInterval(playhead_interval_ms);
    connect(playhead_timer_, &QTimer::timeout, this, &TSonogramWindow::follow_playhead);
    playhead_timer_->start();
    take_sonogram();
}

TSonogramWindow::~TSonogramWindow() = default;

void TSonogramWindow::build_controls()
{
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    colours_ = new QComboBox(this);
    for (int line = 6; line <= 9; ++line)
        colours_->addItem(text(line));
    colours_->setCurrentIndex(static_cast<int>(settings_.colours));
    gain_ = new QSpinBox(this);
    gain_->setRange(0, 80);
    gain_->setValue(settings_.gain_db);
    range_ = new QSpinBox(this);
    range_->setRange(10, 150);
    range_->setValue(settings_.range_db);
    auto* save = new QPushButton(text(4), this);
    build_loop_actions();
    auto* loop_button = new QToolButton(this);
    loop_button->setDefaultAction(loop_action_);
    controls->addWidget(loop_button);
    build_speed_controls(*controls);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(text(5), this));
    controls->addWidget(colours_);
    controls->addWidget(new QLabel(text(10), this));
    controls->addWidget(gain_);
    controls->addWidget(new QLabel(text(11), this));
    controls->addWidget(range_);
    controls->addStretch();
    controls->addWidget(save);
    layout->addLayout(controls);
    canvas_ = new TSonogramCanvas(*this);
    canvas_->setContextMenuPolicy(Qt::ActionsContextMenu);
    canvas_->addAction(loop_action_);
    canvas_->addAction(end_loop_action_);
    layout->addWidget(canvas_, 1);
    scroll_bar_ = new QScrollBar(Qt::Horizontal, this);
    layout->addWidget(scroll_bar_);
    readout_ = new QLabel(this);
    layout->addWidget(readout_);

    connect(colours_, &QComboBox::currentIndexChanged, this,
            [this](int index) { set_colours(static_cast<TSonogramColours>(index)); });
    connect(gain_, &QSpinBox::valueChanged, this,
            [this](int value)
            {
                settings_.gain_db = value;
                settings_changed();
            });
    connect(range_, &QSpinBox::valueChanged, this,
            [this](int value)
            {
                settings_.range_db = value;
                settings_changed();
            });
    connect(save, &QPushButton::clicked, this, &TSonogramWindow::choose_and_save);
    connect(scroll_bar_, &QScrollBar::valueChanged, this,
            [this](int value)
            {
                if (value == static_cast<int>(stretch_.first_column / stretch_.columns_per_pixel))
                    return;
                scroll_to_column(value * stretch_.columns_per_pixel);
            });
}

void TSonogramWindow::build_loop_actions()
{
    // The key is the window's own (keyPressEvent); the menu shows it after the tab.
    loop_action_ = new QAction(text(20) + QStringLiteral("\tL"), this);
    loop_action_->setIconText(without_mark(SONV_text(20))); // the button's, without the key
    connect(loop_action_, &QAction::triggered, this, [this] { loop_selection(); });
    end_loop_action_ = new QAction(to_qstring(SB_speed_text(9)) + QStringLiteral("\tEsc"), this);
    connect(end_loop_action_, &QAction::triggered, this,
            [this]
            {
                if (Tsound_bar* b = bar())
                    SONV_end_loop(*b);
                update_loop_actions();
            });
    update_loop_actions();
}

void TSonogramWindow::build_speed_controls(QLayout& row)
{
    auto* label = new QLabel(to_qstring(SB_speed_text(1)), this);
    speed_ = new QComboBox(this);
    for (int line = 2; line <= 5; ++line)
        speed_->addItem(without_mark(SB_speed_text(line)));
    label->setBuddy(speed_);
    keep_pitch_ = new QCheckBox(to_qstring(SB_speed_text(6)), this);
    row.addWidget(label);
    row.addWidget(speed_);
    row.addWidget(keep_pitch_);
    show_speed();
    connect(speed_, &QComboBox::currentIndexChanged, this, &TSonogramWindow::speed_chosen);
    connect(keep_pitch_, &QCheckBox::toggled, this, &TSonogramWindow::speed_chosen);
}

Tsound_bar* TSonogramWindow::bar() const
{
    return services_.bar ? services_.bar() : nullptr;
}

void TSonogramWindow::show_speed()
{
    const TPlaybackSpeed speed = SB_chosen_speed();
    const QSignalBlocker block_speed(speed_);
    const QSignalBlocker block_pitch(keep_pitch_);
    for (int i = 0; i < static_cast<int>(std::size(SB_offered_divisors)); ++i)
        if (SB_offered_divisors[i] == speed.divisor)
            speed_->setCurrentIndex(i);
    keep_pitch_->setChecked(speed.mode == TPlaybackMode::keep_pitch);
}

void TSonogramWindow::speed_chosen()
{
    const int index =
        std::clamp(speed_->currentIndex(), 0, static_cast<int>(std::size(SB_offered_divisors)) - 1);
    const TPlaybackSpeed speed{SB_offered_divisors[index], keep_pitch_->isChecked()
                                                               ? TPlaybackMode::keep_pitch
                                                               : TPlaybackMode::tape};
    // Through the bar, which plays on at it; without one the choice waits in the settings.
    if (Tsound_bar* b = bar())
        b->choose_speed(speed);
    else
        SB_choose_speed(speed);
}

bool TSonogramWindow::loop_selection()
{
    Tsound_bar* b = bar();
    const bool looped = b && services_.selections && SONV_loop_selection(*b, *services_.selections);
    update_loop_actions();
    canvas_->update();
    return looped;
}

void TSonogramWindow::update_loop_actions()
{
    Tsound_bar* b = bar();
    loop_action_->setEnabled(b && services_.selections && services_.selections->of(recording_));
    end_loop_action_->setEnabled(b && b->loop());
    // The loop's shade follows the bar's loop, however it was set or ended.
    const std::optional<TSoundBarLoop> loop = b ? b->loop() : std::nullopt;
    if (loop != shown_loop_)
    {
        shown_loop_ = loop;
        if (canvas_)
            canvas_->update();
    }
}

void TSonogramWindow::set_colours(TSonogramColours colours)
{
    settings_.colours = colours;
    if (colours_->currentIndex() != static_cast<int>(colours))
        colours_->setCurrentIndex(static_cast<int>(colours));
    settings_changed();
}

void TSonogramWindow::settings_changed()
{
    // The strips keep their other settings; the colours, gain and range are shared.
    TSonogramViewSettings kept = TSonogramViewSettings::read();
    kept.colours = settings_.colours;
    kept.gain_db = settings_.gain_db;
    kept.range_db = settings_.range_db;
    kept.write();
    if (services_.pictures)
        services_.pictures->forget_pictures();
    picture_.setColorTable(SONV_colour_table(settings_));
    canvas_->update();
}

QSize TSonogramWindow::sonogram_size() const
{
    return QSize(std::max(1, canvas_->width() - SONV_frequency_ruler_width),
                 std::max(1, canvas_->height() - SONV_time_ruler_height));
}

void TSonogramWindow::take_sonogram()
{
    if (!sonogram_ && services_.pictures)
    {
        sonogram_ = services_.pictures->sonogram(recording_);
        if (sonogram_)
        {
            levels_ = std::make_unique<TSonogramLevels>(sonogram_);
            fit_to_width();
        }
    }
    redraw();
}

void TSonogramWindow::fit_to_width()
{
    stretch_.first_column = 0;
    stretch_.columns_per_pixel =
        std::max(1.0 / 16, static_cast<double>(sonogram_->columns) / sonogram_size().width());
    fitted_ = true;
}

void TSonogramWindow::canvas_resized()
{
    // Until the user zooms, the whole recording fills the width.
    if (sonogram_ && fitted_)
        fit_to_width();
    take_sonogram();
}

double TSonogramWindow::total_seconds() const
{
    return sonogram_ ? sonogram_->columns * sonogram_->seconds_per_column : 0;
}

void TSonogramWindow::redraw()
{
    if (sonogram_)
    {
        const double visible = stretch_.columns_per_pixel * sonogram_size().width();
        stretch_.first_column =
            std::clamp(stretch_.first_column, 0.0, std::max(0.0, sonogram_->columns - visible));
        picture_ = levels_->picture(stretch_, sonogram_size(), SONV_colour_table(settings_));
    }
    update_scroll_bar();
    canvas_->update();
}

void TSonogramWindow::update_scroll_bar()
{
    if (!sonogram_)
        return;
    const int pixels = static_cast<int>(std::ceil(sonogram_->columns / stretch_.columns_per_pixel));
    const QSignalBlocker block(scroll_bar_);
    scroll_bar_->setRange(0, std::max(0, pixels - sonogram_size().width()));
    scroll_bar_->setPageStep(sonogram_size().width());
    scroll_bar_->setSingleStep(std::max(1, sonogram_size().width() / 10));
    scroll_bar_->setValue(static_cast<int>(stretch_.first_column / stretch_.columns_per_pixel));
}

void TSonogramWindow::zoom_time(bool in, int around_x)
{
    if (!sonogram_)
        return;
    const int x =
        around_x >= 0 ? around_x - SONV_frequency_ruler_width : sonogram_size().width() / 2;
    const double column = stretch_.first_column + x * stretch_.columns_per_pixel;
    const double widest =
        std::max(1.0, static_cast<double>(sonogram_->columns) / sonogram_size().width());
    // Down to single columns, which then spread over up to 16 pixels each.
    stretch_.columns_per_pixel =
        std::clamp(stretch_.columns_per_pixel * (in ? 0.5 : 2.0), 1.0 / 16, widest);
    fitted_ = stretch_.columns_per_pixel == widest;
    stretch_.first_column = column - x * stretch_.columns_per_pixel;
    redraw();
}

void TSonogramWindow::zoom_frequency(bool in)
{
    const double highest = SON_sample_rate / 2.0;
    stretch_.high_hz = std::clamp(stretch_.high_hz * (in ? 0.5 : 2.0), smallest_top_hz, highest);
    redraw();
}

void TSonogramWindow::scroll_to_column(double column)
{
    stretch_.first_column = column;
    redraw();
}

double TSonogramWindow::seconds_at(int x) const
{
    if (!sonogram_)
        return 0;
    const double column =
        stretch_.first_column + (x - SONV_frequency_ruler_width + 0.5) * stretch_.columns_per_pixel;
    return std::clamp(column, 0.0, static_cast<double>(sonogram_->columns)) *
           sonogram_->seconds_per_column;
}

double TSonogramWindow::hz_at(int y) const
{
    const int height = sonogram_size().height();
    const double share = 1.0 - (y + 0.5) / height;
    return stretch_.low_hz + std::clamp(share, 0.0, 1.0) * (stretch_.high_hz - stretch_.low_hz);
}

int TSonogramWindow::ms_at(int x) const
{
    return static_cast<int>(std::lround(seconds_at(x) * 1000));
}

int TSonogramWindow::x_of_ms(int ms) const
{
    if (!sonogram_ || sonogram_->seconds_per_column <= 0)
        return -1;
    const double column = ms / 1000.0 / sonogram_->seconds_per_column;
    return SONV_frequency_ruler_width +
           static_cast<int>(
               std::floor((column - stretch_.first_column) / stretch_.columns_per_pixel));
}

std::string TSonogramWindow::readout_at(QPoint point) const
{
    if (!sonogram_ || point.x() < SONV_frequency_ruler_width ||
        point.y() >= sonogram_size().height())
        return {};
    const double seconds = seconds_at(point.x());
    const double hz = hz_at(point.y());
    const int column =
        std::min(sonogram_->columns - 1, static_cast<int>(seconds / sonogram_->seconds_per_column));
    const int bin = std::clamp(static_cast<int>(std::lround(hz / sonogram_->hz_per_bin)), 0,
                               sonogram_->bins - 1);
    const TSonogramParams params;
    const double db = params.floor_db * (1.0 - sonogram_->level(column, bin) / 255.0);
    return SONV_text(12) + " " + number_text(seconds, 3) + " " + SONV_text(13) + "   " +
           SONV_text(14) + " " + number_text(hz / 1000, 2) + " " + SONV_text(15) + "   " +
           SONV_text(16) + " " + number_text(db, 0) + " " + SONV_text(17);
}

void TSonogramWindow::paint_rulers(QPainter& painter, QPoint origin, QSize size) const
{
    painter.save();
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    // Frequencies, left of the sonogram.
    const QRect unit(0, origin.y(), origin.x() - 7, metrics.height());
    const double span = stretch_.high_hz - stretch_.low_hz;
    const double khz_step = ruler_step(span / 1000 / std::max(1, size.height() / 28));
    for (double khz = 0; khz * 1000 <= stretch_.high_hz + 1; khz += khz_step)
    {
        const int y =
            origin.y() + size.height() -
            static_cast<int>(std::lround((khz * 1000 - stretch_.low_hz) / span * size.height()));
        painter.drawLine(origin.x() - 5, y, origin.x() - 1, y);
        // The unit stands at the top: a number there would be drawn over it.
        const QRect label(0, y - 8, origin.x() - 7, 16);
        if (label.top() >= unit.bottom())
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(khz, 'g', 4));
    }
    painter.drawText(unit, Qt::AlignRight, text(15));
    // Seconds, below it.
    if (sonogram_)
    {
        const double seconds_per_pixel = stretch_.columns_per_pixel * sonogram_->seconds_per_column;
        const double step = ruler_step(seconds_per_pixel * 70);
        const double first = stretch_.first_column * sonogram_->seconds_per_column;
        const int y = origin.y() + size.height();
        for (double s = std::ceil(first / step) * step;
             s <= first + seconds_per_pixel * size.width(); s += step)
        {
            const int x =
                origin.x() + static_cast<int>(std::lround((s - first) / seconds_per_pixel));
            painter.drawLine(x, y, x, y + 4);
            const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
            painter.drawText(QRect(x - 40, y + 4, 80, metrics.height()), Qt::AlignHCenter,
                             QString::number(s, 'f', decimals) + QStringLiteral(" ") + text(13));
        }
    }
    painter.restore();
}

void TSonogramWindow::paint_canvas(QPainter& painter) const
{
    painter.fillRect(canvas_->rect(), Qt::white);
    const QPoint origin(SONV_frequency_ruler_width, 0);
    const QSize size = sonogram_size();
    if (picture_.isNull() || !sonogram_)
        painter.fillRect(QRect(origin, size), QColor(246, 246, 246));
    else
        paint_sonogram(painter, origin);
    SONV_paint_stretches(painter, QRect(origin, size),
                         services_.selections ? services_.selections->of(recording_) : std::nullopt,
                         bar(), [this](int ms) { return x_of_ms(ms); });
    if (playhead_x_ >= origin.x())
        painter.fillRect(QRect(playhead_x_, 0, 1, size.height()), SONV_playhead_colour);
    paint_rulers(painter, origin, size);
}

void TSonogramWindow::paint_sonogram(QPainter& painter, QPoint origin) const
{
    painter.drawImage(origin, picture_);
    if (!sonogram_->cut_short)
        return;
    const double end_column = sonogram_->decodable_columns - stretch_.first_column;
    const int end_x = static_cast<int>(std::floor(end_column / stretch_.columns_per_pixel));
    SONV_paint_data_end(painter, QRect(origin, picture_.size()), origin.x() + end_x);
}

QImage TSonogramWindow::picture_with_rulers() const
{
    const QSize size = sonogram_size();
    QImage image(size.width() + SONV_frequency_ruler_width,
                 size.height() + SONV_time_ruler_height + SONV_title_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(QRect(SONV_frequency_ruler_width, 0, size.width(), SONV_title_height),
                     Qt::AlignLeft | Qt::AlignVCenter, to_qstring(title_));
    const QPoint origin(SONV_frequency_ruler_width, SONV_title_height);
    if (!picture_.isNull() && sonogram_)
        paint_sonogram(painter, origin);
    paint_rulers(painter, origin, size);
    return image;
}

bool TSonogramWindow::save_picture(const std::string& path) const
{
    return picture_with_rulers().save(path_to_qstring(path), "PNG");
}

void TSonogramWindow::choose_and_save()
{
    const std::string suggested = title_ + ".png";
    std::optional<std::string> path;
    if (services_.choose_file)
        path = services_.choose_file(*this, suggested);
    else
    {
        const QString chosen = QFileDialog::getSaveFileName(this, text(18), to_qstring(suggested),
                                                            QStringLiteral("PNG (*.png)"));
        if (!chosen.isEmpty())
            path = path_from_qstring(chosen);
    }
    if (path && !save_picture(*path))
        GLB_message(SONV_text(19) + " \"" + *path + "\".", mb::icon_exclamation);
}

void TSonogramWindow::canvas_pressed(QPoint point)
{
    press_ = point;
    dragging_ = false;
}

void TSonogramWindow::canvas_moved(QPoint point, bool button_down)
{
    readout_->setText(to_qstring(readout_at(point)));
    if (!button_down || !press_ || !services_.selections)
        return;
    if (!dragging_ && std::abs(point.x() - press_->x()) < smallest_drag)
        return;
    dragging_ = true;
    services_.selections->select(recording_, ms_at(press_->x()), ms_at(point.x()));
    update_loop_actions();
    canvas_->update();
}

void TSonogramWindow::canvas_released(QPoint point)
{
    if (!press_)
        return;
    const bool was_drag = dragging_;
    press_.reset();
    dragging_ = false;
    if (was_drag || point.x() < SONV_frequency_ruler_width)
        return;
    if (Tsound_bar* b = bar())
        b->seek_to_ms(ms_at(point.x()));
}

void TSonogramWindow::canvas_wheel(QPoint point, int notches, Qt::KeyboardModifiers modifiers)
{
    const bool in = notches > 0;
    if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier))
        zoom_frequency(in);
    else if (modifiers & Qt::ControlModifier)
        zoom_time(in, point.x());
    else
        scroll_bar_->setValue(scroll_bar_->value() - notches * scroll_bar_->singleStep());
}

void TSonogramWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom_time(true);
        return;
    case Qt::Key_Minus:
        zoom_time(false);
        return;
    case Qt::Key_PageUp:
        zoom_frequency(false);
        return;
    case Qt::Key_PageDown:
        zoom_frequency(true);
        return;
    case Qt::Key_L:
        if (event->modifiers() == Qt::NoModifier)
        {
            loop_selection();
            return;
        }
        break;
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_K:
        // The bar's speed keys, as on the bar.
        if (Tsound_bar* b = bar(); b && b->handle_key(event->key(), event->modifiers()))
        {
            show_speed();
            return;
        }
        break;
    case Qt::Key_Escape:
        // First the loop ends, as on the bar; then the selection goes.
        if (Tsound_bar* b = bar(); b && SONV_end_loop(*b))
        {
            update_loop_actions();
            return;
        }
        if (services_.selections && services_.selections->of(recording_))
        {
            services_.selections->clear(recording_);
            update_loop_actions();
            canvas_->update();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TSonogramWindow::changeEvent(QEvent* event)
{
    // The speed may have been chosen on the bar meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        show_speed();
    QWidget::changeEvent(event);
}

void TSonogramWindow::closeEvent(QCloseEvent* event)
{
    playhead_timer_->stop();
    QWidget::closeEvent(event);
}

void TSonogramWindow::follow_playhead()
{
    if (!sonogram_)
        take_sonogram();
    update_loop_actions();
    Tsound_bar* b = bar();
    // The bar's audible position is the recording's own time at any speed.
    const int x = b && b->IsPlaying() ? x_of_ms(b->audible_ms()) : -1;
    if (x == playhead_x_)
        return;
    // Only the old and the new column are painted again.
    const int height = sonogram_size().height();
    if (playhead_x_ >= 0)
        canvas_->update(playhead_x_, 0, 1, height);
    playhead_x_ = x;
    if (playhead_x_ >= 0)
        canvas_->update(playhead_x_, 0, 1, height);
}

} // namespace velmora
