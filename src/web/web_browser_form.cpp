#include "web/web_browser_form.h"

#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

// The sanitizer builds run the web engine, a library built without them, inside the program: it
// frees some objects through a base of another size and leaves some of its own objects at the
// end. Those findings are the engine's; the program's own code is still checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}
#endif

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
    if (!event->spontaneous())
        navigate();
}

void TWebBrowserForm::navigate()
{
    if (!address_.empty())
        WebBrowser->setUrl(QUrl(QString::fromStdString(address_)));
}

} // namespace velmora
