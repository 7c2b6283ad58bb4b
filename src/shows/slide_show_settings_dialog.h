#pragma once
// The dialog of the main window's "Show!" command: the kind of show (slides, sounds or both),
// how long a slide stays, whether the caption names the species, which recordings take part and
// the options between the sounds. The controls are placed from the widths of their texts.

#include "list/child_form.h"
#include "playlists/between_sounds_options.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora
{

class Tdata;
class TPlaySoundOptionsFrame;
class TRadioGroup;
class TVisibleSpeciesAndRecordings;

inline constexpr const char* DEMO_texts_section = "SHOW_SETTINGS_DB";
// What an empty or unreadable seconds box gives.
inline constexpr int DEMO_default_seconds_per_slide = 25;

// Items of the kind-of-show choice.
namespace show_kind
{
inline constexpr int slides_only = 0;
inline constexpr int sounds_only = 1;
inline constexpr int slides_and_sounds = 2;
} // namespace show_kind

class TDemoSettingsDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit TDemoSettingsDialog(QWidget* parent = nullptr);

    // Shows the settings; without species that have pictures for shows only sounds are offered.
    void Set(const TShowSettings& settings, const TBetweenSoundsOptions& options,
             bool slides_possible);
    // The settings as the dialog shows them.
    void Get(TShowSettings& settings, TBetweenSoundsOptions& options) const;
    // The choice of the kind of show was clicked: enables the controls that apply.
    void RadioGroup_show_typeClick();

    TRadioGroup* RadioGroup_show_type = nullptr;
    QGroupBox* GroupBox_slides = nullptr;
    QLabel* Label_show_each = nullptr;
    QLineEdit* Edit_seconds = nullptr;
    QLabel* Label_seconds = nullptr;
    QCheckBox* CheckBox_show_names = nullptr;
    QGroupBox* GroupBox_sounds = nullptr;
    TRadioGroup* RadioGroup_quality = nullptr;
    TPlaySoundOptionsFrame* PlaySoundOptionsFrame = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_cancel = nullptr;

  private:
    void create_controls();
    void lay_out();
    int lay_out_slides_group();
    int lay_out_sounds_group();
    int text_width(const QString& text) const;
};

// Shows the dialog modally on the settings and options; they change only on OK. The modal
// result.
int edit_show_settings(TDemoSettingsDialog& dialog, const Tdata& data,
                       const TVisibleSpeciesAndRecordings& visible, TShowSettings& settings,
                       TBetweenSoundsOptions& options);

// "Show!"'s dialog over the window, on its show settings and the between-sounds options of the
// show section: true on OK, when the options have been written.
bool edit_window_show_settings(TChildForm& window, TShowSettings& settings);

} // namespace velmora
