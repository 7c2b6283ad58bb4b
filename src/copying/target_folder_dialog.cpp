/*
 * Lets the user pick a folder through three linked widgets, of which the name box alone decides
 * what OK takes. Choosing a drive moves the tree to its mount point, and a move in the tree writes
 * that folder's path into the name box, where it may be edited if creating is allowed. OK hands
 * the text to CPY_accept_target_folder and closes only on its consent. The chooser class at the
 * end lists the drives, builds a dialog for the request and runs it.
 */
#include "copying/target_folder_dialog.h"

#include "copying/target_folder_texts.h"
#include "core/text_section.h"
#include "help/help.h"
#include "platform/gui/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace velmora
{

namespace
{

constexpr TTextSection common_texts{"QL_GLOBS"};
constexpr int ok_caption_line = 4;
constexpr int cancel_caption_line = 6;
constexpr int help_caption_line = 7;

// An empty line in the text section gives the built-in English caption, so a button is not left
// blank.
QString caption(int line, const char* fallback)
{
    const std::string text = common_texts.line(line);
    return text.empty() ? QString::fromLatin1(fallback) : to_qstring(text);
}

QLabel* make_label(const std::string& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(to_qstring(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TTargetFolderDialog::TTargetFolderDialog(const TTargetFolderRequest& request,
                                         std::vector<TTargetDrive> drives,
                                         const std::string& folder, QWidget* parent)
    : QDialog(parent), request_(request), drives_(std::move(drives))
{
    setObjectName(QStringLiteral("TTargetFolderDialog"));
    make_widgets();
    show_proposed_folder(folder);
    // Connected after the first filling, so that placing the tree on the existing part does not
    // write to the name box. The selection model belongs to the model set in make_tree, so this
    // cannot come before make_widgets either.
    connect(DriveBox, &QComboBox::activated, this, &TTargetFolderDialog::drive_chosen);
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TTargetFolderDialog::tree_folder_chosen);
}

void TTargetFolderDialog::make_widgets()
{
    const TTargetFolderTexts texts =
        CPY_target_folder_texts(request_.texts, request_.megabytes_needed);
    setWindowTitle(to_qstring(texts.caption));
    FirstLabel = make_label(texts.first_label, "FirstLabel", this);
    SecondLabel = make_label(texts.second_label, "SecondLabel", this);
    SpaceNeededLabel = make_label(texts.space_needed_label, "SpaceNeededLabel", this);

    DriveBox = new QComboBox(this);
    DriveBox->setObjectName(QStringLiteral("DriveBox"));
    // The rows keep the order of drives_: drive_chosen and show_proposed_folder use a row number
    // as an index into it. Mount points are file system bytes, hence path_to_qstring rather than
    // to_qstring.
    for (const TTargetDrive& drive : drives_)
        DriveBox->addItem(path_to_qstring(CPY_drive_line(drive)));

    make_tree();
    NameBox = new QLineEdit(this);
    NameBox->setObjectName(QStringLiteral("NameBox"));
    // Without leave to create, only folders of the tree can be taken.
    NameBox->setReadOnly(!request_.options.create_allowed);
    // Last, because it also lays out the widgets made above.
    make_buttons();
}

void TTargetFolderDialog::make_tree()
{
    folders_ = new QFileSystemModel(this);
    // Folders only; without QDir::Hidden the hidden ones are left out too.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    folders_->setRootPath(QStringLiteral("/"));
    FolderTree = new QTreeView(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(folders_);
    // The root is the tree's starting point and not a row, so the top rows are the folders
    // directly below "/".
    FolderTree->setRootIndex(folders_->index(QStringLiteral("/")));
    // Only the names: size, kind and date say nothing about a folder to write to.
    for (int column = 1; column < folders_->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->header()->hide();
    FolderTree->setMinimumSize(360, 240);
}

void TTargetFolderDialog::make_buttons()
{
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(caption(ok_caption_line, "OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn =
        buttons->addButton(caption(cancel_caption_line, "Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = buttons->addButton(caption(help_caption_line, "&Help"), QDialogButtonBox::HelpRole);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setVisible(request_.help_topic != 0);
    // OK closes only when the folder passes OK's rules.
    connect(OKBtn, &QPushButton::clicked, this, &TTargetFolderDialog::ok_pressed);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { GLB_help_context(request_.help_topic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FirstLabel);
    layout->addWidget(SecondLabel);
    layout->addWidget(DriveBox);
    // The stretch of 1 gives the tree the extra height when the dialog grows.
    layout->addWidget(FolderTree, 1);
    layout->addWidget(NameBox);
    layout->addWidget(SpaceNeededLabel);
    layout->addWidget(buttons);
}

// The tree can show only what exists, so it goes to the existing part, while the name box gets the
// whole proposal: "/media/usb" with "films/new" missing below it reads "/media/usb/films/new".
void TTargetFolderDialog::show_proposed_folder(const std::string& folder)
{
    const TProposedFolder proposed = CPY_split_proposed_folder(folder, request_.missing_part);
    const TTargetDrive* drive = CPY_drive_holding(drives_, proposed.existing_part);
    // CPY_drive_holding returns a pointer into drives_, so the difference is the row: the third
    // drive gives 2. A folder on none of the listed drives gives -1, which leaves the box without
    // a selection.
    DriveBox->setCurrentIndex(drive ? static_cast<int>(drive - drives_.data()) : -1);
    show_tree_folder(proposed.existing_part);
    NameBox->setText(
        path_to_qstring(CPY_proposed_folder(proposed.existing_part, proposed.missing_rest)));
}

// Once the constructor has connected the tree, a change of the current folder here also reaches
// the name box through tree_folder_chosen.
void TTargetFolderDialog::show_tree_folder(const std::string& folder)
{
    const QModelIndex index = folders_->index(path_to_qstring(folder));
    FolderTree->setCurrentIndex(index);
    FolderTree->expand(index);
    FolderTree->scrollTo(index);
}

void TTargetFolderDialog::drive_chosen(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < drives_.size())
        show_tree_folder(drives_[static_cast<std::size_t>(index)].mount_point);
}

void TTargetFolderDialog::tree_folder_chosen(const QModelIndex& index)
{
    // The current index is invalid when the tree loses its current folder; the name box then keeps
    // its text.
    if (index.isValid())
        NameBox->setText(folders_->filePath(index));
}

void TTargetFolderDialog::ok_pressed()
{
    // Works on a copy that the rules may clean, for example "/media/usb/../disk/" to
    // "/media/disk". After a refusal the dialog stays open with the typed text and chosen_
    // unchanged.
    std::string folder = path_from_qstring(NameBox->text());
    if (!CPY_accept_target_folder(folder, request_.options))
        return;
    chosen_ = folder;
    accept();
}

bool TTargetFolderDialog::run(std::string& folder)
{
    if (drives_.empty())
    {
        CPY_show_no_drive_message(request_);
        return false;
    }
    // The caller's folder is written only after OK, so a cancel leaves the proposal in it.
    if (exec() != QDialog::Accepted)
        return false;
    folder = chosen_;
    return true;
}

TQtTargetFolderChooser::TQtTargetFolderChooser(QWidget* parent, TDriveLister list_drives)
    : parent_(parent), list_drives_(std::move(list_drives))
{
}

bool TQtTargetFolderChooser::choose(const TTargetFolderRequest& request, std::string& folder)
{
    // The drives are listed anew for each call, so one mounted since the last call is offered if
    // it has room for this request.
    TTargetFolderDialog dialog(request, list_drives_(request.megabytes_needed), folder, parent_);
    return dialog.run(folder);
}

} // namespace velmora
