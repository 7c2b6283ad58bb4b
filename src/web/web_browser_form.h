#pragma once
// A window that shows one web page: the program's own browser, used instead of the desktop's
// when the settings say so.

#include <QWidget>
#include <string>

class QWebEngineView;

namespace velmora
{

inline constexpr int WEB_form_width = 696;
inline constexpr int WEB_form_height = 480;

class TWebBrowserForm : public QWidget
{
    Q_OBJECT

  public:
    // A window that is freed when closed (an extra one), or only hidden (the one that is
    // reused).
    enum class TOnClose
    {
        free,
        hide,
    };

    explicit TWebBrowserForm(TOnClose on_close);

    // Keeps the address (UTF-8), shows it in the caption and loads it; an empty address does
    // nothing.
    void show_address(const std::string& address);
    const std::string& address() const { return address_; }
    QWebEngineView* WebBrowser = nullptr;

  protected:
    // Showing the window again loads its page afresh.
    void showEvent(QShowEvent* event) override;

  private:
    void navigate();

    std::string address_;
};

} // namespace velmora
