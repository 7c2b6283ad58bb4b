#pragma once
// The between-sounds options as the user edits them: the pause after each sound and, in the
// editions with spoken names, whether the names are spoken, before or after the sounds, and the
// pause after a spoken name; the speed the sounds play at.

#include "playlists/between_sounds_options.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora
{

inline constexpr const char* BSO_frame_text_section = "PLAY_SOUND_OPTIONS_FRAME";

class TPlaySoundOptionsFrame : public QWidget
{
    Q_OBJECT
  public:
    explicit TPlaySoundOptionsFrame(QWidget* parent = nullptr);

    void Set(const TBetweenSoundsOptions& options);
    // An edit that is empty or holds no number gives 3 (the pause) or 1 (after a name).
    TBetweenSoundsOptions Get() const;
    void Enable(bool enabled);

    QLineEdit* Edit_seconds_between_sounds = nullptr;
    QCheckBox* CheckBox_tell_species_names = nullptr;
    QLineEdit* Edit_seconds_after_spoken_names = nullptr;
    QCheckBox* CheckBox_tell_names_afterwards = nullptr;
    // The speed the sounds play at (normal, 1/2, 1/4, 1/8) and whether it keeps the pitch.
    QComboBox* ComboBox_speed = nullptr;
    QCheckBox* CheckBox_keep_pitch = nullptr;

  private:
    QLineEdit* make_edit();

    QLabel* first_label_ = nullptr;
    QLabel* second_label_ = nullptr;
};

} // namespace velmora
