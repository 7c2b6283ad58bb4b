// The log of what the shows played and showed: the entries' texts, the 200 entries it keeps and
// its numbering, and its window (the memo, copying, Escape).

#include "core/textfile.h"
#include "shows/what_was_that.h"
#include "support/english_texts.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test
{
namespace
{

// Checks the log of played recordings and shown pictures from both sides: the entries it stores
// and the window that displays them. The fixture installs the English texts as the global text
// file, builds one species with a picture, and gives the list a name function that returns the
// common name when main_name is 2. The tests then add entries and compare count(), entry() and the
// memo's text. The global text file has to be set before entries are added, and what it points to
// must live until it is replaced or cleared.
class RecordingsListTest : public ::testing::Test
{
  protected:
    RecordingsListTest() : texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        heron_.scientific_name = "Ardea cinerea";
        heron_.common_name = "Grey Heron";
        picture_.species = &heron_;
        picture_.picture_number = 3;
        list_ = std::make_unique<TRecordingsAndOrPicturesList>(
            &owner_, TNameSettings{},
            [](const Tspecies& species, const TNameSettings& names)
            { return (names.main_name == 2 ? species.common_name : species.scientific_name); });
    }
    ~RecordingsListTest() override
    {
        // Released by hand so that the list goes while the text file is still set; left to member
        // destruction, it would go after the next line has cleared the pointer.
        list_.reset();
        // The global holds the address of texts_, which dies with the fixture, so it must not keep
        // it for the next test.
        GLB_set_textfile(nullptr);
    }

    Ttextfile_handler texts_;
    Tspecies heron_;
    Tbig_picture picture_;
    // Declared before list_, which is given its address and so has to be destroyed first.
    QWidget owner_;
    std::unique_ptr<TRecordingsAndOrPicturesList> list_;
};

TEST_F(RecordingsListTest, EntriesNameTheSpeciesAndWhatWasPlayedOrShown)
{
    list_->add_recording(heron_, 2);
    list_->add_picture(picture_);
    ASSERT_EQ(list_->count(), 2);
    EXPECT_EQ(list_->entry(0).text, "1: Recording: Grey Heron (2)");
    EXPECT_EQ(list_->entry(0).species, &heron_);
    // The number of the other kind stays 0, which is how an entry tells a recording from a
    // picture.
    EXPECT_EQ(list_->entry(0).picture_number, 0);
    EXPECT_EQ(list_->entry(0).recording_number, 2);
    EXPECT_EQ(list_->entry(1).text, "2: Picture: Grey Heron (3)");
    EXPECT_EQ(list_->entry(1).picture_number, 3);
    EXPECT_EQ(list_->entry(1).recording_number, 0);
}

TEST_F(RecordingsListTest, ThePicturesAndRecordingsWordsComeFromTheTextFile)
{
    // Another language's words for a picture and a recording.
    const Ttextfile_handler dutch = Ttextfile_handler::from_text(
        "$[QL_LISTS]\nAfbeelding\nOpname\n$[QL_SHOW_LISTS]\nWat was dat?\nBewerken\nKopieer\n");
    // The list was built under the English texts, so an entry reading "Opname" shows that the word
    // is not fixed when the list is constructed.
    GLB_set_textfile(&dutch);
    list_->add_recording(heron_, 1);
    EXPECT_EQ(list_->entry(0).text, "1: Opname: Grey Heron (1)");
    // Puts the fixture's texts back before the local handler goes out of scope and leaves the
    // global pointer dangling.
    GLB_set_textfile(&texts_);
}

TEST_F(RecordingsListTest, The201stEntryDropsTheFirstAndTheNumberingGoesOn)
{
    // Fills the list exactly to its limit. The loop counter serves as recording number, so the
    // running number and the number in brackets agree in each text.
    for (int i = 1; i <= RPL_most_entries; ++i)
        list_->add_recording(heron_, i);
    ASSERT_EQ(list_->count(), RPL_most_entries);
    EXPECT_EQ(list_->entry(0).text, "1: Recording: Grey Heron (1)");

    // One entry too many. Recording number 7 marks it: index 199 must read "201: ... (7)", while
    // index 0 moves on from entry 1 to entry 2.
    list_->add_recording(heron_, 7);
    EXPECT_EQ(list_->count(), RPL_most_entries);
    EXPECT_EQ(list_->running_number(), 201);
    EXPECT_EQ(list_->entry(0).text, "2: Recording: Grey Heron (2)");
    EXPECT_EQ(list_->entry(RPL_most_entries - 1).text, "201: Recording: Grey Heron (7)");
}

TEST_F(RecordingsListTest, TheWindowShowsEveryEntryOldestFirstAndFollowsNewOnes)
{
    list_->add_recording(heron_, 1);
    list_->show();
    TRecordingsAndOrPicturesListForm& window = *list_->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("What was that?"));
    EXPECT_EQ(window.Memo->toPlainText(), QStringLiteral("1: Recording: Grey Heron (1)"));
    EXPECT_TRUE(window.Memo->isReadOnly());

    // The window is already open and show() is not called again, so the memo has to be updated by
    // the adding itself.
    list_->add_picture(picture_);
    EXPECT_EQ(window.Memo->toPlainText(),
              QStringLiteral("1: Recording: Grey Heron (1)\n2: Picture: Grey Heron (3)"));
}

TEST_F(RecordingsListTest, CopyPutsTheWholeTextOnTheClipboardAndTheCaretAtTheEnd)
{
    list_->add_recording(heron_, 4);
    list_->add_recording(heron_, 5);
    list_->show();
    TRecordingsAndOrPicturesListForm& window = *list_->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Emptied first, so that text left over from before cannot satisfy the comparison below.
    QApplication::clipboard()->clear();
    window.copy_to_clipboard_menu_item->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1: Recording: Grey Heron (4)\n2: Recording: Grey Heron (5)"));
    // A line break takes one position in the document and one character in the plain text, so the
    // size of the text is also the last caret position.
    EXPECT_EQ(window.Memo->textCursor().position(), window.Memo->toPlainText().size());
    EXPECT_FALSE(window.Memo->textCursor().hasSelection());
    EXPECT_EQ(window.copy_to_clipboard_menu_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

TEST_F(RecordingsListTest, AClickOnALineGoesToItsEntryAndPlayAgainPlaysTheLineOfTheCaret)
{
    // Declared before the list because its two handlers, go to and play again, write here by
    // reference.
    std::vector<std::string> done;
    TRecordingsAndOrPicturesList list(
        &owner_, TNameSettings{},
        [](const Tspecies& species, const TNameSettings&) { return species.common_name; },
        {[&](const Telem& entry) { return done.emplace_back("go to " + entry.text), true; },
         [&](const Telem& entry) { return done.emplace_back("play " + entry.text), true; }});
    list.add_recording(heron_, 2);
    list.add_picture(picture_);
    list.show();
    TRecordingsAndOrPicturesListForm& window = *list.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTextCursor second(window.Memo->document()->findBlockByNumber(1));
    // Three characters into the second line, so that the click lands on text rather than on the
    // margin. cursorRect() gives viewport coordinates, hence the click goes to the viewport and
    // not to the memo.
    second.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    const QPoint at = window.Memo->cursorRect(second).center();
    QTest::mouseClick(window.Memo->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(done, std::vector<std::string>{"go to 2: Picture: Grey Heron (3)"});

    // Moves the caret without a click. The final list holds no extra "go to" for this, so only a
    // real click or the menu item may call the handler.
    window.Memo->setTextCursor(QTextCursor(window.Memo->document()->findBlockByNumber(0)));
    window.play_again_menu_item->trigger();
    window.go_to_menu_item->trigger();
    EXPECT_EQ(done, (std::vector<std::string>{"go to 2: Picture: Grey Heron (3)",
                                              "play 1: Recording: Grey Heron (2)",
                                              "go to 1: Recording: Grey Heron (2)"}));
}

TEST_F(RecordingsListTest, EscapeClosesTheWindowAndTheLogStays)
{
    list_->add_recording(heron_, 1);
    list_->show();
    TRecordingsAndOrPicturesListForm& window = *list_->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(list_->count(), 1);
    // The reference taken before Escape is used again: closing has to hide the window, not destroy
    // it, and show() has to bring back that same window.
    list_->show();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace velmora::test
