// The quiz window over a small demo collection with short sound files: opened from the main
// window's File menu, a round plays a recording of one of the four species offered with the
// name hidden, a right and a wrong answer by the answer buttons are scheduled and
// kept in the progress file, a typed name counts folded, hints give the family and then the
// first letters. A play list or a locality narrows what is asked, only the allowed quality
// classes play, a longer recording plays a random stretch, and the answer shows the picture,
// the sonogram of the stretch and the description. Sounds play through the real players and the
// dummy sound output; sonograms are computed by a service of the test's own.

#include "big_picture/big_picture_form.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "platform/gui/qt_text.h"
#include "playlists/play_list_file.h"
#include "playlists/play_list_form.h"
#include "quiz/quiz_choices.h"
#include "quiz/quiz_form.h"
#include "quiz/quiz_progress.h"
#include "quiz/quiz_progress_view.h"
#include "search/search_folding.h"
#include "shows/show_runner.h"
#include "sonogram/gui/sonogram_strip_pictures.h"
#include "support/keyboard_reach.h"
#include "support/keys_page.h"
#include "support/show_steps.h"
#include "support/sound_bar_fixture.h"
#include "support/temporary_home.h"
#include "writers/jpeg_writer.h"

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
#include <QTreeWidget>
#include <fstream>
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
    const TQuizCard* card_of(const Tspecies& species) const
    {
        return form_->session().schedule().card_of(key_of(species));
    }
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

    // The window's species that have a recording the quiz can play.
    std::vector<Tspecies*> window_species()
    {
        return TQuizSession(data(), *list().settings().visible, random_, {}).species_of({});
    }
    // The own recordings of the species that play (files; the CDs are not owned).
    static std::vector<Tcupaitem*> playable_items(const Tspecies& species)
    {
        std::vector<Tcupaitem*> items;
        for (Tcupaitem* item : own_items(species))
            if (item->recording->is_file)
                items.push_back(item);
        return items;
    }
    // A play list saved in the play lists' folder, of the given recordings.
    std::string save_play_list(const std::string& name, const std::vector<Tcupaitem*>& items)
    {
        std::filesystem::create_directories(PL_default_folder());
        const std::string path = PL_default_folder() + "/" + name + ".pl";
        TPlayListContents contents;
        for (Tcupaitem* item : items)
            contents.rows.push_back({item, 1, 1});
        EXPECT_TRUE(PL_write_file(path, contents));
        return path;
    }
    int choice_index(const std::function<bool(const TQuizChoice&)>& wanted) const
    {
        const auto& choices = form_->choices();
        const auto found = std::find_if(choices.begin(), choices.end(), wanted);
        return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
    }
    // The species asked in the given number of rounds, each answered right by its button.
    std::set<const Tspecies*> asked_in_rounds(int rounds,
                                              const std::function<void(const TQuizRound&)>& check)
    {
        std::set<const Tspecies*> asked;
        for (int i = 0; i < rounds && round().species; ++i)
        {
            asked.insert(round().species);
            check(round());
            form_->pick(button_of(round().species));
            form_->next_round();
        }
        return asked;
    }

    TemporaryHome home_;
    TShowRandom random_{5};
    TSonogramService sonogram_service_{TSonogramServiceOptions{1, std::size_t{64} << 20, {}, {}}};
    TSonogramDelivery delivery_{sonogram_service_};
    int today_ = 20000;
    TQuizContext quiz_{
        data(), random_, services_, QUIZ_progress_file(112), &sonogram_service_, {}, [this] {
            return today_;
        }};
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

TEST_F(QuizFormTest, ARoundPlaysAHiddenSpeciesAndTheAnswersAreScheduled)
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
    ASSERT_NE(card_of(*first), nullptr);
    EXPECT_EQ(card_of(*first)->repetitions, 1);
    EXPECT_EQ(card_of(*first)->due_day, today_ + 1);
    EXPECT_TRUE(form.next_button()->isEnabled());
    EXPECT_FALSE(form.answer_button(button_of(first) % 4 + 1)->isEnabled());
    ASSERT_FALSE(QUIZ_text(38).empty());
    EXPECT_TRUE(form.score_label()->text().contains(to_qstring(QUIZ_text(38)).arg(1).arg(1)))
        << form.score_label()->text().toStdString();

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
    ASSERT_NE(card_of(*second), nullptr);
    EXPECT_EQ(card_of(*second)->repetitions, 0);
    EXPECT_EQ(card_of(*second)->last_grade, 2);
    // A second click does not change the answer.
    QTest::mouseClick(form.answer_button(button_of(second)), Qt::LeftButton);
    EXPECT_EQ(form.session().schedule().rounds(), 2);

    // Both answers are kept in the progress file.
    const TQuizSchedule kept = QUIZ_read_progress(quiz_.progress_file, today_).schedule;
    EXPECT_EQ(kept.rounds(), 2);
    EXPECT_EQ(kept.right_answers(), 1);
    EXPECT_EQ(kept.cards(), form.session().schedule().cards());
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
    // Right after both hints: graded 3, the repetitions go on but it comes back this session.
    ASSERT_NE(card_of(species), nullptr);
    EXPECT_EQ(card_of(species)->repetitions, 1);
    EXPECT_EQ(card_of(species)->last_grade, 3);

    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_FALSE(round().answered);
    form.name_edit()->setText(QStringLiteral("no such bird"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("answer_button")),
                      Qt::LeftButton);
    EXPECT_TRUE(round().answered);
    EXPECT_FALSE(round().right);
}

TEST_F(QuizFormTest, ASpeciesTakenForAnotherIsComparedFoundInTheListAndOfferedAgain)
{
    TQuizForm& form = open_quiz();
    Tspecies* asked = round().species;
    ASSERT_NE(asked, nullptr);
    // A species of the window so unlike the one asked that its rounds would never offer it.
    const std::vector<Tspecies*> pool = window_species();
    std::set<const Tspecies*> alike;
    for (std::uint32_t seed = 1; seed <= 30; ++seed)
    {
        TShowRandom random(seed);
        for (const Tspecies* one : QUIZ_look_alikes(*asked, pool, 3, random))
            alike.insert(one);
    }
    Tspecies* other = nullptr;
    for (Tspecies* one : pool)
        if (one != asked && !alike.count(one) && form.session().first_recording(*one).item)
            other = one;
    ASSERT_NE(other, nullptr);

    // The user types the other species' name.
    form.choose_answer_kind(TQuizAnswerKind::type_the_name);
    form.name_edit()->setText(to_qstring(without_markup(other->scientific_name)));
    form.answer_typed();
    ASSERT_TRUE(round().answered);
    EXPECT_FALSE(round().right);
    EXPECT_EQ(round().answered_as, other);
    EXPECT_EQ(form.session().progress().confusions.times(key_of(*asked), key_of(*other)), 1);
    EXPECT_EQ(QUIZ_read_progress(quiz_.progress_file, today_)
                  .confusions.times(key_of(*asked), key_of(*other)),
              1);

    // Compare plays the other species' first recording beside; the round's stops.
    ASSERT_TRUE(form.compare_button()->isVisible() && form.compare_button()->isEnabled());
    QTest::mouseClick(form.compare_button(), Qt::LeftButton);
    Tsound_bar* compared = form.compare_bar();
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(&compared->item(), form.session().first_recording(*other).item);
    EXPECT_EQ(compared->item().species, other);
    EXPECT_TRUE(compared->button()->isVisible());
    EXPECT_TRUE(step_until(*compared, [&] { return compared->Position() > 0; }));
    EXPECT_TRUE(compared->IsPlaying());
    EXPECT_FALSE(form.sound_bar()->IsPlaying());
    EXPECT_TRUE(
        form.findChild<QLabel*>(QStringLiteral("compare_label"))->text().contains(name_of(*other)));

    // Play Again: the round's stretch once more, the other one stops.
    QTest::mouseClick(form.play_again_button(), Qt::LeftButton);
    EXPECT_TRUE(form.sound_bar()->IsPlaying());
    EXPECT_EQ(form.sound_bar()->item().species, asked);
    EXPECT_FALSE(compared->IsPlaying());

    // Show in List: the main window's current line is the species asked.
    list().set_current_line(0);
    QTest::mouseClick(form.show_in_list_button(), Qt::LeftButton);
    ASSERT_GE(list().current_line(), 0);
    EXPECT_EQ(list().line(list().current_line()).species, asked);

    // When the species comes again, the one it was taken for is among the four offered.
    form.choose_answer_kind(TQuizAnswerKind::pick_one_of_four);
    bool asked_again = false;
    for (int i = 0; i < 4 && !asked_again; ++i)
    {
        form.next_round();
        EXPECT_EQ(form.compare_bar(), nullptr);
        asked_again = round().species == asked;
        if (asked_again)
            EXPECT_NE(std::find(round().offered.begin(), round().offered.end(), other),
                      round().offered.end());
        else
            form.pick(button_of(round().species));
    }
    EXPECT_TRUE(asked_again);
    // A right answer has nothing to compare.
    form.pick(button_of(asked));
    EXPECT_FALSE(form.compare_button()->isEnabled());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(QuizFormTest, TheProgressViewListsTheSpeciesLearnedDueAndWeakAndTheConfusions)
{
    const std::vector<Tspecies*> all = window_species();
    ASSERT_GE(all.size(), 6u);
    TQuizProgress progress;
    progress.schedule.restore(
        4, 3,
        {{key_of(*all[0]), {3, 2.5, 15, today_ + 10, 1, 5}}, // learned
         {key_of(*all[1]), {1, 2.5, 1, today_ - 1, 2, 4}},   // due since yesterday
         {key_of(*all[2]), {0, 1.96, 1, today_ + 1, 3, 1}},  // wrong: due again, weak
         {key_of(*all[3]), {2, 1.9, 6, today_, 4, 5}}});     // learned, due, weak
    progress.confusions.add(key_of(*all[1]), key_of(*all[0]));
    progress.confusions.add(key_of(*all[2]), key_of(*all[5]));
    progress.confusions.add(key_of(*all[2]), key_of(*all[5]));
    progress.confusions.add(key_of(*all[2]), "no such species");
    ASSERT_TRUE(QUIZ_write_progress(quiz_.progress_file, progress));

    TQuizForm& form = open_quiz();
    EXPECT_FALSE(form.progress_view()->isVisible());
    QTest::mouseClick(form.progress_button(), Qt::LeftButton);
    ASSERT_TRUE(form.progress_view()->isVisible());
    auto listed = [&](int top)
    {
        const QTreeWidgetItem* heading = form.progress_view()->topLevelItem(top);
        QStringList lines{heading->text(0)};
        for (int i = 0; i < heading->childCount(); ++i)
            lines.append(heading->child(i)->text(0));
        return lines;
    };
    auto line = [](int text, auto... values)
    {
        QString result = to_qstring(QUIZ_text(text));
        EXPECT_TRUE(result.contains(QStringLiteral("%1"))) << text;
        ((result = result.arg(values)), ...);
        return result;
    };
    ASSERT_EQ(form.progress_view()->topLevelItemCount(), 4);
    EXPECT_EQ(listed(0), (QStringList{line(29, 2), name_of(*all[0]), name_of(*all[3])}));
    EXPECT_EQ(listed(1),
              (QStringList{line(30, 3), name_of(*all[1]), name_of(*all[2]), name_of(*all[3])}));
    EXPECT_EQ(listed(2), (QStringList{line(31, 2), name_of(*all[2]), name_of(*all[3])}));
    EXPECT_EQ(listed(3), (QStringList{line(32, 2), line(33, name_of(*all[2]), name_of(*all[5]), 2),
                                      line(33, name_of(*all[1]), name_of(*all[0]), 1)}));
    // The session's score counts this window's rounds only.
    EXPECT_TRUE(form.score_label()->text().contains(line(38, 0, 0)));
    EXPECT_TRUE(form.score_label()->text().contains(line(39, 3)));

    // A wrong answer: the view follows, and the score.
    const Tspecies* species = round().species;
    form.pick(button_of(species) % 4 + 1);
    EXPECT_TRUE(listed(2).contains(name_of(*species)));
    EXPECT_TRUE(listed(1).contains(name_of(*species)));
    EXPECT_TRUE(form.score_label()->text().contains(line(38, 0, 1)));
    QTest::mouseClick(form.progress_button(), Qt::LeftButton);
    EXPECT_FALSE(form.progress_view()->isVisible());
}

TEST_F(QuizFormTest, APlayListOrALocalityAsksOnlyItsSpeciesAndPlaysOnlyItsRecordings)
{
    const std::vector<Tspecies*> all = window_species();
    ASSERT_GE(all.size(), 6u);
    // A play list of two species, the second's last recording only.
    const std::vector<Tcupaitem*> listed{playable_items(*all[1]).front(),
                                         playable_items(*all[4]).back()};
    const std::string path = save_play_list("Two calls", listed);

    TQuizForm& form = open_quiz();
    const int play_list =
        choice_index([&](const TQuizChoice& choice) { return choice.play_list == path; });
    ASSERT_GE(play_list, 0);
    EXPECT_TRUE(
        form.what_to_learn_box()->itemText(play_list).contains(QStringLiteral("Two calls")));
    form.choose_what_to_learn(play_list);
    EXPECT_EQ(form.session().chosen(), (std::vector<Tspecies*>{all[1], all[4]}));
    const auto asked = asked_in_rounds(
        8,
        [&](const TQuizRound& round)
        {
            EXPECT_NE(std::find(listed.begin(), listed.end(), round.recording.item), listed.end());
            // Look-alikes still come from the whole window.
            EXPECT_EQ(round.offered.size(), 4u);
        });
    EXPECT_EQ(asked, (std::set<const Tspecies*>{all[1], all[4]}));

    // The locality with the fewest species of the window: only they are asked, and only the
    // recordings made there play.
    const Tlocality* locality = nullptr;
    std::vector<Tspecies*> heard_there;
    for (const TQuizChoice& choice : form.choices())
    {
        if (choice.kind != TQuizChoiceKind::locality)
            continue;
        std::vector<Tspecies*> species;
        for (Tspecies* one : all)
            for (const Tcupaitem* item : playable_items(*one))
                if (item->recording->locality == choice.locality &&
                    std::find(species.begin(), species.end(), one) == species.end())
                    species.push_back(one);
        if (!locality || species.size() < heard_there.size())
        {
            locality = choice.locality;
            heard_there = species;
        }
    }
    ASSERT_NE(locality, nullptr);
    ASSERT_FALSE(heard_there.empty());
    ASSERT_LT(heard_there.size(), all.size());
    const int at_locality =
        choice_index([&](const TQuizChoice& choice) { return choice.locality == locality; });
    EXPECT_TRUE(
        form.what_to_learn_box()->itemText(at_locality).contains(to_qstring(locality->name)));
    form.choose_what_to_learn(at_locality);
    EXPECT_EQ(form.session().chosen(), heard_there);
    const auto asked_there =
        asked_in_rounds(6, [&](const TQuizRound& round)
                        { EXPECT_EQ(round.recording.item->recording->locality, locality); });
    for (const Tspecies* species : asked_there)
        EXPECT_NE(std::find(heard_there.begin(), heard_there.end(), species), heard_there.end());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(QuizFormTest, OnlyRecordingsOfTheAllowedQualityClassesPlayAndTheChoiceIsKept)
{
    TQuizForm& form = open_quiz();
    const std::size_t every_class = form.session().chosen().size();
    bool other_classes = false;
    for (const Tspecies* species : form.session().chosen())
        for (const Tcupaitem* item : playable_items(*species))
            other_classes |= item->quality_class != 'A' && item->quality_class != 'X';
    ASSERT_TRUE(other_classes);

    auto* quality = form.findChild<QComboBox*>(QStringLiteral("sound_quality"));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->currentIndex(), 2);
    form.choose_sound_quality(quality_level::best);
    EXPECT_EQ(quality->currentIndex(), 0);
    EXPECT_LT(form.session().chosen().size(), every_class);
    for (const Tspecies* species : form.session().chosen())
    {
        const auto items = playable_items(*species);
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [](const Tcupaitem* item) {
                                    return item->quality_class == 'A' || item->quality_class == 'X';
                                }))
            << species->scientific_name;
    }
    asked_in_rounds(12,
                    [](const TQuizRound& round)
                    {
                        const char quality_class = round.recording.item->quality_class;
                        EXPECT_TRUE(quality_class == 'A' || quality_class == 'X')
                            << "class " << quality_class;
                    });

    // The quiz's settings keep it for the next quiz window.
    form.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_.isNull(); }));
    EXPECT_EQ(QUIZ_read_sound_quality(), quality_level::best);
    TQuizForm& again = open_quiz();
    EXPECT_EQ(again.session().quality(), quality_level::best);
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("sound_quality"))->currentIndex(), 0);
}

// One species' recording of 40 seconds, 1 kHz for its first half and 3 kHz for its second, in a
// play list of its own; the tables think it is a minute long.
class QuizLongRecordingTest : public QuizFormTest
{
  protected:
    QuizLongRecordingTest()
    {
        for (Tspecies* species : window_species())
            if (species->first_picture && !playable_items(*species).empty())
            {
                species_ = species;
                break;
            }
        item_ = playable_items(*species_).front();
        writers::TSamples samples = writers::synthesise_tone(low_hz, half_ms);
        const writers::TSamples high = writers::synthesise_tone(high_hz, half_ms);
        samples.data.insert(samples.data.end(), high.data.begin(), high.data.end());
        const std::string path = base_ + recording_relative_path(*item_->recording);
        EXPECT_TRUE(
            writers::write_sound_file_of_kind(path, item_->recording->sound_file_kind, samples));
        item_->recording->length_ms = 60000;
        const std::vector<std::uint8_t> red = writers::solid_jpeg(300, 200, 220, 0, 0);
        const std::filesystem::path picture =
            base_ + big_picture_relative_path(*species_->first_picture);
        std::filesystem::create_directories(picture.parent_path());
        std::ofstream(picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(red.data()),
                   static_cast<std::streamsize>(red.size()));
        GLB_media_resolver().forget();
        path_ = save_play_list("One long call", {item_});
    }
    TQuizForm& open_long_recording_quiz()
    {
        TQuizForm& form = open_quiz();
        form.choose_what_to_learn(
            choice_index([&](const TQuizChoice& choice) { return choice.play_list == path_; }));
        EXPECT_EQ(form.session().chosen(), std::vector<Tspecies*>{species_});
        return form;
    }

    static constexpr int half_ms = 20000;
    static constexpr double low_hz = 1000;
    static constexpr double high_hz = 3000;
    Tspecies* species_ = nullptr;
    Tcupaitem* item_ = nullptr;
    std::string path_;
};

TEST_F(QuizLongRecordingTest, RoundsPlayStretchesFromDifferentPlacesThatNeverRunPastTheEnd)
{
    TQuizForm& form = open_long_recording_quiz();
    std::set<int> starts;
    for (int i = 0; i < 6; ++i)
    {
        Tsound_bar* bar = form.sound_bar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->stretch().has_value());
        const TSoundBarLoop stretch = *bar->stretch();
        // The player measured the file: 40 seconds, not the tables' minute.
        EXPECT_EQ(item_->recording->length_ms, 2 * half_ms);
        EXPECT_LE(stretch.to_ms, 2 * half_ms);
        EXPECT_EQ(stretch.to_ms - stretch.from_ms, QUIZ_stretch_ms);
        EXPECT_TRUE(bar->IsPlaying());
        EXPECT_GE(bar->Position(), SB_tenths(stretch.from_ms));
        EXPECT_LT(bar->Position(), SB_tenths(stretch.to_ms));
        starts.insert(stretch.from_ms);
        form.next_round();
    }
    EXPECT_GE(starts.size(), 4u);

    // A stretch pauses at its end, and the button plays it again from its start.
    Tsound_bar& bar = *form.sound_bar();
    ASSERT_TRUE(bar.play_stretch(2000, 2600));
    EXPECT_TRUE(step_until(bar, [&] { return !bar.IsPlaying(); }));
    EXPECT_GE(bar.Position(), 26);
    EXPECT_LT(bar.Position(), 36);
    EXPECT_TRUE(bar.IsOpened());
    click(bar);
    EXPECT_TRUE(bar.IsPlaying());
    EXPECT_GE(bar.Position(), 20);
    EXPECT_LT(bar.Position(), 26);
}

TEST_F(QuizLongRecordingTest, TheAnswerShowsThePictureTheSonogramOfTheStretchAndTheDescription)
{
    TQuizForm& form = open_long_recording_quiz();
    EXPECT_FALSE(form.reveal()->isVisible());
    ASSERT_TRUE(form.sound_bar() && form.sound_bar()->stretch());
    const TSoundBarLoop stretch = *form.sound_bar()->stretch();
    form.pick(button_of(species_));
    ASSERT_TRUE(form.reveal()->isVisible());

    // The species' picture, fitted.
    const QPixmap picture = form.picture_label()->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(240, 160));
    const QColor middle = picture.toImage().pixelColor(120, 80);
    EXPECT_GT(middle.red(), 180);
    EXPECT_LT(middle.green(), 50);

    // What played, in seconds.
    const QString played = form.played_label()->text();
    EXPECT_TRUE(played.contains(to_qstring(SB_seconds_text(SB_tenths(stretch.from_ms), 1))))
        << played.toStdString();
    EXPECT_TRUE(played.contains(to_qstring(SB_seconds_text(SB_tenths(stretch.to_ms), 1))));

    // The sonogram of the stretch: in each column the loudest row is the tone heard then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.sonogram_label()->pixmap().isNull(); }, 20000));
    const QImage sonogram = form.sonogram_label()->pixmap().toImage();
    const int top_hz = TSonogramViewSettings::read().strip_khz(species_) * 1000;
    int columns_checked = 0;
    for (int x = 2; x < sonogram.width(); x += 7)
    {
        const double ms =
            stretch.from_ms + (x + 0.5) * (stretch.to_ms - stretch.from_ms) / sonogram.width();
        if (std::abs(ms - half_ms) < 300)
            continue; // where the tone changes
        int loudest_row = 0;
        for (int y = 0; y < sonogram.height(); ++y)
            if (qGray(sonogram.pixel(x, y)) < qGray(sonogram.pixel(x, loudest_row)))
                loudest_row = y;
        const double hz = (1.0 - (loudest_row + 0.5) / sonogram.height()) * top_hz;
        EXPECT_NEAR(hz, ms < half_ms ? low_hz : high_hz, 400) << "column " << x;
        ++columns_checked;
    }
    EXPECT_GT(columns_checked, 40);

    // The recording's description, as the list gives it.
    const std::string description = list().describe_recording(*item_).description;
    ASSERT_FALSE(description.empty());
    EXPECT_TRUE(form.description_label()->text().contains(to_qstring(description)));

    // The next round hides it again.
    form.next_round();
    EXPECT_FALSE(form.reveal()->isVisible());
}

} // namespace
} // namespace velmora::test
