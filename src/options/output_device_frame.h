#pragma once
// The frame of the settings page that chooses the sound output: the desktop's default first,
// then the playback devices of the sound driver, kept by name; below, the device that plays.

#include <QWidget>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;

namespace velmora
{

inline constexpr const char* OPT_sound_output_frame_section = "SOUND OUTPUT FRAME";

class TFrameOutputDevice : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameOutputDevice(QWidget* parent = nullptr);
    // The devices offered now, the chosen one selected (the default when it is gone).
    void show_choice();
    // The selected device: empty for the default.
    std::string selected() const;
    // Stores the choice in the settings file and gives it to the sound output.
    void collect() const;

    QGroupBox* gb = nullptr;
    QComboBox* devices = nullptr;
    QLabel* playing = nullptr;

  private:
    void show_playing();
};

} // namespace velmora
