/*
 * Translates between files in a folder of pages and the addresses that show them. One direction
 * finds the file for a requested path and keeps it inside the folder; the other builds the
 * program's own address or the plain file address from a file. Both rest on WEB_page_folder_path
 * for where the folder begins.
 */
#include "web/page_folders.h"

#include "core/files.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "platform/gui/qt_text.h"

namespace velmora
{

std::string WEB_page_folder_path(const TPageFolder& folder)
{
    const std::string base = GLB_with_trailing_backslash(folder.base);
    return folder.folder.empty() ? base : GLB_with_trailing_backslash(base + folder.folder);
}

std::string WEB_file_in_page_folder(const TPageFolder& folder, const std::string& relative)
{
    if (!folder.resolver || !split_relative_path(relative))
        return {};
    const std::string below = folder.folder.empty() ? relative : folder.folder + "/" + relative;
    const TLookup lookup =
        folder.resolver->find_file(GLB_with_trailing_backslash(folder.base), below);
    // Checked on the path that was found, since the text of the request cannot show where a
    // symbolic link leads.
    if (!lookup.found() || !GLB_lies_inside(lookup.path, WEB_page_folder_path(folder)))
        return {};
    return lookup.path;
}

QUrl WEB_page_address(const TPageFolder& folder, const std::string& file,
                      const std::string& fragment)
{
    const std::string folder_path = WEB_page_folder_path(folder);
    // The separator at the end of folder_path keeps a neighbour such as "/a/help2/x" from matching
    // "/a/help/". The folder itself, with nothing after it, gives an empty address too.
    if (file.size() <= folder_path.size() || file.compare(0, folder_path.size(), folder_path) != 0)
        return {};
    QUrl address;
    address.setScheme(QString::fromLatin1(WEB_page_scheme));
    address.setHost(QString::fromStdString(folder.name));
    // DecodedMode takes a '%' in a file name as that character, not as the start of an escape.
    address.setPath(QLatin1Char('/') + path_to_qstring(file.substr(folder_path.size())),
                    QUrl::DecodedMode);
    if (!fragment.empty())
        address.setFragment(QString::fromStdString(fragment));
    return address;
}

std::string WEB_file_address(const std::string& file, const std::string& fragment)
{
    QUrl address = QUrl::fromLocalFile(path_to_qstring(file));
    if (!fragment.empty())
        address.setFragment(QString::fromStdString(fragment));
    // Fully encoded, the address is plain ASCII, so the Windows-1252 conversion in link_target
    // leaves it unchanged.
    return address.toString(QUrl::FullyEncoded).toStdString();
}
} // namespace velmora
