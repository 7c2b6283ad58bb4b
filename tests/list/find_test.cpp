// Find in a main window on a small demo collection: the dialog with its texts, OK and Cancel;
// the Find command that searches and gives the list the focus; Find Again going through every
// match and then saying that nothing more was found; a species the window hides is never found;
// an empty search text does nothing.

#include "core/utilities.h"
#include "list/child_form.h"
#include "list/find_dialog.h"
#include "list/show_form.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "support/demo_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// The tests work a real child window mostly through its menu items and read the outcome from two
// places: the list engine's current line and the message boxes that the demo environment records.
// The find dialog holds up the command that opens it, so its answer is queued on a timer first and
// then delivered from inside the dialog's own event loop. The fixture owns the dialog and lends it
// to the window through the context, which lets a test reach its controls.
demo::TDemoOptions small_collection()
{
    demo::TDemoOptions options;
    // An edition whose windows do not list species without playable media, so some are hidden.
    options.edition = 102;
    options.families = 5;
    return options;
}

std::string text_line(const char* section, int line)
{
    return GLB_textfile().get_line(section, line);
}

bool contains_ignoring_case(const std::string& text, const std::string& part)
{
    return GLB_upper_case(text).find(GLB_upper_case(part)) != std::string::npos;
}

// Answers the find dialog once it is shown: types the text, sets the check box and presses a
// button.
void answer_find_dialog(TFindInShowStringsDialog& dialog, const std::string& text, bool from_top,
                        bool ok)
{
    // The answer waits for the next event loop, which is the dialog's own when this is queued just
    // before it opens. The text and flags are captured by value because this function has returned
    // by then; the dialog is also the timer's context, so the answer is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog,
                       [&dialog, text, from_top, ok]
                       {
                           // An answer that fires while no dialog is open must change nothing.
                           if (!dialog.isVisible())
                               return;
                           dialog.Edit_control->setText(to_qstring(text));
                           dialog.CheckBox_search_from_top->setChecked(from_top);
                           QTest::mouseClick(ok ? dialog.OKBtn : dialog.CancelBtn, Qt::LeftButton);
                       });
}

class FindTest : public ::testing::Test
{
  protected:
    FindTest() : environment_(small_collection())
    {
        context_.find_dialog = &dialog_;
        window_ = std::make_unique<TChildForm>(context_);
        TChildFormSetup setup;
        setup.restore_from_settings = true;
        window_->initialize(setup);
        window_->show();
        // Boxes shown while the window was set up do not count towards a test's own.
        environment_.messages().clear();
    }

    TShowStrings& list() { return window_->list_view()->engine(); }
    std::string current_text() { return list().line(list().current_line()).text; }
    const std::vector<test::ShownBox>& boxes() { return environment_.messages().shown(); }

    // Runs the Find command with the dialog answered.
    void find(const std::string& text, bool from_top, bool ok = true)
    {
        // Queued before the trigger, which returns only after the dialog has been answered.
        answer_find_dialog(dialog_, text, from_top, ok);
        window_->find_menu_item->trigger();
    }

    std::string not_found_text(const std::string& text)
    {
        return text_line(CHILD_text_section, 1) + text + text_line(CHILD_text_section, 2);
    }

    // Every name and note of a visible family or species, for texts that must not occur.
    bool shown_anywhere(const std::string& text)
    {
        const TVisibleSpeciesAndRecordings& filter = *list().settings().visible;
        for (const auto& species : environment_.data().all_species())
        {
            if (!species_is_visible(*species, filter))
                continue;
            for (const std::string* name :
                 {&species->scientific_name, &species->common_name, &species->other_names})
                if (contains_ignoring_case(*name, text))
                    return true;
        }
        // Families are searched without the filter, so a match in one counts even if its species
        // are all hidden; for the caller that only rules out a candidate.
        for (int order = GLB_first_order; order <= GLB_last_order; ++order)
            for (const Tfamily* family = environment_.data().first_family(order); family;
                 family = family->next)
                if (contains_ignoring_case(family->scientific_name, text) ||
                    contains_ignoring_case(family->common_name, text))
                    return true;
        return false;
    }

    // The order of these members matters: the context refers to the two before it, and the window,
    // destroyed first, goes before the dialog and the data it was given.
    TDemoEnvironment environment_;
    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    TFindInShowStringsDialog dialog_;
    std::unique_ptr<TChildForm> window_;
};

TEST_F(FindTest, DialogTakesItsTextsAndStoresItsAnswerOnlyOnOk)
{
    EXPECT_EQ(from_qstring(dialog_.windowTitle()), text_line(FIND_text_section, 1));
    EXPECT_EQ(from_qstring(dialog_.CheckBox_search_from_top->text()),
              text_line(FIND_text_section, 2));
    EXPECT_TRUE(dialog_.OKBtn->isDefault());

    // The dialog is answered with values that differ from both starting ones: OK turns "old" and
    // true into "new text" and false, Cancel leaves them alone.
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string text = "old";
        bool from_top = true;
        answer_find_dialog(dialog_, "new text", false, ok);
        EXPECT_EQ(dialog_.ask(window_.get(), QFont(), text, from_top), ok);
        EXPECT_EQ(text, ok ? "new text" : "old");
        EXPECT_EQ(from_top, !ok);
    }
}

TEST_F(FindTest, FindJumpsToTheMatchAndKeepsTheSearch)
{
    const Tspecies& species = *list().line(list().first_entry()).family->first_species;
    // Lower case proves that the search ignores case, while the stored text must stay as typed.
    const std::string text = GLB_lower_case(species.scientific_name);
    find(text, true);

    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(window_->search_text(), text);
    EXPECT_TRUE(window_->search_from_top());
    EXPECT_TRUE(contains_ignoring_case(current_text(), text));
    EXPECT_EQ(list().line(list().current_line()).species, &species);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->list_view()->hasFocus(); }, 2000));

    // Cancel keeps the last search.
    find("something else", false, false);
    EXPECT_EQ(window_->search_text(), text);
    EXPECT_TRUE(window_->search_from_top());
}

TEST_F(FindTest, FindAgainGoesThroughEveryMatchThenSaysSo)
{
    // The last word of a species' name: the species of a family share it.
    const Tspecies& species = *list().line(list().first_entry()).family->first_species;
    const std::string& name = species.common_name;
    // A name such as "Blue Finch" gives "FINCH"; without a space, rfind returns npos, npos + 1
    // wraps to 0 and the whole name is used.
    const std::string text = GLB_upper_case(name.substr(name.rfind(' ') + 1));
    find(text, true);
    ASSERT_TRUE(boxes().empty());

    std::vector<int> hits{list().current_line()};
    // The limit of 1000 only keeps a search that never ends from hanging the test; the check for
    // exactly one box below then fails.
    for (int round = 0; round < 1000 && boxes().empty(); ++round)
    {
        const int before = list().current_line();
        window_->find_again_menu_item->trigger();
        if (!boxes().empty())
        {
            EXPECT_EQ(list().current_line(), before);
            break;
        }
        // Strictly greater, so a search that starts over from the top fails here rather than going
        // round.
        ASSERT_GT(list().current_line(), before) << "no progress after " << current_text();
        EXPECT_TRUE(contains_ignoring_case(current_text(), text)) << current_text();
        hits.push_back(list().current_line());
    }
    EXPECT_GE(hits.size(), 2u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, not_found_text(text));
    EXPECT_EQ(boxes()[0].flags, mb::icon_exclamation);
}

TEST_F(FindTest, AHiddenSpeciesIsNotFound)
{
    const TVisibleSpeciesAndRecordings& filter = *list().settings().visible;
    const Tspecies* hidden = nullptr;
    // Being hidden is not enough: the name must not occur inside a shown text either, or Find
    // would rightly stop there. The last species that fits is taken.
    for (const auto& species : environment_.data().all_species())
        if (!species_is_visible(*species, filter) && !shown_anywhere(species->scientific_name))
            hidden = species.get();
    ASSERT_NE(hidden, nullptr) << "the demo collection hides no species";
    const int current = list().current_line();

    find(hidden->scientific_name, true);

    EXPECT_EQ(list().current_line(), current);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, not_found_text(hidden->scientific_name));
    EXPECT_EQ(boxes()[0].flags, mb::icon_exclamation);
    EXPECT_EQ(boxes()[0].caption, GLB_message_caption());
}

TEST_F(FindTest, AnEmptySearchDoesNothing)
{
    const int current = list().current_line();
    // Three ways into the search are tried: Find Again called directly before this test has
    // searched for anything, the dialog confirmed with OK, and the Find Again menu item.
    window_->find_again(true);
    find("", true);
    window_->find_again_menu_item->trigger();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(list().current_line(), current);
}

} // namespace
} // namespace velmora
