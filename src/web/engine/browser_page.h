#pragma once
// The page of a browser window. A web page gets the engine's defaults. A local page (a page of
// a folder of pages, or a file) is outside input: it runs no script, reads no other local file,
// and goes nowhere by itself; it may show the pages of its own folder, and a click on a link to
// anything else is handed on for the link rules instead of being followed.

#include <QUrl>
#include <QWebEnginePage>

namespace velmora
{

class TBrowserPage : public QWebEnginePage
{
    Q_OBJECT

  public:
    explicit TBrowserPage(QObject* parent);

    void show_web_page(const QUrl& address);
    void show_local_page(const QUrl& address);

  signals:
    // A user's click on a link that leaves the local page (its address fully encoded).
    void link_clicked(const QString& address);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

  private:
    // A file's page or a page of a folder of pages.
    static bool is_local_address(const QUrl& url);
    void allow_scripts_and_files(bool allowed);
    bool stays_in_place(const QUrl& url) const;

    bool local_ = false;
    QUrl shown_;
};

} // namespace velmora
