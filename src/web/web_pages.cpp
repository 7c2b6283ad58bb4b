/*
 * Routes a web page either to the desktop opener or to a browser window of the program. The free
 * open_web_page uses the installed TWebBrowsers, whose method reads the settings on each call, so
 * a changed setting counts from the next page on.
 */
#include "web/web_pages.h"

#include "web/link_opener.h"
#include "web/web_browser_form.h"
#include "web/web_browser_settings.h"

#include <QWidget>
#include <algorithm>

namespace velmora
{

namespace
{

TWebBrowsers* installed_browsers = nullptr;

} // namespace

TWebBrowsers::TWebBrowsers(TDesktopOpener desktop_opener)
    : desktop_opener_(std::move(desktop_opener))
{
}

TWebBrowsers::~TWebBrowsers()
{
    // These windows have no parent to delete them. One closed earlier has left a null pointer, and
    // deleting that does nothing.
    for (const QPointer<TWebBrowserForm>& window : extra_windows_)
        delete window.data();
}

bool TWebBrowsers::open_web_page(QWidget* caller, const std::string& address)
{
    if (address.empty())
        return false;
    if (!WEB_browser_settings().use_integrated_browser)
        return desktop_opener_(address);
    // The embedded browser would run a script address or show a program's bytes; the same
    // addresses as the desktop's opener are refused.
    const TLinkTarget target = link_target(address);
    if (target.kind == TLinkKind::refused)
    {
        tell_link_refused(address);
        return false;
    }
    // A mail address is no page: the desktop's mail program writes the mail.
    if (target.kind == TLinkKind::mail)
        return desktop_opener_(address);
    TWebBrowserForm& window = window_for_next_page();
    // A window already in view stays on its screen.
    if (caller && !window.isVisible())
        window.setScreen(caller->screen());
    // The address goes in first: showEvent loads the kept address, so showing a hidden window
    // before this would start its previous page.
    window.show_address(target.address);
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

std::vector<TWebBrowserForm*> TWebBrowsers::extra_windows() const
{
    std::vector<TWebBrowserForm*> open;
    for (const QPointer<TWebBrowserForm>& window : extra_windows_)
        if (window)
            open.push_back(window.data());
    return open;
}

TWebBrowserForm& TWebBrowsers::window_for_next_page()
{
    if (!browser_window_)
    {
        // The first window is the hiding kind whatever the settings say; extra ones start with the
        // second page.
        browser_window_ = std::make_unique<TWebBrowserForm>(TWebBrowserForm::TOnClose::hide);
        return *browser_window_;
    }
    if (WEB_browser_settings().use_only_one_window)
        return *browser_window_;
    // Closed extra windows leave null entries, dropped here so that the list does not keep
    // growing.
    std::erase_if(extra_windows_, [](const QPointer<TWebBrowserForm>& w) { return w.isNull(); });
    auto* window = new TWebBrowserForm(TWebBrowserForm::TOnClose::free);
    extra_windows_.emplace_back(window);
    return *window;
}

void WEB_set_web_browsers(TWebBrowsers* browsers)
{
    // Only the pointer is kept: remove it before the object is destroyed.
    installed_browsers = browsers;
}

bool open_web_page(QWidget* caller, const std::string& address)
{
    if (installed_browsers)
        return installed_browsers->open_web_page(caller, address);
    return !address.empty() && open_link(address);
}

} // namespace velmora
