/*
 * Pairs each media folder found below the source root with its place below the target root,
 * skipping the names the source lacks.
 */
#include "copying/media_folders.h"

#include "core/media_files.h"

namespace velmora
{

namespace
{
std::string without_separator(std::string folder)
{
    // The root / itself stays as it is.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

std::vector<TMediaFolder> CPY_media_folders_to_copy(const std::string& source_root,
                                                    const std::string& target_root)
{
    // One for each root, so that neither forgets the listing of the other.
    TCaseInsensitiveResolver in_source;
    TCaseInsensitiveResolver in_target;
    std::vector<TMediaFolder> folders;
    for (const char* name : CPY_media_folders)
    {
        const TLookup source = in_source.find_folder(source_root, name);
        if (!source.found())
            continue;
        const TLookup target = in_target.find_folder(target_root, name);
        // A folder new to the copy keeps the disc's spelling: with roots /cd/ and /copy/, the path
        // /cd/TAPES/ loses its first 4 characters and its last slash and becomes /copy/TAPES.
        folders.push_back({without_separator(source.path),
                           target.found() ? without_separator(target.path)
                                          : target_root + without_separator(source.path.substr(
                                                              source_root.size()))});
    }
    return folders;
}

} // namespace velmora
