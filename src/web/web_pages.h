#pragma once
// Opening web pages: handed to the desktop's opener, or shown in the program's own browser
// windows (one reused window, or a new window for each page), as the browser settings say.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace velmora
{

class TWebBrowserWindow;
struct TPageFolder;

// Hands an address to the desktop without a message; true when it was handed on.
using TDesktopOpener = std::function<bool(const std::string& link)>;

class TWebBrowsers
{
  public:
    explicit TWebBrowsers(TDesktopOpener desktop_opener);
    TWebBrowsers(const TWebBrowsers&) = delete;
    TWebBrowsers& operator=(const TWebBrowsers&) = delete;
    // Frees the reused window and the extra windows still open.
    ~TWebBrowsers();

    // The address as the collection's texts hold it (Windows-1252). With the own browser off it
    // goes to the desktop's opener; otherwise a web page or a file that is no program is shown,
    // a mail address goes to the desktop's opener (for its mail program), and anything else is
    // refused with a message, as the desktop's opener refuses it. An empty
    // address does nothing. True when the page was shown or handed on.
    bool open_web_page(QWidget* caller, const std::string& address);
    // A page of a folder of pages (its file, names as on the disc, and an anchor or ""): the
    // desktop's opener gets the file's address; the own browser shows it as a page of the
    // folder, which reads no file outside it, also when no opener of the desktop could be
    // started for it. False, with a message, for a file that lies outside the folder or is a
    // program.
    bool open_folder_page(QWidget* caller, const TPageFolder& folder, const std::string& file,
                          const std::string& fragment);

    // The first browser window of the run, kept (hidden when closed) until the end; none before
    // the own browser was first used.
    TWebBrowserWindow* browser_window() const { return browser_window_.get(); }
    // The other browser windows that are still open.
    std::vector<TWebBrowserWindow*> extra_windows() const;

  private:
    // The window for the next page; nullptr when the web engine cannot be loaded.
    TWebBrowserWindow* window_for_next_page(QWidget* caller);
    // The link a user clicks in a window's local page opens like every link.
    void open_clicked_links(TWebBrowserWindow& window);
    // The desktop's opener, with the message when it could not be started.
    bool open_on_desktop(const std::string& address);
    // Shows the window with its page in front, also when it was minimized.
    static void present(TWebBrowserWindow& window);

    TDesktopOpener desktop_opener_;
    std::unique_ptr<TWebBrowserWindow> browser_window_;
    std::vector<QPointer<TWebBrowserWindow>> extra_windows_;
};

// Installs the program's browser windows; nullptr removes them.
void WEB_set_web_browsers(TWebBrowsers* browsers);

// Opens a web page through the installed browser windows; without them (before start-up ends)
// through the desktop's opener. True when the page was shown or handed on.
bool open_web_page(QWidget* caller, const std::string& address);
// Opens a page of a folder of pages in the same way.
bool open_folder_page(QWidget* caller, const TPageFolder& folder, const std::string& file,
                      const std::string& fragment);

} // namespace velmora
