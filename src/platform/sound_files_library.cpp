/*
 * Fills in the fixed file name and compile-time paths of one library, so callers give only a
 * function name and what its absence means.
 */
#include "platform/sound_files_library.h"

#include "platform/program_library.h"

namespace velmora
{

void* SND_sound_files_function(const char* function, const char* without_it)
{
    return PLATFORM_load_library_function({
        .file = "velmora_sound_files.so",
        .dir_from_program = VELMORA_SOUND_FILES_DIR_FROM_PROGRAM,
        .build_file = VELMORA_SOUND_FILES_BUILD_FILE,
        .function = function,
        .without_it = without_it,
    });
}

} // namespace velmora
