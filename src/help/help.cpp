#include "help/help.h"

#include "core/file_search.h"
#include "core/files.h"
#include "core/globals.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "web/web_pages.h"

#include <QUrl>

namespace velmora
{

namespace
{

std::string relative_page(const std::string& page_name)
{
    return std::string(GLB_help_folder) + GLB_separator + page_name;
}

// The page as the address the browser windows open.
bool show_page(const std::string& path)
{
    const QUrl address = QUrl::fromLocalFile(path_to_qstring(path));
    return open_web_page(nullptr, address.toString(QUrl::FullyEncoded).toStdString());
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
