#include "web/web_engine.h"

#include <QCoreApplication>
#include <cstdlib>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace velmora
{

void WEB_prepare_engine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#if defined(__unix__)
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
#endif
}

} // namespace velmora
