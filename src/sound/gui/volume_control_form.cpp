#include "sound/gui/volume_control_form.h"

#include "core/globals.h"
#include "core/gui/accessible_names.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/output_volume.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

constexpr std::uint32_t full_channel = 65535;
constexpr int tick_interval = 10;
constexpr int page_step = 10;

QRect screen_rect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

std::string text(const std::string* texts, int line)
{
    return texts[line - 1];
}

} // namespace

// Averages the two channels of a stereo device and turns the result round: 45874 in both words
// gives 100 - 69.999, rounded to position 30. For a mono device the sum is not halved, so a value
// in the low word alone still spans the whole range.
int VOL_position_of_volume(std::uint32_t volume, bool stereo)
{
    double value = static_cast<double>(volume & 0xFFFF) + static_cast<double>(volume >> 16);
    if (stereo)
        value /= 2;
    return static_cast<int>(std::lround(100.0 - 100.0 * value / full_channel));
}

std::uint32_t VOL_volume_of_position(int position)
{
    // Clamping first keeps the subtraction from going below zero ahead of the unsigned cast.
    // Position 30 gives 70 * 65535 / 100 = 45874, rounded down, and VOL_position_of_volume rounds
    // that back to 30.
    const std::uint32_t channel =
        static_cast<std::uint32_t>(100 - std::clamp(position, 0, 100)) * full_channel / 100;
    return channel * 65537u; // the same on both channels
}

void VOL_apply_saved_volume()
{
    const int volume = std::clamp(
        GLB_read_ini_integer(GLB_general_section, VOL_output_volume_key, VOL_full_volume), 0,
        VOL_full_volume);
    // The setting counts loudness and the function wants a position, so a saved 70 is passed as
    // 30.
    GLB_set_output_volume(VOL_volume_of_position(VOL_full_volume - volume));
}

std::function<void(int direction, int steps)>
VOL_volume_keys(const std::unique_ptr<TVolume_control_form>& volume_control)
{
    // Captures the owning pointer by reference, not the form, so the keys follow a form created or
    // destroyed later; the unique_ptr itself must outlive the returned function.
    return [&volume_control](int direction, int steps)
    {
        if (volume_control)
            volume_control->Step(steps, direction < 0);
    };
}

TVolume_control_form::TVolume_control_form(QWidget* main_window)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    set_main_window(main_window);
    for (int i = 0; i < VOL_text_count; ++i)
        texts_[i] = GLB_textfile().get_line(VOL_text_section, i + 1);
    setWindowTitle(to_qstring(text(texts_, 1)));

    trackbar_ = new QSlider(Qt::Vertical, this);
    GLB_set_accessible_name(*trackbar_, accessible_text::volume);
    trackbar_->setObjectName(QStringLiteral("trackbar"));
    trackbar_->setRange(0, VOL_max_position);
    trackbar_->setSingleStep(1);
    trackbar_->setPageStep(page_step);
    trackbar_->setTickPosition(QSlider::TicksBothSides);
    trackbar_->setTickInterval(tick_interval);
    // The slider's own value is the loudness, so that the part below the handle is the one
    // highlighted; position 0, the loudest, is at the top and the Up key makes it louder.
    // The window is as wide as its caption and close button need, the slider in its middle.
    const int width = std::max(VOL_width, caption_width());
    trackbar_->setGeometry((width - VOL_width) / 2, 0, VOL_width, VOL_height);
    setFixedSize(width, VOL_height);
    connect(trackbar_, &QSlider::valueChanged, this,
            [this](int value)
            {
                if (!reading_)
                    set_volume(VOL_max_position - value);
            });

    read_place();
    VOL_apply_saved_volume();
    // Another program may have changed the volume while this one was in the background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state)
            {
                if (state == Qt::ApplicationActive && isVisible())
                    read_volume();
            });
    if (GLB_read_ini_bool(GLB_general_section, VOL_show_key, true) && initialise_device())
        show_over_main_window();
    if (!isVisible() && !shows_with_main_window_)
        GLB_write_ini_bool(GLB_general_section, VOL_show_key, false);
}

TVolume_control_form::~TVolume_control_form()
{
    write_settings();
}

int TVolume_control_form::caption_width() const
{
    QFont caption_font = font();
    caption_font.setBold(true);
    // Beside the caption the frame shows the window's icon and close button, each about a
    // caption high, and a margin at each end.
    return QFontMetrics(caption_font).horizontalAdvance(windowTitle()) + 6 * frame_allowance();
}

int TVolume_control_form::frame_allowance() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

// A place that is not two whole numbers is the screen's top right corner, clear of the centre
// where dialogs and boxes open, with room for the frame; the window always fits on the screen
// to the right and below.
void TVolume_control_form::read_place()
{
    const QRect screen = screen_rect();
    std::string value = GLB_read_ini_string(GLB_general_section, VOL_coordinates_key, "");
    const std::string first = GLB_cut_first_item(value);
    bool x_error = false;
    bool y_error = false;
    int x = GLB_string_to_int(first, 0, x_error);
    int y = GLB_string_to_int(value, 0, y_error);
    if (x_error || y_error)
    {
        x = screen.width() - width() - frame_allowance();
        y = 2 * frame_allowance();
    }
    move(std::min(screen.width() - width(), x), std::min(screen.height() - height(), y));
}

void TVolume_control_form::show_device_error(const std::string& function, int code) const
{
    std::string error;
    if (!GLB_output_error_text(code, error) || error.empty())
        error = "No Error Text could be found";
    GLB_message(text(texts_, 2) + " '" + function + "()'.\n" + error, mb::icon_stop);
}

bool TVolume_control_form::initialise_device()
{
    TOutputDeviceCaps caps;
    if (const int code = GLB_output_device_caps(caps); code != 0)
    {
        show_device_error("waveOutGetDevCaps", code);
        return false;
    }
    stereo_ = caps.channels == 2;
    return caps.supports_volume && read_volume();
}

bool TVolume_control_form::read_volume()
{
    std::uint32_t volume = 0;
    if (const int code = GLB_get_output_volume(volume); code != 0)
    {
        show_device_error("waveOutGetVolume", code);
        return false;
    }
    // setValue emits valueChanged at once. Unguarded, reading left 65535 and right 0 as position
    // 50 would write 32767 back to both channels and lose the balance.
    reading_ = true;
    set_position(VOL_position_of_volume(volume, stereo_));
    reading_ = false;
    return true;
}

void TVolume_control_form::set_volume(int position)
{
    GLB_set_output_volume(VOL_volume_of_position(position));
}

void TVolume_control_form::set_main_window(QWidget* main_window)
{
    if (main_window_)
        main_window_->removeEventFilter(this);
    main_window_ = main_window;
    if (main_window_)
        main_window_->installEventFilter(this);
}

bool TVolume_control_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == main_window_ && event->type() == QEvent::Close)
        shown_at_close_ = isVisible() || shows_with_main_window_;
    // Shown once the main window is on the screen, the window lies above it, with or without a
    // window manager.
    if (watched == main_window_ && event->type() == QEvent::Show && shows_with_main_window_)
        QMetaObject::invokeMethod(this, &TVolume_control_form::show_over_main_window,
                                  Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TVolume_control_form::showEvent(QShowEvent* event)
{
    // A tool window of the main window: the window manager keeps it above the main window but
    // below the program's dialogs, instead of on top of everything.
    QWindow* owner = main_window_ ? main_window_->window()->windowHandle() : nullptr;
    if (QWindow* own = windowHandle(); own && owner != own)
        own->setTransientParent(owner);
    QWidget::showEvent(event);
}

void TVolume_control_form::show_over_main_window()
{
    shows_with_main_window_ = main_window_ && !main_window_->isVisible();
    if (shows_with_main_window_)
        return;
    show();
    raise();
}

void TVolume_control_form::Show()
{
    if (initialise_device())
        show_over_main_window();
}

void TVolume_control_form::Step(int steps, bool quieter)
{
    // Position grows towards silence, so quieter adds. reading_ is false here, so the slider's
    // signal carries the change to the output; at either end the value stays the same and nothing
    // is sent.
    const int change = steps * trackbar_->singleStep();
    set_position(position() + (quieter ? change : -change));
}

int TVolume_control_form::position() const
{
    return VOL_max_position - trackbar_->value();
}

void TVolume_control_form::set_position(int position)
{
    trackbar_->setValue(VOL_max_position - std::clamp(position, 0, VOL_max_position));
}

void TVolume_control_form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
    {
        QWidget::keyPressEvent(event);
        return;
    }
    if (main_window_)
    {
        main_window_->activateWindow();
        main_window_->raise();
    }
    event->accept();
}

void TVolume_control_form::write_settings() const
{
    const TIniWriteBatch settings;
    GLB_write_ini_bool(GLB_general_section, VOL_show_key,
                       shown_at_close_.value_or(isVisible() || shows_with_main_window_));
    GLB_write_ini_string(GLB_general_section, VOL_coordinates_key,
                         std::to_string(x()) + "," + std::to_string(y()));
    // The program sets both channels alike: the left one says how loud it plays.
    std::uint32_t volume = 0;
    if (GLB_get_output_volume(volume) == 0)
        GLB_write_ini_integer(
            GLB_general_section, VOL_output_volume_key,
            static_cast<int>(std::lround(100.0 * (volume & 0xFFFF) / full_channel)));
}

TFrameShowVolumeControl::TFrameShowVolumeControl(TVolume_control_form& volume_control,
                                                 QWidget* parent)
    : QWidget(parent), volume_control_(volume_control)
{
    cb = new QCheckBox(to_qstring(GLB_textfile().get_line(VOL_settings_frame_section, 1)), this);
    cb->setObjectName(QStringLiteral("cb"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cb);
    layout->addStretch();
}

void TFrameShowVolumeControl::Load()
{
    cb->setChecked(volume_control_.isVisible());
}

void TFrameShowVolumeControl::Apply()
{
    // Compared with the real visibility, so applying an unchanged box neither opens the device nor
    // hides anything.
    if (cb->isChecked() == volume_control_.isVisible())
        return;
    if (cb->isChecked())
        volume_control_.Show();
    else
        volume_control_.hide();
}

} // namespace velmora
