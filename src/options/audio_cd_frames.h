#pragma once
// The audio-CD page of the options dialog: which drive plays the audio CDs, the CD images that
// stand in for drives, and one row per audio CD that is not on the disc (owned, copied to the
// hard disk, and the folder of that copy).

#include "core/settings.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace velmora
{

class Tdata;
struct TaudioCD;

inline constexpr const char* OPT_audio_cds_frame_section = "AUDIO CDS FRAME";
inline constexpr const char* OPT_audio_cd_player_frame_section = "AUDIO CD PLAYER FRAME";
inline constexpr const char* OPT_my_audio_cds_frame_section = "MY AUDIO CDS FRAME";
// The common captions: OK, Cancel and Help.
inline constexpr const char* OPT_globs_section = "QL_GLOBS";
inline constexpr int OPT_ok_line = 4;
inline constexpr int OPT_cancel_line = 6;
inline constexpr int OPT_help_line = 7;
// The help page of the audio-CD settings.
inline constexpr int OPT_audio_cds_help_topic = 103;

// Asks the user for the file of a CD image; behind an interface so tests can answer.
class TCdImageChooser
{
  public:
    virtual ~TCdImageChooser() = default;
    virtual std::optional<std::string> choose_image(const std::string& title) = 0;
};

class TQtCdImageChooser final : public TCdImageChooser
{
  public:
    explicit TQtCdImageChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> choose_image(const std::string& title) override;

  private:
    QWidget* parent_;
};

// The image file to keep for a chosen file: a CUE sheet, NRG or TOC file as it is, a BIN file
// as the CUE sheet beside it. None when the file is none of these, is not a readable plain
// file, or its path holds the ";" that separates the images in the settings.
std::optional<std::string> OPT_usable_cd_image(const std::string& path);

class TFrameChooseAudioCDPlayer : public QWidget
{
    Q_OBJECT
  public:
    explicit TFrameChooseAudioCDPlayer(QWidget* parent = nullptr);
    // One item per drive (the optical drives, then the images); the setting's item chosen (the
    // first when the setting names no drive). Hidden with fewer than two drives.
    void show_drives();
    int drive_count() const { return drive_count_; }
    // 1-based; the number of drives while the choice is hidden.
    int drive_index() const;
    // Writes the choice while it is offered.
    void collect() const;

    QGroupBox* rg = nullptr;
    QButtonGroup* items = nullptr;

  private:
    int drive_count_ = 0;
};

// The CD images that stand in for drives: added through a file dialog and removed, each change
// written to the settings at once.
class TFrameAudioCDImages : public QWidget
{
    Q_OBJECT
  public:
    TFrameAudioCDImages(TCdImageChooser& chooser, QWidget* parent = nullptr);
    void show_images();
    // False (after the message) when the chosen file cannot be used.
    bool add_image();
    // The image of the selected row.
    void remove_image();

    QGroupBox* gb = nullptr;
    QListWidget* images = nullptr;
    QPushButton* Button_add = nullptr;
    QPushButton* Button_remove = nullptr;

  signals:
    void images_changed();

  private:
    void store(std::vector<std::string> list);

    TCdImageChooser& chooser_;
};

class TFrameSelectAudioCDs : public QWidget
{
    Q_OBJECT
  public:
    TFrameSelectAudioCDs(const Tdata& data, QWidget* parent = nullptr);
    bool needed() const { return !rows_.empty(); }
    // The rows from the set of available CDs and the CDs' records.
    void show_set(const TByteSet& available);
    // False (after a message for each) when a CD marked as copied has no folder.
    bool check() const;
    // Writes the rows into the set and the records; true when the set changed.
    bool collect(TByteSet& available) const;
    // "..." of a row (0-based).
    void choose_folder(int row);
    // "Copy to hard disk..." of a row: the copy's folder chosen and the row marked when it was
    // copied.
    void copy_to_hard_disk(int row);
    // The drive the audio CDs are copied from (the drive chosen for playing them).
    std::function<std::string()> drive_of_copies;
    void place_rows();
    // The least size at which the headers, the help button and the rows do not overlap.
    QSize needed_size() const;

    struct TRow
    {
        TaudioCD* cd = nullptr;
        QCheckBox* owned = nullptr;
        QLabel* label = nullptr;
        QCheckBox* on_hard_disk = nullptr;
        QPushButton* folder = nullptr;
        QPushButton* copy = nullptr;
    };
    const std::vector<TRow>& rows() const { return rows_; }

    QWidget* panel = nullptr;
    QLabel* first_header = nullptr;
    QLabel* second_header = nullptr;
    QPushButton* help_button = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<TRow> rows_;
    TByteSet shown_;
};

class TFrameAudioCDsSettings : public QWidget
{
    Q_OBJECT
  public:
    TFrameAudioCDsSettings(const Tdata& collection, TCdImageChooser& chooser,
                           QWidget* parent = nullptr);
    bool needed() const { return cds->needed(); }
    void show_set(const TByteSet& available);
    bool check() const { return cds->check(); }
    // The drive choice, then the rows; true when the set changed.
    bool collect(TByteSet& available) const;
    void place();
    // The page size at which its frames and rows fit.
    QSize needed_size() const;

    TFrameChooseAudioCDPlayer* player = nullptr;
    TFrameAudioCDImages* image_files = nullptr;
    TFrameSelectAudioCDs* cds = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace velmora
