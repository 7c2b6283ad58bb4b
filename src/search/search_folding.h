#pragma once
// The one folding of texts for search: the collection's Windows-1252 texts and the typed query
// alike lose letter case and accents ("Étang" and "etang" fold alike), markup characters and
// runs of white space become one space.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// The folded text; with positions, for each folded byte the index of the source byte it came
// from (so a match in the folded text can be marked in the source).
std::string fold_for_search(std::string_view cp1252,
                            std::vector<std::uint32_t>* positions = nullptr);

// The text as the list shows it, without its markup characters (italic, bold, underline).
std::string without_markup(std::string_view cp1252);

} // namespace velmora
