#pragma once
// The options dialog of the main windows: the settings page, the area page (editions with an
// area scheme) and the audio-CD page (collections with audio CDs not on the disc). Names change
// the window's list at once; everything else takes effect at OK, and the window's list is built
// again only when something that it shows changed. One dialog serves the whole run.

#include "core/settings.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTabWidget;

namespace velmora
{

class Tdata;
class TChildForm;
class TCdImageChooser;
class TFrameAudioCDsSettings;
class TFrameSelectAreaForOptions;
class TFrameSettings;
class TProgramChooser;
class TVolume_control_form;

inline constexpr const char* OPT_last_page_key = "Last accessed tab page in options dialog";

struct TOptionsFormContext
{
    const Tdata& data;
    // Asks for the sound editing program and for CD images.
    TProgramChooser& program_chooser;
    TCdImageChooser& image_chooser;
    // None: no volume window, so no check box for it.
    TVolume_control_form* volume_control = nullptr;
};

class TOptionsForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TOptionsForm(const TOptionsFormContext& context, QWidget* parent = nullptr);
    // Writes the page that was showing last.
    ~TOptionsForm() override;

    // Shows the dialog for the window; the modal result (QDialog::Accepted for OK).
    int run_options(TChildForm& window);
    // The CD drive chosen for audio CDs, 1-based (the number of drives while the choice is
    // hidden).
    int audio_cd_drive_index() const;

    QTabWidget* page_control() const { return pages_; }
    TFrameSettings* settings_page() const { return settings_; }
    TFrameSelectAreaForOptions* area_page() const { return area_; }
    TFrameAudioCDsSettings* audio_cd_page() const { return audio_cds_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  public slots:
    void accept() override;

  private:
    void place_buttons();
    // The dialog as large as its largest page needs, the settings page's columns included.
    void fit_pages();
    // At OK: whether the list must be built again.
    bool collect(TChildForm& window, bool& show_threatened, int& order);
    void rebuild(TChildForm& window, bool show_threatened, int order);

    const TOptionsFormContext context_;
    QTabWidget* pages_ = nullptr;
    TFrameSettings* settings_ = nullptr;
    TFrameSelectAreaForOptions* area_ = nullptr;
    TFrameAudioCDsSettings* audio_cds_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int area_index_ = -1;
    int audio_cd_index_ = -1;
    TChildForm* window_ = nullptr;
    // The window's set of available audio CDs as the dialog changes it.
    TByteSet available_;
};

} // namespace velmora
