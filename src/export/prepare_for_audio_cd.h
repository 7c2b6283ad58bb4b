#pragma once
// A play list as a folder of numbered MP3 files, one per row holding its recording as many
// times as the row says, ready to be burnt to an audio CD by a CD-writing program.

#include "copying/progress_window.h"
#include "playlists/play_list_file.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace velmora
{

class TRecordingDescriptionService;

inline constexpr const char* PREP_texts_section = "PREPARE_FOR_AUDIO_CD";
inline constexpr const char* PREP_chooser_texts_section = "PREPARE_FOR_AUDIO_CD_SELECT_DIR_DIALOG";
inline constexpr const char* PREP_default_folder = "Prepared Audio CD";

struct TPrepareForAudioCDContext
{
    // The texts of the recordings' tags.
    const TRecordingDescriptionService& texts;
    // Lets the user choose the target folder, proposing the given one, among the file systems
    // with more than the given megabytes free; false when the user cancelled.
    std::function<bool(std::string& folder, int megabytes_needed)> choose_folder;
};

// The progress window: the file being made, a bar and a cancel button (also Escape).
class TPrepareProgressForm final : public TProgressWindow
{
    Q_OBJECT
  public:
    explicit TPrepareProgressForm(const std::string& caption, QWidget* parent = nullptr);
    void show_file(const std::string& text, int percent);
    bool cancelled() const { return cancelled_; }

    QLabel* label = nullptr;

  public slots:
    void reject() override { cancelled_ = true; }

  private:
    bool cancelled_ = false;
};

// The target-folder chooser with this command's texts, options to create the folder on OK after
// asking, and no help.
bool PREP_choose_target_folder(std::string& folder, int megabytes_needed);

// Megabytes the rows' sound files take, rounded, plus one (a file not found counts nothing).
int PREP_megabytes_needed(const std::vector<TPlayListInfo>& rows);
// "003" + the row's text + ".mp3" for row 3.
std::string PREP_file_name(int row_number, const std::string& row_text);

// The whole command for the rows of a play list and their texts in the list ("name # number");
// every outcome is told to the user.
void PREP_prepare_for_audio_cd(const std::vector<TPlayListInfo>& rows,
                               const std::vector<std::string>& row_texts,
                               const TPrepareForAudioCDContext& context);

} // namespace velmora
