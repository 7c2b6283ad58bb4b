#pragma once
// A window of the program's own browser, as the rest of the program sees it: it shows one page
// and tells of a click on a link that leaves a local page. The window itself, on the web
// engine, comes from the program's web engine library (web_engine_parts.h), which is loaded
// when the first page is shown.

#include <QUrl>
#include <QWidget>
#include <string>

namespace velmora
{

class TWebBrowserWindow : public QWidget
{
    Q_OBJECT

  public:
    // A window that is freed when closed (an extra one), or only hidden (the one that is
    // reused).
    enum class TOnClose
    {
        free,
        hide,
    };

    TWebBrowserWindow() : QWidget(nullptr, Qt::Window) {}

    // Keeps the address (UTF-8), shows it in the caption and loads it; an empty address does
    // nothing.
    virtual void show_address(const std::string& address) = 0;
    // Keeps and shows the page's file address (UTF-8) like show_address, and loads the page from
    // the program's address of its folder of pages.
    virtual void show_folder_page(const std::string& address, const QUrl& page_address) = 0;
    virtual const std::string& address() const = 0;

  signals:
    // A user's click on a link that leaves a local page; the link rules decide what it opens.
    void link_clicked(const QString& address);
};

} // namespace velmora
