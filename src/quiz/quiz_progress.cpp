#include "quiz/quiz_progress.h"

#include "core/ini_file.h"
#include "platform/user_dirs.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace velmora
{

namespace
{

constexpr std::size_t largest_progress_file = 4 * 1024 * 1024;

std::optional<int> whole_number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// "box,round", the box 1 to 5 and the round no later than the rounds played.
std::optional<TQuizCard> card_of(std::string_view value, int rounds)
{
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> box = whole_number(value.substr(0, comma));
    const std::optional<int> round = whole_number(value.substr(comma + 1));
    if (!box || !round || *box < QUIZ_first_box || *box > QUIZ_last_box || *round < 1 ||
        *round > rounds)
        return std::nullopt;
    return TQuizCard{*box, *round};
}

std::optional<TQuizBoxes> parsed(std::string_view text)
{
    const auto rounds_text = GLB_find_ini_value(text, QUIZ_progress_section, QUIZ_rounds_key);
    const auto right_text = GLB_find_ini_value(text, QUIZ_progress_section, QUIZ_right_key);
    const std::optional<int> rounds = rounds_text ? whole_number(*rounds_text) : std::nullopt;
    const std::optional<int> right = right_text ? whole_number(*right_text) : std::nullopt;
    if (!rounds || !right || *right > *rounds)
        return std::nullopt;
    std::map<std::string, TQuizCard> cards;
    bool whole = true;
    GLB_for_each_ini_value(text, QUIZ_species_section,
                           [&](std::string_view key, std::string_view value)
                           {
                               const std::optional<TQuizCard> card = card_of(value, *rounds);
                               if (card && !key.empty())
                                   cards.emplace(std::string(key), *card);
                               else
                                   whole = false;
                           });
    if (!whole)
        return std::nullopt;
    TQuizBoxes boxes;
    boxes.restore(*rounds, *right, std::move(cards));
    return boxes;
}

// Keeps the damaged file for whoever wants to look at it; the next write starts afresh.
void move_aside(const std::string& file)
{
    std::error_code error;
    std::filesystem::rename(file, file + QUIZ_damaged_suffix, error);
}

} // namespace

std::string QUIZ_progress_file(int edition)
{
    const std::string data = os::data_home();
    return data.empty() ? std::string()
                        : data + "/Velmora/" + std::to_string(edition) + "/quiz.ini";
}

TQuizBoxes QUIZ_read_progress(const std::string& file)
{
    std::string bytes;
    const TFileReadResult read = file.empty()
                                     ? TFileReadResult::missing
                                     : GLB_read_file_bytes(file, largest_progress_file, bytes);
    if (read == TFileReadResult::missing)
        return {};
    std::optional<TQuizBoxes> boxes =
        read == TFileReadResult::ok ? parsed(bytes) : std::optional<TQuizBoxes>();
    if (boxes)
        return std::move(*boxes);
    move_aside(file);
    return {};
}

bool QUIZ_write_progress(const std::string& file, const TQuizBoxes& boxes)
{
    if (file.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    TIniText text("");
    text.set_value(QUIZ_progress_section, QUIZ_rounds_key, std::to_string(boxes.rounds()));
    text.set_value(QUIZ_progress_section, QUIZ_right_key, std::to_string(boxes.right_answers()));
    for (const auto& [species, card] : boxes.cards())
        text.set_value(QUIZ_species_section, species,
                       std::to_string(card.box) + "," + std::to_string(card.last_round));
    return GLB_write_file_atomically(file, text.text());
}

} // namespace velmora
