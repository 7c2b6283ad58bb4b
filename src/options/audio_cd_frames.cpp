/*
 * Lets the user choose the playing drive, manage CD images and mark the audio CDs that are owned
 * or copied. The page stacks three frames: the drive choice, the image list and the CD rows. A
 * changed image list is stored first and then signalled, so that the page can rebuild the drive
 * choice from it and lay itself out again. show_set fills the frames and must come before collect,
 * which compares the rows with the set that was shown. Some changes do not wait for collect: image
 * changes go to the settings and a chosen folder goes to the CD's record at once.
 */
#include "options/audio_cd_frames.h"

#include "copying/audio_cd_copy.h"
#include "copying/audio_cd_copy_form.h"
#include "core/globals.h"
#include "core/gui/accessible_names.h"
#include "core/gui/frames.h"
#include "core/gui/list_fonts.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "help/help.h"
#include "platform/cd_drive.h"
#include "platform/folder_dialog.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/user_dirs.h"
#include "sound/gui/sound_bar.h"
#include "sound/players.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace velmora
{

namespace
{

namespace fs = std::filesystem;

constexpr int drive_columns = 4;
constexpr QSize folder_button_size(20, 18);
// A row's second check box and its "..." button stand this far from the right.
constexpr int second_column_room = 55;
// The room from the right edge that the second column needs. With a check box of 20, a folder
// button of 20 and a copy button of 80 it is max(55, 20 + 10 + 20 + 5) + 80 + 10 = 145. place_rows
// subtracts it from the width and needed_size adds it to the width asked for, so both have to use
// this one sum.
int second_column_room_for(int check_width, int folder_width, int copy_width)
{
    return std::max(second_column_room, check_width + 10 + folder_width + 5) + copy_width + 10;
}
// The least room between the first header and the help button.
constexpr int header_gap = 10;
// A row's name is given room for this many characters.
constexpr int row_name_characters = 24;
// The page's frames: their left, and the room between them.
constexpr int frame_left = 30;
constexpr int frame_gap = 10;

constexpr TTextSection player_frame_texts{OPT_audio_cd_player_frame_section};
constexpr TTextSection my_audio_cds_texts{OPT_my_audio_cds_frame_section};
constexpr TTextSection common_texts{OPT_globs_section};
constexpr TTextSection copy_texts{COPY_audio_cd_section};

std::string lower_extension(const fs::path& path)
{
    std::string extension = path.extension().string();
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool is_plain_file(const fs::path& path)
{
    // With the error_code overload a missing or unreachable file gives false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The CUE sheet beside a BIN file, in any letter case of its extension.
std::optional<std::string> cue_beside(const fs::path& bin)
{
    // The spellings are tried in this order and the first existing file wins; replace_extension
    // turns "disc.bin" into "disc.cue".
    for (const char* extension : {".cue", ".CUE", ".Cue"})
    {
        fs::path cue = bin;
        cue.replace_extension(extension);
        if (is_plain_file(cue))
            return cue.string();
    }
    return std::nullopt;
}

// Joins the paths with ";" between them and none at the ends: two images give "a.cue;b.nrg", an
// empty list gives "". The paths must not hold a ";" themselves, which OPT_usable_cd_image sees to
// for added images.
std::string join_images(const std::vector<std::string>& images)
{
    std::string value;
    for (const std::string& image : images)
        value += (value.empty() ? "" : ";") + image;
    return value;
}

// A CD's row shows its name once, beside the first check box; screen readers hear it with each
// of the row's unlabelled controls.
void name_cd_controls(QCheckBox* owned, QCheckBox* on_hard_disk, QPushButton* folder,
                      const QString& cd)
{
    owned->setAccessibleName(GLB_accessible_text(accessible_text::audio_cd_owned).arg(cd));
    on_hard_disk->setAccessibleName(
        GLB_accessible_text(accessible_text::audio_cd_on_hard_disk).arg(cd));
    folder->setAccessibleName(GLB_accessible_text(accessible_text::audio_cd_copy_folder).arg(cd));
}

} // namespace

std::optional<std::string> TQtCdImageChooser::choose_image(const std::string& title)
{
    const QString chosen = QFileDialog::getOpenFileName(
        parent_, to_qstring(title), {},
        QStringLiteral("Audio CD images (*.cue *.bin *.nrg *.toc *.CUE *.BIN *.NRG *.TOC);;"
                       "All files (*)"));
    // A cancelled dialog returns an empty string, which becomes nullopt here.
    if (chosen.isEmpty())
        return std::nullopt;
    return path_from_qstring(chosen);
}

std::optional<std::string> OPT_usable_cd_image(const std::string& path)
{
    // These tests come first because they hold for every kind of image; the extension is looked at
    // only for an existing plain file.
    if (path.empty() || path.find(';') != std::string::npos || !is_plain_file(path))
        return std::nullopt;
    const std::string extension = lower_extension(path);
    if (extension == ".cue" || extension == ".nrg" || extension == ".toc")
        return path;
    // A BIN file is never kept itself: without a CUE sheet beside it the answer is nullopt, just
    // as for an unknown extension.
    if (extension == ".bin")
        return cue_beside(path);
    return std::nullopt;
}

// --- The drive.

TFrameChooseAudioCDPlayer::TFrameChooseAudioCDPlayer(QWidget* parent) : QWidget(parent)
{
    rg = new QGroupBox(to_qstring(player_frame_texts.line(1)), this);
    // The grid belongs to the group box from here on; show_drives gets it back through
    // rg->layout() and relies on it being a QGridLayout.
    new QGridLayout(rg);
    items = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rg);
}

void TFrameChooseAudioCDPlayer::show_drives()
{
    // The old items have to go before new ones take the ids from 0 again. buttons() returns a list
    // by value, so removing items does not disturb the loop.
    for (QAbstractButton* item : items->buttons())
    {
        items->removeButton(item);
        delete item;
    }
    const std::vector<std::string> drives = CD_audio_drives();
    const std::vector<std::string>& images = CD_image_list();
    // The images are the tail of the drive list. With two optical drives and one image the list
    // has three entries and first_image is 3 - 1 = 2, so only the third caption gets a file name.
    // The subtraction is unsigned and needs a drive list at least as long as the image list.
    const std::size_t first_image = drives.size() - images.size();
    drive_count_ = static_cast<int>(drives.size());
    auto* grid = static_cast<QGridLayout*>(rg->layout());
    const QString word = to_qstring(player_frame_texts.line(2));
    for (int n = 0; n < drive_count_; ++n)
    {
        QString caption = word + QStringLiteral(" ") + QString::number(n + 1);
        if (static_cast<std::size_t>(n) >= first_image)
            caption +=
                QStringLiteral(" (") +
                path_to_qstring(fs::path(drives[static_cast<std::size_t>(n)]).filename().string()) +
                QStringLiteral(")");
        auto* item = new QRadioButton(caption, rg);
        // The button's id is the 0-based place in the drive list; the stored setting and
        // drive_index count from 1.
        items->addButton(item, n);
        // Rows fill from the left: with four columns, the sixth drive (n = 5) stands in row 1,
        // column 1.
        grid->addWidget(item, n / drive_columns, n % drive_columns);
    }
    const int setting =
        GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key, SB_default_audio_cd_drive);
    // A setting past the drives (a drive or image gone, a damaged file) chooses the first one.
    const int chosen = setting >= 1 && setting <= drive_count_ ? setting - 1 : 0;
    // With no drives there is no button 0 and the pointer is null.
    if (QAbstractButton* item = items->button(chosen))
        item->setChecked(true);
    // With one drive or none there is nothing to choose. The page's needed_size leaves a hidden
    // frame out of its sum.
    setVisible(drive_count_ >= 2);
    adjustSize();
    resize(sizeHint());
}

int TFrameChooseAudioCDPlayer::drive_index() const
{
    // Gives 0 without drives and 1 with a single one, so a caller can tell "no drive" from "the
    // first drive".
    if (drive_count_ < 2)
        return drive_count_;
    // checkedId is -1 when no item is checked; that counts as the first drive.
    return std::max(items->checkedId(), 0) + 1;
}

void TFrameChooseAudioCDPlayer::collect() const
{
    // While the choice is hidden the stored setting stays as it is, so a drive that is gone for a
    // while does not lose its place as the chosen one.
    if (drive_count_ >= 2)
        GLB_write_ini_integer(GLB_general_section, SB_audio_cd_drive_key, drive_index());
}

// --- The images.

TFrameAudioCDImages::TFrameAudioCDImages(TCdImageChooser& chooser, QWidget* parent)
    : QWidget(parent), chooser_(chooser)
{
    gb = new QGroupBox(to_qstring(player_frame_texts.line(3)), this);
    images = new QListWidget(gb);
    images->setMinimumWidth(360);
    images->setAccessibleName(gb->title());
    Button_add = new QPushButton(to_qstring(player_frame_texts.line(4)), gb);
    Button_remove = new QPushButton(to_qstring(player_frame_texts.line(5)), gb);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button_add);
    buttons->addWidget(Button_remove);
    buttons->addStretch();
    auto* box_layout = new QHBoxLayout(gb);
    box_layout->addWidget(images, 1);
    box_layout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);
    connect(Button_add, &QPushButton::clicked, this, &TFrameAudioCDImages::add_image);
    connect(Button_remove, &QPushButton::clicked, this, &TFrameAudioCDImages::remove_image);
    // Only a selected row can be removed; the row is -1 when there is none.
    connect(images, &QListWidget::currentRowChanged, this,
            [this](int row) { Button_remove->setEnabled(row >= 0); });
    adjustSize();
    resize(sizeHint());
}

void TFrameAudioCDImages::show_images()
{
    // Four rows in the font the dialog shows now, and the frame as large as that asks.
    images->setFixedHeight(images->fontMetrics().height() * 4);
    // Layouts cache their size hints. They are dropped here so that adjustSize measures with the
    // present font and list height.
    for (QLayout* layout : findChildren<QLayout*>())
        layout->invalidate();
    adjustSize();
    resize(sizeHint());
    images->clear();
    for (const std::string& image : CD_image_list())
        images->addItem(path_to_qstring(image));
    // currentRowChanged fires only when the row changes. A list that had no current row and still
    // has none sends nothing, so the button is set here as well.
    Button_remove->setEnabled(images->currentRow() >= 0);
}

bool TFrameAudioCDImages::add_image()
{
    const std::optional<std::string> chosen = chooser_.choose_image(player_frame_texts.line(6));
    if (!chosen)
        return false;
    // The path that is kept can differ from the chosen one: "disc.bin" becomes "disc.cue" when
    // that sheet exists. The message below names the file the user chose.
    const std::optional<std::string> image = OPT_usable_cd_image(*chosen);
    if (!image)
    {
        GLB_message("\"" + *chosen + "\" " + player_frame_texts.line(7), mb::icon_exclamation);
        return false;
    }
    std::vector<std::string> list = CD_image_list();
    // An image already listed is not added twice, as when "disc.bin" is chosen after "disc.cue".
    // The paths are compared as plain strings, and the result is true in this case too.
    if (std::find(list.begin(), list.end(), *image) == list.end())
        list.push_back(*image);
    store(std::move(list));
    return true;
}

void TFrameAudioCDImages::remove_image()
{
    // Rows stand in the order of CD_image_list, as show_images put them there, so the row number
    // is also the index into the list. The range test covers no selection (-1) and a list that has
    // become shorter than the view.
    const int row = images->currentRow();
    std::vector<std::string> list = CD_image_list();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + row);
    store(std::move(list));
}

// The one path by which a changed list takes effect. The list is joined for the settings before it
// is moved away, and images_changed comes last because its receiver reads the drives again and
// must find the new images among them.
void TFrameAudioCDImages::store(std::vector<std::string> list)
{
    GLB_write_ini_string(GLB_general_section, CD_images_key, join_images(list));
    CD_set_image_list(std::move(list));
    show_images();
    emit images_changed();
}

// --- The CDs.

TFrameSelectAudioCDs::TFrameSelectAudioCDs(const Tdata& collection, QWidget* parent)
    : QWidget(parent)
{
    panel = new QWidget(this);
    first_header = new QLabel(to_qstring(my_audio_cds_texts.line(1)), panel);
    second_header = new QLabel(to_qstring(my_audio_cds_texts.line(2)), panel);
    help_button = new QPushButton(to_qstring(common_texts.line(OPT_help_line)), panel);
    connect(help_button, &QPushButton::clicked, this,
            [] { GLB_help_context(OPT_audio_cds_help_topic); });
    int number = 0;
    for (const auto& cd : collection.audio_cds())
    {
        // CDs on the disc get no row and no number: the number counts the rows and is not the CD's
        // disc_index.
        if (cd->on_disc)
            continue;
        ++number;
        TRow row;
        // The rows keep plain pointers to the collection's records and write through them, so the
        // collection must outlive this frame.
        row.cd = cd.get();
        row.owned = new QCheckBox(panel);
        // The "&" makes the digit after it the label's shortcut, and the buddy set below sends it
        // to the first check box: Alt+3 reaches the row "3: ...". For row 12 the shortcut digit is
        // the 1.
        row.label = new QLabel(QStringLiteral("&") + QString::number(number) +
                                   QStringLiteral(": ") + to_qstring(cd->label),
                               panel);
        row.label->setWordWrap(true);
        row.label->setBuddy(row.owned);
        row.on_hard_disk = new QCheckBox(panel);
        row.folder = new QPushButton(QStringLiteral("..."), panel);
        name_cd_controls(row.owned, row.on_hard_disk, row.folder,
                         QString::number(number) + QStringLiteral(": ") + to_qstring(cd->label));
        row.folder->setFixedSize(folder_button_size);
        // The buttons remember the row's index and not its address, as rows_ may move its elements
        // while it grows.
        const int index = static_cast<int>(rows_.size());
        connect(row.folder, &QPushButton::clicked, this, [this, index] { choose_folder(index); });
        row.copy = new QPushButton(to_qstring(copy_texts.line(1)), panel);
        connect(row.copy, &QPushButton::clicked, this, [this, index] { copy_to_hard_disk(index); });
        rows_.push_back(row);
    }
    for (const TRow& row : rows_)
    {
        QWidget::setTabOrder(row.owned, row.on_hard_disk);
        QWidget::setTabOrder(row.on_hard_disk, row.folder);
        QWidget::setTabOrder(row.folder, row.copy);
    }
}

void TFrameSelectAudioCDs::show_set(const TByteSet& available)
{
    // Kept as the state that collect compares with.
    shown_ = available;
    for (const TRow& row : rows_)
    {
        const auto number = static_cast<std::size_t>(row.cd->disc_index);
        // A disc number beyond the set shows as not owned. A negative disc_index becomes a huge
        // number in the cast and ends the same way.
        row.owned->setChecked(number < available.size() && available.test(number));
        row.on_hard_disk->setChecked(row.cd->copied_to_hard_disk);
    }
    place_rows();
}

// Goes through all rows instead of stopping at the first failure, so the user hears of each CD
// that lacks a folder in one go.
bool TFrameSelectAudioCDs::check() const
{
    bool passed = true;
    for (const TRow& row : rows_)
        if (row.on_hard_disk->isChecked() && row.cd->hard_disk_directory.empty())
        {
            GLB_message(my_audio_cds_texts.line(3) + " \"" + row.cd->title + "\" " +
                            my_audio_cds_texts.line(4),
                        mb::icon_stop);
            passed = false;
        }
    return passed;
}

bool TFrameSelectAudioCDs::collect(TByteSet& available) const
{
    // available should come in equal to the set given to show_set: the rows change only their own
    // numbers, and any other difference would count as a change as well.
    for (const TRow& row : rows_)
    {
        const auto number = static_cast<std::size_t>(row.cd->disc_index);
        if (number >= 1 && number < available.size())
            available.set(number, row.owned->isChecked());
        // This goes straight into the record and has no part in the result: a new "on hard disk"
        // mark alone returns false.
        row.cd->copied_to_hard_disk = row.on_hard_disk->isChecked();
    }
    return available != shown_;
}

void TFrameSelectAudioCDs::choose_folder(int row)
{
    // at() throws for a row that does not exist.
    TaudioCD& cd = *rows_.at(static_cast<std::size_t>(row)).cd;
    std::optional<std::string> chosen =
        GLB_folder_dialog().choose_folder(cd.title, COPY_audio_cd_folder_start(cd));
    if (!chosen)
        return;
    // Separators at the end are cut off, but one character always stays: with "/" as the
    // separator, "/music/cd1/" becomes "/music/cd1" while the root "/" is kept.
    while (chosen->size() > 1 && chosen->back() == GLB_separator)
        chosen->pop_back();
    // The record has the folder from now on, and check and the copying read it there.
    cd.hard_disk_directory = *chosen;
}

void TFrameSelectAudioCDs::copy_to_hard_disk(int row)
{
    const TRow& chosen = rows_.at(static_cast<std::size_t>(row));
    Taudio_CD_key_checker disc_check;
    // Without a drive_of_copies function the drive is passed as an empty string. A copy that does
    // not succeed leaves the row's mark as it was.
    if (!COPY_audio_cd_to_hard_disk(*chosen.cd, drive_of_copies ? drive_of_copies() : "",
                                    disc_check, disc_check.text(2), this))
        return;
    chosen.on_hard_disk->setChecked(true);
}

// Lays out the headers and rows for the present width and font in two passes: the first measures
// the controls, because the second column depends on the widest check box and copy button of all
// rows, and the second places them. Only the width goes into it, not the height, so setting the
// minimum height at the end cannot lead to a different layout.
void TFrameSelectAudioCDs::place_rows()
{
    const TListFonts& fonts = GLB_list_fonts();
    setFont(fonts.list_font().font);
    const int width = this->width();
    first_header->adjustSize();
    second_header->adjustSize();
    help_button->adjustSize();
    first_header->move(15, 25);
    // Two average characters, rounded: at 7.3 pixels a character that is 14.6, so 15.
    const int room = static_cast<int>(std::lround(2 * fonts.average_character_width()));
    // The "..." buttons grow with the text; the second column makes room for them.
    const QFontMetrics metrics(font());
    // expandedTo takes the larger value of each direction, so the button never gets below 20 by
    // 18: dots 9 wide in a font 16 high ask for 17 by 20 and get 20 by 20.
    const QSize folder_size = folder_button_size.expandedTo(
        QSize(metrics.horizontalAdvance(QStringLiteral("...")) + 8, metrics.height() + 4));
    int checks = 0;
    int copies = 0;
    for (const TRow& row : rows_)
    {
        row.folder->setFixedSize(folder_size);
        row.on_hard_disk->adjustSize();
        row.copy->adjustSize();
        checks = std::max(checks, row.on_hard_disk->width());
        copies = std::max(copies, row.copy->width());
    }
    // In a width of 600, with check boxes of 20, folder buttons of 20 and copy buttons of 80, the
    // column starts at 600 - 145 = 455.
    const int second_column = width - second_column_room_for(checks, folder_size.width(), copies);
    // The second header stands over the check boxes, left of the copy buttons.
    second_header->move(width - room - copies - 10 - second_header->width(), 25);
    // The button starts two of its own widths left of the second header, which leaves a gap of one
    // width between them; needed_size counts the same two widths.
    help_button->move(second_header->x() - 2 * help_button->width(), 5);
    int top = first_header->y() + first_header->height() + 10;
    int bottom = top;
    for (const TRow& row : rows_)
    {
        row.owned->adjustSize();
        row.owned->move(first_header->x() + 10, top);
        const int label_left = row.owned->x() + row.owned->width() + 10;
        // The name ends 15 pixels before the second column. The minimum of 20 keeps the width
        // positive when the frame is very narrow.
        const int label_width = std::max(second_column - 15 - label_left, 20);
        // The name wraps, so its height follows from the width and has to be asked for after that
        // is known.
        row.label->setGeometry(label_left, top, label_width,
                               row.label->heightForWidth(label_width));
        row.on_hard_disk->adjustSize();
        row.on_hard_disk->move(second_column, top);
        row.folder->move(second_column + row.on_hard_disk->width() + 10, top);
        row.copy->move(row.folder->x() + row.folder->width() + 10, top);
        // The next row starts below the tallest of these three, so a name wrapped over several
        // lines pushes the later rows down.
        bottom =
            std::max({row.label->y() + row.label->height(), row.folder->y() + row.folder->height(),
                      row.copy->y() + row.copy->height()});
        top = bottom + fonts.text_height() / 2;
    }
    // Without rows, bottom is still the first row's top, so the panel ends just under the headers.
    // The minimum height lets the scroll area around the page scroll instead of squeezing the
    // rows.
    panel->setGeometry(0, 0, width, bottom + 10);
    setMinimumHeight(panel->height());
}

// Reads the sizes that place_rows gave the controls, so show_set or a resize must have come first.
// The height is the panel's at its present width; a wider frame may need less because the names
// wrap less.
QSize TFrameSelectAudioCDs::needed_size() const
{
    const TListFonts& fonts = GLB_list_fonts();
    const int room = static_cast<int>(std::lround(2 * fonts.average_character_width()));
    // The headers and the help button between them on one line, and each row's name given
    // room for a few words beside its check boxes.
    int owned = 0;
    int checks = 0;
    int folder_width = folder_button_size.width();
    int copies = 0;
    for (const TRow& row : rows_)
    {
        owned = std::max(owned, row.owned->width());
        copies = std::max(copies, row.copy->width());
        checks = std::max(checks, row.on_hard_disk->width());
        folder_width = std::max(folder_width, row.folder->width());
    }
    const int headers = first_header->x() + first_header->width() + header_gap +
                        2 * help_button->width() + second_header->width() + room + copies + 10;
    // The same distances as in place_rows, from left to right, with a fixed room for the name: 24
    // characters of 7 pixels give 168.
    const int rows =
        first_header->x() + 10 + owned + 10 +
        static_cast<int>(std::lround(fonts.average_character_width() * row_name_characters)) + 15 +
        second_column_room_for(checks, folder_width, copies);
    return {std::max(headers, rows), panel->height()};
}

void TFrameSelectAudioCDs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Another width wraps the names differently, so all rows are placed again.
    place_rows();
}

// --- The page.

TFrameAudioCDsSettings::TFrameAudioCDsSettings(const Tdata& collection, TCdImageChooser& chooser,
                                               QWidget* parent)
    : QWidget(parent)
{
    player = new TFrameChooseAudioCDPlayer(this);
    image_files = new TFrameAudioCDImages(chooser, this);
    cds = new TFrameSelectAudioCDs(collection, this);
    // Asks for the drives when a copy starts, so it follows the item chosen at that moment, even
    // before it is stored. drive_index counts from 1, hence the - 1; 0 means no drive and gives an
    // empty string.
    cds->drive_of_copies = [this]
    {
        const auto drives = CD_audio_drives();
        const auto index = static_cast<std::size_t>(player->drive_index());
        return index >= 1 && index <= drives.size() ? drives[index - 1] : std::string();
    };
    // Adding or removing an image changes the number of drives, which can show or hide the drive
    // choice, so the frames below it have to move too.
    connect(image_files, &TFrameAudioCDImages::images_changed, this,
            [this]
            {
                player->show_drives();
                place();
            });
}

void TFrameAudioCDsSettings::show_set(const TByteSet& available)
{
    player->show_drives();
    image_files->show_images();
    cds->show_set(available);
    // Comes last, since the frames have their final sizes and visibility only after they are
    // filled.
    place();
}

bool TFrameAudioCDsSettings::collect(TByteSet& available) const
{
    // The drive choice goes to the settings by itself; only the CD rows decide the result.
    player->collect();
    return cds->collect(available);
}

void TFrameAudioCDsSettings::place()
{
    place_frames({player, image_files}, size());
    const QWidget* last = image_files;
    const int top = last->y() + last->height() + 10;
    // The rows take what is left below the images, with 5 pixels at the sides and below. On a page
    // that is too low the height becomes 0 instead of negative.
    cds->setGeometry(5, top, width() - 10, std::max(height() - top - 5, 0));
}

QSize TFrameAudioCDsSettings::needed_size() const
{
    int width = 0;
    int top = 0;
    for (const QWidget* frame :
         {static_cast<const QWidget*>(player), static_cast<const QWidget*>(image_files)})
        if (!frame->isHidden())
        {
            // A shown frame of 400 by 120 asks for a width of 30 + 400 + 10 = 440 and adds 130 to
            // the height. If it is the only one and the rows need 500 by 200, the page needs 510
            // by 130 + 10 + 200 + 5 = 345.
            width = std::max(width, frame_left + frame->width() + frame_gap);
            top += frame_gap + frame->height();
        }
    const QSize rows = cds->needed_size();
    return {std::max(width, rows.width() + 10), top + frame_gap + rows.height() + 5};
}

void TFrameAudioCDsSettings::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace velmora
