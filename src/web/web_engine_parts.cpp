#include "web/web_engine_parts.h"

#include "platform/program_library.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's own setter of the context that every OpenGL context made later shares with; Qt asks for
// the attribute AA_ShareOpenGLContexts instead, which makes it at the application's start.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace velmora
{

namespace
{

// The engine hands its pages' pictures to the window through a context shared with its own, and
// stops when there is none. Made here, when the engine is first needed, the OpenGL driver (on
// X11 with a software one, LLVM: about 50 MB and 60 ms) is loaded only by runs that show a page.
void share_opengl_contexts()
{
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

const TWebEngineParts* load_parts()
{
    share_opengl_contexts();
    using TPartsFunction = const TWebEngineParts* (*)();
    const auto parts = reinterpret_cast<TPartsFunction>(PLATFORM_load_library_function({
        .file = WEB_engine_library_file,
        .dir_from_program = VELMORA_WEB_ENGINE_DIR_FROM_PROGRAM,
        .build_file = VELMORA_WEB_ENGINE_BUILD_FILE,
        .function = WEB_engine_parts_function,
        .without_it = "pages go to the desktop's opener",
    }));
    return parts ? parts() : nullptr;
}

} // namespace

const TWebEngineParts* WEB_engine_parts()
{
    static const TWebEngineParts* const parts = load_parts();
    return parts;
}

} // namespace velmora
