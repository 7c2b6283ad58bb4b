#include "web/web_engine_parts.h"

#include "platform/program_library.h"

namespace velmora
{

namespace
{

const TWebEngineParts* load_parts()
{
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
