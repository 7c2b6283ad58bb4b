// The quiz without its window: the boxes that answers move species into and the draws they
// weight, the stretch of a recording a round plays, the look-alikes offered beside the right
// species, the names an answer may type, and the progress file (written, read back, damaged).

#include "quiz/quiz_boxes.h"
#include "quiz/quiz_choices.h"
#include "quiz/quiz_progress.h"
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

// Tests the quiz's rules by calling them directly, without a window. A table of answers is fed to
// the boxes and compared with the box each species should end in; draws and stretches are repeated
// many times with fixed seeds, so that their spread can be checked and a run repeats exactly.
// Look-alikes and names work on a small pool of species that the fixture builds and owns. The
// progress tests write real files below a temporary home and read them back, so damage can be
// planted byte by byte.
struct Answer
{
    std::string species;
    bool right;
};

// Only the species listed in boxes are checked after the answers; listing one that was never
// answered checks that it is still in box 0.
struct BoxCase
{
    const char* what;
    std::vector<Answer> answers;
    std::map<std::string, int> boxes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase;
// a failing case is then shown by its description.
void PrintTo(const BoxCase& box_case, std::ostream* out)
{
    *out << box_case.what;
}

class QuizBoxesTest : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(QuizBoxesTest, AnswersMoveSpeciesBetweenBoxes)
{
    TQuizBoxes boxes;
    int right = 0;
    for (const Answer& answer : GetParam().answers)
    {
        boxes.answer(answer.species, answer.right);
        right += answer.right ? 1 : 0;
    }
    for (const auto& [species, box] : GetParam().boxes)
        EXPECT_EQ(boxes.box_of(species), box) << species;
    EXPECT_EQ(boxes.rounds(), static_cast<int>(GetParam().answers.size()));
    EXPECT_EQ(boxes.right_answers(), right);
}

// A first answer puts a species in box 1 if wrong and box 2 if right; each further right answer
// moves it up one, and a wrong one sends it back to 1. Six rights give 2, 3, 4, 5, 5, 5; three
// rights and a wrong give 2, 3, 4, 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuizBoxesTest,
    ::testing::Values(
        BoxCase{"never asked", {}, {{"a", 0}}},
        BoxCase{"first answer wrong", {{"a", false}}, {{"a", 1}}},
        BoxCase{"first answer right", {{"a", true}}, {{"a", 2}}},
        BoxCase{"right again and again stops in the last box",
                {{"a", true}, {"a", true}, {"a", true}, {"a", true}, {"a", true}, {"a", true}},
                {{"a", 5}}},
        BoxCase{"wrong after four rights starts over",
                {{"a", true}, {"a", true}, {"a", true}, {"a", false}},
                {{"a", 1}}},
        BoxCase{"each species its own box",
                {{"a", true}, {"b", false}, {"a", true}, {"c", true}, {"b", true}},
                {{"a", 3}, {"b", 2}, {"c", 2}, {"d", 0}}}));

std::vector<std::string> species_named(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("species " + std::to_string(i));
    return names;
}

TEST(QuizDrawTest, AWrongAnswerComesBackWithinAFewRoundsAndRightOnesRarely)
{
    const std::vector<std::string> species = species_named(12);
    TShowRandom random(7);
    TQuizBoxes boxes;
    std::map<std::string, int> asked;
    std::vector<int> returns; // rounds between a wrong answer and the species' next round
    // Holds the round of a wrong answer until that species is drawn again.
    std::map<std::string, int> wrong_in_round;
    for (int round = 1; round <= 120; ++round)
    {
        const std::string& drawn = species[static_cast<std::size_t>(boxes.draw(species, random))];
        // The gap is taken before this round's answer is stored below. The other way round, a
        // species wrong again would overwrite its earlier round and give a gap of 0.
        if (const auto wrong = wrong_in_round.find(drawn); wrong != wrong_in_round.end())
        {
            returns.push_back(round - wrong->second);
            wrong_in_round.erase(wrong);
        }
        // "species 0" is answered wrong every time; everything else right.
        const bool right = drawn != species[0];
        if (!right)
            wrong_in_round[drawn] = round;
        boxes.answer(drawn, right);
        ++asked[drawn];
    }
    // With no gap recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(returns.empty());
    // The gap counts from round to round, hence the 1: with two rounds in between, a species wrong
    // in round 5 returns in round 8, a gap of 3.
    for (const int gap : returns)
        EXPECT_EQ(gap, QUIZ_rounds_before_box_one_returns + 1);
    // The species always answered wrong comes a third of the time; each known one rarely.
    EXPECT_GE(asked[species[0]], 30);
    for (std::size_t i = 1; i < species.size(); ++i)
        EXPECT_LT(asked[species[i]], asked[species[0]] / 2) << species[i];
}

struct StretchCase
{
    int length_ms;
    bool whole; // the whole recording plays
    int latest_start_ms;
    std::size_t fewest_starts; // different starts in 200 rounds, at least
};

TEST(QuizStretchTest, ALongerRecordingPlaysAStretchFromARandomPlaceThatEndsInsideIt)
{
    // Starts lie on steps of 100 ms. One millisecond over the stretch length leaves only 0 as a
    // start, although the recording no longer plays whole; 250 ms over leaves 0, 100 and 200. The
    // minute-long case is the one that tests a wide spread.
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
        TShowRandom random(11);
        std::set<int> starts;
        for (int round = 0; round < 200; ++round)
        {
            const TQuizStretch stretch = QUIZ_stretch_of(c.length_ms, random);
            // For a whole recording, this length together with the two bounds below forces the
            // stretch to run from 0 to the end.
            EXPECT_EQ(stretch.to_ms - stretch.from_ms, c.whole ? c.length_ms : QUIZ_stretch_ms);
            EXPECT_GE(stretch.from_ms, 0);
            EXPECT_LE(stretch.from_ms, c.latest_start_ms);
            EXPECT_LE(stretch.to_ms, c.length_ms);
            EXPECT_EQ(stretch.from_ms % 100, 0);
            starts.insert(stretch.from_ms);
        }
        EXPECT_GE(starts.size(), c.fewest_starts);
        // The largest start drawn must come within half a second of the latest one allowed, so the
        // end of a long recording is reached too. For the short cases the bound is negative and
        // always holds.
        EXPECT_GE(*starts.rbegin(), c.latest_start_ms - 500);
    }
}

TEST(QuizDrawTest, DrawsFavourTheLowBoxesAndNeverRepeatTheLastSpecies)
{
    TQuizBoxes boxes;
    // "low" in box 2, "new" never asked, "high" in box 5, "last" asked in the last round.
    boxes.restore(10, 5, {{"low", {2, 3}}, {"high", {5, 4}}, {"last", {1, 10}}});
    const std::vector<std::string> species = {"low", "new", "high", "last"};
    TShowRandom random(11);
    std::map<std::string, int> drawn;
    // No answer is given between the draws, so the boxes stay as restored and the counts reflect
    // one fixed set of weights.
    for (int i = 0; i < 3000; ++i)
        ++drawn[species[static_cast<std::size_t>(boxes.draw(species, random))]];
    EXPECT_EQ(drawn["last"], 0);
    EXPECT_GT(drawn["low"], 4 * drawn["high"]);
    EXPECT_GT(drawn["new"], 4 * drawn["high"]);
    EXPECT_GT(drawn["high"], 0);
    // With only the last one left, it comes again.
    EXPECT_EQ(boxes.draw({"last"}, random), 0);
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
    // Each species is filed under a family in the first order only and joins the pool at once, the
    // asked one included. The returned reference stays valid while more are added, because the
    // vector holds pointers and the species themselves do not move.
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

    Tfamily warblers_, finches_, bats_;
    std::vector<std::unique_ptr<Tspecies>> species_;
    std::vector<Tspecies*> pool_;
};

TEST_F(QuizChoicesTest, LookAlikesComeFromTheSameGenusThenFamilyThenGroup)
{
    Tspecies& asked = add("Sylvia borin", warblers_);
    add("Myotis daubentonii", bats_, true);
    add("Fringilla coelebs", finches_);
    add("Curruca communis", warblers_);
    add("Sylvia atricapilla", warblers_);
    add("Sylvia nana", finches_); // the same genus, filed in another family
    // Order within a tier may change with the seed, but the order of the tiers may not. The two of
    // the same genus are therefore compared as a set, while the later places are each held by a
    // single candidate.
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        TShowRandom random(seed);
        const std::vector<Tspecies*> three = QUIZ_look_alikes(asked, pool_, 3, random);
        ASSERT_EQ(three.size(), 3u);
        const std::set<std::string> genus = {three[0]->scientific_name, three[1]->scientific_name};
        EXPECT_EQ(genus, (std::set<std::string>{"Sylvia atricapilla", "Sylvia nana"}));
        EXPECT_EQ(three[2]->scientific_name, "Curruca communis");
        // Ten are requested, but the pool of six includes the asked species, so five come back.
        // The finch precedes the bat because it shares the asked species' group: neither is a
        // mammal.
        const std::vector<Tspecies*> all = QUIZ_look_alikes(asked, pool_, 10, random);
        ASSERT_EQ(all.size(), 5u) << "never the species asked";
        EXPECT_EQ(all[3]->scientific_name, "Fringilla coelebs") << names(all);
        EXPECT_EQ(all[4]->scientific_name, "Myotis daubentonii") << names(all);
    }
}

TEST_F(QuizChoicesTest, TypedNamesCountFoldedAsTheSearchFolds)
{
    Tspecies& species = add("Acrocephalus scirpaceus", warblers_);
    species.common_name = "\xC9tang Warbler"; // Windows-1252 E acute
    // The comma separates two names. The \x0B characters around a word do not count, so "marsh
    // singer" matches.
    species.other_names = "Reed Warbler, \x0BMarsh\x0B singer";
    struct Typed
    {
        const char* text;
        bool right;
    };
    // Case, accents and extra blanks do not matter, but the whole name is needed: "warbler" alone
    // is wrong, as is blank text.
    for (const Typed& typed :
         {Typed{"etang warbler", true}, Typed{"  ETANG   Warbler ", true},
          Typed{"\xC9TANG WARBLER", true}, Typed{"acrocephalus scirpaceus", true},
          Typed{"reed warbler", true}, Typed{"marsh singer", true}, Typed{"warbler", false},
          Typed{"", false}, Typed{"   ", false}})
        EXPECT_EQ(QUIZ_is_name_of(species, typed.text), typed.right) << typed.text;
    // Completion is looser than answering: the typed part may stand anywhere in a name, so "WARB"
    // finds both warblers.
    EXPECT_EQ(QUIZ_completions(QUIZ_names_of(species), "WARB"),
              (std::vector<std::string>{"\xC9tang Warbler", "Reed Warbler"}));
    // A name of two letters gives only one, so that the hint does not give the whole name away.
    EXPECT_EQ(QUIZ_first_letters("Reed Warbler"), "Reed");
    EXPECT_EQ(QUIZ_first_letters("Ox"), "O");
}

// --- The progress file.

class QuizProgressTest : public ::testing::Test
{
  protected:
    // Must stay above file_: members are initialised in order of declaration, and the path has to
    // be worked out once the temporary home is in place.
    TemporaryHome home_;
    std::string file_ = QUIZ_progress_file(112);
};

TEST_F(QuizProgressTest, ProgressIsKeptPerEditionInTheUsersDataFolder)
{
    EXPECT_EQ(file_,
              (home_.documents().parent_path() / ".local/share/Velmora/112/quiz.ini").string());
    TQuizBoxes boxes;
    boxes.answer("1001", true);
    boxes.answer("1002", false);
    boxes.answer("1001", true);
    ASSERT_TRUE(QUIZ_write_progress(file_, boxes));
    // Two right answers take "1001" to box 2 and then 3, and the file must bring back the cards as
    // well as both totals.
    const TQuizBoxes read = QUIZ_read_progress(file_);
    EXPECT_EQ(read.rounds(), 3);
    EXPECT_EQ(read.right_answers(), 2);
    EXPECT_EQ(read.cards(), boxes.cards());
    EXPECT_EQ(read.box_of("1001"), 3);
    EXPECT_FALSE(std::filesystem::exists(file_ + QUIZ_damaged_suffix));
    // No file yet: a fresh start.
    EXPECT_EQ(QUIZ_read_progress(QUIZ_progress_file(113)).rounds(), 0);
}

TEST_F(QuizProgressTest, ADamagedFileStartsAfreshAndIsKeptAside)
{
    // In turn: no sections, a count that is no number, more right answers than rounds, a box above
    // 5, a last round later than the 4 played, a missing second number, and a zero byte. The last
    // needs its length of 25 spelled out, since a string built from the bare literal would end at
    // the zero.
    const std::vector<std::string> damaged = {
        "not a quiz at all",
        "[QUIZ]\nRounds=three\nRight=1\n",
        "[QUIZ]\nRounds=2\nRight=3\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=9,2\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=2,5\n",
        "[QUIZ]\nRounds=4\nRight=1\n[SPECIES]\n1001=2\n",
        std::string("[QUIZ]\nRounds=4\0\nRight=1\n", 25),
    };
    for (const std::string& bytes : damaged)
    {
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        // Clears the copy kept by the previous case, so that the comparison below sees this case's
        // bytes. Removing a file that is not there is no error.
        std::filesystem::remove(file_ + QUIZ_damaged_suffix);
        {
            // The inner block closes the stream, so the bytes are on file before they are read;
            // binary mode keeps line ends unchanged.
            std::ofstream out(file_, std::ios::binary);
            out << bytes;
        }
        // Reading has a side effect here: the damaged file leaves its place and is kept under the
        // suffixed name with its bytes unchanged.
        const TQuizBoxes read = QUIZ_read_progress(file_);
        EXPECT_EQ(read.rounds(), 0) << bytes;
        EXPECT_TRUE(read.cards().empty()) << bytes;
        EXPECT_FALSE(std::filesystem::exists(file_)) << bytes;
        EXPECT_EQ(read_file(file_ + QUIZ_damaged_suffix), bytes);
        // The next answer writes a whole new file.
        TQuizBoxes fresh = read;
        // A first right answer puts the species in box 2, which shows that nothing of the damaged
        // file was carried over.
        fresh.answer("1001", true);
        ASSERT_TRUE(QUIZ_write_progress(file_, fresh));
        EXPECT_EQ(QUIZ_read_progress(file_).box_of("1001"), 2) << bytes;
    }
}

} // namespace
} // namespace velmora::test
