#pragma once
// The quiz's progress, one file per edition: $XDG_DATA_HOME/Velmora/<edition>/quiz.ini, with the
// rounds and right answers in [QUIZ] and each asked species' box and last round in [SPECIES]
// (its index key = box,round). Written atomically; a damaged file is moved aside as
// quiz.ini.damaged and the quiz starts afresh, without troubling the user.

#include "quiz/quiz_boxes.h"

#include <string>

namespace velmora
{

inline constexpr const char* QUIZ_progress_section = "QUIZ";
inline constexpr const char* QUIZ_rounds_key = "Rounds";
inline constexpr const char* QUIZ_right_key = "Right";
inline constexpr const char* QUIZ_species_section = "SPECIES";
inline constexpr const char* QUIZ_damaged_suffix = ".damaged";

// Empty when the user has no home folder.
std::string QUIZ_progress_file(int edition);

// The boxes kept in the file; fresh ones when it is missing or damaged (then moved aside).
TQuizBoxes QUIZ_read_progress(const std::string& file);
// Creates the file's folder when needed; false when the file could not be written.
bool QUIZ_write_progress(const std::string& file, const TQuizBoxes& boxes);

} // namespace velmora
