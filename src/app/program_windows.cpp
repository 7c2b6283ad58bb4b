// The start-up steps that make the windows and wire what they share: the main windows' context,
// the play list's, the shows', the web browsers, the find dialog, the play list, the volume and
// the options windows.

#include "app/program.h"
#include "big_picture/big_picture_form.h"
#include "big_picture/big_picture_panels.h"
#include "copying/copy_to_hard_disk.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#ifdef VELMORA_MEDIA_PLAYER
#include "desktop/media_player.h"
#endif
#include "data/collection.h"
#include "data/display_names.h"
#include "export/make_all_mp3_files_form.h"
#include "export/mp3_files.h"
#include "export/prepare_for_audio_cd.h"
#include "intro/about_audio_cd_form.h"
#include "intro/about_form.h"
#include "intro/introduction_form.h"
#include "intro/threatened_status_explication_form.h"
#include "list/child_form.h"
#include "list/find_dialog.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/sound_bars.h"
#include "maps/localities_map_form.h"
#include "maps/map_form.h"
#include "options/options_form.h"
#include "panels/person_form.h"
#include "platform/cd_drive.h"
#include "playlists/play_list_form.h"
#include "quiz/quiz_form.h"
#include "quiz/quiz_progress.h"
#include "search_window/search_panel.h"
#include "shows/slide_show.h"
#include "shows/slide_show_settings_dialog.h"
#include "shows/sound_show.h"
#include "shows/what_was_that.h"
#include "sound/gui/volume_control_form.h"
#include "sound/players.h"
#include "web/link_opener.h"
#include "web/web_browser_settings.h"
#include "web/web_pages.h"

#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

namespace
{

// The drive chosen for audio CDs, or none.
std::string chosen_audio_cd_drive()
{
    const std::vector<std::string> drives = CD_audio_drives();
    const int chosen =
        GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key, SB_default_audio_cd_drive);
    return chosen >= 1 && chosen <= static_cast<int>(drives.size())
               ? drives[static_cast<std::size_t>(chosen - 1)]
               : std::string();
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

// The play list window (owned by the main window) as the main windows and the sound bars use it.
void connect_play_list(TPlayListForm* play_list, TChildFormContext& windows,
                       TSoundBarServices& sound_bars)
{
    windows.play_list.show = [play_list](TChildForm& opener) { play_list->show_from(opener); };
    windows.play_list.show_at_start = [play_list] { play_list->show_at_start(); };
    windows.play_list.may_close = [play_list] { return !play_list->ask_to_save_changes(); };
    windows.play_list.main_window_closed = [play_list] { play_list->main_window_closed(); };
    sound_bars.play_list_visible = [play_list] { return play_list->isVisible(); };
    sound_bars.add_to_play_list = [play_list](QWidget& bar_window, Tcupaitem& item,
                                              int recording_number) {
        play_list->add_from_sound_bar(bar_window, {&item, recording_number, 1});
    };
}

} // namespace

// What every main window shares: the collection, the open windows, the thumbnails, the sound
// bars (with the disc check) and the volume keys.
void TProgram::make_window_context()
{
    sound_bar_services_.disc_check = audio_cd_checker_.get();
    window_context_ = std::make_unique<TChildFormContext>(*data_, top_forms_);
    window_context_->small_pictures = &small_pictures_;
    window_context_->small_picture_drawing = small_pictures_.drawing();
    window_context_->attach_sound_bars = [this](TShowForm& view)
    { SB_attach_sound_bars(view, sound_bar_services_); };
    window_context_->list_actions.change_volume = VOL_volume_keys(volume_control_);
}

// The big picture windows' background; at shut-down it is written back.
void TProgram::connect_sonograms()
{
    sonogram_delivery_ = std::make_unique<TSonogramDelivery>(sonogram_service_);
    sonograms_ = std::make_unique<TListSonograms>(sonogram_service_, sonogram_selections_,
                                                  chosen_audio_cd_drive);
    window_context_->attach_sonogram_strips = [this](TShowForm& view) { sonograms_->attach(view); };
    window_context_->add_sonogram_menu_item = [this](QMenu& menu)
    { sonograms_->add_view_menu_item(menu); };
    sound_bar_services_.show_sonogram = [this](Tsound_bar& bar) { sonograms_->open_window(bar); };
    sound_bar_services_.show_sonogram_caption = SONV_text(3);
}

void TProgram::read_big_picture_settings()
{
    big_pictures_ = BP_read_shared(BP_display_colour_count(), QDate::currentDate().month());
    write_big_picture_settings_.set([this] { BP_write_shared(big_pictures_); });
}

// What the species list's marks and underlined names open; the introduction, the About window
// and the map of the site descriptions.
void TProgram::connect_list_actions()
{
    connect_big_pictures(*window_context_, big_pictures_);
    connect_person_panel(*window_context_);
    connect_explanation_panels(*window_context_);
    connect_introduction_and_about(*window_context_, *data_);
    connect_distribution_maps(*window_context_, *data_);
}

// The status bar's audio CD in the drive, and "Copy to HD".
void TProgram::connect_disc_commands()
{
    window_context_->audio_cd_status = [this]
    {
        DescribeDiscInDrive(*data_,
                            GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key,
                                                 SB_default_audio_cd_drive),
                            disc_in_drive_);
        return disc_in_drive_;
    };
    window_context_->copy_to_hard_disk = [] { copy_to_hard_disk(); };
}

// "Make mp3s" of a window's list and a sound bar's MP3 file, into one folder for the run.
void TProgram::connect_mp3_files()
{
    window_context_->make_all_mp3s = [this](TChildForm& owner)
    { MP3_make_all_files(owner, *data_, mp3_files_); };
    sound_bar_services_.make_mp3 =
        [this](Tcupaitem& item, const TRecordingDescriptionService* descriptions)
    {
        std::string failure;
        if (descriptions)
            mp3_files_.MakeOne(item, true, failure, *descriptions);
    };
}

void TProgram::make_play_list_context()
{
    play_list_context_ = std::make_unique<TPlayListFormContext>(*data_, top_forms_);
    play_list_context_->dialogs = dialogs_.play_list_dialogs.get();
}

// "Show!" of a main window (sounds only, or slides), the play list's show and the quiz.
void TProgram::connect_shows()
{
    show_context_ = std::make_unique<TSoundShowContext>(
        TSoundShowContext{*window_context_, show_clock_, show_random_, nullptr});
    window_context_->start_sound_show = [this](TChildForm& owner)
    { return SHOW_open_sound_show(*show_context_, owner, BSO_read(CHILD_show_section)); };
    slide_show_context_ = std::make_unique<TSlideShowContext>(TSlideShowContext{
        *data_, big_pictures_, show_clock_, show_random_, sound_bar_services_, nullptr, {}});
    connect_slide_shows(*window_context_, *slide_show_context_);
    play_list_context_->start_show = [this](TPlayListForm& list, int)
    { return static_cast<QWidget*>(SHOW_open_play_list_show(*show_context_, list)); };
    quiz_context_ = std::make_unique<TQuizContext>(TQuizContext{
        *data_, show_random_, sound_bar_services_, QUIZ_progress_file(GLB_edition().number),
        &sonogram_service_, chosen_audio_cd_drive, {}});
    window_context_->add_quiz_menu_item = [this](QMenu& menu, TChildForm& owner)
    { QUIZ_add_menu_item(menu, owner, *quiz_context_); };
}

void TProgram::make_primary_window()
{
    main_window_ = std::make_unique<TChildForm>(*window_context_);
}

// The play list's "Prepare for Audio CD": the files' tags come from the first main window's list.
void TProgram::connect_prepare_for_audio_cd()
{
    play_list_context_->prepare_for_audio_cd = [this](const std::vector<TPlayListInfo>& rows,
                                                      const std::vector<std::string>& row_texts,
                                                      int)
    {
        if (TShowForm* view = main_window_->list_view())
            PREP_prepare_for_audio_cd(rows, row_texts, {view->engine(), PREP_choose_target_folder});
    };
    connect_play_list_exports();
}

// The play list's exports for other players: texts from the first main window's list, and a
// row's MP3 file made as an audio CD's are.
void TProgram::connect_play_list_exports()
{
    play_list_context_->recording_texts = [this]() -> const TRecordingDescriptionService*
    {
        TShowForm* view = main_window_ ? main_window_->list_view() : nullptr;
        return view ? &view->engine() : nullptr;
    };
    play_list_context_->make_mp3_file = [this](const TPlayListInfo& row, int row_number,
                                               const std::string& row_text,
                                               const std::string& folder)
    {
        const TRecordingDescriptionService* texts = play_list_context_->recording_texts();
        const std::string path = folder + "/" + PREP_file_name(row_number, row_text);
        const TAudioCdSource cd{chosen_audio_cd_drive(), audio_cd_checker_.get()};
        return texts && MP3_make_file(*row.item, row.count, path, *texts, cd) ? path
                                                                              : std::string();
    };
}

// Web pages open through the program's browser windows or the desktop's opener, as the settings
// say, from here until the browser windows go.
void TProgram::install_web_browsers()
{
    WEB_read_browser_settings();
    web_browsers_ = std::make_unique<TWebBrowsers>(hand_link_to_desktop);
    WEB_set_web_browsers(web_browsers_.get());
    forget_web_browsers_.set([] { WEB_set_web_browsers(nullptr); });
}

// "Options" opens the options window, made last.
void TProgram::connect_options()
{
    window_context_->options = [this](TChildForm& owner)
    {
        if (options_form_)
            options_form_->run_options(owner);
    };
}

void TProgram::make_find_dialog()
{
    find_dialog_ = std::make_unique<TFindInShowStringsDialog>();
    window_context_->find_dialog = find_dialog_.get();
    window_context_->search_everything = [&collection = *data_](TChildForm& owner)
    { SEARCH_show_panel(owner, collection); };
}

void TProgram::make_play_list_window()
{
    play_list_ = new TPlayListForm(*play_list_context_, main_window_.get());
    connect_play_list(play_list_, *window_context_, sound_bar_services_);
}

void TProgram::make_volume_control()
{
    volume_control_ = std::make_unique<TVolume_control_form>(main_window_.get());
}

void TProgram::make_options_window()
{
    options_form_ = std::make_unique<TOptionsForm>(
        TOptionsFormContext{*data_, program_chooser_, image_chooser_, volume_control_.get()},
        main_window_.get());
}

// Media keys and the desktop's sound menu play the primary window's list (Linux only).
void TProgram::publish_media_player()
{
#ifdef VELMORA_MEDIA_PLAYER
    TChildForm& primary = *main_window_;
    media_player_ = DESK_publish_media_player({.top_forms = top_forms_,
                                               .play_list = play_list_,
                                               .raise =
                                                   [&primary]
                                               {
                                                   primary.show();
                                                   primary.raise();
                                                   primary.activateWindow();
                                               },
                                               .quit = [&primary] { primary.close(); }});
#endif
}

// The primary window from its settings, and the message loop until it closes (at once with
// --quit-after-start).
void TProgram::run_primary_window()
{
    main_window_->initialize({.kind = TChildFormKind::primary, .restore_from_settings = true});
    main_window_->show();
    if (command_line_.quit_after_start)
        QTimer::singleShot(0, main_window_.get(), &QWidget::close);
    app_.exec();
}

} // namespace velmora
