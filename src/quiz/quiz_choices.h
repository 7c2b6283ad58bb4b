#pragma once
// What a quiz round offers: the look-alikes shown beside the right species when the user picks
// among four, the names he may type, and the hints.

#include "data/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

class TShowRandom;

// The species' genus: the first word of its scientific name.
std::string QUIZ_genus_of(const Tspecies& species);

// Up to count other species of the pool that look alike: the preferred ones of the pool first
// (the species this one was taken for, in their order), then those of the same genus, then of
// the same family, then of the same group (birds, frogs ...), then any; in random order within
// each of those.
std::vector<Tspecies*> QUIZ_look_alikes(const Tspecies& species, const std::vector<Tspecies*>& pool,
                                        int count, TShowRandom& random,
                                        const std::vector<Tspecies*>& preferred = {});

// The names an answer may give, without markup: the species' name, its scientific name and
// each of its other names.
std::vector<std::string> QUIZ_names_of(const Tspecies& species);
// The typed text is one of the species' names, folded as the search folds (letter case,
// accents and spaces do not count).
bool QUIZ_is_name_of(const Tspecies& species, std::string_view typed);
// The names among them that hold the typed text, folded alike; all when nothing is typed.
std::vector<std::string> QUIZ_completions(const std::vector<std::string>& names,
                                          std::string_view typed);

// The first letters of a name given as a hint: a third of it, at least one letter.
std::string QUIZ_first_letters(const std::string& name);

} // namespace velmora
