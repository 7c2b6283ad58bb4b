#pragma once
// The program's English text file, resources/Velmora.txt, as the program reads it: for the tests
// that check what the person is shown in the program's own words.

#include "core/textfile.h"
#include "support/test_support.h"

#include <filesystem>

namespace velmora::test
{

inline std::filesystem::path english_text_file()
{
    return source_dir() / "resources/Velmora.txt";
}

inline Ttextfile_handler english_texts()
{
    return Ttextfile_handler::from_text(read_file(english_text_file()));
}

} // namespace velmora::test
