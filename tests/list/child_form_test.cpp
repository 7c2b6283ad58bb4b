// The main window on small demo collections: the windows restored at start-up with their
// captions, places and lists, New Window, closing a secondary window (nothing written) and the
// primary one (every window's section and the window count), the maximized state with its normal
// rectangle, Ctrl+Tab between the windows, the menus with their items in order, the menu
// captions and the items not yet available, the commands start-up gives, the edition rules, the
// status panels, the disc check, and the captions of the open windows.

#include "areas/area.h"
#include "core/settings.h"
#include "list/child_form.h"
#include "list/find_dialog.h"
#include "list/recording_texts.h"
#include "list/show_form.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "support/demo_environment.h"
#include "support/file_replacements.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/recorded_web_pages.h"
#include "web/web_browser_settings.h"
#include "web/web_pages.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// Opens real main windows over a small generated collection and checks them through their members,
// their menus and what they write to the settings file. The fixture holds the collection, the list
// of open windows and the context they share; a test writes settings or fills in commands first,
// then calls open_primary, which makes the first window and with it any others the settings ask
// for. Sections in the settings count windows from 1 while the list of open windows counts from 0,
// so what is set for window 2 is seen in window(1). Closing the primary window writes the state
// back, and opening again reads it.
demo::TDemoOptions small_collection(int edition)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = 4;
    return options;
}

// Reads the caption from the text file in use, so the expected menu texts are not spelled out
// here.
std::string text_line(const char* section, int line)
{
    return GLB_textfile().get_line(section, line);
}

// The primary window of a demo collection, with the open-windows list and the context the
// program gives its windows.
class MainWindowTest : public ::testing::Test
{
  protected:
    // The edition decides which items and panels a window has, so a derived fixture can pass
    // another number.
    explicit MainWindowTest(int edition = 112) : environment_(small_collection(edition)) {}

    static void set(int window, const std::string& key, const std::string& value)
    {
        GLB_write_ini_string(SHST_window_section(window), key, value);
    }
    // Takes text and not a number, so that a value such as "many" can be written too.
    static void set_window_count(const std::string& value)
    {
        GLB_write_ini_string(GLB_general_section, TOPF_windows_key, value);
    }

    // Made, initialized from its settings and shown, as the start-up does.
    TChildForm& open_primary()
    {
        // The new window is constructed before the assignment deletes a former one. A test that
        // opens a second time therefore calls primary_.reset() first.
        primary_ = std::make_unique<TChildForm>(context_);
        TChildFormSetup setup;
        setup.restore_from_settings = true;
        primary_->initialize(setup);
        primary_->show();
        return *primary_;
    }
    // The index has no check of its own here, so tests assert the count of open windows before
    // using a later one.
    TChildForm& window(int index) { return *top_forms_.form_at(index); }
    // Comparing the whole file before and after a step shows a change to any key, not just to
    // those a test thinks of.
    static std::string settings_bytes() { return test::read_file(GLB_settings_file()); }
    static void delete_closed_windows()
    {
        // An object given to deleteLater goes only when its event is handled, and no event loop
        // runs between the steps of a test. The null receiver means the waiting objects of the
        // whole thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Tdata& data() { return environment_.data(); }

    TDemoEnvironment environment_;
    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    // Declared last and so destroyed first, while the context, the list of open windows and the
    // collection it works with still exist.
    std::unique_ptr<TChildForm> primary_;
};

// An eighth of the screen is left free on every side: 1920 by 1080 gives 240, 135 and a size of
// 1440 by 810. Multiplying by 6 before dividing by 8 keeps the rounding small.
QRect default_place()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.width() / 8, screen.height() / 8, screen.width() * 6 / 8,
            screen.height() * 6 / 8};
}

// The settings hold the edges, with right as left plus width; QRect::right() would give one less.
// A rectangle at 30, 40 of 500 by 300 becomes "30,40,530,340".
std::string rect_text(const QRect& r)
{
    return GLB_rect_to_string(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

int family_header(const TShowStrings& list, int number)
{
    // Asks for the family itself by passing 0 as the second number. The result counts lines from
    // 1.
    return list.find_entry(number, 0).family_header;
}

bool family_unfolded(const TShowStrings& list, int number)
{
    const int header = family_header(list, number);
    // A header of 0 or less means the family has no line and counts as folded. The others need 1
    // taken off, as line() counts from 0.
    return header > 0 && list.line(header - 1).unfolded();
}

// --- Captions of the open windows.

struct TCaptionCase
{
    const char* title;
    const char* version;
    int position;
    const char* caption;
};

TEST(TopFormsCaption, TitleVersionNumberAndAnd)
{
    // The caption is made from the global edition, which the cases replace, so the former one is
    // kept and put back at the end.
    const TEdition saved = GLB_edition();
    // Version "1.0" is left out and "2.1" is shown; number 0 adds nothing. An ampersand becomes
    // "and" only with spaces around it, so "Frogs&Toads" stays as it is.
    const TCaptionCase cases[] = {
        {"Calls of the Coast", "1.0", 0, "Calls of the Coast"},
        {"Calls of the Coast", "1.0", 1, "Calls of the Coast : 1"},
        {"Frogs & Toads", "2.1", 0, "Frogs and Toads 2.1"},
        {"Frogs & Toads & Newts", "1.0", 3, "Frogs and Toads and Newts : 3"},
        {"Frogs&Toads", "1.0", 2, "Frogs&Toads : 2"},
    };
    for (const TCaptionCase& c : cases)
    {
        SCOPED_TRACE(c.caption);
        TEdition edition = saved;
        edition.title = c.title;
        edition.version = c.version;
        GLB_set_edition(edition);
        EXPECT_EQ(Ttop_forms::caption(c.position), c.caption);
    }
    GLB_set_edition(saved);
}

// --- Restoring, opening and closing windows.

TEST_F(MainWindowTest, SavedWindowsOpenWithTheirCaptionsPlacesAndLists)
{
    // Sections 2 and 3 describe the two secondary windows. Section 1 gets nothing, so the primary
    // window opens with its defaults.
    set_window_count("3");
    set(2, CHILD_coord_key, "10,20,410,320");
    set(2, CHILD_maximized_key, "No");
    set(3, SHST_main_key, "Scientific");
    set(3, SHST_visible_key, "1,2,0,1,0,2");
    TChildForm& primary = open_primary();

    ASSERT_EQ(top_forms_.count(), 3);
    EXPECT_EQ(top_forms_.main_child_form(), &primary);
    const std::string title = Ttop_forms::caption(0);
    EXPECT_EQ(from_qstring(window(0).windowTitle()), title);
    EXPECT_EQ(from_qstring(window(1).windowTitle()), title + " : 1");
    EXPECT_EQ(from_qstring(window(2).windowTitle()), title + " : 2");
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_TRUE(window(k).isVisible());
        // Being secondary, staying on top and lacking the item for copying to the hard disk go
        // together, and only the first window differs.
        EXPECT_EQ(window(k).is_secondary(), k > 0);
        EXPECT_EQ(window(k).windowFlags().testFlag(Qt::WindowStaysOnTopHint), k > 0);
        EXPECT_EQ(window(k).copy_to_HD_menu_item->isVisible(), k == 0);
    }
    // The saved text "10,20,410,320" holds edges, so the size is 410 - 10 = 400 by 320 - 20 = 300.
    EXPECT_EQ(window(1).normal_rectangle(), QRect(10, 20, 400, 300));
    EXPECT_FALSE(window(1).isMaximized());
    // "Scientific" in the settings is read as 1; the window without the key has the default, 2.
    EXPECT_EQ(window(2).list_view()->engine().settings().main_name, 1);
    EXPECT_EQ(window(1).list_view()->engine().settings().main_name, 2);
    // In the saved view the numbers from the sixth on name the unfolded families, so "1,2,0,1,0,2"
    // unfolds family 2.
    EXPECT_TRUE(family_unfolded(window(2).list_view()->engine(), 2));
    EXPECT_FALSE(family_unfolded(window(1).list_view()->engine(), 2));
}

struct TWindowCountCase
{
    const char* value;
    int windows;
};

TEST_F(MainWindowTest, TabReachesEveryControlOfTheMainWindow)
{
    TChildForm& main = open_primary();
    // Moving the focus needs a window that is really on the screen, so the test stops if it does
    // not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Each control left out is a failure of its own, so a single run names them all.
    for (const std::string& control : test::controls_tab_does_not_reach(main))
        ADD_FAILURE() << control;
}

TEST_F(MainWindowTest, TheHelpsKeysPageListsEveryKeyOfTheMainWindowsMenus)
{
    const std::string section = test::keys_page_section("main-window");
    // Stops here if the page has no such section, instead of reporting the window's keys one by
    // one.
    ASSERT_FALSE(section.empty());
    for (const std::string& key : test::registered_keys_not_listed(open_primary(), section))
        ADD_FAILURE() << key;
}

TEST_F(MainWindowTest, WindowCountBelowOneOpensOnlyThePrimaryWindow)
{
    // Zero, a negative number and text that is no number all leave one window. The "2" shows that
    // a usable count is still obeyed.
    for (const TWindowCountCase& c : {TWindowCountCase{"0", 1}, TWindowCountCase{"-4", 1},
                                      TWindowCountCase{"many", 1}, TWindowCountCase{"2", 2}})
    {
        SCOPED_TRACE(c.value);
        set_window_count(c.value);
        open_primary();
        EXPECT_EQ(top_forms_.count(), c.windows);
        // The window must be gone before the next pass, as its successor would otherwise be made
        // while it is still in the list of open windows.
        primary_.reset();
    }
}

TEST_F(MainWindowTest, NewWindowCopiesTheListAndItsSettings)
{
    set(1, SHST_main_key, "Scientific");
    TChildForm& primary = open_primary();
    TShowStrings& list = primary.list_view()->engine();
    // Unfolding a family makes the list differ from what the settings alone would give, so the new
    // window can match only by copying the lines as they are now.
    list.unfold_or_fold(family_header(list, 2), TFoldMode::unfold_only);
    primary.new_window_menu_item->trigger();

    ASSERT_EQ(top_forms_.count(), 2);
    TChildForm& second = window(1);
    EXPECT_TRUE(second.isVisible());
    EXPECT_TRUE(second.is_secondary());
    EXPECT_EQ(from_qstring(second.windowTitle()), Ttop_forms::caption(1));
    const TShowStrings& copy = second.list_view()->engine();
    // The copy is an object of its own, so folding in one window does not act on the other's list.
    EXPECT_NE(&copy, &list);
    // The loop indexes both lists with one counter, so their lengths have to agree before it
    // starts.
    ASSERT_EQ(copy.line_count(), list.line_count());
    for (int i = 0; i < copy.line_count(); ++i)
        EXPECT_EQ(copy.line(i).text, list.line(i).text) << "line " << i;
    EXPECT_EQ(copy.settings().main_name, 1);
    EXPECT_FALSE(second.copy_to_HD_menu_item->isVisible());
}

TEST_F(MainWindowTest, ClosingASecondaryWindowWritesNothingAndRenumbersTheOthers)
{
    set_window_count("3");
    open_primary();
    ASSERT_EQ(top_forms_.count(), 3);
    // Taken after the windows are open, so anything written during opening does not count.
    const std::string before = settings_bytes();
    // A QPointer becomes null when its object is deleted, which lets the test see the deletion.
    // The third window has to survive, so a plain pointer does for it.
    QPointer<TChildForm> second = &window(1);
    TChildForm* third = &window(2);

    second->exit_menu_item->trigger();
    // The closed window is still waiting for its deletion until this call.
    delete_closed_windows();

    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(settings_bytes(), before);
    ASSERT_EQ(top_forms_.count(), 2);
    // The third window moves up into the free place, and its caption takes the new number with it.
    EXPECT_EQ(&window(1), third);
    EXPECT_EQ(from_qstring(third->windowTitle()), Ttop_forms::caption(1));
}

TEST_F(MainWindowTest, ClosingThePrimaryWindowWritesEveryWindowAndTheCount)
{
    TChildForm& primary = open_primary();
    primary.new_window();
    ASSERT_EQ(top_forms_.count(), 2);
    TChildForm& second = window(1);
    // A place of its own, unlike the default, shows that the second section gets the second
    // window's values.
    second.setGeometry(30, 40, 500, 300);
    TShowStrings& second_list = second.list_view()->engine();
    second_list.unfold_or_fold(family_header(second_list, 3), TFoldMode::unfold_only);
    // The expected texts are taken from the live lists before closing, with the same function for
    // both windows.
    const std::string primary_view = write_view_state(primary.list_view()->engine());
    const std::string second_view = write_view_state(second_list);

    primary.close();

    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, TOPF_windows_key, 0), 2);
    const std::string first = SHST_window_section(1);
    const std::string other = SHST_window_section(2);
    // The primary window is maximized, yet the rectangle written is its normal one, so that
    // un-maximizing later has a size to return to.
    EXPECT_EQ(GLB_read_ini_string(first, CHILD_coord_key, ""), rect_text(default_place()));
    // The fallback is the opposite of the expected value, here and for the other window below, so
    // a key that was not written fails the check.
    EXPECT_TRUE(GLB_read_ini_bool(first, CHILD_maximized_key, false));
    EXPECT_EQ(GLB_read_ini_string(first, SHST_visible_key, ""), primary_view);
    EXPECT_EQ(GLB_read_ini_string(other, CHILD_coord_key, ""), "30,40,530,340");
    EXPECT_FALSE(GLB_read_ini_bool(other, CHILD_maximized_key, true));
    EXPECT_EQ(GLB_read_ini_string(other, SHST_visible_key, ""), second_view);
    // Both windows are expected to have the order that the primary window uses, with 0 standing
    // for a missing key.
    for (const std::string& section : {first, other})
        EXPECT_EQ(GLB_read_ini_integer(section, SHST_systematic_order_key, 0),
                  primary.list_view()->engine().settings().systematic_order);

    // What was written opens the same windows again.
    primary_.reset();
    // The count is 2 again and not more, so dropping the primary window took its secondary window
    // away as well.
    open_primary();
    ASSERT_EQ(top_forms_.count(), 2);
    EXPECT_EQ(window(1).normal_rectangle(), QRect(30, 40, 500, 300));
    EXPECT_TRUE(family_unfolded(window(1).list_view()->engine(), 3));
}

TEST_F(MainWindowTest, ClosingThePrimaryWindowReplacesTheSettingsFileOnce)
{
    TChildForm& primary = open_primary();
    primary.new_window();
    primary.new_window();
    ASSERT_EQ(top_forms_.count(), 3);
    // The watch has to begin before the window closes, or the replacement would be missed.
    test::FileReplacements replacements(GLB_settings_file());
    // Without a working watch the count below would say nothing about the writing.
    ASSERT_TRUE(replacements.watching());

    primary.close();

    // Three windows' sections and the count have to reach the disk in one replacement, not one per
    // key or per window.
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, TOPF_windows_key, 0), 3);
    for (int n = 1; n <= 3; ++n)
    {
        // An empty text means the key is missing, so this shows that the single replacement held
        // every window's section.
        EXPECT_NE(GLB_read_ini_string(SHST_window_section(n), CHILD_coord_key, ""), "") << n;
        EXPECT_EQ(GLB_read_ini_integer(SHST_window_section(n), SHST_systematic_order_key, 0),
                  primary.list_view()->engine().settings().systematic_order)
            << n;
    }
}

TEST_F(MainWindowTest, AShowWindowIsNoOpenWindowAndWritesNothing)
{
    TChildForm& primary = open_primary();
    // Made with plain new because it deletes itself when closed; its parent would delete it if it
    // were never closed.
    auto* show = new TChildForm(context_, &primary);
    show->setAttribute(Qt::WA_DeleteOnClose);
    TChildFormSetup setup;
    setup.kind = TChildFormKind::show_window;
    // The pointer leads to the primary window's live list, which therefore has to exist during
    // initialize.
    setup.list_to_copy = &primary.list_view()->engine();
    show->initialize(setup);
    show->show();

    // It is left out of the list of open windows, so it is neither counted nor numbered in a
    // caption.
    EXPECT_EQ(top_forms_.count(), 1);
    EXPECT_TRUE(show->is_show_window());
    EXPECT_FALSE(show->menuBar()->isVisible());
    // The list is there to be looked at only: view and search item are disabled, while its lines
    // equal the primary window's.
    EXPECT_FALSE(show->list_view()->isEnabled());
    EXPECT_FALSE(show->find_menu_item->isEnabled());
    EXPECT_EQ(show->list_view()->engine().line_count(), primary.list_view()->engine().line_count());
    const std::string before = settings_bytes();
    QPointer<TChildForm> closed = show;
    show->close();
    // Closing only schedules the deletion, which is carried out here so that the pointer can be
    // checked.
    delete_closed_windows();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(settings_bytes(), before);
    EXPECT_EQ(top_forms_.count(), 1);
}

TEST_F(MainWindowTest, RebuildMakesTheListFromTheChangedSettingsWithWhatWasUnfolded)
{
    set(1, SHST_visible_key, "1,2,0,1,0,2");
    TChildForm& primary = open_primary();
    ASSERT_TRUE(family_unfolded(primary.list_view()->engine(), 2));
    // The old list is dropped here and the new one comes with finish_rebuild, so the settings have
    // to be changed between the two calls. References to the old list are invalid from here on.
    primary.prepare_rebuild();
    EXPECT_EQ(primary.list_view(), nullptr);
    primary.saved_settings().main_name = 1;
    primary.finish_rebuild();

    // Fetched anew, because the rebuild made another list.
    const TShowStrings& list = primary.list_view()->engine();
    EXPECT_EQ(list.settings().main_name, 1);
    // The unfolded families survive the change of names, since they are kept by family and not by
    // the text of a line.
    EXPECT_TRUE(family_unfolded(list, 2));
    EXPECT_FALSE(family_unfolded(list, 1));
    EXPECT_EQ(list.line(list.first_entry()).type, line_type::family_scientific_name);
    primary.close();
    // Closing writes the changed setting back in its text form, "Scientific" for 1.
    EXPECT_EQ(GLB_read_ini_string(SHST_window_section(1), SHST_main_key, ""), "Scientific");
}

struct TPlaceCase
{
    const char* coord;
    const char* maximized; // nullptr: not written
    bool expect_maximized;
    QRect expect_normal; // empty: the default place
};

TEST_F(MainWindowTest, PlaceAndMaximizedStateComeFromCoord)
{
    // The edges "100,50,500,350" give a size of 400 by 300. A place without a maximized key opens
    // maximized, and a place that cannot be read, or is empty, gives the default place maximized
    // even though "No" is written beside it.
    const TPlaceCase cases[] = {
        {"100,50,500,350", "Yes", true, QRect(100, 50, 400, 300)},
        {"100,50,500,350", "No", false, QRect(100, 50, 400, 300)},
        {"100,50,500,350", nullptr, true, QRect(100, 50, 400, 300)},
        {"100,x,500,350", "No", true, QRect()},
        {"", "No", true, QRect()},
    };
    for (const TPlaceCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.coord) + " / " + (c.maximized ? c.maximized : "-"));
        // Closing the window wrote this section in the pass before. Left there, its "No" would be
        // found by the third case, which needs the key to be missing.
        GLB_erase_ini_section(GLB_settings_file(), SHST_window_section(1));
        set(1, CHILD_coord_key, c.coord);
        if (c.maximized)
            set(1, CHILD_maximized_key, c.maximized);
        TChildForm& primary = open_primary();
        // An empty rectangle in the table stands for the default place, which depends on the
        // screen and is worked out here.
        const QRect normal = c.expect_normal.isEmpty() ? default_place() : c.expect_normal;
        EXPECT_EQ(primary.isMaximized(), c.expect_maximized);
        EXPECT_EQ(primary.normal_rectangle(), normal);
        // Un-maximizing and the next start find the normal rectangle intact.
        primary.close();
        // The normal rectangle is written in the maximized cases too, not the size that fills the
        // screen.
        EXPECT_EQ(GLB_read_ini_string(SHST_window_section(1), CHILD_coord_key, ""),
                  rect_text(normal));
        EXPECT_EQ(GLB_read_ini_bool(SHST_window_section(1), CHILD_maximized_key, false),
                  c.expect_maximized);
        primary_.reset();
    }
}

TEST_F(MainWindowTest, SavedViewStateIsRestored)
{
    set(1, SHST_visible_key, "1,3,2,1,0,3,4");
    TChildForm& primary = open_primary();
    const TShowStrings& list = primary.list_view()->engine();
    // The saved text "1,3,2,1,0,3,4" ends with the families 3 and 4, and just these two are
    // unfolded.
    EXPECT_TRUE(family_unfolded(list, 3));
    EXPECT_TRUE(family_unfolded(list, 4));
    EXPECT_FALSE(family_unfolded(list, 1));
    EXPECT_FALSE(family_unfolded(list, 2));
    EXPECT_EQ(list.current_line(), family_header(list, 1) + 1);
}

// --- Keys.

bool wait_until_focused(TChildForm& window)
{
    // The window system hands over the focus some time after it is asked to, so the test handles
    // events until it arrives, for 2 seconds at most.
    return QTest::qWaitFor([&] { return window.list_view()->hasFocus(); }, 2000);
}

TEST_F(MainWindowTest, CtrlTabGoesToTheNextWindowAndCtrlShiftTabToThePrevious)
{
    set_window_count("3");
    open_primary();
    ASSERT_EQ(top_forms_.count(), 3);
    struct TStep
    {
        int from;
        bool backwards;
        int to;
    };
    // The steps go once round forwards, 0 to 1 to 2 and back to 0, and then backwards from 0 to 2
    // and on to 1, so both wraps are covered.
    for (const TStep& step : {TStep{0, false, 1}, TStep{1, false, 2}, TStep{2, false, 0},
                              TStep{0, true, 2}, TStep{2, true, 1}})
    {
        SCOPED_TRACE(std::to_string(step.from) + (step.backwards ? " back" : " on"));
        TChildForm& from = window(step.from);
        // A view can have the keyboard focus only in the active window, so the window is activated
        // first.
        from.activateWindow();
        from.list_view()->setFocus();
        ASSERT_TRUE(wait_until_focused(from));
        // Qt reports Tab with Shift as the separate key Backtab, so that is what has to be sent
        // for going back.
        if (step.backwards)
            QTest::keyClick(from.list_view(), Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(from.list_view(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_TRUE(wait_until_focused(window(step.to)));
    }
}

TEST_F(MainWindowTest, NextAndPreviousWrapAround)
{
    set_window_count("3");
    open_primary();
    ASSERT_EQ(top_forms_.count(), 3);
    EXPECT_EQ(top_forms_.next(&window(2)), &window(0));
    EXPECT_EQ(top_forms_.previous(&window(0)), &window(2));
    EXPECT_EQ(top_forms_.next(&window(0)), &window(1));
    EXPECT_EQ(top_forms_.previous(&window(2)), &window(1));
    // With no window to start from, next gives the first one and previous the last one.
    EXPECT_EQ(top_forms_.next(nullptr), &window(0));
    EXPECT_EQ(top_forms_.previous(nullptr), &window(2));
}

// --- Menus.

struct TMenuItemCase
{
    // A pointer to member, so a row names an item without needing a window; it is joined to the
    // primary window in the loop.
    QAction* TChildForm::*item;
    int line;
    const char* suffix;
    bool enabled;
};

TEST_F(MainWindowTest, MenuItemsTakeTheirCaptionsAndLaterFeaturesAreDisabled)
{
    // The context has no commands set here, which leaves items such as Options and About disabled.
    TChildForm& primary = open_primary();
    const TMenuItemCase cases[] = {
        {&TChildForm::new_window_menu_item, 2, "", true},
        {&TChildForm::fold_all_menu_item, 3, "", true},
        {&TChildForm::show_menu_item, 4, "", false},
        {&TChildForm::what_was_that_menu_item, 5, "...", true},
        {&TChildForm::play_lists_menu_item, 6, "...", false},
        {&TChildForm::make_all_mp3s_menu_item, 7, "", false},
        {&TChildForm::exit_menu_item, 8, "", true},
        {&TChildForm::find_menu_item, 11, "...\tCtrl+F", true},
        {&TChildForm::find_again_menu_item, 12, "\tF3", true},
        {&TChildForm::site_descriptions_menu_item, 14, "...", false},
        {&TChildForm::options_menu_item, 16, "...", false},
        {&TChildForm::copy_to_HD_menu_item, 17, "...", false},
        {&TChildForm::help_menu_item, 19, "...", true},
        {&TChildForm::readme_menu_item, 20, "...", true},
        {&TChildForm::recent_info_on_the_web_menu_item, 21, "", true},
        {&TChildForm::about_menu_item, 22, "...", false},
    };
    for (const TMenuItemCase& c : cases)
    {
        QAction* item = primary.*c.item;
        SCOPED_TRACE(item->objectName().toStdString());
        std::string caption = text_line(CHILD_menus_section, c.line);
        // A caption ending in a full stop shares it with the dots.
        if (std::string_view(c.suffix).starts_with("..."))
            while (caption.ends_with('.'))
                caption.pop_back();
        // A text line ending in "Readme." has to give "Readme..." and not four dots. The part
        // after a tab is what Qt shows as the item's key.
        EXPECT_EQ(from_qstring(item->text()), caption + c.suffix);
        EXPECT_EQ(item->text().indexOf(QStringLiteral("....")), -1);
        EXPECT_EQ(item->isEnabled(), c.enabled);
    }
    const std::pair<QMenu*, int> menus[] = {{primary.file_menu, 1},
                                            {primary.search_menu, 10},
                                            {primary.view_menu, 13},
                                            {primary.options_menu, 15},
                                            {primary.help_menu, 18}};
    for (const auto& [menu, line] : menus)
        EXPECT_EQ(from_qstring(menu->title()), text_line(CHILD_menus_section, line));
    // The key in the caption is only text, so the shortcut that really works is checked
    // separately.
    EXPECT_EQ(primary.find_menu_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(primary.find_again_menu_item->shortcut(), QKeySequence(Qt::Key_F3));
}

// Each menu of the bar holds its items in their order, by their names, with separators ("")
// between the groups.
TEST_F(MainWindowTest, TheMenusHoldTheirItemsInOrder)
{
    TChildForm& primary = open_primary();
    struct TMenuCase
    {
        QMenu* menu;
        const char* name;
        std::vector<std::string> items;
    };
    const TMenuCase menus[] = {
        {primary.file_menu,
         "file_menu",
         {"new_window_menu_item", "fold_all_menu_item", "", "show_menu_item",
          "what_was_that_menu_item", "", "play_lists_menu_item", "make_all_mp3s_menu_item", "",
          "exit_menu_item"}},
        {primary.search_menu,
         "search_menu",
         {"find_menu_item", "find_again_menu_item", "search_everything_menu_item", "",
          "back_menu_item", "forward_menu_item"}},
        {primary.view_menu, "view_menu", {"site_descriptions_menu_item"}},
        {primary.options_menu, "options_menu", {"options_menu_item", "copy_to_HD_menu_item"}},
        {primary.help_menu,
         "help_menu",
         {"help_menu_item", "readme_menu_item", "", "recent_info_on_the_web_menu_item",
          "about_menu_item"}},
    };
    const QList<QAction*> bar = primary.menuBar()->actions();
    // The loop below reads the bar by the table's index, so a missing menu must stop the test
    // first.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(std::size(menus)));
    for (std::size_t i = 0; i < std::size(menus); ++i)
    {
        const TMenuCase& c = menus[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bar[static_cast<qsizetype>(i)]->menu(), c.menu);
        EXPECT_EQ(c.menu->objectName().toStdString(), c.name);
        std::vector<std::string> items;
        for (const QAction* item : c.menu->actions())
            items.push_back(item->isSeparator() ? std::string() : item->objectName().toStdString());
        // Comparing whole lists checks the order, the separators and that no further item has
        // crept in.
        EXPECT_EQ(items, c.items);
    }
}

// Copy to HD, Options, Site descriptions, About, Play lists and Make mp3s are enabled by the
// commands start-up gives, and run them, for the window where they take one.
TEST_F(MainWindowTest, MenuItemsRunTheCommandsStartUpGives)
{
    int copies = 0, options = 0, sites = 0, abouts = 0, play_lists = 0, mp3s = 0;
    const TChildForm* owner = nullptr;
    // Makes a command that raises the given counter and notes the window it was called for. It
    // holds references only, so the counters have to outlive the window.
    const auto counting = [&owner](int& count)
    {
        return [&owner, &count](TChildForm& window)
        {
            ++count;
            owner = &window;
        };
    };
    // The commands are in the context before the window is made. This one takes no window, so the
    // noted owner stays null for it.
    context_.copy_to_hard_disk = [&copies] { ++copies; };
    context_.options = counting(options);
    context_.show_site_descriptions = counting(sites);
    context_.show_about = counting(abouts);
    context_.play_list.show = counting(play_lists);
    context_.make_all_mp3s = counting(mp3s);
    TChildForm& primary = open_primary();
    struct TCommandCase
    {
        QAction* item;
        int* count;
        bool for_the_window;
    };
    const TCommandCase items[] = {{primary.copy_to_HD_menu_item, &copies, false},
                                  {primary.options_menu_item, &options, true},
                                  {primary.site_descriptions_menu_item, &sites, true},
                                  {primary.about_menu_item, &abouts, true},
                                  {primary.play_lists_menu_item, &play_lists, true},
                                  {primary.make_all_mp3s_menu_item, &mp3s, true}};
    for (const TCommandCase& c : items)
    {
        SCOPED_TRACE(from_qstring(c.item->text()));
        // Cleared for each item, so a window noted by the item before cannot make the check pass.
        owner = nullptr;
        EXPECT_TRUE(c.item->isEnabled());
        c.item->trigger();
        EXPECT_EQ(*c.count, 1);
        EXPECT_EQ(owner, c.for_the_window ? &primary : nullptr);
    }
}

// Recent information opens the edition's update address as a web page; an edition without one
// opens nothing.
TEST_F(MainWindowTest, RecentInformationOpensTheEditionsUpdateAddress)
{
    const TEdition saved_edition = GLB_edition();
    // Catches the addresses that would go to the desktop's browser, so none is really opened.
    test::RecordedWebPages pages(false);
    TChildForm& primary = open_primary();
    TEdition edition = saved_edition;
    edition.update_address =
        "https://sounds.example/calls/version1.0/EnterFromDiskProgramEnglish.htm";
    GLB_set_edition(edition);
    primary.recent_info_on_the_web_menu_item->trigger();
    // The second click has no address to open, which is why two clicks leave a single entry.
    edition.update_address.clear();
    // The edition is changed while the window is open, so the item has to read the address at the
    // click and not when the window is made.
    GLB_set_edition(edition);
    primary.recent_info_on_the_web_menu_item->trigger();
    GLB_set_edition(saved_edition);
    EXPECT_EQ(pages.desktop_opened,
              std::vector<std::string>{
                  "https://sounds.example/calls/version1.0/EnterFromDiskProgramEnglish.htm"});
}

TEST_F(MainWindowTest, FoldAllFoldsTheList)
{
    set(1, SHST_visible_key, "1,2,0,1,0,2,3");
    TChildForm& primary = open_primary();
    const TShowStrings& list = primary.list_view()->engine();
    // Without something unfolded at the start, the checks after folding would prove nothing.
    ASSERT_TRUE(family_unfolded(list, 2));
    primary.fold_all_menu_item->trigger();
    EXPECT_FALSE(family_unfolded(list, 2));
    EXPECT_FALSE(family_unfolded(list, 3));
}

// --- Edition rules.

struct TEditionCase
{
    int edition;
    bool copy_to_HD;
    bool introduction;
};

TEST(MainWindowEditions, CopyToHDAndIntroductionFollowTheEdition)
{
    // Edition 109 has the introduction only, 105 the copying only and 112 both, so each rule is
    // seen on and off independently of the other.
    for (const TEditionCase& c : {TEditionCase{109, false, true}, TEditionCase{105, true, false},
                                  TEditionCase{112, true, true}})
    {
        SCOPED_TRACE(c.edition);
        // Made anew in every pass, because the edition is fixed when the collection is made. The
        // window is declared last and goes first.
        TDemoEnvironment environment(small_collection(c.edition));
        Ttop_forms top_forms;
        TChildFormContext context(environment.data(), top_forms);
        int introductions = 0;
        context.show_introduction = [&introductions](TChildForm&) { ++introductions; };
        TChildForm window(context);
        TChildFormSetup setup;
        setup.restore_from_settings = true;
        window.initialize(setup);
        window.show();
        EXPECT_EQ(window.copy_to_HD_menu_item->isVisible(), c.copy_to_HD);
        // The menu depends on the collection and not on the edition's number: without a locality
        // that has a description it is hidden.
        EXPECT_EQ(window.view_menu->menuAction()->isVisible(),
                  !environment.data().localities_with_site_description().empty());
        // Showing the window only starts the timer; the introduction comes when it fires.
        EXPECT_EQ(window.Timer_intro_form->isActive(), c.introduction);
        if (c.introduction)
        {
            EXPECT_TRUE(QTest::qWaitFor([&] { return introductions > 0; }, 2000));
            // The timer has to stop after firing once, or the introduction would come up again and
            // again.
            EXPECT_FALSE(window.Timer_intro_form->isActive());
        }
        EXPECT_EQ(introductions, c.introduction ? 1 : 0);
    }
}

// --- Status bar.

TEST_F(MainWindowTest, PanelWidthsFollowTheWindowWidth)
{
    TChildForm& primary = open_primary();
    // Without saved settings the window opens maximized, and the widths below are meant for a
    // normal window.
    primary.showNormal();
    ASSERT_EQ(primary.panel_count(), 2);
    for (const int width : {1000, 500})
    {
        SCOPED_TRACE(width);
        primary.resize(width, 400);
        // At 1000 this is the larger of 700 and 500, so 700; at 500 it is the larger of 200 and
        // 250, so 250. The window's real width is used, as it may not shrink to the size asked
        // for.
        EXPECT_EQ(primary.panel_width(0), std::max(primary.width() - 300, primary.width() / 2));
        // The last panel takes what the first leaves, less the status bar's own margins.
        const int room = primary.width() - primary.panel_width(0);
        EXPECT_GE(primary.panel_width(1), room - 20);
        EXPECT_LE(primary.panel_width(1), room);
    }
    EXPECT_EQ(primary.panel_text(0), primary.list_view()->status_text());
}

TEST_F(MainWindowTest, APanelTooNarrowForItsTextShortensItWithAnEllipsis)
{
    TChildForm& primary = open_primary();
    primary.showNormal();
    const QString whole = primary.panel_text(0);
    const QFontMetrics metrics(primary.font());
    // At a width of 240 the panel gets the larger of -60 and 120, so only a text wider than 120
    // pixels is certain to be cut there.
    ASSERT_GT(metrics.horizontalAdvance(whole), 120);
    // Narrow, wide and narrow again shows that the whole text returns when there is room for it.
    for (const int width : {240, 1000, 300})
    {
        SCOPED_TRACE(width);
        primary.resize(width, 400);
        const int room = primary.panel_width(0);
        const QString shown = primary.panel_shown_text(0);
        EXPECT_LE(metrics.horizontalAdvance(shown), room);
        if (metrics.horizontalAdvance(whole) <= room)
            EXPECT_EQ(shown, whole);
        else
        {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Without its ellipsis, the shown text has to be the beginning of the whole one.
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        // Shortening affects only what is shown; the stored text stays whole and can be fitted
        // anew after each resize.
        EXPECT_EQ(primary.panel_text(0), whole);
    }
}

class AreaEditionTest : public MainWindowTest
{
  protected:
    // Edition 101 selects an area, which adds a panel between the status text and the last one.
    AreaEditionTest() : MainWindowTest(101) {}
};

TEST_F(AreaEditionTest, TheSelectedAreaGetsAPanelOfItsNameBeforeTheLast)
{
    TChildForm& primary = open_primary();
    primary.showNormal();
    primary.resize(900, 400);
    const TArea* area = primary.list_view()->engine().settings().visible->selected_area.get();
    ASSERT_NE(area, nullptr);
    const std::string name = area->selection_text();
    ASSERT_FALSE(name.empty());
    ASSERT_EQ(primary.panel_count(), 3);
    EXPECT_EQ(from_qstring(primary.panel_text(1)), name);
    // Seven spaces on either side of the name are measured with it, in the window's font.
    const int area_width =
        QFontMetrics(primary.font()).horizontalAdvance(to_qstring("       " + name + "       "));
    EXPECT_EQ(primary.panel_width(1), area_width);
    EXPECT_GE(primary.panel_width(2), primary.width() - primary.panel_width(0) - area_width - 20);
    // The area's width comes out of the first panel: at 900 that is the larger of 600 and 450, so
    // 600, less the area's panel.
    EXPECT_EQ(primary.panel_width(0),
              std::max(primary.width() - 300, primary.width() / 2) - area_width);
    EXPECT_EQ(primary.panel_text(0), primary.list_view()->status_text());
    // The options dialog asks again without adding a panel.
    primary.update_area_panel(false);
    // A second request has to reuse the panel that is there.
    EXPECT_EQ(primary.panel_count(), 3);
}

TEST_F(AreaEditionTest, DiscCheckLeavesTheStatusBarAloneWhileMinimized)
{
    // The disc check needs a collection with audio CDs, so the test makes sure of them first.
    ASSERT_GT(data().audio_cd_count(), 0);
    std::string status = "No disc";
    // Captures the text by reference, so changing the variable later acts like changing the disc.
    context_.audio_cd_status = [&status] { return status; };
    TChildForm& primary = open_primary();
    EXPECT_TRUE(primary.Timer_check_CD_ROM->isActive());
    EXPECT_EQ(primary.Timer_check_CD_ROM->interval(), 2000);
    const int last = primary.panel_count() - 1;

    // The timer's handler is called directly, which spares the test the wait of 2 seconds.
    primary.Timer_check_CD_ROMTimer();
    EXPECT_EQ(from_qstring(primary.panel_text(last)), "No disc");

    status = "Another disc";
    primary.setWindowState(Qt::WindowMinimized);
    primary.Timer_check_CD_ROMTimer();
    // The old text stays although the disc has changed, since a minimized window does not update
    // its panel.
    EXPECT_EQ(from_qstring(primary.panel_text(last)), "No disc");

    primary.setWindowState(Qt::WindowNoState);
    primary.Timer_check_CD_ROMTimer();
    // Nothing is lost by skipping: the first check after the window is back shows the present
    // disc.
    EXPECT_EQ(from_qstring(primary.panel_text(last)), "Another disc");
}

TEST_F(AreaEditionTest, TheLastPanelShowsTheWholeDiscText)
{
    const std::string disc_text = "The CD in drive 1 is \"Calls of the Demo Hills, CD 2\"";
    context_.audio_cd_status = [&disc_text] { return disc_text; };
    TChildForm& primary = open_primary();
    primary.showNormal();
    primary.resize(1000, 400);
    primary.Timer_check_CD_ROMTimer();
    const int last = primary.panel_count() - 1;
    EXPECT_GE(primary.panel_width(last),
              QFontMetrics(primary.font()).horizontalAdvance(to_qstring(disc_text)));
    // The last panel grows at the expense of the first, which at 1000 gets at most 700 less the
    // area's panel.
    EXPECT_LE(primary.panel_width(0),
              std::max(primary.width() - 300, primary.width() / 2) - primary.panel_width(1));
    // A narrow window still keeps the panel's starting width.
    primary.resize(120, 400);
    // At a width of 120 there is no room for everything, and the last panel still does not go
    // below its starting width.
    EXPECT_GE(primary.panel_width(last), CHILD_second_panel_width);
}

// --- The readme.

// Without the collection's "Readme.wri" the program's own read-me page opens; without that
// too, the missing file is reported.
TEST_F(MainWindowTest, MissingReadmeOpensTheProgramsOwnPageOrIsReported)
{
    TChildForm& primary = open_primary();
    // The folders and the current path belong to the whole process, so they are kept here and put
    // back for the tests that follow.
    const std::string saved_working = GLB_working_directory_at_start();
    const std::string saved_program = GLB_program_directory();
    const std::filesystem::path saved_current = std::filesystem::current_path();
    const std::string with_pages = test::source_dir().string() + "/";
    // An empty folder, in which neither the collection's file nor the program's page can be found.
    const test::TempDir without_pages;
    for (const bool pages_there : {true, false})
    {
        SCOPED_TRACE(pages_there);
        const std::string folder = pages_there ? with_pages : without_pages.path().string() + "/";
        // Both start folders are set to the same place, so the search cannot succeed through the
        // one not meant.
        GLB_set_start_directories(folder, folder);
        // The file search looks in the current folder too.
        std::filesystem::current_path(folder);
        test::RecordedWebPages pages(false);
        // Drops what the pass before reported, so the counts below concern this click only.
        environment_.messages().clear();
        primary.readme_menu_item->trigger();
        if (pages_there)
        {
            ASSERT_EQ(pages.desktop_opened.size(), 1u);
            EXPECT_TRUE(pages.desktop_opened[0].ends_with("/help/readme.html"))
                << pages.desktop_opened[0];
            EXPECT_TRUE(environment_.messages().shown().empty());
        }
        else
        {
            EXPECT_TRUE(pages.desktop_opened.empty());
            // The text is read by index next, so there must be exactly one message.
            ASSERT_EQ(environment_.messages().shown().size(), 1u);
            EXPECT_EQ(environment_.messages().shown()[0].text,
                      "The file \"Readme.wri\" was not found.");
        }
    }
    GLB_set_start_directories(saved_working, saved_program);
    // Leaves the temporary folder before its object goes out of scope, as a folder in use as the
    // current one may not be removable.
    std::filesystem::current_path(saved_current);
}

} // namespace
} // namespace velmora
