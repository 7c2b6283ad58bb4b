// The search panel of a main window on a small demo collection: Ctrl+Shift+F opens it with its
// field focused; typing lists the hits with their texts after a pause, from the second letter
// on; Enter on a species makes its name line current and the status bar names it; Enter on a
// recording makes its sound bar current.

#include "core/text_section.h"
#include "data/collection.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "search/search_folding.h"
#include "search_window/search_panel.h"
#include "search_window/search_results_model.h"
#include "support/demo_environment.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

demo::TDemoOptions small_collection()
{
    demo::TDemoOptions options;
    options.edition = 102;
    options.families = 5;
    return options;
}

class SearchPanelTest : public ::testing::Test
{
  protected:
    SearchPanelTest() : environment_(small_collection())
    {
        context_.search_everything = [this](TChildForm& owner)
        { SEARCH_show_panel(owner, environment_.data()); };
        window_ = std::make_unique<TChildForm>(context_);
        TChildFormSetup setup;
        setup.restore_from_settings = true;
        window_->initialize(setup);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        environment_.messages().clear();
    }

    TShowStrings& list() { return window_->list_view()->engine(); }
    TSearchPanel* panel() { return window_->findChild<TSearchPanel*>(); }

    // Opens the panel with its key on the list and types the query into its field.
    void type_query(const std::string& query)
    {
        QTest::keyClick(window_->list_view(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_NE(panel(), nullptr);
        panel()->search_field->clear();
        QTest::keyClicks(panel()->search_field, to_qstring(query));
    }
    // The search after the typing pause.
    void wait_for_search()
    {
        ASSERT_NE(panel(), nullptr);
        QTRY_VERIFY(!panel()->search_pending());
    }

    // The first visible species with recordings the list shows.
    Tspecies& visible_species_with_recordings()
    {
        const TVisibleSpeciesAndRecordings& filter = *list().settings().visible;
        for (const auto& species : environment_.data().all_species())
            if (species_is_visible(*species, filter) && species->first_item &&
                species->first_item->is_own && species->first_item->recording->recordist)
                return *species;
        throw std::runtime_error("no visible species with recordings");
    }

    test::TDemoEnvironment environment_;
    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    std::unique_ptr<TChildForm> window_;
};

TEST_F(SearchPanelTest, TheMenuItemOpensThePanelBesideFind)
{
    EXPECT_TRUE(window_->search_everything_menu_item->isEnabled());
    EXPECT_EQ(window_->search_everything_menu_item->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    EXPECT_EQ(window_->find_menu_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    type_query("am");
    wait_for_search();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_GT(panel()->results_view->model()->rowCount(), 0);
}

TEST_F(SearchPanelTest, TypingSearchesAfterAPauseAndFromTheSecondLetterOn)
{
    const std::string name = visible_species_with_recordings().common_name;
    type_query(name);
    QAbstractItemModel& results = *panel()->results_view->model();
    // The keys came faster than the pause: nothing is searched yet.
    EXPECT_TRUE(panel()->search_pending());
    EXPECT_EQ(results.rowCount(), 0);
    wait_for_search();
    EXPECT_GT(results.rowCount(), 0);

    // A single letter, or single letters apart, match nearly everything: the panel asks for more.
    const std::string type_more = TTextSection(SEARCH_text_section).line(16);
    for (const std::string& short_query :
         {std::string("a"), std::string("a e"), std::string(" E ")})
    {
        SCOPED_TRACE(short_query);
        type_query(short_query);
        wait_for_search();
        EXPECT_EQ(results.rowCount(), 0);
        EXPECT_EQ(from_qstring(panel()->hit_count->text()), type_more);
    }
    // The second letter searches; a prefix of one letter with a longer word too.
    for (const std::string& query :
         {name.substr(0, 2), name.substr(0, 1) + " " + name.substr(0, 3)})
    {
        SCOPED_TRACE(query);
        type_query(query);
        wait_for_search();
        EXPECT_GT(results.rowCount(), 0);
        EXPECT_NE(from_qstring(panel()->hit_count->text()), type_more);
    }
}

TEST_F(SearchPanelTest, EnterOnASpeciesMakesItsLineCurrentAndTheStatusBarNamesIt)
{
    Tspecies& species = visible_species_with_recordings();
    // Without its capitals: the case is folded away.
    type_query(fold_for_search(species.scientific_name));
    QAbstractItemModel& results = *panel()->results_view->model();
    // Enter right after the typing searches what was typed first.
    QTest::keyClick(panel()->search_field, Qt::Key_Return);
    ASSERT_GT(results.rowCount(), 0);
    EXPECT_TRUE(results.index(0, 0).data().toString().startsWith(to_qstring(species.common_name)))
        << from_qstring(results.index(0, 0).data().toString());
    const Tshow_string_data& current = list().line(list().current_line());
    EXPECT_EQ(current.species, &species);
    EXPECT_NE(from_qstring(window_->panel_text(0)).find(species.common_name), std::string::npos)
        << from_qstring(window_->panel_text(0));
}

TEST_F(SearchPanelTest, EnterOnARecordingMakesItsSoundBarCurrent)
{
    Tspecies& species = visible_species_with_recordings();
    Tcupaitem& item = *species.first_item;
    type_query(species.scientific_name + " rec:\"" + item.recording->recordist->name + "\"");
    wait_for_search();
    QListView& view = *panel()->results_view;
    ASSERT_GT(view.model()->rowCount(), 0);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(0, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    const Tshow_string_data& current = list().line(list().current_line());
    EXPECT_EQ(current.type, line_type::sound_bar);
    EXPECT_EQ(current.node, &item);
}

} // namespace
} // namespace velmora
