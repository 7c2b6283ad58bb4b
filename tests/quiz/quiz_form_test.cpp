// The quiz window over a small demo collection with short sound files: opened from the main
// window's File menu, a round plays a recording of one of the four species offered with the
// name hidden, a right and a wrong answer by the answer buttons move the species' boxes and are
// kept in the progress file, a typed name counts folded, hints give the family and then the
// first letters. Sounds play through the real players and the dummy sound output.

#include "data/collection.h"
#include "data/display_names.h"
#include "list/show_strings_data.h"
#include "platform/gui/qt_text.h"
#include "quiz/quiz_form.h"
#include "quiz/quiz_progress.h"
#include "shows/show_runner.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/show_steps.h"
#include "support/sound_bar_fixture.h"
#include "support/temporary_home.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <set>

namespace velmora::test
{
namespace
{

class QuizFormTest : public SoundBarWindowTest
{
  protected:
    QuizFormTest()
        : SoundBarWindowTest(
              [this](TChildFormContext& context)
              {
                  context.add_quiz_menu_item = [this](QMenu& menu, TChildForm& owner)
                  { QUIZ_add_menu_item(menu, owner, quiz_); };
              })
    {
        list().settings().visible->used_audio_cds.reset();
        std::set<const Tcutpart*> written;
        for (const auto& owned : data().all_species())
            for (Tcupaitem* item : own_items(*owned))
                if (item->recording->is_file && written.insert(item->recording).second)
                    write_sound(*item->recording, sound_length);
        GLB_media_resolver().forget();
    }
    ~QuizFormTest() override { delete form_.data(); }

    // "Quiz" of the File menu.
    TQuizForm& open_quiz()
    {
        auto* item = window_->findChild<QAction*>(QStringLiteral("quiz_menu_item"));
        EXPECT_TRUE(item && window_->file_menu->actions().contains(item));
        item->trigger();
        form_ = QUIZ_form_of(*window_);
        EXPECT_TRUE(form_ && QTest::qWaitForWindowExposed(form_.data()));
        return *form_;
    }
    const TQuizRound& round() const { return form_->session().round(); }
    int button_of(const Tspecies* species) const
    {
        const auto& offered = round().offered;
        return static_cast<int>(std::find(offered.begin(), offered.end(), species) -
                                offered.begin()) +
               1;
    }
    std::string key_of(const Tspecies& species) const { return species.unique_id_text; }
    QString name_of(const Tspecies& species)
    {
        return to_qstring(trimmed_species_display_name(species, list().settings().names()));
    }
    bool names_hidden()
    {
        const QString name = name_of(*round().species);
        return !form_->result_label()->text().contains(name) &&
               !form_->hint_label()->text().contains(name) && !form_->windowTitle().contains(name);
    }

    TemporaryHome home_;
    TShowRandom random_{5};
    TQuizContext quiz_{data(), random_, services_, QUIZ_progress_file(112)};
    QPointer<TQuizForm> form_;
};

TEST_F(QuizFormTest, TabReachesEveryControlOfTheQuizAndThePageListsItsKeys)
{
    TQuizForm& form = open_quiz();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const std::string& control : controls_tab_does_not_reach(form))
        ADD_FAILURE() << control;
    const std::string section = keys_page_section("quiz-window");
    ASSERT_FALSE(section.empty());
    for (const std::string& key : registered_keys_not_listed(form, section))
        ADD_FAILURE() << key;
}

TEST_F(QuizFormTest, ARoundPlaysAHiddenSpeciesAndTheAnswersMoveItsBox)
{
    TQuizForm& form = open_quiz();
    ASSERT_NE(round().species, nullptr);
    EXPECT_GE(form.session().chosen().size(), 4u);

    // The round: four species offered, the right one among them, its recording playing.
    ASSERT_EQ(round().offered.size(), 4u);
    EXPECT_LE(button_of(round().species), 4);
    ASSERT_NE(form.sound_bar(), nullptr);
    EXPECT_EQ(form.sound_bar()->item().species, round().species);
    EXPECT_TRUE(step_until(*form.sound_bar(), [&] { return form.sound_bar()->Position() > 0; }));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(form.answer_button(i)->isVisible() && form.answer_button(i)->isEnabled());
    EXPECT_TRUE(names_hidden());
    EXPECT_FALSE(form.next_button()->isEnabled());

    // A right answer by its button.
    const Tspecies* first = round().species;
    QTest::mouseClick(form.answer_button(button_of(first)), Qt::LeftButton);
    EXPECT_TRUE(round().answered && round().right);
    EXPECT_TRUE(form.result_label()->text().startsWith(to_qstring(QUIZ_text(12))));
    EXPECT_TRUE(form.result_label()->text().contains(name_of(*first)));
    EXPECT_EQ(form.session().boxes().box_of(key_of(*first)), 2);
    EXPECT_TRUE(form.next_button()->isEnabled());
    EXPECT_FALSE(form.answer_button(button_of(first) % 4 + 1)->isEnabled());
    EXPECT_TRUE(
        form.score_label()->text().contains(to_qstring(QUIZ_text(17)) + QStringLiteral(" 1")));

    // The next round on the user's key; a wrong answer by another button.
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_FALSE(round().answered);
    const Tspecies* second = round().species;
    EXPECT_NE(second, first);
    EXPECT_TRUE(form.result_label()->text().isEmpty());
    const int wrong_button = button_of(second) % 4 + 1;
    QTest::mouseClick(form.answer_button(wrong_button), Qt::LeftButton);
    EXPECT_TRUE(round().answered);
    EXPECT_FALSE(round().right);
    EXPECT_TRUE(form.result_label()->text().startsWith(to_qstring(QUIZ_text(13))));
    EXPECT_TRUE(form.result_label()->text().contains(name_of(*second)));
    EXPECT_EQ(form.session().boxes().box_of(key_of(*second)), 1);
    // A second click does not change the answer.
    QTest::mouseClick(form.answer_button(button_of(second)), Qt::LeftButton);
    EXPECT_EQ(form.session().boxes().rounds(), 2);

    // Both answers are kept in the progress file.
    const TQuizBoxes kept = QUIZ_read_progress(quiz_.progress_file);
    EXPECT_EQ(kept.rounds(), 2);
    EXPECT_EQ(kept.right_answers(), 1);
    EXPECT_EQ(kept.box_of(key_of(*first)), 2);
    EXPECT_EQ(kept.box_of(key_of(*second)), 1);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(QuizFormTest, ATypedNameCountsFoldedAndHintsGiveTheFamilyThenFirstLetters)
{
    TQuizForm& form = open_quiz();
    form.choose_answer_kind(TQuizAnswerKind::type_the_name);
    EXPECT_FALSE(form.answer_button(1)->isVisible());
    ASSERT_TRUE(form.name_edit()->isVisible());
    const Tspecies& species = *round().species;

    form.give_hint();
    const Tfamily& family = *species.family_in_order[GLB_first_order];
    const QString family_name =
        to_qstring(family.common_name.empty() ? family.scientific_name : family.common_name);
    EXPECT_TRUE(form.hint_label()->text().contains(family_name));
    EXPECT_FALSE(form.hint_label()->text().contains(to_qstring(QUIZ_text(16))));
    form.give_hint();
    EXPECT_TRUE(form.hint_label()->text().contains(to_qstring(QUIZ_text(16))));
    EXPECT_TRUE(names_hidden());

    // Completion offers the chosen species' names that hold what is typed.
    const QString scientific = to_qstring(species.scientific_name);
    QTest::keyClicks(form.name_edit(), scientific.left(4).toLower());
    EXPECT_TRUE(form.completions()->stringList().contains(scientific));

    // Return in the completion list hides it; the next Return answers.
    form.name_edit()->setText(scientific.toUpper() + QStringLiteral("  "));
    form.name_edit()->completer()->popup()->hide();
    QTest::keyClick(form.name_edit(), Qt::Key_Return);
    EXPECT_TRUE(round().answered && round().right);
    EXPECT_TRUE(form.result_label()->text().startsWith(to_qstring(QUIZ_text(12))));
    EXPECT_EQ(form.session().boxes().box_of(key_of(species)), 2);

    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_FALSE(round().answered);
    form.name_edit()->setText(QStringLiteral("no such bird"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("answer_button")),
                      Qt::LeftButton);
    EXPECT_TRUE(round().answered);
    EXPECT_FALSE(round().right);
}

} // namespace
} // namespace velmora::test
