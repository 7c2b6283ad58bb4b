#pragma once
// The quiz window: a stretch of a recording of a species plays through a sound bar while its
// name is hidden; the user picks one of four species or types a name, may ask for hints (the
// family, then the first letters), sees whether he was right and the species' name with its
// picture, the sonogram of the stretch that played and the recording's description, and starts
// the next round with a key. After the answer the stretch plays again, the first recording of
// the species the user answered plays beside it (Compare), or the main window's list goes to
// the species. What to learn (the species the main window shows, one family, a play list or a
// locality), which recordings play and how to answer are chosen at the top; the score line at
// the bottom counts the session's right answers of its rounds and the chosen species due and
// new, and Progress shows the species learned, due and weak and the confusions beside.

#include "data/visibility.h"
#include "quiz/quiz_session.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStringListModel;

namespace velmora
{

class TChildForm;
class TQuizProgressView;
class TSonogramPictures;
class TSonogramService;
class Tsound_bar;
struct TSoundBarServices;

// What every quiz window shares. Start-up owns it; it outlives the windows.
struct TQuizContext
{
    const Tdata& data;
    TShowRandom& random;
    const TSoundBarServices& sound_bars;
    // The progress file; empty: nothing is kept.
    std::string progress_file;
    // The sonograms of what played; none: the answer shows none.
    TSonogramService* sonograms = nullptr;
    // The drive or image the audio-CD recordings come from (may give an empty text).
    std::function<std::string()> cd_drive;
    // The day the answers are given on; empty: the machine's.
    TQuizToday today;
};

// The play lists the quiz offers: the files saved in the play lists' own folder, in name order,
// and the list the play list window has open.
std::vector<std::string> QUIZ_play_list_files();

// How the user answers.
enum class TQuizAnswerKind
{
    pick_one_of_four = 0,
    type_the_name = 1,
};

class TQuizForm final : public QWidget
{
  public:
    // The window lists what visible lets through (copied), with the names as names says.
    TQuizForm(TQuizContext& context, const TVisibleSpeciesAndRecordings& visible,
              const TNameSettings& names, QWidget* owner);
    ~TQuizForm() override;

    // Starts the first round (an empty quiz says so in the prompt).
    void start();
    // What to learn: the index among choices() (0 all the window's species).
    void choose_what_to_learn(int index);
    const std::vector<TQuizChoice>& choices() const { return choices_; }
    // Which recordings play: a quality level (1 class A, 2 A and B, 3 all), kept in the
    // settings; the choices are taken again.
    void choose_sound_quality(int level);
    void choose_answer_kind(TQuizAnswerKind kind);
    // The answer of a pick (1 to 4), of the typed name, a hint, the next round.
    void pick(int button);
    void answer_typed();
    void give_hint();
    void next_round();
    // After the answer: the stretch again; the first recording of the species answered beside;
    // the main window's list at the species asked (false when the list does not show it).
    void play_again();
    void compare();
    bool show_in_list();
    void show_progress(bool shown);

    const TQuizSession& session() const { return session_; }
    Tsound_bar* sound_bar() const { return sound_bar_.get(); }
    Tsound_bar* compare_bar() const { return compare_bar_.get(); }
    QPushButton* play_again_button() const { return play_again_; }
    QPushButton* compare_button() const { return compare_; }
    QPushButton* show_in_list_button() const { return show_in_list_; }
    QPushButton* progress_button() const { return progress_button_; }
    TQuizProgressView* progress_view() const { return progress_view_; }
    QPushButton* answer_button(int button) const;
    QLineEdit* name_edit() const { return name_edit_; }
    QPushButton* next_button() const { return next_button_; }
    QLabel* result_label() const { return result_; }
    QLabel* hint_label() const { return hint_; }
    QLabel* score_label() const { return score_; }
    QStringListModel* completions() const { return completions_; }
    QComboBox* what_to_learn_box() const { return what_to_learn_; }
    // The answer's species picture, sonogram, played stretch and description (hidden before).
    QWidget* reveal() const { return reveal_; }
    QLabel* picture_label() const { return picture_; }
    QLabel* sonogram_label() const { return sonogram_; }
    QLabel* played_label() const { return played_; }
    QLabel* description_label() const { return description_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void create_controls();
    QWidget* create_choice_row();
    QWidget* create_answer_rows();
    QWidget* create_reveal();
    QWidget* create_after_answer_row(QWidget* parent);
    void fill_progress_view();
    std::unique_ptr<Tsound_bar> make_bar(QWidget* place, const TDrawnRecording& recording);
    void fill_choices();
    QString choice_name(const TQuizChoice& choice) const;
    void show_round();
    void show_answer();
    void show_picture();
    void show_sonogram();
    void show_description();
    TQuizStretch played_stretch() const;
    void show_score();
    void update_completions(const QString& typed);
    void play_round_recording();
    std::string display_name(const Tspecies& species) const;

    TQuizContext& context_;
    TVisibleSpeciesAndRecordings visible_;
    TNameSettings names_;
    TQuizSession session_;
    TQuizAnswerKind answer_kind_ = TQuizAnswerKind::pick_one_of_four;
    std::vector<TQuizChoice> choices_;
    std::unique_ptr<Tsound_bar> sound_bar_;
    std::unique_ptr<Tsound_bar> compare_bar_;
    std::unique_ptr<TSonogramPictures> sonograms_;

    // Owned by the window as their parent.
    QComboBox* what_to_learn_ = nullptr;
    QComboBox* how_to_answer_ = nullptr;
    QComboBox* sound_quality_ = nullptr;
    QWidget* bar_place_ = nullptr;
    QLabel* prompt_ = nullptr;
    QWidget* pick_row_ = nullptr;
    std::array<QPushButton*, QUIZ_offered_species> answer_buttons_{};
    QWidget* type_row_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
    QStringListModel* completions_ = nullptr;
    QPushButton* answer_button_ = nullptr;
    QPushButton* hint_button_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* next_button_ = nullptr;
    QLabel* score_ = nullptr;
    QWidget* reveal_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* sonogram_ = nullptr;
    QLabel* played_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* play_again_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* show_in_list_ = nullptr;
    QWidget* compare_place_ = nullptr;
    QLabel* compare_label_ = nullptr;
    QPushButton* progress_button_ = nullptr;
    TQuizProgressView* progress_view_ = nullptr;
};

// "Quiz" in a main window's File menu, with its key: opens the window's quiz, or brings it to
// the front.
void QUIZ_add_menu_item(QMenu& file_menu, TChildForm& owner, TQuizContext& context);
// The quiz window of a main window, or none.
TQuizForm* QUIZ_form_of(TChildForm& owner);
// Opens the quiz of the main window's list (or brings it to the front) and starts a round.
TQuizForm* QUIZ_open(TChildForm& owner, TQuizContext& context);

// A line of the quiz's texts.
std::string QUIZ_text(int line);

} // namespace velmora
