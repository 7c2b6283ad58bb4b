// The window's meta-object lives here, in the program: the web engine library finds it there.
#include "web/web_browser_window.h"

#include "moc_web_browser_window.cpp"
