#include "app/startup.h"

#include "app/program.h"
#include "app/settings_location.h"
#include "copying/target_folder_chooser.h"
#include "copying/target_folder_dialog.h"
#include "core/base_directory.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/text_file_choice.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "list/child_form.h"
#include "list/find_dialog.h"
#include "options/options_form.h"
#include "pictures/resource_icons.h"
#include "platform/audio_output.h"
#include "platform/automated_messages.h"
#include "platform/cd_drive.h"
#include "platform/gui/qt_folder_dialog.h"
#include "platform/gui/qt_messages.h"
#include "platform/instance_lock.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "playlists/play_list_form.h"
#include "quiz/quiz_form.h"
#include "shows/slide_show.h"
#include "shows/sound_show.h"
#include "sound/gui/volume_control_form.h"
#include "sound/players.h"
#include "web/web_engine.h"
#include "web/web_pages.h"

#include <QApplication>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

namespace
{

constexpr const char* text_file_key = "Text File";

// The box of the out-of-memory end, in the language of the text file once it is read.
std::string out_of_memory_text;

// The play list's open and save dialogs answered by the automation.
class TAutomatedPlayListDialogs final : public TPlayListDialogs
{
  public:
    explicit TAutomatedPlayListDialogs(TAutomatedMessages& answers) : answers_(answers) {}
    std::optional<std::string> open_file(const std::string& title,
                                         const std::string& folder) override
    {
        return answers_.choose_file(title, folder);
    }
    std::optional<std::string> save_file(const std::string& title, const std::string& folder,
                                         const std::string&) override
    {
        return answers_.choose_file(title, folder);
    }

  private:
    TAutomatedMessages& answers_;
};

// The CD images that stand in for drives, as the settings name them (";" between them).
std::vector<std::string> audio_cd_images()
{
    return CD_parse_image_list(GLB_read_ini_string(GLB_general_section, CD_images_key, ""));
}

std::string instance_lock_name()
{
    return std::string("Velmora Mutex") + GLB_edition().title + " " + GLB_edition().version;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_FREES_AT_END 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VELMORA_FREES_AT_END 1
#endif
#endif

void TCollectionAtProgramEnd::operator()(Tdata* data) const
{
#if defined(VELMORA_FREES_AT_END)
    delete data;
#else
    (void)data;
#endif
}

TProgram::TProgram(int argc, char** argv, QApplication& app) : argc_(argc), argv_(argv), app_(app)
{
}

// Shut-down, in reverse order of start-up: the members go from the options window back to the
// dialogs, the windows before the services they use. What they write from here on, from the
// options window's page to the collection's audio CDs, replaces the settings file once, when
// shut_down_settings_ goes; the global services are cleared as their owners go.
TProgram::~TProgram()
{
    shut_down_settings_.emplace();
}

int TProgram::run()
{
    read_command_line();
    install_dialogs();
    find_settings_file();
    load_text_file();
    read_edition_file();
    // The area schemes need no start-up.
    use_audio_cd_images();
    make_audio_cd_checker();
    load_collection();
    follow_base_directory_changes();
    // The text sections of the windows' modules are read when their windows are made.
    tell_if_no_sound_output();
    settle_base_directory();
    make_list_fonts();
    name_application();
    const bool go_on = check_single_instance();
    set_window_icon();

    // The windows; the main window's closing writes every window's settings and ends the loop.
    make_window_context();
    connect_sonograms();
    read_big_picture_settings();
    connect_list_actions();
    connect_disc_commands();
    connect_mp3_files();
    make_play_list_context();
    connect_shows();
    make_primary_window();
    connect_prepare_for_audio_cd();
    install_web_browsers();
    connect_options();
    make_find_dialog();
    if (go_on)
        make_play_list_window();
    // A copy that ends at once shows no volume window.
    if (go_on)
        make_volume_control();
    make_options_window();
    if (go_on)
        publish_media_player();
    if (go_on)
        run_primary_window();
    return 0;
}

// The switches; what is wrong with them is said on the error output.
void TProgram::read_command_line()
{
    const std::vector<std::string> arguments(argv_ + 1, argv_ + argc_);
    command_line_ = parse_command_line(arguments);
    for (const auto& error : command_line_.errors)
        std::cerr << "velmora: " << error << '\n';
}

void TProgram::install_dialogs()
{
    dialogs_.uninstall.set(
        []
        {
            CPY_set_target_folder_chooser(nullptr);
            GLB_set_folder_dialog(nullptr);
            GLB_set_messages(nullptr);
        });
    if (command_line_.automated())
    {
        auto automated = std::make_unique<TAutomatedMessages>(command_line_.messages_log,
                                                              command_line_.answers_file);
        GLB_set_messages(automated.get());
        GLB_set_folder_dialog(automated.get());
        dialogs_.play_list_dialogs = std::make_unique<TAutomatedPlayListDialogs>(*automated);
        dialogs_.messages = std::move(automated);
        return;
    }
    dialogs_.messages = std::make_unique<TQtMessages>();
    dialogs_.folder_dialog = std::make_unique<TQtFolderDialog>();
    dialogs_.target_folder_chooser = std::make_unique<TQtTargetFolderChooser>(nullptr);
    GLB_set_messages(dialogs_.messages.get());
    GLB_set_folder_dialog(dialogs_.folder_dialog.get());
    CPY_set_target_folder_chooser(dialogs_.target_folder_chooser.get());
}

// The program's and the working folder, and the settings file: beside the program, or in the
// user's configuration folder.
void TProgram::find_settings_file()
{
    GLB_set_start_directories(argc_ > 0 && argv_[0] ? argv_[0] : "");
    const std::string settings = settings_file_location(GLB_program_directory());
    GLB_set_settings_file(settings, os::is_on_cd_rom(settings));
}

void TProgram::load_text_file()
{
    texts_ = GLB_read_text_file(GLB_read_ini_string(GLB_general_section, text_file_key, ""),
                                GLB_edition_in_edition_file());
    GLB_set_textfile(texts_.get());
    forget_text_file_.set([] { GLB_set_textfile(nullptr); });
    GLB_set_message_caption(texts_->get_line("MESSAGES_CAPTION", 1));
    out_of_memory_text = texts_->get_line("OUT_OF_MEMORY", 1);
}

void TProgram::read_edition_file()
{
    identify_edition();
}

void TProgram::use_audio_cd_images()
{
    CD_set_image_list(audio_cd_images());
    // The sound output chosen in the options; one that is gone plays on the default.
    TAudioOutput::instance().choose_device(
        GLB_read_ini_string(GLB_general_section, AUDIO_output_device_key, ""));
}

void TProgram::make_audio_cd_checker()
{
    audio_cd_checker_ = std::make_unique<Taudio_CD_key_checker>();
}

// With the wait cursor; the collection's audio-CD settings are written when it goes.
void TProgram::load_collection()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    data_.reset(velmora::load_collection().release());
    QApplication::restoreOverrideCursor();
    write_audio_cd_settings_.set([this] { data_->write_audio_cd_settings(); });
}

// A base directory chosen while the program runs makes the collection forget its media state.
void TProgram::follow_base_directory_changes()
{
    GLB_set_base_directory_changed_handler([this] { data_->reset_cached_media_state(); });
    forget_base_directory_changes_.set([] { GLB_set_base_directory_changed_handler(nullptr); });
}

void TProgram::tell_if_no_sound_output()
{
    SB_tell_if_no_sound_output();
}

// The base directory from the settings; at shut-down it is written back.
void TProgram::settle_base_directory()
{
    velmora::settle_base_directory(GLB_edition_file_folder());
    write_base_directory_settings_.set(write_base_directory_settings);
}

// The list fonts, from the text size of the settings; at shut-down the size they were made for
// is written back.
void TProgram::make_list_fonts()
{
    GLB_list_fonts();
    write_text_size_.set([] { write_text_size(GLB_list_fonts()); });
}

void TProgram::name_application()
{
    QApplication::setApplicationName(QString::fromLatin1(GLB_application_title));
}

// True when start-up may go on: no other copy of this edition and version runs, or the user
// wants a second one.
bool TProgram::check_single_instance()
{
    lock_ = std::make_unique<TInstanceLock>(instance_lock_name());
    if (!lock_->already_existed())
        return true;
    const auto& texts = GLB_textfile();
    const std::string question =
        texts.get_line("OTHER_INSTANCE", 1) + "\n" + texts.get_line("OTHER_INSTANCE", 2);
    return GLB_message(question, mb::yes_no | mb::icon_question) == mb::id_yes;
}

void TProgram::set_window_icon()
{
    QApplication::setWindowIcon(icon_from_resource(PIC_window_icon));
}

int run_program(int argc, char** argv)
{
    WEB_prepare_engine();
    QApplication app(argc, argv);
    // Outside the try: the out-of-memory box goes through the program's dialogs, and the fatal
    // end leaves without the shut-down, as every fatal error does.
    TProgram program(argc, argv, app);
    try
    {
        return program.run();
    }
    catch (const std::bad_alloc&)
    {
        GLB_fatal_error(out_of_memory_text.empty() ? std::string("Out of memory!")
                                                   : out_of_memory_text);
    }
}

} // namespace velmora
