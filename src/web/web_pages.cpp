/*
 * Chooses where a page opens: with the desktop's opener or in a browser window of the program. The
 * free functions forward to the installed TWebBrowsers, or to open_link when there is none. Its
 * methods check the address, get a window from window_for_next_page, load the page and bring the
 * window to the front; without a window they fall back to the desktop. Links clicked in a window
 * come back through open_web_page.
 */
#include "web/web_pages.h"

#include "web/link_opener.h"
#include "web/page_folders.h"
#include "web/web_browser_settings.h"
#include "web/web_engine_parts.h"

#include <QWidget>
#include <algorithm>

namespace velmora
{

namespace
{

// Not owned: whoever installs the object must remove it with nullptr before destroying it.
TWebBrowsers* installed_browsers = nullptr;

} // namespace

TWebBrowsers::TWebBrowsers(TDesktopOpener desktop_opener)
    : desktop_opener_(std::move(desktop_opener))
{
}

TWebBrowsers::~TWebBrowsers()
{
    // An extra window frees itself when closed, which turns its QPointer null, and deleting null
    // does nothing. The reused window is freed by its unique_ptr.
    for (const QPointer<TWebBrowserWindow>& window : extra_windows_)
        delete window.data();
}

bool TWebBrowsers::open_web_page(QWidget* caller, const std::string& address)
{
    if (address.empty())
        return false;
    // The desktop's opener and the embedded browser would run a script address or a program;
    // both refuse the same addresses.
    const TLinkTarget target = link_target(address);
    if (target.kind == TLinkKind::refused)
    {
        tell_link_refused(address);
        return false;
    }
    // A mail address is no page: the desktop's mail program writes the mail.
    if (!WEB_browser_settings().use_integrated_browser || target.kind == TLinkKind::mail)
        return open_on_desktop(address);
    TWebBrowserWindow* window = window_for_next_page(caller);
    // Without the web engine the page is still opened, by the desktop.
    if (!window)
        return open_on_desktop(address);
    window->show_address(target.address);
    present(*window);
    return true;
}

bool TWebBrowsers::open_folder_page(QWidget* caller, const TPageFolder& folder,
                                    const std::string& file, const std::string& fragment)
{
    const std::string address = WEB_file_address(file, fragment);
    // The pages come with the collection or the program: where the desktop cannot open them,
    // the own browser shows them.
    if (!WEB_browser_settings().use_integrated_browser && desktop_opener_(address))
        return true;
    const QUrl page_address = WEB_page_address(folder, file, fragment);
    // Two separate tests: the page address is empty for a file outside the folder, and link_target
    // refuses a file that is a program.
    if (page_address.isEmpty() || link_target(address).kind != TLinkKind::file)
    {
        tell_link_refused(address);
        return false;
    }
    TWebBrowserWindow* window = window_for_next_page(caller);
    if (!window)
        return open_on_desktop(address);
    // The folder has to be set before the page is loaded, as the engine answers the page's address
    // from it. The parts cannot be null here, since a window was made with them.
    WEB_engine_parts()->serve_page_folder(folder);
    window->show_folder_page(address, page_address);
    present(*window);
    return true;
}

bool TWebBrowsers::open_on_desktop(const std::string& address)
{
    if (desktop_opener_(address))
        return true;
    tell_link_not_opened(address);
    return false;
}

void TWebBrowsers::present(TWebBrowserWindow& window)
{
    // Only the minimized bit is cleared, so a maximized window stays maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

std::vector<TWebBrowserWindow*> TWebBrowsers::extra_windows() const
{
    std::vector<TWebBrowserWindow*> open;
    for (const QPointer<TWebBrowserWindow>& window : extra_windows_)
        if (window)
            open.push_back(window.data());
    return open;
}

TWebBrowserWindow* TWebBrowsers::window_for_next_page(QWidget* caller)
{
    const TWebEngineParts* engine = WEB_engine_parts();
    if (!engine)
        return nullptr;
    // The first page always creates the reused window, whatever the settings say. With only one
    // window switched off, three pages in a row give that window and two extra ones; switched on,
    // all three use the first.
    TWebBrowserWindow* window = browser_window_.get();
    if (!window)
    {
        browser_window_.reset(engine->make_window(TWebBrowserWindow::TOnClose::hide));
        window = browser_window_.get();
        open_clicked_links(*window);
    }
    else if (!WEB_browser_settings().use_only_one_window)
    {
        // Drops the entries of windows closed since, so that the list does not grow with every
        // page opened.
        std::erase_if(extra_windows_,
                      [](const QPointer<TWebBrowserWindow>& w) { return w.isNull(); });
        window = engine->make_window(TWebBrowserWindow::TOnClose::free);
        extra_windows_.emplace_back(window);
        open_clicked_links(*window);
    }
    // A window already on view stays on the screen where it is.
    if (caller && !window->isVisible())
        window->setScreen(caller->screen());
    return window;
}

void TWebBrowsers::open_clicked_links(TWebBrowserWindow& window)
{
    // Queued: the page is still deciding about the click when the link opens.
    QObject::connect(
        &window, &TWebBrowserWindow::link_clicked, &window,
        [this, &window](const QString& address) { open_web_page(&window, address.toStdString()); },
        Qt::QueuedConnection);
}

void WEB_set_web_browsers(TWebBrowsers* browsers)
{
    installed_browsers = browsers;
}

bool open_web_page(QWidget* caller, const std::string& address)
{
    if (installed_browsers)
        return installed_browsers->open_web_page(caller, address);
    // The empty address is caught here because open_link would answer it with a refusal message.
    return !address.empty() && open_link(address);
}

bool open_folder_page(QWidget* caller, const TPageFolder& folder, const std::string& file,
                      const std::string& fragment)
{
    if (installed_browsers)
        return installed_browsers->open_folder_page(caller, folder, file, fragment);
    // The file's own address is used, since the program's page scheme is answered only by its web
    // engine.
    return open_link(WEB_file_address(file, fragment));
}

} // namespace velmora
