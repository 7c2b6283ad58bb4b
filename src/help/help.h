#pragma once
// The program's help: HTML pages shown like any web page (the program's own browser window or
// the desktop's browser). The pages lie in the folder "help" found by the program's file search
// or in the installed data folder.

#include <string>

namespace velmora
{

inline constexpr const char* GLB_help_folder = "help";
inline constexpr const char* GLB_help_contents_page = "index.html";
inline constexpr const char* GLB_help_readme_page = "readme.html";

// The page's path ("help/index.html", "help/104.html" for context 104) when it exists, else "".
std::string GLB_help_page(const std::string& page_name);

// Opens the table of contents; shows "The help file "<name>" was not found." when missing.
bool GLB_help_contents();
// Opens the page of a context number; the table of contents when that page is missing.
bool GLB_help_context(int context);
// Opens the program's own read-me page ("help/readme.html"); false, without a message, when it
// is missing.
bool GLB_help_readme();
// The browser windows show help like any other page and close with the program, so there is
// no help window of its own to close.
void GLB_close_help();

} // namespace velmora
