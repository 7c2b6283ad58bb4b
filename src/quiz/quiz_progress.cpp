/*
 * Turns the quiz's schedule and confusions into the text of an INI file and back. Reading goes
 * from the bytes through parsed, which splits each value into fields and checks them strictly; one
 * bad entry refuses the whole file, which is then renamed and replaced by empty progress. Writing
 * builds the full text anew from the progress, so the writers and readers of a value must agree on
 * field order and separators. An empty file name stands for progress that is not kept: reading
 * gives empty progress and writing returns false.
 */
#include "quiz/quiz_progress.h"

#include "core/ini_file.h"
#include "platform/user_dirs.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora
{

namespace
{

constexpr std::size_t largest_progress_file = 4 * 1024 * 1024;

// The whole text must be one number: "12x", " 12", "+12", an empty text and a value too large for
// int all give nothing. A minus sign parses, but the lower bound then refuses it, as lowest is 0
// or 1 for the callers here.
std::optional<int> whole_number(std::string_view text, int lowest = 0)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest)
        return std::nullopt;
    return value;
}

std::optional<double> decimal_number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which would slip into the easiness without the
    // finite check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string decimal_text(double value)
{
    // The shortest form that reads back to the same double needs at most 24 characters, so 32 are
    // enough. It uses a point whatever the locale, which matters because the comma separates a
    // card's fields.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::vector<std::string_view> fields_of(std::string_view value, char separator)
{
    // The result has at least one field, so callers may use back(): an empty value gives one empty
    // field, and "a,,b" gives "a", "" and "b". The views point into value and must not outlive it.
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;)
    {
        const std::size_t to = value.find(separator, from);
        fields.push_back(value.substr(from, to == std::string_view::npos ? to : to - from));
        if (to == std::string_view::npos)
            return fields;
        from = to + 1;
    }
}

// An earlier version's "box,round": the answers that put the species in its box, on the day.
std::optional<TQuizCard> card_of_box(std::string_view box_text, int round, int today)
{
    // Box 1 takes one QUIZ_box_one_grade and skips the loop; box 3 takes two QUIZ_higher_box_grade
    // answers, box 5 four. A box outside 1 to 5 is refused.
    const std::optional<int> box = whole_number(box_text, 1);
    if (!box || *box > 5)
        return std::nullopt;
    TQuizCard card;
    if (*box == 1)
        card = QUIZ_graded(card, QUIZ_box_one_grade, today);
    for (int i = 1; i < *box; ++i)
        card = QUIZ_graded(card, QUIZ_higher_box_grade, today);
    // Set after the grading, which is not told the round.
    card.last_round = round;
    return card;
}

// "repetitions,easiness,interval,due day,last round,last grade" or an earlier "box,round"; the
// round no later than the rounds played.
std::optional<TQuizCard> card_of(std::string_view value, int rounds, int today)
{
    const std::vector<std::string_view> fields = fields_of(value, ',');
    // The last field is the round only in the two-field form. With six fields it is the grade,
    // where 0 is allowed, so an empty result here must not refuse the card before the fields are
    // counted.
    const std::optional<int> round = whole_number(fields.back(), 1);
    if (fields.size() == 2)
        return round && *round <= rounds ? card_of_box(fields[0], *round, today) : std::nullopt;
    if (fields.size() != 6)
        return std::nullopt;
    const std::optional<int> repetitions = whole_number(fields[0]);
    const std::optional<double> easiness = decimal_number(fields[1]);
    const std::optional<int> interval = whole_number(fields[2]);
    const std::optional<int> due = whole_number(fields[3]);
    const std::optional<int> last_round = whole_number(fields[4], 1);
    const std::optional<int> grade = whole_number(fields[5]);
    if (!repetitions || !easiness || *easiness < QUIZ_lowest_easiness || !interval || !due ||
        !last_round || *last_round > rounds || !grade || *grade > QUIZ_highest_grade)
        return std::nullopt;
    return TQuizCard{*repetitions, *easiness, *interval, *due, *last_round, *grade};
}

// The order must stay that of the fields card_of reads, and the count must stay six, since two
// fields mean the earlier form.
std::string card_text(const TQuizCard& card)
{
    return std::to_string(card.repetitions) + "," + decimal_text(card.easiness) + "," +
           std::to_string(card.interval_days) + "," + std::to_string(card.due_day) + "," +
           std::to_string(card.last_round) + "," + std::to_string(card.last_grade);
}

// "other:times;other:times".
std::optional<std::map<std::string, int>> taken_for_of(std::string_view value)
{
    std::map<std::string, int> taken_for;
    for (const std::string_view pair : fields_of(value, ';'))
    {
        // Splitting at the last colon lets the name hold colons itself: "a:b:3" is "a:b" taken 3
        // times. A pair without a colon, with an empty name or with a count below 1 refuses the
        // whole value.
        const std::size_t colon = pair.rfind(':');
        const std::optional<int> times = colon == std::string_view::npos
                                             ? std::nullopt
                                             : whole_number(pair.substr(colon + 1), 1);
        if (!times || colon == 0)
            return std::nullopt;
        taken_for[std::string(pair.substr(0, colon))] = *times;
    }
    return taken_for;
}

std::string taken_for_text(const std::map<std::string, int>& taken_for)
{
    std::string text;
    for (const auto& [other, times] : taken_for)
        text += (text.empty() ? "" : ";") + other + ":" + std::to_string(times);
    return text;
}

// The rounds are read first because each card's last round is checked against them. More right
// answers than rounds, or a missing count, refuses the text.
std::optional<TQuizProgress> parsed(std::string_view text, int today)
{
    const auto rounds_text = GLB_find_ini_value(text, QUIZ_progress_section, QUIZ_rounds_key);
    const auto right_text = GLB_find_ini_value(text, QUIZ_progress_section, QUIZ_right_key);
    const std::optional<int> rounds = rounds_text ? whole_number(*rounds_text) : std::nullopt;
    const std::optional<int> right = right_text ? whole_number(*right_text) : std::nullopt;
    if (!rounds || !right || *right > *rounds)
        return std::nullopt;
    std::map<std::string, TQuizCard> cards;
    TQuizConfusions::TPairs pairs;
    // The callbacks cannot return a failure from here, so they clear this flag and it is tested
    // once both sections are through.
    bool whole = true;
    GLB_for_each_ini_value(text, QUIZ_species_section,
                           [&](std::string_view key, std::string_view value)
                           {
                               const std::optional<TQuizCard> card = card_of(value, *rounds, today);
                               if (card && !key.empty())
                                   cards.emplace(std::string(key), *card);
                               else
                                   whole = false;
                           });
    GLB_for_each_ini_value(text, QUIZ_confusions_section,
                           [&](std::string_view key, std::string_view value)
                           {
                               auto taken_for = taken_for_of(value);
                               if (taken_for && !key.empty())
                                   pairs.emplace(std::string(key), std::move(*taken_for));
                               else
                                   whole = false;
                           });
    if (!whole)
        return std::nullopt;
    // Filled only after every entry has passed, so a caller never gets half of a file.
    TQuizProgress progress;
    progress.schedule.restore(*rounds, *right, std::move(cards));
    progress.confusions.restore(std::move(pairs));
    return progress;
}

// Keeps the damaged file for whoever wants to look at it; the next write starts afresh.
void move_aside(const std::string& file)
{
    // With an error code the rename does not throw, and a failure is ignored. A file already
    // standing under the suffixed name is replaced.
    std::error_code error;
    std::filesystem::rename(file, file + QUIZ_damaged_suffix, error);
}

} // namespace

// Each edition has its own folder, such as "/Velmora/3/quiz.ini" under the data home for edition
// 3. Without a data home the name is empty.
std::string QUIZ_progress_file(int edition)
{
    const std::string data = os::data_home();
    return data.empty() ? std::string()
                        : data + "/Velmora/" + std::to_string(edition) + "/quiz.ini";
}

TQuizProgress QUIZ_read_progress(const std::string& file, int today)
{
    std::string bytes;
    const TFileReadResult read = file.empty()
                                     ? TFileReadResult::missing
                                     : GLB_read_file_bytes(file, largest_progress_file, bytes);
    // A missing file is the normal first start and leaves nothing to move aside. Every other
    // result but ok skips the parsing and is treated like a damaged file.
    if (read == TFileReadResult::missing)
        return {};
    std::optional<TQuizProgress> progress =
        read == TFileReadResult::ok ? parsed(bytes, today) : std::nullopt;
    if (progress)
        return std::move(*progress);
    move_aside(file);
    return {};
}

bool QUIZ_write_progress(const std::string& file, const TQuizProgress& progress)
{
    if (file.empty())
        return false;
    std::error_code error;
    // The folder may not exist before the first write. The error is not looked at; the returned
    // result comes from the write below.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    // Starting from an empty text drops whatever the old file held that is not in progress.
    TIniText text("");
    const TQuizSchedule& schedule = progress.schedule;
    text.set_value(QUIZ_progress_section, QUIZ_rounds_key, std::to_string(schedule.rounds()));
    text.set_value(QUIZ_progress_section, QUIZ_right_key, std::to_string(schedule.right_answers()));
    for (const auto& [species, card] : schedule.cards())
        text.set_value(QUIZ_species_section, species, card_text(card));
    for (const auto& [species, taken_for] : progress.confusions.pairs())
        text.set_value(QUIZ_confusions_section, species, taken_for_text(taken_for));
    return GLB_write_file_atomically(file, text.text());
}

} // namespace velmora
