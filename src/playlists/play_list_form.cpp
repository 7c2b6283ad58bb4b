/*
 * Runs the play-list window: a grid of recordings with counts, the options for the pauses between
 * them, and the commands that open, save, import, export and play the list. Rows arrive from
 * files, from dragged sound bars and from calls by other windows, and live in the model, while the
 * options stay in their controls until contents() gathers both for writing. Reading a file and
 * taking its name are separate steps, so a refused file leaves the list and its name alone. During
 * play the show is handed this form, and NextRecording steps through the rows using a row number
 * and a repeat counter.
 */
#include "playlists/play_list_form.h"

#include "core/edition.h"
#include "core/files.h"
#include "core/gui/accessible_names.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "help/help.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/sound_bars.h"
#include "list/top_forms.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "playlists/play_list_exchange.h"
#include "playlists/play_list_model.h"
#include "playlists/play_sound_options_frame.h"
#include "sound/gui/sound_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace velmora
{

namespace
{

// The frame's place, and the room between the controls stacked under it.
constexpr int margin = 8;
constexpr int endless_loop_gap = 6;
constexpr int start_at_selected_gap = 4;
constexpr int button_gap = 10;
constexpr int grid_gap = 10;
// Grid sizes.
constexpr int row_header_width = 30;
constexpr int widest_count_column = 90;
constexpr int default_row_height = 20;
// How far the grid scrolls at most to show an appended row.
constexpr int most_rows_scrolled = 9;
// A window opened from a main window docks to its right when that leaves it this much room.
constexpr int room_to_dock = 200;
constexpr int dock_top_offset = 25;
constexpr double undocked_offset_factor = 1.3;

QString text(int index)
{
    return to_qstring(PL_text(index));
}

// Returns an empty string for a bare file name, since there is no parent part to take.
std::string folder_of(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// The file's name without its ".pl".
QString list_name(const std::string& path)
{
    QString name = QFileInfo(path_to_qstring(path)).fileName();
    const QString extension = QStringLiteral(".") + QString::fromLatin1(PL_file_extension);
    // The comparison ignores case and only one ending goes, so "Birds.PL" becomes "Birds" and
    // "Birds.pl.pl" becomes "Birds.pl".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    return name;
}

// Falls back from the widget's own screen to the primary one, and then to a fixed 1024 by 768
// area, so callers get a usable rectangle even without a screen.
QRect screen_of(const QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The current row stands out in aqua; a count is edited as two digits.
class TPlayListDelegate final : public QStyledItemDelegate
{
  public:
    explicit TPlayListDelegate(QTableView& view) : QStyledItemDelegate(&view), view_(view) {}

    // The highlight follows the view's current row and not the selection, so both cells of the row
    // are coloured although only one of them is current. With no current index its row is -1,
    // which matches no cell, and everything is painted plain.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (index.row() != view_.currentIndex().row())
        {
            QStyleOptionViewItem plain = option;
            // Without the selection and focus flags the style would draw its own highlight on
            // cells outside the current row.
            plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        // The pen and font set below would leak into the cells painted next if the painter's state
        // were not restored.
        painter->save();
        painter->fillRect(option.rect, QColor(0, 255, 255));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QRect inside = option.rect.adjusted(2, 2, -2, 0);
        painter->drawText(inside, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        // The pattern allows digits and blanks, from none to two characters, so "12", " 5" and an
        // empty text all get through. Turning them into a count is left to the model. The line
        // edit owns the validator, so both go together.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), edit));
        return edit;
    }

  private:
    QTableView& view_;
};

} // namespace

// The edition's folder name is part of the path, so each edition keeps its lists apart. The folder
// need not exist yet: save_as creates it before it is used.
std::string PL_default_folder()
{
    return GLB_default_folder("Playlists/" + GLB_edition().folder_name);
}

// --- The grid.

TPlayListGrid::TPlayListGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("grid"));
    GLB_set_accessible_name(*this, accessible_text::play_list_grid);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets the user type a count straight over the current cell. It is also why
    // keyPressEvent has to catch Delete before the base class sees it.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // One step of the scroll bar is one row in this mode. Append relies on that when it adds 1 to
    // the scroll bar's value.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Rows are reordered by dragging their headers; create_grid turns the moved header section
    // into a move in the model.
    verticalHeader()->setSectionsMovable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setFixedWidth(row_header_width);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new TPlayListDelegate(*this));
}

// Accepts a drag only when its data can be read as a sound bar's recording; other drags are
// ignored.
void TPlayListGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && TSoundBarDragObject::from_mime_data(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Repeats the test of dragEnterEvent because Qt asks again while the pointer moves, and the base
// class would decide by the model's own drop rules instead.
void TPlayListGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && TSoundBarDragObject::from_mime_data(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlayListGrid::dropEvent(QDropEvent* event)
{
    const std::optional<TSoundBarDragObject> dragged =
        event->mimeData() ? TSoundBarDragObject::from_mime_data(*event->mimeData()) : std::nullopt;
    // The data can be readable and still carry no recording, so the item is tested as well. Rows
    // without an item never leave here as a drop.
    if (!dragged || !dragged->item)
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The place of the drop is not passed on: the recording goes to the form's Append with a count
    // of 1, wherever on the grid it was released.
    emit recording_dropped({dragged->item, dragged->recording_number, 1});
}

// A click anywhere on a row makes its count cell current.
void TPlayListGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.column() != PL_count_column && event->button() == Qt::LeftButton)
    {
        // The base class is skipped for this click, since it would make the clicked cell current
        // instead of the count cell, and typing would then not reach the count.
        setCurrentIndex(model()->index(at.row(), PL_count_column));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TPlayListGrid::keyPressEvent(QKeyEvent* event)
{
    // While a count is being edited, Delete belongs to the editor and must not remove the row.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !is_editing())
    {
        emit delete_pressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

// --- Creation.

TPlayListForm::TPlayListForm(TPlayListFormContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), context_(context)
{
    setObjectName(QStringLiteral("TPlayListForm"));
    setFont(GLB_list_fonts().list_font().font);
    display_name_ = text(1);
    create_menus();
    create_controls();
    // The saved options go in first and the current list is read after them, so the options stored
    // in that list's file win when it can be read.
    BetweenSoundsOptionsFrame->Set(BSO_read(PL_settings_section));
    // The file dialogs start in the folder of the last list. Without one they start in the part of
    // the default folder that already exists, as nothing is created just by opening the window.
    const std::string current = GLB_read_ini_string(PL_settings_section, PL_current_key, "");
    dialog_folder_ = current.empty() ? GLB_split_existing_part(PL_default_folder()).existing_folder
                                     : folder_of(current);
    read_current_list();
    update_caption();
    // Comes last because it gives the play button its text and enabled state, and so needs the
    // controls to exist.
    set_playing(false);
}

// Writes the settings only if main_window_closed has not done so already; settings_written_ marks
// that.
TPlayListForm::~TPlayListForm()
{
    if (!settings_written_)
        write_place_and_options();
}

void TPlayListForm::write_place_and_options()
{
    const TIniWriteBatch settings;
    const QRect r = geometry();
    // Right and bottom are stored as left plus width and top plus height, because QRect::right()
    // is one less. A window at 100 and 400 wide is saved with right 500, and place_at_coord gets
    // 500 - 100 = 400 back.
    GLB_write_ini_string(
        PL_settings_section, PL_coord_key,
        GLB_rect_to_string(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    BSO_write(PL_settings_section, BetweenSoundsOptionsFrame->Get());
    settings_written_ = true;
}

void TPlayListForm::create_menus()
{
    const QString dots = QStringLiteral("...");
    QMenuBar* bar = menuBar();
    // Makes one menu item with its text, object name and shortcut. The form is its parent, and the
    // suffix carries the dots of items that go on to ask for something.
    auto add = [this](QMenu* menu, int index, const char* name, const QString& suffix,
                      const QKeySequence& keys)
    {
        auto* item = new QAction(text(index) + suffix, this);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        menu->addAction(item);
        return item;
    };
    file_menu = bar->addMenu(text(2));
    file_menu->setObjectName(QStringLiteral("file_menu"));
    new_list_menu_item = add(file_menu, 3, "new_list_menu_item", {}, QKeySequence::New);
    open_list_menu_item = add(file_menu, 4, "open_list_menu_item", dots, QKeySequence::Open);
    save_menu_item = add(file_menu, 5, "save_menu_item", {}, QKeySequence::Save);
    save_as_menu_item = add(file_menu, 6, "save_as_menu_item", dots, {});
    file_menu->addSeparator();
    // These items take their texts from PLF_text and not from PL_text, so their index numbers
    // belong to another table than those above.
    auto add_format_item = [this](int index, const char* name)
    {
        auto* item = new QAction(to_qstring(PLF_text(index)), this);
        item->setObjectName(QString::fromLatin1(name));
        file_menu->addAction(item);
        return item;
    };
    export_menu_item = add_format_item(1, "export_menu_item");
    export_with_mp3_files_menu_item = add_format_item(2, "export_with_mp3_files_menu_item");
    import_menu_item = add_format_item(3, "import_menu_item");
    export_menu_item->setEnabled(bool(context_.recording_texts));
    // Needs both callbacks: one describes the recordings, the other makes the MP3 files. The
    // command tests them again before it uses them.
    export_with_mp3_files_menu_item->setEnabled(context_.recording_texts && context_.make_mp3_file);

    extra_submenu_item = bar->addMenu(text(7));
    extra_submenu_item->setObjectName(QStringLiteral("extra_submenu_item"));
    copy_to_clipboard_menu_item =
        add(extra_submenu_item, 8, "copy_to_clipboard_menu_item", {}, QKeySequence::Copy);
    prepare_for_audio_CD_menu_item =
        add(extra_submenu_item, 9, "prepare_for_audio_CD_menu_item", dots, {});
    prepare_for_audio_CD_menu_item->setEnabled(bool(context_.prepare_for_audio_cd));

    help_menu_item = bar->addAction(text(10));
    help_menu_item->setObjectName(QStringLiteral("help_menu_item"));

    connect(new_list_menu_item, &QAction::triggered, this, &TPlayListForm::new_list);
    connect(open_list_menu_item, &QAction::triggered, this, &TPlayListForm::open_list);
    connect(save_menu_item, &QAction::triggered, this, &TPlayListForm::save);
    connect(save_as_menu_item, &QAction::triggered, this, &TPlayListForm::save_as);
    connect(export_menu_item, &QAction::triggered, this, &TPlayListForm::export_list);
    connect(export_with_mp3_files_menu_item, &QAction::triggered, this,
            &TPlayListForm::export_with_mp3_files);
    connect(import_menu_item, &QAction::triggered, this, &TPlayListForm::import_list);
    connect(copy_to_clipboard_menu_item, &QAction::triggered, this,
            &TPlayListForm::copy_to_clipboard);
    connect(prepare_for_audio_CD_menu_item, &QAction::triggered, this,
            &TPlayListForm::prepare_for_audio_cd);
    connect(help_menu_item, &QAction::triggered, this, [] { GLB_help_context(PL_help_context); });
}

void TPlayListForm::create_controls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The controls are placed by hand and not by a Qt layout, so the filter has to call lay_out on
    // each resize of the client area.
    client->installEventFilter(this);

    BetweenSoundsOptionsFrame = new TPlaySoundOptionsFrame(client);
    CheckBox_endless_loop = new QCheckBox(text(13), client);
    CheckBox_endless_loop->setObjectName(QStringLiteral("CheckBox_endless_loop"));
    CheckBox_start_playing_at_selected_recording = new QCheckBox(text(14), client);
    CheckBox_start_playing_at_selected_recording->setObjectName(
        QStringLiteral("CheckBox_start_playing_at_selected_recording"));
    Button_play_or_stop = new QPushButton(client);
    GLB_set_accessible_name(*Button_play_or_stop, accessible_text::play_or_stop_play_list);
    Button_play_or_stop->setObjectName(QStringLiteral("Button_play_or_stop"));
    Button_play_or_stop->setDefault(true);
    QFont bold = Button_play_or_stop->font();
    bold.setBold(true);
    Button_play_or_stop->setFont(bold);
    connect(Button_play_or_stop, &QPushButton::clicked, this,
            &TPlayListForm::Button_play_or_stop_playing_Click);
    create_grid();
    // The options frame keeps its preferred width, so the window may not become narrower than the
    // frame with a margin on both sides.
    setMinimumWidth(BetweenSoundsOptionsFrame->sizeHint().width() + 2 * margin);
    resize(minimumWidth() + 100, 400);
}

void TPlayListForm::create_grid()
{
    grid = new TPlayListGrid(centralWidget());
    model_ = new TPlayListModel(
        [this]
        {
            // The settings for names are fetched from the main window's list whenever the model
            // asks, so a change there needs no copy here. Without a filled list the default
            // settings are used.
            const TChildForm* main = context_.top_forms.main_child_form();
            if (!main || !main->list_view() || !main->list_view()->is_filled())
                return TNameSettings{};
            return main->list_view()->engine().settings().names();
        },
        this);
    grid->setModel(model_);
    // The rows grow with the font but never fall below 20: a font height of 14 gives 18 and so 20,
    // a height of 20 gives 24.
    grid->verticalHeader()->setDefaultSectionSize(
        std::max(default_row_height, grid->fontMetrics().height() + 4));
    grid->setCurrentIndex(model_->index(0, PL_count_column));
    connect(grid, &TPlayListGrid::recording_dropped, this, &TPlayListForm::Append);
    connect(grid, &TPlayListGrid::delete_pressed, this, &TPlayListForm::delete_current_row);
    connect(model_, &TPlayListModel::edited, this, &TPlayListForm::set_modified);
    // Qt repaints only the cells whose state changed, but the delegate colours the whole current
    // row, so the viewport is redrawn whenever that row changes.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid->viewport(),
            [this] { grid->viewport()->update(); });
    // A row is moved by its header: the header goes back and the row itself moves.
    connect(grid->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to)
            {
                {
                    // Moving the section back emits sectionMoved as well; without the blocker this
                    // handler would call itself and move the row again.
                    const QSignalBlocker blocker(grid->verticalHeader());
                    grid->verticalHeader()->moveSection(to, from);
                }
                // The header is in its natural order again at this point, so from and to are plain
                // row numbers of the model. Reordering both the header and the model would show
                // the move twice.
                model_->move(from, to);
                grid->setCurrentIndex(model_->index(to, PL_count_column));
                set_modified();
            });
}

bool TPlayListForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returns the base class's answer in either case, so the resize event still reaches the client
    // widget.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        lay_out();
    return QMainWindow::eventFilter(watched, event);
}

// The options, the two check boxes and the button stacked at the top; the grid below them
// takes the rest of the window.
void TPlayListForm::lay_out()
{
    const QWidget* client = centralWidget();
    const QSize frame = BetweenSoundsOptionsFrame->sizeHint();
    BetweenSoundsOptionsFrame->setGeometry(margin, margin, frame.width(), frame.height());
    // y is the top edge of the next control and moves down as each one is placed.
    int y = margin + frame.height() + endless_loop_gap;
    for (QWidget* control : {static_cast<QWidget*>(CheckBox_endless_loop),
                             static_cast<QWidget*>(CheckBox_start_playing_at_selected_recording)})
    {
        const QSize size = control->sizeHint();
        control->setGeometry(margin, y, size.width(), size.height());
        y += size.height() + start_at_selected_gap;
    }
    // The loop has already added the small gap of 4 after the second check box. Adding 10 - 4 = 6
    // brings the room above the button to the full 10.
    y += button_gap - start_at_selected_gap;
    const QSize button = Button_play_or_stop->sizeHint();
    Button_play_or_stop->setGeometry(margin, y, std::max(button.width(), 90), button.height());
    y += button.height() + grid_gap;
    grid->setGeometry(0, y, client->width(), std::max(0, client->height() - y));
    // The first widths are set by showEvent; from then on each new layout adapts them to the
    // grid's width.
    if (column_widths_set_)
        set_column_widths();
}

// The count column a quarter of the grid (at most 90), the recordings the rest.
void TPlayListForm::set_column_widths()
{
    column_widths_set_ = true;
    const int client = grid->viewport()->width();
    // A grid 300 wide gives the counts 75 and the recordings 225; one 400 wide would give 100, so
    // the limit of 90 applies and 310 remain.
    const int count_width = std::min(widest_count_column, client / 4);
    grid->setColumnWidth(PL_count_column, count_width);
    // Qt draws the grid lines inside the cells, so the two columns fill the width exactly.
    grid->setColumnWidth(PL_recording_column, std::max(0, client - count_width));
}

// --- Reading and writing.

void TPlayListForm::read_current_list()
{
    const std::string current = GLB_read_ini_string(PL_settings_section, PL_current_key, "");
    std::error_code ec;
    // A remembered list that is gone is passed over without a message. The error code form keeps
    // an unreadable path from throwing while the window is being built.
    if (current.empty() || !std::filesystem::is_regular_file(current, ec))
        return;
    if (read_file(current))
        take_file(current);
}

// Fills the controls and the rows but leaves the name, the path and the modified flag to
// take_file, which callers run only after success. The file goes into a local copy first, so a
// refusal changes nothing here.
bool TPlayListForm::read_file(const std::string& path)
{
    TPlayListContents contents;
    if (!PL_read_file(context_.data, path, contents))
        return false;
    BetweenSoundsOptionsFrame->Set(contents.options);
    CheckBox_endless_loop->setChecked(contents.endless_loop);
    model_->set_rows(std::move(contents.rows));
    grid->setCurrentIndex(model_->index(0, PL_count_column));
    return true;
}

bool TPlayListForm::write_file(const std::string& path)
{
    if (!PL_write_file(path, contents()))
        return false;
    // Remembered only after the file was written, because this is the list the window reads when
    // it is next created.
    GLB_write_ini_string(PL_settings_section, PL_current_key, path);
    return true;
}

TPlayListContents TPlayListForm::contents() const
{
    return {BetweenSoundsOptionsFrame->Get(), CheckBox_endless_loop->isChecked(), model_->rows()};
}

// The list is now the file's: its name in the caption, nothing changed.
void TPlayListForm::take_file(const std::string& path)
{
    file_path_ = path;
    display_name_ = list_name(path);
    untitled_ = false;
    modified_ = false;
    dialog_folder_ = folder_of(path);
    update_caption();
}

void TPlayListForm::set_modified()
{
    modified_ = true;
}

void TPlayListForm::update_caption()
{
    setWindowTitle(text(0) + QStringLiteral(": ") + display_name_);
}

// Uses the dialogs supplied by the context, if there are any. Otherwise Qt's are created on first
// use and kept for later calls.
TPlayListDialogs& TPlayListForm::dialogs()
{
    if (context_.dialogs)
        return *context_.dialogs;
    if (!own_dialogs_)
        own_dialogs_ = std::make_unique<TQtPlayListDialogs>(this);
    return *own_dialogs_;
}

// --- Commands.

void TPlayListForm::new_list()
{
    // True means stop: the user cancelled, or the changes could not be saved.
    if (ask_to_save_changes())
        return;
    become_untitled({});
}

// The rows become an untitled list, changed when it holds any.
void TPlayListForm::become_untitled(std::vector<TPlayListInfo> rows)
{
    // Must be read before the rows are moved into the model, after which the vector no longer
    // tells whether there were any.
    modified_ = !rows.empty();
    model_->set_rows(std::move(rows));
    grid->setCurrentIndex(model_->index(0, PL_count_column));
    file_path_.clear();
    display_name_ = text(1);
    untitled_ = true;
    CheckBox_start_playing_at_selected_recording->setChecked(false);
    update_caption();
}

// The old list stays in place until the chosen file has been read; cancelling the dialog or a
// refused file ends the command with nothing changed.
void TPlayListForm::open_list()
{
    if (ask_to_save_changes())
        return;
    const std::optional<std::string> path = dialogs().open_file(PL_text(16), dialog_folder_);
    if (!path || !read_file(*path))
        return;
    take_file(*path);
    // read_file does not record the current list, unlike write_file, so it is done here once the
    // file has been accepted.
    GLB_write_ini_string(PL_settings_section, PL_current_key, *path);
    CheckBox_start_playing_at_selected_recording->setChecked(false);
}

bool TPlayListForm::save()
{
    // An untitled list has no path to write to, so the user is asked for one. The result is false
    // when that is cancelled or the writing fails, and the changes then still count as unsaved.
    if (untitled_)
        return save_as();
    if (!write_file(file_path_))
        return false;
    modified_ = false;
    return true;
}

bool TPlayListForm::save_as()
{
    std::string folder = dialog_folder_;
    std::string name =
        untitled_ ? std::string() : std::filesystem::path(file_path_).filename().string();
    // Without a path the dialog offers the default folder, which is created now if need be, and no
    // name. A list that has a file starts in the folder last used with its own file name.
    if (file_path_.empty())
    {
        folder = PL_default_folder();
        if (!GLB_make_sure_folder_exists(folder, PL_text(20)))
            return false;
        name.clear();
    }
    const std::optional<std::string> path = dialogs().save_file(PL_text(17), folder, name);
    if (!path || !write_file(*path))
        return false;
    // Runs only after a successful write, since it clears the modified flag that
    // ask_to_save_changes goes by.
    take_file(*path);
    return true;
}

// Returns true when the caller must give up its command. An unchanged list and the answer No both
// return false, and the caller goes on.
bool TPlayListForm::ask_to_save_changes()
{
    if (!modified_)
        return false;
    const int answer = GLB_message(PL_text(18) + from_qstring(display_name_) + PL_text(19),
                                   mb::yes_no_cancel | mb::icon_question);
    if (answer == mb::id_cancel)
        return true;
    if (answer == mb::id_yes)
    {
        save();
        // A successful save clears modified_, so a flag that is still set means the save was
        // cancelled or failed. The caller must then stop or the changes would be lost.
        return modified_;
    }
    return false;
}

// Builds one line per row: the 1-based number, a colon, two blanks and the recording's text. A row
// with a count adds the lower-case count name, as in "=3" after it; a row whose count text is
// empty ends after the recording.
std::string TPlayListForm::clipboard_text() const
{
    const std::string count_name = from_qstring(text(15).toLower());
    std::string lines;
    for (int row = 0; row < model_->rowCount(); ++row)
    {
        std::string line = std::to_string(row + 1) + ":  " + model_->recording_text(row);
        const std::string count = model_->count_text(row);
        if (!count.empty())
            line += ", " + count_name + "=" + count;
        lines += line + "\n";
    }
    return lines;
}

void TPlayListForm::copy_to_clipboard()
{
    QGuiApplication::clipboard()->setText(to_qstring(clipboard_text()));
}

void TPlayListForm::prepare_for_audio_cd()
{
    // A first row without a recording is taken as an empty list, and the command does nothing. The
    // exports and the play button use the same test.
    if (!context_.prepare_for_audio_cd || !model_->has_recording(0))
        return;
    std::vector<std::string> texts;
    for (int row = 0; row < model_->rowCount(); ++row)
        texts.push_back(model_->recording_text(row));
    context_.prepare_for_audio_cd(model_->rows(), texts,
                                  BetweenSoundsOptionsFrame->Get().seconds_between_sounds);
}

void TPlayListForm::export_list()
{
    // The callback may be unset, and it may also return null; both end the export before a dialog
    // opens.
    const TRecordingDescriptionService* texts =
        context_.recording_texts ? context_.recording_texts() : nullptr;
    if (!texts || !model_->has_recording(0))
        return;
    const std::optional<std::string> path =
        dialogs().save_exchange_file(PLF_text(4), dialog_folder_);
    if (!path)
        return;
    std::vector<TExportTrack> tracks;
    bool without_file = false;
    for (const TPlayListInfo& row : model_->recordings())
    {
        tracks.push_back(PLX_export_track(row, *texts));
        // One recording without a location is enough to set the flag. Such tracks stay in the
        // exported list, and the user is told after the file has been written.
        without_file |= tracks.back().location.empty();
    }
    if (write_export(*path, tracks) && without_file)
        GLB_message(PLF_text(11), mb::icon_information);
}

// The MP3 files go to a folder beside the list with the list's name: "Birds.xspf", "Birds/".
void TPlayListForm::export_with_mp3_files()
{
    const TRecordingDescriptionService* texts =
        context_.recording_texts ? context_.recording_texts() : nullptr;
    if (!texts || !context_.make_mp3_file || !model_->has_recording(0))
        return;
    const std::optional<std::string> path =
        dialogs().save_exchange_file(PLF_text(4), dialog_folder_);
    if (!path)
        return;
    std::filesystem::path folder(*path);
    // Called without an argument this removes the extension, which leaves the folder's name.
    folder.replace_extension();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Nothing has been written at this point, so a folder that cannot be created ends the export
    // before any MP3 file is made.
    if (error)
    {
        GLB_message(PL_file_creation_error, mb::icon_stop);
        return;
    }
    std::vector<TExportTrack> tracks;
    bool left_out = false;
    for (int index = 0; index < model_->rowCount(); ++index)
    {
        // Rows without a recording are skipped but still count: with row 2 empty, the files are
        // made with the numbers 1 and 3, matching the grid.
        if (!model_->has_recording(index))
            continue;
        const TPlayListInfo& row = model_->row(index);
        TExportTrack track = PLX_export_track(row, *texts);
        track.location =
            context_.make_mp3_file(row, index + 1, model_->recording_text(index), folder.string());
        // Unlike in export_list, a recording whose file could not be made is dropped from the
        // list, and a message follows once the list is written.
        if (track.location.empty())
        {
            left_out = true;
            continue;
        }
        // The file plays the recording as many times as the row says.
        track.duration_ms *= row.count;
        tracks.push_back(std::move(track));
    }
    if (write_export(*path, tracks) && left_out)
        GLB_message(PLF_text(12), mb::icon_exclamation);
}

// Only the folder for the next dialog is remembered. An export does not become the current list,
// so its path, name and modified flag stay as they were.
bool TPlayListForm::write_export(const std::string& path, const std::vector<TExportTrack>& tracks)
{
    if (!PLX_write_file(path, tracks))
        return false;
    dialog_folder_ = folder_of(path);
    return true;
}

void TPlayListForm::import_list()
{
    if (ask_to_save_changes())
        return;
    const std::optional<std::string> path =
        dialogs().open_exchange_file(PLF_text(5), dialog_folder_);
    // The rows are collected apart from the model, so a cancelled dialog or a failed import leaves
    // the present list alone.
    std::vector<TPlayListInfo> rows;
    if (!path || !PLX_import_file(context_.data, *path, rows))
        return;
    dialog_folder_ = folder_of(*path);
    // The imported file is not a play list of this program's own format, so the list gets no path
    // and a later save asks for a new name.
    become_untitled(std::move(rows));
}

// --- Rows.

void TPlayListForm::Append(const TPlayListInfo& info)
{
    if (!info.item)
        return;
    const int last = model_->append(info);
    set_modified();
    const QModelIndex last_cell = model_->index(last, PL_recording_column);
    QScrollBar* scroll_bar = grid->verticalScrollBar();
    // Scrolls a row at a time and stops as soon as the new row's bottom edge is inside the
    // viewport. A row further down than nine steps stays out of sight, since the loop starts from
    // the present position.
    for (int step = 0; step < most_rows_scrolled; ++step)
    {
        const QRect cell = grid->visualRect(last_cell);
        if (cell.isValid() && cell.bottom() < grid->viewport()->height())
            break;
        scroll_bar->setValue(scroll_bar->value() + 1);
    }
}

void TPlayListForm::delete_current_row()
{
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    model_->remove(current.row());
    // The same row number becomes current again, which is now the row that moved up. If the last
    // row went, index 4 with four rows left gives min(4, 3) = 3.
    grid->setCurrentIndex(
        model_->index(std::min(current.row(), model_->rowCount() - 1), PL_count_column));
    set_modified();
}

// --- Playing.

TNextRecording TPlayListForm::NextRecording()
{
    // play_row_ is 1-based and 0 before the first row; repeat_counter_ counts how often that row
    // has been handed out. With two rows of counts 2 and 1, the calls return row 1, row 1 as a
    // repeat, row 2 marked as last, and then an empty result.
    const int last = model_->rowCount();
    const bool endless = CheckBox_endless_loop->isChecked();
    TNextRecording next;
    if (play_row_ > 0 && play_row_ <= last && repeat_counter_ < model_->row(play_row_ - 1).count)
    {
        ++repeat_counter_;
        next.is_repeat = true;
    }
    else
    {
        ++play_row_;
        repeat_counter_ = 1;
        // The wrap comes before the range test below, so an empty list ends even with the endless
        // loop on: the row becomes 1, which is still beyond 0 rows.
        if (play_row_ > last && endless)
            play_row_ = 1;
    }
    // A row without a recording ends the sequence just as the end of the list does; it is not
    // skipped.
    if (play_row_ > last || !model_->has_recording(play_row_ - 1))
        return {};
    const TPlayListInfo& info = model_->row(play_row_ - 1);
    grid->setCurrentIndex(model_->index(play_row_ - 1, PL_count_column));
    grid->scrollTo(model_->index(play_row_ - 1, PL_recording_column));
    next.item = info.item;
    next.recording_number = info.recording_number;
    // The last row counts as last only in its final repeat, and never in an endless loop, where
    // row 1 follows.
    next.is_last = play_row_ == last && repeat_counter_ == info.count && !endless;
    return next;
}

bool TPlayListForm::has_row_after_playing() const
{
    const int last = model_->rowCount();
    // In an endless loop some row follows whenever the list has any, even if it is the same one.
    return play_row_ < last || (last > 0 && CheckBox_endless_loop->isChecked());
}

void TPlayListForm::play_next_from_row(int row)
{
    // NextRecording goes on to the row after one that has played all its times.
    play_row_ = row - 1;
    // Marks the row before as fully played. For row 3, play_row_ is 2 and the counter equals row
    // 2's count, so the next call moves on to row 3; for row 1 both are 0.
    repeat_counter_ = play_row_ > 0 ? model_->row(play_row_ - 1).count : 0;
}

void TPlayListForm::go_to_row_before_playing()
{
    // From row 3 this leads to row 2; from row 1 it starts row 1 again.
    play_next_from_row(std::max(1, play_row_ - 1));
}

void TPlayListForm::go_to_row_after_playing()
{
    // The wrap to row 1 is reached only in an endless loop, because has_row_after_playing is false
    // on the last row otherwise.
    if (has_row_after_playing())
        play_next_from_row(play_row_ < model_->rowCount() ? play_row_ + 1 : 1);
}

void TPlayListForm::set_playing(bool playing)
{
    playing_ = playing;
    if (!playing)
        show_window_ = nullptr;
    new_list_menu_item->setEnabled(!playing);
    open_list_menu_item->setEnabled(!playing);
    grid->setEnabled(!playing);
    Button_play_or_stop->setText(text(playing ? 12 : 11));
    // While playing, the button is what stops the show, so it stays enabled then. When idle it
    // needs the callback that starts one.
    Button_play_or_stop->setEnabled(playing || bool(context_.start_show));
}

void TPlayListForm::Button_play_or_stop_playing_Click()
{
    if (playing_)
    {
        stop_playing();
        return;
    }
    if (!context_.start_show || !model_->has_recording(0))
        return;
    // The grid counts rows from 0 and play_row_ from 1, so index 2 becomes row 3. With no current
    // row, -1 + 1 gives 0, the same as starting from the top.
    play_row_ = CheckBox_start_playing_at_selected_recording->isChecked()
                    ? grid->currentIndex().row() + 1
                    : 0;
    repeat_counter_ = 0;
    // The row and the counter are set before this call, because the show is handed this form and
    // may ask it for recordings. A null result means no show was started, and the window stays
    // idle.
    QWidget* show = context_.start_show(*this, play_row_);
    if (!show)
        return;
    show_window_ = show;
    set_playing(true);
}

void TPlayListForm::stop_playing()
{
    // Has to come before set_playing(false), which clears the pointer. deleteLater lets a handler
    // of the show that is still running finish before the window goes.
    if (show_window_)
        show_window_->deleteLater();
    set_playing(false);
}

// --- Showing and closing.

void TPlayListForm::show_at_start()
{
    if (!GLB_read_ini_bool(PL_settings_section, PL_open_at_startup_key, false))
        return;
    place_at_coord();
    show();
}

void TPlayListForm::show_from(TChildForm& opener)
{
    // A window that is already open only comes to the front and keeps the place the user gave it.
    if (isVisible())
    {
        activateWindow();
        raise();
        return;
    }
    place_beside(opener);
    show();
}

void TPlayListForm::add_from_sound_bar(const QWidget& bar_window, const TPlayListInfo& info)
{
    // The window is shown before the row is added, so the grid has its real size when Append works
    // out how far to scroll.
    if (!isVisible())
    {
        place_beside(bar_window);
        show();
    }
    Append(info);
}

void TPlayListForm::main_window_closed()
{
    // With the main window's settings, in its one write of the file.
    write_place_and_options();
    // Read by show_at_start in the next run, so the window opens again only if it was open when
    // the main window closed.
    GLB_write_ini_bool(PL_settings_section, PL_open_at_startup_key, isVisible());
}

void TPlayListForm::place_at_coord()
{
    bool error = false;
    const TRect r =
        GLB_string_to_rect(GLB_read_ini_string(PL_settings_section, PL_coord_key, ""), error);
    // Missing, unreadable or empty coordinates are ignored, and the window keeps the size given in
    // create_controls.
    if (!error && r.right > r.left && r.bottom > r.top)
        setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Docked to the right of the main window when it leaves room, else near the screen's
// bottom-right corner.
void TPlayListForm::place_beside(const QWidget& opener)
{
    const QRect screen = screen_of(opener);
    const QRect main = opener.frameGeometry();
    // QRect::right() is the last column inside the frame, hence the + 1. On a screen 1920 wide, a
    // main window ending at column 1499 gives 1500 + 200 = 1700, which fits, and this window takes
    // the remaining 420.
    if (!opener.isMinimized() && main.right() + 1 + room_to_dock < screen.width())
    {
        const int left = main.right() + 1;
        const int top = main.top() + dock_top_offset;
        setGeometry(left, top, screen.width() - left, main.bottom() + 1 - top);
        return;
    }
    // Leaves three tenths of the window's own size free at the right: 400 wide on a 1920 screen
    // gives 1920 - 520 = 1400, so 120 remain. A window too large for that starts at 0 instead of a
    // negative place.
    const int left = std::max(
        0, static_cast<int>(std::lround(screen.width() - undocked_offset_factor * width())));
    const int top = std::max(
        0, static_cast<int>(std::lround(screen.height() - undocked_offset_factor * height())));
    move(left, top);
}

void TPlayListForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The list font may have changed while the window was hidden, so it is taken again on every
    // show, before the controls are measured by lay_out.
    setFont(GLB_list_fonts().list_font().font);
    set_sound_bar_dragging(true);
    lay_out();
    if (!column_widths_set_)
        set_column_widths();
    // Puts the current cell back in the count column, where typing edits the count. Without a
    // current row, max(0, -1) picks the first.
    grid->setCurrentIndex(model_->index(std::max(0, grid->currentIndex().row()), PL_count_column));
    grid->horizontalScrollBar()->setValue(0);
}

void TPlayListForm::closeEvent(QCloseEvent* event)
{
    // Closing the window also ends its show, which would otherwise go on asking a hidden list for
    // recordings.
    if (playing_)
        stop_playing();
    set_sound_bar_dragging(false);
    QMainWindow::closeEvent(event);
}

void TPlayListForm::keyPressEvent(QKeyEvent* event)
{
    // While a count is being edited, Escape should end the editing and not close the window.
    if (event->key() == Qt::Key_Escape && !grid->is_editing())
    {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The bars of every main window's list can be dragged here while the window shows; lists built
// later ask the window themselves.
void TPlayListForm::set_sound_bar_dragging(bool draggable)
{
    for (int i = 0; i < context_.top_forms.count(); ++i)
    {
        const TChildForm* form = context_.top_forms.form_at(i);
        // A list that is not filled is passed over before its engine is asked for sound bars.
        if (!form || !form->list_view() || !form->list_view()->is_filled())
            continue;
        // The cast yields null when the engine has no sound bars or bars of another type, and that
        // list is then left alone.
        if (auto* bars = dynamic_cast<Tsound_bars*>(form->list_view()->engine().sound_bars()))
            bars->set_draggable(draggable);
    }
}

} // namespace velmora
