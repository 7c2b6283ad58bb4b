/*
 * Runs the windows around the species list: menus, status bar, timers, and the list view that the
 * commands act on. One class serves the primary window, secondary windows and show windows. The
 * constructor builds the widgets, initialize then sets the kind, place and list contents, and the
 * first show event starts whatever belongs to that kind. Commands of other program parts come
 * through the shared context, whose top_forms ties the windows together. A rebuild replaces the
 * list view in two steps, prepare_rebuild and then finish_rebuild, with list_view_ null in
 * between.
 */
#include "list/child_form.h"

#include "areas/area.h"
#include "core/edition.h"
#include "core/file_search.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "help/help.h"
#include "list/find_dialog.h"
#include "list/recording_texts.h"
#include "list/show_form.h"
#include "list/show_strings_data.h"
#include "list/status_panel.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "web/web_pages.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace velmora
{

namespace
{

// A damaged settings file must not open windows without end.
constexpr int most_windows_restored = 50;
// The area's name in its panel has this many spaces on each side.
constexpr int area_panel_padding = 7;
constexpr const char* readme_file_name = "Readme.wri";

// The menus' captions and items.
constexpr TTextSection menu_texts{CHILD_menus_section};

// Items that open a window or a dialog end in dots.
constexpr QLatin1String dots("...");

// Runs a command start-up gave; one it did not give does nothing.
template <typename Command, typename... Arguments>
void call_if_set(const Command& command, Arguments&... arguments)
{
    if (command)
        command(arguments...);
}

// Three quarters of the primary screen, one eighth in from the left and top: 1920 by 1080 gives
// 240, 135, 1440, 810. Without a screen, 800 by 600 gives 100, 75, 600, 450.
QRect default_placement()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    return {area.width() / 8, area.height() / 8, area.width() * 6 / 8, area.height() * 6 / 8};
}

// Window states are combined flags, so each is masked instead of compared: an active window also
// counts as normal, and a minimized one that was maximized before does not.
bool state_is_normal(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

// --- Creation.

TChildForm::TChildForm(TChildFormContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context)
{
    setObjectName(QStringLiteral("TChildForm"));
    // The menus and status bar come before the list view, because the view's signals lead to slots
    // that use the back and forward items and the front panel.
    create_menus();
    create_status_bar();
    list_view_ = create_list_view();
    create_timers();
    read_show_settings();
}

TChildForm::~TChildForm()
{
    // The list view and the timers go after this part of the window: keep them from calling in.
    Timer_play_sounds->stop();
    // The view is null when the window goes between the two steps of a rebuild.
    if (list_view_)
        list_view_->disconnect(this);
    // The show drives the list view: it goes first.
    show_.reset();
    recordings_list_.reset();
    // The primary window, and a secondary one destroyed without a close event, leave the shared
    // list only here.
    context_.top_forms.delete_form(this);
}

QMenu* TChildForm::add_menu(int line, const char* name)
{
    QMenu* menu = menuBar()->addMenu(to_qstring(menu_texts.line(line)));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Builds the caption from the text file's line and the suffix. "Lists etc." with dots becomes
// "Lists etc..." and not "Lists etc....". A tab in the suffix starts the column where the menu
// shows the shortcut, so the dots must stand before it.
QAction* TChildForm::add_item(QMenu* menu, int line, const char* name, const QString& suffix)
{
    QString caption = to_qstring(menu_texts.line(line));
    // A caption that ends in a full stop ("etc.") shares it with the dots.
    if (suffix.startsWith(dots))
        while (caption.endsWith(QLatin1Char('.')))
            caption.chop(1);
    auto* item = new QAction(caption + suffix, this);
    item->setObjectName(QString::fromLatin1(name));
    menu->addAction(item);
    return item;
}

void TChildForm::create_menus()
{
    create_file_menu();
    create_search_menu();
    create_view_menu();
    create_options_menu();
    create_help_menu();
    // Comes last, since it dereferences items that the calls above create.
    disable_later_features();
}

void TChildForm::create_file_menu()
{
    file_menu = add_menu(1, "file_menu");
    new_window_menu_item = add_item(file_menu, 2, "new_window_menu_item");
    fold_all_menu_item = add_item(file_menu, 3, "fold_all_menu_item");
    file_menu->addSeparator();
    show_menu_item = add_item(file_menu, 4, "show_menu_item");
    // Items appear in the order they are added, so the menu is handed over at the point where the
    // quiz item belongs.
    call_if_set(context_.add_quiz_menu_item, *file_menu, *this);
    what_was_that_menu_item = add_item(file_menu, 5, "what_was_that_menu_item", dots);
    file_menu->addSeparator();
    play_lists_menu_item = add_item(file_menu, 6, "play_lists_menu_item", dots);
    make_all_mp3s_menu_item = add_item(file_menu, 7, "make_all_mp3s_menu_item");
    file_menu->addSeparator();
    exit_menu_item = add_item(file_menu, 8, "exit_menu_item");

    connect(new_window_menu_item, &QAction::triggered, this, &TChildForm::new_window);
    connect(fold_all_menu_item, &QAction::triggered, this, &TChildForm::fold_all);
    connect(show_menu_item, &QAction::triggered, this, &TChildForm::show_sounds);
    connect(what_was_that_menu_item, &QAction::triggered, this, &TChildForm::what_was_that);
    connect(play_lists_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.play_list.show, *this); });
    connect(make_all_mp3s_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.make_all_mp3s, *this); });
    connect(exit_menu_item, &QAction::triggered, this, &QWidget::close);
}

void TChildForm::create_search_menu()
{
    search_menu = add_menu(10, "search_menu");
    find_menu_item = add_item(search_menu, 11, "find_menu_item", dots + QStringLiteral("\tCtrl+F"));
    find_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find_again_menu_item =
        add_item(search_menu, 12, "find_again_menu_item", QStringLiteral("\tF3"));
    find_again_menu_item->setShortcut(QKeySequence(Qt::Key_F3));

    connect(find_menu_item, &QAction::triggered, this, &TChildForm::find);
    connect(find_again_menu_item, &QAction::triggered, this, [this] { find_again(false); });
    search_everything_menu_item = add_item(search_menu, 23, "search_everything_menu_item",
                                           dots + QStringLiteral("\tCtrl+Shift+F"));
    search_everything_menu_item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(search_everything_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.search_everything, *this); });
    search_menu->addSeparator();
    back_menu_item = add_item(search_menu, 24, "back_menu_item", QStringLiteral("\tAlt+Left"));
    back_menu_item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_menu_item =
        add_item(search_menu, 25, "forward_menu_item", QStringLiteral("\tAlt+Right"));
    forward_menu_item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The lambda reads list_view_ when the item is triggered and so reaches the view that a
    // rebuild has put in place. A connection made directly to the view would end with the old one.
    connect(back_menu_item, &QAction::triggered, this, [this] { list_view_->go_back(); });
    connect(forward_menu_item, &QAction::triggered, this, [this] { list_view_->go_forward(); });
}

void TChildForm::create_view_menu()
{
    view_menu = add_menu(13, "view_menu");
    site_descriptions_menu_item = add_item(view_menu, 14, "site_descriptions_menu_item", dots);
    call_if_set(context_.add_sonogram_menu_item, *view_menu);

    connect(site_descriptions_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.show_site_descriptions, *this); });
}

void TChildForm::create_options_menu()
{
    options_menu = add_menu(15, "options_menu");
    options_menu_item = add_item(options_menu, 16, "options_menu_item", dots);
    copy_to_HD_menu_item = add_item(options_menu, 17, "copy_to_HD_menu_item", dots);

    connect(options_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.options, *this); });
    connect(copy_to_HD_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.copy_to_hard_disk); });
}

void TChildForm::create_help_menu()
{
    help_menu = add_menu(18, "help_menu");
    help_menu_item = add_item(help_menu, 19, "help_menu_item", dots);
    readme_menu_item = add_item(help_menu, 20, "readme_menu_item", dots);
    help_menu->addSeparator();
    recent_info_on_the_web_menu_item = add_item(help_menu, 21, "recent_info_on_the_web_menu_item");
    about_menu_item = add_item(help_menu, 22, "about_menu_item", dots);

    connect(help_menu_item, &QAction::triggered, this, [] { GLB_help_contents(); });
    connect(readme_menu_item, &QAction::triggered, this, &TChildForm::open_readme);
    connect(recent_info_on_the_web_menu_item, &QAction::triggered, this,
            [this] { open_web_page(this, GLB_edition().update_address); });
    connect(about_menu_item, &QAction::triggered, this,
            [this] { call_if_set(context_.show_about, *this); });
}

// Play lists, shows, maps, the options, copying, MP3 files and the About window join the
// menu as they are built; initialize enables those the program has.
void TChildForm::disable_later_features()
{
    for (QAction* item :
         {show_menu_item, play_lists_menu_item, make_all_mp3s_menu_item,
          site_descriptions_menu_item, options_menu_item, copy_to_HD_menu_item, about_menu_item})
        item->setEnabled(false);
}

// panels_ keeps the panels in their order from left to right. The front one shows the list's
// status text and the back one the disc's; the rest of the class finds them by these positions, so
// a new panel must keep both ends in place.
void TChildForm::create_status_bar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    auto* first = new TStatusPanel(bar);
    first->setFixedWidth(CHILD_first_panel_width);
    bar->addWidget(first);
    panels_.push_back(first);
    // The last panel names the disc in the drive: it takes the room the others leave, so that
    // its text is whole whenever the window is wide enough.
    auto* last = new TStatusPanel(bar);
    last->setMinimumWidth(CHILD_second_panel_width);
    // With its size hint ignored, a long disc text cannot force the window wider. set_panel_widths
    // reads the hint itself to see how much room the text lacks.
    last->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(last, 1);
    panels_.push_back(last);
}

// Serves both the constructor and finish_rebuild. Whatever a list view needs from this window has
// to be set up here, or it is lost after the first rebuild. The central widget belongs to the
// window, which deletes it unless prepare_rebuild does so earlier.
TShowForm* TChildForm::create_list_view()
{
    auto* view = new TShowForm(context_.data, this);
    view->set_actions(context_.list_actions);
    view->set_small_pictures(context_.small_pictures, context_.small_picture_drawing);
    call_if_set(context_.attach_sound_bars, *view);
    call_if_set(context_.attach_sonogram_strips, *view);
    // The front panel is looked up at each signal, because update_area_panel later puts a new
    // panel in front.
    connect(view, &TShowForm::status_text_changed, this,
            [this](const QString& text) { panels_.front()->set_whole_text(text); });
    connect(view, &TShowForm::find_requested, this, &TChildForm::find);
    connect(view, &TShowForm::find_again_requested, this, [this] { find_again(false); });
    connect(view, &TShowForm::switch_window_requested, this, &TChildForm::focus_next_window);
    connect(view, &TShowForm::jump_history_changed, this, &TChildForm::update_back_and_forward);
    setCentralWidget(view);
    return view;
}

// Both items stay off while there is no view, while the list is unfilled, and in a show window,
// whose list is disabled.
void TChildForm::update_back_and_forward()
{
    const bool usable = list_view_ && list_view_->is_filled() && list_view_->isEnabled();
    back_menu_item->setEnabled(usable && list_view_->jump_history().can_go_back());
    forward_menu_item->setEnabled(usable && list_view_->jump_history().can_go_forward());
}

void TChildForm::create_timers()
{
    // Of the three timers only the disc check starts here. The introduction timer waits for the
    // primary window's first show, and the sounds timer is handed to the show, so it gets no
    // interval here.
    Timer_intro_form = new QTimer(this);
    Timer_intro_form->setObjectName(QStringLiteral("Timer_intro_form"));
    Timer_intro_form->setInterval(CHILD_introduction_delay);
    connect(Timer_intro_form, &QTimer::timeout, this, &TChildForm::Timer_intro_formTimer);

    Timer_check_CD_ROM = new QTimer(this);
    Timer_check_CD_ROM->setObjectName(QStringLiteral("Timer_check_CD_ROM"));
    Timer_check_CD_ROM->setInterval(CHILD_disc_check_interval);
    connect(Timer_check_CD_ROM, &QTimer::timeout, this, &TChildForm::Timer_check_CD_ROMTimer);
    Timer_check_CD_ROM->start();

    Timer_play_sounds = new QTimer(this);
    Timer_play_sounds->setObjectName(QStringLiteral("Timer_play_sounds"));
    connect(Timer_play_sounds, &QTimer::timeout, this, &TChildForm::Timer_play_soundsTimer);
}

// Each flag is switched off by one exact value. A missing or unknown type therefore gives both
// slides and sounds.
void TChildForm::read_show_settings()
{
    const std::string type = GLB_read_ini_string(CHILD_show_section, CHILD_show_type_key,
                                                 CHILD_show_type_slides_and_sounds);
    show_settings_.slides = type != CHILD_show_type_sounds_only;
    show_settings_.sounds = type != CHILD_show_type_slides_only;
    show_settings_.seconds_per_slide = GLB_read_ini_integer(
        CHILD_show_section, CHILD_slide_show_speed_key, CHILD_default_slide_show_speed);
}

// The reverse of read_show_settings. With slides off the type is written as sounds only, whatever
// the sounds flag says.
void TChildForm::write_show_settings() const
{
    const char* type = CHILD_show_type_sounds_only;
    if (show_settings_.slides)
        type =
            show_settings_.sounds ? CHILD_show_type_slides_and_sounds : CHILD_show_type_slides_only;
    GLB_write_ini_string(CHILD_show_section, CHILD_show_type_key, type);
    GLB_write_ini_integer(CHILD_show_section, CHILD_slide_show_speed_key,
                          show_settings_.seconds_per_slide);
}

// --- Initialization.

void TChildForm::initialize(const TChildFormSetup& setup)
{
    // Set before everything else, because the branches below and the methods they call ask for the
    // window's kind.
    kind_ = setup.kind;
    show_settings_.sound_quality_choice = setup.sound_quality_choice;
    play_lists_menu_item->setEnabled(bool(context_.play_list.show));
    show_menu_item->setEnabled(context_.start_sound_show || context_.start_slide_show);
    make_all_mp3s_menu_item->setEnabled(bool(context_.make_all_mp3s));
    copy_to_HD_menu_item->setEnabled(bool(context_.copy_to_hard_disk));
    options_menu_item->setEnabled(bool(context_.options));
    search_everything_menu_item->setEnabled(bool(context_.search_everything));
    back_menu_item->setEnabled(false);
    forward_menu_item->setEnabled(false);
    about_menu_item->setEnabled(bool(context_.show_about));
    site_descriptions_menu_item->setEnabled(bool(context_.show_site_descriptions));
    if (is_secondary())
        setWindowFlag(Qt::WindowStaysOnTopHint);
    // A window joins top_forms before fill_list runs, since fill_list takes its settings section
    // from the number of forms. A show window stays out of that list, so it is neither saved nor
    // reached by Ctrl+Tab. Its actions are disabled after the enabling above, and not merely
    // hidden with the menu bar, so that their shortcuts do nothing either.
    if (!is_show_window())
    {
        context_.top_forms.add_form(this);
        context_.top_forms.rewrite_captions();
    }
    else
    {
        // A show window is driven by its show alone.
        for (QAction* item : findChildren<QAction*>())
            item->setEnabled(false);
        menuBar()->hide();
        list_view_->setEnabled(false);
    }
    fill_list(setup);
    create_recordings_list();
    view_menu->menuAction()->setVisible(!context_.data.localities_with_site_description().empty());
    context_.data.warn_if_order_incomplete(list_view_->engine().settings().systematic_order);
    update_copy_to_HD_menu_item();
    update_area_panel(true);
    // The rectangle is taken before maximizing, so the settings keep a size to return to when the
    // user leaves the maximized state.
    remember_normal_rectangle();
    if (maximize_)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TChildForm::create_recordings_list()
{
    // Without a make_log command the pointer is null and what_was_that does nothing.
    recordings_list_ = context_.make_log ? context_.make_log(*this) : nullptr;
}

void TChildForm::set_show_runner(std::unique_ptr<TChildFormShow> show)
{
    // The runner has to be set before the window is first shown: showEvent starts it on that
    // occasion only.
    show_ = std::move(show);
}

// Places the window, settles its layout and then fills the list from the first source that
// applies: the window's settings section, a list to copy, or fresh settings with an optional set
// copied over them. The place must come first because the texts wrap to the list's width.
void TChildForm::fill_list(const TChildFormSetup& setup)
{
    const std::string section = SHST_window_section(context_.top_forms.count());
    if (setup.restore_from_settings)
        restore_place(section);
    else
        place_by_default();
    give_list_view_its_size();
    if (setup.restore_from_settings)
    {
        const SHST_TShowStringsData settings(context_.data, section);
        list_view_->fill_from_settings(settings,
                                       GLB_read_ini_string(section, SHST_visible_key, ""));
        return;
    }
    // A list to copy takes precedence. new_window passes settings as well, but they count only
    // when no list is given.
    if (setup.list_to_copy)
    {
        list_view_->fill_as_copy(*setup.list_to_copy);
        return;
    }
    SHST_TShowStringsData settings(context_.data, true, true);
    if (setup.settings_to_copy)
        settings.copy_from(*setup.settings_to_copy);
    TViewState state;
    // Unfolds the regions from index 1 on; the entry at index 0 keeps its default.
    if (GLB_edition().region_flags)
        std::fill(state.region_unfolded.begin() + 1, state.region_unfolded.end(), true);
    list_view_->fill_from_settings(settings, state);
}

// Coord as the settings store reads rectangles; a damaged one gives the default place,
// maximized.
void TChildForm::restore_place(const std::string& section)
{
    bool error = false;
    const TRect rect = GLB_string_to_rect(GLB_read_ini_string(section, CHILD_coord_key, ""), error);
    if (error)
    {
        setGeometry(default_placement());
        maximize_ = true;
        return;
    }
    // The stored right and bottom edges are exclusive, as window_setting_values writes them: left
    // 100 and right 700 give a width of 600.
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // A section without this key opens maximized. The flag is only noted here; initialize applies
    // it once the normal rectangle has been remembered.
    maximize_ = GLB_read_ini_bool(section, CHILD_maximized_key, true);
}

// The list wraps its texts to its width when it is filled: lay the window out first, so that
// the list has the width of the window's client area and not a stand-in. (A window that is then
// maximized gets its final width only when it shows; the list wraps again then.)
void TChildForm::give_list_view_its_size()
{
    if (layout())
        layout()->activate();
}

void TChildForm::place_by_default()
{
    setGeometry(default_placement());
    maximize_ = false;
}

void TChildForm::remember_normal_rectangle()
{
    // While the window is minimized, maximized or full screen the last normal rectangle stays, so
    // that is what gets saved.
    if (state_is_normal(windowState()))
        normal_rectangle_ = geometry();
}

// --- Status bar and menu items.

QString TChildForm::panel_text(int panel) const
{
    // at() throws for an index outside the panels. A negative one becomes a huge unsigned number
    // in the cast and throws too.
    return panels_.at(static_cast<std::size_t>(panel))->whole_text();
}

QString TChildForm::panel_shown_text(int panel) const
{
    return panels_.at(static_cast<std::size_t>(panel))->text();
}

int TChildForm::panel_width(int panel) const
{
    // Applies pending layout changes first; otherwise the width could be the one from before the
    // last change.
    statusBar()->layout()->activate();
    return panels_.at(static_cast<std::size_t>(panel))->width();
}

void TChildForm::update_area_panel(bool add_panel)
{
    if (!list_view_ || !list_view_->is_filled())
        return;
    const TArea* area = list_view_->engine().settings().visible->selected_area.get();
    const std::string name = area ? area->selection_text() : std::string();
    if (name.empty())
        return;
    // The area's panel stands before the last one; without it the name would take the place
    // of the list's own panel.
    if (add_panel || panels_.size() < 3)
    {
        // The new panel goes to the far left and takes over the list's status text, while the
        // former front panel becomes the area's. From list and disc the order becomes new, former
        // list, disc, and index size - 2 then picks the middle one. With add_panel true this
        // happens without a check for an existing area panel, so initialize passes true once and
        // finish_rebuild passes false.
        auto* panel = new TStatusPanel(statusBar());
        statusBar()->insertWidget(0, panel);
        panels_.insert(panels_.begin(), panel);
        panel->set_whole_text(list_view_->status_text());
    }
    TStatusPanel* area_panel = panels_[panels_.size() - 2];
    area_panel->set_whole_text(to_qstring(name));
    const std::string padding(area_panel_padding, ' ');
    // The fixed width also sets the maximum width, which set_panel_widths subtracts. A name of 10
    // characters is measured with 7 spaces on each side, 24 characters in all.
    area_panel->setFixedWidth(
        QFontMetrics(font()).horizontalAdvance(to_qstring(padding + name + padding)));
    set_panel_widths();
}

void TChildForm::set_panel_widths()
{
    const int client_width = width();
    // Leaves 300 pixels for the other panels, but gives the first at least half the window: a
    // width of 1000 gives 700, and 500 gives 250. An area panel of 120 pixels comes off the first
    // panel's share, so 700 becomes 580.
    int first = std::max(client_width - 300, client_width / 2);
    if (panels_.size() >= 3)
        first -= panels_[1]->maximumWidth();
    first = std::max(0, first);
    panels_.front()->setFixedWidth(first);
    // The disc's text in the last panel stays whole while the window is wide enough: the first
    // panel gives up what it lacks, down to its starting width.
    statusBar()->layout()->activate();
    // If the disc's text needs 380 pixels and has 300, it lacks 80, and a first panel of 580
    // shrinks to 500 when its starting width allows. Taking the smaller of the two widths as the
    // limit keeps a first panel that is already narrower from growing here.
    const int lacking = panels_.back()->sizeHint().width() - panels_.back()->width();
    const int smallest = std::min(first, CHILD_first_panel_width);
    if (lacking > 0 && first > smallest)
        panels_.front()->setFixedWidth(std::max(smallest, first - lacking));
}

void TChildForm::update_copy_to_HD_menu_item()
{
    copy_to_HD_menu_item->setVisible(kind_ == TChildFormKind::primary &&
                                     GLB_edition().number != 109);
}

// --- Events.

void TChildForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window reappears. The work below must happen once, or it
    // would start the show again and reopen the saved windows.
    if (shown_before_)
        return;
    shown_before_ = true;
    list_view_->show();
    if (!is_show_window())
        list_view_->setFocus();
    statusBar()->update();
    if (is_show_window() && show_)
        show_->start(*this, *Timer_play_sounds);
    // This return also ends the chain: the secondary windows that open_saved_windows shows come
    // through here too and must not open saved windows themselves.
    if (kind_ != TChildFormKind::primary)
        return;
    open_saved_windows();
    if (GLB_edition().number != 105)
        Timer_intro_form->start();
    call_if_set(context_.play_list.show_at_start);
}

void TChildForm::open_saved_windows()
{
    // The count includes the primary window, so the loop starts at 2. A missing, zero or negative
    // value becomes 1 and opens nothing; 80 becomes 50 and opens 49 windows.
    const int count = std::clamp(GLB_read_ini_integer(GLB_general_section, TOPF_windows_key, 1), 1,
                                 most_windows_restored);
    for (int n = 2; n <= count; ++n)
    {
        // The loop number does not choose the section: each window joins top_forms in initialize
        // and takes its section from the count there. As a child of this window it is destroyed
        // with it, if it has not been closed and deleted before.
        auto* window = new TChildForm(context_, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        TChildFormSetup setup;
        setup.kind = TChildFormKind::secondary;
        setup.restore_from_settings = true;
        window->initialize(setup);
        window->show();
    }
}

void TChildForm::write_closing_settings()
{
    // Every window's section and the play list's visibility replace the file once.
    const TIniWriteBatch closing_settings;
    // The batch above has to be a named object: it lives until the function ends and so spans both
    // writes, while a temporary would be gone before the first.
    context_.top_forms.write_data_to_ini_file();
    call_if_set(context_.play_list.main_window_closed);
}

void TChildForm::closeEvent(QCloseEvent* event)
{
    // A further close event is accepted at once, so the play list is not asked again and the
    // settings are not written twice.
    if (closed_)
    {
        event->accept();
        return;
    }
    // A changed play list may keep the program open.
    if (kind_ == TChildFormKind::primary && context_.play_list.may_close &&
        !context_.play_list.may_close())
    {
        event->ignore();
        return;
    }
    event->accept();
    closed_ = true;
    switch (kind_)
    {
    case TChildFormKind::primary:
        write_closing_settings();
        // Closing the primary window ends the program (once the message loop runs).
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        break;
    case TChildFormKind::secondary:
        // The window leaves the list now and not in its destructor, since deletion on close comes
        // later and the captions rewritten next must no longer reckon with it.
        context_.top_forms.delete_form(this);
        context_.top_forms.rewrite_captions();
        break;
    case TChildFormKind::show_window:
        // The timer stops before the show hears of the closing, so that no tick is still due from
        // it.
        Timer_play_sounds->stop();
        if (show_)
            show_->window_closed();
        break;
    }
}

void TChildForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    remember_normal_rectangle();
    set_panel_widths();
}

void TChildForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    remember_normal_rectangle();
}

void TChildForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activation can change while a rebuild has left the window without a view, hence the test.
    if (event->type() == QEvent::ActivationChange && list_view_)
        list_view_->set_active(isActiveWindow());
}

void TChildForm::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Qt reports Shift+Tab as Backtab on many platforms, so both keys are accepted, and either
    // Backtab or the Shift modifier means backwards. Returning without the base class uses the key
    // up.
    if (control && !is_show_window() &&
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab))
    {
        focus_next_window(event->key() == Qt::Key_Backtab ||
                          (event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// --- Commands.

void TChildForm::new_window()
{
    // The primary window becomes the parent, so a window opened from a secondary one does not
    // vanish when that one is closed.
    TChildForm* primary = context_.top_forms.main_child_form();
    auto* window = new TChildForm(context_, primary ? primary : this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    TChildFormSetup setup;
    setup.kind = TChildFormKind::secondary;
    setup.list_to_copy = &list_view_->engine();
    setup.settings_to_copy = &list_view_->engine().settings();
    window->initialize(setup);
    window->show();
}

void TChildForm::fold_all()
{
    list_view_->fold_all();
}

// A sound show that is already open comes to the front instead of starting twice. Otherwise the
// settings are edited first, and cancelling that neither saves nor starts anything. When slides
// are chosen, with or without sounds, the slide show command runs; the sound show's window is the
// one kept in show_window_.
void TChildForm::show_sounds()
{
    if (show_window_)
    {
        show_window_->raise();
        show_window_->activateWindow();
        return;
    }
    if (context_.edit_show_settings)
    {
        if (!context_.edit_show_settings(*this, show_settings_))
            return;
        write_show_settings();
    }
    if (show_settings_.slides)
        call_if_set(context_.start_slide_show, *this);
    else if (context_.start_sound_show)
        show_window_ = context_.start_sound_show(*this);
}

void TChildForm::what_was_that()
{
    if (recordings_list_)
        recordings_list_->show();
}

void TChildForm::find()
{
    if (!context_.find_dialog)
        return;
    // The dialog edits copies, so cancelling it leaves the last search as it was for F3.
    std::string text = search_text_;
    bool from_top = search_from_top_;
    if (!context_.find_dialog->ask(this, GLB_list_fonts().list_font().font, text, from_top))
        return;
    search_text_ = text;
    search_from_top_ = from_top;
    find_again(from_top);
    // The dialog belongs to no window: the focus comes back here.
    activateWindow();
    list_view_->setFocus();
}

void TChildForm::find_again(bool from_top)
{
    // F3 before any search has been entered does nothing, rather than reporting a failed search.
    if (search_text_.empty() || !list_view_->is_filled())
        return;
    if (list_view_->find(search_text_, from_top))
        return;
    const Ttextfile_handler& texts = GLB_textfile();
    GLB_message(texts.get_line(CHILD_text_section, 1) + search_text_ +
                    texts.get_line(CHILD_text_section, 2),
                mb::icon_exclamation);
}

void TChildForm::focus_next_window(bool backwards)
{
    if (is_show_window())
        return;
    TChildForm* target =
        backwards ? context_.top_forms.previous(this) : context_.top_forms.next(this);
    // The target may be hidden, disabled, or without a view during its rebuild. The focus then
    // stays here; the window after it is not tried.
    if (!target || !target->isVisible() || !target->isEnabled() || !target->list_view_ ||
        !target->list_view_->isEnabled())
        return;
    target->activateWindow();
    target->raise();
    target->list_view_->setFocus();
}

void TChildForm::open_readme()
{
    std::string path;
    if (GLB_find_file(readme_file_name, path))
        GLB_open_document(path);
    // A copy without the collection's read-me file gets this program's own page.
    else if (!GLB_help_page(GLB_help_readme_page).empty())
        GLB_help_readme();
    else
        GLB_message(std::string("The file \"") + readme_file_name + "\" was not found.",
                    mb::icon_exclamation);
}

// --- Rebuilding.

void TChildForm::prepare_rebuild()
{
    // The settings live in the view's engine, so they are cloned before the view is deleted.
    // Commands such as fold_all and find_again use list_view_ without a null test, so
    // finish_rebuild has to follow before the user can trigger one.
    saved_settings_ = list_view_->engine().settings().clone();
    saved_place_ = list_view_->place();
    recordings_list_.reset();
    delete list_view_;
    list_view_ = nullptr;
}

// Needs the settings and place that prepare_rebuild saved. The recordings list is made anew after
// the fill, in the same order as in initialize, and the area's panel is reused.
void TChildForm::finish_rebuild()
{
    list_view_ = create_list_view();
    // The window shows already: the new view gets its size (and the list its wrap width and its
    // place) only once it shows too.
    list_view_->show();
    give_list_view_its_size();
    list_view_->fill_keeping_place(*saved_settings_, saved_place_);
    saved_place_ = {};
    create_recordings_list();
    list_view_->setFocus();
    update_back_and_forward();
    update_area_panel(false);
}

// --- Settings.

std::vector<TWindowSettingValue> TChildForm::window_setting_values() const
{
    // Right and bottom are computed as left plus width and top plus height, because QRect::right()
    // is one less. A window at 100 with width 600 is stored with right edge 700; storing 699 would
    // narrow it by a pixel at each restart.
    const QRect& r = normal_rectangle_;
    std::vector<TWindowSettingValue> values{
        {CHILD_coord_key,
         GLB_rect_to_string(r.left(), r.top(), r.left() + r.width(), r.top() + r.height())},
        {CHILD_maximized_key, isMaximized() ? "Yes" : "No"},
    };
    // An unfilled list adds no view state, so only the place and the maximized flag are returned.
    if (list_view_ && list_view_->is_filled())
        values.push_back({SHST_visible_key, write_view_state(list_view_->engine())});
    return values;
}

void TChildForm::write_list_settings(const std::string& section) const
{
    if (list_view_ && list_view_->is_filled())
        list_view_->engine().settings().write(section);
}

// --- Timers.

void TChildForm::Timer_intro_formTimer()
{
    // Stopping makes the repeating timer fire once. It comes before the call, so the timer cannot
    // fire again if the introduction runs its own event loop.
    Timer_intro_form->stop();
    call_if_set(context_.show_introduction, *this);
}

void TChildForm::Timer_play_soundsTimer()
{
    if (show_)
        show_->tick(*this, *Timer_play_sounds);
}

void TChildForm::Timer_check_CD_ROMTimer()
{
    if (isMinimized() || context_.data.audio_cd_count() == 0 || !context_.audio_cd_status)
        return;
    const QString text = to_qstring(context_.audio_cd_status());
    // An unchanged text ends the check here, which spares the status bar a new layout at every
    // interval. A changed one needs new widths, since the first panel may have to give up room for
    // it.
    if (text == panels_.back()->whole_text())
        return;
    panels_.back()->set_whole_text(text);
    set_panel_widths();
}

} // namespace velmora
