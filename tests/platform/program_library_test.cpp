// The program's libraries loaded when first needed: found where the build made them, and a
// missing one or a missing function is told on the error output instead of ending the program.

#include "platform/program_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

TProgramLibrary sound_files_library()
{
    return {.file = "velmora_sound_files.so",
            .dir_from_program = "no-such-folder",
            .build_file = (binary_dir() / "src/app/velmora_sound_files.so").string(),
            .function = "velmora_open_sound_file",
            .without_it = "no sound file can be played"};
}

TEST(ProgramLibrary, TheFunctionIsFoundInTheLibraryTheBuildMade)
{
    EXPECT_NE(PLATFORM_load_library_function(sound_files_library()), nullptr);
}

TEST(ProgramLibrary, AMissingLibraryOrFunctionGivesNoneAndSaysWhy)
{
    TProgramLibrary missing_file = sound_files_library();
    missing_file.file = "velmora_no_such_library.so";
    missing_file.build_file = "/no-such-folder/velmora_no_such_library.so";
    TProgramLibrary missing_function = sound_files_library();
    missing_function.function = "velmora_no_such_function";
    for (const TProgramLibrary& library : {missing_file, missing_function})
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(PLATFORM_load_library_function(library), nullptr) << library.function;
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("the library " + library.file + " could not be loaded; " +
                            library.without_it),
                  std::string::npos)
            << told;
    }
}

} // namespace
} // namespace velmora::test
