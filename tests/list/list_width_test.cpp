// The species list at the width it is shown at: its texts wrap to its view's real width, whether
// the list was filled before the view had a size, the view is made narrower or wider, or a main
// window is restored from its settings (also maximized); and the keys alone reach every entry.

#include "core/settings.h"
#include "list/child_form.h"
#include "list/recording_texts.h"
#include "list/show_form.h"
#include "list/show_strings_data.h"
#include "list/top_forms.h"
#include "support/demo_environment.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// The two values a test depends on are set; the other options keep their defaults.
demo::TDemoOptions small_collection(int edition, int families)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = families;
    return options;
}

// Wrapping puts line breaks inside a text, so comparing two of these vectors compares the wrapping
// as well as the number and order of lines.
std::vector<std::string> line_texts(const TShowStrings& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.line_count(); ++i)
        texts.push_back(list.line(i).text);
    return texts;
}

// One newline inside a line's text is enough as proof of wrapping. An empty list gives false.
bool has_wrapped_text(const TShowStrings& list)
{
    for (int i = 0; i < list.line_count(); ++i)
        if (list.line(i).text.find('\n') != std::string::npos)
            return true;
    return false;
}

// The result is in ascending order, and its indexes fit a list with the same entries unfolded.
// texts_unfolded_at() relies on both.
std::vector<int> unfolded_lines(const TShowStrings& list)
{
    std::vector<int> unfolded;
    for (int i = 0; i < list.line_count(); ++i)
        if (SHST_is_fold_type(list.line(i).type) && list.line(i).unfolded())
            unfolded.push_back(i);
    return unfolded;
}

class ListWidthTest : public ::testing::Test
{
  protected:
    explicit ListWidthTest(int edition = 112, int families = 3)
        : environment_(small_collection(edition, families)),
          settings_(environment_.data(), SHST_window_section(1))
    {
    }

    std::unique_ptr<TShowForm> make_view()
    {
        // The beep handler captures the fixture, so a view must be gone before the fixture is. The
        // tests keep their views as locals, which ensures this.
        auto view = std::make_unique<TShowForm>(data(), nullptr, fonts_);
        view->set_beep([this] { ++beeps_; });
        return view;
    }

    // The texts of the list when the same entries are unfolded in a view of the size from the
    // start: what a list shown at that size must hold.
    std::vector<std::string> texts_unfolded_at(QSize size, const std::vector<int>& unfolded)
    {
        // The size is set before the fill, so the expected texts come from a first layout at that
        // width and not from wrapping again, which is what the tests check.
        const std::unique_ptr<TShowForm> view = make_view();
        view->resize(size);
        view->fill_from_settings(settings_, TViewState{});
        // The order matters: unfolding adds lines below the entry, so a fold line inside a family
        // has its index only after the family above it is open. Going from top to bottom, each
        // index is right when its turn comes.
        for (const int line : unfolded)
            view->engine().unfold_or_fold(line, TFoldMode::unfold_only);
        return line_texts(view->engine());
    }

    // Every species of the first family unfolded with the details of its recordings, by the
    // keypad's plus on each entry.
    static void unfold_first_family(TShowForm& view)
    {
        // The walk reads line_count() afresh on each round because the list grows as entries open.
        // A failed ASSERT leaves this helper but not the test that called it.
        TShowStrings& list = view.engine();
        const int family = list.find_entry(1, 0).family_header;
        ASSERT_GE(family, 0);
        for (int i = family - 1; i < list.line_count(); ++i)
        {
            const int type = list.line(i).type;
            // The walk starts on the first family's own fold line, so that one is let through; the
            // next family's fold line ends it.
            if (type == line_type::family_fold && i != family - 1)
                break;
            if (!SHST_is_fold_type(type))
                continue;
            // The entry's selectable line: the name after the header, or the quality letter.
            const int entry = type == line_type::details_fold ? i + 1 : i + 2;
            view.scroll_to(list.line_y(i) - 20);
            // The key acts on the current entry, so the entry has to be made current before the
            // key is sent.
            view.set_current_line(entry);
            QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
            ASSERT_TRUE(list.line(i).unfolded()) << "line " << i;
        }
    }

    Tdata& data() { return environment_.data(); }

    // Declared before settings_, which is built from its data, and therefore also destroyed after
    // it.
    TDemoEnvironment environment_;
    // Shared by the views of make_view(), so a list and the list it is compared with measure their
    // texts alike.
    TListFonts fonts_{15};
    SHST_TShowStringsData settings_;
    // Counts the beeps of all views made by make_view() in one test; the keyboard test uses it to
    // notice the end of the list.
    int beeps_ = 0;
};

TEST_F(ListWidthTest, ResizingTheViewWrapsItsTextsAgainAndKeepsTheCurrentAndTopLines)
{
    const std::unique_ptr<TShowForm> view = make_view();
    view->resize(700, 500);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->fill_from_settings(settings_, TViewState{});
    unfold_first_family(*view);
    const std::vector<int> unfolded = unfolded_lines(view->engine());
    const std::vector<std::string> wide = line_texts(view->engine());
    const int current = view->engine().last_entry();
    view->set_current_line(current);
    // The third unfolded entry goes to the top, and the scroll position is 3 further down. A
    // resize that merely snapped to the start of the line would lose those 3 and fail.
    const int top_line = unfolded.at(2);
    view->scroll_to(view->engine().line_y(top_line) + 3);

    // Narrow first, then back to the starting width, so that both adding and removing line breaks
    // is covered.
    for (const int width : {330, 700})
    {
        SCOPED_TRACE(width);
        view->resize(width, 500);
        const TShowStrings& list = view->engine();
        EXPECT_EQ(line_texts(list), texts_unfolded_at(QSize(width, 500), unfolded));
        EXPECT_EQ(unfolded_lines(list), unfolded);
        // Wrapping changes the heights of lines but not their number, so the current line keeps
        // its index while the scroll position must follow the new line_y() of the top line.
        EXPECT_EQ(list.current_line(), current);
        EXPECT_EQ(view->scroll_position(), list.line_y(top_line) + 3);
        // The scroll bar's maximum plus the height of the viewport is the lowest point that can be
        // reached. It has to cover the whole list and the room below it after the heights have
        // changed.
        EXPECT_LE(list.total_height() + TShowForm::room_below_list,
                  view->verticalScrollBar()->maximum() + view->viewport()->height());
        if (width == 330)
        {
            // Makes sure that 330 really wraps differently; otherwise the comparisons above would
            // hold even if resizing did nothing.
            EXPECT_NE(line_texts(list), wide);
        }
    }
    EXPECT_EQ(line_texts(view->engine()), wide);
}

TEST_F(ListWidthTest, AListFilledBeforeItsViewHadASizeWrapsToTheViewWhenShown)
{
    const std::unique_ptr<TShowForm> view = make_view();
    // After the five position numbers come the families to unfold: 1, 2 and 3, which are all the
    // families of this collection.
    view->fill_from_settings(settings_, parse_view_state("1,1,0,1,0,1,2,3"));
    // Noted before the resize, so the comparison also shows that wrapping again keeps these
    // entries open.
    const std::vector<int> unfolded = unfolded_lines(view->engine());
    ASSERT_FALSE(unfolded.empty());
    view->resize(330, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(has_wrapped_text(view->engine()));
    EXPECT_EQ(line_texts(view->engine()), texts_unfolded_at(QSize(330, 400), unfolded));
    EXPECT_EQ(view->engine().current_line(), view->engine().first_entry());
}

TEST_F(ListWidthTest, ACopyInANarrowerViewWrapsToItsOwnWidth)
{
    const std::unique_ptr<TShowForm> view = make_view();
    view->resize(700, 500);
    view->fill_from_settings(settings_, parse_view_state("1,1,0,1,0,1,2,3"));
    const std::vector<int> unfolded = unfolded_lines(view->engine());
    const std::unique_ptr<TShowForm> copy = make_view();
    copy->resize(330, 500);
    // The copy has its width before it is filled. Taking over the wide view's finished texts would
    // leave them unwrapped and fail below.
    copy->fill_as_copy(view->engine());
    EXPECT_TRUE(has_wrapped_text(copy->engine()));
    EXPECT_EQ(line_texts(copy->engine()), texts_unfolded_at(QSize(330, 500), unfolded));
    EXPECT_EQ(copy->engine().current_line(), copy->engine().first_entry());
}

// A main window restored from its settings, as the start-up opens it.
class MainWindowWidthTest : public ListWidthTest
{
  protected:
    TChildForm& open_primary()
    {
        primary_ = std::make_unique<TChildForm>(context_);
        TChildFormSetup setup;
        // Makes the window read its section of the settings, so a test must write the keys before
        // it calls this method.
        setup.restore_from_settings = true;
        primary_->initialize(setup);
        return *primary_;
    }

    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    // Declared last so that the window is destroyed before the context and the forms it was built
    // with.
    std::unique_ptr<TChildForm> primary_;
};

TEST_F(MainWindowWidthTest, ARestoredWindowsListWrapsToItsOwnWidth)
{
    for (const char* maximized : {"No", "Yes"})
    {
        SCOPED_TRACE(maximized);
        const std::string section = SHST_window_section(1);
        GLB_write_ini_string(section, CHILD_coord_key, "100,50,430,650");
        GLB_write_ini_string(section, CHILD_maximized_key, maximized);
        GLB_write_ini_string(section, SHST_visible_key, "1,1,0,1,0,1,2,3");
        TChildForm& primary = open_primary();
        TShowForm& view = *primary.list_view();
        const std::vector<int> unfolded = unfolded_lines(view.engine());
        ASSERT_FALSE(unfolded.empty());
        // Filled at the window's width, before it shows.
        EXPECT_EQ(line_texts(view.engine()), texts_unfolded_at(view.size(), unfolded));

        // Showing can change the size of the view, above all when maximized, so the expected texts
        // are worked out again from the size it has now.
        primary.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&primary));
        EXPECT_EQ(primary.isMaximized(), std::string(maximized) == "Yes");
        EXPECT_EQ(line_texts(view.engine()), texts_unfolded_at(view.size(), unfolded));
        EXPECT_EQ(unfolded_lines(view.engine()), unfolded);
        // How wide a maximized window gets depends on the screen, so wrapped text can be expected
        // just for the normal window.
        if (!primary.isMaximized())
        {
            EXPECT_TRUE(has_wrapped_text(view.engine()));
        }
        // Destroyed here because an assignment in open_primary() would build the next window while
        // the old one still lives.
        primary_.reset();
    }
}

// A region edition: regions, families, species, recordings and their details.
class KeyboardReachTest : public ListWidthTest
{
  protected:
    KeyboardReachTest() : ListWidthTest(101, 4) {}
};

// The fold line of the entry whose selectable line is given (a name line, a region's name or a
// quality letter), or -1.
int fold_line_of(const TShowStrings& list, int current)
{
    const int type = list.line(current).type;
    if (!SHST_is_name_type(type) && type != line_type::quality_letter)
        return -1;
    // The fold line is one line above a quality letter, or two above the first name, with the
    // header between them. The check for i >= 0 covers an entry at the very top.
    for (int i = current - 1; i >= 0 && i >= current - 2; --i)
        if (SHST_is_fold_type(list.line(i).type))
            return i;
    return -1;
}

TEST_F(KeyboardReachTest, DownAndEnterAloneUnfoldAndReachEveryEntry)
{
    const std::unique_ptr<TShowForm> view = make_view();
    view->resize(600, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Six zeros fold all regions, so the keys have to open everything themselves.
    view->fill_from_settings(settings_, parse_view_state("000000,1,1,0,1,0"));
    view->setFocus();
    const TShowStrings& list = view->engine();
    ASSERT_EQ(list.current_line(), list.first_entry());

    // The first entry is current without any key press, so it is put in by hand. Indexes gathered
    // here stay right because unfolding adds lines below the current entry.
    std::set<int> reached{list.current_line()};
    // The limit ends the walk if Down never beeps; the check for one beep then fails instead of
    // the test hanging.
    for (int step = 0; step < 5000; ++step)
    {
        const int fold = fold_line_of(list, list.current_line());
        // The entry is opened before Down is pressed, so that the walk enters its contents instead
        // of passing them by.
        if (fold >= 0 && !list.line(fold).unfolded())
        {
            QTest::keyClick(view.get(), Qt::Key_Return);
            ASSERT_TRUE(list.line(fold).unfolded()) << "line " << list.current_line();
        }
        QTest::keyClick(view.get(), Qt::Key_Down);
        // A beep means Down found no further entry. Leaving at once keeps the count at one.
        if (beeps_ > 0)
            break;
        reached.insert(list.current_line());
    }
    ASSERT_EQ(beeps_, 1);
    EXPECT_EQ(list.current_line(), list.last_entry());

    std::set<int> entries;
    for (int i = 0; i < list.line_count(); ++i)
    {
        // Several lines can belong to one entry; selectable_line() leads them to the line the keys
        // stop on, and the set merges them.
        if (SHST_is_entry_type(list.line(i).type))
            entries.insert(list.selectable_line(i));
        if (SHST_is_fold_type(list.line(i).type))
        {
            EXPECT_TRUE(list.line(i).unfolded()) << "fold line " << i;
        }
    }
    EXPECT_EQ(reached, entries);
    // Shows that the collection had regions, sound bars and recordings to reach, so the comparison
    // above was not made on a poorer list.
    std::set<int> types;
    for (const int line : reached)
        types.insert(list.line(line).type);
    for (const int type :
         {line_type::region_header, line_type::sound_bar, line_type::quality_letter})
        EXPECT_TRUE(types.count(type)) << "no entry of type " << type;
}

} // namespace
} // namespace velmora
