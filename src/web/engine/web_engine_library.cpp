// The entry of the program's web engine library (web/web_engine_parts.h).

#include "web/engine/page_folder_scheme.h"
#include "web/engine/web_browser_form.h"
#include "web/web_engine_parts.h"

namespace velmora
{

namespace
{

// The scheme is made known as the library is loaded, before the engine starts: at the start of a
// program linked with it, or when the program first loads it.
[[maybe_unused]] const bool page_scheme_known = (WEB_register_page_scheme(), true);

TWebBrowserWindow* make_window(TWebBrowserWindow::TOnClose on_close)
{
    return new TWebBrowserForm(on_close);
}

void serve_page_folder(const TPageFolder& folder)
{
    WEB_page_folder_handler().set_folder(folder);
}

} // namespace

} // namespace velmora

extern "C" Q_DECL_EXPORT const velmora::TWebEngineParts* velmora_web_engine_parts()
{
    static const velmora::TWebEngineParts parts{.make_window = velmora::make_window,
                                                .serve_page_folder = velmora::serve_page_folder};
    return &parts;
}
