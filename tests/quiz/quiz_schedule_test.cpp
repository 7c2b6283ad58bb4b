// The quiz without its window: the SM-2 memory answers leave and the order of the draws, the
// grades of answers, the stretch of a recording a round plays, the look-alikes offered beside the
// right species, the names an answer may type, and the progress file (written, read back, damaged).

#include "quiz/quiz_choices.h"
#include "quiz/quiz_confusions.h"
#include "quiz/quiz_progress.h"
#include "quiz/quiz_schedule.h"
#include "quiz/quiz_session.h"
#include "shows/show_runner.h"
#include "support/temporary_home.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::test
{
namespace
{

// One answer of a species and the memory it leaves, worked out by hand from SM-2: intervals 1
// and 6 days, then the last one times the easiness rounded up; a grade below 3 starts over at
// 1 day; EF' = EF + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)), never below 1.3.
struct GradedAnswer
{
    // From 0 to 5, as SM-2 grades an answer; 3 and up counts as right, as the running total in the
    // test does.
    int grade;
    int day;
    int repetitions;
    // Worked out from the easiness before this answer, not from the one in the same row: in 6 *
    // 2.7 = 16.2 the 2.7 stands in the row above.
    int interval_days;
    double easiness;
    // The day of the answer plus the interval, so an answer on day 7 with 17 days falls due on day
    // 24.
    int due_day;
};

struct ScheduleCase
{
    // Names the case in the output of a failure, through PrintTo.
    const char* what;
    std::vector<GradedAnswer> answers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScheduleCase. Without it a failing case would be shown as raw bytes instead of its label.
void PrintTo(const ScheduleCase& schedule_case, std::ostream* out)
{
    *out << schedule_case.what;
}

class QuizScheduleTest : public ::testing::TestWithParam<ScheduleCase>
{
};

// Feeds the answers of a case to one schedule in order, and checks the whole card after each of
// them, so a slip shows at the answer that caused it and not just in the last interval.
TEST_P(QuizScheduleTest, AnswersGiveTheIntervalsEasinessAndDueDaysOfSm2)
{
    // Kept for the whole case: each expected row builds on the memory the rows before it left.
    TQuizSchedule schedule;
    int right = 0;
    int round = 0;
    for (const GradedAnswer& answer : GetParam().answers)
    {
        // The round is raised further down, so the trace adds 1 to name the answer being given.
        SCOPED_TRACE(::testing::Message() << "answer " << round + 1 << " graded " << answer.grade);
        schedule.answer("a", answer.grade, answer.day);
        right += answer.grade >= 3 ? 1 : 0;
        ++round;
        const TQuizCard* card = schedule.card_of("a");
        // Stops the test here when there is no card, as the lines below read through the pointer.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->repetitions, answer.repetitions);
        EXPECT_EQ(card->interval_days, answer.interval_days);
        // Easiness is built up by repeated sums such as 2.5 + 0.1 + 0.1, which binary floating
        // point can't hold exactly; this comparison allows the last few bits to differ.
        EXPECT_DOUBLE_EQ(card->easiness, answer.easiness);
        EXPECT_EQ(card->due_day, answer.due_day);
        EXPECT_EQ(card->last_round, round);
        EXPECT_EQ(card->last_grade, answer.grade);
    }
    // A species that was never answered has no card, rather than one with starting values.
    EXPECT_EQ(schedule.card_of("b"), nullptr);
    EXPECT_EQ(schedule.rounds(), round);
    EXPECT_EQ(schedule.right_answers(), right);
}

// Rows read grade, day, repetitions, interval, easiness, due day, starting from an easiness of
// 2.5. Grade 5 adds 0.1, 4 adds nothing, 3 takes off 0.14, 2 takes off 0.32 and 1 takes off 0.54.
// Graded 1 three times, it goes 1.96, 1.42, then 0.88, which is lifted to 1.3. In the last case
// the card is due on day 107 but answered on day 103, so the 17 days lead to 120 and not to 124.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuizScheduleTest,
    ::testing::Values(
        ScheduleCase{"right at once every time: EF grows by 0.1",
                     {{5, 0, 1, 1, 2.6, 1},
                      {5, 1, 2, 6, 2.7, 7},
                      {5, 7, 3, 17, 2.8, 24},    // 6 * 2.7 = 16.2, rounded up
                      {5, 24, 4, 48, 2.9, 72}}}, // 17 * 2.8 = 47.6
        ScheduleCase{"right after a hesitation: EF stays, whole products stay whole",
                     {{4, 0, 1, 1, 2.5, 1},
                      {4, 1, 2, 6, 2.5, 7},
                      {4, 7, 3, 15, 2.5, 22},    // 6 * 2.5 = 15
                      {4, 22, 4, 38, 2.5, 60}}}, // 15 * 2.5 = 37.5
        ScheduleCase{"right with difficulty: EF falls by 0.14",
                     {{3, 0, 1, 1, 2.36, 1},
                      {3, 1, 2, 6, 2.22, 7},
                      {3, 7, 3, 14, 2.08, 21}}}, // 6 * 2.22 = 13.32
        ScheduleCase{"a wrong answer starts the repetitions over and keeps the lower EF",
                     {{5, 0, 1, 1, 2.6, 1},
                      {5, 1, 2, 6, 2.7, 7},
                      {2, 7, 0, 1, 2.38, 8},
                      {5, 8, 1, 1, 2.48, 9},
                      {4, 9, 2, 6, 2.48, 15},
                      {4, 15, 3, 15, 2.48, 30}}}, // 6 * 2.48 = 14.88
        ScheduleCase{"wrong again and again stops at the lowest EF",
                     {{1, 0, 0, 1, 1.96, 1},
                      {1, 1, 0, 1, 1.42, 2},
                      {1, 2, 0, 1, 1.3, 3},
                      {0, 3, 0, 1, 1.3, 4},
                      {3, 4, 1, 1, 1.3, 5},
                      {3, 5, 2, 6, 1.3, 11},
                      {5, 11, 3, 8, 1.4, 19}}}, // 6 * 1.3 = 7.8
        ScheduleCase{
            "an answer before its day counts from the day it is given",
            {{5, 100, 1, 1, 2.6, 101}, {5, 101, 2, 6, 2.7, 107}, {5, 103, 3, 17, 2.8, 120}}}));

// The grades feed the easiness formula, so a hint costs a right answer some easiness without
// making it wrong. Both hints give a wrong answer the same grade, 1.
TEST(QuizGradeTest, RightAtOnceIsPerfectHintsLowerTheGradeAndWrongIsBelowThree)
{
    EXPECT_EQ(QUIZ_grade_of(true, TQuizHint::none), 5);
    EXPECT_EQ(QUIZ_grade_of(true, TQuizHint::family), 4);
    EXPECT_EQ(QUIZ_grade_of(true, TQuizHint::first_letters), 3);
    EXPECT_EQ(QUIZ_grade_of(false, TQuizHint::none), 2);
    EXPECT_EQ(QUIZ_grade_of(false, TQuizHint::family), 1);
    EXPECT_EQ(QUIZ_grade_of(false, TQuizHint::first_letters), 1);
}

std::vector<std::string> species_named(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("species " + std::to_string(i));
    return names;
}

// Plays 120 rounds with a fixed seed and measures two things: how many rounds pass before a wrong
// answer returns, and how often each species is asked.
TEST(QuizDrawTest, AWrongAnswerComesBackWithinAFewRoundsAndRightOnesRarely)
{
    const std::vector<std::string> species = species_named(12);
    TShowRandom random(7);
    TQuizSchedule schedule;
    std::map<std::string, int> asked;
    std::vector<int> returns; // rounds between a wrong answer and the species' next round
    std::map<std::string, int> wrong_in_round;
    for (int round = 1; round <= 120; ++round)
    {
        // The day moves on during the run: rounds 1 to 39 fall on day 500, 40 to 79 on 501, 80 to
        // 119 on 502 and round 120 on 503.
        const int today = 500 + round / 40;
        const std::string& drawn =
            species[static_cast<std::size_t>(schedule.draw(species, today, random))];
        // Looked up before this round's answer is noted; the other way round, the new wrong answer
        // would overwrite the old round and the gap would come out as 0.
        if (const auto wrong = wrong_in_round.find(drawn); wrong != wrong_in_round.end())
        {
            returns.push_back(round - wrong->second);
            wrong_in_round.erase(wrong);
        }
        // "species 0" is answered wrong every time; everything else right at once.
        const bool right = drawn != species[0];
        if (!right)
            wrong_in_round[drawn] = round;
        schedule.answer(drawn, right ? 5 : 2, today);
        ++asked[drawn];
    }
    // Without a single return the loop below would check nothing and still pass.
    ASSERT_FALSE(returns.empty());
    for (const int gap : returns)
        EXPECT_EQ(gap, QUIZ_rounds_before_return + 1);
    // The species always answered wrong comes a third of the time; each known one rarely.
    EXPECT_GE(asked[species[0]], 30);
    // Starts at 1 to leave out the species answered wrong. A species that was never drawn is
    // counted as 0 and passes too.
    for (std::size_t i = 1; i < species.size(); ++i)
        EXPECT_LT(asked[species[i]], asked[species[0]] / 2) << species[i];
}

struct DrawCase
{
    // The candidates handed to the draw, which answers with an index into this list.
    std::vector<std::string> species;
    const char* next;
};

// Each list leaves out the winner of an earlier one, so that the next rule in the order gets to
// decide.
TEST(QuizDrawTest, WaitedOutThenDueTheLongestThenNewThenTheSoonestDue)
{
    // No answer is given between the draws, so each list is judged against this same state, with
    // round 11 next.
    TQuizSchedule schedule;
    // Round 10 on day 50. "last" was asked in round 10; "wrong" was answered wrong in round 8,
    // "hinted" right after the first letters in round 9 (both come back within the session);
    // "overdue" was due on day 40, "due" today, "ahead" tomorrow, "later" in a week; "new"
    // was never asked.
    auto card = [](int due, int round, int grade)
    { return TQuizCard{1, 2.5, 1, due, round, grade}; };
    // The values of a card are repetitions, easiness, interval, due day, last round and last
    // grade. Before round 11, "wrong" has sat out rounds 9 and 10 and may return, while "hinted"
    // has sat out round 10 alone and must wait. "new" gets no card here, which is what makes it
    // new.
    schedule.restore(10, 6,
                     {{"last", card(51, 10, 5)},
                      {"wrong", card(51, 8, 2)},
                      {"hinted", card(51, 9, 3)},
                      {"overdue", card(40, 3, 5)},
                      {"due", card(50, 2, 4)},
                      {"ahead", card(51, 5, 5)},
                      {"later", card(57, 1, 5)}});
    // "last", "hinted" and "ahead" are all due on day 51, yet "ahead" wins, and even "later", due
    // on day 57, goes before the other two: one is still waiting and one was just asked. With
    // nothing else on offer those are drawn as well, so a list with a single species still gives a
    // round.
    const std::vector<DrawCase> cases{
        {{"last", "due", "overdue", "new", "wrong", "hinted", "ahead"}, "wrong"},
        {{"last", "due", "overdue", "new", "hinted", "ahead"}, "overdue"},
        {{"last", "due", "new", "hinted", "ahead"}, "due"},
        {{"last", "new", "hinted", "ahead", "later"}, "new"},
        {{"later", "last", "hinted", "ahead"}, "ahead"},
        {{"later", "last", "hinted"}, "later"},
        {{"last", "hinted"}, "hinted"},
        {{"last"}, "last"},
    };
    TShowRandom random(3);
    for (const DrawCase& c : cases)
        EXPECT_EQ(c.species[static_cast<std::size_t>(schedule.draw(c.species, 50, random))],
                  c.next);
    // A day later "ahead" is due and comes before "new".
    EXPECT_EQ(schedule.draw({"new", "ahead", "later"}, 51, random), 1);
}

struct StretchCase
{
    int length_ms;
    bool whole; // the whole recording plays
    // Starts lie on whole tenths of a second, so 250 ms to spare allow 0, 100 and 200, and 1 ms to
    // spare allows 0 alone.
    int latest_start_ms;
    std::size_t fewest_starts; // different starts in 200 rounds, at least
};

// Draws 200 stretches for each length, from empty through just at and just above the limit to a
// full minute, and checks both the bounds of each stretch and the spread of the starts.
TEST(QuizStretchTest, ALongerRecordingPlaysAStretchFromARandomPlaceThatEndsInsideIt)
{
    const std::vector<StretchCase> cases{
        {0, true, 0, 1},
        {1100, true, 0, 1},
        {QUIZ_stretch_ms, true, 0, 1},
        {QUIZ_stretch_ms + 1, false, 0, 1},
        {QUIZ_stretch_ms + 250, false, 200, 3},
        {60000, false, 60000 - QUIZ_stretch_ms, 100},
    };
    for (const StretchCase& c : cases)
    {
        SCOPED_TRACE(c.length_ms);
        // Seeded anew for each length, so adding or moving a case leaves the draws of the others
        // as they were.
        TShowRandom random(11);
        std::set<int> starts;
        for (int round = 0; round < 200; ++round)
        {
            const TQuizStretch stretch = QUIZ_stretch_of(c.length_ms, random);
            // A recording no longer than the limit plays whole, which for length 0 means an empty
            // stretch from 0 to 0.
            EXPECT_EQ(stretch.to_ms - stretch.from_ms, c.whole ? c.length_ms : QUIZ_stretch_ms);
            EXPECT_GE(stretch.from_ms, 0);
            EXPECT_LE(stretch.from_ms, c.latest_start_ms);
            EXPECT_LE(stretch.to_ms, c.length_ms);
            EXPECT_EQ(stretch.from_ms % 100, 0);
            starts.insert(stretch.from_ms);
        }
        EXPECT_GE(starts.size(), c.fewest_starts);
        // The latest start drawn must come within half a second of the last one possible, so the
        // end of a long recording is reached too. For the short lengths the bound is negative and
        // holds by itself.
        EXPECT_GE(*starts.rbegin(), c.latest_start_ms - 500);
    }
}

// --- Look-alikes and names.

class QuizChoicesTest : public ::testing::Test
{
  protected:
    QuizChoicesTest()
    {
        warblers_.scientific_name = "Sylvia";
        finches_.scientific_name = "Fringillidae";
        bats_.scientific_name = "Vespertilionidae";
    }
    // Files a species under a family and puts it in the pool. The reference returned stays good
    // when more are added, since the vector moves the owning pointers and not the species they
    // point to.
    Tspecies& add(const std::string& name, Tfamily& family, bool mammal = false)
    {
        auto& species = species_.emplace_back(std::make_unique<Tspecies>());
        species->scientific_name = name;
        species->family_in_order[GLB_first_order] = &family;
        species->is_mammal = mammal;
        pool_.push_back(species.get());
        return *species;
    }
    std::string names(const std::vector<Tspecies*>& species)
    {
        std::string result;
        for (const Tspecies* one : species)
            result += one->scientific_name + ";";
        return result;
    }

    // Declared before the species, and so destroyed after them, because the species point to these
    // families.
    Tfamily warblers_, finches_, bats_;
    std::vector<std::unique_ptr<Tspecies>> species_;
    // Borrowed pointers in the order of adding; species_ owns the objects.
    std::vector<Tspecies*> pool_;
};

// The pool is filled with the most distant species first, so simply taking it in order would fail.
// Twenty seeds show that chance shuffles within a rank and doesn't mix the ranks.
TEST_F(QuizChoicesTest, LookAlikesComeFromTheSameGenusThenFamilyThenGroup)
{
    Tspecies& asked = add("Sylvia borin", warblers_);
    add("Myotis daubentonii", bats_, true);
    add("Fringilla coelebs", finches_);
    add("Curruca communis", warblers_);
    add("Sylvia atricapilla", warblers_);
    add("Sylvia nana", finches_); // the same genus, filed in another family
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        TShowRandom random(seed);
        const std::vector<Tspecies*> three = QUIZ_look_alikes(asked, pool_, 3, random);
        ASSERT_EQ(three.size(), 3u);
        // Compared as a set, as the two of the same genus may come in either order. "Sylvia nana"
        // belongs here despite its family, so genus is taken from the scientific name and outranks
        // family.
        const std::set<std::string> genus = {three[0]->scientific_name, three[1]->scientific_name};
        EXPECT_EQ(genus, (std::set<std::string>{"Sylvia atricapilla", "Sylvia nana"}));
        EXPECT_EQ(three[2]->scientific_name, "Curruca communis");
        // Asking for more than the pool can give returns the five others, without repeats or
        // padding.
        const std::vector<Tspecies*> all = QUIZ_look_alikes(asked, pool_, 10, random);
        ASSERT_EQ(all.size(), 5u) << "never the species asked";
        EXPECT_EQ(all[3]->scientific_name, "Fringilla coelebs") << names(all);
        EXPECT_EQ(all[4]->scientific_name, "Myotis daubentonii") << names(all);
        // The species it was taken for come first, in their order, when the pool has them.
        Tspecies outside;
        // The bat and the finch would otherwise come last. The species outside the pool is passed
        // over without using up a place, and the third place is filled by the usual ranking, hence
        // a Sylvia.
        const std::vector<Tspecies*> taken_for{pool_[1], &outside, pool_[2]};
        const std::vector<Tspecies*> preferred =
            QUIZ_look_alikes(asked, pool_, 3, random, taken_for);
        ASSERT_EQ(preferred.size(), 3u);
        EXPECT_EQ(preferred[0]->scientific_name, "Myotis daubentonii") << names(preferred);
        EXPECT_EQ(preferred[1]->scientific_name, "Fringilla coelebs") << names(preferred);
        EXPECT_EQ(QUIZ_genus_of(*preferred[2]), "Sylvia") << names(preferred);
    }
}

TEST_F(QuizChoicesTest, TypedNamesCountFoldedAsTheSearchFolds)
{
    Tspecies& species = add("Acrocephalus scirpaceus", warblers_);
    // A hex escape runs on for as long as hex digits follow; the "t" ends this one. A name going
    // on with a letter from a to f would need the literal split.
    species.common_name = "\xC9tang Warbler"; // Windows-1252 E acute
    // One string holds several names parted by commas. The \x0B marks around a word must not count
    // when names are compared, so "marsh singer" matches.
    species.other_names = "Reed Warbler, \x0BMarsh\x0B singer";
    struct Typed
    {
        const char* text;
        bool right;
    };
    // Case, accents and extra spaces are forgiven, but the name has to be complete: "warbler" is
    // only part of two names. Blank input matches nothing.
    for (const Typed& typed :
         {Typed{"etang warbler", true}, Typed{"  ETANG   Warbler ", true},
          Typed{"\xC9TANG WARBLER", true}, Typed{"acrocephalus scirpaceus", true},
          Typed{"reed warbler", true}, Typed{"marsh singer", true}, Typed{"warbler", false},
          Typed{"", false}, Typed{"   ", false}})
        EXPECT_EQ(QUIZ_is_name_of(species, typed.text), typed.right) << typed.text;
    // Completions, unlike answers, match at a word inside the name, and they come back in their
    // original spelling, accent included.
    EXPECT_EQ(QUIZ_completions(QUIZ_names_of(species), "WARB"),
              (std::vector<std::string>{"\xC9tang Warbler", "Reed Warbler"}));
    EXPECT_EQ(QUIZ_first_letters("Reed Warbler"), "Reed");
    // A two-letter name gives up one letter, so the hint doesn't spell out the whole answer.
    EXPECT_EQ(QUIZ_first_letters("Ox"), "O");
}

// --- The progress file.

class QuizProgressTest : public ::testing::Test
{
  protected:
    // Must stay above file_: members are initialised in the order of declaration, and the path is
    // to be worked out inside the temporary home.
    TemporaryHome home_;
    std::string file_ = QUIZ_progress_file(112);
};

TEST_F(QuizProgressTest, ProgressIsKeptPerEditionInTheUsersDataFolder)
{
    EXPECT_EQ(file_,
              (home_.documents().parent_path() / ".local/share/Velmora/112/quiz.ini").string());
    TQuizProgress progress;
    progress.schedule.answer("1001", 5, 300);
    progress.schedule.answer("1002", 2, 300);
    progress.schedule.answer("1001", 3, 301);
    // "1007" is added first but once, "1003" later but twice; the list read back puts the more
    // frequent one first.
    progress.confusions.add("1002", "1007");
    progress.confusions.add("1002", "1003");
    progress.confusions.add("1002", "1003");
    progress.confusions.add("1001", "1001"); // no confusion
    ASSERT_TRUE(QUIZ_write_progress(file_, progress));
    // Read on a much later day than the answers were given, which must leave the cards as they
    // were written.
    const TQuizProgress read = QUIZ_read_progress(file_, 400);
    EXPECT_EQ(read.schedule.rounds(), 3);
    EXPECT_EQ(read.schedule.right_answers(), 2);
    EXPECT_EQ(read.schedule.cards(), progress.schedule.cards());
    // Grade 5 and then grade 3: 2.5 + 0.1 - 0.14 = 2.46.
    EXPECT_DOUBLE_EQ(read.schedule.card_of("1001")->easiness, 2.46);
    EXPECT_EQ(read.confusions.pairs(), progress.confusions.pairs());
    EXPECT_EQ(read.confusions.taken_for("1002"), (std::vector<std::string>{"1003", "1007"}));
    EXPECT_EQ(read.confusions.times("1002", "1003"), 2);
    EXPECT_TRUE(read.confusions.taken_for("1001").empty());
    EXPECT_FALSE(std::filesystem::exists(file_ + QUIZ_damaged_suffix));
    // No file yet: a fresh start.
    EXPECT_EQ(QUIZ_read_progress(QUIZ_progress_file(113), 400).schedule.rounds(), 0);
}

TEST_F(QuizProgressTest, AnEarlierVersionsBoxesAreReadAsTheAnswersThatFilledThem)
{
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
    // The older form gives each species a box and the round it was last asked in. The unnamed
    // stream closes at the end of the statement, so the file is complete before it is read; binary
    // mode keeps the line ends as given.
    std::ofstream(file_, std::ios::binary)
        << "[QUIZ]\r\nRounds=9\r\nRight=5\r\n[SPECIES]\r\n1001=1,3\r\n1002=2,4\r\n"
           "1003=3,7\r\n1004=4,8\r\n1005=5,9\r\n";
    // The older form holds no days, so due days count from the day of reading. Box 4 stands for
    // three answers graded 4, with intervals of 1, 6 and 15 days, and so falls due on 700 + 15 =
    // 715. Box 1 is one answer graded 2: easiness 2.5 - 0.32 = 2.18, due on 701.
    const TQuizProgress read = QUIZ_read_progress(file_, 700);
    EXPECT_FALSE(std::filesystem::exists(file_ + QUIZ_damaged_suffix));
    EXPECT_EQ(read.schedule.rounds(), 9);
    EXPECT_EQ(read.schedule.right_answers(), 5);
    // Box 1: one wrong answer, to be asked again; box n: n - 1 answers graded 4.
    const std::map<std::string, TQuizCard> expected{
        {"1001", {0, 2.18, 1, 701, 3, 2}}, {"1002", {1, 2.5, 1, 701, 4, 4}},
        {"1003", {2, 2.5, 6, 706, 7, 4}},  {"1004", {3, 2.5, 15, 715, 8, 4}},
        {"1005", {4, 2.5, 38, 738, 9, 4}},
    };
    ASSERT_EQ(read.schedule.cards().size(), expected.size());
    for (const auto& [key, card] : expected)
    {
        const TQuizCard* got = read.schedule.card_of(key);
        ASSERT_NE(got, nullptr) << key;
        EXPECT_EQ(got->repetitions, card.repetitions) << key;
        EXPECT_DOUBLE_EQ(got->easiness, card.easiness) << key;
        EXPECT_EQ(got->interval_days, card.interval_days) << key;
        EXPECT_EQ(got->due_day, card.due_day) << key;
        EXPECT_EQ(got->last_round, card.last_round) << key;
        EXPECT_EQ(got->last_grade, card.last_grade) << key;
    }
    // The box answered wrong comes first, once two rounds have passed.
    TShowRandom random(1);
    // "1001" is due on day 701 and not yet on 700; it is drawn for its wrong answer in round 3 of
    // 9.
    EXPECT_EQ(read.schedule.draw({"1005", "1002", "1001"}, 700, random), 2);
    // Written again, the file keeps the memories in the new form.
    ASSERT_TRUE(QUIZ_write_progress(file_, read));
    // Read 200 days later, the due days stay the same: the new form stores them, so the conversion
    // from boxes happens once.
    EXPECT_EQ(QUIZ_read_progress(file_, 900).schedule.cards(), read.schedule.cards());
}

TEST_F(QuizProgressTest, ADamagedFileStartsAfreshAndIsKeptAside)
{
    // Each entry breaks one rule: more right answers than rounds, a box out of range, a last round
    // beyond the rounds played, an easiness under 1.3, a grade over 5, a confusion with no count
    // or a count of 0, an empty entry after the semicolon. "nan" needs a check of its own, because
    // a plain "less than 1.3" is false for it. The last entry passes its length, 25, since the
    // string would otherwise end at the zero byte.
    const std::vector<std::string> damaged = {
        "not a quiz at all",
        "[QUIZ]\nRounds=three\nRight=1\n",
        "[QUIZ]\nRounds=2\nRight=3\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=9,2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=2,5\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=1,1.2,1,30,2,2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=1,2.5,1,30,2,6\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=1,2.5,1,30,5,2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=1,nan,1,30,2,2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[CONFUSIONS]\n1001=1002\n",
        "[QUIZ]\nRounds=4\nRight=1\n[CONFUSIONS]\n1001=1002:0\n",
        "[QUIZ]\nRounds=4\nRight=1\n[CONFUSIONS]\n1001=1002:2;\n",
        std::string("[QUIZ]\nRounds=4\0\nRight=1\n", 25),
    };
    for (const std::string& bytes : damaged)
    {
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        // Clears the copy set aside in the pass before, so that the one found below must come from
        // this pass.
        std::filesystem::remove(file_ + QUIZ_damaged_suffix);
        {
            // The block closes the stream, and so writes out the bytes, before the file is read.
            std::ofstream out(file_, std::ios::binary);
            out << bytes;
        }
        const TQuizProgress read = QUIZ_read_progress(file_, 30);
        // One bad line discards everything: most of these files hold a valid round count, and none
        // of it may survive.
        EXPECT_EQ(read.schedule.rounds(), 0) << bytes;
        EXPECT_TRUE(read.schedule.cards().empty()) << bytes;
        EXPECT_TRUE(read.confusions.pairs().empty()) << bytes;
        // The file is moved aside and not copied, so the next write can't overwrite the damaged
        // bytes.
        EXPECT_FALSE(std::filesystem::exists(file_)) << bytes;
        EXPECT_EQ(read_file(file_ + QUIZ_damaged_suffix), bytes);
        // The next answer writes a whole new file.
        TQuizProgress fresh = read;
        fresh.schedule.answer("1001", 5, 30);
        ASSERT_TRUE(QUIZ_write_progress(file_, fresh));
        // Reading the card back shows that the new file is well formed and that the damage isn't
        // carried over.
        EXPECT_EQ(QUIZ_read_progress(file_, 30).schedule.card_of("1001")->repetitions, 1) << bytes;
    }
}

} // namespace
} // namespace velmora::test
