/*
 * A browser window with a bar of buttons, address and title above a web view. Both show functions
 * store what to show and then navigate, which hands the address to the page as local or web
 * content. The engine's signals come back through follow_page, which brings the bar and the
 * caption in line with where the view really is, including after back, forward or a followed link.
 */
#include "web/engine/web_browser_form.h"

#include "web/engine/browser_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace velmora
{

TWebBrowserForm::TWebBrowserForm(TOnClose on_close)
{
    setObjectName(QStringLiteral("WebBrowserForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // With TOnClose::free, closing destroys the form, so a pointer kept to it is invalid
    // afterwards; otherwise closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, on_close == TOnClose::free);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    page_ = new TBrowserPage(WebBrowser);
    WebBrowser->setPage(page_);
    connect(page_, &TBrowserPage::link_clicked, this, &TWebBrowserForm::link_clicked);
    // The bar has to be made after WebBrowser, which its buttons connect to, and before the
    // titleChanged connection below, which needs title_label.
    layout->addWidget(make_bar());
    layout->addWidget(WebBrowser, 1);
    connect(WebBrowser, &QWebEngineView::urlChanged, this, &TWebBrowserForm::follow_page);
    connect(WebBrowser, &QWebEngineView::titleChanged, title_label, &QLabel::setText);
    // Reads the history once more when a load ends, so the back and forward buttons are right even
    // if the address did not change.
    connect(WebBrowser, &QWebEngineView::loadFinished, this,
            [this] { follow_page(WebBrowser->url()); });
    resize(WEB_form_width, WEB_form_height);
    setWindowState(Qt::WindowNoState);
}

QWidget* TWebBrowserForm::make_bar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto button = [bar, row](QStyle::StandardPixmap icon)
    {
        auto* made = new QToolButton(bar);
        made->setIcon(bar->style()->standardIcon(icon));
        made->setAutoRaise(true);
        row->addWidget(made);
        return made;
    };
    back_button = button(QStyle::SP_ArrowBack);
    forward_button = button(QStyle::SP_ArrowForward);
    reload_button = button(QStyle::SP_BrowserReload);
    back_button->setEnabled(false);
    forward_button->setEnabled(false);
    connect(back_button, &QToolButton::clicked, WebBrowser, &QWebEngineView::back);
    connect(forward_button, &QToolButton::clicked, WebBrowser, &QWebEngineView::forward);
    connect(reload_button, &QToolButton::clicked, WebBrowser, &QWebEngineView::reload);
    address_field = new QLineEdit(bar);
    address_field->setReadOnly(true);
    row->addWidget(address_field, 3);
    title_label = new QLabel(bar);
    // The title comes from the page, so any markup in it is shown as text and not rendered.
    title_label->setTextFormat(Qt::PlainText);
    title_label->setMinimumWidth(0);
    row->addWidget(title_label, 2);
    return bar;
}

void TWebBrowserForm::show_address(const std::string& address)
{
    if (address.empty())
        return;
    // The empty page address clears one left by an earlier folder page, which navigate would
    // otherwise prefer.
    keep(address, {});
    navigate();
}

void TWebBrowserForm::show_folder_page(const std::string& address, const QUrl& page_address)
{
    if (address.empty())
        return;
    // The first address is the one displayed, the second the one the engine loads.
    keep(address, page_address);
    navigate();
}

void TWebBrowserForm::keep(const std::string& address, const QUrl& page_address)
{
    address_ = address;
    page_address_ = page_address;
    const QString shown = QString::fromStdString(address_);
    setWindowTitle(QStringLiteral("URL: ") + shown);
    address_field->setText(shown);
}

void TWebBrowserForm::follow_page(const QUrl& url)
{
    back_button->setEnabled(WebBrowser->history()->canGoBack());
    forward_button->setEnabled(WebBrowser->history()->canGoForward());
    // An empty address still refreshes the buttons above but leaves caption and address field as
    // they were.
    if (url.isEmpty())
        return;
    // The page given is named by the address it was given with; a page of a folder of pages
    // has the program's address of it.
    const bool given = url == page_address_ || url == QUrl(QString::fromStdString(address_));
    const QString shown = given ? QString::fromStdString(address_) : url.toDisplayString();
    setWindowTitle(QStringLiteral("URL: ") + shown);
    address_field->setText(shown);
}

void TWebBrowserForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not reload the page. A show by the program loads the kept address.
    if (!event->spontaneous())
        navigate();
}

void TWebBrowserForm::navigate()
{
    if (address_.empty())
        return;
    const QUrl address(QString::fromStdString(address_));
    // The page address is tested first because it decides what is loaded whenever it is set.
    // Without one, a file address still gets the restricted local rules, and anything else is
    // shown as a web page.
    if (!page_address_.isEmpty())
        page_->show_local_page(page_address_);
    else if (address.isLocalFile())
        page_->show_local_page(address);
    else
        page_->show_web_page(address);
}

} // namespace velmora
