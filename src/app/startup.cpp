#include "app/startup.h"

#include "app/command_line.h"
#include "app/settings_location.h"
#include "big_picture/big_picture_form.h"
#include "big_picture/big_picture_panels.h"
#include "copying/copy_to_hard_disk.h"
#include "copying/target_folder_dialog.h"
#include "core/base_directory.h"
#include "core/edition.h"
#include "core/file_search.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "core/text_file_choice.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "data/load_collection.h"
#include "export/make_all_mp3_files_form.h"
#include "export/mp3_files.h"
#include "export/prepare_for_audio_cd.h"
#include "intro/about_audio_cd_form.h"
#include "intro/about_form.h"
#include "intro/introduction_form.h"
#include "intro/threatened_status_explication_form.h"
#include "list/child_form.h"
#include "list/find_dialog.h"
#include "list/list_sonograms.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/small_pictures.h"
#include "list/sound_bars.h"
#include "list/top_forms.h"
#include "maps/localities_map_form.h"
#include "maps/map_form.h"
#include "options/audio_cd_frames.h"
#include "options/options_form.h"
#include "panels/person_form.h"
#include "pictures/resource_icons.h"
#include "platform/automated_messages.h"
#include "platform/cd_drive.h"
#include "platform/gui/qt_folder_dialog.h"
#include "platform/gui/qt_messages.h"
#include "platform/gui/qt_text.h"
#include "platform/instance_lock.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "playlists/play_list_form.h"
#include "shows/show_clock.h"
#include "shows/slide_show.h"
#include "shows/slide_show_settings_dialog.h"
#include "shows/sound_show.h"
#include "shows/what_was_that.h"
#include "sonogram/gui/sonogram_selections.h"
#include "sonogram/gui/sonogram_window.h"
#include "sound/gui/sound_bar.h"
#include "sound/gui/volume_control_form.h"
#include "sound/players.h"
#include "web/link_opener.h"
#include "web/web_browser_settings.h"
#include "web/web_engine.h"
#include "web/web_pages.h"

#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace velmora
{

namespace
{

constexpr const char* text_file_key = "Text File";

// Who answers the program's boxes and dialogs: a person, or the automation switches.
// The play list's open and save dialogs answered by the automation.
class AutomatedPlayListDialogs final : public TPlayListDialogs
{
  public:
    explicit AutomatedPlayListDialogs(TAutomatedMessages& answers) : answers_(answers) {}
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

struct Dialogs
{
    std::unique_ptr<TMessages> messages;
    std::unique_ptr<TFolderDialog> folder_dialog;
    std::unique_ptr<TTargetFolderChooser> target_folder_chooser;
    // None: the desktop's file dialogs.
    std::unique_ptr<TPlayListDialogs> play_list_dialogs;
};

Dialogs install_dialogs(const TCommandLine& options)
{
    Dialogs dialogs;
    if (options.automated())
    {
        auto automated =
            std::make_unique<TAutomatedMessages>(options.messages_log, options.answers_file);
        GLB_set_messages(automated.get());
        GLB_set_folder_dialog(automated.get());
        dialogs.play_list_dialogs = std::make_unique<AutomatedPlayListDialogs>(*automated);
        dialogs.messages = std::move(automated);
        return dialogs;
    }
    dialogs.messages = std::make_unique<TQtMessages>();
    dialogs.folder_dialog = std::make_unique<TQtFolderDialog>();
    dialogs.target_folder_chooser = std::make_unique<TQtTargetFolderChooser>(nullptr);
    GLB_set_messages(dialogs.messages.get());
    GLB_set_folder_dialog(dialogs.folder_dialog.get());
    CPY_set_target_folder_chooser(dialogs.target_folder_chooser.get());
    return dialogs;
}

void set_up_core_globals(const char* argv0)
{
    GLB_set_start_directories(argv0 ? argv0 : "");
    const std::string settings = settings_file_location(GLB_program_directory());
    GLB_set_settings_file(settings, os::is_on_cd_rom(settings));
}

bool text_file_available(const std::string& name)
{
    std::string path;
    return GLB_find_file(name, path) || !GLB_installed_data_file(name).empty();
}

// The text file named in the settings (else the one of the edition's language), found like the
// program's other files, then in the installed data folder.
std::string text_file_path()
{
    const std::string name =
        GLB_choose_text_file(GLB_read_ini_string(GLB_general_section, text_file_key, ""),
                             GLB_edition_in_edition_file(), text_file_available);
    std::string path;
    if (GLB_find_file(name, path) || GLB_is_absolute_name(name))
        return name;
    const std::string installed = GLB_installed_data_file(name);
    return installed.empty() ? name : installed;
}

// The list's names settings as the big picture window passes them to its caption callback:
// the two shown flags in the low bits, the main name in the byte above the low 16 bits.
std::uint32_t packed_names(const TNameSettings& names)
{
    return (names.show_scientific ? 1u : 0u) | (names.show_other_language ? 2u : 0u) |
           (static_cast<std::uint32_t>(names.main_name & 0xFF) << 16);
}

TNameSettings unpacked_names(std::uint32_t packed)
{
    return {(packed & 1u) != 0, (packed & 2u) != 0, static_cast<int>((packed >> 16) & 0xFF)};
}

// The caption's species name of every big picture window.
std::string picture_caption_name(const Tspecies& shown, const Trecord_ssp_data* statement,
                                 std::uint32_t names)
{
    return trimmed_species_display_name(shown, unpacked_names(names), statement);
}

// The picture information panel's locality opens a map window that the panel keeps.
QWidget* open_locality_map(QWidget& panel, Tspecies& species, Tlocality& locality,
                           const std::string& name_text)
{
    auto* form = new TMapForm(&panel);
    form->show_map(&species, &locality, false, name_text);
    return form;
}

// The species list's map marks open a map window of their own, freed when it closes.
void connect_distribution_maps(TChildFormContext& window_context, const Tdata& data)
{
    window_context.list_actions.distribution_map =
        [](TShowForm& view, Tspecies& species, Tlocality* locality)
    {
        auto* form = new TMapForm(view.window());
        form->show_map(&species, locality, true,
                       trimmed_species_display_name(species, view.engine().settings().names()));
        form->show();
    };
    window_context.show_site_descriptions = [&data](TChildForm& owner)
    { open_localities_map(&owner, data); };
}

// The species list's picture marks open a big picture window per click.
void connect_big_pictures(TChildFormContext& window_context, TBigPictureShared& shared)
{
    window_context.list_actions.pictures =
        [&shared](TShowForm& view, Tspecies& species, Tsubspecies* subspecies)
    {
        TBigPictureOpening opening;
        opening.species = &species;
        opening.subspecies_filter_on = subspecies != nullptr;
        opening.subspecies_filter = subspecies;
        opening.name_settings = packed_names(view.engine().settings().names());
        opening.name_callback = picture_caption_name;
        // Owned by the list's window, so that closing the program's windows ends the run.
        if (TBigPictureForm* form =
                open_big_picture(shared, opening, QDate::currentDate().month(), view.window()))
            form->set_panels(BP_make_panels(open_locality_map));
    };
}

// The species list's underlined persons open the person panel over the list.
void connect_person_panel(TChildFormContext& window_context)
{
    window_context.list_actions.person = [](TShowForm& view, Tperson& person, QPoint at)
    {
        TPersonForm& panel = PF_person_form_of(*view.viewport());
        panel.show_person(at, person, false);
        panel.show();
        panel.raise();
    };
    window_context.list_actions.close_popups = [](TShowForm& view)
    {
        PF_close_person_form_of(*view.viewport());
        INTRO_close_panel_of<TThreatenedStatusExplicationForm>(*view.viewport());
        INTRO_close_panel_of<TAboutAudioCDForm>(*view.viewport());
    };
}

// The threat statuses and the audio CDs in the species list open their panels over the list,
// made once per list and reused.
void connect_explanation_panels(TChildFormContext& window_context)
{
    window_context.list_actions.threat_explanation =
        [](TShowForm& view, QPoint at, const std::array<std::string, 3>& categories)
    {
        auto& panel = INTRO_panel_of<TThreatenedStatusExplicationForm>(*view.viewport());
        panel.show_threatened_explanation(at, THREAT_list_categories(categories));
        panel.show();
        panel.raise();
    };
    window_context.list_actions.audio_cd_info = [](TShowForm& view, TaudioCD& audio_cd, QPoint at)
    {
        auto& panel = INTRO_panel_of<TAboutAudioCDForm>(*view.viewport());
        panel.show_audio_cd_info(at, audio_cd);
        panel.show();
        panel.raise();
    };
}

// The introduction after start and the About window of the help menu.
void connect_introduction_and_about(TChildFormContext& window_context, const Tdata& data)
{
    window_context.show_introduction = [](TChildForm& owner)
    {
        // A window closed before its timer fired shows no introduction.
        if (owner.isVisible())
            INTRO_show_introduction(owner);
    };
    window_context.show_about = [&data](TChildForm& owner) { ABOUT_show_about(owner, data); };
}

// "Show!" asks for the window's show settings; with slides it starts the slide show of the
// window's list.
void connect_slide_shows(TChildFormContext& window_context, TSlideShowContext& slide_shows)
{
    window_context.edit_show_settings = edit_window_show_settings;
    window_context.make_log = SHOW_make_log;
    window_context.start_slide_show = [&slide_shows](TChildForm& owner)
    {
        const TShowForm* view = owner.list_view();
        if (!view)
            return;
        start_slide_show(slide_shows, owner,
                         slide_show_setup_of(owner, BSO_read(CHILD_show_section),
                                             packed_names(view->engine().settings().names()),
                                             picture_caption_name));
    };
}

std::string out_of_memory_text;

std::unique_ptr<Ttextfile_handler> load_text_file()
{
    auto texts = std::make_unique<Ttextfile_handler>(text_file_path(), true);
    GLB_set_textfile(texts.get());
    GLB_set_message_caption(texts->get_line("MESSAGES_CAPTION", 1));
    out_of_memory_text = texts->get_line("OUT_OF_MEMORY", 1);
    return texts;
}

std::unique_ptr<Tdata> load_collection_with_wait_cursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto data = load_collection();
    QApplication::restoreOverrideCursor();
    return data;
}

// The CD images that stand in for drives, as the settings name them (";" between them).
std::vector<std::string> audio_cd_images()
{
    return CD_parse_image_list(GLB_read_ini_string(GLB_general_section, CD_images_key, ""));
}

std::string instance_lock_name()
{
    return std::string("Velmora Mutex") + GLB_edition().title + " " + GLB_edition().version;
}

// True when start-up may go on: no other copy of this edition and version runs, or the user
// wants a second one.
bool check_single_instance(std::unique_ptr<TInstanceLock>& lock)
{
    lock = std::make_unique<TInstanceLock>(instance_lock_name());
    if (!lock->already_existed())
        return true;
    const auto& texts = GLB_textfile();
    const std::string question =
        texts.get_line("OTHER_INSTANCE", 1) + "\n" + texts.get_line("OTHER_INSTANCE", 2);
    return GLB_message(question, mb::yes_no | mb::icon_question) == mb::id_yes;
}

// The play list window (owned by the main window) as the main windows and the sound bars use it.
void connect_play_list(TPlayListForm* play_list, TChildFormContext& windows,
                       TSoundBarServices& sound_bars)
{
    windows.play_list.show = [play_list](TChildForm& opener) { play_list->show_from(opener); };
    windows.play_list.show_at_start = [play_list] { play_list->show_at_start(); };
    windows.play_list.may_close = [play_list] { return !play_list->ask_to_save_changes(); };
    windows.play_list.main_window_closed = [play_list] { play_list->main_window_closed(); };
    sound_bars.play_list_visible = [play_list] { return play_list->isVisible(); };
    sound_bars.add_to_play_list = [play_list](Tcupaitem& item, int recording_number) {
        play_list->Append({&item, recording_number, 1});
    };
}

int run(int argc, char** argv, QApplication& app)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const TCommandLine options = parse_command_line(arguments);
    for (const auto& error : options.errors)
        std::cerr << "velmora: " << error << '\n';
    Dialogs dialogs = install_dialogs(options);

    set_up_core_globals(argc > 0 ? argv[0] : nullptr);
    const auto texts = load_text_file();
    identify_edition();
    // The area schemes need no start-up.
    CD_set_image_list(audio_cd_images());
    Taudio_CD_key_checker audio_cd_checker;
    const std::unique_ptr<Tdata> data = load_collection_with_wait_cursor();
    GLB_set_base_directory_changed_handler([&data] { data->reset_cached_media_state(); });
    // The text sections of the windows' modules are read when their windows are made.
    SB_tell_if_no_sound_output();
    Ttop_forms top_forms;
    settle_base_directory(GLB_edition_file_folder());
    // The list fonts, from the text size of the settings.
    GLB_list_fonts();
    QApplication::setApplicationName(QString::fromLatin1(GLB_application_title));

    std::unique_ptr<TInstanceLock> lock;
    const bool go_on = check_single_instance(lock);
    QApplication::setWindowIcon(icon_from_resource(PIC_window_icon));

    // The windows; the main window's closing writes every window's settings and ends the loop.
    TSoundBarServices sound_bar_services;
    sound_bar_services.disc_check = &audio_cd_checker;
    std::unique_ptr<TVolume_control_form> volume_control;
    std::string disc_in_drive;
    TChildFormContext window_context{*data, top_forms};
    TSmallPictureCache small_pictures;
    window_context.small_pictures = &small_pictures;
    window_context.small_picture_drawing = small_pictures.drawing();
    window_context.attach_sound_bars = [&sound_bar_services](TShowForm& view)
    { SB_attach_sound_bars(view, sound_bar_services); };
    // The sonograms: one service on worker threads, its results delivered on this thread.
    TSonogramService sonogram_service;
    TSonogramDelivery sonogram_delivery(sonogram_service);
    TSonogramSelections sonogram_selections;
    TListSonograms sonograms(sonogram_service, sonogram_selections,
                             []
                             {
                                 const std::vector<std::string> drives = CD_audio_drives();
                                 const int chosen = GLB_read_ini_integer(GLB_general_section,
                                                                         SB_audio_cd_drive_key,
                                                                         SB_default_audio_cd_drive);
                                 return chosen >= 1 && chosen <= static_cast<int>(drives.size())
                                            ? drives[static_cast<std::size_t>(chosen - 1)]
                                            : std::string();
                             });
    window_context.attach_sonogram_strips = [&sonograms](TShowForm& view)
    { sonograms.attach(view); };
    window_context.add_sonogram_menu_item = [&sonograms](QMenu& menu)
    { sonograms.add_view_menu_item(menu); };
    sound_bar_services.show_sonogram = [&sonograms](Tsound_bar& bar)
    { sonograms.open_window(bar); };
    sound_bar_services.show_sonogram_caption = SONV_text(3);
    window_context.list_actions.change_volume = VOL_volume_keys(volume_control);
    TBigPictureShared big_pictures =
        BP_read_shared(BP_display_colour_count(), QDate::currentDate().month());
    connect_big_pictures(window_context, big_pictures);
    connect_person_panel(window_context);
    connect_explanation_panels(window_context);
    connect_introduction_and_about(window_context, *data);
    connect_distribution_maps(window_context, *data);
    window_context.audio_cd_status = [&data, &disc_in_drive]
    {
        DescribeDiscInDrive(*data,
                            GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key,
                                                 SB_default_audio_cd_drive),
                            disc_in_drive);
        return disc_in_drive;
    };
    window_context.copy_to_hard_disk = [] { copy_to_hard_disk(); };
    TMP3FileMaker mp3_files;
    window_context.make_all_mp3s = [&data, &mp3_files](TChildForm& owner)
    { MP3_make_all_files(owner, *data, mp3_files); };
    sound_bar_services.make_mp3 =
        [&mp3_files](Tcupaitem& item, const TRecordingDescriptionService* descriptions)
    {
        std::string failure;
        if (descriptions)
            mp3_files.MakeOne(item, true, failure, *descriptions);
    };
    TPlayListFormContext play_list_context{*data, top_forms};
    play_list_context.dialogs = dialogs.play_list_dialogs.get();
    TSteadyShowClock show_clock;
    TShowRandom show_random{std::random_device{}()};
    TSoundShowContext show_context{window_context, show_clock, show_random, nullptr};
    window_context.start_sound_show = [&show_context](TChildForm& owner)
    { return SHOW_open_sound_show(show_context, owner, BSO_read(CHILD_show_section)); };
    TSlideShowContext slide_show_context{
        *data, big_pictures, show_clock, show_random, sound_bar_services, nullptr, {}};
    connect_slide_shows(window_context, slide_show_context);
    play_list_context.start_show = [&show_context](TPlayListForm& list, int)
    { return static_cast<QWidget*>(SHOW_open_play_list_show(show_context, list)); };
    const auto main_window = std::make_unique<TChildForm>(window_context);
    // The files' tags come from the first main window's list.
    play_list_context.prepare_for_audio_cd =
        [&main_window](const std::vector<TPlayListInfo>& rows,
                       const std::vector<std::string>& row_texts, int)
    {
        if (TShowForm* view = main_window->list_view())
            PREP_prepare_for_audio_cd(rows, row_texts, {view->engine(), PREP_choose_target_folder});
    };
    WEB_read_browser_settings();
    TWebBrowsers web_browsers(open_link);
    WEB_set_web_browsers(&web_browsers);
    TQtProgramChooser program_chooser;
    TQtCdImageChooser image_chooser;
    std::unique_ptr<TOptionsForm> options_form;
    window_context.options = [&options_form](TChildForm& owner)
    {
        if (options_form)
            options_form->run_options(owner);
    };
    const auto find_dialog = std::make_unique<TFindInShowStringsDialog>();
    window_context.find_dialog = find_dialog.get();
    if (go_on)
        connect_play_list(new TPlayListForm(play_list_context, main_window.get()), window_context,
                          sound_bar_services);
    // A copy that ends at once shows no volume window.
    if (go_on)
        volume_control = std::make_unique<TVolume_control_form>(main_window.get());
    options_form = std::make_unique<TOptionsForm>(
        TOptionsFormContext{*data, program_chooser, image_chooser, volume_control.get()},
        main_window.get());
    if (go_on)
    {
        main_window->initialize({.kind = TChildFormKind::primary, .restore_from_settings = true});
        main_window->show();
        if (options.quit_after_start)
            QTimer::singleShot(0, main_window.get(), &QWidget::close);
        app.exec();
    }

    // Shut-down, in reverse order of start-up; its settings replace the file once.
    {
        const TIniWriteBatch shut_down_settings;
        options_form.reset();
        volume_control.reset();
        BP_write_shared(big_pictures);
        write_text_size(GLB_list_fonts());
        write_base_directory_settings();
        GLB_set_base_directory_changed_handler(nullptr);
        data->write_audio_cd_settings();
    }
    WEB_set_web_browsers(nullptr);
    GLB_set_textfile(nullptr);
    CPY_set_target_folder_chooser(nullptr);
    GLB_set_folder_dialog(nullptr);
    GLB_set_messages(nullptr);
    return 0;
}

} // namespace

int run_program(int argc, char** argv)
{
    WEB_prepare_engine();
    QApplication app(argc, argv);
    try
    {
        return run(argc, argv, app);
    }
    catch (const std::bad_alloc&)
    {
        GLB_fatal_error(out_of_memory_text.empty() ? std::string("Out of memory!")
                                                   : out_of_memory_text);
    }
}

} // namespace velmora
