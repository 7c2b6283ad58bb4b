#pragma once
// The volume control: a small tool window of the main window, shown above it, with one vertical
// slider for the program's output volume (the top is loudest), and the options frame that shows
// or hides it. Its place, whether it shows, and the volume itself are kept in the settings.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QSlider;

namespace velmora
{

inline constexpr const char* VOL_text_section = "VOLUME CONTROL";
inline constexpr int VOL_text_count = 10;
inline constexpr const char* VOL_settings_frame_section = "VOLUME CONTROL SETTINGS FRAME";

// Section GENERAL.
inline constexpr const char* VOL_show_key = "Show Volume Control";
inline constexpr const char* VOL_coordinates_key = "Volume Control Coordinates";
// The volume the program plays at: 0 (silent) to 100 (full), default full.
inline constexpr const char* VOL_output_volume_key = "Output Volume";
inline constexpr int VOL_full_volume = 100;

// The slider's size; the window is as high, and as wide as its caption needs.
inline constexpr int VOL_width = 41;
inline constexpr int VOL_height = 153;

// The slider position (0 loudest, 100 silent) of a volume the output reports, and back.
inline constexpr int VOL_max_position = 100;
int VOL_position_of_volume(std::uint32_t volume, bool stereo);
std::uint32_t VOL_volume_of_position(int position);

// Sets the output volume from GENERAL/Output Volume (at start).
void VOL_apply_saved_volume();

class TVolume_control_form;
// The species lists' volume keys (direction 1 louder, -1 quieter; steps as the key counts
// them) moving the slider of the program's volume control; nothing while there is none.
std::function<void(int direction, int steps)>
VOL_volume_keys(const std::unique_ptr<TVolume_control_form>& volume_control);

class TVolume_control_form : public QWidget
{
    Q_OBJECT
  public:
    // Reads its place and, when the settings say so, initialises the device and shows itself
    // (once the main window shows). main_window: the window it belongs to and where Escape
    // sends the focus.
    explicit TVolume_control_form(QWidget* main_window = nullptr);
    ~TVolume_control_form() override;

    // Initialises the device and shows the window when that succeeds (once the main window
    // shows).
    void Show();
    // Moves the slider by steps down (quieter) or up (louder), within its range.
    void Step(int steps, bool quieter);
    // Reads the volume of the output into the slider; false (after the message) on an error.
    bool read_volume();
    void set_main_window(QWidget* main_window);

    // The slider's position: 0 the loudest (the top) to 100 the quietest.
    int position() const;
    void set_position(int position);
    QSlider* trackbar() const { return trackbar_; }
    bool stereo() const { return stereo_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    int caption_width() const;
    int frame_allowance() const;
    void read_place();
    void show_over_main_window();
    bool initialise_device();
    void set_volume(int position);
    void write_settings() const;
    void show_device_error(const std::string& function, int code) const;

    QSlider* trackbar_ = nullptr;
    std::string texts_[VOL_text_count];
    bool stereo_ = false;
    // Set while the program moves the slider, so only the user's moves set the volume.
    bool reading_ = false;
    QPointer<QWidget> main_window_;
    // Set while the window waits for the main window to show.
    bool shows_with_main_window_ = false;
    // Whether the window showed when the main window closed: the program closes every window
    // as it ends, so that is what the settings keep.
    std::optional<bool> shown_at_close_;
};

// The options frame: one check box that shows or hides the volume control.
class TFrameShowVolumeControl : public QWidget
{
    Q_OBJECT
  public:
    TFrameShowVolumeControl(TVolume_control_form& volume_control, QWidget* parent = nullptr);

    // The check box follows whether the window shows.
    void Load();
    // Shows or hides the window when the check box says otherwise.
    void Apply();

    QCheckBox* cb = nullptr;

  private:
    TVolume_control_form& volume_control_;
};

} // namespace velmora
