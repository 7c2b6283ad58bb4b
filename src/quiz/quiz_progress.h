#pragma once
// The quiz's progress, one file per edition: $XDG_DATA_HOME/Velmora/<edition>/quiz.ini, with the
// rounds and right answers in [QUIZ], each asked species' memory in [SPECIES] (its index key =
// repetitions,easiness,interval,due day,last round,last grade) and the species it was taken
// for in [CONFUSIONS] (key = other key:times;...). Written atomically; a damaged file is moved
// aside as quiz.ini.damaged and the quiz starts afresh, without troubling the user.
//
// Files of earlier versions kept a box from 1 to 5 per species (key = box,round): a box is read
// as the answers that put a species there, on the day the file is read: box 1 one wrong answer
// (graded 2), box n n - 1 right ones (graded 4, which keeps the easiness at 2.5), so box 5
// becomes an interval of 38 days.

#include "quiz/quiz_confusions.h"
#include "quiz/quiz_schedule.h"

#include <string>

namespace velmora
{

inline constexpr const char* QUIZ_progress_section = "QUIZ";
inline constexpr const char* QUIZ_rounds_key = "Rounds";
inline constexpr const char* QUIZ_right_key = "Right";
inline constexpr const char* QUIZ_species_section = "SPECIES";
inline constexpr const char* QUIZ_confusions_section = "CONFUSIONS";
inline constexpr const char* QUIZ_damaged_suffix = ".damaged";
// The grades an earlier version's box is read as.
inline constexpr int QUIZ_box_one_grade = 2;
inline constexpr int QUIZ_higher_box_grade = 4;

struct TQuizProgress
{
    TQuizSchedule schedule;
    TQuizConfusions confusions;
};

// Empty when the user has no home folder.
std::string QUIZ_progress_file(int edition);

// The progress kept in the file; fresh when it is missing or damaged (then moved aside). An
// earlier version's boxes are read as answered on the given day.
TQuizProgress QUIZ_read_progress(const std::string& file, int today);
// Creates the file's folder when needed; false when the file could not be written.
bool QUIZ_write_progress(const std::string& file, const TQuizProgress& progress);

} // namespace velmora
