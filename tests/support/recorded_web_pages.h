#pragma once
// The program's web pages opened for a test: browser windows of their own and a desktop opener
// that only records the addresses it is given. The settings and the installed browsers are put
// back when the test is done.

#include "web/web_browser_settings.h"
#include "web/web_pages.h"

#include <string>
#include <vector>

namespace velmora::test
{

class RecordedWebPages
{
  public:
    explicit RecordedWebPages(bool integrated_browser) : saved_(WEB_browser_settings())
    {
        WEB_browser_settings() = {integrated_browser, true};
        WEB_set_web_browsers(&browsers);
    }
    ~RecordedWebPages()
    {
        WEB_set_web_browsers(nullptr);
        WEB_browser_settings() = saved_;
    }
    RecordedWebPages(const RecordedWebPages&) = delete;
    RecordedWebPages& operator=(const RecordedWebPages&) = delete;

    std::vector<std::string> desktop_opened; // what the desktop was asked to open
    TWebBrowsers browsers{[this](const std::string& address)
                          {
                              desktop_opened.push_back(address);
                              return true;
                          }};

  private:
    TWebBrowserSettings saved_;
};

} // namespace velmora::test
