/*
 * Carries show settings into a modal dialog and back. The constructor creates the controls, places
 * them by measured text and only then connects the clicks. An edit runs Set, the modal loop and,
 * on OK alone, Get; the between-sounds options are read from their section before and written back
 * after. The kind of show is the state the rest hangs on: it is kept as a radio index, turned into
 * the two flags slides and sounds, and decides which controls are enabled.
 */
#include "shows/slide_show_settings_dialog.h"

#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "list/show_form.h"
#include "list/show_strings_data.h"
#include "platform/gui/qt_text.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/radio_group.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

// Lines of the dialog's text section.
constexpr int caption_line = 1;
constexpr int first_kind_line = 2;
constexpr int slides_caption_line = 5;
constexpr int show_each_line = 6;
constexpr int seconds_line = 7;
constexpr int show_names_line = 8;
constexpr int sounds_caption_line = 9;
constexpr int first_quality_line = 10;

// Room between controls and around the groups, in pixels.
constexpr int gap = 6;
constexpr int margin = 8;
constexpr int check_box_room = 20;
constexpr int quality_item_room = 50;
constexpr int frame_room = 5;
constexpr int sounds_bottom_room = 10;
constexpr int smallest_group_width = 240;
constexpr int smallest_button_width = 75;

constexpr TTextSection dialog_section{DEMO_texts_section};

std::vector<QString> dialog_texts(int first_line, int count)
{
    std::vector<QString> texts;
    for (int line = first_line; line < first_line + count; ++line)
        texts.push_back(to_qstring(dialog_section.line(line)));
    return texts;
}

// Rounds to the nearest pixel instead of cutting off: 1.3 times a line height of 16 is 20.8 and
// gives 21.
int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// Settings with neither slides nor sounds come out as sounds only, so some kind is always
// selected.
int kind_of(const TShowSettings& settings)
{
    if (settings.slides && settings.sounds)
        return show_kind::slides_and_sounds;
    return settings.slides ? show_kind::slides_only : show_kind::sounds_only;
}

} // namespace

TDemoSettingsDialog::TDemoSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDemoSettingsDialog"));
    // The font has to be set before the layout, which measures texts with font(); a later change
    // would leave the widths wrong.
    setFont(GLB_list_fonts().list_font().font);
    setWindowTitle(to_qstring(dialog_section.line(caption_line)));
    create_controls();
    lay_out();
    // The clicked index is ignored because the handler reads the current one from the group. That
    // lets Set call the same handler without a click.
    RadioGroup_show_type->set_on_click([this](int) { RadioGroup_show_typeClick(); });
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDemoSettingsDialog::create_controls()
{
    RadioGroup_show_type = new TRadioGroup(QString(), dialog_texts(first_kind_line, 3), this);
    GroupBox_slides = new QGroupBox(to_qstring(dialog_section.line(slides_caption_line)), this);
    Label_show_each = new QLabel(to_qstring(dialog_section.line(show_each_line)), GroupBox_slides);
    Edit_seconds = new QLineEdit(GroupBox_slides);
    // Typing is limited to at most three digits, so 0 to 999. The pattern also accepts an empty
    // box, which Get turns into the default.
    Edit_seconds->setMaxLength(3);
    Edit_seconds->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    Label_seconds = new QLabel(to_qstring(dialog_section.line(seconds_line)), GroupBox_slides);
    CheckBox_show_names =
        new QCheckBox(to_qstring(dialog_section.line(show_names_line)), GroupBox_slides);
    GroupBox_sounds = new QGroupBox(to_qstring(dialog_section.line(sounds_caption_line)), this);
    // The quality choice and the options frame are children of the sounds group, so their
    // positions count from that group's corner and they are disabled along with it.
    RadioGroup_quality =
        new TRadioGroup(QString(), dialog_texts(first_quality_line, 3), GroupBox_sounds);
    PlaySoundOptionsFrame = new TPlaySoundOptionsFrame(GroupBox_sounds);
    // The buttons' captions are the system's.
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_cancel = new QPushButton(QStringLiteral("Cancel"), this);
}

int TDemoSettingsDialog::text_width(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

// The controls from the widths of their texts; the groups one under the other, as wide as the
// widest needs, the buttons centred below them.
void TDemoSettingsDialog::lay_out()
{
    const int line_height = QFontMetrics(font()).height();
    const int item_step = line_height + gap;
    const int group_top = line_height + margin; // below a group's caption

    // The groups are measured before any is placed, since all three share one width that is known
    // only when each has told its need.
    int kind_width = 0;
    for (int i = 0; i < RadioGroup_show_type->item_count(); ++i)
        kind_width = std::max(kind_width, RadioGroup_show_type->item(i)->sizeHint().width());
    // The items come first because the geometry set below keeps the height the group has by then.
    RadioGroup_show_type->lay_out_items(margin + gap, margin, item_step);

    const int slides_width = lay_out_slides_group();
    const int sounds_width = lay_out_sounds_group();
    // Kinds 150 wide need 150 + 2 * 14 = 178, so if the other groups need no more than 240, the
    // smallest width of 240 wins.
    const int group_width = std::max(
        {smallest_group_width, kind_width + 2 * (margin + gap), slides_width, sounds_width});

    RadioGroup_show_type->setGeometry(margin, margin, group_width, RadioGroup_show_type->height());
    // QRect's bottom() is the last row inside, hence the + 1. A group at 8 with height 80 has its
    // bottom at 87, and the next one starts at 87 + 1 + 8 = 96.
    GroupBox_slides->setGeometry(margin, RadioGroup_show_type->geometry().bottom() + 1 + margin,
                                 group_width, GroupBox_slides->height());
    GroupBox_sounds->setGeometry(margin, GroupBox_slides->geometry().bottom() + 1 + margin,
                                 group_width, GroupBox_sounds->height());
    // What is centred in its group is centred in the group's final width.
    CheckBox_show_names->move((group_width - CheckBox_show_names->width()) / 2,
                              CheckBox_show_names->y());
    RadioGroup_quality->move((group_width - RadioGroup_quality->width()) / 2, group_top);

    const int client_width = group_width + 2 * margin;
    const int sounds_bottom = GroupBox_sounds->geometry().bottom() + 1;
    const int button_width = std::max(
        {smallest_button_width, Button_OK->sizeHint().width(), Button_cancel->sizeHint().width()});
    const int button_height = Button_OK->sizeHint().height();
    // Two buttons and a gap of a fifth of a button make 2.2 widths. With a client width of 256 and
    // buttons of 75, OK starts at (256 - 165) / 2 = 45 and Cancel at 45 + 90 = 135, which leaves
    // 15 between them.
    const int ok_left = (client_width - rounded(2.2 * button_width)) / 2;
    const int button_top = sounds_bottom + button_height / 2;
    Button_OK->setGeometry(ok_left, button_top, button_width, button_height);
    Button_cancel->setGeometry(ok_left + rounded(1.2 * button_width), button_top, button_width,
                               button_height);
    // Two button heights hold the button itself plus half a height above and below it. The size is
    // fixed because nothing is laid out again after construction.
    setFixedSize(client_width, sounds_bottom + 2 * button_height);
}

// The seconds' row: a label, the box and its unit; under it the names check box. The width the
// group needs.
int TDemoSettingsDialog::lay_out_slides_group()
{
    const int line_height = QFontMetrics(font()).height();
    const int top = line_height + margin;
    const int box_height = rounded(1.3 * line_height);
    // Centres the labels on the taller box: with a line of 16 and a box of 21 they sit 2 pixels
    // below its top.
    const int label_top = top + (box_height - line_height) / 2;
    Label_show_each->setGeometry(gap, label_top, text_width(Label_show_each->text()), line_height);
    // Room for four digits although three can be typed, so the text does not touch the frame.
    Edit_seconds->setGeometry(Label_show_each->geometry().right() + 1 + gap, top,
                              text_width(QStringLiteral("0000")) + 2 * gap, box_height);
    Label_seconds->setGeometry(Edit_seconds->geometry().right() + 1 + gap, label_top,
                               text_width(Label_seconds->text()), line_height);
    // Text width + 20 as the system's check boxes need; more when the style's box is wider.
    const int check_box_width = std::max(text_width(CheckBox_show_names->text()) + check_box_room,
                                         CheckBox_show_names->sizeHint().width());
    CheckBox_show_names->setGeometry(gap, top + box_height + gap, check_box_width,
                                     CheckBox_show_names->sizeHint().height());
    // Only the height is settled here; the current width is passed through and lay_out replaces it
    // with the common one.
    GroupBox_slides->resize(GroupBox_slides->width(),
                            CheckBox_show_names->geometry().bottom() + 1 + margin);
    // The wider of the two rows decides: the seconds' row up to the end of its unit, or the check
    // box with a gap on both sides.
    return std::max(Label_seconds->geometry().right() + 1 + gap, check_box_width + 2 * gap);
}

// The quality choice, centred, over the between-sounds options. The width the group needs.
int TDemoSettingsDialog::lay_out_sounds_group()
{
    const int line_height = QFontMetrics(font()).height();
    const int top = line_height + margin;
    int quality_width = 0;
    // Each item asks for the larger of two estimates, its text plus a fixed room or the style's
    // own size hint plus gaps, so that a style with wide buttons does not cut the text.
    for (int i = 0; i < RadioGroup_quality->item_count(); ++i)
        quality_width = std::max(
            {quality_width, text_width(RadioGroup_quality->item(i)->text()) + quality_item_room,
             RadioGroup_quality->item(i)->sizeHint().width() + 2 * gap});
    // The width is set before the items are placed. The height of 0 is provisional; the frame's
    // position below relies on the height after lay_out_items.
    RadioGroup_quality->resize(quality_width, 0);
    RadioGroup_quality->lay_out_items(gap, gap, line_height + gap);
    // The frame must take its own size before its geometry is read, as both the group's height and
    // the returned width come from it.
    PlaySoundOptionsFrame->adjustSize();
    PlaySoundOptionsFrame->move(margin, top + RadioGroup_quality->height() + gap);
    const QRect frame = PlaySoundOptionsFrame->geometry();
    GroupBox_sounds->resize(GroupBox_sounds->width(), frame.bottom() + 1 + sounds_bottom_room);
    return std::max(quality_width + 2 * margin, frame.right() + 1 + frame_room);
}

void TDemoSettingsDialog::Set(const TShowSettings& settings, const TBetweenSoundsOptions& options,
                              bool slides_possible)
{
    // Works on a copy, so the caller's settings stay as they are until Get. Without slides the
    // copy is forced to sounds only, even if sounds were off, and OK then stores that kind.
    TShowSettings shown = settings;
    if (!slides_possible)
    {
        shown.slides = false;
        shown.sounds = true;
    }
    RadioGroup_show_type->setEnabled(slides_possible);
    RadioGroup_show_type->SetItemIndex(kind_of(shown));
    Edit_seconds->setText(QString::number(shown.seconds_per_slide));
    CheckBox_show_names->setChecked(shown.show_species_names);
    // Stored qualities run from 1 to 3 and indexes from 0 to 2. A stored value out of range is
    // pulled in: 0 selects index 0 and 5 selects index 2.
    RadioGroup_quality->SetItemIndex(std::clamp(shown.sound_quality_choice, 1, 3) - 1);
    PlaySoundOptionsFrame->Set(options);
    // Has to follow SetItemIndex, because it takes the kind from the group.
    RadioGroup_show_typeClick();
    // The arrow keys change the kind of show at once; Return is OK.
    if (slides_possible)
        RadioGroup_show_type->item(RadioGroup_show_type->ItemIndex())->setFocus();
    else
        Button_OK->setFocus();
}

void TDemoSettingsDialog::Get(TShowSettings& settings, TBetweenSoundsOptions& options) const
{
    const int kind = RadioGroup_show_type->ItemIndex();
    // The reverse of kind_of: each flag is off only for the other's exclusive kind, so
    // slides_and_sounds sets both and the two are never off together.
    settings.slides = kind != show_kind::sounds_only;
    settings.sounds = kind != show_kind::slides_only;
    bool error = false;
    // The error flag is only there for the call; the number returned is taken either way, with the
    // default passed in for text that gives none.
    settings.seconds_per_slide = GLB_string_to_int(from_qstring(Edit_seconds->text()),
                                                   DEMO_default_seconds_per_slide, error);
    settings.show_species_names = CheckBox_show_names->isChecked();
    settings.sound_quality_choice = RadioGroup_quality->ItemIndex() + 1;
    options = PlaySoundOptionsFrame->Get();
}

void TDemoSettingsDialog::RadioGroup_show_typeClick()
{
    const int kind = RadioGroup_show_type->ItemIndex();
    const bool slides = kind != show_kind::sounds_only;
    const bool sounds = kind != show_kind::slides_only;
    const bool slides_only = kind == show_kind::slides_only;
    GroupBox_slides->setEnabled(slides);
    // The seconds can be edited only for slides without sounds. With slides and sounds the row is
    // grey while the names check box in the same group stays usable.
    for (QWidget* seconds :
         {static_cast<QWidget*>(Label_show_each), static_cast<QWidget*>(Edit_seconds),
          static_cast<QWidget*>(Label_seconds)})
        seconds->setEnabled(slides_only);
    CheckBox_show_names->setEnabled(slides);
    GroupBox_sounds->setEnabled(sounds);
    RadioGroup_quality->setEnabled(sounds);
    PlaySoundOptionsFrame->Enable(sounds);
}

int edit_show_settings(TDemoSettingsDialog& dialog, const Tdata& data,
                       const TVisibleSpeciesAndRecordings& visible, TShowSettings& settings,
                       TBetweenSoundsOptions& options)
{
    // Slides are offered as soon as at least one visible species counts for a slide show; at 0 the
    // kind is locked to sounds.
    dialog.Set(settings, options, slide_show_species_count(data, visible) > 0);
    const int result = dialog.exec();
    // Any other result skips Get, so settings and options keep the values they came with.
    if (result == QDialog::Accepted)
        dialog.Get(settings, options);
    return result;
}

bool edit_window_show_settings(TChildForm& window, TShowSettings& settings)
{
    // A window without a list view gets no dialog and the same false as a cancelled one.
    const TShowForm* view = window.list_view();
    if (!view)
        return false;
    TBetweenSoundsOptions options = BSO_read(CHILD_show_section);
    TDemoSettingsDialog dialog(&window);
    if (edit_show_settings(dialog, view->engine().data(), *view->engine().settings().visible,
                           settings, options) != QDialog::Accepted)
        return false;
    // Only the options are written here. The show settings go back through the reference, and
    // keeping them is up to the caller.
    BSO_write(CHILD_show_section, options);
    return true;
}

} // namespace velmora
