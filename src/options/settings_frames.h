#pragma once
// The settings page of the options dialog and its small frames: names, threatened-species
// marks, text size, systematic order, web pages, sound editor and the volume control's check
// box. Each frame shows the current values, collects them at OK (telling whether the species
// list must be built again), and the names and sound-editor frames put back at Cancel what they
// changed at once.

#include "data/visibility.h"
#include "web/web_browser_settings.h"

#include <QWidget>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velmora
{

class Tdata;
class TFrameOutputDevice;
class TFrameShowVolumeControl;
class TProgramChooser;
class TShowForm;
class TVolume_control_form;

inline constexpr const char* OPT_settings_frame_section = "SETTINGS FRAME";
inline constexpr const char* OPT_names_frame_section = "NAMES FRAME";
inline constexpr const char* OPT_orders_frame_section = "SYSTEMATIC ORDERS FRAME";
inline constexpr const char* OPT_browser_frame_section = "BROWSER SETTINGS FRAME";
inline constexpr const char* OPT_sound_editor_frame_section = "SOUND EDITOR PROGRAM FRAME";

// The names settings after a click, so that at least one kind of name shows and the main name
// is one that shows. clicked: which control changed.
enum class TNameClick
{
    other_language,
    scientific,
    main_scientific,
    main_other_language,
};
TNameSettings apply_name_click(TNameSettings names, TNameClick click, bool checked);

class TFrameNameSettings : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameNameSettings(QWidget* parent = nullptr);
    // Remembers the list's names and shows them; every click changes the list at once.
    void show_for(TShowForm& view);
    // Cancel: the remembered names again, when they differ.
    void restore();

    QGroupBox* gb = nullptr;
    QCheckBox* OtherLanguageCheckbox = nullptr;
    QCheckBox* ScientificCheckbox = nullptr;
    // The caption above the two main-name items, and the items as one choice.
    QLabel* main_language_caption = nullptr;
    QButtonGroup* rg_main_language = nullptr;
    // Item 0 beside the other-language check box (main = other language), item 1 beside the
    // scientific one (main = scientific).
    QRadioButton* main_item[2] = {};

  private:
    void clicked(TNameClick click, bool checked);
    void show_names(const TNameSettings& names);

    TShowForm* view_ = nullptr;
    TNameSettings remembered_;
    bool showing_ = false;
};

class TFrameTextSize : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameTextSize(QWidget* parent = nullptr);
    // The current height of the list font.
    void show_size();
    // A new size rebuilds the list fonts; true then.
    bool collect();

    QLabel* Label_label = nullptr;
    // The edit with its up-down arrows.
    QSpinBox* edit_control = nullptr;
};

class TFrameShowThreatenedStatuses : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameShowThreatenedStatuses(QWidget* parent = nullptr);
    void show_flag(bool show_threatened);
    // True when the flag changed; flag gets the new one.
    bool collect(bool& flag) const;

    QCheckBox* cb = nullptr;

  private:
    bool shown_ = false;
};

// The orders the collection offers, in order 1, 2, 3.
std::vector<int> OPT_offered_orders(const Tdata& data);

class TFrameSelectSystematicOrder : public QWidget
{
    Q_OBJECT
  public:
    TFrameSelectSystematicOrder(const Tdata& data, QWidget* parent = nullptr);
    // Hidden unless the collection offers more than one order.
    bool needed() const { return orders_.size() > 1; }
    void show_order(int order);
    // True when another order is chosen; order gets it (unchanged when none is chosen).
    bool collect(int& order) const;

    QGroupBox* rg = nullptr;
    QButtonGroup* items = nullptr;

  private:
    std::vector<int> orders_;
    int shown_ = 0;
};

class TFrameWebBrowserSettings : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameWebBrowserSettings(QWidget* parent = nullptr);
    void show_settings(const TWebBrowserSettings& settings);
    // Stores both settings in memory and in the settings file.
    void collect() const;

    QGroupBox* gb = nullptr;
    QCheckBox* CheckBox_use_integrated_browser = nullptr;
    QCheckBox* CheckBox_use_only_one_window = nullptr;
};

class TFrameSelectSoundEditorProgram : public QWidget
{
    Q_OBJECT
  public:
    TFrameSelectSoundEditorProgram(TProgramChooser& chooser, QWidget* parent = nullptr);
    // Remembers the program of the settings and shows it.
    void show_program();
    // "...": a chosen program is written at once.
    void choose();
    // Cancel: the remembered program is written back.
    void restore();
    const std::string& program() const { return program_; }

    QGroupBox* gb = nullptr;
    QLineEdit* edit_control = nullptr;
    QPushButton* Button_select_file = nullptr;

  private:
    TProgramChooser& chooser_;
    std::string program_;
    std::string remembered_;
};

// The settings page: the frames one below the other, in two columns when they need them.
class TFrameSettings : public QWidget
{
    Q_OBJECT
  public:
    // volume_control: none when the program has no volume window (no check box then).
    TFrameSettings(const Tdata& data, TProgramChooser& chooser,
                   TVolume_control_form* volume_control, QWidget* parent = nullptr);

    // Fills every frame for the window's list view.
    void show_for(TShowForm& view);
    // The frames in the order of the page.
    std::vector<QWidget*> frames() const;
    void place();
    // The page size, at least the given one, at which every frame fits.
    QSize needed_size(QSize page) const;

    TFrameNameSettings* names = nullptr;
    TFrameShowThreatenedStatuses* threatened = nullptr;
    TFrameTextSize* text_size = nullptr;
    TFrameSelectSystematicOrder* order = nullptr;
    TFrameWebBrowserSettings* web_browser = nullptr;
    TFrameSelectSoundEditorProgram* sound_editor = nullptr;
    TFrameShowVolumeControl* volume = nullptr;
    TFrameOutputDevice* output_device = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace velmora
