#pragma once
// The dialog that chooses the folder for copied or prepared files: the drives with room enough,
// the folder tree and the name box with the folder that OK takes.

#include "copying/target_folder_chooser.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace velmora
{

class TTargetFolderDialog : public QDialog
{
    Q_OBJECT
  public:
    // folder: the proposed folder; request.missing_part goes below it in the name box.
    TTargetFolderDialog(const TTargetFolderRequest& request, std::vector<TTargetDrive> drives,
                        const std::string& folder, QWidget* parent = nullptr);

    // Shows the dialog modally; with no drive listed, the message that no drive has room instead,
    // as a cancel. True on OK, with folder set to the chosen one.
    bool run(std::string& folder);
    // The folder OK accepted (empty before).
    const std::string& chosen_folder() const { return chosen_; }

    QLabel* FirstLabel = nullptr;
    QLabel* SecondLabel = nullptr;
    QLabel* SpaceNeededLabel = nullptr;
    QComboBox* DriveBox = nullptr;
    QTreeView* FolderTree = nullptr;
    QLineEdit* NameBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  private:
    void make_widgets();
    void make_tree();
    void make_buttons();
    void show_proposed_folder(const std::string& folder);
    void show_tree_folder(const std::string& folder);
    void drive_chosen(int index);
    void tree_folder_chosen(const QModelIndex& index);
    void ok_pressed();

    TTargetFolderRequest request_;
    std::vector<TTargetDrive> drives_;
    QFileSystemModel* folders_ = nullptr; // child of the dialog
    std::string chosen_;
};

// The dialog on the mounted drives of the system, or of a list a test gives.
class TQtTargetFolderChooser final : public TTargetFolderChooser
{
  public:
    using TDriveLister = std::function<std::vector<TTargetDrive>(std::uint64_t megabytes_needed)>;

    // The dialog is shown over parent (may be nullptr); the caller keeps it alive.
    explicit TQtTargetFolderChooser(QWidget* parent,
                                    TDriveLister list_drives = CPY_current_target_drives);
    bool choose(const TTargetFolderRequest& request, std::string& folder) override;

  private:
    QWidget* parent_;
    TDriveLister list_drives_;
};

} // namespace velmora
