// The play list window beside a real main window whose list has real sound bars: drops, the
// sound bar's menu, rows and counts, saving and opening through scripted dialogs, the questions
// of a changed list, the order the show gets the recordings in, and the main window's command.

#include "core/gui/accessible_names.h"
#include "core/settings.h"
#include "list/child_form.h"
#include "platform/gui/qt_text.h"
#include "playlists/play_list_form.h"
#include "playlists/play_list_model.h"
#include "playlists/play_sound_options_frame.h"
#include "support/case_names.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/sound_bar_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>

namespace velmora::test
{
namespace
{

// The person at the open and save dialogs.
class ScriptedPlayListDialogs final : public TPlayListDialogs
{
  public:
    // Notes the folder the form wants to start in, then gives the next scripted answer. The other
    // argument is ignored.
    std::optional<std::string> open_file(const std::string&, const std::string& folder) override
    {
        folders.push_back(folder);
        return next();
    }
    std::optional<std::string> save_file(const std::string&, const std::string& folder,
                                         const std::string&) override
    {
        folders.push_back(folder);
        return next();
    }

    // Both dialogs take from the front of this one queue, so answers have to be added in the order
    // the dialogs will appear. An entry without a value stands for a cancelled dialog.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> folders;

  private:
    // An empty queue also counts as cancelling, so a dialog without a scripted answer does not
    // hold up the test.
    std::optional<std::string> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class PlayListFormTest : public SoundBarWindowTest
{
  protected:
    // Connects the form with the sound bars through services_: one function tells the bars whether
    // the window shows, the other brings a recording from a bar's menu to the form.
    PlayListFormTest()
    {
        play_list_context_.dialogs = &dialogs_;
        form_ = std::make_unique<TPlayListForm>(play_list_context_);
        // The pointer is tested because services_ belongs to the base class and can still be
        // called when form_ has been reset.
        services_.play_list_visible = [this] { return form_ && form_->isVisible(); };
        // A recording from a bar's menu arrives with count 1, like a dropped one.
        services_.add_to_play_list = [this](QWidget& bar_window, Tcupaitem& item, int number) {
            form_->add_from_sound_bar(bar_window, {&item, number, 1});
        };
    }
    // The form goes first, while its context, the dialogs and the windows of the base class still
    // exist.
    ~PlayListFormTest() override { form_.reset(); }

    void show_list()
    {
        form_->show();
        // A failed ASSERT leaves just this function; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The bars of a species with two or more recordings, in sight.
    std::vector<Tsound_bar*> some_bars()
    {
        Tspecies& species = species_with_recordings();
        unfold(species);
        return bars_of(species);
    }
    // Sends the three events of a real drag in their order. They go to the viewport, the widget on
    // which a Qt item view receives drags, and are handled before sendEvent returns, so the rows
    // can be checked at once.
    void drop(const QMimeData& data)
    {
        QWidget* target = form_->grid->viewport();
        const QPointF at = target->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop_event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop_event);
    }
    void drop(const Tsound_bar& bar)
    {
        // The data is needed only until the inner drop returns, since no event is queued.
        drop(*TSoundBarDragObject{&bar.item(), bar.recording_number()}.to_mime_data());
    }
    TPlayListModel& rows() { return form_->model(); }
    void press_on_grid(int key) { QTest::keyClick(form_->grid, static_cast<Qt::Key>(key)); }
    // The count column is used because cells in the recording column cannot be selected.
    void choose_row(int row) { form_->grid->setCurrentIndex(rows().index(row, PL_count_column)); }
    std::vector<std::string> shown_texts()
    {
        std::vector<std::string> texts;
        for (const ShownBox& box : messages().shown())
            texts.push_back(box.text);
        return texts;
    }

    ScriptedPlayListDialogs dialogs_;
    TPlayListFormContext play_list_context_{environment_.data(), top_forms_};
    std::unique_ptr<TPlayListForm> form_;
};

// Tab goes through the options, the check boxes, the button and the grid, and out of the grid
// again (its cells are the arrows'), however many rows it has.
TEST_F(PlayListFormTest, TabReachesEveryControlOfTheWindowAndLeavesTheGrid)
{
    show_list();
    // Several rows are needed, because a grid that kept Tab for its own cells would hold the focus
    // for longer the more rows it has.
    for (Tsound_bar* bar : some_bars())
        drop(*bar);
    ASSERT_GE(rows().rowCount(), 2);
    for (const std::string& control : controls_tab_does_not_reach(*form_))
        ADD_FAILURE() << control;
}

TEST_F(PlayListFormTest, TheHelpsKeysPageListsEveryKeyOfThePlayListWindow)
{
    show_list();
    const std::string section = keys_page_section("play-list-window");
    // A missing section has to fail here, before its text is searched for keys.
    ASSERT_FALSE(section.empty());
    for (const std::string& key : registered_keys_not_listed(*form_, section))
        ADD_FAILURE() << key;
    // The grid's own keys, beyond those of every table (arrows, letters that find a row).
    const auto open_table = [this]() -> std::unique_ptr<QWidget>
    {
        auto table = std::make_unique<QTableView>();
        table->setModel(&rows());
        return table;
    };
    const auto open_grid = [this]() -> std::unique_ptr<QWidget>
    {
        auto grid = std::make_unique<TPlayListGrid>(nullptr);
        grid->setModel(&rows());
        return grid;
    };
    const std::vector<std::string> of_every_table = taken_keys_not_listed(open_table, section);
    // Keys in both lists come from the table view; what is left over is the grid's own and has to
    // be on the help page.
    for (const std::string& key : taken_keys_not_listed(open_grid, section))
        if (std::find(of_every_table.begin(), of_every_table.end(), key) == of_every_table.end())
            ADD_FAILURE() << key;
}

TEST_F(PlayListFormTest, ADroppedSoundBarIsAppendedWithCountOne)
{
    show_list();
    const auto bars = some_bars();
    ASSERT_GE(bars.size(), 2u);
    EXPECT_TRUE(bars[0]->is_draggable()) << "bars can be dragged while the window shows";

    drop(*bars[0]);
    ASSERT_EQ(rows().rowCount(), 1) << "the empty row takes the first recording";
    drop(*bars[1]);
    ASSERT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(rows().row(0).item, &bars[0]->item());
    EXPECT_EQ(rows().row(1).item, &bars[1]->item());
    EXPECT_EQ(rows().row(1).recording_number, bars[1]->recording_number());
    EXPECT_EQ(rows().row(1).count, 1);
    EXPECT_EQ(rows().count_text(1), "") << "a count of 1 shows an empty cell";
    EXPECT_TRUE(form_->modified());
    const std::string text = rows().recording_text(1);
    // The recording's number follows the name after " # ".
    EXPECT_NE(text.find(" # " + std::to_string(bars[1]->recording_number())), std::string::npos)
        << text;
    EXPECT_NE(text.front(), ' ');

    form_->close();
    EXPECT_FALSE(bars[0]->is_draggable()) << "closing the window ends dragging";
}

TEST_F(PlayListFormTest, ARowNamesTheSpeciesAndTheRecordingNumberWithoutTheSubspecies)
{
    show_list();
    const auto bars = some_bars();
    ASSERT_FALSE(bars.empty());
    Tcupaitem& item = bars[0]->item();
    Tspecies& species = *item.species;
    // This local object is linked into the demo data for a moment, to give the recording a
    // subspecies whose name would be recognized in the row.
    Tsubspecies subspecies{1, "typicus", nullptr};
    Tsubspecies* const first_subspecies = species.first_subspecies;
    // A species that already has subspecies keeps its own chain.
    if (!first_subspecies)
        species.first_subspecies = &subspecies;
    item.subspecies_data = std::make_unique<Trecord_ssp_data>(Trecord_ssp_data{&subspecies});

    drop(*bars[0]);
    const std::string text = rows().recording_text(0);
    // The demo data is restored before the checks, so that nothing points to the local object
    // after the test, whatever the checks find. The text was already copied.
    species.first_subspecies = first_subspecies;
    item.subspecies_data.reset();
    EXPECT_EQ(text.find("typicus"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" # " + std::to_string(bars[0]->recording_number()))) << text;
    // A comma would hint at a further part after the species name.
    EXPECT_EQ(text.find(','), std::string::npos) << text;
}

TEST_F(PlayListFormTest, DataFromElsewhereIsNotDropped)
{
    show_list();
    QMimeData text;
    // Text shaped like a row of a play-list file is still not accepted as a drop.
    text.setText(QStringLiteral("123,00001A00001 ,1"));
    drop(text);
    QMimeData forged;
    // Here the format name is the sound bar's but the content is made up, so the name alone is not
    // enough.
    forged.setData(QStringLiteral("application/x-velmora-sound-bar"), "1;2;3");
    drop(forged);
    // An empty list still has one row, so the count is 1 and has_recording tells the difference.
    EXPECT_EQ(rows().rowCount(), 1);
    EXPECT_FALSE(rows().has_recording(0));
    EXPECT_FALSE(form_->modified());
}

TEST_F(PlayListFormTest, TheBarsMenuItemOpensTheWindowBesideTheMainWindowAndAppends)
{
    const auto bars = some_bars();
    ASSERT_FALSE(bars.empty());
    ASSERT_FALSE(form_->isVisible());
    // The menu is prepared first, as its items are asked for their state right after.
    bars[0]->prepare_menu();
    ASSERT_TRUE(bars[0]->menu_item(3)->isEnabled()) << "no need to open the window first";
    bars[0]->menu_item(3)->trigger();
    EXPECT_TRUE(form_->isVisible());
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_EQ(rows().row(0).item, &bars[0]->item());
    // The same recording may be added twice; it becomes a second row and does not raise the first
    // row's count.
    bars[0]->menu_item(3)->trigger();
    ASSERT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(rows().row(1).item, &bars[0]->item());
}

TEST_F(PlayListFormTest, DeleteRemovesTheCurrentRowAndTheLastLeavesOneEmptyRow)
{
    show_list();
    const auto bars = some_bars();
    // The rows are first, second, first. Deleting the middle one leaves the first recording in
    // both rows, which is why row 1 is compared with bars[0].
    drop(*bars[0]);
    drop(*bars[1]);
    drop(*bars[0]);
    choose_row(1);
    form_->grid->setFocus();
    press_on_grid(Qt::Key_Delete);
    ASSERT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(rows().row(1).item, &bars[0]->item()) << "the row below moved up";
    // Of these two, the first goes from two rows to one, and the second empties that last row
    // instead of removing it.
    press_on_grid(Qt::Key_Delete);
    press_on_grid(Qt::Key_Delete);
    ASSERT_EQ(rows().rowCount(), 1);
    EXPECT_FALSE(rows().has_recording(0));
    // Delete on the empty row changes nothing.
    press_on_grid(Qt::Key_Delete);
    EXPECT_EQ(rows().rowCount(), 1);
}

struct CountEditCase
{
    const char* name;
    const char* typed;
    int count;
    bool modified;
};

// Prints what was typed, so a failure shows the input and not the bytes of the struct.
void PrintTo(const CountEditCase& c, std::ostream* out)
{
    test::print_case_text(c.typed, out);
}

class PlayListCountTest : public PlayListFormTest,
                          public ::testing::WithParamInterface<CountEditCase>
{
};

TEST_P(PlayListCountTest, AFinishedEditSetsTheCountOrIsIgnored)
{
    const CountEditCase& c = GetParam();
    show_list();
    drop(*some_bars()[0]);
    // The start value 4 differs from the default 1, so an ignored edit, which keeps 4, can be told
    // from one that resets the count.
    rows().set_count(0, 4);
    const auto cell = rows().index(0, PL_count_column);
    ASSERT_TRUE(rows().flags(cell) & Qt::ItemIsEditable);
    // The recording cell cannot be selected, which leaves the count column as the place for the
    // current cell.
    EXPECT_FALSE(rows().flags(rows().index(0, PL_recording_column)) & Qt::ItemIsSelectable);
    const bool was_modified = form_->modified();
    rows().setData(cell, QString::fromLatin1(c.typed), Qt::EditRole);
    EXPECT_EQ(rows().row(0).count, c.count);
    EXPECT_EQ(form_->modified(), was_modified || c.modified);
    // Counts below 2 show as an empty cell: 12 gives "12", 1 gives nothing.
    EXPECT_EQ(rows().count_text(0), c.count >= 2 ? std::to_string(c.count) : "");
}

// Starting from 4, blanks give 1, " 12 " gives 12 without its spaces, letters leave 4, and 0 is
// raised to 1.
INSTANTIATE_TEST_SUITE_P(Edits, PlayListCountTest,
                         ::testing::Values(CountEditCase{"Nothing", "  ", 1, true},
                                           CountEditCase{"ANumber", " 12 ", 12, true},
                                           CountEditCase{"TheSame", "4", 4, false},
                                           CountEditCase{"Letters", "ab", 4, false},
                                           CountEditCase{"Zero", "0", 1, true}),
                         test::CaseName{});

TEST_F(PlayListFormTest, MovingARowByItsHeaderReordersTheList)
{
    show_list();
    const auto bars = some_bars();
    drop(*bars[0]);
    drop(*bars[1]);
    // Dragging a header in Qt normally changes just the order on screen. Here the rows of the
    // model have to change places, since playing and saving follow the model.
    form_->grid->verticalHeader()->moveSection(0, 1);
    EXPECT_EQ(rows().row(0).item, &bars[1]->item());
    EXPECT_EQ(rows().row(1).item, &bars[0]->item());
    // The header section is back in its old place after the move; otherwise the rows would appear
    // swapped twice.
    EXPECT_EQ(form_->grid->verticalHeader()->visualIndex(0), 0) << "headers stay in order";
    // Row labels count from 1 and are padded with a space in front.
    EXPECT_EQ(rows().headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral(" 2"));
}

TEST_F(PlayListFormTest, ScreenReadersHearANameForEachColumnThoughTheRecordingsShowNone)
{
    show_list();
    EXPECT_EQ(rows().headerData(PL_count_column, Qt::Horizontal, Qt::AccessibleTextRole),
              rows().headerData(PL_count_column, Qt::Horizontal, Qt::DisplayRole));
    // This column has no visible heading, so its name is offered through the accessible role
    // alone.
    EXPECT_TRUE(rows()
                    .headerData(PL_recording_column, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .isEmpty());
    EXPECT_EQ(rows().headerData(PL_recording_column, Qt::Horizontal, Qt::AccessibleTextRole),
              GLB_accessible_text(accessible_text::play_list_recordings));
    // The comparison above would also hold for two empty texts.
    EXPECT_FALSE(GLB_accessible_text(accessible_text::play_list_recordings).isEmpty());
}

TEST_F(PlayListFormTest, SaveAsOpenAndTheListNamedByCurrentAtCreation)
{
    show_list();
    const auto bars = some_bars();
    drop(*bars[0]);
    drop(*bars[1]);
    rows().set_count(1, 3);
    const std::string path = environment_.dir().file("birds.pl");
    // The answer has to be waiting before save() opens its dialog.
    dialogs_.answers.push_back(path);
    std::filesystem::create_directories(PL_default_folder());
    ASSERT_TRUE(form_->save());
    EXPECT_EQ(dialogs_.folders.back(), PL_default_folder()) << "an untitled list starts there";
    EXPECT_FALSE(form_->modified());
    EXPECT_FALSE(form_->untitled());
    // The title shows the file's name without folder and extension.
    EXPECT_EQ(form_->windowTitle(), to_qstring(PL_text(0)) + QStringLiteral(": birds"));
    // Saving also stores the path in the settings, which is how the second window below finds the
    // list.
    EXPECT_EQ(GLB_read_ini_string(PL_settings_section, PL_current_key, ""), path);

    // A new window reads the list Current names.
    TPlayListForm again(play_list_context_);
    ASSERT_EQ(again.model().rowCount(), 2);
    EXPECT_EQ(again.model().row(1).item, &bars[1]->item());
    EXPECT_EQ(again.model().row(1).count, 3);
    EXPECT_FALSE(again.modified());
    EXPECT_EQ(again.display_name(), QStringLiteral("birds"));

    // The list has just been saved, so neither this call nor the opening below needs an answer to
    // a question about changes.
    form_->new_list();
    EXPECT_EQ(rows().rowCount(), 1);
    EXPECT_TRUE(form_->untitled());
    dialogs_.answers.push_back(path);
    form_->open_list();
    // The dialog now starts in the folder of the file used before, although the new list has no
    // file yet.
    EXPECT_EQ(dialogs_.folders.back(), environment_.dir().path().string());
    EXPECT_EQ(rows().rowCount(), 2);
    EXPECT_FALSE(form_->modified());
}

TEST_F(PlayListFormTest, AFailedOpenKeepsTheListAndItsFile)
{
    show_list();
    drop(*some_bars()[0]);
    // The collection's name is a different one, so the file is refused with text 21.
    const std::string bad =
        environment_.dir().write("bad.pl", "[GENERAL]\nCDROM=Other\nVersion=1\n");
    dialogs_.answers.push_back(bad);
    messages().answer_next(mb::id_no); // do not save the changes
    form_->open_list();
    // The question about the changes came first, so the refusal is the last box.
    EXPECT_EQ(shown_texts().back(), PL_text(21));
    EXPECT_TRUE(rows().has_recording(0));
    // The list does not take over the name or path of a file that could not be read.
    EXPECT_TRUE(form_->untitled());
    EXPECT_TRUE(form_->file_path().empty());
}

TEST_F(PlayListFormTest, AChangedListIsOfferedForSavingAndCancelKeepsTheMainWindowOpen)
{
    // ask_to_save_changes returns true when the person cancels, so the answer is turned round for
    // the main window.
    context_.play_list.may_close = [this] { return !form_->ask_to_save_changes(); };
    context_.play_list.main_window_closed = [this] { form_->main_window_closed(); };
    show_list();
    drop(*some_bars()[0]);

    messages().answer_next(mb::id_cancel);
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(messages().shown().size(), 1u);
    // The question is made of text 18, the name of an untitled list, which is text 1, and text 19.
    EXPECT_EQ(messages().shown()[0].text,
              PL_text(18) + from_qstring(to_qstring(PL_text(1))) + PL_text(19));
    EXPECT_EQ(messages().shown()[0].flags & mb::buttons_mask, mb::yes_no_cancel);

    messages().answer_next(mb::id_yes); // then the save dialog is cancelled: still changed
    // No dialog answer was scripted, so the save dialog counts as cancelled. The list is still
    // unsaved, and the main window has to stay open.
    EXPECT_FALSE(window_->close());

    messages().answer_next(mb::id_no);
    EXPECT_TRUE(window_->close());
    // The default passed here is false, so true proves that closing the main window with the list
    // still showing stored the key.
    EXPECT_TRUE(GLB_read_ini_bool(PL_settings_section, PL_open_at_startup_key, false));
}

TEST_F(PlayListFormTest, NextRecordingRepeatsEachRowByItsCountAndEndsAfterTheLast)
{
    const auto bars = some_bars();
    form_->Append({&bars[0]->item(), bars[0]->recording_number(), 1});
    form_->Append({&bars[1]->item(), bars[1]->recording_number(), 1});
    rows().set_count(1, 2);

    std::vector<std::tuple<Tcupaitem*, bool, bool>> played;
    // Three recordings are expected; the limit of five calls keeps the test finite if the end were
    // not reported.
    for (int i = 0; i < 5; ++i)
    {
        const TNextRecording next = form_->NextRecording();
        // A result without an item is the end of the list.
        if (!next.item)
            break;
        played.emplace_back(next.item, next.is_repeat, next.is_last);
    }
    using T = std::tuple<Tcupaitem*, bool, bool>;
    // The second row has count 2, so it comes twice. The second time is marked as a repetition,
    // and only that final one as the last.
    EXPECT_EQ(played,
              (std::vector<T>{T{&bars[0]->item(), false, false}, T{&bars[1]->item(), false, false},
                              T{&bars[1]->item(), true, true}}));
}

TEST_F(PlayListFormTest, AnEndlessLoopStartsAgainAndNeverReportsTheLast)
{
    const auto bars = some_bars();
    form_->Append({&bars[0]->item(), bars[0]->recording_number(), 1});
    form_->Append({&bars[1]->item(), bars[1]->recording_number(), 1});
    form_->CheckBox_endless_loop->setChecked(true);
    std::vector<Tcupaitem*> played;
    // Five calls over two rows pass the end twice: first, second, first, second, first.
    for (int i = 0; i < 5; ++i)
    {
        const TNextRecording next = form_->NextRecording();
        EXPECT_FALSE(next.is_last);
        played.push_back(next.item);
    }
    EXPECT_EQ(played, (std::vector<Tcupaitem*>{&bars[0]->item(), &bars[1]->item(), &bars[0]->item(),
                                               &bars[1]->item(), &bars[0]->item()}));
}

TEST_F(PlayListFormTest, PlayingStartsTheShowAtTheChosenRowAsARepetition)
{
    const auto bars = some_bars();
    form_->Append({&bars[0]->item(), bars[0]->recording_number(), 1});
    form_->Append({&bars[1]->item(), bars[1]->recording_number(), 1});
    // The button depends on start_show, which the context does not have yet.
    EXPECT_FALSE(form_->Button_play_or_stop->isEnabled()) << "no show to play the list in";

    int started_at = -1;
    // The function is set after the form was built; set_playing(false) below then makes the button
    // take notice of it.
    play_list_context_.start_show = [&](TPlayListForm& list, int row)
    {
        started_at = row;
        return new QWidget(&list);
    };
    form_->set_playing(false);
    ASSERT_TRUE(form_->Button_play_or_stop->isEnabled());
    form_->CheckBox_start_playing_at_selected_recording->setChecked(true);
    choose_row(1);
    form_->Button_play_or_stop->click();
    // The show gets the row's number counted from 1, so the chosen index 1 arrives as 2.
    EXPECT_EQ(started_at, 2);
    EXPECT_TRUE(form_->playing());
    // While the list plays, the grid and the command for a new list are locked, so the rows cannot
    // change under the show.
    EXPECT_FALSE(form_->grid->isEnabled());
    EXPECT_FALSE(form_->new_list_menu_item->isEnabled());
    EXPECT_EQ(form_->Button_play_or_stop->text(), to_qstring(PL_text(12)));
    const TNextRecording first = form_->NextRecording();
    EXPECT_EQ(first.item, &bars[1]->item());
    EXPECT_TRUE(first.is_repeat) << "no pause and no name before the chosen row";
    // The chosen row is the second of two and has count 1, so the first recording handed out is
    // already the last.
    EXPECT_TRUE(first.is_last);

    // The same button stops the playing, which unlocks the grid and brings back its first text.
    form_->Button_play_or_stop->click();
    EXPECT_FALSE(form_->playing());
    EXPECT_TRUE(form_->grid->isEnabled());
    EXPECT_EQ(form_->Button_play_or_stop->text(), to_qstring(PL_text(11)));
}

TEST_F(PlayListFormTest, TheListIsCopiedAsLinesOfText)
{
    const auto bars = some_bars();
    form_->Append({&bars[0]->item(), bars[0]->recording_number(), 1});
    form_->Append({&bars[1]->item(), bars[1]->recording_number(), 1});
    rows().set_count(1, 3);
    form_->copy_to_clipboard();
    // Each line is the row's number, a colon, two spaces and the row's text. The count is added
    // only for the second row, as a count of 1 is left out.
    const std::string expected = "1:  " + rows().recording_text(0) +
                                 "\n2:  " + rows().recording_text(1) + ", " +
                                 from_qstring(to_qstring(PL_text(15)).toLower()) + "=3\n";
    EXPECT_EQ(from_qstring(QGuiApplication::clipboard()->text()), expected);
}

TEST_F(PlayListFormTest, TheMainWindowsCommandDocksTheWindowToItsRight)
{
    // Connects the main window's command to the form; the opener passes itself, and the form takes
    // its place from it.
    context_.play_list.show = [this](TChildForm& opener) { form_->show_from(opener); };
    TChildForm opener(context_);
    opener.initialize({.kind = TChildFormKind::secondary});
    opener.setGeometry(0, 0, 400, 500);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    ASSERT_TRUE(opener.play_lists_menu_item->isEnabled());
    opener.play_lists_menu_item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    const QRect main = opener.frameGeometry();
    // In Qt, right() is the last column inside a rectangle, so the next free one is one further: a
    // frame from 0 with width 400 has right() 399, and the form starts at 400.
    EXPECT_EQ(form_->geometry().left(), main.right() + 1);
    EXPECT_EQ(form_->geometry().top(), main.top() + 25);
    // The form fills the rest of the screen's width, again with one added for right().
    EXPECT_EQ(form_->geometry().right() + 1, opener.screen()->geometry().width());
    const int count_width = form_->grid->columnWidth(PL_count_column);
    // The count column takes a quarter of the width but at most 90: a viewport of 300 gives 75,
    // one of 400 gives 90.
    EXPECT_EQ(count_width, std::min(90, form_->grid->viewport()->width() / 4));
    // The recording column gets the rest, so the two columns together fill the grid without a gap
    // or a scroll bar.
    EXPECT_EQ(form_->grid->columnWidth(PL_recording_column) + count_width,
              form_->grid->viewport()->width());
}

} // namespace
} // namespace velmora::test
