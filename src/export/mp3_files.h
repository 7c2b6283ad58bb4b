#pragma once
// Recordings as stand-alone MP3 files: the name of a recording's file, the one folder a run
// writes them to, and the making of one file with its tag (also repeated, for audio CDs).

#include "export/audio_cd_stretch.h"

#include <string>

namespace velmora
{

struct Tcupaitem;
struct TMP3TagTexts;
struct TRecordingTexts;
class TRecordingDescriptionService;

// The 1-based place of the item in its species' item chain (0 when it is not on it).
int MP3_position_in_species(const Tcupaitem& item);
// The species name, " #" and the item's place in its species: the file name without ".mp3".
std::string MP3_recording_name(const Tcupaitem& item, const TRecordingDescriptionService& texts);
// A text of the collection as a name in a folder: UTF-8, with every separator replaced, so a
// name always stays a name inside its folder.
std::string MP3_file_name_part(const std::string& text);

// The tag of the recording's MP3 file, from the texts the list gives for it.
TMP3TagTexts MP3_tag_texts(const Tcupaitem& item, const TRecordingTexts& texts);

// Writes the recording's audio, repeated to play `repetitions` times, with its tag to the
// output path (replaced whole or not at all). The recording's own file must be an MP3 file or a
// WAVE file holding MP3 data, or the recording a stretch of an audio CD (encoded, read as
// MP3_audio_cd_stretch reads it from the cd source); false when it cannot be made, every problem
// of a file shown.
bool MP3_make_file(const Tcupaitem& item, int repetitions, const std::string& output_path,
                   const TRecordingDescriptionService& texts, const TAudioCdSource& cd = {});

// The folder the MP3 files of this program run go to: the first file made asks for it (the
// default folder under the user's documents, created when the user agrees); later files use it.
class TMP3FileMaker
{
  public:
    enum class TResult
    {
        made,
        failed,    // failure text names the recording
        cancelled, // the user cancelled the folder question: nothing made, nothing to report
    };

    // Makes the MP3 file of one recording. Interactive: a recording that cannot be made is
    // explained in a message; in a batch run only the failure text tells.
    TResult MakeOne(const Tcupaitem& item, bool interactive, std::string& failure_text,
                    const TRecordingDescriptionService& texts);

    // Empty until a file was made.
    const std::string& output_folder() const { return output_folder_; }
    // Why the last MakeOne failed, in the words an interactive one shows; empty after a success
    // and when the failure was shown already.
    const std::string& failure_reason() const { return failure_reason_; }

  private:
    bool settle_output_folder();

    std::string output_folder_;
    std::string failure_reason_;
};

inline constexpr const char* MP3_folder_purpose_known =
    "you can store your mp3 files for this CD- or DVD-ROM";
inline constexpr const char* MP3_folder_purpose_default =
    "you can store your mp3 files for this DVD-ROM";

} // namespace velmora
