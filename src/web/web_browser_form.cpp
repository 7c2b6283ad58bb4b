/*
 * Runs a browser window around one web view. Both show methods store the address through keep and
 * then call navigate, which loads whatever is stored; showEvent calls navigate again for a window
 * that is shown anew. Clicked links are passed on through the window's own signal.
 */
#include "web/web_browser_form.h"

#include "web/browser_page.h"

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
    page_ = new TBrowserPage(WebBrowser);
    WebBrowser->setPage(page_);
    connect(page_, &TBrowserPage::link_clicked, this, &TWebBrowserForm::link_clicked);
    layout->addWidget(WebBrowser);
    resize(WEB_form_width, WEB_form_height);
    setWindowState(Qt::WindowNoState);
}

void TWebBrowserForm::show_address(const std::string& address)
{
    if (address.empty())
        return;
    keep(address, {});
    navigate();
}

void TWebBrowserForm::show_folder_page(const std::string& address, const QUrl& page_address)
{
    if (address.empty())
        return;
    keep(address, page_address);
    navigate();
}

void TWebBrowserForm::keep(const std::string& address, const QUrl& page_address)
{
    address_ = address;
    // Overwritten even with an empty address: navigate prefers page_address_, so one left from an
    // earlier folder page would be loaded in place of the new address.
    page_address_ = page_address;
    setWindowTitle(QStringLiteral("URL: ") + QString::fromStdString(address_));
}

void TWebBrowserForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored; they leave the page as it is.
    if (!event->spontaneous())
        navigate();
}

void TWebBrowserForm::navigate()
{
    if (address_.empty())
        return;
    const QUrl address(QString::fromStdString(address_));
    // Tested first because a folder page also has a file address in address_, which the next
    // branch would otherwise load directly.
    if (!page_address_.isEmpty())
        page_->show_local_page(page_address_);
    else if (address.isLocalFile())
        page_->show_local_page(address);
    else
        page_->show_web_page(address);
}

} // namespace velmora
