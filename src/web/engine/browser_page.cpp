#include "web/engine/browser_page.h"

#include "web/engine/page_folder_scheme.h"

#include <QWebEngineSettings>

namespace velmora
{

TBrowserPage::TBrowserPage(QObject* parent) : QWebEnginePage(parent) {}

void TBrowserPage::show_web_page(const QUrl& address)
{
    local_ = false;
    shown_ = address;
    allow_scripts_and_files(true);
    setUrl(address);
}

void TBrowserPage::show_local_page(const QUrl& address)
{
    local_ = true;
    shown_ = address;
    allow_scripts_and_files(false);
    setUrl(address);
}

void TBrowserPage::allow_scripts_and_files(bool allowed)
{
    const QWebEngineSettings::WebAttribute attributes[] = {
        QWebEngineSettings::JavascriptEnabled,
        QWebEngineSettings::JavascriptCanOpenWindows,
        QWebEngineSettings::LocalContentCanAccessFileUrls,
        QWebEngineSettings::LocalContentCanAccessRemoteUrls,
    };
    for (const QWebEngineSettings::WebAttribute attribute : attributes)
        if (allowed)
            settings()->resetAttribute(attribute);
        else
            settings()->setAttribute(attribute, false);
}

// The shown page itself (at another anchor), or a page of the same folder of pages.
bool TBrowserPage::stays_in_place(const QUrl& url) const
{
    if (url.adjusted(QUrl::RemoveFragment) == shown_.adjusted(QUrl::RemoveFragment))
        return true;
    return shown_.scheme() == QLatin1String(WEB_page_scheme) && url.scheme() == shown_.scheme() &&
           url.host() == shown_.host();
}

bool TBrowserPage::is_local_address(const QUrl& url)
{
    return url.isLocalFile() || url.scheme() == QLatin1String(WEB_page_scheme);
}

bool TBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame)
{
    // Back and forward go to pages this page showed before. Between a web page and a local
    // page the page is shown afresh, with the rules of its kind: a local page never runs with
    // a web page's scripts.
    if (is_main_frame && type == NavigationTypeBackForward)
    {
        if (is_local_address(url) == local_)
        {
            shown_ = url;
            return true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, url]
            {
                if (is_local_address(url))
                    show_local_page(url);
                else
                    show_web_page(url);
            },
            Qt::QueuedConnection);
        return false;
    }
    if (!local_ || stays_in_place(url))
        return true;
    if (is_main_frame && type == NavigationTypeLinkClicked)
        emit link_clicked(url.toString(QUrl::FullyEncoded));
    return false;
}

} // namespace velmora
