// The folder chooser's dialog, offscreen: its texts, drives, tree and name box, and OK.

#include "copying/target_folder_dialog.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// Lines that are joined directly carry their own blank at the join, such as the one after "copy."
// in the second line. The number gets its blanks from the code, so the sixth line ends without
// one.
const std::vector<std::string> section_lines = {"Copy the Collection",
                                                "Choose the folder for the copy. ",
                                                "The disc is then no longer needed.",
                                                "Only drives with room are listed. ",
                                                "A new folder is made on OK.",
                                                "The copy needs about",
                                                "MB ",
                                                "of free disk space.",
                                                "No drive has room for the copy: about",
                                                " MB are needed.",
                                                ""};

// The cast is unchecked: it holds as long as the tree shows a QFileSystemModel directly, without a
// proxy model in between.
std::string tree_folder(const TTargetFolderDialog& dialog)
{
    const auto* folders = static_cast<const QFileSystemModel*>(dialog.FolderTree->model());
    return folders->filePath(dialog.FolderTree->currentIndex()).toStdString();
}

std::string name_box(const TTargetFolderDialog& dialog)
{
    return dialog.NameBox->text().toStdString();
}

class TargetFolderDialogTest : public testing::Test
{
  protected:
    // Fills in the section's lines and the 650 MB needed, so that a test names just the help
    // topic, the options and the missing part that matter to it.
    TTargetFolderRequest request(int help_topic, const TTargetFolderOptions& options,
                                 const std::string& missing_part = {}) const
    {
        return {section_lines, help_topic, options, 650, missing_part};
    }
    // One drive: the temporary folder, as if it were mounted there.
    std::vector<TTargetDrive> drives() const { return {{dir.path().string(), "/dev/sdb1", 5000}}; }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(TargetFolderDialogTest, ShowsTheSectionsTextsJoined)
{
    TTargetFolderDialog dialog(request(0, {}), drives(), dir.path().string());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy the Collection"));
    EXPECT_EQ(dialog.FirstLabel->text(),
              QStringLiteral("Choose the folder for the copy. The disc is then no longer needed."));
    EXPECT_EQ(dialog.SecondLabel->text(),
              QStringLiteral("Only drives with room are listed. A new folder is made on OK."));
    EXPECT_EQ(dialog.SpaceNeededLabel->text(),
              QStringLiteral("The copy needs about 650 MB of free disk space."));
}

// Help topic 0 means that there is no help. Both dialogs are shown first, because isVisible is
// false for every child of a window that has not been shown, and the check without help would then
// prove nothing.
TEST_F(TargetFolderDialogTest, TheHelpButtonIsThereOnlyWithAHelpTopic)
{
    TTargetFolderDialog without_help(request(0, {}), drives(), dir.path().string());
    without_help.show();
    EXPECT_FALSE(without_help.HelpBtn->isVisible());
    EXPECT_TRUE(without_help.OKBtn->isVisible());
    EXPECT_TRUE(without_help.CancelBtn->isVisible());
    TTargetFolderDialog with_help(request(512, {}), drives(), dir.path().string());
    with_help.show();
    EXPECT_TRUE(with_help.HelpBtn->isVisible());
}

// The tree can select nothing but a folder that exists, so it stops at the deepest existing one,
// while the name box holds the whole path. For Sounds/Not/Yet with the missing part Velmora, the
// tree stands at Sounds and the box reads Sounds/Not/Yet/Velmora.
TEST_F(TargetFolderDialogTest, StartsAtTheExistingPartWithTheMissingRestInTheNameBox)
{
    fs::create_directories(dir.file("Sounds"));
    struct Case
    {
        std::string folder;
        std::string missing_part;
        std::string tree;
        std::string name;
    };
    for (const Case& c : {Case{dir.file("Sounds"), "Velmora Copy", dir.file("Sounds"),
                               dir.file("Sounds/Velmora Copy")},
                          Case{dir.file("Sounds/Not/Yet"), "Velmora", dir.file("Sounds"),
                               dir.file("Sounds/Not/Yet/Velmora")},
                          Case{dir.file("Sounds/"), "", dir.file("Sounds"), dir.file("Sounds")}})
    {
        TTargetFolderDialog dialog(request(0, {true, true, false}, c.missing_part), drives(),
                                   c.folder);
        dialog.show();
        QApplication::processEvents(); // the tree reads its folders
        EXPECT_EQ(tree_folder(dialog), c.tree) << c.folder;
        EXPECT_EQ(name_box(dialog), c.name) << c.folder;
    }
}

TEST_F(TargetFolderDialogTest, ListsTheDrivesWithTheOneHoldingTheFolderChosen)
{
    // Folder a is not created: the list shows the drives it was given, whether or not their
    // folders exist.
    fs::create_directories(dir.file("b/Sounds"));
    const std::vector<TTargetDrive> two_drives = {{dir.file("a"), "/dev/sda1", 700},
                                                  {dir.file("b"), "server:/b", 800}};
    TTargetFolderDialog dialog(request(0, {}), two_drives, dir.file("b/Sounds"));
    ASSERT_EQ(dialog.DriveBox->count(), 2);
    EXPECT_EQ(dialog.DriveBox->itemText(0).toStdString(),
              dir.file("a") + ": /dev/sda1 - 700 MB free");
    EXPECT_EQ(dialog.DriveBox->itemText(1).toStdString(),
              dir.file("b") + ": server:/b - 800 MB free");
    // The second drive is chosen because its folder b is a parent of b/Sounds, the folder the
    // dialog was opened with.
    EXPECT_EQ(dialog.DriveBox->currentIndex(), 1);
}

TEST_F(TargetFolderDialogTest, ChoosingADriveOrATreeFolderPutsItInTheNameBox)
{
    fs::create_directories(dir.file("a/Sounds"));
    fs::create_directories(dir.file("b"));
    const std::vector<TTargetDrive> two_drives = {{dir.file("a"), "/dev/sda1", 700},
                                                  {dir.file("b"), "/dev/sdb1", 800}};
    TTargetFolderDialog dialog(request(0, {true, true, false}, "Copy"), two_drives, dir.file("a"));
    dialog.show();
    ASSERT_EQ(name_box(dialog), dir.file("a/Copy"));

    dialog.DriveBox->setFocus();
    // A real key press is sent because QComboBox emits its activated signal for a choice by the
    // user and not for a call of setCurrentIndex.
    QTest::keyClick(dialog.DriveBox, Qt::Key_Down);
    EXPECT_EQ(dialog.DriveBox->currentIndex(), 1);
    EXPECT_EQ(tree_folder(dialog), dir.file("b"));
    // The new drive replaces the whole proposal: a/Copy becomes b and not b/Copy, so the missing
    // part given at the start is dropped.
    EXPECT_EQ(name_box(dialog), dir.file("b"));

    auto* folders = static_cast<QFileSystemModel*>(dialog.FolderTree->model());
    // Here the current index is set from code, which is enough for the name box to follow the
    // tree.
    dialog.FolderTree->setCurrentIndex(
        folders->index(QString::fromStdString(dir.file("a/Sounds"))));
    EXPECT_EQ(name_box(dialog), dir.file("a/Sounds"));
}

TEST_F(TargetFolderDialogTest, OkCreatesAMissingFolderWhenTheOptionsSaySo)
{
    TTargetFolderDialog dialog(request(0, {true, true, false}, "Velmora/Audio CD"), drives(),
                               dir.path().string());
    dialog.show();
    // The dialog is shown without a modal loop, and click runs the connected slots before it
    // returns, so the result and the folder can be read straight away.
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen_folder(), dir.file("Velmora/Audio CD"));
    EXPECT_TRUE(fs::is_directory(dir.file("Velmora/Audio CD")));
}

// A no sends the person back to the name box: the dialog stays on screen and chosen_folder remains
// empty, since nothing has been accepted.
TEST_F(TargetFolderDialogTest, NoToTheQuestionKeepsTheDialogOpen)
{
    TTargetFolderDialog dialog(request(0, {true, true, true}, "Velmora"), drives(),
                               dir.path().string());
    dialog.show();
    messages.answer_next(mb::id_no);
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.chosen_folder(), "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, CPY_create_folder_question);
    EXPECT_FALSE(fs::exists(dir.file("Velmora")));
}

TEST_F(TargetFolderDialogTest, WithoutADriveWithRoomTheMessageComesAndNothingIsChosen)
{
    TTargetFolderDialog dialog(request(0, {true, true, false}, "Velmora"), {}, dir.path().string());
    std::string folder = dir.path().string();
    // With an empty drive list, run must return without opening its modal loop; nothing in this
    // test would close the dialog, so waiting for a person here would hang it. The message takes
    // the place of the dialog, and the caller's folder is left alone.
    EXPECT_FALSE(dialog.run(folder));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "No drive has room for the copy: about 650 MB are needed.");
    EXPECT_EQ(messages.shown()[0].flags, mb::ok | mb::icon_stop);
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_FALSE(fs::exists(dir.file("Velmora")));
}

// The whole way a caller goes: the installed dialog, shown modally and answered on screen.
class InstalledDialogTest : public TargetFolderDialogTest
{
  protected:
    // The drive list ignores the amount it is asked about and gives the fixture's one drive, so
    // these tests do not depend on what is mounted. The lambda uses the base fixture's temporary
    // folder, which exists before chooser_ is made and outlives it.
    InstalledDialogTest() : chooser_(nullptr, [this](std::uint64_t) { return drives(); })
    {
        CPY_set_target_folder_chooser(&chooser_);
    }
    // The registration is taken back in the destructor's body, while chooser_ still exists;
    // members are destroyed after the body has run.
    ~InstalledDialogTest() override { CPY_set_target_folder_chooser(nullptr); }

    // Acts on the dialog once it is up, then lets choose_target_folder return.
    bool choose_on_screen(std::string& folder, const std::function<void(TTargetFolderDialog&)>& act)
    {
        // choose_target_folder blocks until the dialog closes, so the answer has to come from
        // inside the dialog's own event loop. The timer is started before the call and looks every
        // 10 ms for a visible dialog. As a local it ends with this function, and so do the
        // references its slot has captured.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             for (QWidget* widget : QApplication::topLevelWidgets())
                                 if (auto* dialog = qobject_cast<TTargetFolderDialog*>(widget);
                                     dialog && dialog->isVisible())
                                 {
                                     // Stopped before acting, because the action may run an event
                                     // loop of its own, for instance in a message, and another
                                     // tick would then act on the dialog a second time.
                                     timer.stop();
                                     act(*dialog);
                                     return;
                                 }
                         });
        timer.start(10);
        // All three options are set, so OK on the missing folder Copy asks a question; a test that
        // presses OK has to queue its answer before it calls this function.
        return choose_target_folder(section_lines, folder, 0, {true, true, true}, 650, "Copy");
    }

  private:
    TQtTargetFolderChooser chooser_;
};

TEST_F(InstalledDialogTest, OkReturnsTheNameBoxFolderCreatedAfterYes)
{
    std::string folder = dir.path().string();
    messages.answer_next(mb::id_yes);
    EXPECT_TRUE(
        choose_on_screen(folder, [](TTargetFolderDialog& dialog) { dialog.OKBtn->click(); }));
    EXPECT_EQ(folder, dir.file("Copy"));
    EXPECT_TRUE(fs::is_directory(folder));
}

// Cancel ends the dialog before the rules for a missing folder are applied, so no question appears
// although Copy does not exist and the options would ask.
TEST_F(InstalledDialogTest, CancelKeepsTheFolderAndCreatesNothing)
{
    std::string folder = dir.path().string();
    EXPECT_FALSE(
        choose_on_screen(folder, [](TTargetFolderDialog& dialog) { dialog.CancelBtn->click(); }));
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_FALSE(fs::exists(dir.file("Copy")));
    EXPECT_TRUE(messages.shown().empty());
}

// What is typed replaces the proposal completely: Copy plays no part any more, and Elsewhere is
// created along with Sounds after the one yes.
TEST_F(InstalledDialogTest, ATypedFolderIsTakenWithoutItsTrailingSeparator)
{
    std::string folder = dir.path().string();
    const std::string typed = dir.file("Elsewhere/Sounds/");
    messages.answer_next(mb::id_yes);
    EXPECT_TRUE(choose_on_screen(folder,
                                 [&](TTargetFolderDialog& dialog)
                                 {
                                     dialog.NameBox->setText(QString::fromStdString(typed));
                                     dialog.OKBtn->click();
                                 }));
    EXPECT_EQ(folder, dir.file("Elsewhere/Sounds"));
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace velmora
