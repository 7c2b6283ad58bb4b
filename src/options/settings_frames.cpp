/*
 * Builds the settings page out of small frames that mostly follow one pattern: a show method loads
 * the current value and often remembers it, and a collect method later compares or stores what the
 * controls hold. Name clicks differ, since they pass through apply_name_click and reach the list
 * view at once, so that frame has a restore method instead of collect. The sound editor frame
 * likewise keeps a remembered value to write back. The page fills the frames first, then fits each
 * to its contents, and only then places them, because placement works from the fitted sizes.
 */
#include "options/settings_frames.h"

#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/accessible_names.h"
#include "core/gui/frames.h"
#include "core/gui/list_fonts.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "options/output_device_frame.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/volume_control_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora
{

namespace
{

// The two values this code stores in main_name. They are not the item indexes: main name 1 belongs
// to radio item 1, but main name 2 to item 0.
constexpr int main_scientific = 1;
constexpr int main_other_language = 2;
// The label and the edit of the text size stand this far apart.
constexpr int text_size_gap = 15;
// A page keeps this much room below its lowest frame.
constexpr int page_bottom_room = 5;
// The lines that say what each main-name item means: item 0 the other-language name, 1 the
// scientific one.
constexpr int main_item_texts[2] = {5, 6};

constexpr TTextSection settings_frame_texts{OPT_settings_frame_section};
constexpr TTextSection names_frame_texts{OPT_names_frame_section};
constexpr TTextSection orders_frame_texts{OPT_orders_frame_section};
constexpr TTextSection browser_frame_texts{OPT_browser_frame_section};
constexpr TTextSection sound_editor_frame_texts{OPT_sound_editor_frame_section};

// Compares all three fields, so that the list is handed new names only when one of them really
// differs.
bool same_names(const TNameSettings& a, const TNameSettings& b)
{
    return a.show_scientific == b.show_scientific &&
           a.show_other_language == b.show_other_language && a.main_name == b.main_name;
}

// A frame is as large as its contents ask; the page places it by that size. The dialog's font
// is the list font, set after the frames were made: every layout measures its texts again.
void fit(QWidget& frame)
{
    for (QLayout* layout : frame.findChildren<QLayout*>())
        layout->invalidate();
    frame.adjustSize();
    frame.resize(frame.sizeHint());
}

// The lowest bottom of the frames as the page would place them.
int frames_bottom(const std::vector<QWidget*>& frames, QSize page)
{
    // isHidden reports only an explicit hide. isVisible would be false for every frame while the
    // dialog is not yet on screen, and the page would then measure as empty.
    std::vector<TFrameBox> boxes;
    for (const QWidget* frame : frames)
        boxes.push_back({frame->size(), !frame->isHidden()});
    // Positions are read by the same index as the boxes, so hidden frames stay in the vector and
    // are skipped only when the bottom is taken.
    const std::vector<QPoint> positions = frame_positions(boxes, page);
    int bottom = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].visible)
            bottom = std::max(bottom, positions[i].y() + boxes[i].size.height());
    return bottom;
}

} // namespace

// Keeps two rules: at least one kind of name shows, and the main name is one that shows.
// Unchecking a box turns the other kind on and makes it main; checking a box leaves the main name
// alone. For example, with only the other-language name shown and main, unchecking it gives
// scientific shown and main_name 1.
TNameSettings apply_name_click(TNameSettings names, TNameClick click, bool checked)
{
    switch (click)
    {
    case TNameClick::other_language:
        names.show_other_language = checked;
        if (!checked)
        {
            names.show_scientific = true;
            names.main_name = main_scientific;
        }
        break;
    case TNameClick::scientific:
        names.show_scientific = checked;
        if (!checked)
        {
            names.show_other_language = true;
            names.main_name = main_other_language;
        }
        break;
    // Choosing a main name also turns its kind on, since a main name that does not show would
    // break the rule. The checked argument plays no part here.
    case TNameClick::main_scientific:
        names.main_name = main_scientific;
        names.show_scientific = true;
        break;
    case TNameClick::main_other_language:
        names.main_name = main_other_language;
        names.show_other_language = true;
        break;
    }
    return names;
}

// --- Names.

TFrameNameSettings::TFrameNameSettings(QWidget* parent) : QWidget(parent)
{
    gb = new QGroupBox(to_qstring(names_frame_texts.line(1)), this);
    OtherLanguageCheckbox = new QCheckBox(to_qstring(names_frame_texts.line(2)), gb);
    ScientificCheckbox = new QCheckBox(to_qstring(names_frame_texts.line(3)), gb);
    main_language_caption = new QLabel(to_qstring(names_frame_texts.line(4)), gb);
    // The button ids equal the indexes of main_item. The group is exclusive by default, so
    // checking one item unchecks the other.
    rg_main_language = new QButtonGroup(this);
    auto* grid = new QGridLayout(gb);
    grid->addWidget(main_language_caption, 0, 1);
    QCheckBox* const boxes[2] = {OtherLanguageCheckbox, ScientificCheckbox};
    for (int i = 0; i < 2; ++i)
    {
        // Blank captions: each stands on the line of the check box whose name it makes main,
        // and says so to a screen reader and in its tooltip.
        main_item[i] = new QRadioButton(QStringLiteral(" "), gb);
        const QString meaning = to_qstring(names_frame_texts.line(main_item_texts[i]));
        main_item[i]->setAccessibleName(meaning);
        main_item[i]->setToolTip(meaning);
        rg_main_language->addButton(main_item[i], i);
        grid->addWidget(boxes[i], i + 1, 0);
        grid->addWidget(main_item[i], i + 1, 1, Qt::AlignHCenter);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);

    // toggled fires for changes made by code as well as by the user, which is why show_names has
    // to raise showing_ while it sets the controls.
    connect(OtherLanguageCheckbox, &QCheckBox::toggled, this,
            [this](bool checked) { clicked(TNameClick::other_language, checked); });
    connect(ScientificCheckbox, &QCheckBox::toggled, this,
            [this](bool checked) { clicked(TNameClick::scientific, checked); });
    // One choice toggles both radio items, the old one off and the new one on. Only the one going
    // on is passed, so a choice is handled once.
    connect(main_item[0], &QRadioButton::toggled, this,
            [this](bool checked)
            {
                if (checked)
                    clicked(TNameClick::main_other_language, true);
            });
    connect(main_item[1], &QRadioButton::toggled, this,
            [this](bool checked)
            {
                if (checked)
                    clicked(TNameClick::main_scientific, true);
            });
    fit(*this);
}

void TFrameNameSettings::show_for(TShowForm& view)
{
    // The pointer is kept for later clicks and for restore, so the view must still exist when
    // either runs.
    view_ = &view;
    remembered_ = view.engine().settings().names();
    show_names(remembered_);
}

void TFrameNameSettings::show_names(const TNameSettings& names)
{
    // Each setChecked below may call clicked while the other controls still hold old values. The
    // flag makes clicked return at once, so half-set controls never reach the list and show_names
    // does not call itself through the signals.
    showing_ = true;
    OtherLanguageCheckbox->setChecked(names.show_other_language);
    ScientificCheckbox->setChecked(names.show_scientific);
    // Any main name other than the scientific one selects item 0.
    main_item[names.main_name == main_scientific ? 1 : 0]->setChecked(true);
    showing_ = false;
}

void TFrameNameSettings::clicked(TNameClick click, bool checked)
{
    // Before show_for there is no view to change, and a view that is not filled is left alone.
    if (showing_ || !view_ || !view_->is_filled())
        return;
    // Starts from the names the view holds, not from the boxes, and applies this one click to
    // them.
    const TNameSettings names =
        apply_name_click(view_->engine().settings().names(), click, checked);
    // One click can change several controls, for instance unchecking a box moves the main item, so
    // all of them are set again from the result.
    show_names(names);
    if (!same_names(names, view_->engine().settings().names()))
        view_->set_names(names);
}

void TFrameNameSettings::restore()
{
    // The view is tested first, so a call before any show_for does nothing.
    if (view_ && view_->is_filled() && !same_names(remembered_, view_->engine().settings().names()))
        view_->set_names(remembered_);
}

// --- Text size.

TFrameTextSize::TFrameTextSize(QWidget* parent) : QWidget(parent)
{
    Label_label = new QLabel(to_qstring(settings_frame_texts.line(2)), this);
    edit_control = new QSpinBox(this);
    // A size the fonts cannot use would fall back to the default anyway.
    edit_control->setRange(GLB_smallest_text_size, GLB_largest_text_size);
    Label_label->setBuddy(edit_control);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(text_size_gap);
    layout->addWidget(Label_label, 0, Qt::AlignVCenter);
    layout->addWidget(edit_control, 0, Qt::AlignVCenter);
    layout->addStretch();
    fit(*this);
}

void TFrameTextSize::show_size()
{
    edit_control->setValue(GLB_list_fonts().text_size());
}

bool TFrameTextSize::collect()
{
    const int size = edit_control->value();
    // An unchanged size returns before the fonts are rebuilt, as the list fonts are shared by more
    // than this frame.
    if (size == GLB_list_fonts().text_size())
        return false;
    GLB_build_list_fonts(size);
    return true;
}

// --- Threatened marks.

TFrameShowThreatenedStatuses::TFrameShowThreatenedStatuses(QWidget* parent) : QWidget(parent)
{
    cb = new QCheckBox(to_qstring(settings_frame_texts.line(3)), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cb);
    fit(*this);
}

void TFrameShowThreatenedStatuses::show_flag(bool show_threatened)
{
    // The value that collect compares against; without it a change could not be told from the
    // state at opening.
    shown_ = show_threatened;
    cb->setChecked(show_threatened);
}

bool TFrameShowThreatenedStatuses::collect(bool& flag) const
{
    // flag is written in both cases, so the caller can use it even when the result is false.
    flag = cb->isChecked();
    return flag != shown_;
}

// --- Systematic order.

std::vector<int> OPT_offered_orders(const Tdata& data)
{
    // An order is offered only when the edition allows it and the collection has a first family in
    // it. The edition's table is indexed by the order number itself, without subtracting the first
    // order.
    const TEdition& edition = GLB_edition();
    std::vector<int> orders;
    for (int order = GLB_first_order; order <= GLB_last_order; ++order)
        if (edition.order_offered[static_cast<std::size_t>(order)] && data.first_family(order))
            orders.push_back(order);
    return orders;
}

TFrameSelectSystematicOrder::TFrameSelectSystematicOrder(const Tdata& collection, QWidget* parent)
    : QWidget(parent), orders_(OPT_offered_orders(collection))
{
    rg = new QGroupBox(to_qstring(orders_frame_texts.line(1)), this);
    items = new QButtonGroup(this);
    auto* radio_layout = new QVBoxLayout(rg);
    for (std::size_t i = 0; i < orders_.size(); ++i)
    {
        auto* item = new QRadioButton(to_qstring(orders_frame_texts.line(orders_[i] + 1)), rg);
        items->addButton(item, static_cast<int>(i));
        radio_layout->addWidget(item);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rg);
    fit(*this);
}

void TFrameSelectSystematicOrder::show_order(int order)
{
    shown_ = order;
    // An order the collection does not offer leaves every item unchosen, so OK keeps it.
    items->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so all items can be cleared only
    // while exclusivity is off.
    for (QAbstractButton* item : items->buttons())
        item->setChecked(false);
    items->setExclusive(true);
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i] == order)
            items->button(static_cast<int>(i))->setChecked(true);
}

bool TFrameSelectSystematicOrder::collect(int& order) const
{
    // checkedId is -1 when no item is chosen; the order shown then comes back and the result is
    // false. With orders 1 and 3, shown order 1 and id 1 chosen, order becomes 3 and the result is
    // true.
    const int chosen = items->checkedId();
    order = chosen < 0 ? shown_ : orders_[static_cast<std::size_t>(chosen)];
    return order != shown_;
}

// --- Web pages.

TFrameWebBrowserSettings::TFrameWebBrowserSettings(QWidget* parent) : QWidget(parent)
{
    gb = new QGroupBox(to_qstring(browser_frame_texts.line(1)), this);
    CheckBox_use_integrated_browser = new QCheckBox(to_qstring(browser_frame_texts.line(2)), gb);
    CheckBox_use_only_one_window = new QCheckBox(to_qstring(browser_frame_texts.line(3)), gb);
    auto* box_layout = new QVBoxLayout(gb);
    box_layout->addWidget(CheckBox_use_integrated_browser);
    box_layout->addWidget(CheckBox_use_only_one_window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);
    connect(CheckBox_use_integrated_browser, &QCheckBox::toggled, CheckBox_use_only_one_window,
            &QWidget::setEnabled);
    fit(*this);
}

void TFrameWebBrowserSettings::show_settings(const TWebBrowserSettings& settings)
{
    CheckBox_use_integrated_browser->setChecked(settings.use_integrated_browser);
    CheckBox_use_only_one_window->setChecked(settings.use_only_one_window);
    // toggled fires only when the state changes, so the connection alone would miss a box that
    // already had the right value. Setting the enabled state here covers that case.
    CheckBox_use_only_one_window->setEnabled(settings.use_integrated_browser);
}

void TFrameWebBrowserSettings::collect() const
{
    // A disabled box still reports its check mark, so the one-window choice is kept while the
    // integrated browser is off.
    WEB_store_browser_settings(
        {CheckBox_use_integrated_browser->isChecked(), CheckBox_use_only_one_window->isChecked()});
}

// --- Sound editor.

TFrameSelectSoundEditorProgram::TFrameSelectSoundEditorProgram(TProgramChooser& chooser,
                                                               QWidget* parent)
    : QWidget(parent), chooser_(chooser)
{
    gb = new QGroupBox(to_qstring(sound_editor_frame_texts.line(1)), this);
    edit_control = new QLineEdit(gb);
    // The path can be changed only through the button, so the text always comes from program_.
    edit_control->setReadOnly(true);
    edit_control->setMinimumWidth(260);
    Button_select_file = new QPushButton(QStringLiteral("..."), gb);
    GLB_set_accessible_name(*Button_select_file, accessible_text::choose_sound_editor);
    auto* box_layout = new QHBoxLayout(gb);
    box_layout->setSpacing(0);
    box_layout->addWidget(edit_control);
    box_layout->addWidget(Button_select_file);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);
    connect(Button_select_file, &QPushButton::clicked, this,
            &TFrameSelectSoundEditorProgram::choose);
    fit(*this);
}

void TFrameSelectSoundEditorProgram::show_program()
{
    // Both copies start equal; choose works on program_ and leaves remembered_ alone, which is
    // what restore relies on.
    program_ = GLB_sound_editing_program();
    remembered_ = program_;
    edit_control->setText(path_to_qstring(program_));
    // In the font the dialog shows now.
    Button_select_file->setFixedSize(
        Button_select_file->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16,
        edit_control->sizeHint().height());
}

void TFrameSelectSoundEditorProgram::choose()
{
    // The text is refreshed only when a program was chosen; otherwise it stays as it was.
    if (choose_sound_editor(chooser_, sound_editor_frame_texts.line(1), program_))
        edit_control->setText(path_to_qstring(program_));
}

void TFrameSelectSoundEditorProgram::restore()
{
    // Written back without comparing, unlike the names, because a chosen program is already in the
    // settings file.
    program_ = remembered_;
    edit_control->setText(path_to_qstring(program_));
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, program_);
}

// --- The page.

TFrameSettings::TFrameSettings(const Tdata& collection, TProgramChooser& chooser,
                               TVolume_control_form* volume_control, QWidget* parent)
    : QWidget(parent)
{
    // The frames are made in the order in which frames lists them, which Qt also takes as the
    // default tab order.
    names = new TFrameNameSettings(this);
    threatened = new TFrameShowThreatenedStatuses(this);
    text_size = new TFrameTextSize(this);
    order = new TFrameSelectSystematicOrder(collection, this);
    // An explicit hide, which frames_bottom recognises, so a hidden frame takes no room in the
    // measured height.
    order->setVisible(order->needed());
    web_browser = new TFrameWebBrowserSettings(this);
    sound_editor = new TFrameSelectSoundEditorProgram(chooser, this);
    sound_editor->setVisible(GLB_edition().number != 109);
    output_device = new TFrameOutputDevice(this);
    // Without a volume window the pointer stays null, so show_for and frames test it before use.
    if (volume_control)
    {
        volume = new TFrameShowVolumeControl(*volume_control, this);
        fit(*volume);
    }
}

void TFrameSettings::show_for(TShowForm& view)
{
    const SHST_TShowStringsData& settings = view.engine().settings();
    names->show_for(view);
    threatened->show_flag(settings.show_threatened);
    text_size->show_size();
    order->show_order(settings.systematic_order);
    web_browser->show_settings(WEB_browser_settings());
    sound_editor->show_program();
    output_device->show_choice();
    if (volume)
        volume->Load();
    // Fitting comes after filling, since device names and the current font change what a frame
    // needs. place then works with the new sizes.
    for (QWidget* frame : frames())
        fit(*frame);
    place();
}

std::vector<QWidget*> TFrameSettings::frames() const
{
    // volume is added only when it exists, so callers can use every pointer in the result without
    // a test.
    std::vector<QWidget*> all{names,       threatened,   text_size,    order,
                              web_browser, sound_editor, output_device};
    if (volume)
        all.push_back(volume);
    return all;
}

void TFrameSettings::place()
{
    place_frames(frames(), size());
}

// Width and height depend on each other, so they are widened and measured in turns, and the page
// never shrinks below the given size. If the lowest frame ends at 420 on a page 400 high, bottom
// is 425, the height becomes 425 and the width is checked again. The loop stops once the frames
// fit, or after four rounds.
QSize TFrameSettings::needed_size(QSize page) const
{
    // A wider page may move frames into the second column, a taller one back into the first.
    for (int tries = 0; tries < 4; ++tries)
    {
        page.setWidth(std::max(page.width(), page_width_for_frames(frames(), page)));
        const int bottom = frames_bottom(frames(), page) + page_bottom_room;
        if (bottom <= page.height())
            break;
        page.setHeight(bottom);
    }
    return page;
}

void TFrameSettings::resizeEvent(QResizeEvent* event)
{
    // The column layout depends on the page size, so the frames are placed again after every
    // resize.
    QWidget::resizeEvent(event);
    place();
}

} // namespace velmora
