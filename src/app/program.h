#pragma once
// The program: what start-up makes, as members in the order start-up makes them. run() is the
// start-up order, one named step a line; the members go in reverse order when the program object
// goes, and that is the shut-down order. startup.cpp holds the order and the steps up to the
// windows; program_windows.cpp the steps that make the windows and wire what they share.

#include "app/command_line.h"
#include "big_picture/big_picture_form.h"
#include "copying/target_folder_chooser.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "export/mp3_files.h"
#include "list/list_sonograms.h"
#include "list/small_pictures.h"
#include "list/top_forms.h"
#include "options/audio_cd_frames.h"
#include "platform/folder_dialog.h"
#include "platform/messages.h"
#include "playlists/play_list_dialogs.h"
#include "shows/show_clock.h"
#include "shows/show_runner.h"
#include "sonogram/gui/sonogram_selections.h"
#include "sonogram/gui/sonogram_strip_pictures.h"
#include "sonogram/sonogram_service.h"
#include "sound/gui/sound_bar.h"

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

class QApplication;
class QObject;

namespace velmora
{

class TChildForm;
struct TChildFormContext;
class TFindInShowStringsDialog;
class TInstanceLock;
class TOptionsForm;
class TPlayListForm;
struct TPlayListFormContext;
struct TQuizContext;
struct TSlideShowContext;
struct TSoundShowContext;
class TVolume_control_form;
class TWebBrowsers;
class Taudio_CD_key_checker;
class Tdata;
class Ttextfile_handler;

// The collection goes with the program, and its memory goes back to the system with the
// process: freeing it object by object would only make the end slow on a large collection.
// Sanitizer builds free it, so that their leak check stays clean.
struct TCollectionAtProgramEnd
{
    void operator()(Tdata* data) const;
};

// The shut-down part of a start-up step: what it holds runs when the member goes, so in reverse
// order of the steps. Empty until the step has run.
class TShutDownStep
{
  public:
    TShutDownStep() = default;
    TShutDownStep(const TShutDownStep&) = delete;
    TShutDownStep& operator=(const TShutDownStep&) = delete;
    ~TShutDownStep()
    {
        if (step_)
            step_();
    }

    void set(std::function<void()> step) { step_ = std::move(step); }

  private:
    std::function<void()> step_;
};

// Who answers the program's boxes and dialogs: a person, or the automation switches. The global
// services point at them until they go.
struct TProgramDialogs
{
    std::unique_ptr<TMessages> messages;
    std::unique_ptr<TFolderDialog> folder_dialog;
    std::unique_ptr<TTargetFolderChooser> target_folder_chooser;
    // None: the desktop's file dialogs.
    std::unique_ptr<TPlayListDialogs> play_list_dialogs;
    // Takes the dialogs out of the global services before they go.
    TShutDownStep uninstall;
};

class TProgram
{
  public:
    // argc and argv as QApplication left them (without the switches it took).
    TProgram(int argc, char** argv, QApplication& app);
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    // Shut-down: the members go in reverse order of start-up, and the settings written while
    // they go replace the settings file once.
    ~TProgram();

    // Start-up, the message loop while the primary window is open; returns the exit code.
    int run();

  private:
    // The steps up to the windows (startup.cpp).
    void read_command_line();
    void install_dialogs();
    void find_settings_file();
    void load_text_file();
    void read_edition_file();
    void use_audio_cd_images();
    void make_audio_cd_checker();
    void load_collection();
    void follow_base_directory_changes();
    void tell_if_no_sound_output();
    void settle_base_directory();
    void make_list_fonts();
    void name_application();
    bool check_single_instance();
    void set_window_icon();

    // The windows (program_windows.cpp).
    void make_window_context();
    void connect_sonograms();
    void read_big_picture_settings();
    void connect_list_actions();
    void connect_disc_commands();
    void connect_mp3_files();
    void make_play_list_context();
    void connect_shows();
    void make_primary_window();
    void connect_prepare_for_audio_cd();
    void connect_play_list_exports();
    void install_web_browsers();
    void connect_options();
    void make_find_dialog();
    void make_play_list_window();
    void make_volume_control();
    void make_options_window();
    void publish_media_player();
    void run_primary_window();

    int argc_;
    char** argv_;
    QApplication& app_;

    // Made or filled by the steps, in their order (beside each, its step); the plain members
    // have nothing to do when they are made and are there from the start. They go in reverse.
    TCommandLine command_line_;                               // read_command_line
    TProgramDialogs dialogs_;                                 // install_dialogs
    std::unique_ptr<Ttextfile_handler> texts_;                // load_text_file
    TShutDownStep forget_text_file_;                          // load_text_file
    std::unique_ptr<Taudio_CD_key_checker> audio_cd_checker_; // make_audio_cd_checker
    // Begun when the program goes; it ends, and the settings file is replaced, once the
    // collection's settings are written.
    std::optional<TIniWriteBatch> shut_down_settings_;
    std::unique_ptr<Tdata, TCollectionAtProgramEnd> data_; // load_collection
    TShutDownStep write_audio_cd_settings_;                // load_collection
    TShutDownStep forget_base_directory_changes_;          // follow_base_directory_changes
    Ttop_forms top_forms_;                                 // the open main windows, none yet
    TShutDownStep write_base_directory_settings_;          // settle_base_directory
    TShutDownStep write_text_size_;                        // make_list_fonts
    std::unique_ptr<TInstanceLock> lock_;                  // check_single_instance

    // What the windows share, and the windows.
    TSoundBarServices sound_bar_services_;              // make_window_context, ...
    std::string disc_in_drive_;                         // connect_disc_commands
    std::unique_ptr<TChildFormContext> window_context_; // make_window_context
    TSmallPictureCache small_pictures_;                 // make_window_context
    // The sonograms: one service on worker threads, its results delivered on this thread.
    TSonogramService sonogram_service_;                       // connect_sonograms
    std::unique_ptr<TSonogramDelivery> sonogram_delivery_;    // connect_sonograms
    TSonogramSelections sonogram_selections_;                 // connect_sonograms
    std::unique_ptr<TListSonograms> sonograms_;               // connect_sonograms
    TBigPictureShared big_pictures_;                          // read_big_picture_settings
    TShutDownStep write_big_picture_settings_;                // read_big_picture_settings
    TMP3FileMaker mp3_files_;                                 // connect_mp3_files
    std::unique_ptr<TPlayListFormContext> play_list_context_; // make_play_list_context
    TSteadyShowClock show_clock_;                             // connect_shows
    TShowRandom show_random_{std::random_device{}()};         // connect_shows
    std::unique_ptr<TSoundShowContext> show_context_;         // connect_shows
    std::unique_ptr<TSlideShowContext> slide_show_context_;   // connect_shows
    std::unique_ptr<TQuizContext> quiz_context_;              // connect_shows
    std::unique_ptr<TChildForm> main_window_;                 // make_primary_window
    std::unique_ptr<TWebBrowsers> web_browsers_;              // install_web_browsers
    TShutDownStep forget_web_browsers_;                       // install_web_browsers
    TQtProgramChooser program_chooser_;                       // connect_options
    TQtCdImageChooser image_chooser_;                         // connect_options
    std::unique_ptr<TFindInShowStringsDialog> find_dialog_;   // make_find_dialog
    // Owned by the main window; none in a copy that ends at once.
    TPlayListForm* play_list_ = nullptr; // make_play_list_window
    // The main window's; none in a copy that ends at once.
    std::unique_ptr<TVolume_control_form> volume_control_; // make_volume_control
    std::unique_ptr<TOptionsForm> options_form_;           // make_options_window
    // The program as the desktop's media player; none without a session bus.
    std::unique_ptr<QObject> media_player_; // publish_media_player
};

} // namespace velmora
