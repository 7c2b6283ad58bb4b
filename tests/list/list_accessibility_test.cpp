// The species list as screen readers see it, on a demo collection: the view's accessible tree
// has one item per screen row with the row's plain text, its kind and place, its fold state and
// its actions; and the view tells readers of the current row, folds and rows that come and go.

#include "core/edition.h"
#include "core/gui/accessible_names.h"
#include "core/gui/value_events.h"
#include "list/list_accessibility.h"
#include "list/list_rows.h"
#include "list/show_form.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar.h"
#include "support/demo_environment.h"
#include "support/sound_bar_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// The tests take the place of a screen reader: they walk the view's items through QAccessible, and
// they catch the events Qt sends by installing an update handler. That handler is a plain function
// for the whole process, so the event fixtures point a global at their own vector before
// installing it and take both back afterwards. Row indexes shift when a family is folded or
// unfolded, so items are asked for again after that. Event tests skip themselves where
// accessibility stays inactive, and the playing bar is timed by a clock the test moves by hand.
demo::TDemoOptions demo_collection()
{
    demo::TDemoOptions options;
    options.edition = 112;
    options.families = 3;
    return options;
}

class ListAccessibilityTest : public ::testing::Test
{
  protected:
    ListAccessibilityTest() : environment_(demo_collection())
    {
        view_ = std::make_unique<TShowForm>(environment_.data(), nullptr, fonts_);
        view_->set_beep([] {});
        view_->set_actions(recording_actions());
        view_->resize(700, 500);
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        settings_ =
            std::make_unique<SHST_TShowStringsData>(environment_.data(), SHST_window_section(1));
        view_->fill_from_settings(*settings_, std::string());
        view_->setFocus();
    }

    // The actions only write down what they were asked to open, so a test can compare the whole of
    // opened_ with the calls it expects.
    TShowFormActions recording_actions()
    {
        TShowFormActions actions;
        actions.pictures = [this](TShowForm&, Tspecies& species, Tsubspecies*)
        { opened_.push_back("pictures " + species.scientific_name); };
        actions.distribution_map = [this](TShowForm&, Tspecies& species, Tlocality*)
        { opened_.push_back("map " + species.scientific_name); };
        return actions;
    }

    TShowStrings& list() { return view_->engine(); }
    QAccessibleInterface& tree() { return *QAccessible::queryAccessibleInterface(view_.get()); }
    // The rows' items (the scroll bar, the last child when it shows, left out).
    std::vector<QAccessibleInterface*> items()
    {
        // The pointers are borrowed and hold only while their rows exist; after a fold a test asks
        // again or goes by the id.
        std::vector<QAccessibleInterface*> rows;
        for (int i = 0; i < tree().childCount(); ++i)
            if (tree().child(i)->role() == QAccessible::TreeItem)
                rows.push_back(tree().child(i));
        return rows;
    }
    QString plain_text(int line) { return to_qstring(GLB_remove_markup(list().line(line).text)); }
    // Searches from that line on, itself included, and gives -1 if there is none; passing the last
    // result plus one steps through all lines of a type.
    int first_line(int type, int from = 0)
    {
        for (int i = from; i < list().line_count(); ++i)
            if (list().line(i).type == type)
                return i;
        return -1;
    }
    // Unfolds the first family, the showcase species (the demo's first, with pictures, a text
    // and recordings) and its first recording's details.
    void unfold_showcase()
    {
        // From the outside in, with the line looked up afresh each time, because unfolding one
        // level brings in the lines of the next.
        for (const int type :
             {line_type::family_fold, line_type::species_fold, line_type::details_fold})
        {
            const int fold = first_line(type);
            ASSERT_GE(fold, 0) << type;
            view_->unfold_or_fold_line(fold);
            ASSERT_TRUE(list().line(fold).unfolded()) << type;
        }
    }

    // The view is declared after the environment, fonts and settings, so it is destroyed before
    // them.
    TDemoEnvironment environment_;
    TListFonts fonts_{15};
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::unique_ptr<TShowForm> view_;
    std::vector<std::string> opened_;
};

TEST_F(ListAccessibilityTest, TheFoldedListIsATreeOfItsFamilies)
{
    EXPECT_EQ(tree().role(), QAccessible::Tree);
    EXPECT_EQ(tree().text(QAccessible::Name), GLB_accessible_text(accessible_text::species_list));
    const std::vector<QAccessibleInterface*> rows = items();
    std::vector<int> family_names;
    for (int i = first_line(line_type::family_scientific_name); i >= 0;
         i = first_line(line_type::family_scientific_name, i + 1))
        family_names.push_back(i);
    const int families = static_cast<int>(family_names.size());
    ASSERT_EQ(families, 3);
    // While everything is folded a family is one row, so row i and family i are the same and the
    // loop can share the index.
    ASSERT_EQ(static_cast<int>(rows.size()), families);
    for (int i = 0; i < families; ++i)
    {
        EXPECT_TRUE(rows[i]->text(QAccessible::Name).contains(plain_text(family_names[i])))
            << rows[i]->text(QAccessible::Name).toStdString();
        EXPECT_EQ(rows[i]->text(QAccessible::Description),
                  QString::fromLatin1("family %1 of %2").arg(i + 1).arg(families));
        EXPECT_TRUE(rows[i]->state().expandable);
        EXPECT_TRUE(rows[i]->state().collapsed);
        EXPECT_FALSE(rows[i]->state().expanded);
        EXPECT_EQ(tree().indexOfChild(rows[i]), i);
    }
    EXPECT_TRUE(rows[0]->state().selected);
    // Whether the window really got the focus depends on the desktop, so the state is compared
    // with the view's and not with true.
    EXPECT_EQ(rows[0]->state().focused, view_->hasFocus());
    EXPECT_FALSE(rows[1]->state().selected);
}

// One case per kind of row of the unfolded showcase: the first row of the kind, its description
// and a word its name holds.
TEST_F(ListAccessibilityTest, EveryKindOfRowIsNamedWithItsPlainTextAndDescribedWithItsPlace)
{
    unfold_showcase();
    const std::vector<TListRow> rows = SHST_list_rows(list());
    // Items and rows match one to one, which lets an index into rows be used on items() below.
    ASSERT_EQ(items().size(), rows.size());
    std::map<TListRowKind, int> first_of_kind;
    // emplace leaves an existing key alone, so each kind keeps the index of its first row.
    for (std::size_t i = 0; i < rows.size(); ++i)
        first_of_kind.emplace(rows[i].kind, static_cast<int>(i));
    struct TCase
    {
        TListRowKind kind;
        const char* description_start;
        QString name_part;
    };
    const std::vector<TCase> cases = {
        {TListRowKind::family, "family 1 of 3",
         plain_text(first_line(line_type::family_scientific_name))},
        {TListRowKind::species, "species 1 of ",
         plain_text(first_line(line_type::species_scientific_name))},
        {TListRowKind::recording, "recording 1 of ",
         plain_text(first_line(line_type::recording_number))},
        {TListRowKind::recording_details, "recording details 1 of ",
         plain_text(first_line(line_type::recording_description)).left(10)},
        {TListRowKind::text, "text 1 of ", QString()},
    };
    for (const TCase& c : cases)
    {
        // Needed before the lookup: operator[] would add a missing kind with index 0, and the
        // first family's row would be checked in its place.
        ASSERT_TRUE(first_of_kind.count(c.kind)) << static_cast<int>(c.kind);
        QAccessibleInterface* item = items()[static_cast<std::size_t>(first_of_kind[c.kind])];
        const QString name = item->text(QAccessible::Name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(
            item->text(QAccessible::Description).startsWith(QLatin1String(c.description_start)))
            << item->text(QAccessible::Description).toStdString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(name.contains(c.name_part));
        for (const QChar ch : name)
            EXPECT_FALSE(ch.unicode() >= 10 && ch.unicode() <= 17) << "markup left in the name";
        EXPECT_FALSE(item->rect().isEmpty());
    }
    // The family and the species stand unfolded; the species is the current row after its
    // details... the details' row is.
    EXPECT_TRUE(items()[first_of_kind[TListRowKind::species]]->state().expanded);
    EXPECT_TRUE(items()[first_of_kind[TListRowKind::recording_details]]->state().selected);
}

TEST_F(ListAccessibilityTest, ARowKeepsItsIdentityWhileItExistsAndIsInvalidOnceItWent)
{
    QAccessibleInterface* second_family = items()[1];
    // The id stands for the row from here on, as its index changes.
    const QAccessible::Id id = QAccessible::uniqueId(second_family);
    view_->unfold_or_fold_line(first_line(line_type::family_fold));
    ASSERT_GT(items().size(), 3u);
    // All rows but the three families are the new species: with 8 rows there are 5, and the second
    // family has moved from index 1 to 6.
    const int species_rows = static_cast<int>(items().size()) - 3;
    EXPECT_EQ(QAccessible::uniqueId(items()[static_cast<std::size_t>(1 + species_rows)]), id);
    QAccessibleInterface* species = items()[1];
    // Taken now because the item itself must not be touched once its row is folded away.
    const QAccessible::Id species_id = QAccessible::uniqueId(species);
    view_->unfold_or_fold_line(first_line(line_type::family_fold));
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(QAccessible::accessibleInterface(species_id), nullptr);
    EXPECT_EQ(QAccessible::uniqueId(items()[1]), id);
}

TEST_F(ListAccessibilityTest, ActionsUnfoldAndFoldEntriesAndOpenTheSpeciesPicturesAndMap)
{
    QAccessibleActionInterface* family = items()[0]->actionInterface();
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->actionNames(), QStringList{GLB_accessible_text(accessible_text::unfold)});
    family->doAction(GLB_accessible_text(accessible_text::unfold));
    EXPECT_TRUE(items()[0]->state().expanded);
    EXPECT_EQ(family->actionNames(), QStringList{GLB_accessible_text(accessible_text::fold)});

    // The first species row with pictures.
    const std::vector<TListRow> rows = SHST_list_rows(list());
    // The search stops at the end of the rows if no species has pictures, which the assertion
    // after it catches before the index is used.
    std::size_t with_pictures = 0;
    while (with_pictures < rows.size() &&
           !(rows[with_pictures].kind == TListRowKind::species &&
             list().line(rows[with_pictures].first).species->picture_count > 0))
        ++with_pictures;
    ASSERT_LT(with_pictures, rows.size());
    const Tspecies& species = *list().line(rows[with_pictures].first).species;
    QAccessibleActionInterface* actions = items()[with_pictures]->actionInterface();
    const QStringList names = actions->actionNames();
    ASSERT_TRUE(names.contains(GLB_accessible_text(accessible_text::open_pictures)))
        << names.join(QLatin1Char('|')).toStdString();
    actions->doAction(GLB_accessible_text(accessible_text::open_pictures));
    // Comparing the whole vector also proves that the action ran once and opened no map.
    EXPECT_EQ(opened_, std::vector<std::string>{"pictures " + species.scientific_name});

    family->doAction(GLB_accessible_text(accessible_text::fold));
    EXPECT_EQ(items().size(), 3u);
}

// --- Events.

struct TRecordedEvent
{
    // Everything is copied while the event is handled, since the event and its item may be gone
    // when a test looks.
    QAccessible::Event type;
    int child;
    QString name; // the child's name
    bool expanded;
};

// installUpdateHandler takes a plain function pointer with no room for a fixture, so the handler
// finds the vector through this. While it is null, events are dropped.
std::vector<TRecordedEvent>* recorded_events = nullptr;

void record_event(QAccessibleEvent* event)
{
    if (!recorded_events)
        return;
    // The item can be null; the event is then still recorded, without a name and as not expanded.
    // Otherwise name and state are those at the moment of the event.
    QAccessibleInterface* item = event->accessibleInterface();
    recorded_events->push_back({event->type(), event->child(),
                                item ? item->text(QAccessible::Name) : QString(),
                                item && item->state().expanded});
}

class ListAccessibilityEventsTest : public ListAccessibilityTest
{
  protected:
    ListAccessibilityEventsTest()
    {
        recorded_events = &events_;
        // On a desktop with a screen reader's bus the bridge comes up with the event loop.
        static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, 1000));
        QApplication::setActiveWindow(view_.get());
        view_->setFocus();
        QAccessible::installUpdateHandler(record_event);
        QAccessible::setActive(true);
        items(); // a reader looks at the list
        // Tells whatever is still due, so that after the clear a test sees only its own changes.
        SHST_announce_list_changes(*view_);
        events_.clear();
    }
    ~ListAccessibilityEventsTest() override
    {
        // The handler goes before the base class destroys the view and before events_ is gone, so
        // that late events do not reach a vector that no longer exists.
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        recorded_events = nullptr;
    }
    std::vector<TRecordedEvent> of_type(QAccessible::Event type) const
    {
        // Keeps events about rows only; those sent for the view itself have a negative child and
        // must be looked up in events_ directly.
        std::vector<TRecordedEvent> found;
        for (const TRecordedEvent& event : events_)
            if (event.type == type && event.child >= 0)
                found.push_back(event);
        return found;
    }
    void press(Qt::Key key) { QTest::keyClick(view_.get(), key); }

    std::vector<TRecordedEvent> events_;
};

TEST_F(ListAccessibilityEventsTest, KeysGiveFocusEventsNamingTheNewCurrentRow)
{
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no screen reader's bus here (scripts/accessibility-check.sh has one)";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const std::vector<TRecordedEvent> focus = of_type(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].child, 1);
    EXPECT_EQ(focus[1].child, 2);
    EXPECT_EQ(focus[1].name, items()[2]->text(QAccessible::Name));
    press(Qt::Key_Down); // the last family: a beep, no new current row
    press(Qt::Key_Down);
    EXPECT_EQ(of_type(QAccessible::Focus).size(), 2u);
}

TEST_F(ListAccessibilityEventsTest, UnfoldingAndFoldingTellTheStateAndTheStructure)
{
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no screen reader's bus here (scripts/accessibility-check.sh has one)";
    press(Qt::Key_Return);
    std::vector<TRecordedEvent> states = of_type(QAccessible::StateChanged);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].child, 0);
    EXPECT_TRUE(states[0].expanded);
    // Unfolding adds only species rows, so with 8 rows now and 3 families, 5 must have been
    // reported as created.
    const int species_rows = static_cast<int>(items().size()) - 3;
    EXPECT_EQ(static_cast<int>(of_type(QAccessible::ObjectCreated).size()), species_rows);
    // A double negative: at least one reorder event must be there. It is sought without of_type,
    // which would drop one sent for the view itself.
    EXPECT_FALSE(std::none_of(events_.begin(), events_.end(),
                              [](const TRecordedEvent& e)
                              { return e.type == QAccessible::ObjectReorder; }));

    // A reader looks at a species row; folding the family destroys it.
    items()[1]->text(QAccessible::Name);
    events_.clear();
    press(Qt::Key_Return);
    states = of_type(QAccessible::StateChanged);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_FALSE(states[0].expanded);
    EXPECT_GE(std::count_if(events_.begin(), events_.end(),
                            [](const TRecordedEvent& e)
                            { return e.type == QAccessible::ObjectDestroyed; }),
              1);
}

TEST_F(ListAccessibilityEventsTest, NothingIsToldWhenNothingChanged)
{
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no screen reader's bus here (scripts/accessibility-check.sh has one)";
    // Nothing has changed since the fixture's own call, so this one must find nothing to tell.
    SHST_announce_list_changes(*view_);
    view_->update();
    QTest::qWait(20);
    EXPECT_TRUE(of_type(QAccessible::Focus).empty());
    EXPECT_TRUE(of_type(QAccessible::StateChanged).empty());
    EXPECT_TRUE(of_type(QAccessible::ObjectCreated).empty());
}

// --- A playing bar.

class ListAccessibilityPlayingBarTest : public test::SoundBarWindowTest
{
  protected:
    ListAccessibilityPlayingBarTest()
    {
        recorded_events = &events_;
        static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, 1000));
        QAccessible::installUpdateHandler(record_event);
        QAccessible::setActive(true);
        // Time stands still until a test moves now_, so the expected count does not depend on the
        // machine's speed.
        GLB_set_value_event_clock([this] { return now_; });
    }
    ~ListAccessibilityPlayingBarTest() override
    {
        // The clock's function holds this fixture and must not outlive it.
        GLB_set_value_event_clock({});
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        recorded_events = nullptr;
    }
    long told_values(const QWidget& control) const
    {
        // The record keeps no widget, so the control is recognised by its accessible name;
        // controls to be told apart need different names that are not empty.
        return std::count_if(events_.begin(), events_.end(),
                             [&](const TRecordedEvent& e) {
                                 return e.type == QAccessible::ValueChanged &&
                                        e.name == control.accessibleName();
                             });
    }

    std::int64_t now_ = 0;
    std::vector<TRecordedEvent> events_;
};

TEST_F(ListAccessibilityPlayingBarTest, APlayingBarsPositionIsToldAtMostOnceASecond)
{
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no screen reader's bus here (scripts/accessibility-check.sh has one)";
    Tspecies& species = species_with_recordings();
    Tcupaitem* item = own_items(species).front();
    write_sound(*item->recording, 5000);
    unfold(species); // the bars are made now, in front of the recorder
    Tsound_bar& bar = *bars_of(species).front();
    ASSERT_EQ(&bar.item(), item);
    QScrollBar& position = *bar.scroll_bar();
    // Without a name, told_values would count the events of other unnamed controls too.
    ASSERT_FALSE(position.accessibleName().isEmpty());

    // Each move of the position comes a tick of the bar's timer after the one before.
    int moves = 0;
    // The test's clock moves with the position and not with real time: each change adds one timer
    // interval and one move.
    const QMetaObject::Connection ticking = QObject::connect(&position, &QScrollBar::valueChanged,
                                                             [this, &moves]
                                                             {
                                                                 now_ += SB_timer_interval;
                                                                 ++moves;
                                                             });
    events_.clear();
    click(bar);
    ASSERT_TRUE(bar.IsPlaying());
    // Gives false if the bar does not get to 12 moves; that is asserted only after the bar has
    // been stopped.
    const bool played = step_until(bar, [&moves] { return moves >= 12; });
    QObject::disconnect(ticking);
    // Counted before stopping, so a move made by the stop is not included.
    const long told = told_values(position);
    bar.Stop_and_close();
    ASSERT_TRUE(played) << moves << " moves of the position";

    // Told at 0, 1000, 2000 ... milliseconds: the first of every five moves.
    constexpr int moves_a_second = GLB_value_event_gap_ms / SB_timer_interval;
    // The division rounds up: with five moves to a second, 12 moves give (12 + 4) / 5 = 3, for
    // moves 1, 6 and 11.
    EXPECT_EQ(told, (moves + moves_a_second - 1) / moves_a_second) << moves << " moves";
    // Other controls' value changes all go on to the recorder, however close together.
    QScrollBar& list_bar = *view().verticalScrollBar();
    // Done before the clear, so that a value change caused by the new range is not counted.
    list_bar.setRange(0, 100);
    events_.clear();
    // The clock no longer moves, as its connection was cut, so all three changes fall on the same
    // instant and must still each be told.
    for (const int value : {10, 20, 30})
        list_bar.setValue(value);
    EXPECT_EQ(told_values(list_bar), 3);
}

} // namespace
} // namespace velmora
