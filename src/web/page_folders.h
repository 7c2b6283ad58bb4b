#pragma once
// The folders of pages that come with the collection or with the program: the site
// descriptions and the help. Such a page is outside input. The program's own browser shows it
// through an address of the program's own scheme, "velmora-page://<folder name>/<page>", which
// is answered only with files inside that folder: the page shows its own pictures and reads
// nothing beside its folder.

#include <QUrl>
#include <filesystem>
#include <string>

namespace velmora
{

class TCaseInsensitiveResolver;

inline constexpr const char* WEB_page_scheme = "velmora-page";

struct TPageFolder
{
    std::string name;   // the host of the folder's addresses, in lower-case letters
    std::string base;   // the folder the resolver looks below
    std::string folder; // the folder of the pages below base; empty: base itself
    TCaseInsensitiveResolver* resolver = nullptr; // finds the files in any letter case
};

// The folder of the pages, ending in a separator.
std::string WEB_page_folder_path(const TPageFolder& folder);

// The file that a page's path (decoded, '/' or '\' between its names) names inside the folder,
// found in any letter case; empty when it is missing, climbs out of the folder or leads out of
// it through a symbolic link.
std::string WEB_file_in_page_folder(const TPageFolder& folder, const std::string& relative);

// The program's address of a file of the folder (its names as on the disc), with the fragment
// when there is one; an empty address when the file does not lie in the folder.
QUrl WEB_page_address(const TPageFolder& folder, const std::string& file,
                      const std::string& fragment);

// The file's own address, with the fragment when there is one, as the desktop's opener gets it.
std::string WEB_file_address(const std::string& file, const std::string& fragment);

} // namespace velmora
