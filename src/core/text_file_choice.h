#pragma once
// Which text file the program reads: the one the settings name, or else the one of the
// edition's language when it is there.

#include "core/edition.h"
#include "core/textfile.h"

#include <functional>
#include <memory>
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

// The message that refuses a file named as text file that is not one of the program's.
std::string GLB_not_a_text_file(const std::string& path, const std::vector<std::string>& missing);

// The texts start-up reads: those of the file GLB_choose_text_file chooses, found like the
// program's other files, then in the installed data folder. A file that is not a text file of
// the program is refused with a message (stop icon) and the edition's own text file is read
// instead. Without a text file of the program, the missing-file message ends the program.
std::unique_ptr<Ttextfile_handler> GLB_read_text_file(const std::string& setting,
                                                      const TEdition& edition);

} // namespace velmora
