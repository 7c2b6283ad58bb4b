/*
 * Builds a grid of controls for the pauses, the spoken names and the playback speed, and converts
 * between these controls and a TBetweenSoundsOptions value. Set writes a whole value into the
 * controls and Get reads a whole one back, so the state lives in the controls alone and nothing
 * here reacts to a change. Without spoken names the same controls are made but their rows are
 * hidden, so Set and Get work alike in both cases.
 */
#include "playlists/play_sound_options_frame.h"

#include "core/edition.h"
#include "core/gui/list_fonts.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar_speed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{

constexpr TTextSection frame_texts{BSO_frame_text_section};

// What an edit holds as a whole number, or the fallback.
int edit_number(const QLineEdit* edit, int fallback)
{
    // The call demands an error flag, but it is not looked at: the fallback already stands in for
    // a text that is no number.
    bool error = false;
    return GLB_string_to_int(from_qstring(edit->text()), fallback, error);
}

// A text of the bars' speed menu without its access-key mark.
QString speed_item_text(int number)
{
    // In a menu the ampersand marks the access key; a combo box would show it as a character.
    return to_qstring(SB_speed_text(number)).remove(QLatin1Char('&'));
}

} // namespace

// The controls are created from top to bottom because Qt's tab order follows the order of
// creation.
TPlaySoundOptionsFrame::TPlaySoundOptionsFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BetweenSoundsOptionsFrame"));
    // The font must be set before the first make_edit, which takes the size of the edits from it.
    setFont(GLB_list_fonts().list_font().font);
    const bool spoken_names = GLB_edition().edition_104;

    first_label_ = new QLabel(to_qstring(frame_texts.line(spoken_names ? 1 : 5)), this);
    Edit_seconds_between_sounds = make_edit();
    CheckBox_tell_species_names = new QCheckBox(to_qstring(frame_texts.line(2)), this);
    second_label_ = new QLabel(to_qstring(frame_texts.line(3)), this);
    Edit_seconds_after_spoken_names = make_edit();
    CheckBox_tell_names_afterwards = new QCheckBox(to_qstring(frame_texts.line(4)), this);
    // The bars' speed texts: the menu's caption, normal and the fractions, keep the pitch.
    auto* speed_label = new QLabel(to_qstring(SB_speed_text(1)), this);
    ComboBox_speed = new QComboBox(this);
    // The item at index i takes speed text i + 2 and carries its divisor as data: index 0 shows
    // text 2, index 3 text 5. Texts 1 and 6 are the label and the pitch check box, so a fifth
    // divisor would collide with text 6.
    for (std::size_t i = 0; i < SB_offered_divisors.size(); ++i)
        ComboBox_speed->addItem(speed_item_text(static_cast<int>(i) + 2), SB_offered_divisors[i]);
    speed_label->setBuddy(ComboBox_speed);
    CheckBox_keep_pitch = new QCheckBox(to_qstring(SB_speed_text(6)), this);
    // Each field is named by its label for screen readers.
    first_label_->setBuddy(Edit_seconds_between_sounds);
    second_label_->setBuddy(Edit_seconds_after_spoken_names);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(first_label_, 0, 0);
    layout->addWidget(Edit_seconds_between_sounds, 0, 1);
    layout->addWidget(CheckBox_tell_species_names, 1, 0, 1, 2);
    layout->addWidget(second_label_, 2, 0);
    layout->addWidget(Edit_seconds_after_spoken_names, 2, 1);
    layout->addWidget(CheckBox_tell_names_afterwards, 3, 0, 1, 2);
    layout->addWidget(speed_label, 4, 0);
    layout->addWidget(ComboBox_speed, 4, 1);
    layout->addWidget(CheckBox_keep_pitch, 5, 0, 1, 2);
    // The frame keeps to the size its layout asks for, so hidden rows leave no gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The controls are hidden rather than left out, so that the pointers stay valid for Set, Get
    // and Enable.
    for (QWidget* only_with_names :
         {static_cast<QWidget*>(CheckBox_tell_species_names), static_cast<QWidget*>(second_label_),
          static_cast<QWidget*>(Edit_seconds_after_spoken_names),
          static_cast<QWidget*>(CheckBox_tell_names_afterwards)})
        only_with_names->setVisible(spoken_names);
}

// Two digits, 1.3 times as high as a line of the list.
QLineEdit* TPlaySoundOptionsFrame::make_edit()
{
    auto* edit = new QLineEdit(this);
    edit->setMaxLength(2);
    // Blanks and an empty text pass the validator too, which is why Get needs a fallback for each
    // edit. The edit owns the validator.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), edit));
    const QFontMetrics metrics(font());
    // Rounded to whole pixels: a line height of 16 gives 20.8 and so 21.
    edit->setFixedHeight(static_cast<int>(std::lround(1.3 * metrics.height())));
    edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("000")) + 12);
    return edit;
}

// The edits take two characters, so pauses from 0 to 99 come back from Get unchanged.
void TPlaySoundOptionsFrame::Set(const TBetweenSoundsOptions& options)
{
    Edit_seconds_between_sounds->setText(QString::number(options.seconds_between_sounds));
    CheckBox_tell_species_names->setChecked(options.tell_species_names);
    Edit_seconds_after_spoken_names->setText(QString::number(options.seconds_after_spoken_names));
    CheckBox_tell_names_afterwards->setChecked(options.tell_names_afterwards);
    // findData gives -1 for a divisor that is not offered; the first entry is chosen then.
    ComboBox_speed->setCurrentIndex(std::max(0, ComboBox_speed->findData(options.speed.divisor)));
    CheckBox_keep_pitch->setChecked(options.speed.mode == TPlaybackMode::keep_pitch);
}

TBetweenSoundsOptions TPlaySoundOptionsFrame::Get() const
{
    TBetweenSoundsOptions options;
    options.seconds_between_sounds = edit_number(Edit_seconds_between_sounds, 3);
    options.tell_species_names = CheckBox_tell_species_names->isChecked();
    options.seconds_after_spoken_names = edit_number(Edit_seconds_after_spoken_names, 1);
    options.tell_names_afterwards = CheckBox_tell_names_afterwards->isChecked();
    options.speed = {ComboBox_speed->currentData().toInt(), CheckBox_keep_pitch->isChecked()
                                                                ? TPlaybackMode::keep_pitch
                                                                : TPlaybackMode::tape};
    return options;
}

void TPlaySoundOptionsFrame::Enable(bool enabled)
{
    // The search also reaches the labels and the hidden controls, so a control added later is
    // covered. The frame itself stays enabled.
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(enabled);
}

} // namespace velmora
