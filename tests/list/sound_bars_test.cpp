// The sound bars of a list: they keep their position when their species is folded and unfolded
// again, move with their lines when a species above them unfolds or folds, scroll with the list,
// go with their lines, and become draggable together.

#include "support/sound_bar_fixture.h"

#include <QMimeData>
#include <QPointer>

namespace velmora
{
namespace
{

using test::SoundBarWindowTest;

class SoundBarsTest : public SoundBarWindowTest
{
  protected:
    // Two species of one family, both with recordings, the upper one first.
    std::pair<Tspecies*, Tspecies*> two_species_of_a_family()
    {
        // Species headers are looked for among the list's lines, so the families have to be
        // unfolded first.
        unfold_families();
        const Tfamily* family = nullptr;
        Tspecies* upper = nullptr;
        for (int i = 0; i < list().line_count(); ++i)
        {
            const Tshow_string_data& line = list().line(i);
            if (line.type == line_type::family_header)
            {
                // Forgetting the upper species at each family header keeps the pair from spanning
                // two families.
                family = line.family;
                upper = nullptr;
            }
            // Species without recordings of their own are passed over, since the tests need bars
            // from both.
            if (line.type != line_type::species_header || own_items(*line.species).empty())
                continue;
            if (!upper)
                upper = line.species;
            else if (family)
                return {upper, line.species};
        }
        // The failure is recorded but does not end the calling test, so the caller has to check
        // for null before using the pair.
        ADD_FAILURE() << "no family with two recorded species";
        return {nullptr, nullptr};
    }
    // A bar's top in list coordinates.
    int list_top(const Tsound_bar& bar) { return bar.top() + view().scroll_position(); }
};

TEST_F(SoundBarsTest, FoldingAndUnfoldingASpeciesKeepsWhereEachRecordingWasLeft)
{
    Tspecies& species = species_with_recordings();
    for (Tcupaitem* item : own_items(species))
        item->recording->length_ms = 10000;
    unfold(species);
    std::vector<Tsound_bar*> species_bars = bars_of(species);
    ASSERT_GE(species_bars.size(), 2u);
    // The items are remembered rather than the bars, because folding destroys the bars while the
    // items stay and identify their successors.
    const Tcupaitem* first = &species_bars[0]->item();
    const Tcupaitem* second = &species_bars[1]->item();
    // Two different keys leave the thumbs at 20 and 5, so positions swapped between the recordings
    // would show. The equal lengths set above make these values predictable.
    QTest::keyClick(species_bars[0]->button(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(species_bars[1]->button(), Qt::Key_Down, Qt::ShiftModifier);
    const int bars_before = bars().count();

    // The keypad keys act on the current line, so the species header is selected first.
    view().set_current_line(list().selectable_line(header_of(species)));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_TRUE(bars_of(species).empty());
    // The total falls by exactly this species' bars, so those of other species are untouched.
    EXPECT_EQ(bars().count(), bars_before - static_cast<int>(species_bars.size()));

    unfold(species);
    // The old pointers are dangling after the fold, so the bars are fetched again.
    species_bars = bars_of(species);
    ASSERT_GE(species_bars.size(), 2u);
    for (Tsound_bar* bar : species_bars)
    {
        if (&bar->item() == first)
            EXPECT_EQ(bar->thumb(), 20);
        else if (&bar->item() == second)
            EXPECT_EQ(bar->thumb(), 5);
        else
            EXPECT_EQ(bar->thumb(), 0);
    }
}

TEST_F(SoundBarsTest, BarsMoveWithTheirLinesWhenASpeciesAboveUnfoldsAndFolds)
{
    const auto [upper, lower] = two_species_of_a_family();
    ASSERT_NE(lower, nullptr);
    unfold(*lower);
    const std::vector<Tsound_bar*> lower_bars = bars_of(*lower);
    ASSERT_FALSE(lower_bars.empty());
    std::vector<int> tops;
    // Positions are kept in list coordinates, which add the scroll position back, so the scrolling
    // below does not disturb the comparison.
    for (Tsound_bar* bar : lower_bars)
        tops.push_back(list_top(*bar));

    const int height_before = list().total_height();
    view().scroll_to(list().line_y(header_of(*upper)) - 5);
    view().set_current_line(list().selectable_line(header_of(*upper)));
    press(Qt::Key_Plus, Qt::KeypadModifier);
    // Everything below the upper species shifts by the height its unfolded lines add, so this one
    // difference is what each lower bar must have moved.
    const int added = list().total_height() - height_before;
    ASSERT_GT(added, 0);
    // Moved at once, before any paint.
    for (std::size_t i = 0; i < lower_bars.size(); ++i)
        EXPECT_EQ(list_top(*lower_bars[i]), tops[i] + added) << "bar " << i;

    // Painted where they are, each bar stands on its line.
    show_at_top(*lower);
    // A bar starts above its line's content by its text height, so adding that height to its top
    // must give the content's y in the view.
    for (Tsound_bar* bar : bars_of(*lower))
        EXPECT_EQ(bar->top() + bar->text_height(),
                  view().to_client(view().line_place(line_of(*bar)).content).y());

    // Folding takes the same height away again, and the same bar objects must return to their
    // first positions.
    view().set_current_line(list().selectable_line(header_of(*upper)));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    for (std::size_t i = 0; i < lower_bars.size(); ++i)
        EXPECT_EQ(list_top(*lower_bars[i]), tops[i]) << "bar " << i;
}

TEST_F(SoundBarsTest, ANarrowerWindowRewrapsTheListAndRemakesItsBarsWhereTheyWereLeft)
{
    Tspecies& species = species_with_recordings();
    for (Tcupaitem* item : own_items(species))
        item->recording->length_ms = 10000;
    unfold(species);
    Tsound_bar& first = *bars_of(species).front();
    const Tcupaitem* item = &first.item();
    QTest::keyClick(first.button(), Qt::Key_PageDown, Qt::ShiftModifier);
    // A QPointer turns null when its widget is destroyed, which shows that the bar was remade and
    // not just moved.
    const QPointer<QWidget> old_button = first.button();

    window_->resize(380, window_->height());
    // Lets work queued by the resize run before the results are checked. From here on the
    // reference to the first bar must not be used.
    QCoreApplication::processEvents();
    EXPECT_EQ(list().viewport().client_width, view().contentsRect().width());
    // The lines were made again for the new width, and their bars with them.
    EXPECT_TRUE(old_button.isNull());
    show_at_top(species);
    const std::vector<Tsound_bar*> remade = bars_of(species);
    ASSERT_FALSE(remade.empty());
    EXPECT_EQ(&remade.front()->item(), item);
    // The thumb position came back with the item, although the bar that showed it is gone.
    EXPECT_EQ(remade.front()->thumb(), 20);
    EXPECT_EQ(remade.front()->top() + remade.front()->text_height(),
              view().to_client(view().line_place(line_of(*remade.front())).content).y());
}

TEST_F(SoundBarsTest, AnOpenBarKeepsItsListsLinesWhenTheWidthChanges)
{
    Tspecies& species = species_with_recordings();
    Tcupaitem* item = own_items(species).front();
    item->recording->sound_file_kind = 0;
    // The click below has to start real playback, so the recording needs a sound file on disc.
    write_sound(*item->recording, 3000);
    unfold(species);
    Tsound_bar* bar = bars_of(species).front();
    ASSERT_EQ(&bar->item(), item);
    click(*bar);
    ASSERT_TRUE(bar->IsPlaying());
    const QPointer<QWidget> button = bar->button();

    window_->resize(380, window_->height());
    QCoreApplication::processEvents();
    // An open bar holds the rewrap back: its button and the bar object itself both survive, and
    // playback goes on.
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(bars_of(species).front(), bar);
    EXPECT_TRUE(bar->IsPlaying());
    // Once it is closed, the next change of width rewraps the list.
    click(*bar);
    bar->Stop_and_close();
    // 360 differs from the 380 already set, so this is a new change of width and can bring on the
    // rewrap that was held back.
    window_->resize(360, window_->height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(button.isNull());
}

TEST_F(SoundBarsTest, BarsScrollWithTheList)
{
    Tspecies& species = species_with_recordings();
    unfold(species);
    // More species unfolded below, so the list is longer than the view.
    for (int i = list().line_count() - 1;
         i >= 0 && list().total_height() < view().viewport()->height() + 200; --i)
        if (list().line(i).type == line_type::species_header && list().line(i).species != &species)
            open(i);
    // The loop above walks upwards, so lines inserted by unfolding lie below the indices still to
    // be visited. It aims for 200 pixels more than the view's height, to leave room for scrolling.
    show_at_top(species);
    Tsound_bar& bar = *bars_of(species).front();
    const int top = bar.top();
    const int scroll = view().scroll_position();
    view().scroll_to(scroll + 40);
    // A scroll cut short at the end of the list would make the next check meaningless, so the full
    // 40 is confirmed first.
    ASSERT_EQ(view().scroll_position(), scroll + 40);
    EXPECT_EQ(bar.top(), top - 40);
}

TEST_F(SoundBarsTest, FoldingAFamilyFreesItsBarsAndItsOpenBarStopsBeingCurrent)
{
    Tspecies& species = species_with_recordings();
    Tcupaitem* item = own_items(species).front();
    item->recording->sound_file_kind = 0;
    write_sound(*item->recording, 3000);
    unfold(species);
    Tsound_bar* bar = bars_of(species).front();
    ASSERT_EQ(&bar->item(), item);
    click(*bar);
    ASSERT_TRUE(bar->IsPlaying());
    // The id is kept because folding frees the bar. Looking it up afterwards is possible without
    // touching the dangling pointer.
    const TSoundBarId id = bar->id();

    // Walks up from the species header to the nearest family header, which is the line that has to
    // be folded.
    int family_header = header_of(species);
    while (list().line(family_header).type != line_type::family_header)
        --family_header;
    view().set_current_line(list().selectable_line(family_header));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(bars().find(id), nullptr);
    EXPECT_EQ(Tsound_bar::current(), nullptr);
    EXPECT_TRUE(bars_of(species).empty());
}

TEST_F(SoundBarsTest, TheFocusedBarsListTakesTheKeysBackWhenTheBarGoes)
{
    Tspecies& species = species_with_recordings();
    unfold(species);
    Tsound_bar& bar = *bars_of(species).front();
    window_->activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks have to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Making a bar's line current hands the focus to its button, which the next check confirms.
    view().set_current_line(line_of(bar));
    ASSERT_TRUE(bar.button()->hasFocus());
    // Folding destroys the focused button. Unless the list takes the focus, later keys would not
    // reach it.
    window_->fold_all();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view().hasFocus());
}

TEST_F(SoundBarsTest, BarsBecomeDraggableTogetherAndCarryTheirRecording)
{
    Tspecies& species = species_with_recordings();
    unfold(species);
    // Set on the whole collection after the bars were made, so it has to reach existing bars too.
    bars().set_draggable(true);
    for (Tsound_bar* bar : bars_of(species))
        EXPECT_TRUE(bar->is_draggable());

    Tsound_bar& bar = *bars_of(species).front();
    // Sends the recording through mime data and back; both the item and its number must survive
    // the trip.
    const std::unique_ptr<QMimeData> data =
        TSoundBarDragObject{&bar.item(), bar.recording_number()}.to_mime_data();
    const std::optional<TSoundBarDragObject> dropped = TSoundBarDragObject::from_mime_data(*data);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->item, &bar.item());
    EXPECT_EQ(dropped->recording_number, bar.recording_number());
    EXPECT_GE(bar.recording_number(), 1);

    // Data of the same kind that this run did not make is no recording.
    QMimeData foreign;
    // The format name is taken from real drag data, so it is the content that gets refused here.
    // The plain text below lacks the format altogether.
    foreign.setData(data->formats().front(), QByteArrayLiteral("12345;4096;1"));
    EXPECT_FALSE(TSoundBarDragObject::from_mime_data(foreign));
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(TSoundBarDragObject::from_mime_data(text));

    bars().set_draggable(false);
    EXPECT_FALSE(bar.is_draggable());
}

} // namespace
} // namespace velmora
