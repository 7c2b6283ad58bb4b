/*
 * Runs the quiz window: draws a round from the session, plays its recording, takes an answer by
 * button, key or typed name, and then reveals picture, sonogram and description. The session holds
 * the round, the score and the schedule, and the handlers ask it whether the round is answered
 * before they act. next_round stops the old sounds, draws, and lets show_round reset the controls;
 * pick and answer_typed both end in show_answer, which frees the button for the next round.
 * QUIZ_open makes the window as a child of a list window and starts the first round once it is
 * shown.
 */
#include "quiz/quiz_form.h"

#include "big_picture/big_picture_form.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "pictures/jpeg_pictures.h"
#include "platform/gui/qt_text.h"
#include "playlists/play_list_form.h"
#include "quiz/quiz_choices.h"
#include "quiz/quiz_progress_view.h"
#include "sonogram/gui/sonogram_picture.h"
#include "sonogram/gui/sonogram_strip_pictures.h"
#include "sound/gui/sound_bar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace velmora
{

namespace
{

constexpr TTextSection quiz_texts("QUIZ");
// The show's words for its recordings of quality A, A and B, and all (lines 10 to 12).
constexpr TTextSection show_settings_texts("SHOW_SETTINGS_DB");
constexpr int first_quality_text = 10;
// Serves as the form's object name and as the key by which QUIZ_form_of finds an open quiz, so
// both must use this constant.
const QString form_name = QStringLiteral("TQuizForm");
// Room around the sound bar in its place, in pixels.
constexpr int bar_margin = 8;
// The answer's picture and sonogram, in pixels.
constexpr QSize picture_size(240, 180);
constexpr QSize sonogram_size(400, 120);
constexpr int progress_width = 260;

QString text(int line)
{
    return to_qstring(QUIZ_text(line));
}

QLabel* bold_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

bool is_play_list_file(const std::filesystem::path& path)
{
    // The extension is lowered before the comparison, so a file matches in whatever letter case it
    // was saved. PL_file_extension has to be lower case and without its dot.
    QString extension = path_to_qstring(path.extension().string()).toLower();
    return extension == QStringLiteral(".") + QString::fromLatin1(PL_file_extension);
}

} // namespace

std::string QUIZ_text(int line)
{
    return quiz_texts.line(line);
}

std::vector<std::string> QUIZ_play_list_files()
{
    std::vector<std::string> files;
    // The forms with an error code do not throw: if the folder cannot be opened, the loop does not
    // run. An error from is_regular_file skips only that entry, because increment sets the code
    // anew before the loop tests it.
    std::error_code error;
    std::filesystem::directory_iterator entry(PL_default_folder(), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        if (entry->is_regular_file(error) && is_play_list_file(entry->path()))
            files.push_back(entry->path().string());
    std::sort(files.begin(), files.end());
    // The play list last open may lie in another folder. It is added after the sorting, so it then
    // stands at the end.
    const std::string open = GLB_read_ini_string(PL_settings_section, PL_current_key, "");
    if (!open.empty() && std::find(files.begin(), files.end(), open) == files.end())
        files.push_back(open);
    return files;
}

TQuizForm::TQuizForm(TQuizContext& context, const TVisibleSpeciesAndRecordings& visible,
                     const TNameSettings& names, QWidget* owner)
    : QWidget(owner, Qt::Window), context_(context), visible_(context.data), names_(names),
      session_(context.data, visible_, context.random, context.progress_file, context.today)
{
    // The quiz works on its own copy, so later changes in the caller's object do not reach a
    // running quiz. The session was constructed before this copy, which is why the first choice is
    // made only afterwards.
    visible_.copy_from(visible);
    session_.choose({});
    setObjectName(form_name);
    setWindowTitle(text(2));
    // Without a sonogram source sonograms_ stays null, and each use of it tests for that.
    if (context_.sonograms)
    {
        sonograms_ = std::make_unique<TSonogramPictures>(*context_.sonograms, context_.cd_drive);
        // A sonogram can arrive before the answer or after the quiz has moved on. It is drawn only
        // if the round is answered and still has that recording; otherwise it would give the
        // answer away or replace the right picture.
        sonograms_->set_arrived(
            [this](const Tcupaitem& item)
            {
                if (session_.round().answered && session_.round().recording.item == &item)
                    show_sonogram();
            });
    }
    // The order matters: the choices need their combo box, and choosing the answer kind shows and
    // hides rows that must exist. No round is drawn yet; start does that.
    create_controls();
    fill_choices();
    choose_answer_kind(TQuizAnswerKind::pick_one_of_four);
}

TQuizForm::~TQuizForm()
{
    // The callback given to sonograms_ reads session_, so the pictures are released here, before
    // the members go in their own order. The sound stops first.
    sound_bar_.reset();
    sonograms_.reset();
}

// The quiz takes the stretching left column and the progress view a column to its right, which
// takes no room while hidden.
void TQuizForm::create_controls()
{
    auto* sides = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    sides->addLayout(layout, 1);
    layout->addWidget(create_choice_row());
    prompt_ = bold_label(this);
    prompt_->setObjectName(QStringLiteral("prompt"));
    layout->addWidget(prompt_);
    auto* bars = new QHBoxLayout;
    bar_place_ = new QWidget(this);
    bar_place_->setObjectName(QStringLiteral("bar_place"));
    bars->addWidget(bar_place_);
    // Compare's recording plays beside the round's, its species named above it.
    auto* compare_column = new QVBoxLayout;
    compare_label_ = new QLabel(this);
    compare_label_->setObjectName(QStringLiteral("compare_label"));
    compare_place_ = new QWidget(this);
    compare_place_->setObjectName(QStringLiteral("compare_place"));
    compare_column->addWidget(compare_label_);
    compare_column->addWidget(compare_place_);
    bars->addLayout(compare_column);
    bars->addStretch(1);
    layout->addLayout(bars);
    layout->addWidget(create_answer_rows());
    result_ = bold_label(this);
    result_->setObjectName(QStringLiteral("result"));
    result_->setWordWrap(true);
    layout->addWidget(result_);
    layout->addWidget(create_reveal());
    next_button_ = new QPushButton(text(11), this);
    next_button_->setObjectName(QStringLiteral("next_button"));
    connect(next_button_, &QPushButton::clicked, this, &TQuizForm::next_round);
    layout->addWidget(next_button_, 0, Qt::AlignRight);
    layout->addStretch(1);
    auto* bottom = new QHBoxLayout;
    score_ = new QLabel(this);
    score_->setObjectName(QStringLiteral("score"));
    progress_button_ = new QPushButton(text(28), this);
    progress_button_->setObjectName(QStringLiteral("progress_button"));
    progress_button_->setCheckable(true);
    // toggled also fires when the code sets the button, so show_progress must bear being called
    // from within itself.
    connect(progress_button_, &QPushButton::toggled, this, &TQuizForm::show_progress);
    bottom->addWidget(score_, 1);
    bottom->addWidget(progress_button_);
    layout->addLayout(bottom);
    // The view asks the form for each name, so both show a species under the same naming settings.
    progress_view_ = new TQuizProgressView(
        [this](const Tspecies& species) { return to_qstring(display_name(species)); }, this);
    progress_view_->setMinimumWidth(progress_width);
    progress_view_->hide();
    sides->addWidget(progress_view_);
}

QWidget* TQuizForm::create_choice_row()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    what_to_learn_ = new QComboBox(row);
    what_to_learn_->setObjectName(QStringLiteral("what_to_learn"));
    // Long names of play lists and localities do not widen the window.
    what_to_learn_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    what_to_learn_->setMinimumContentsLength(26);
    sound_quality_ = new QComboBox(row);
    sound_quality_->setObjectName(QStringLiteral("sound_quality"));
    for (int level = quality_level::best; level <= quality_level::all; ++level)
        sound_quality_->addItem(
            to_qstring(show_settings_texts.line(first_quality_text + level - quality_level::best)));
    sound_quality_->setCurrentIndex(session_.quality() - quality_level::best);
    how_to_answer_ = new QComboBox(row);
    how_to_answer_->setObjectName(QStringLiteral("how_to_answer"));
    // The order of these items must match the values of TQuizAnswerKind, since the index is cast
    // to it and back.
    how_to_answer_->addItems({text(6), text(7)});
    auto* learn_label = new QLabel(text(3), row);
    learn_label->setBuddy(what_to_learn_);
    auto* answer_label = new QLabel(text(5), row);
    answer_label->setBuddy(how_to_answer_);
    auto* quality_label = new QLabel(text(25), row);
    quality_label->setBuddy(sound_quality_);
    layout->addWidget(learn_label);
    layout->addWidget(what_to_learn_, 1);
    layout->addWidget(quality_label);
    layout->addWidget(sound_quality_);
    layout->addWidget(answer_label);
    layout->addWidget(how_to_answer_);
    // activated fires only when the user chooses, not on setCurrentIndex, so the code can set
    // these boxes without starting a round.
    connect(what_to_learn_, &QComboBox::activated, this, &TQuizForm::choose_what_to_learn);
    connect(sound_quality_, &QComboBox::activated, this,
            [this](int index) { choose_sound_quality(index + quality_level::best); });
    connect(how_to_answer_, &QComboBox::activated, this,
            [this](int index) { choose_answer_kind(static_cast<TQuizAnswerKind>(index)); });
    return row;
}

QWidget* TQuizForm::create_answer_rows()
{
    auto* rows = new QWidget(this);
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);

    pick_row_ = new QWidget(rows);
    auto* grid = new QGridLayout(pick_row_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Two buttons to a row: the third, with i = 2, goes to row 1, column 0. Buttons are numbered
    // from 1 outside this loop, from 0 in the array.
    for (int i = 0; i < QUIZ_offered_species; ++i)
    {
        auto* button = new QPushButton(pick_row_);
        button->setObjectName(QStringLiteral("answer_button_%1").arg(i + 1));
        button->setMinimumHeight(2 * button->sizeHint().height());
        // The button knows only its number. Which species that means is looked up in the current
        // round at the click, so the buttons can be reused for each round.
        connect(button, &QPushButton::clicked, this, [this, i] { pick(i + 1); });
        grid->addWidget(button, i / 2, i % 2);
        answer_buttons_[static_cast<std::size_t>(i)] = button;
    }
    layout->addWidget(pick_row_);

    type_row_ = new QWidget(rows);
    auto* typed = new QHBoxLayout(type_row_);
    typed->setContentsMargins(0, 0, 0, 0);
    name_edit_ = new QLineEdit(type_row_);
    name_edit_->setObjectName(QStringLiteral("name_edit"));
    completions_ = new QStringListModel(this);
    auto* completer = new QCompleter(completions_, name_edit_);
    // The list is already what the typed text folds to; the completer only shows it.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    name_edit_->setCompleter(completer);
    connect(name_edit_, &QLineEdit::textEdited, this, &TQuizForm::update_completions);
    // Return answers; it goes no further, where it would start the next round at once.
    name_edit_->installEventFilter(this);
    // A name chosen from the list is the answer.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name)
            {
                // The text must be set first, because answer_typed reads the edit and not this
                // name.
                name_edit_->setText(name);
                answer_typed();
            });
    answer_button_ = new QPushButton(text(9), type_row_);
    answer_button_->setObjectName(QStringLiteral("answer_button"));
    connect(answer_button_, &QPushButton::clicked, this, &TQuizForm::answer_typed);
    typed->addWidget(name_edit_, 1);
    typed->addWidget(answer_button_);
    layout->addWidget(type_row_);

    auto* hint_row = new QWidget(rows);
    auto* hints = new QHBoxLayout(hint_row);
    hints->setContentsMargins(0, 0, 0, 0);
    hint_button_ = new QPushButton(text(10), hint_row);
    hint_button_->setObjectName(QStringLiteral("hint_button"));
    connect(hint_button_, &QPushButton::clicked, this, &TQuizForm::give_hint);
    hint_ = new QLabel(hint_row);
    hint_->setObjectName(QStringLiteral("hint"));
    hints->addWidget(hint_button_);
    hints->addWidget(hint_, 1);
    layout->addWidget(hint_row);
    return rows;
}

QWidget* TQuizForm::create_reveal()
{
    reveal_ = new QWidget(this);
    reveal_->setObjectName(QStringLiteral("reveal"));
    auto* layout = new QHBoxLayout(reveal_);
    layout->setContentsMargins(0, 0, 0, 0);
    picture_ = new QLabel(reveal_);
    picture_->setObjectName(QStringLiteral("picture"));
    // A fixed size keeps the layout still whatever the picture's own shape.
    picture_->setFixedSize(picture_size);
    picture_->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    sonogram_ = new QLabel(reveal_);
    sonogram_->setObjectName(QStringLiteral("sonogram"));
    // show_sonogram fits the stretch to this same width, so label and picture must share the
    // constant.
    sonogram_->setFixedSize(sonogram_size);
    sonogram_->setAlignment(Qt::AlignCenter);
    sonogram_->setFrameShape(QFrame::StyledPanel);
    played_ = new QLabel(reveal_);
    played_->setObjectName(QStringLiteral("played"));
    description_ = new QLabel(reveal_);
    description_->setObjectName(QStringLiteral("description"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(create_after_answer_row(reveal_));
    column->addWidget(sonogram_);
    column->addWidget(played_);
    column->addWidget(description_, 1);
    layout->addLayout(column, 1);
    reveal_->hide();
    return reveal_;
}

QWidget* TQuizForm::create_after_answer_row(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    play_again_ = new QPushButton(text(34), row);
    play_again_->setObjectName(QStringLiteral("play_again_button"));
    compare_ = new QPushButton(text(35), row);
    compare_->setObjectName(QStringLiteral("compare_button"));
    show_in_list_ = new QPushButton(text(36), row);
    show_in_list_->setObjectName(QStringLiteral("show_in_list_button"));
    connect(play_again_, &QPushButton::clicked, this, &TQuizForm::play_again);
    connect(compare_, &QPushButton::clicked, this, &TQuizForm::compare);
    connect(show_in_list_, &QPushButton::clicked, this, &TQuizForm::show_in_list);
    layout->addWidget(play_again_);
    layout->addWidget(compare_);
    layout->addWidget(show_in_list_);
    layout->addStretch(1);
    return row;
}

// Rebuilds the list and finds the former choice in it again by its values, as its position may
// have changed. If it is gone, the first entry takes its place.
void TQuizForm::fill_choices()
{
    const TQuizChoice now = session_.choice();
    choices_ = session_.choices(QUIZ_play_list_files());
    what_to_learn_->clear();
    int kept = 0;
    for (std::size_t i = 0; i < choices_.size(); ++i)
    {
        const TQuizChoice& choice = choices_[i];
        what_to_learn_->addItem(choice_name(choice));
        // The kind alone does not tell two families or two play lists apart, so each field is
        // compared.
        if (choice.kind == now.kind && choice.family == now.family &&
            choice.locality == now.locality && choice.play_list == now.play_list)
            kept = static_cast<int>(i);
    }
    what_to_learn_->setCurrentIndex(kept);
    // Handed back even if nothing changed, so that box and session agree when the former choice
    // has gone.
    session_.choose(choices_[static_cast<std::size_t>(kept)]);
}

QString TQuizForm::choice_name(const TQuizChoice& choice) const
{
    switch (choice.kind)
    {
    case TQuizChoiceKind::family:
        // A family without a common name is shown by its scientific one.
        return to_qstring(choice.family->common_name.empty() ? choice.family->scientific_name
                                                             : choice.family->common_name);
    case TQuizChoiceKind::play_list:
        // Only the file's name without folder and extension is shown: "lists/Owls.txt" would give
        // "Owls".
        return text(23) + path_to_qstring(std::filesystem::path(choice.play_list).stem().string());
    case TQuizChoiceKind::locality:
        return text(24) + to_qstring(locality_text(*choice.locality));
    case TQuizChoiceKind::window:
        break;
    }
    return text(4);
}

// Buttons are counted from 1, as in pick; a number outside the range gives null.
QPushButton* TQuizForm::answer_button(int button) const
{
    return button >= 1 && button <= QUIZ_offered_species
               ? answer_buttons_[static_cast<std::size_t>(button - 1)]
               : nullptr;
}

std::string TQuizForm::display_name(const Tspecies& species) const
{
    return trimmed_species_display_name(species, names_);
}

// Kept apart from the constructor so that the window can be shown before the first recording
// plays.
void TQuizForm::start()
{
    next_round();
}

void TQuizForm::choose_what_to_learn(int index)
{
    // An index outside the list, such as -1 from an empty box, falls back to the first choice.
    if (index < 0 || index >= static_cast<int>(choices_.size()))
        index = 0;
    if (what_to_learn_->currentIndex() != index)
        what_to_learn_->setCurrentIndex(index);
    session_.choose(choices_[static_cast<std::size_t>(index)]);
    // The new choice takes effect at once: the running round is replaced even if it is unanswered.
    next_round();
}

void TQuizForm::choose_sound_quality(int level)
{
    session_.set_quality(level);
    // The box follows the level the session reports, not the one asked for.
    if (sound_quality_->currentIndex() != session_.quality() - quality_level::best)
        sound_quality_->setCurrentIndex(session_.quality() - quality_level::best);
    // The choices are asked for again under the new quality, and before the round is drawn from
    // them.
    fill_choices();
    next_round();
}

// Changes only how the current round is answered. The species and its recording stay, and both
// rows are always prepared, so switching in mid-round needs no new one.
void TQuizForm::choose_answer_kind(TQuizAnswerKind kind)
{
    answer_kind_ = kind;
    if (how_to_answer_->currentIndex() != static_cast<int>(kind))
        how_to_answer_->setCurrentIndex(static_cast<int>(kind));
    pick_row_->setVisible(kind == TQuizAnswerKind::pick_one_of_four);
    type_row_->setVisible(kind == TQuizAnswerKind::type_the_name);
    if (kind == TQuizAnswerKind::type_the_name && !session_.round().answered)
        name_edit_->setFocus();
}

void TQuizForm::next_round()
{
    // Both sounds stop before the session moves on, so nothing of the old round is heard or shown
    // with the new one.
    sound_bar_.reset();
    compare_bar_.reset();
    compare_label_->clear();
    session_.next_round();
    // The answer's sonogram is computed while the round plays; only the round's is kept.
    if (const Tcupaitem* item = session_.round().recording.item; sonograms_ && item)
    {
        sonograms_->keep_only({item});
        // The result is dropped on purpose: this call only asks for the sonogram early, and
        // show_sonogram fetches it after the answer.
        sonograms_->sonogram(*item);
    }
    // The controls are reset first, so the recording starts with its own round on display.
    show_round();
    play_round_recording();
}

std::unique_ptr<Tsound_bar> TQuizForm::make_bar(QWidget* place, const TDrawnRecording& recording)
{
    TSoundBarSetup setup;
    setup.parent = place;
    setup.key_target = this;
    setup.item = recording.item;
    setup.recording_number = recording.number;
    auto bar = std::make_unique<Tsound_bar>(setup, context_.sound_bars);
    // The bar's text stands above it and needs its own height. With a text 16 high and a bar 100
    // high the place is at least 100 + 16 + 2 * 8 = 132 high, and the bar starts at 16 + 8 = 24.
    place->setMinimumSize(bar->width() + 2 * bar_margin,
                          bar->height() + bar->text_height() + 2 * bar_margin);
    bar->MoveTo(bar_margin, bar->text_height() + bar_margin);
    // The quiz has no list to carry the bar's keys: Tab reaches its button, Space presses it.
    bar->button()->setFocusPolicy(Qt::StrongFocus);
    bar->show();
    return bar;
}

void TQuizForm::play_round_recording()
{
    const TQuizRound& round = session_.round();
    // A round without a recording leaves sound_bar_ empty, as next_round has already released the
    // old one; play_again tests for that.
    if (!round.recording.item)
        return;
    sound_bar_ = make_bar(bar_place_, round.recording);
    sound_bar_->play_stretch(round.stretch.from_ms, round.stretch.to_ms);
    // repaint draws the button at once instead of waiting for the event loop.
    sound_bar_->button()->repaint();
}

// Works only after the answer, and repeats the stretch show_sonogram draws, since both take it
// from played_stretch.
void TQuizForm::play_again()
{
    if (!session_.round().answered || !sound_bar_)
        return;
    const TQuizStretch stretch = played_stretch();
    sound_bar_->play_stretch(stretch.from_ms, stretch.to_ms);
}

void TQuizForm::compare()
{
    const TQuizRound& round = session_.round();
    // There is something to compare only after a wrong answer that stands for a species.
    if (!round.answered || !round.answered_as || round.answered_as == round.species)
        return;
    const TDrawnRecording first = session_.first_recording(*round.answered_as);
    if (!first.item)
        return;
    // One recording sounds at a time: the round's stops while the other plays.
    compare_bar_ = make_bar(compare_place_, first);
    compare_label_->setText(text(37).arg(to_qstring(display_name(*round.answered_as))));
    compare_bar_->Toggle();
}

// Moves the list to the round's species and brings its window forward; false leaves the windows as
// they are.
bool TQuizForm::show_in_list()
{
    auto* owner = dynamic_cast<TChildForm*>(parentWidget());
    TShowForm* view = owner ? owner->list_view() : nullptr;
    const Tspecies* species = session_.round().species;
    // go_to_species stands last because it acts on the list: it runs only when the list is filled
    // and the round answered, so the list cannot betray a running round.
    if (!view || !view->is_filled() || !species || !session_.round().answered ||
        !view->go_to_species(*species))
        return false;
    owner->raise();
    owner->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

void TQuizForm::show_progress(bool shown)
{
    // Keeps the button in step when this is called from code. setChecked comes back here through
    // toggled; the inner call finds the button already right and ends the recursion.
    if (progress_button_->isChecked() != shown)
        progress_button_->setChecked(shown);
    // Filled before it is shown, because show_score leaves a hidden view out of date.
    if (shown)
        fill_progress_view();
    progress_view_->setVisible(shown);
}

void TQuizForm::fill_progress_view()
{
    // The empty choice is the one the constructor starts with, so the view gets its species beside
    // those now chosen.
    progress_view_->show_lists(QUIZ_progress_lists(session_.progress(), session_.chosen(),
                                                   session_.species_of({}), session_.today(),
                                                   &TQuizSession::key_of));
}

TQuizStretch TQuizForm::played_stretch() const
{
    // The bar's stretch wins over the round's if the two differ, so the sonogram and the times
    // shown fit what the bar has.
    if (sound_bar_ && sound_bar_->stretch())
        return {sound_bar_->stretch()->from_ms, sound_bar_->stretch()->to_ms};
    return session_.round().stretch;
}

// Puts every control back to its state before an answer, undoing what pick and show_answer
// changed. It also copes with a round that has no species: the prompt says so and nothing can be
// answered.
void TQuizForm::show_round()
{
    const TQuizRound& round = session_.round();
    prompt_->setText(round.species ? text(8) : text(21));
    for (int i = 0; i < QUIZ_offered_species; ++i)
    {
        QPushButton* button = answer_buttons_[static_cast<std::size_t>(i)];
        // A round may offer fewer species than there are buttons; the rest are hidden.
        const bool offered = i < static_cast<int>(round.offered.size());
        button->setVisible(offered);
        button->setEnabled(true);
        button->setStyleSheet({});
        // The number becomes the access key, so Alt+2 presses the second button. It is filled in
        // before the name is appended, so a percent sign in a name is not taken for a place.
        if (offered)
            button->setText(QStringLiteral("&%1  ").arg(i + 1) +
                            to_qstring(display_name(*round.offered[static_cast<std::size_t>(i)])));
    }
    name_edit_->clear();
    name_edit_->setEnabled(round.species != nullptr);
    answer_button_->setEnabled(round.species != nullptr);
    hint_button_->setEnabled(round.species != nullptr);
    // Clearing the edit from code does not emit textEdited, so the old completions have to be
    // removed here.
    update_completions({});
    hint_->clear();
    result_->clear();
    reveal_->hide();
    next_button_->setEnabled(false);
    show_score();
    if (answer_kind_ == TQuizAnswerKind::type_the_name)
        name_edit_->setFocus();
    else if (round.species)
        answer_buttons_[0]->setFocus();
}

void TQuizForm::pick(int button)
{
    const TQuizRound& round = session_.round();
    // The limit is the number of species offered, not of buttons, so key 4 does nothing in a round
    // of three.
    if (round.answered || button < 1 || button > static_cast<int>(round.offered.size()))
        return;
    session_.answer(*round.offered[static_cast<std::size_t>(button - 1)]);
    // round.right has its meaning only after session_.answer. A wrong pick turns red until
    // show_round clears the style; the right button stands out because show_answer leaves it alone
    // enabled.
    answer_buttons_[static_cast<std::size_t>(button - 1)]->setStyleSheet(
        round.right ? QString() : QStringLiteral("QPushButton { color: #b00000; }"));
    show_answer();
}

void TQuizForm::answer_typed()
{
    // Return, the button and the completion list all lead here, and the first to arrive answers; a
    // further call for the same round does nothing.
    if (session_.round().answered || !session_.round().species)
        return;
    // An empty text is not held back: it goes to the session as an answer like any other.
    session_.answer_typed(from_qstring(name_edit_->text()));
    show_answer();
}

void TQuizForm::give_hint()
{
    const TQuizRound& round = session_.round();
    if (!round.species)
        return;
    // The session decides how far the hints have gone. The family is shown with each hint, and the
    // first letters join it once the session returns first_letters.
    const TQuizHint given = session_.hint();
    const Tfamily* family = round.species->family_in_order[GLB_first_order];
    std::string shown;
    // Without a family this part is left out, and the first hint may show nothing.
    if (family)
        shown = QUIZ_text(15) +
                (family->common_name.empty() ? family->scientific_name : family->common_name);
    if (given == TQuizHint::first_letters)
    {
        // The letters come from the name that stands first under the naming settings, or from the
        // scientific name if that is empty. A first name "Blackbird" gives "Bla".
        const TNamePlaces places =
            name_places(names_, round.species->scientific_name, round.species->common_name);
        const std::string first =
            name_of_kind(places.first, round.species->scientific_name, round.species->common_name);
        shown += "   " + QUIZ_text(16) + "\"" +
                 QUIZ_first_letters(first.empty() ? round.species->scientific_name : first) + "\"";
    }
    hint_->setText(to_qstring(shown));
}

// Both ways of answering end here, after the session has judged the answer. The round must have a
// species.
void TQuizForm::show_answer()
{
    const TQuizRound& round = session_.round();
    result_->setText(to_qstring((round.right ? QUIZ_text(12) : QUIZ_text(13)) + "  " +
                                QUIZ_text(14) + display_name(*round.species)));
    result_->setStyleSheet(round.right ? QStringLiteral("color: #007000;")
                                       : QStringLiteral("color: #b00000;"));
    // The right species' button stays enabled to stand out; a click on it does nothing, as pick
    // tests for an answered round.
    for (int i = 0; i < static_cast<int>(round.offered.size()); ++i)
    {
        QPushButton* button = answer_buttons_[static_cast<std::size_t>(i)];
        button->setEnabled(round.offered[static_cast<std::size_t>(i)] == round.species);
    }
    name_edit_->setEnabled(false);
    answer_button_->setEnabled(false);
    hint_button_->setEnabled(false);
    // Must be enabled before it takes the focus below, which a disabled button cannot have. With
    // the focus there, the keyboard leads straight to the next round.
    next_button_->setEnabled(true);
    next_button_->setDefault(true);
    // The same conditions as in compare, so the button is offered only when it would play
    // something.
    compare_->setEnabled(round.answered_as && round.answered_as != round.species &&
                         session_.first_recording(*round.answered_as).item);
    next_button_->setFocus();
    // The parts are filled while reveal_ is still hidden, so the old round's picture does not show
    // first.
    show_picture();
    show_sonogram();
    show_description();
    reveal_->show();
    show_score();
}

void TQuizForm::show_picture()
{
    picture_->clear();
    const Tbig_picture* first = session_.round().species->first_picture;
    // A species without a picture, a file not found and a file that cannot be loaded all end in no
    // image, and the label is hidden.
    const TLookup found = first ? find_media_file(big_picture_relative_path(*first)) : TLookup{};
    const std::optional<QImage> image =
        found.found() ? load_jpeg_file(found.path, picture_size) : std::nullopt;
    // Fitted into the space with its proportions kept: 800 by 400 becomes 240 by 120.
    if (image)
        picture_->setPixmap(QPixmap::fromImage(
            image->scaled(picture_size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture_->setVisible(image.has_value());
}

// Runs at the answer and again from the arrival callback, so it must cope with a sonogram that is
// not there yet.
void TQuizForm::show_sonogram()
{
    const TQuizRound& round = session_.round();
    const std::shared_ptr<const TSonogram> sonogram =
        sonograms_ && round.recording.item ? sonograms_->sonogram(*round.recording.item) : nullptr;
    // The label stays visible while a sonogram can still come, and disappears once it is known to
    // be missing.
    sonogram_->setVisible(sonograms_ && round.recording.item &&
                          !sonograms_->missing(*round.recording.item));
    const TQuizStretch stretch = played_stretch();
    played_->setText(text(27).arg(
        to_qstring(SB_seconds_text(SB_tenths(stretch.from_ms), 1)),
        to_qstring(SB_seconds_text(SB_tenths(stretch.to_ms), 1)),
        to_qstring(SB_seconds_text(SB_tenths(round.recording.item->recording->length_ms), 1))));
    // A text holds the place until the sonogram arrives. A column width of zero or less would
    // spoil the divisions below and is treated the same way.
    if (!sonogram || sonogram->seconds_per_column <= 0)
    {
        sonogram_->setText(text(26));
        return;
    }
    const TSonogramViewSettings settings = TSonogramViewSettings::read();
    TSonogramStretch shown;
    // With 0.01 seconds per column, a stretch from 2000 to 10000 ms starts at column 200 and spans
    // 800 columns, which on 400 pixels makes 2 columns per pixel.
    shown.first_column = stretch.from_ms / 1000.0 / sonogram->seconds_per_column;
    shown.columns_per_pixel = (stretch.to_ms - stretch.from_ms) / 1000.0 /
                              sonogram->seconds_per_column / sonogram_size.width();
    // The setting is in kHz and depends on the species; the picture wants Hz.
    shown.high_hz = settings.strip_khz(round.species) * 1000.0;
    sonogram_->setPixmap(QPixmap::fromImage(
        SONV_picture(*sonogram, shown, sonogram_size, SONV_colour_table(settings))));
}

void TQuizForm::show_description()
{
    description_->clear();
    auto* owner = dynamic_cast<TChildForm*>(parentWidget());
    const TShowForm* view = owner ? owner->list_view() : nullptr;
    const Tcupaitem* item = session_.round().recording.item;
    // The text comes from the owner's list, so without one the description stays empty.
    if (!view || !item)
        return;
    // The parts the recording lacks leave empty lines in the comment; they are left out.
    const QStringList lines = to_qstring(view->engine().describe_recording(*item).comment)
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    description_->setText(lines.join(QLatin1Char('\n')));
}

void TQuizForm::show_score()
{
    const TQuizScore& score = session_.score();
    int due = 0;
    int fresh = 0;
    for (const Tspecies* species : session_.chosen())
    {
        // A species without a card counts as new, one whose card is due today as due, and one due
        // later as neither. Of 10 species with 4 new and 3 due, the other 3 do not appear in the
        // line.
        const TQuizCard* card = session_.schedule().card_of(TQuizSession::key_of(*species));
        fresh += card ? 0 : 1;
        due += card && TQuizSchedule::is_due(*card, session_.today()) ? 1 : 0;
    }
    QString line = text(38).arg(score.right).arg(score.asked) + QStringLiteral("   ") +
                   text(39).arg(due) + QStringLiteral("   ") + text(20) +
                   QStringLiteral(" %1").arg(fresh);
    // Tells the user when the session reports its progress as not saved.
    if (!session_.saved())
        line += QStringLiteral("   (") + text(22) + QStringLiteral(")");
    score_->setText(line);
    // A hidden view is skipped; show_progress fills it on opening.
    if (progress_view_->isVisible())
        fill_progress_view();
}

// Rebuilds the list from the names of the chosen species at each edit, so it always fits the
// current choice.
void TQuizForm::update_completions(const QString& typed)
{
    std::vector<std::string> names;
    for (const Tspecies* species : session_.chosen())
        for (std::string& name : QUIZ_names_of(*species))
            names.push_back(std::move(name));
    QStringList shown;
    // Blank input must be stopped here, because QUIZ_completions gives every name for an empty
    // text.
    if (!typed.trimmed().isEmpty())
        for (const std::string& name : QUIZ_completions(names, from_qstring(typed)))
            shown.append(to_qstring(name));
    // Two species can share one of their other names, which would then be listed twice.
    shown.removeDuplicates();
    shown.sort(Qt::CaseInsensitive);
    completions_->setStringList(shown);
}

// Gets the keys the focused control did not use. After an answer the keys for going on count,
// before it the digits; any other key but Escape goes to the base class.
void TQuizForm::keyPressEvent(QKeyEvent* event)
{
    const TQuizRound& round = session_.round();
    const int key = event->key();
    if (round.answered &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_N))
        next_round();
    else if (!round.answered && answer_kind_ == TQuizAnswerKind::pick_one_of_four &&
             key >= Qt::Key_1 && key <= Qt::Key_4)
        pick(key - Qt::Key_1 + 1);
    else if (key == Qt::Key_Escape)
        close();
    else
    {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool TQuizForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == name_edit_ && event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
        {
            answer_typed();
            // True ends the key here even when answer_typed declines it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQuizForm::closeEvent(QCloseEvent* event)
{
    // The recording stops with its window.
    sound_bar_.reset();
    QWidget::closeEvent(event);
}

// --- The menu item and opening.

TQuizForm* QUIZ_form_of(TChildForm& owner)
{
    // Only direct children are searched, so each list window finds its own quiz; null when none is
    // open.
    return owner.findChild<TQuizForm*>(form_name, Qt::FindDirectChildrenOnly);
}

TQuizForm* QUIZ_open(TChildForm& owner, TQuizContext& context)
{
    // One quiz per list window: an open one comes forward with its round unchanged.
    if (TQuizForm* open = QUIZ_form_of(owner))
    {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const TShowForm* view = owner.list_view();
    if (!view)
        return nullptr;
    const SHST_TShowStringsData& settings = view->engine().settings();
    auto* form = new TQuizForm(context, *settings.visible, settings.names(), &owner);
    // Closing deletes the form, so QUIZ_form_of no longer finds it and the next opening builds a
    // new quiz.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->resize(840, 600);
    // Shown before the start, so that the first recording does not play without a window.
    form->show();
    form->start();
    return form;
}

void QUIZ_add_menu_item(QMenu& file_menu, TChildForm& owner, TQuizContext& context)
{
    auto* item = new QAction(text(1) + QStringLiteral("...\tCtrl+Shift+Q"), &owner);
    item->setObjectName(QStringLiteral("quiz_menu_item"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q));
    file_menu.addAction(item);
    // context is held by reference and must live as long as the menu item; the owner owns the
    // item, and the connection ends with the owner.
    QObject::connect(item, &QAction::triggered, &owner,
                     [&owner, &context] { QUIZ_open(owner, context); });
}

} // namespace velmora
