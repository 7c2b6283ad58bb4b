#pragma once
// Which text file the program reads: the one the settings name, or else the one of the
// edition's language when it is there.

#include "core/edition.h"

#include <functional>
#include <string>

namespace velmora
{

inline constexpr const char* GLB_spanish_text_file_name = "Velmora_es.txt";
inline constexpr const char* GLB_dutch_text_file_name = "Velmora_nl.txt";
inline constexpr const char* GLB_portuguese_text_file_name = "Velmora_pt.txt";

// The text file of the edition's language; the English one for English and unknown editions.
std::string GLB_language_text_file_name(const TEdition& edition);

// setting: the value of the settings' text-file key, empty when the settings name none.
// available: whether a text file of that name can be found.
// A setting with blanks around it names the file without them; one that is empty or holds
// control characters names no file. Without a named file the edition's language file is read
// when it is available, else the English one.
std::string GLB_choose_text_file(const std::string& setting, const TEdition& edition,
                                 const std::function<bool(const std::string&)>& available);

} // namespace velmora
