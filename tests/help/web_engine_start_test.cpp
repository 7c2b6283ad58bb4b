// The OpenGL context the web engine shares is made when the engine is first loaded: a start
// that shows no page in the program's own browser loads no OpenGL driver.

#include "web/web_engine_parts.h"

#include <QOpenGLContext>
#include <gtest/gtest.h>

// Qt's own getter of the context every OpenGL context made later shares with.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace velmora::test
{
namespace
{

TEST(WebEngineStart, TheSharedOpenGLContextIsMadeWhenTheEngineIsFirstLoaded)
{
    // The application was made as the program makes it (the tests' main).
    EXPECT_EQ(qt_gl_global_share_context(), nullptr);
    ASSERT_NE(WEB_engine_parts(), nullptr);
    EXPECT_NE(qt_gl_global_share_context(), nullptr);
}

} // namespace
} // namespace velmora::test
