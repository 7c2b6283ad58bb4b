#include "web/web_engine.h"

#include <QCoreApplication>
#include <cstdlib>

#if defined(__unix__)
#include <unistd.h>
#endif

// The sanitizer builds run the web engine, a library built without them, inside every program
// that prepares it: the engine frees some objects through a base of another size and leaves
// some of its own objects at the end. Those two findings are the engine's, so the size check of
// delete is off in these programs and the engine's leaks are not reported; every other check
// stays on.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}
#endif

namespace velmora
{

// The OpenGL contexts the engine shares are made when it is first loaded (web_engine_parts.cpp).
void WEB_prepare_engine()
{
#if defined(__unix__)
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
#endif
}

} // namespace velmora
