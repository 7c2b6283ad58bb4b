#include "maps/site_descriptions.h"

#include "core/base_directory.h"
#include "core/media_files.h"
#include "data/media_paths.h"
#include "platform/messages.h"
#include "web/web_pages.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <filesystem>

namespace velmora
{

namespace
{

// True when path, with every symbolic link followed, lies below folder.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path real_folder = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    auto f = real_folder.begin();
    auto p = real.begin();
    for (; f != real_folder.end(); ++f, ++p)
        if (p == real.end() || *p != *f)
            return false;
    return p != real.end();
}

std::filesystem::path localities_folder()
{
    return std::filesystem::path(GLB_base_directory()) / GLB_localities_folder;
}

} // namespace

std::optional<std::string> site_description_address(const Tlocality& locality)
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
    if (!lies_inside(page->file, localities_folder()))
    {
        GLB_message("The site description \"" + page->file +
                        "\" is not opened: it lies outside the folder \"" +
                        localities_folder().string() + "\".",
                    mb::icon_stop);
        return std::nullopt;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page->file));
    const std::size_t hash = page->reference.find('#', page->file.size());
    if (hash != std::string::npos)
        url.setFragment(QString::fromStdString(page->reference.substr(hash + 1)));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void show_site_description(QWidget* owner, const Tlocality& locality)
{
    const std::optional<std::string> address = site_description_address(locality);
    if (owner)
        owner->activateWindow();
    if (address)
        open_web_page(owner, *address);
}

} // namespace velmora
