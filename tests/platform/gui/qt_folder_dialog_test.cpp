/*
 * Runs the folder dialog of TQtFolderDialog without a user. choose_folder does not return while
 * the dialog is up, so a timer started beforehand fires within the dialog's event loop, records
 * what is shown and lets the test accept or reject it. A QApplication must already exist.
 */
#include "platform/gui/qt_folder_dialog.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// The chooser gives no access to its dialog, so it is searched for among the top-level windows.
// Null means that it is not up yet and the timer tries again.
QFileDialog* shown_dialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

struct SeenDialog
{
    // Stays false if the timer never met a dialog; the other fields mean something only when it is
    // true.
    bool found = false;
    QString title;
    QString directory;
};

std::optional<std::string> choose_and_handle(const std::string& title, const std::string& start,
                                             SeenDialog& seen,
                                             const std::function<void(QFileDialog*)>& act)
{
    QTimer timer; // looks until the dialog is up
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         QFileDialog* dialog = shown_dialog();
                         if (!dialog)
                             return;
                         // Stopped before act, or a later tick could find the same dialog and
                         // handle it twice.
                         timer.stop();
                         // Recorded before act, which may move the dialog to another folder.
                         seen = {true, dialog->windowTitle(), dialog->directory().absolutePath()};
                         act(dialog);
                     });
    timer.start(10);
    TQtFolderDialog chooser;
    const auto result = chooser.choose_folder(title, start);
    return result;
}

TEST(QtFolderDialogTest, ReturnsTheChosenFolderInTheFileSystemsBytes)
{
    test::TempDir dir;
    // UTF-8 names, as Linux keeps them: never squeezed through the collection's code page.
    const std::string start = dir.file("jos\xC3\xA9");
    const std::string chosen_folder = dir.file("\xC3\x98rnulf \xE4\xB8\xAD");
    // The start folder has to exist for the dialog to open there; the cancel test shows that a
    // missing one is not kept.
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(chosen_folder);
    SeenDialog seen;
    const auto chosen =
        choose_and_handle("Choose the folder of the collection", start, seen,
                          [&](QFileDialog* dialog)
                          {
                              dialog->setDirectory(QString::fromUtf8(chosen_folder));
                              static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides accept()
                          });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QStringLiteral("Choose the folder of the collection"));
    EXPECT_EQ(seen.directory, QString::fromUtf8(start));
    EXPECT_EQ(chosen, chosen_folder);
}

TEST(QtFolderDialogTest, CancelGivesNothing)
{
    SeenDialog seen;
    const auto chosen = choose_and_handle("t", "/no/such/folder", seen,
                                          [](QFileDialog* dialog) { dialog->reject(); });
    ASSERT_TRUE(seen.found);
    // A missing start folder does not keep the dialog from opening; it comes up somewhere else.
    EXPECT_NE(seen.directory, QStringLiteral("/no/such/folder"));
    EXPECT_EQ(chosen, std::nullopt);
}

} // namespace
} // namespace velmora
