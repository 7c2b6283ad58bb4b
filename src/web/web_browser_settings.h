#pragma once
// Whether web pages open in the program's own browser window, and in only one such window.
// Read at start, written by the options dialog.

namespace velmora
{

inline constexpr const char* WEB_use_integrated_browser_key = "Use Integrated Web Browser";
inline constexpr const char* WEB_use_only_one_window_key = "Use Only One Web Browser Window";

struct TWebBrowserSettings
{
    bool use_integrated_browser = false;
    bool use_only_one_window = true;
};

// The program's settings in memory.
TWebBrowserSettings& WEB_browser_settings();
// From GENERAL into memory (at start).
void WEB_read_browser_settings();
// Into memory and GENERAL.
void WEB_store_browser_settings(const TWebBrowserSettings& settings);

} // namespace velmora
