#include "help/help.h"

#include "core/file_search.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "platform/messages.h"
#include "web/page_folders.h"
#include "web/web_pages.h"

namespace velmora
{

namespace
{

std::string relative_page(const std::string& page_name)
{
    return std::string(GLB_help_folder) + GLB_separator + page_name;
}

// The help's pages and pictures in any letter case, as the program's other files.
TCaseInsensitiveResolver& help_resolver()
{
    static TCaseInsensitiveResolver resolver;
    return resolver;
}

// The page as a page of the help's folder: it shows the files of that folder and no others.
bool show_page(const std::string& path)
{
    const TPageFolder folder{GLB_help_folder, GLB_folder_of(path), "", &help_resolver()};
    return open_folder_page(nullptr, folder, path, "");
}

} // namespace

std::string GLB_help_page(const std::string& page_name)
{
    std::string path;
    if (GLB_find_file(relative_page(page_name), path) && GLB_is_file(path))
        return path;
    const std::string installed = GLB_installed_data_file(relative_page(page_name));
    return !installed.empty() && GLB_is_file(installed) ? installed : std::string();
}

bool GLB_help_contents()
{
    const std::string page = GLB_help_page(GLB_help_contents_page);
    if (page.empty())
    {
        GLB_message("The help file \"" + relative_page(GLB_help_contents_page) +
                        "\" was not found.",
                    mb::icon_stop);
        return false;
    }
    return show_page(page);
}

bool GLB_help_context(int context)
{
    const std::string page = GLB_help_page(std::to_string(context) + ".html");
    if (page.empty())
        return GLB_help_contents();
    return show_page(page);
}

bool GLB_help_readme()
{
    const std::string page = GLB_help_page(GLB_help_readme_page);
    return !page.empty() && show_page(page);
}

void GLB_close_help() {}

} // namespace velmora
