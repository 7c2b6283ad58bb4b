#pragma once
// A window that shows one web page: the program's own browser, used instead of the desktop's
// when the settings say so. A page of a file or of a folder of pages is shown as a local page
// (browser_page.h). A bar above the page goes back, forward and loads the page again, and shows
// the page's title and address as they change; the caption is "URL: " and the address.

#include "web/web_browser_window.h"

#include <QUrl>
#include <string>

class QLabel;
class QLineEdit;
class QToolButton;
class QWebEngineView;

namespace velmora
{

class TBrowserPage;

inline constexpr int WEB_form_width = 696;
inline constexpr int WEB_form_height = 480;

class TWebBrowserForm : public TWebBrowserWindow
{
    Q_OBJECT

  public:
    explicit TWebBrowserForm(TOnClose on_close);

    void show_address(const std::string& address) override;
    void show_folder_page(const std::string& address, const QUrl& page_address) override;
    const std::string& address() const override { return address_; }
    QWebEngineView* WebBrowser = nullptr;
    QToolButton* back_button = nullptr;
    QToolButton* forward_button = nullptr;
    QToolButton* reload_button = nullptr;
    QLabel* title_label = nullptr;
    QLineEdit* address_field = nullptr;

  protected:
    // Showing the window again loads its page afresh.
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* make_bar();
    void keep(const std::string& address, const QUrl& page_address);
    void navigate();
    // The caption, the address field and the buttons follow the page the browser is at.
    void follow_page(const QUrl& url);

    TBrowserPage* page_ = nullptr;
    std::string address_;
    QUrl page_address_; // of a page of a folder of pages; else empty
};

} // namespace velmora
