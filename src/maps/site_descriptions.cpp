#include "maps/site_descriptions.h"

#include "core/base_directory.h"
#include "core/files.h"
#include "core/media_files.h"
#include "data/media_paths.h"
#include "platform/messages.h"
#include "web/page_folders.h"
#include "web/web_pages.h"

#include <QWidget>
#include <filesystem>

namespace velmora
{

namespace
{

std::filesystem::path localities_folder()
{
    return std::filesystem::path(GLB_base_directory()) / GLB_localities_folder;
}

// The collection's site descriptions, found in any letter case as every file of the collection.
TPageFolder localities_page_folder()
{
    return {GLB_localities_folder, GLB_base_directory(), GLB_localities_folder,
            &GLB_media_resolver()};
}

std::string fragment_of(const TSiteDescription& page)
{
    const std::size_t hash = page.reference.find('#', page.file.size());
    return hash == std::string::npos ? std::string() : page.reference.substr(hash + 1);
}

// The page when it lies inside the localities folder.
std::optional<TSiteDescription> checked_site_description(const Tlocality& locality)
{
    const std::string page_name =
        locality.site_description.substr(0, locality.site_description.find('#'));
    // The page is named relative to the localities folder; an absolute one or one that climbs
    // up would name a file elsewhere.
    if (!page_name.empty() && !split_relative_path(page_name))
    {
        GLB_message("The site description \"" + page_name +
                        "\" is not opened: it must lie inside the folder \"" +
                        localities_folder().string() + "\".",
                    mb::icon_stop);
        return std::nullopt;
    }
    const std::optional<TSiteDescription> page = find_site_description(locality);
    if (!page)
        return std::nullopt;
    if (!GLB_lies_inside(page->file, localities_folder()))
    {
        GLB_message("The site description \"" + page->file +
                        "\" is not opened: it lies outside the folder \"" +
                        localities_folder().string() + "\".",
                    mb::icon_stop);
        return std::nullopt;
    }
    return page;
}

} // namespace

std::optional<std::string> site_description_address(const Tlocality& locality)
{
    const std::optional<TSiteDescription> page = checked_site_description(locality);
    if (!page)
        return std::nullopt;
    return WEB_file_address(page->file, fragment_of(*page));
}

void show_site_description(QWidget* owner, const Tlocality& locality)
{
    const std::optional<TSiteDescription> page = checked_site_description(locality);
    if (owner)
        owner->activateWindow();
    if (page)
        open_folder_page(owner, localities_page_folder(), page->file, fragment_of(*page));
}

} // namespace velmora
