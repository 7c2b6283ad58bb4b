/*
 * Holds one copy of the browser settings for the whole program and moves it between memory and the
 * ini file. Until WEB_read_browser_settings has run, callers see the defaults of the struct.
 */
#include "web/web_browser_settings.h"

#include "core/globals.h"
#include "core/settings.h"

namespace velmora
{

TWebBrowserSettings& WEB_browser_settings()
{
    static TWebBrowserSettings settings;
    return settings;
}

void WEB_read_browser_settings()
{
    TWebBrowserSettings& settings = WEB_browser_settings();
    settings.use_integrated_browser =
        GLB_read_ini_bool(GLB_general_section, WEB_use_integrated_browser_key, false);
    settings.use_only_one_window =
        GLB_read_ini_bool(GLB_general_section, WEB_use_only_one_window_key, true);
}

void WEB_store_browser_settings(const TWebBrowserSettings& settings)
{
    WEB_browser_settings() = settings;
    // Has to be a named local: it then lives until the function ends and spans both writes.
    const TIniWriteBatch batch;
    GLB_write_ini_bool(GLB_general_section, WEB_use_integrated_browser_key,
                       settings.use_integrated_browser);
    GLB_write_ini_bool(GLB_general_section, WEB_use_only_one_window_key,
                       settings.use_only_one_window);
}

} // namespace velmora
