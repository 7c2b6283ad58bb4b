/*
 * Fills a top-level window with a web view and loads the address it keeps. Both show_address and
 * showEvent go through navigate, so a page loads when its address is set and again when the
 * program shows the window.
 */
#include "web/web_browser_form.h"

#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace velmora
{

TWebBrowserForm::TWebBrowserForm(TOnClose on_close) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("WebBrowserForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, on_close == TOnClose::free);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    layout->addWidget(WebBrowser);
    resize(WEB_form_width, WEB_form_height);
    setWindowState(Qt::WindowNoState);
}

void TWebBrowserForm::show_address(const std::string& address)
{
    if (address.empty())
        return;
    address_ = address;
    setWindowTitle(QStringLiteral("URL: ") + QString::fromStdString(address_));
    navigate();
}

void TWebBrowserForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they leave the page alone.
    if (!event->spontaneous())
        navigate();
}

void TWebBrowserForm::navigate()
{
    if (!address_.empty())
        WebBrowser->setUrl(QUrl(QString::fromStdString(address_)));
}

} // namespace velmora
