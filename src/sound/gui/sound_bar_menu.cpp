// The sound bar's context menu: the recording's information, the sound editor, the play list
// and the MP3 file; and the message at start-up when the system has no sound output.

#include "core/files.h"
#include "core/globals.h"
#include "core/gui/sound_editor.h"
#include "core/media_files.h"
#include "core/programs.h"
#include "core/settings.h"
#include "data/media_paths.h"
#include "platform/media_devices.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "sound/gui/sound_bar.h"
#include "sound/sound_streams.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace velmora
{

namespace
{

// Drops each '&', so "Sound &editor" becomes "Sound editor" and a doubled "&&" vanishes as well.
// Menu captions mark their shortcut letter with '&', which a dialog's caption would show as it
// stands.
std::string without_accelerator(const std::string& caption)
{
    std::string text;
    std::copy_if(caption.begin(), caption.end(), std::back_inserter(text),
                 [](char c) { return c != '&'; });
    return text;
}

// Milliseconds as seconds with one decimal.
std::string seconds_text(int ms)
{
    return SB_seconds_text(SB_tenths(ms), 1);
}

std::string editor_error_text()
{
    const std::string address = GLB_read_ini_string(
        GLB_general_section, SB_sound_editor_web_address_key, SB_default_sound_editor_web_address);
    return "Either the sound editing program is not present, or its file name is incorrect.\n"
           "If you are looking for a good program: Syntrillium Software's Cool Edit 2000 is "
           "excellent.\n"
           "A free demo version can be downloaded from their website <" +
           address +
           ">.\n"
           "If the file name is incorrect: please correct it in the Options dialog.";
}

} // namespace

// Sets the enabled state of the items that depend on the bar's services and recording, then has
// prepare_speed_menu do the same for speed and loop.
void Tsound_bar::prepare_menu()
{
    // The item opens the play list window when it is not showing.
    menu_item(3)->setEnabled(static_cast<bool>(services_.add_to_play_list));
    // The service is tested first, so the recording's file is not looked at when nothing could
    // make the MP3.
    menu_item(4)->setEnabled(services_.make_mp3 && can_make_mp3());
    prepare_speed_menu();
}

// The path examined is that of the recording's own file, so a recording without one is turned down
// before the path is asked for.
bool Tsound_bar::can_make_mp3()
{
    if (!has_own_file())
        return false;
    return MP3_source_of(recording_own_file_path(recording()), true) != TMP3Source::none;
}

// A recording with a file gives one line with its path. One from an audio CD gives the disc's
// label, the track, the offset when above zero and the length, then the track's file if the disc
// was copied.
std::string Tsound_bar::info_text() const
{
    const Tcutpart& rec = recording();
    if (rec.is_file)
        return texts_[8] + ": " + path_as_text(recording_own_file_path(rec));
    std::string text;
    // The disc can be null: the label is then an empty pair of quotes, and the line about the hard
    // disk is left out.
    const TaudioCD* cd = rec.audio_cd;
    text = texts_[9] + " \"" + (cd ? cd->label : std::string()) + "\"\n" + texts_[10] + " " +
           std::to_string(rec.cd_track);
    if (rec.cd_offset_ms > 0)
        text += ", " + texts_[11] + " " + seconds_text(rec.cd_offset_ms) + " " + texts_[12];
    text += ", " + texts_[13] + " " + seconds_text(rec.length_ms) + " " + texts_[12] + ".";
    if (cd && cd->copied_to_hard_disk)
        text += "\n" + texts_[14] + " '" + find_audio_cd_track_file(*cd, rec.cd_track) + "'.";
    return text;
}

void Tsound_bar::show_info()
{
    GLB_message(info_text(), mb::ok);
}

void Tsound_bar::open_in_sound_editor()
{
    if (!has_own_file())
        return;
    std::string program = GLB_sound_editing_program();
    if (!GLB_is_file(program))
        GLB_message(texts_[21] + " " + path_as_text(program) + "\n" + texts_[22],
                    mb::icon_exclamation);
    // Declared outside the branch because chooser points into it for as long as the loop below
    // runs.
    std::unique_ptr<TQtProgramChooser> dialog;
    TProgramChooser* chooser = services_.program_chooser;
    if (!chooser)
    {
        dialog = std::make_unique<TQtProgramChooser>(button_.data());
        chooser = dialog.get();
    }
    // Asks again until the program is an existing file; giving up returns the focus to the bar and
    // starts nothing.
    while (!GLB_is_file(program))
    {
        if (!choose_sound_editor(*chooser, without_accelerator(texts_[2]), program))
        {
            Focus();
            return;
        }
    }
    const std::string file = find_recording_file(recording());
    // With no file found for the recording the editor is not started, but the focus still returns
    // to the bar.
    if (!file.empty())
    {
        TRunOptions options;
        options.maximized = GLB_maximize_sound_editing_program();
        if (!GLB_run_program(program, {file}, options))
            GLB_message_with_caption(editor_error_text(), SB_editor_error_caption,
                                     mb::icon_exclamation);
    }
    Focus();
}

void Tsound_bar::add_to_play_list()
{
    // The button is needed too, since its window is handed to the service.
    if (services_.add_to_play_list && button_)
        services_.add_to_play_list(*button_->window(), *item_, recording_number_);
}

// Checks only for the service; whether the recording is suitable is decided by can_make_mp3 when
// the menu is prepared.
void Tsound_bar::make_mp3()
{
    if (services_.make_mp3)
        services_.make_mp3(*item_, description_);
}

void SB_tell_if_no_sound_output()
{
    if (!GLB_has_sound_output())
        GLB_message(SB_text(0), mb::icon_stop);
}

} // namespace velmora
