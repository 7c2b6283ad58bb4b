#pragma once
// The program's web engine library: the browser windows and the answers to the addresses of the
// folders of pages. The web engine is large, and most runs show no page in the program's own
// browser: the library is loaded when the first page is shown there, not at start-up.

#include "web/web_browser_window.h"

namespace velmora
{

struct TPageFolder;

// What the library gives; its function velmora_web_engine_parts returns it.
struct TWebEngineParts
{
    // A new browser window.
    TWebBrowserWindow* (*make_window)(TWebBrowserWindow::TOnClose on_close);
    // The program's addresses of the folder's pages are answered with its files from now on.
    void (*serve_page_folder)(const TPageFolder& folder);
};

inline constexpr const char* WEB_engine_parts_function = "velmora_web_engine_parts";
inline constexpr const char* WEB_engine_library_file = "velmora_web_engine.so";

// The library's parts, loaded on the first call; nullptr, with the reason on the error output,
// when it cannot be loaded.
const TWebEngineParts* WEB_engine_parts();

} // namespace velmora
